// SPDX-License-Identifier: GPL-3.0-or-later
// What only Windows does to files: names that are devices in every folder, a document another
// program holds open, the user's folders of its own.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "core/testmaps.h"
#include "document/safefile.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/systemfixtures.h"

namespace terramold::test {
namespace {

namespace fs = std::filesystem;

// The quoting that render's child process is started with, undone by the system's own parser.
TEST(PlatformWindows, TheSystemReadsACommandLineBackIntoItsWords) {
    const std::vector<std::string> words = {"C:\\Program Files\\cli.exe",
                                            "render",
                                            "",
                                            "a b",
                                            "say \"hi\"",
                                            "C:\\my maps\\",
                                            "C:\\maps\\",
                                            "a\\\"b",
                                            "\\\\server\\share",
                                            "caf\xC3\xA9 \xE5\x90\x8D.pmk",
                                            "--"};
    int count = 0;
    wchar_t** back = CommandLineToArgvW(PathFromUtf8(WindowsCommandLine(words)).c_str(), &count);
    ASSERT_NE(back, nullptr);
    std::vector<std::string> got;
    for (int i = 0; i < count; ++i) got.push_back(PathToUtf8(back[i]));
    LocalFree(back);
    EXPECT_EQ(got, words);
}

TEST(PlatformWindows, DeviceNamesAreDevicesWhateverTheirCaseOrExtension) {
    const fs::path dir = TempDir("devices");
    for (const char* name : {"CON", "con.pmk", "Nul.txt", "AUX", "prn.ini", "COM1.pmk", "lpt9",
                             "NUL .pmk", "COM\xC2\xB9.pmk"}) {
        std::error_code ec;
        EXPECT_EQ(EntryStatus(dir / PathFromUtf8(name), false, ec).type(), fs::file_type::character)
            << name;
    }
    for (const char* name : {"CONSOLE.pmk", "nulls.pmk", "COM10.pmk", "LPT0.pmk", "xcon.pmk"}) {
        std::error_code ec;
        EXPECT_EQ(EntryStatus(dir / name, false, ec).type(), fs::file_type::not_found) << name;
    }
}

// Another program's open document cannot be replaced; the save says so and leaves it whole.
TEST(PlatformWindows, AFileHeldOpenByAnotherProgramIsRefusedWithWhy) {
    const fs::path dir = TempDir("held");
    WriteBytes(dir / "map.pmk", {1, 2, 3});
    std::string error;
    {
        const HeldFile other(dir / "map.pmk");
        ASSERT_TRUE(other.Held());
        EXPECT_FALSE(WriteFileAtomically(PathToUtf8(dir / "map.pmk"), {4, 5}, error));
    }
    EXPECT_NE(error.find("map.pmk: cannot replace the file: the file is open in another program"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("the old file is unchanged"), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(dir / "map.pmk"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    ASSERT_TRUE(WriteFileAtomically(PathToUtf8(dir / "map.pmk"), {4, 5}, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "map.pmk"), (std::vector<uint8_t>{4, 5}));
}

TEST(PlatformWindows, TheUsersFoldersAreTheRoamingAndTheLocalApplicationData) {
    const UserDataFolders folders = UserFoldersOfProgram();
    EXPECT_EQ(folders.Config.filename(), "Terramold");
    EXPECT_EQ(folders.Data.filename(), "Terramold");
    EXPECT_EQ(PathToUtf8(folders.Config.parent_path()), EnvironmentValue("APPDATA").value_or(""));
    EXPECT_EQ(PathToUtf8(folders.Data.parent_path()),
              EnvironmentValue("LOCALAPPDATA").value_or(""));
}

TEST(PlatformWindows, AFileIsFoundWhateverTheCaseAndShownInItsOwn) {
    const fs::path dir = TempDir("case");
    WriteBytes(dir / PathFromUtf8("Caf\xC3\xA9.BMP"), {1});
    EXPECT_EQ(PathToUtf8(AsNamedOnDisk(dir / PathFromUtf8("caf\xC3\xA9.bmp")).filename()),
              "Caf\xC3\xA9.BMP");
}

}  // namespace
}  // namespace terramold::test
