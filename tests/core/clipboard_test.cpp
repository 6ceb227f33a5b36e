// SPDX-License-Identifier: GPL-3.0-or-later
// The "Selection:" group and "Select by num": copy, paste, mirror, flip and selecting by number.
#include "editing/tabs/polygons/clipboard.h"
#include "editing/input/selectionkeys.h"
#include "editing/lifecycle/lifecycle.h"

#include <gtest/gtest.h>

#include "mousetest.h"
#include "support/documentflags.h"

using namespace terramold;
using namespace terramold::test;

namespace {

class Clipboard : public MouseTest {
  protected:
    void Scroll(int dx, int dy) {
        Press(MouseButton::Right, 0, 0);
        const MouseEvent at = At(MouseButton::Right, 0, 0);
        ViewMouseMove(E, {MouseButton::Other, NoKeys, at.X - dx, at.Y - dy});
        Frame();
        ViewMouseRelease(E, {MouseButton::Right, NoKeys, at.X - dx, at.Y - dy});
    }
    std::vector<int32_t> Multi() const { return {S.MultiBegin(), S.MultiEnd()}; }
};

TEST_F(Clipboard, APasteLandsWhereTheCopyWasInTheView) {
    AddTriangle(0, 0, 100, 0, 0, 100, 0xFF123456, 4);
    M.Vertices[1][1].Tu = 0.75f;  // a stretched vertex keeps its coordinates
    LeftClick(20, 20);
    CopySelection(E);
    EXPECT_EQ(M.PolyCount, 1);
    Scroll(200, 0);
    ASSERT_EQ(E.Camera().CameraX, 200);
    SetFlag(Writable(E).MapCompiled, true);
    ForgetUndo();
    PasteSelection(E);
    ASSERT_EQ(M.PolyCount, 2);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(V(2)[k].X, V(1)[k].X + 200);
        EXPECT_EQ(V(2)[k].Y, V(1)[k].Y);
        EXPECT_EQ(V(2)[k].Color, 0xFF123456u);
        EXPECT_EQ(V(2)[k].Tu, V(1)[k].Tu);
    }
    EXPECT_EQ(M.PolyTypes[2], 4);
    EXPECT_TRUE(PointInPolygon(M, 2, 220, 20));
    EXPECT_EQ(Multi(), (std::vector<int32_t>{2}));
    EXPECT_EQ(F.View.Overlay, (std::vector<int32_t>{2}));
    EXPECT_EQ(S.SelectedPolygon, 1);  // left as it was
    // The pasted polygon is in no sector until the map is compiled again.
    EXPECT_FALSE(E.Doc().MapCompiled);
    EXPECT_FALSE(E.Doc().Saved);
    EXPECT_TRUE(UndoWritten());
    EXPECT_EQ(E.Controls.PolygonCountText.Caption, "Polygons: 2/10000");
    EXPECT_EQ(F.View.RefreshedPolyCount, 2);
}

TEST_F(Clipboard, PastingTwiceAddsTwoCopiesAndSelectsTheSecond) {
    for (int i = 0; i < 4; ++i) AddSmall(float(i * 20), 0);
    LeftClick(42, 2, AltKey);
    LeftClick(2, 2, AltKey);
    LeftClick(62, 2, AltKey);
    CopySelection(E);
    PasteSelection(E);
    PasteSelection(E);
    EXPECT_EQ(M.PolyCount, 10);
    EXPECT_EQ(Multi(), (std::vector<int32_t>{8, 9, 10}));
    // In the order of the selection they were copied from.
    EXPECT_EQ(V(8)[0].X, 40);
    EXPECT_EQ(V(9)[0].X, 0);
    EXPECT_EQ(V(10)[0].X, 60);
    EXPECT_EQ(V(5)[0].X, V(8)[0].X);

    // Pasted positions are whole map units.
    M.PolyCount = 0;
    AddTriangle(0.4f, 0, 100.6f, 0, -2.5f, 100);
    S.MultiSelectionCount = 0;
    S.SelectedPolygon = 1;
    CopySelection(E);
    PasteSelection(E);
    EXPECT_EQ(V(2)[0].X, 0);
    EXPECT_EQ(V(2)[1].X, 101);
    EXPECT_EQ(V(2)[2].X, -2);
}

