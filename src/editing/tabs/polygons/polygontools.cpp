// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/polygons/polygontools.h"

#include <vector>

#include "document/geometry.h"
#include "editing/documentchange.h"
#include "tools/fixtexture.h"
#include "tools/sendback.h"

namespace terramold {

const std::array<const char*, PolygonTypeCount> PolyTypeCaptions = {"Normal",
                                                                    "Only bullets collide",
                                                                    "Only player collides",
                                                                    "Doesn't collide",
                                                                    "Ice",
                                                                    "Deadly",
                                                                    "Bloody deadly",
                                                                    "Hurts",
                                                                    "Regenerates",
                                                                    "Lava"};

namespace {

// The multi-selected polygons that exist, each once, in the list's order.
std::vector<int32_t> ListedPolygons(const Editor& e) {
    const Document& d = e.Doc();
    std::vector<int32_t> listed;
    std::vector<bool> seen(static_cast<size_t>(d.Map.PolyCount) + 1);
    for (const int32_t* p = e.Edit.MultiBegin(); p != e.Edit.MultiEnd(); ++p) {
        if (!IsPolygon(d, *p) || seen[static_cast<size_t>(*p)]) continue;
        seen[static_cast<size_t>(*p)] = true;
        listed.push_back(*p);
    }
    return listed;
}

}  // namespace

void FixTexture(Editor& e) {
    DocumentChange change(e, "Fix texture", Snapshot);
    if (!change) return;
    Document& d = change.Doc();
    const EditingState& s = e.Edit;
    if (s.MultiSelectionCount > 0) {
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(d, *p)) FixPolygonTexture(d, *p);
        // The list stays, and stays highlighted.
        change.Add(Refresh | Overlay | Unsave);
        return;
    }
    if (IsPolygon(d, s.SelectedPolygon)) {
        FixPolygonTexture(d, s.SelectedPolygon);
        change.Add(Refresh | Unsave);
        return;
    }
    // The snapshot is taken even when the answer is No.
    if (!e.Dialogs().ConfirmBox(FixAllTexturesQuestion)) return;
    for (int32_t p = 1; p <= d.Map.PolyCount; ++p) FixPolygonTexture(d, p);
    change.Add(Refresh | Overlay | Unsave);
}

void GetPolygonType(Editor& e) {
    const Document& d = e.Doc();
    const EditingState& s = e.Edit;
    auto take = [&](int32_t n) {
        const uint8_t type = d.Map.PolyTypes[static_cast<size_t>(n)];
        // A type this editor has no name for leaves the box as it is.
        if (type < PolygonTypeCount) e.Controls.NewPolygonType = type;
    };
    if (IsPolygon(d, s.SelectedPolygon)) take(s.SelectedPolygon);
    if (s.MultiSelectionCount > 0 && IsPolygon(d, s.MultiSelection[1])) take(s.MultiSelection[1]);
}

void SetPolygonType(Editor& e) {
    const int type = e.Controls.NewPolygonType;
    if (type < 0 || type >= PolygonTypeCount) return;
    EditingState& s = e.Edit;
    if (IsPolygon(e.Doc(), s.SelectedPolygon)) {
        DocumentChange change(e, "Set polygon type", Snapshot | Unsave);
        if (!change) return;
        change.Doc().Map.PolyTypes[static_cast<size_t>(s.SelectedPolygon)] =
            static_cast<uint8_t>(type);
    }
    if (s.MultiSelectionCount > 0) {
        DocumentChange change(e, "Set polygon types", Snapshot | Refresh | Overlay | Unsave);
        if (!change) return;
        Document& d = change.Doc();
        for (const int32_t* p = s.MultiBegin(); p != s.MultiEnd(); ++p)
            if (IsPolygon(d, *p))
                d.Map.PolyTypes[static_cast<size_t>(*p)] = static_cast<uint8_t>(type);
        s.MultiSelectionCount = 0;
    }
}

void SendBack(Editor& e) {
    EditingState& s = e.Edit;
    if (s.MultiSelectionCount > 0) {
        DocumentChange change(e, "Send polygons back", Snapshot | Refresh | Overlay | Unsave);
        if (!change) return;
        SendPolygonsBack(change.Doc(), ListedPolygons(e));
        s.MultiSelectionCount = 0;
        return;
    }
    // Without a multi-selection the snapshot is taken even when nothing is selected.
    DocumentChange change(e, "Send polygon back", Snapshot);
    if (!change) return;
    if (!IsPolygon(e.Doc(), s.SelectedPolygon)) return;
    SendPolygonBack(change.Doc(), s.SelectedPolygon);
    s.SelectedPolygon = 0;
    e.ShowNoPolygonSelected();
    change.Add(Refresh | Overlay | Unsave);
}

}  // namespace terramold
