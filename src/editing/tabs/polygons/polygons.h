// SPDX-License-Identifier: GPL-3.0-or-later
// Polygon editing with the mouse: selecting through a stack of polygons, the multi-selection,
// deleting, dividing, drawing a new polygon vertex by vertex, and the per-frame preview and
// moves. The release rules decide when each applies; these do what it does to the map.
#pragma once

#include <cstdint>

#include "document/geometry.h"
#include "editing/editor.h"
#include "editing/mouseevent.h"

namespace terramold {

class DocumentChange;

inline constexpr const char* PolygonTooSmallText =
    "New polygon you made is too small.\rIt is insignificant.\rSo, program delete it.";
inline constexpr const char* MultiSelectionLimitText = "Selecting polygons limit is 500";

// A new vertex within this distance (on both axes) of an existing one is placed on it.
inline constexpr float SnapDistance = 5;
// A drag that starts this close to a vertex of the selected polygon moves that vertex alone.
inline constexpr float GrabDistance = 10;

// False when the last polygon encloses no area: its vertices coincide or lie on one line.
bool LastPolygonHasArea(const Document& d);

// The polygon under the cursor becomes the selection; repeated clicks on a stack of polygons
// take them in turn.
void SelectPolygonAtCursor(Editor& e);
// Adds the first polygon under the cursor to the multi-selection, or takes it out. False when
// there is none.
bool ToggleMultiSelection(Editor& e);
// A rectangle dragged over empty space: the polygons whose three vertices all lie inside `rect`
// (edges included) become the multi-selection (Replace), join it in index order (Add) or leave
// it (Remove). Joining stops at the multi-selection's limit, which is then said as for Alt +
// click.
void SelectPolygonsInRectangle(Editor& e, const MapRect& rect, RectSelectMode mode);
// A left press over empty map space starts a rectangle where no polygon is being drawn, no
// one-shot mode or brush waits and the Waypoints tab is not active: plainly, with Ctrl, Ctrl +
// Shift, Alt or Alt + Shift (Shift alone drags the selection). True when it did: the press
// records nothing else.
bool RectanglePressRule(Editor& e, const MouseEvent& ev);
// The pointer moved: once it has left the press by more than a click's slop, the rectangle shows.
void RectangleMoveRule(Editor& e, const MouseEvent& ev);
// The left release that ends a rectangle: one dragged selects with it, a press that stayed a
// click leaves the release to the other rules. True when it selected.
bool EndRectangleSelection(Editor& e, const MouseEvent& ev);

// Abandons the polygon being drawn, as Undo does while one is.
void AbandonPolygonBeingDrawn(Editor& e);

// Deletes the selected polygon and the multi-selected ones, as a step named `name`.
void DeleteSelectedPolygons(Editor& e, const char* name = "Delete polygons");
// Cuts the selected polygon in two at `click` along its nearest edge.
void DividePolygon(Editor& e, TPoint2 click);
// Places the next vertex of the polygon being drawn at `click`. False when the release handler
// must stop: nothing was placed, or the buffers could not take the finished polygon.
bool PlaceVertex(Editor& e, TPoint2 click);

// Per frame while a polygon is being drawn: its unplaced corners follow the cursor. False when
// the buffers failed (fatal).
bool PolygonPreviewStep(Editor& e);
// Per frame while Shift + left is held: the multi-selection, or else the selected polygon or its
// grabbed vertex, moves with the mouse. True when something moved.
bool MoveSelectionStep(Editor& e);
// What a Shift + left drag moves: "Move 12 polygons", or "Move polygon".
std::string MoveSelectionName(const EditingState& s);
// The multi-selection, or else the selected polygon, moves by (dx, dy) as a drag moves it; a run
// of such moves is one step. False when nothing moved.
bool NudgeSelectedPolygons(Editor& e, float dx, float dy);

// A new, empty polygon slot after the existing polygons and ahead of one being drawn, which keeps
// the last slot, in the map `change` holds open. The count grows by one; the caller checks the
// limit first.
int InsertPolygonSlot(Editor& e, DocumentChange& change);

// The colour of a new polygon's vertex `k` (0..2) from its picker, alpha FF.
uint32_t NewVertexColor(const Editor& e, int k);

}  // namespace terramold
