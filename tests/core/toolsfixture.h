// SPDX-License-Identifier: GPL-3.0-or-later
// A started editor with polygons placed by hand, for the map tools' tests.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "document/geometry.h"
#include "editing/input/dispatch.h"
#include "support/fakeview.h"

namespace terramold::test {

struct ToolsFixture : EditorFixture {
    explicit ToolsFixture(const std::string& name = "tools") : EditorFixture(name) { StartUp(); }

    Document& D() { return Writable(*E); }
    EditorControls& C() { return E->Controls; }
    EditingState& S() { return E->Edit; }

    // A new last polygon with its vertices at `at`, all of `color`, with automatic texture
    // coordinates; its winding and normals made sound.
    int32_t AddPolygon(const std::array<TPoint2, 3>& at, uint32_t color = 0xFFFFFFFF,
                       uint8_t type = 0) {
        TPolyMap& m = D().Map;
        const int32_t n = ++m.PolyCount;
        for (size_t k = 0; k < 3; ++k)
            m.Vertices[static_cast<size_t>(n)][k] = FillVertex(color, at[k].X, at[k].Y, 1, 1, 0, 0);
        m.PolyTypes[static_cast<size_t>(n)] = type;
        ComputePolygonNormals(m, n);
        return n;
    }
    // A small triangle whose first vertex is at (x, y).
    int32_t AddTriangleAt(float x, float y, uint32_t color = 0xFFFFFFFF, uint8_t type = 0) {
        return AddPolygon({TPoint2{x, y}, TPoint2{x + 10, y}, TPoint2{x + 10, y + 10}}, color,
                          type);
    }
    TMapVertex& V(int32_t polygon, int k) {
        return D().Map.Vertices[static_cast<size_t>(polygon)][static_cast<size_t>(k - 1)];
    }
    void MultiSelect(std::initializer_list<int32_t> polygons) {
        S().MultiSelectionCount = 0;
        for (int32_t p : polygons)
            S().MultiSelection[static_cast<size_t>(++S().MultiSelectionCount)] = p;
    }
    void Cursor(int32_t x, int32_t y) {
        S().Camera.CursorMapX = x;
        S().Camera.CursorMapY = y;
    }
    // One idle pass's steps with the left button held over the view.
    void HeldFrame(float dx = 0, float dy = 0) {
        S().LeftDown = true;
        S().Camera.MouseDeltaX = dx;
        S().Camera.MouseDeltaY = dy;
        FrameSteps(*E);
    }
    // Makes every undo step fail: a scenery list longer than a map file holds.
    void BlockSnapshots() { Writable(*E).Scenery.Names.resize(MaxSceneries + 2); }
};

}  // namespace terramold::test
