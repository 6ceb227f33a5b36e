// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include "document/mapformats.h"
#include "document/polymapfile.h"
#include "testmaps.h"

using namespace terramold;
using namespace terramold::test;

TEST(MapFormats, TheExtensionChoosesTheFormatInAnyLetterCase) {
    struct Case {
        const char* path;
        MapFormat format;
    };
    for (const Case& c :
         {Case{"a/jungle.pmk", MapFormat::Pmk}, Case{"JUNGLE.PMK", MapFormat::Pmk},
          Case{"x.PmP", MapFormat::Pmp}, Case{"dir.pmp/old.pmp", MapFormat::Pmp},
          Case{"jungle.pmk.bak", MapFormat::Unknown}, Case{"jungle.pmkx", MapFormat::Unknown},
          Case{"pmk", MapFormat::Unknown}, Case{"dir.pmk/noext", MapFormat::Unknown},
          Case{"", MapFormat::Unknown}, Case{"notes.txt", MapFormat::Unknown}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FormatOfPath(c.path), c.format);
        const MapFormatEntry* f = FindMapFormat(c.path);
        EXPECT_EQ(f ? f->Id : MapFormat::Unknown, c.format);
        EXPECT_EQ(CanReadMapFrom(c.path), c.format != MapFormat::Unknown);
        EXPECT_EQ(CanWriteMapTo(c.path), c.format != MapFormat::Unknown);
    }
}

// The words the dialogs and messages take from the table are the ones the editor always showed.
TEST(MapFormats, DialogsAndMessagesListTheFormats) {
    EXPECT_EQ(MapDialogFilter(FormatUse::Read),
              "Korvan Map File (*.PMK)|*.PMK|Polymap File (*.PMP)|*.PMP");
    EXPECT_EQ(MapDialogFilter(FormatUse::Write),
              "Korvan Map File (*.PMK)|*.PMK|Old Polymap File (*.PMP)|*.PMP");
    EXPECT_EQ(DefaultMapExtension(), "pmk");
    EXPECT_EQ(MapExtensions(FormatUse::Read, "or"), ".pmk or .pmp");
    EXPECT_EQ(MapExtensions(FormatUse::Write, "and"), ".pmk and .pmp");
    EXPECT_EQ(MapKindsSentence(FormatUse::Read),
              "Maps are .pmk files; old polymaps are .pmp files.");
    Document doc;
    EXPECT_EQ(ReadAnyMapFile(doc, "notes.txt").Error,
              "notes.txt: not a map file name: maps end in .pmk, old polymaps in .pmp");
}

// Each format written through its entry reads back through ReadAnyMapFile as the same map, with
// the entry's mode; what the entry says it cannot hold is what its writer drops.
TEST(MapFormats, EachEntryWritesWhatItsReaderTakesBack) {
    const auto dir = TempDir("formats");
    auto doc = RichDocument();
    for (const MapFormatEntry& f : MapFormats()) {
        SCOPED_TRACE(f.Name);
        ASSERT_TRUE(f.Read && f.Write);
        const std::string path = (dir / (std::string("rich") + f.Extension)).string();
        const FileReport w = f.Write(*doc, path, nullptr, {7});
        ASSERT_TRUE(w.Ok) << w.Error;
        auto back = std::make_unique<Document>();
        back->LegacyMode = !f.Legacy;
        const FileReport r = ReadAnyMapFile(*back, path, nullptr);
        ASSERT_TRUE(r.Ok) << r.Error;
        EXPECT_EQ(back->LegacyMode, f.Legacy);
        EXPECT_EQ(back->Map.PolyCount, doc->Map.PolyCount);
        std::vector<uint8_t> direct;
        if (f.Id == MapFormat::Pmk) {
            EXPECT_TRUE(EncodeMapFile(*doc, direct, nullptr, {7}).Ok);
            EXPECT_FALSE(f.Losses);
            EXPECT_EQ(back->Settings.MapName, doc->Settings.MapName);
        } else {
            EXPECT_TRUE(EncodePolymapFile(*doc, direct, {7}).Ok);
            ASSERT_TRUE(f.Losses);
            EXPECT_EQ(f.Losses(*doc), PolymapLosses(*doc));
            EXPECT_FALSE(f.Losses(*doc).empty());
        }
        EXPECT_EQ(ReadBytes(path), direct);
    }
}
