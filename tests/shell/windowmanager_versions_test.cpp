// SPDX-License-Identifier: GPL-3.0-or-later
// The unsaved mark under a real window manager, with input through the X server: a polygon begun
// and abandoned leaves the map as it was (no step, no "*", still compiled), and a triangle drawn
// and taken back with Ctrl+Z clears the "*" again.
#ifdef TERRAMOLD_HAVE_XTEST
#include <X11/keysym.h>

#include "document/document.h"
#include "windowmanagerfixture.h"

namespace terramold::test {
namespace {

// The caption as the idle loop leaves it once it has measured a frame rate.
bool Starred(TForm1& w) {
    w.Ed().Controls.Caption = std::string(ApplicationTitle) + " " + VersionText;
    w.ShowControls();
    return w.windowTitle().endsWith(QLatin1Char('*'));
}

TEST_F(WindowManager, TheUnsavedMarkFollowsWhatTheMapHolds) {
    REQUIRE_XTEST();
    TForm1& w = Open(DemoMap("caves.pmk"));
    Editor& e = w.Ed();
    const TPolyMap& m = e.Doc().Map;
    const int polygons = m.PolyCount;
    const bool compiled = e.Doc().MapCompiled;
    ASSERT_FALSE(Starred(w));
    ASSERT_TRUE(e.History().UndoNames().empty());
    // Empty sky in the view's corner, where the demo map has nothing.
    const QPoint corner = w.Panel1->mapToGlobal(QPoint(40, 40));

    // Ctrl + click, click, Esc: abandoned.
    X().KeyDown(XK_Control_L);
    XClick(corner);
    X().KeyUp(XK_Control_L);
    ASSERT_TRUE(WaitFor([&] { return e.Edit.DrawnVertexCount == 1; }));
    X().MoveTo(corner + QPoint(30, 5));
    XClick(corner + QPoint(40, 0));
    ASSERT_TRUE(WaitFor([&] { return e.Edit.DrawnVertexCount == 2; }));
    X().MoveTo(corner + QPoint(20, 30));
    XKeys({}, XK_Escape);
    ASSERT_TRUE(WaitFor([&] { return e.Edit.DrawnVertexCount == 0; }));
    EXPECT_EQ(m.PolyCount, polygons);
    EXPECT_FALSE(Starred(w));
    EXPECT_TRUE(e.History().UndoNames().empty());
    EXPECT_EQ(e.Doc().MapCompiled, compiled);
    EXPECT_EQ(SectorTableCurrent(e.Doc()), compiled);

    // A triangle drawn: "*"; Ctrl+Z: the map as opened, no "*".
    X().KeyDown(XK_Control_L);
    XClick(corner);
    X().KeyUp(XK_Control_L);
    XClick(corner + QPoint(40, 0));
    XClick(corner + QPoint(0, 40));
    ASSERT_TRUE(WaitFor([&] { return m.PolyCount == polygons + 1; }));
    EXPECT_TRUE(Starred(w));
    XKeys({XK_Control_L}, XK_z);
    ASSERT_TRUE(WaitFor([&] { return m.PolyCount == polygons; }));
    EXPECT_FALSE(Starred(w));
    EXPECT_EQ(e.Doc().MapCompiled, compiled);
    // Ctrl+Y brings it back, and the mark with it.
    XKeys({XK_Control_L}, XK_y);
    ASSERT_TRUE(WaitFor([&] { return m.PolyCount == polygons + 1; }));
    EXPECT_TRUE(Starred(w));
}

}  // namespace
}  // namespace terramold::test
#endif
