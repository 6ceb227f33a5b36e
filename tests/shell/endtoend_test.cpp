// SPDX-License-Identifier: GPL-3.0-or-later
// A small map built through the window's own events, compiled, saved, and read back from the
// file with the map reader: every polygon must come back as the editor held it.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "document/geometry.h"
#include "document/mapfile.h"
#include "mousefixture.h"
#include "shell/polygonstab.h"

using namespace terramold;
using namespace terramold::test;

namespace {

class EndToEnd : public MouseFixture {};

TEST_F(EndToEnd, ABuiltMapSurvivesCompileSaveAndRead) {
    const TPolyMap& m = Ed().Doc().Map;
    // A ground of two triangles, the second one snapped onto the first's corners.
    Draw(-200, 100, 0, 110, -190, 200);
    Draw(1, 108, 10, 210, -188, 203);
    ASSERT_EQ(m.PolyCount, 2);
    EXPECT_EQ(V(2)[0].X, 0);  // snapped onto (0, 110)
    EXPECT_EQ(V(2)[0].Y, 110);

    // A platform of ice, divided at its top edge.
    Form->TabSheet1->PolyBox->setCurrentIndex(4);
    Draw(50, -50, 200, -40, 60, 0);
    LeftClick(70, -30);
    ASSERT_EQ(Ed().Edit.SelectedPolygon, 3);
    RightClick(125, -45, Qt::ShiftModifier);
    ASSERT_EQ(m.PolyCount, 4);
    EXPECT_EQ(m.PolyTypes[3], 4);
    EXPECT_EQ(m.PolyTypes[4], 4);

    // A copy of the first ground triangle, dragged up.
    LeftClick(-150, 150);
    ASSERT_EQ(Ed().Edit.SelectedPolygon, 1);
    QTest::mouseClick(Form->TabSheet1->CopyButton, Qt::LeftButton);
    QTest::mouseClick(Form->TabSheet1->PasteButton, Qt::LeftButton);
    ASSERT_EQ(m.PolyCount, 5);
    Drag(Qt::LeftButton, Qt::ShiftModifier, -150, 150, -150, -50);
    EXPECT_EQ(V(5)[0].Y, -100);
    EXPECT_EQ(Text(Form->Label26), "Polygons: 5/10000");

    // Where each polygon lies relative to the first, before Compile Map moves the map.
    std::vector<std::array<float, 2>> relative;
    for (int p = 1; p <= m.PolyCount; ++p)
        for (const TMapVertex& v : V(p)) relative.push_back({v.X - V(1)[0].X, v.Y - V(1)[0].Y});

    QTest::mouseClick(Form->Sectors, Qt::LeftButton);
    ASSERT_TRUE(Ed().Doc().MapCompiled);
    ASSERT_EQ(m.PolyCount, 5);
    size_t k = 0;
    for (int p = 1; p <= m.PolyCount; ++p)
        for (const TMapVertex& v : V(p)) {
            EXPECT_EQ(v.X - V(1)[0].X, relative[k][0]) << p;
            EXPECT_EQ(v.Y - V(1)[0].Y, relative[k][1]) << p;
            ++k;
        }

    const std::filesystem::path file = F.Dir / "built.pmk";
    Dialogs.Files = {file.string()};
    QTest::mouseClick(Form->ToolButton2, Qt::LeftButton);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(Ed().Doc().Saved);
    EXPECT_TRUE(Dialogs.Texts().empty());  // compiled, so no warning before the save

    auto read = std::make_unique<Document>();
    const FileReport r = ReadMapFile(*read, file.string());
    ASSERT_TRUE(r.Ok) << r.Error;
    const TPolyMap& back = read->Map;
    ASSERT_EQ(back.PolyCount, m.PolyCount);
    for (int p = 1; p <= m.PolyCount; ++p) {
        const size_t s = static_cast<size_t>(p);
        for (size_t i = 0; i < 3; ++i) {
            const TMapVertex &a = m.Vertices[s][i], &b = back.Vertices[s][i];
            EXPECT_EQ(a.X, b.X) << p << "/" << i;
            EXPECT_EQ(a.Y, b.Y) << p << "/" << i;
            EXPECT_EQ(a.Z, b.Z) << p << "/" << i;
            EXPECT_EQ(a.Rhw, b.Rhw) << p << "/" << i;
            EXPECT_EQ(a.Color, b.Color) << p << "/" << i;
            EXPECT_EQ(a.Tu, b.Tu) << p << "/" << i;
            EXPECT_EQ(a.Tv, b.Tv) << p << "/" << i;
            const TEdgeNormal &na = m.Normals[s][i], &nb = back.Normals[s][i];
            EXPECT_EQ(na.X, nb.X) << p << "/" << i;
            EXPECT_EQ(na.Y, nb.Y) << p << "/" << i;
            EXPECT_EQ(na.Z, nb.Z) << p << "/" << i;
        }
        EXPECT_EQ(back.PolyTypes[s], m.PolyTypes[s]) << p;
        EXPECT_GE(PolygonCross(back.Vertices[s]), 0.0f) << p;
    }
    EXPECT_EQ(back.SectorsDivision, m.SectorsDivision);
    int filled = 0;
    for (int i = -SectorsNum; i <= SectorsNum; ++i)
        for (int j = -SectorsNum; j <= SectorsNum; ++j) {
            const TSectorCell &a = m.SectorGrid.Cell(i, j), &b = back.SectorGrid.Cell(i, j);
            ASSERT_EQ(a.Count, b.Count) << i << "," << j;
            for (int n = 0; n < a.Count; ++n) EXPECT_EQ(a.Polys[n], b.Polys[n]);
            filled += a.Count > 0;
        }
    EXPECT_GT(filled, 0);
}

}  // namespace
