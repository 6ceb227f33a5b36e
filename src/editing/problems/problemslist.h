// SPDX-License-Identifier: GPL-3.0-or-later
// The window's list of the map's problems: the same checks `terramold-cli validate` runs, on the
// map as it is in the editor, with what a click on a problem shows and the fix it offers.
#pragma once

#include <functional>
#include <vector>

#include "document/problems.h"
#include "editing/editor.h"

namespace terramold {

// The problems of the open map, as validate would list them for the map saved now: the reader's
// warnings of the file it was read from, until it is saved, then the map's own.
std::vector<MapProblem> EditorProblems(const Editor& e);
// What the editor knows of the map besides the document: which images failed to load, the
// polygon being drawn.
MapCheckInputs EditorCheckInputs(const Editor& e);
// EditorProblems of a copy of the document, for a check away from the window's thread.
std::vector<MapProblem> CheckEditorMap(const Document& d, const MapCheckInputs& in,
                                       const std::vector<MapProblem>& readWarnings);

enum class ProblemFix { None, CompileMap, CleanSceneryList, RemoveLink, DeletePolygon };

// The fix a problem offers; None when there is no obvious one.
ProblemFix FixOf(const MapProblem& p);
// The button's caption for the fix.
const char* FixCaption(ProblemFix fix);

// Centres the view on the problem and selects its object: a polygon, a waypoint. `Tab` is the
// side panel's tab that shows the object (waypoints are drawn only on theirs), -1 for any.
struct ShownProblem {
    bool Centred = false;  // false: the problem has no place on the map
    int Tab = -1;
};
ShownProblem ShowProblem(Editor& e, const MapProblem& p);

// Applies the fix through the commands the user would run, each taking the undo snapshot, so that
// Undo takes it back. `runCompileMap` runs the window's Compile Map (RunCompileMap without
// events when empty). True when the fix was made.
bool ApplyFix(Editor& e, const MapProblem& p, const std::function<void()>& runCompileMap = {});

// Removes every link of waypoint `from` to `target`; true when there was one. An unreadable count
// of connections counts as links to nothing: all are removed.
bool RemoveWaypointLink(Editor& e, int from, int target);

}  // namespace terramold