// A paste leaves the polygon selected before it selected beside the pasted ones: a cut then
// takes what it copies, the pasted polygons, and leaves that one, so a paste brings back all
// that was cut.
TEST_F(Clipboard, ACutTakesWhatItCopiesAndNoMore) {
    AddTriangle(0, 0, 100, 0, 0, 100);
    AddTriangle(200, 0, 300, 0, 200, 100);
    LeftClick(20, 20);
    CopySelection(E);
    PasteSelection(E);
    ASSERT_EQ(S.SelectedPolygon, 1);
    ASSERT_EQ(Multi(), (std::vector<int32_t>{3}));
    ASSERT_TRUE(CutSelection(E));
    EXPECT_EQ(M.PolyCount, 2);
    EXPECT_EQ(V(1)[0].X, 0);  // the polygon selected before the paste stays
    EXPECT_EQ(V(2)[0].X, 200);
    EXPECT_EQ(S.Clipboard.ClipCount, 1);
    EXPECT_EQ(S.SelectedPolygon, 0);
    EXPECT_TRUE(Multi().empty());
    PasteSelection(E);
    EXPECT_EQ(M.PolyCount, 3);

    // With no multi-selection, the polygon selected is copied and goes.
    LeftClick(220, 20);
    ASSERT_EQ(S.SelectedPolygon, 2);
    ASSERT_TRUE(CutSelection(E));
    EXPECT_EQ(M.PolyCount, 2);
    EXPECT_EQ(S.Clipboard.ClipCount, 1);
    EXPECT_EQ(S.Clipboard.ClipPolygons[0][0].X + float(E.Camera().CameraX), 200);
}

TEST_F(Clipboard, ACopyOfNothingEmptiesTheClipboard) {
    AddSmall(0, 0);
    LeftClick(2, 2);
    CopySelection(E);
    EXPECT_EQ(S.Clipboard.ClipCount, 1);
    LeftClick(500, 500);
    CopySelection(E);
    EXPECT_EQ(S.Clipboard.ClipCount, 0);
    PasteSelection(E);
    EXPECT_EQ(M.PolyCount, 1);
    EXPECT_FALSE(UndoWritten());
}

TEST_F(Clipboard, APasteNeverGoesPastThePolygonLimit) {
    for (int i = 0; i < 3; ++i) AddSmall(float(i * 20), 0);
    for (int x : {2, 22, 42}) LeftClick(x, 2, AltKey);
    CopySelection(E);
    M.PolyCount = MaxPolygons - 1;
    PasteSelection(E);
    EXPECT_EQ(M.PolyCount, MaxPolygons);
    EXPECT_EQ(Multi(), (std::vector<int32_t>{MaxPolygons}));
    EXPECT_EQ(V(MaxPolygons)[0].X, 0);  // the first of the copies
    ASSERT_EQ(F.Dialogs.Shown.size(), 1u);
    EXPECT_EQ(F.Dialogs.Shown[0].Text,
              "A map holds at most 10000 polygons, so 2 of the 3 copied polygons did not fit "
              "and were not pasted; the first 1 were.");
    EXPECT_EQ(F.Dialogs.Shown[0].Icon, MessageIcon::Warning);

    // Full: nothing is pasted, and no snapshot taken.
    ForgetUndo();
    PasteSelection(E);
    EXPECT_EQ(M.PolyCount, MaxPolygons);
    EXPECT_FALSE(UndoWritten());
    ASSERT_EQ(F.Dialogs.Shown.size(), 2u);
    EXPECT_EQ(F.Dialogs.Shown[1].Text,
              "A map holds at most 10000 polygons, so none of the 3 copied polygons could be "
              "pasted.");
}

