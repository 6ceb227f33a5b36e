// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/polygons/clipboard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "document/geometry.h"
#include "document/rounding.h"
#include "editing/documentchange.h"
#include "editing/tabs/polygons/polygons.h"

namespace terramold {

namespace {

size_t Slot(int polygon) {
    return static_cast<size_t>(polygon);
}

void CopyPolygon(Editor& e, int polygon, int entry) {
    SelectionClipboard& clip = e.Edit.Clipboard;
    const TPolyMap& m = e.Doc().Map;
    const ViewCamera& c = e.Edit.Camera;
    auto& to = clip.ClipPolygons[Slot(entry)];
    to = m.Vertices[Slot(polygon)];
    for (TMapVertex& v : to) {
        v.X = v.X - static_cast<float>(c.CameraX);
        v.Y = v.Y - static_cast<float>(c.CameraY);
    }
    clip.ClipTypes[Slot(entry)] = m.PolyTypes[Slot(polygon)];
}

// Mirror (x) and flip (y): about the centre of the first polygon of the selection.
void Reflect(Editor& e, bool mirror) {
    EditingState& s = e.Edit;
    const bool multi = s.MultiSelectionCount > 0;
    if (multi ? !IsPolygon(e.Doc(), s.MultiSelection[1]) : !IsPolygon(e.Doc(), s.SelectedPolygon))
        return;
    // The reflected polygons have left their sectors, and the map has changed: a step.
    DocumentChange change(e, mirror ? "Mirror selection" : "Flip selection",
                          Snapshot | Refresh | Uncompile | Unsave);
    if (!change) return;
    TPolyMap& m = change.Doc().Map;
    auto centre = [&](int p) {
        const PolygonVertices& v = m.Vertices[Slot(p)];
        return mirror ? (v[0].X + v[1].X + v[2].X) / 3.0f : (v[0].Y + v[1].Y + v[2].Y) / 3.0f;
    };
    auto reflect = [&](int p, float c) {
        for (TMapVertex& v : m.Vertices[Slot(p)]) {
            if (mirror)
                v.X = 2.0f * c - v.X;
            else
                v.Y = 2.0f * c - v.Y;
        }
        // A reflection reverses the winding: vertices 1 and 2 trade places.
        ComputePolygonNormals(m, p);
    };
    if (multi) {
        const float c = centre(s.MultiSelection[1]);
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(m, *p)) reflect(*p, c);
        change.Add(Overlay);
    } else {
        reflect(s.SelectedPolygon, centre(s.SelectedPolygon));
    }
}

}  // namespace

int32_t NumberOfText(const std::string& text) {
    size_t i = 0, end = text.size();
    auto space = [](char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; };
    while (i < end && space(text[i])) ++i;
    while (end > i && space(text[end - 1])) --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == end) return 0;
    int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return 0;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(value);
}

std::string PasteOverflowText(int32_t left, int32_t copied) {
    const std::string limit =
        "A map holds at most " + std::to_string(MaxPolygons) + " polygons, so ";
    if (left >= copied)
        return limit + "none of the " + std::to_string(copied) +
               " copied polygons could be pasted.";
    return limit + std::to_string(left) + " of the " + std::to_string(copied) +
           " copied polygons did not fit and were not pasted; the first " +
           std::to_string(copied - left) + " were.";
}

bool MultiSelectionHoldsPolygon(const Editor& e) {
    const TPolyMap& m = e.Doc().Map;
    return std::any_of(e.Edit.MultiBegin(), e.Edit.MultiEnd(),
                       [&m](int32_t p) { return IsPolygon(m, p); });
}

void CopySelection(Editor& e) {
    EditingState& s = e.Edit;
    SelectionClipboard& clip = s.Clipboard;
    const TPolyMap& m = e.Doc().Map;
    clip.ClipCount = 0;
    if (MultiSelectionHoldsPolygon(e)) {
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(m, *p)) CopyPolygon(e, *p, clip.ClipCount++);
    } else if (IsPolygon(m, s.SelectedPolygon)) {
        CopyPolygon(e, s.SelectedPolygon, clip.ClipCount++);
    }
}

