// SPDX-License-Identifier: GPL-3.0-or-later
// Placing and deleting sceneries (props), spawn points and colliders with the mouse: the commands
// that arm a one-shot mode, the release rules that carry it out, the operations that fill a
// free slot, and the two undo commands of the spawn menu and the Scenery tab.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "editing/editor.h"

namespace terramold {

class DocumentChange;

inline constexpr const char* MaxSpawnsReached = "Max number of spawns reached.";
inline constexpr const char* MaxCollidersReached = "Max number of colliders reached.";

// Spawn points are deleted within this many units of the cursor in x and in y (exclusive).
inline constexpr int SpawnHitHalf = 9;

// Fill the lowest free slot of the map `change` holds open; the slot, or -1 when every slot is
// in use (spawn points and colliders then say so). A prop takes the size of its scenery list
// entry and the Scenery tab's colour and level; a spawn point or collider is counted and shown
// on its button.
int CreateProp(Editor& e, DocumentChange& change, int32_t x, int32_t y, int32_t style);
int CreateSpawnPoint(Editor& e, DocumentChange& change, int32_t x, int32_t y, int32_t type);
int CreateCollider(Editor& e, DocumentChange& change, int32_t x, int32_t y, int32_t radius);

// The spawn-point menu, top to bottom: each item's caption and what it does. The types do not
// run in menu order.
enum class SpawnMenuAction { Arm, Separator, Undo, Delete };
struct SpawnMenuItem {
    const char* Caption;
    SpawnMenuAction Action;
    int32_t Type;  // for Arm
};
extern const std::array<SpawnMenuItem, 24> SpawnPointMenu;

enum class ColliderMenuAction { Arm, Separator, Delete };
struct ColliderMenuItem {
    const char* Caption;
    ColliderMenuAction Action;
    float Size;  // for Arm
};
extern const std::array<ColliderMenuItem, 6> ColliderMenu;

// The menus' captions as the pop-up shows them ("-" for a separator).
std::vector<std::string> SpawnPointMenuCaptions();
std::vector<std::string> ColliderMenuCaptions();

// A press on the status bar's buttons: the pop-up menu, and the chosen item run.
void ChooseSpawnMenuItem(Editor& e);
void ChooseColliderMenuItem(Editor& e);
// The item at `index` of each menu chosen.
void RunSpawnMenuItem(Editor& e, int index);
void RunColliderMenuItem(Editor& e, int index);

// A spawn type's item: the next left release places one.
void ArmSpawn(Editor& e, int32_t type);
// A collider size's item.
void ArmCollider(Editor& e, float size);
// "Delete" of the spawn menu, of the collider menu, and of the Scenery tab (Button2).
void ArmDeleteSpawn(Editor& e);
void ArmDeleteCollider(Editor& e);
void ArmDeleteScenery(Editor& e);
// "Undo" of the spawn menu: removes the last placed spawn point, then walks back a slot.
void RemoveLastSpawn(Editor& e);
// "Delete Last" of the Scenery tab.
void RemoveLastScenery(Editor& e);

// Esc while a scenery is being placed: placing ends, and a prop placed but not yet fixed is
// taken back.
void CancelSceneryPlacing(Editor& e);

// Undo reads the scenery list back as it was: the armed scenery's entry may have gone or now hold
// another image. The name of the armed entry before, and then the armed scenery found again by
// that name, or placing ended when the list no longer has it.
std::string ArmedSceneryName(const Editor& e);
void FindArmedScenery(Editor& e, const std::string& name);

// What a left release outside waypoint mode does for each armed one-shot mode; the release
// rules try them in this order, and each disarms its own mode.
// The armed spawn point goes to the cursor, in the first free slot.
void PlaceArmedSpawn(Editor& e);
// Every spawn point whose 18 x 18 box holds the cursor goes.
void DeleteSpawnsAtCursor(Editor& e);
// Every prop whose image, unscaled and measured to both sides of its point, holds the cursor goes.
void DeleteSceneriesAtCursor(Editor& e);
// Every collider whose circle holds the cursor goes.
void DeleteCollidersAtCursor(Editor& e);
// The first click places the armed scenery, the second fixes it as the preview left it.
void PlaceOrFixScenery(Editor& e);
// The armed collider goes to the cursor, as large as the size box says.
void PlaceArmedCollider(Editor& e);
// Between the two clicks of placing a scenery: the last placed prop turns its x axis toward
// the cursor, and stretches to it when the scale boxes are checked. Called after every move.
void ScenerySpinPreview(Editor& e);

}  // namespace terramold
