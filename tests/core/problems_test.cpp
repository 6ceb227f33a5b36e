// SPDX-License-Identifier: GPL-3.0-or-later
// The map's problems: each check on a map that has exactly that problem and on the sound map, the
// same through validate of the file saved and in the editor's list after opening it; maps a
// compile makes sound, which must then show no error or warning; and validate's reading of a
// file.
#include "document/problems.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "core/testmaps.h"
#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/polymapfile.h"
#include "document/safefile.h"
#include "document/validation.h"
#include "editing/lifecycle/lifecycle.h"
#include "editing/problems/problemslist.h"
#include "support/fakeview.h"
#include "support/problemfixtures.h"
#include "tools/compile.h"

namespace terramold::test {
namespace {

MapCheckInputs Inputs(const Document& d, const std::set<std::string>& missing = {}) {
    MapCheckInputs in;
    in.MissingImages.assign(static_cast<size_t>(d.SceneryCount()) + 1, 0);
    for (int e = 1; e <= d.SceneryCount(); ++e)
        in.MissingImages[static_cast<size_t>(e)] =
            missing.count(d.Scenery.Names[static_cast<size_t>(e)]) ? 1 : 0;
    return in;
}

std::vector<MapProblem> Check(const Document& d, const std::set<std::string>& missing = {}) {
    return CheckMap(d, Inputs(d, missing));
}

std::string Lines(const std::vector<MapProblem>& ps) {
    std::string s;
    for (const auto& p : ps) s += ProblemLine(p) + "\n";
    return s;
}

TEST(MapProblems, EachCheckAgreesInTheMapThroughValidateAndInTheEditor) {
    EditorFixture f("problemcases");
    f.StartUp();
    for (const ProblemCase& c : ProblemCases()) {
        SCOPED_TRACE(c.Name);
        auto d = SoundMap(c.Legacy);
        c.Spoil(*d);
        const auto found = Check(*d, c.Missing);
        std::vector<std::pair<ProblemKind, ProblemSeverity>> kinds;
        for (const MapProblem& p : found) kinds.emplace_back(p.Kind, p.Severity);
        EXPECT_EQ(kinds, c.Expected) << Lines(found);
        if (!found.empty()) {
            EXPECT_NE(ProblemLine(found[0]).find(c.Words), std::string::npos) << Lines(found);
        }
        // Every fault a compile fixes, and only those, makes Compile on save compile.
        const bool compileFixes = std::any_of(found.begin(), found.end(), FixedByCompile);
        EXPECT_EQ(SectorTableNeedsCompile(*d), compileFixes);
        if (!c.FileKeepsIt) continue;

        const std::string path = PathToUtf8(f.MapsDir() / (c.Legacy ? "case.pmp" : "case.pmk"));
        const FileReport w =
            c.Legacy ? WritePolymapFile(*d, path, {1}) : WriteMapFile(*d, path, nullptr, {1});
        ASSERT_TRUE(w.Ok) << w.Error;
        RecordingHost host;
        host.Missing.assign(c.Missing.begin(), c.Missing.end());
        const MapValidation v = ValidateMapFile(path, f.Root / "Scenery-gfx", host);
        ASSERT_TRUE(v.Read.Ok) << v.Read.Error;
        EXPECT_EQ(Lines(v.Problems), Lines(found)) << "validate";

        f.View.MissingImages = c.Missing;
        ASSERT_TRUE(LoadFile(*f.E, path));
        EXPECT_EQ(Lines(EditorProblems(*f.E)), Lines(found)) << "the editor's list";
    }
}

// Maps of every size and place a compile handles, each polygon wide enough to hold a sample
// point wherever it lies: once compiled, the game would mind nothing in them, and nothing may be
// said against their table. Random corners at every scale try the judgement of the normals the
// compile leaves and of the table at the sector size it chose.
TEST(MapProblems, AHundredMapsACompileMadeSoundShowNoErrorOrWarning) {
    std::mt19937 rng(2501);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto dir = TempDir("randomsound");
    for (int m = 0; m < 100; ++m) {
        SCOPED_TRACE("map " + std::to_string(m));
        auto d = std::make_unique<Document>();
        const double reach = 50 * std::pow(4000.0, unit(rng));  // 50 to 200000 units
        // Half of them lie off the origin, which a compile does not quite centre.
        const double offX = m % 2 ? reach * (unit(rng) * 3) : 0, offY = m % 4 ? 0 : -reach;
        const int count = 1 + static_cast<int>(unit(rng) * 150);
        for (int k = 0; k < count; ++k) {
            // A triangle with an inscribed circle of radius 4 or more holds a sample point.
            const double size = 14 + unit(rng) * std::min(reach, 3000.0);
            const double cx = offX + (2 * unit(rng) - 1) * reach,
                         cy = offY + (2 * unit(rng) - 1) * reach;
            const double turn = unit(rng) * 6.2831853;
            float c[6];
            for (int q = 0; q < 3; ++q) {
                const double a = turn + q * 2.0943951;
                c[2 * q] = static_cast<float>(cx + size * std::cos(a));
                c[2 * q + 1] = static_cast<float>(cy + size * std::sin(a));
            }
            AddTriangle(*d, c[0], c[1], c[2], c[3], c[4], c[5],
                        static_cast<uint8_t>(k % PolygonTypeCount));
            // A stored z shortens the normals the game tests with.
            if (k % 5 == 0) d->Map.Normals[static_cast<size_t>(d->Map.PolyCount)][0].Z = 0.5f;
        }
        d->Spawns[1] = {1, {}, static_cast<int32_t>(offX), static_cast<int32_t>(offY), 0};
        d->Recount();
        CompileDocument(*d);
        if (m % 10 == 0) CompileDocument(*d);  // compiled again: the map may move once more
        const auto found = Check(*d);
        EXPECT_FALSE(AnyErrorOrWarning(found)) << Lines(found);
        EXPECT_FALSE(SectorTableNeedsCompile(*d));

        const std::string path = PathToUtf8(dir / "sound.pmk");
        ASSERT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
        RecordingHost host;
        const MapValidation v = ValidateMapFile(path, dir, host);
        EXPECT_FALSE(AnyErrorOrWarning(v.Problems)) << Lines(v.Problems);
    }
}

TEST(MapProblems, RefusedPolygonsAreNamedWithTheirSectorAndCountedPastAHundred) {
    auto d = std::make_unique<Document>();
    // 400 copies of one triangle: every sector under them keeps the first 255.
    for (int k = 0; k < 400; ++k) AddTriangle(*d, -100, -100, 100, -100, 0, 100);
    d->Spawns[1] = {1, {}, 0, -120, 0};
    d->Recount();
    CompileDocument(*d);
    const auto found = Check(*d);
    int refused = 0;
    for (const auto& p : found) {
        if (p.Kind != ProblemKind::PolygonInNoSector) continue;
        ++refused;
        EXPECT_GT(p.Number, 255);
        EXPECT_EQ(p.Severity, ProblemSeverity::Error);
        EXPECT_NE(ProblemLine(p).find("it was left out of sector ("), std::string::npos);
        EXPECT_NE(ProblemLine(p).find("more, which already held the 255 polygons"),
                  std::string::npos)
            << ProblemLine(p);
    }
    EXPECT_EQ(refused, MaxProblemsOfAKind);
    const MapProblem& more = found.back();
    ASSERT_EQ(more.Kind, ProblemKind::MoreOfAKind);
    EXPECT_EQ(more.Severity, ProblemSeverity::Error);
    EXPECT_EQ(DescribeProblem(more), "And 45 more polygons in no sector, not listed one by one.");
}

TEST(MapProblems, ErrorsComeFirstAndOnlyNotesKeepValidateQuiet) {
    auto d = SoundMap();
    d->Scenery.Names.push_back("ROCKS.BMP");
    d->Scenery.FileDates.push_back(0);
    EXPECT_FALSE(AnyErrorOrWarning(Check(*d)));
    Join(*d, 1, 40);
    const auto found = Check(*d);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Severity, ProblemSeverity::Error);
    EXPECT_EQ(found[1].Severity, ProblemSeverity::Note);
    EXPECT_TRUE(AnyErrorOrWarning(found));
}

TEST(MapProblems, ThePolygonBeingDrawnIsNoProblemYet) {
    auto d = SoundMap();
    // The first corner placed: the last slot holds it three times over.
    AddTriangle(*d, 0, -80, 0, -80, 0, -80);
    MapCheckInputs in = Inputs(*d);
    in.PolygonBeingDrawn = 2;
    EXPECT_EQ(Lines(CheckMap(*d, in)), "");
    EXPECT_FALSE(SectorTableNeedsCompile(*d, 2));
    // Two corners, then three: while it is drawn it counts for nothing.
    d->Map.Vertices[2][1].X = 40;
    EXPECT_EQ(Lines(CheckMap(*d, in)), "");
    d->Map.Vertices[2][2].Y = -40;
    ComputePolygonNormals(d->Map, 2);
    EXPECT_EQ(Lines(CheckMap(*d, in)), "");
    in.PolygonBeingDrawn = 0;
    EXPECT_NE(Lines(CheckMap(*d, in)), "");
}

TEST(MapProblems, WithoutASceneryFolderTheImagesAreSaidToBeUnchecked) {
    auto d = SoundMap();
    const auto in =
        CheckInputsFor(*d, TempDir("noscenery") / "Scenery-gfx", [](const std::string&) -> bool {
            ADD_FAILURE();
            return true;
        });
    const auto found = CheckMap(*d, in);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Kind, ProblemKind::SceneryImagesUnchecked);
    EXPECT_FALSE(AnyErrorOrWarning(found));
}

