// SPDX-License-Identifier: GPL-3.0-or-later
// Backups made under one time zone and then another (a trip, the hour repeated when daylight
// saving ends): the newest is still the last made, and the oldest goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/testmaps.h"
#include "document/safefile.h"
#include "editing/history/backups.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& p, uint8_t fill) {
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(p), std::vector<uint8_t>(100, fill), error));
}

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::vector<uint8_t> b;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(PathToUtf8(p), b, error, 1 << 20)) << error;
    return b;
}

TEST(Backups, TheNewestIsTheLastMadeWhateverTheTimeZone) {
    const fs::path root = TempDir("backupzones");
    const fs::path dir = root / "backups", map = root / "dune.pmk";
    fs::create_directories(root);
    Put(map, 0);
    const char* zone = std::getenv("TZ");
    const std::string before = zone ? zone : "";
    // Five saves an hour ahead of UTC, then one eleven hours behind.
    const char* zones[] = {"UTC-1", "UTC-1", "UTC-1", "UTC-1", "UTC-1", "UTC+10"};
    uint8_t fill = 1;
    for (const char* z : zones) {
        setenv("TZ", z, 1);
        tzset();
        PendingBackup backup;
        std::string error;
        ASSERT_TRUE(backup.Prepare(dir, PathToUtf8(map), 5, error)) << error;
        Put(map, fill++);
        backup.Commit();
    }
    if (zone)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    const auto kept = ListBackups(dir, PathToUtf8(map));
    ASSERT_EQ(kept.size(), 5u);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(Bytes(kept[i]), std::vector<uint8_t>(100, static_cast<uint8_t>(5 - i))) << i;
}

}  // namespace
}  // namespace terramold::test
