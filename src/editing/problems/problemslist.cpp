// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/problems/problemslist.h"

#include <cmath>

#include "document/geometry.h"
#include "document/mapfile.h"
#include "document/safefile.h"
#include "editing/camera.h"
#include "editing/documentchange.h"
#include "editing/tabs/map/compilecommand.h"
#include "editing/tabs/polygons/polygons.h"
#include "editing/tabs/scenery/scenerypanel.h"
#include "editing/tabs/waypoints/waypoints.h"

namespace terramold {

std::vector<MapProblem> EditorProblems(const Editor& e) {
    return CheckEditorMap(e.Doc(), EditorCheckInputs(e), e.ReadWarnings);
}

MapCheckInputs EditorCheckInputs(const Editor& e) {
    const Document& d = e.Doc();
    MapCheckInputs in =
        CheckInputsFor(d, e.Paths().Folders.SceneryDir(),
                       [&](const std::string& name) { return e.SceneryImageMissing(name); });
    if (e.Edit.DrawnVertexCount > 0) in.PolygonBeingDrawn = d.Map.PolyCount;
    return in;
}

std::vector<MapProblem> CheckEditorMap(const Document& d, const MapCheckInputs& in,
                                       const std::vector<MapProblem>& readWarnings) {
    std::vector<MapProblem> all = readWarnings;
    for (MapProblem& p : CheckMap(d, in)) all.push_back(std::move(p));
    return all;
}

ProblemFix FixOf(const MapProblem& p) {
    if (FixedByCompile(p)) return ProblemFix::CompileMap;
    switch (p.Kind) {
        case ProblemKind::SceneryUnused:
            return ProblemFix::CleanSceneryList;
        case ProblemKind::WaypointBrokenLink:
        case ProblemKind::WaypointBadCount:
            return ProblemFix::RemoveLink;
        case ProblemKind::DegeneratePolygon:
            return ProblemFix::DeletePolygon;
        default:
            return ProblemFix::None;
    }
}

const char* FixCaption(ProblemFix fix) {
    switch (fix) {
        case ProblemFix::CompileMap:
            return "Compile Map";
        case ProblemFix::CleanSceneryList:
            return "Clean";
        case ProblemFix::RemoveLink:
            return "Remove the broken link";
        case ProblemFix::DeletePolygon:
            return "Delete the polygon";
        case ProblemFix::None:
            break;
    }
    return "";
}

ShownProblem ShowProblem(Editor& e, const MapProblem& p) {
    EditingState& s = e.Edit;
    const Document& d = e.Doc();
    ShownProblem shown;
    if (p.Object == ProblemObject::Polygon && IsPolygon(d, p.Number) &&
        !(s.DrawnVertexCount > 0 && p.Number == d.Map.PolyCount)) {
        s.SelectedPolygon = p.Number;
        s.MultiSelectionCount = 0;
        s.PickCycle = 1;
        e.ShowPolygonSelected(p.Number);
        e.RebuildSelectionOverlay();
        shown.Tab = PolygonsTabIndex;
    } else if (p.Object == ProblemObject::Waypoint && d.Map.Waypoints.Valid(p.Number) &&
               d.Map.Waypoints[p.Number].Active) {
        s.SelectedWaypoint = p.Number;
        ShowWaypoint(e, p.Number);
        shown.Tab = WaypointsTabIndex;
    } else if (p.Object == ProblemObject::Prop || p.Object == ProblemObject::SceneryEntry) {
        shown.Tab = SceneryTabIndex;
    }
    if (!p.HasPlace) return shown;
    CenterCamera(s.Camera, p.X, p.Y, s.Camera.ViewWidth, s.Camera.ViewHeight);
    shown.Centred = true;
    return shown;
}

bool RemoveWaypointLink(Editor& e, int from, int target) {
    const auto& seen = e.Doc().Map.Waypoints;
    if (!seen.Valid(from) || !seen[from].Active) return false;
    DocumentChange change(e, "Remove waypoint link", Snapshot | Unsave);
    if (!change) return false;
    TMapWaypoint& w = change.Doc().Map.Waypoints[from];
    if (w.ConnectionsNum < 0 || w.ConnectionsNum > MaxConnections) {
        w.ConnectionsNum = 0;
        return true;
    }
    int kept = 0;
    for (int c = 0; c < w.ConnectionsNum; ++c)
        if (w.Connections[c] != target) w.Connections[kept++] = w.Connections[c];
    for (int c = kept; c < w.ConnectionsNum; ++c) w.Connections[c] = 0;
    if (kept == w.ConnectionsNum) {
        change.Cancel();
        return false;
    }
    w.ConnectionsNum = kept;
    return true;
}

namespace {

bool CleanAsFix(Editor& e) {
    // Clean takes its own step, so Undo brings the list back.
    const int before = e.Doc().SceneryCount();
    CleanSceneryList(e);
    return e.Doc().SceneryCount() != before;
}

}  // namespace

bool ApplyFix(Editor& e, const MapProblem& p, const std::function<void()>& runCompileMap) {
    if (e.RefuseWhileCompiling()) return false;
    // The list may be a moment older than the map: each fix makes sure its problem is still
    // there, on the object named, before it acts.
    const Document& d = e.Doc();
    switch (FixOf(p)) {
        case ProblemFix::CompileMap: {
            const int32_t drawn = e.Edit.DrawnVertexCount > 0 ? d.Map.PolyCount : 0;
            if (!SectorTableNeedsCompile(d, drawn)) return false;
            // Compile Map is a step of its own: Undo takes the fix back.
            if (runCompileMap)
                runCompileMap();
            else
                RunCompileMap(e, {});
            return !SectorTableNeedsCompile(e.Doc());
        }
        case ProblemFix::CleanSceneryList:
            return CleanAsFix(e);
        case ProblemFix::RemoveLink: {
            const auto& wp = d.Map.Waypoints;
            if (!wp.Valid(p.Number) || !wp[p.Number].Active) return false;
            const TMapWaypoint& w = wp[p.Number];
            const bool badCount = w.ConnectionsNum < 0 || w.ConnectionsNum > MaxConnections;
            // A link whose target has become a waypoint since is a link no more to remove.
            const bool broken = p.Other == p.Number || !wp.Valid(p.Other) || !wp[p.Other].Active;
            if (p.Kind == ProblemKind::WaypointBadCount ? !badCount : !broken && !badCount)
                return false;
            return RemoveWaypointLink(e, p.Number, p.Other);
        }
        case ProblemFix::DeletePolygon: {
            if (!IsPolygon(d, p.Number) || e.Edit.DrawnVertexCount > 0) return false;
            // Numbers move when polygons are deleted: only a polygon that still has no area goes.
            const PolygonVertices& v = d.Map.Vertices[static_cast<size_t>(p.Number)];
            bool finite = true;
            for (const TMapVertex& c : v)
                finite = finite && std::isfinite(c.X) && std::isfinite(c.Y);
            if (finite && PolygonCross(v) != 0.0f) return false;
            const int32_t before = d.Map.PolyCount;
            e.Edit.MultiSelectionCount = 0;
            e.Edit.SelectedPolygon = p.Number;
            DeleteSelectedPolygons(e);
            return e.Doc().Map.PolyCount != before;
        }
        case ProblemFix::None:
            break;
    }
    return false;
}

}  // namespace terramold