TEST(MapProblems, EveryKindHasItsOwnNameForScripts) {
    std::set<std::string> names;
    for (size_t k = 0; k < ProblemKindCount; ++k)
        names.insert(ProblemKindName(static_cast<ProblemKind>(k)));
    EXPECT_EQ(names.size(), ProblemKindCount);
    EXPECT_STREQ(ProblemKindName(ProblemKind::PolygonInNoSector), "polygon-in-no-sector");
    EXPECT_STREQ(ProblemObjectName(ProblemObject::Spawn), "spawn-point");
}

TEST(Validation, ListsWhatReadingFoundOnceAndWhatTheMapHoldsAsItsOwn) {
    const auto dir = TempDir("validation");
    auto d = SoundMap();
    Join(*d, 2, 30);
    d->Props[1].Style = 7;  // the reader says so too, and the map's check names it
    const std::string path = PathToUtf8(dir / "broken.pmk");
    ASSERT_TRUE(WriteMapFile(*d, path, nullptr, {1}).Ok);
    auto bytes = ReadBytes(path);
    bytes.push_back(0);
    WriteBytes(path, bytes);
    RecordingHost host;
    const MapValidation v = ValidateMapFile(path, dir, host);
    ASSERT_TRUE(v.Read.Ok) << v.Read.Error;
    EXPECT_EQ(Lines(v.Problems),
              "warning: 1 bytes follow the last block; they are ignored\n"
              "error: Waypoint 2 at (80, -40) leads to waypoint 30, which does not exist: bots "
              "that follow it get stuck. Remove the link.\n"
              "warning: Placed scenery 1 at (10, -70) uses scenery 7 of a list of 1, which is no "
              "entry: it does not show in the game.\n"
              "note: Scenery \"BUSH.BMP\" (entry 1 of the list) is used by no placed scenery. "
              "Clean removes it.\n");

    const MapValidation bad = ValidateMapFile(PathToUtf8(dir / "none.pmk"), dir, host);
    EXPECT_FALSE(bad.Read.Ok);
    EXPECT_FALSE(bad.Read.Error.empty());
}

}  // namespace
}  // namespace terramold::test
