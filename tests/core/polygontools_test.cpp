// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/polygons/polygontools.h"

#include <gtest/gtest.h>

#include <string>

#include "editing/lifecycle/lifecycle.h"
#include "support/documentflags.h"
#include "toolsfixture.h"

using namespace terramold;
using namespace terramold::test;

namespace {

// Polygons A, B, C, ... told apart by where they stand: polygon i has its first vertex at
// x = 100 i.
std::string Order(ToolsFixture& f) {
    std::string order;
    for (int32_t p = 1; p <= f.D().Map.PolyCount; ++p)
        order += static_cast<char>('A' + static_cast<int>(f.V(p, 1).X / 100) - 1);
    return order;
}

void AddLetters(ToolsFixture& f, int count) {
    for (int i = 1; i <= count; ++i)
        f.AddTriangleAt(100.0f * i, 0, 0xFFFFFFFF, static_cast<uint8_t>(i));
}

}  // namespace

TEST(FixTexture, AutomaticMappingFromThePosition) {
    ToolsFixture f;
    const int32_t p =
        f.AddPolygon({TPoint2{320, 240}, TPoint2{480, 360}, TPoint2{0, 0}}, 0x80123456);
    // The winding rule may reorder them; each vertex keeps its own position.
    for (int k = 1; k <= 3; ++k) f.V(p, k).Tu = f.V(p, k).Tv = 7;
    f.S().SelectedPolygon = p;
    FixTexture(*f.E);
    for (int k = 1; k <= 3; ++k) {
        const TMapVertex& v = f.V(p, k);
        const float expected = v.X == 320 ? 0.0f : v.X == 480 ? 1.0f : -2.0f;
        EXPECT_EQ(v.Tu, expected) << v.X;
        EXPECT_EQ(v.Tv, expected) << v.X;
        EXPECT_EQ(v.Color, 0x80123456u);  // the colour stays as it is
    }
    EXPECT_TRUE(f.E->HasSnapshot());
    EXPECT_TRUE(f.Dialogs.Shown.empty());
}

TEST(FixTexture, MultiSelectionStaysHighlighted) {
    ToolsFixture f;
    AddLetters(f, 3);
    for (int p = 1; p <= 3; ++p) f.V(p, 1).Tu = 5;
    f.S().SelectedPolygon = 3;  // the multi-selection wins
    f.MultiSelect({2, 1});
    FixTexture(*f.E);
    EXPECT_NE(f.V(1, 1).Tu, 5);
    EXPECT_NE(f.V(2, 1).Tu, 5);
    EXPECT_EQ(f.V(3, 1).Tu, 5);
    EXPECT_EQ(f.S().MultiSelectionCount, 2);
    EXPECT_EQ(f.View.Overlay, (std::vector<int32_t>{2, 1}));
}

TEST(FixTexture, AllPolygonsOnlyWhenTheUserAgrees) {
    ToolsFixture f;
    AddLetters(f, 2);
    f.V(1, 1).Tu = f.V(2, 1).Tu = 5;
    f.V(1, 1).Color = 0xFF000000;
    // No: nothing changes, and no step is taken.
    FixTexture(*f.E);
    EXPECT_EQ(f.Dialogs.Texts(), (std::vector<std::string>{"Fix all polygon's texture?"}));
    EXPECT_EQ(f.Dialogs.Shown[0].What, ScriptedDialogs::Kind::Question);
    EXPECT_EQ(f.V(1, 1).Tu, 5);
    EXPECT_EQ(f.View.Refreshes, 0);
    EXPECT_TRUE(f.E->History().UndoNames().empty());

    f.Dialogs.Answers = {true};
    FixTexture(*f.E);
    EXPECT_EQ(f.V(1, 1).Tu, (100.0f - 320.0f) / 640.0f * 4.0f);
    EXPECT_EQ(f.V(2, 1).Tu, (200.0f - 320.0f) / 640.0f * 4.0f);
    EXPECT_GT(f.View.Refreshes, 0);
}

TEST(PolygonType, GetAndSet) {
    ToolsFixture f;
    AddLetters(f, 4);  // types 1..4
    // Nothing selected: Set takes no snapshot.
    f.C().NewPolygonType = PolyTypeLava;
    SetPolygonType(*f.E);
    EXPECT_FALSE(f.E->HasSnapshot());
    GetPolygonType(*f.E);
    EXPECT_EQ(f.C().NewPolygonType, PolyTypeLava);

    f.S().SelectedPolygon = 2;
    GetPolygonType(*f.E);
    EXPECT_EQ(f.C().NewPolygonType, 2);
    f.MultiSelect({4, 1});
    GetPolygonType(*f.E);
    EXPECT_EQ(f.C().NewPolygonType, 4);  // the first listed wins

    f.C().NewPolygonType = PolyTypeLava;
    SetPolygonType(*f.E);
    for (int p : {1, 2, 4}) EXPECT_EQ(f.D().Map.PolyTypes[p], 9) << p;
    EXPECT_EQ(f.D().Map.PolyTypes[3], 3);
    EXPECT_EQ(f.S().MultiSelectionCount, 0);
    EXPECT_EQ(f.S().SelectedPolygon, 2);
    EXPECT_STREQ(PolyTypeCaptions[PolyTypeLava], "Lava");

    // A type with no name in the list leaves the box as it is.
    f.D().Map.PolyTypes[2] = 200;
    GetPolygonType(*f.E);
    EXPECT_EQ(f.C().NewPolygonType, PolyTypeLava);
}