TEST_F(Clipboard, APasteWhileDrawingGoesBeforeThePolygonBeingDrawn) {
    AddSmall(0, 0);
    LeftClick(2, 2);
    CopySelection(E);
    LeftClick(300, 300, CtrlKey);
    PasteSelection(E);
    ASSERT_EQ(M.PolyCount, 3);
    EXPECT_EQ(Multi(), (std::vector<int32_t>{2}));
    LeftClick(400, 300);
    LeftClick(300, 400);
    EXPECT_EQ(V(2)[0].X, 0);
    EXPECT_EQ(V(3)[0].X, 300);
    EXPECT_EQ(V(3)[1].X, 400);
    EXPECT_TRUE(PointInPolygon(M, 3, 320, 320));
}

TEST_F(Clipboard, MirrorAndFlipReflectAboutTheFirstPolygonsCentre) {
    AddTriangle(0, 0, 30, -40, 60, 0);
    M.Vertices[1][0].Color = 0xFF000001;
    M.Vertices[1][1].Color = 0xFF000002;
    M.Vertices[1][2].Color = 0xFF000003;
    M.Vertices[1][0].Tu = 0.5f;
    LeftClick(30, -10);
    ASSERT_EQ(S.SelectedPolygon, 1);
    SetFlag(Writable(E).Saved, true);
    SetFlag(Writable(E).MapCompiled, true);
    const int refreshes = F.View.Refreshes;
    MirrorSelection(E);
    // 0, 30, 60 became 60, 30, 0; the exchange of vertices 1 and 2 follows.
    EXPECT_EQ(V(1)[0].X, 30);
    EXPECT_EQ(V(1)[0].Color, 0xFF000002u);
    EXPECT_EQ(V(1)[1].X, 60);
    EXPECT_EQ(V(1)[1].Color, 0xFF000001u);
    EXPECT_EQ(V(1)[1].Tu, 0.5f);  // the texture is not reflected
    EXPECT_EQ(V(1)[2].X, 0);
    EXPECT_EQ(V(1)[0].Y, -40);
    EXPECT_TRUE(PointInPolygon(M, 1, 30, -10));
    EXPECT_EQ(F.View.Refreshes, refreshes + 1);
    // A changed map, whose polygons left their sectors: closing asks, saving warns.
    EXPECT_FALSE(E.Doc().Saved);
    EXPECT_FALSE(E.Doc().MapCompiled);
    // A step of its own: Undo takes back the reflection and nothing before it.
    EXPECT_TRUE(UndoWritten());
    Undo(E);
    EXPECT_EQ(V(1)[0].X, 0);
    EXPECT_EQ(V(1)[0].Color, 0xFF000001u);
    EXPECT_EQ(M.PolyCount, 1);

    // A multi-selection is reflected as a whole, about its first polygon.
    AddTriangle(100, 0, 110, 0, 100, 10);
    AddTriangle(-50, 0, -40, 0, -50, 10);
    LeftClick(102, 2, AltKey);  // first: centre x 103.33, y 3.33
    LeftClick(-48, 2, AltKey);
    const int overlays = F.View.Overlays;
    FlipSelection(E);  // flip: about y = 10/3
    const float c = (0.0f + 0.0f + 10.0f) / 3.0f;
    EXPECT_FLOAT_EQ(V(3)[0].Y, 2 * c - 0);
    EXPECT_FLOAT_EQ(V(2)[2].Y, 2 * c - 10);
    EXPECT_TRUE(PointInPolygon(M, 3, -48, 2 * c - 2));
    EXPECT_EQ(V(1)[0].Y, 0);  // not selected: as it was before the mirror taken back
    EXPECT_EQ(F.View.Overlays, overlays + 1);
    MirrorSelection(E);  // mirror: about x = 310/3
    const float cx = (100.0f + 110.0f + 100.0f) / 3.0f;
    EXPECT_TRUE(PointInPolygon(M, 3, 2 * cx + 48, 2 * c - 2));
}

