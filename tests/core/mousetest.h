// SPDX-License-Identifier: GPL-3.0-or-later
// An editor driven as the map view drives it: mouse events at map points, frames of the idle
// pass, and polygons put straight into the map.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "document/geometry.h"
#include "editing/input/dispatch.h"
#include "support/fakeview.h"

namespace terramold::test {

inline constexpr KeyModifiers NoKeys{};
inline constexpr KeyModifiers ShiftKey{true, false, false};
inline constexpr KeyModifiers CtrlKey{false, true, false};
inline constexpr KeyModifiers AltKey{false, false, true};

class MouseTest : public ::testing::Test {
  protected:
    void SetUp() override { F.StartUp(); }

    EditorFixture F{"mouse"};
    Editor& E = *F.E;
    EditingState& S = E.Edit;
    TPolyMap& M = Writable(E).Map;

    // The view pixel of a map point in the unzoomed view.
    MouseEvent At(MouseButton b, int x, int y, KeyModifiers k = NoKeys) {
        return {b, k, x - E.Camera().CameraX + ViewCenterX, y - E.Camera().CameraY + ViewCenterY};
    }
    void MoveTo(int x, int y) { ViewMouseMove(E, At(MouseButton::Other, x, y)); }
    // The motion to the press point is taken by a frame before the button goes down.
    void Press(MouseButton b, int x, int y, KeyModifiers k = NoKeys) {
        MoveTo(x, y);
        Frame();
        ViewMousePress(E, At(b, x, y, k));
    }
    void Release(MouseButton b, int x, int y, KeyModifiers k = NoKeys) {
        ViewMouseRelease(E, At(b, x, y, k));
    }
    void Click(MouseButton b, int x, int y, KeyModifiers k = NoKeys) {
        Press(b, x, y, k);
        Release(b, x, y, k);
    }
    void LeftClick(int x, int y, KeyModifiers k = NoKeys) { Click(MouseButton::Left, x, y, k); }
    void RightClick(int x, int y, KeyModifiers k = NoKeys) { Click(MouseButton::Right, x, y, k); }
    void Frame() { FrameSteps(E); }

    // A polygon straight into the map, ordered and with its normals, as a loaded map has it.
    int AddTriangle(float x1, float y1, float x2, float y2, float x3, float y3,
                    uint32_t color = 0xFF808080, uint8_t type = 0) {
        const int p = ++M.PolyCount;
        M.Vertices[p] = {FillVertex(color, x1, y1, 1, 1, 0, 0),
                         FillVertex(color, x2, y2, 1, 1, 0, 0),
                         FillVertex(color, x3, y3, 1, 1, 0, 0)};
        M.Normals[p] = {};
        M.PolyTypes[p] = type;
        ComputePolygonNormals(M, p);
        return p;
    }
    // A small clockwise triangle with its corner at (x, y); (x + 2, y + 2) is inside.
    int AddSmall(float x, float y) { return AddTriangle(x, y, x + 10, y, x, y + 10); }

    const PolygonVertices& V(int p) const { return M.Vertices[static_cast<size_t>(p)]; }
    // The snapshot file is written off the calling thread.
    bool UndoWritten() {
        E.FlushFiles();
        return std::filesystem::exists(E.Paths().UndoFile());
    }
    void ForgetUndo() {
        E.FlushFiles();
        std::filesystem::remove(E.Paths().UndoFile());
    }
    // Makes the undo step impossible to take: a scenery list longer than a map file holds.
    void BlockUndo() { Writable(E).Scenery.Names.resize(MaxSceneries + 2); }
};

}  // namespace terramold::test