void PasteSelection(Editor& e) {
    EditingState& s = e.Edit;
    const SelectionClipboard& clip = s.Clipboard;
    if (clip.ClipCount <= 0) return;
    if (e.RefuseWhileCompiling()) return;
    const int32_t room = MaxPolygons - e.Doc().Map.PolyCount;
    const int32_t count = std::min(clip.ClipCount, std::max(room, 0));
    if (count > 0) {
        // Pasted polygons are in no sector until the map is compiled again.
        DocumentChange change(
            e, count == 1 ? "Paste 1 polygon" : "Paste " + std::to_string(count) + " polygons",
            Snapshot | Info | Refresh | Overlay | Uncompile);
        if (!change) return;
        TPolyMap& m = change.Doc().Map;
        const float cx = static_cast<float>(s.Camera.CameraX);
        const float cy = static_cast<float>(s.Camera.CameraY);
        s.MultiSelectionCount = 0;
        for (int i = 0; i < count; ++i) {
            const int p = InsertPolygonSlot(e, change);
            const auto& from = clip.ClipPolygons[Slot(i)];
            PolygonVertices& to = m.Vertices[Slot(p)];
            for (size_t k = 0; k < 3; ++k)
                to[k] = FillVertex(from[k].Color, RoundToWhole(cx + from[k].X),
                                   RoundToWhole(cy + from[k].Y), 1, 1, from[k].Tu, from[k].Tv);
            m.PolyTypes[Slot(p)] = clip.ClipTypes[Slot(i)];
            ComputePolygonNormals(m, p);
            s.MultiSelection[Slot(++s.MultiSelectionCount)] = p;
        }
    }
    if (count < clip.ClipCount)
        e.Dialogs().OkBox(PasteOverflowText(clip.ClipCount - count, clip.ClipCount),
                          ApplicationTitle, MessageIcon::Warning);
}

void MirrorSelection(Editor& e) {
    Reflect(e, true);
}

void FlipSelection(Editor& e) {
    Reflect(e, false);
}

void SelectByNumber(Editor& e) {
    const auto text = e.Dialogs().InputBox(ApplicationTitle, SelectByNumberPrompt, "");
    if (!text) return;
    const int32_t n = NumberOfText(*text);
    if (n == 0) e.Dialogs().OkBox(SelectByNumberEmpty, ApplicationTitle, MessageIcon::None);
    const TPolyMap& m = e.Doc().Map;
    EditingState& s = e.Edit;
    // The polygon being drawn is not one yet: putting its vertices in order would mix its placed
    // vertex with the preview's.
    if (!IsPolygon(m, n) || (s.DrawnVertexCount > 0 && n == m.PolyCount)) return;
    s.SelectedPolygon = n;
    ViewCamera& c = s.Camera;
    if (!c.Zoomed) {
        const PolygonVertices& v = m.Vertices[Slot(n)];
        c.CameraX = RoundToInt32((double(v[0].X) + v[1].X + v[2].X) / 3.0);
        c.CameraY = RoundToInt32((double(v[0].Y) + v[1].Y + v[2].Y) / 3.0);
    }
    e.ShowPolygonSelected(n);
    s.MultiSelectionCount = 0;
    e.RebuildSelectionOverlay();
    s.PickCycle = 1;
    // A clockwise polygon (one a file held so) is put in order, with its normals: a change of
    // the map, which waits while Compile Map runs. One in order already changes nothing.
    PolygonVertices v = m.Vertices[Slot(n)];
    PolygonNormals normals = m.Normals[Slot(n)];
    ComputePolygonNormals(v, normals);
    // The bytes the file stores: a -0 written over 0 is a change too.
    // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
    const bool inOrder = std::memcmp(&v, &m.Vertices[Slot(n)], sizeof v) == 0 &&
                         std::memcmp(&normals, &m.Normals[Slot(n)], sizeof normals) == 0;
    // NOLINTEND(bugprone-suspicious-memory-comparison)
    if (e.Compiling() || inOrder) return;
    DocumentChange change(e, "Order polygon vertices", Snapshot | Refresh | Unsave);
    if (!change) return;
    change.Doc().Map.Vertices[Slot(n)] = v;
    change.Doc().Map.Normals[Slot(n)] = normals;
}

}  // namespace terramold