TEST_F(Clipboard, SelectByNumberTakesOnlyANumberOfAPolygon) {
    AddSmall(0, 0);
    AddTriangle(100, 200, 130, 200, 100, 261);
    const std::pair<std::string, int32_t> numbers[] = {
        {"", 0},   {"abc", 0}, {"12", 12}, {" 7 ", 7},         {"-3", -3},
        {"+4", 4}, {"1a", 0},  {"0x1", 0}, {"99999999999", 0}, {"-2147483648", INT32_MIN}};
    for (const auto& [text, n] : numbers) EXPECT_EQ(NumberOfText(text), n) << text;

    F.Dialogs.Inputs = {std::string("abc"), std::string("3"), std::nullopt};
    SelectByNumber(E);
    ASSERT_EQ(F.Dialogs.Shown.size(), 2u);
    EXPECT_EQ(F.Dialogs.Shown[0].Text, "Write the number.");
    EXPECT_EQ(F.Dialogs.Shown[0].Caption, ApplicationTitle);
    EXPECT_EQ(F.Dialogs.Shown[1].Text, "Please write number.");
    EXPECT_EQ(F.Dialogs.Shown[1].Caption, ApplicationTitle);
    EXPECT_EQ(F.Dialogs.Shown[1].Icon, MessageIcon::None);
    SelectByNumber(E);  // one past the count: ignored without a word
    SelectByNumber(E);  // cancelled
    EXPECT_EQ(F.Dialogs.Texts().size(), 1u);
    EXPECT_EQ(S.SelectedPolygon, 0);

    LeftClick(2, 2, AltKey);
    S.PickCycle = 3;
    F.Dialogs.Inputs = {std::string("2")};
    SelectByNumber(E);
    EXPECT_EQ(S.SelectedPolygon, 2);
    EXPECT_EQ(E.Camera().CameraX, 110);
    EXPECT_EQ(E.Camera().CameraY, 220);  // 220.33 rounded
    EXPECT_EQ(E.Controls.SelectionText, "Selected Poly: 2");
    EXPECT_TRUE(E.Controls.SelectionChecked);
    EXPECT_EQ(S.MultiSelectionCount, 0);
    EXPECT_TRUE(F.View.Overlay.empty());
    EXPECT_EQ(S.PickCycle, 1);

    // Zoomed, the view stays where it is.
    ToggleZoom(E.Camera(), E.Controls.Zoom);
    const int32_t x = E.Camera().CameraX;
    F.Dialogs.Inputs = {std::string("1")};
    SelectByNumber(E);
    EXPECT_EQ(S.SelectedPolygon, 1);
    EXPECT_EQ(E.Camera().CameraX, x);
}

TEST_F(Clipboard, ThePolygonBeingDrawnIsNotSelectedByNumber) {
    AddSmall(0, 0);
    LeftClick(200, 200, CtrlKey);
    MoveTo(150, 180);  // with the preview here, putting the polygon in order swaps vertex 1 out
    Frame();
    F.Dialogs.Inputs = {std::string("2")};
    SelectByNumber(E);
    EXPECT_EQ(S.SelectedPolygon, 0);
    EXPECT_EQ(E.Controls.SelectionText, "No Poly Selected");
    LeftClick(300, 200);
    LeftClick(250, 300);
    ASSERT_EQ(M.PolyCount, 2);
    bool first = false;
    for (const TMapVertex& v : V(2)) first |= v.X == 200 && v.Y == 200;
    EXPECT_TRUE(first);
    // Finished, it is a polygon like any other.
    F.Dialogs.Inputs = {std::string("2")};
    SelectByNumber(E);
    EXPECT_EQ(S.SelectedPolygon, 2);
}

}  // namespace