TEST(SendBack, MultiSelectionGoesFirstInListOrder) {
    ToolsFixture f;
    AddLetters(f, 6);
    f.S().SelectedPolygon = 2;
    f.MultiSelect({5, 3});  // E, C
    SendBack(*f.E);
    EXPECT_EQ(Order(f), "ECABDF");
    // Types moved with their polygons; the single selection number stays.
    EXPECT_EQ(f.D().Map.PolyTypes[1], 5);
    EXPECT_EQ(f.D().Map.PolyTypes[3], 1);
    EXPECT_EQ(f.S().SelectedPolygon, 2);
    EXPECT_EQ(f.S().MultiSelectionCount, 0);
    EXPECT_EQ(f.D().Map.PolyCount, 6);
    Undo(*f.E);
    EXPECT_EQ(Order(f), "ABCDEF");

    ToolsFixture g("reversed");
    AddLetters(g, 3);
    g.MultiSelect({3, 1});
    SendBack(*g.E);
    EXPECT_EQ(Order(g), "CAB");
}

TEST(SendBack, SelectedPolygonGoesFirst) {
    ToolsFixture f;
    AddLetters(f, 6);
    f.S().SelectedPolygon = 4;  // D
    f.E->ShowPolygonSelected(4);
    SendBack(*f.E);
    EXPECT_EQ(Order(f), "DABCEF");
    EXPECT_EQ(f.D().Map.PolyTypes[1], 4);
    EXPECT_EQ(f.S().SelectedPolygon, 0);
    EXPECT_EQ(f.C().SelectionText, "No Poly Selected");

    f.S().SelectedPolygon = 1;
    SendBack(*f.E);
    EXPECT_EQ(Order(f), "DABCEF");
    EXPECT_EQ(f.S().SelectedPolygon, 0);

    // Nothing selected: only the snapshot.
    ToolsFixture g("nothing");
    AddLetters(g, 2);
    SendBack(*g.E);
    EXPECT_TRUE(g.E->HasSnapshot());
    EXPECT_EQ(Order(g), "AB");
    EXPECT_EQ(g.View.Refreshes, 0);
}

TEST(SendBack, NormalsAndSectorsFollowThePolygons) {
    ToolsFixture f;
    AddLetters(f, 3);
    f.D().Map.Normals[3][0].Z = 0.5f;  // a z read from a file belongs to its polygon
    // What the normals routine makes of polygon C wherever it stands.
    PolygonVertices cv = f.D().Map.Vertices[3];
    PolygonNormals c = f.D().Map.Normals[3];
    ComputePolygonNormals(cv, c);
    TSectorCell& cell = f.D().Map.SectorGrid.Cell(0, 0);
    cell.Count = 3;
    cell.Polys[0] = 3;
    cell.Polys[1] = 1;
    cell.Polys[2] = 2;
    SetFlag(f.D().MapCompiled, true);
    f.S().SelectedPolygon = 3;
    SendBack(*f.E);
    ASSERT_EQ(Order(f), "CAB");
    EXPECT_GT(c[0].Z, 0.0f);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(f.D().Map.Normals[1][k].X, c[k].X) << k;
        EXPECT_EQ(f.D().Map.Normals[1][k].Z, c[k].Z) << k;
    }
    EXPECT_EQ(f.D().Map.Normals[2][0].Z, 0.0f);
    // The cell lists the same polygons under their new numbers, so the map stays compiled.
    EXPECT_EQ(cell.Polys[0], 1);
    EXPECT_EQ(cell.Polys[1], 2);
    EXPECT_EQ(cell.Polys[2], 3);
    EXPECT_TRUE(f.D().MapCompiled);
}

TEST(SendBack, ListedNumbersOutsideTheMapAreLeftOut) {
    ToolsFixture f;
    AddLetters(f, 3);
    f.MultiSelect({2, 7, 2, 0});
    SendBack(*f.E);
    EXPECT_EQ(Order(f), "BAC");
    EXPECT_EQ(f.D().Map.PolyCount, 3);
}
