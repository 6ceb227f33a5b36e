// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/tabs/scenery/placing.h"

#include "document/geometry.h"
#include "document/rounding.h"
#include "editing/documentchange.h"

namespace terramold {

namespace {

constexpr SpawnMenuItem Arm(const char* caption, int32_t type) {
    return {caption, SpawnMenuAction::Arm, type};
}
constexpr SpawnMenuItem SpawnSeparator{"-", SpawnMenuAction::Separator, 0};

constexpr ColliderMenuItem Size(const char* caption, float size) {
    return {caption, ColliderMenuAction::Arm, size};
}

int32_t CursorX(const Editor& e) {
    return e.Edit.Camera.CursorMapX;
}
int32_t CursorY(const Editor& e) {
    return e.Edit.Camera.CursorMapY;
}

}  // namespace

void PlaceArmedSpawn(Editor& e) {
    DocumentChange change(e, "Place spawn point", Snapshot);
    if (!change) return;
    const int slot = CreateSpawnPoint(e, change, CursorX(e), CursorY(e), e.Edit.SpawnType);
    if (slot > 0) {
        e.Edit.LastSpawn = slot;
        change.Add(Unsave);
    }
    e.Edit.Disarm(OneShot::PlacingSpawn);
}

void DeleteSpawnsAtCursor(Editor& e) {
    DocumentChange change(e, "Delete spawn points", Snapshot | Unsave);
    if (!change) return;
    Document& d = change.Doc();
    const int32_t cx = CursorX(e), cy = CursorY(e);
    for (int s = 1; s <= MaxSpawns; ++s) {
        TMapSpawnPoint& sp = d.Spawns[s];
        if (!sp.Active) continue;
        // Widened: a spawn point read from a file may sit anywhere.
        const int64_t x = sp.X, y = sp.Y;
        if (x - SpawnHitHalf < cx && cx < x + SpawnHitHalf && y - SpawnHitHalf < cy &&
            cy < y + SpawnHitHalf) {
            sp.Active = 0;
            if (d.SpawnTotal > 0) --d.SpawnTotal;
        }
    }
    e.Edit.Disarm(OneShot::DeletingSpawn);
    e.ShowSpawnPointCount();
}

void DeleteSceneriesAtCursor(Editor& e) {
    DocumentChange change(e, "Delete sceneries", Snapshot | Info);
    if (!change) return;
    Document& d = change.Doc();
    const auto cx = static_cast<float>(CursorX(e)), cy = static_cast<float>(CursorY(e));
    for (int s = 1; s <= MaxProps; ++s) {
        TMapProp& p = d.Props[s];
        if (!p.Active) continue;
        const auto w = static_cast<float>(p.Width), h = static_cast<float>(p.Height);
        if (p.X - w < cx && cx < p.X + w && p.Y - h < cy && cy < p.Y + h) {
            p.Active = 0;
            --d.PlacedPropCount;
            if (s == d.PropTop) d.FindPropTop();
        }
    }
    e.Edit.Disarm(OneShot::DeletingProp);
    e.Controls.CreateEnabled = true;
}

void DeleteCollidersAtCursor(Editor& e) {
    DocumentChange change(e, "Delete colliders", Snapshot | Unsave);
    if (!change) return;
    Document& d = change.Doc();
    const TPoint2 cursor{static_cast<float>(CursorX(e)), static_cast<float>(CursorY(e))};
    for (int s = 1; s <= MaxColliders; ++s) {
        TMapCollider& c = d.Colliders[s];
        if (!c.Active) continue;
        if (PointDistance(cursor, {c.X, c.Y}) < c.Radius) {
            c.Active = 0;
            if (d.ColliderTotal > 0) --d.ColliderTotal;
        }
    }
    e.Edit.Disarm(OneShot::DeletingCollider);
    e.ShowColliderCount();
}

void PlaceOrFixScenery(Editor& e) {
    EditingState& s = e.Edit;
    if (s.SceneryClicks >= 1) {
        s.SceneryClicks = 2;
        s.Disarm(OneShot::PlacingScenery);
        e.Controls.DeleteEnabled = true;
        e.ShowModeText();
        return;
    }
    DocumentChange change(e, "Place scenery", Snapshot);
    if (!change) return;
    s.SceneryClicks = 1;
    Document& d = change.Doc();
    s.LastProp = CreateProp(e, change, CursorX(e), CursorY(e), s.SceneryStyle);
    if (s.LastProp < 1) return;
    d.Props[s.LastProp].Alpha = static_cast<uint8_t>(e.Controls.SceneryAlpha);
    ++d.PlacedPropCount;
    if (s.LastProp > d.PropTop) d.PropTop = s.LastProp;
    change.Add(Info);
}

void PlaceArmedCollider(Editor& e) {
    DocumentChange change(e, "Place collider", Snapshot);
    if (!change) return;
    if (CreateCollider(e, change, CursorX(e), CursorY(e), RoundToInt32(e.Edit.ColliderSize)) > 0)
        change.Add(Unsave);
    e.Edit.Disarm(OneShot::PlacingCollider);
}

const std::array<SpawnMenuItem, 24> SpawnPointMenu = {
    Arm("Player - Default", 0),
    Arm("Team 1 (Red)", 1),
    Arm("Team 2 (Blue)", 2),
    Arm("Team 3 (Yellow)", 3),
    Arm("Team 4 (Green)", 4),
    SpawnSeparator,
    Arm("Team 1 Flag (Red)", 5),
    Arm("Team 2 Flag (Blue)", 6),
    Arm("Yellow Flag", 14),
    Arm("Rambo Bow", 15),
    SpawnSeparator,
    Arm("Grenades", 7),
    Arm("Medikits", 8),
    SpawnSeparator,
    Arm("Cluster Grenades", 9),
    Arm("Bulletproof Vest", 10),
    Arm("Flamer Bonus", 11),
    Arm("Berserker Bonus", 12),
    Arm("Predator Bonus", 13),
    SpawnSeparator,
    Arm("Stationary gun", 16),
    SpawnSeparator,
    {"Undo", SpawnMenuAction::Undo, 0},
    {"Delete", SpawnMenuAction::Delete, 0},
};

const std::array<ColliderMenuItem, 6> ColliderMenu = {
    Size("Very Small", 12),
    Size("Small", 16),
    Size("Medium", 24),
    Size("Big", 32),
    {"-", ColliderMenuAction::Separator, 0},
    {"Delete", ColliderMenuAction::Delete, 0},
};

int CreateProp(Editor& e, DocumentChange& change, int32_t x, int32_t y, int32_t style) {
    Document& d = change.Doc();
    const int slot = FreeSlot(d.Props);
    if (slot == 0) return -1;
    TMapProp& p = d.Props[slot];
    p = TMapProp{};
    p.Active = 1;
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    p.Style = static_cast<uint16_t>(style);
    if (style >= 0 && style <= MaxSceneries) {
        p.Width = d.Scenery.Widths[static_cast<size_t>(style)];
        p.Height = d.Scenery.Heights[static_cast<size_t>(style)];
    }
    p.Alpha = 255;
    p.ScaleX = p.ScaleY = 1;
    p.Rotation = 0;
    p.Level = static_cast<uint8_t>(e.Controls.Level);
    p.Color = WinColorToARGB(e.Controls.SceneryColorBox.Color());
    return slot;
}

int CreateSpawnPoint(Editor& e, DocumentChange& change, int32_t x, int32_t y, int32_t type) {
    Document& d = change.Doc();
    const int slot = FreeSlot(d.Spawns);
    if (slot == 0) {
        e.Dialogs().InfoBox(MaxSpawnsReached);
        return -1;
    }
    TMapSpawnPoint& sp = d.Spawns[slot];
    sp = TMapSpawnPoint{};
    sp.Active = 1;
    sp.X = x;
    sp.Y = y;
    sp.Team = type;
    ++d.SpawnTotal;
    e.ShowSpawnPointCount();
    return slot;
}

int CreateCollider(Editor& e, DocumentChange& change, int32_t x, int32_t y, int32_t radius) {
    Document& d = change.Doc();
    const int slot = FreeSlot(d.Colliders);
    if (slot == 0) {
        e.Dialogs().InfoBox(MaxCollidersReached);
        return -1;
    }
    TMapCollider& c = d.Colliders[slot];
    c = TMapCollider{};
    c.Active = 1;
    c.X = static_cast<float>(x);
    c.Y = static_cast<float>(y);
    c.Radius = static_cast<float>(radius);
    ++d.ColliderTotal;
    e.ShowColliderCount();
    return slot;
}

std::vector<std::string> SpawnPointMenuCaptions() {
    std::vector<std::string> items;
    for (const auto& item : SpawnPointMenu) items.emplace_back(item.Caption);
    return items;
}

std::vector<std::string> ColliderMenuCaptions() {
    std::vector<std::string> items;
    for (const auto& item : ColliderMenu) items.emplace_back(item.Caption);
    return items;
}

void ChooseSpawnMenuItem(Editor& e) {
    RunSpawnMenuItem(e, e.Dialogs().PopupMenu(SpawnPointMenuCaptions()));
}

void ChooseColliderMenuItem(Editor& e) {
    RunColliderMenuItem(e, e.Dialogs().PopupMenu(ColliderMenuCaptions()));
}

void RunSpawnMenuItem(Editor& e, int index) {
    if (index < 0 || index >= static_cast<int>(SpawnPointMenu.size())) return;
    const SpawnMenuItem& item = SpawnPointMenu[static_cast<size_t>(index)];
    switch (item.Action) {
        case SpawnMenuAction::Arm:
            ArmSpawn(e, item.Type);
            break;
        case SpawnMenuAction::Undo:
            RemoveLastSpawn(e);
            break;
        case SpawnMenuAction::Delete:
            ArmDeleteSpawn(e);
            break;
        case SpawnMenuAction::Separator:
            break;
    }
}

void RunColliderMenuItem(Editor& e, int index) {
    if (index < 0 || index >= static_cast<int>(ColliderMenu.size())) return;
    const ColliderMenuItem& item = ColliderMenu[static_cast<size_t>(index)];
    switch (item.Action) {
        case ColliderMenuAction::Arm:
            ArmCollider(e, item.Size);
            break;
        case ColliderMenuAction::Delete:
            ArmDeleteCollider(e);
            break;
        case ColliderMenuAction::Separator:
            break;
    }
}

void ArmSpawn(Editor& e, int32_t type) {
    e.Edit.SpawnType = type;
    e.Edit.Arm(OneShot::PlacingSpawn);
    e.ShowModeText();
}

void ArmCollider(Editor& e, float size) {
    e.Edit.ColliderSize = size;
    e.Edit.Arm(OneShot::PlacingCollider);
    e.ShowModeText();
}

void ArmDeleteSpawn(Editor& e) {
    e.Edit.Arm(OneShot::DeletingSpawn);
    e.ShowModeText();
}

void ArmDeleteCollider(Editor& e) {
    e.Edit.Arm(OneShot::DeletingCollider);
    e.ShowModeText();
}

void ArmDeleteScenery(Editor& e) {
    e.Edit.Arm(OneShot::DeletingProp);
    e.Controls.CreateEnabled = false;
}

void RemoveLastSpawn(Editor& e) {
    int32_t& last = e.Edit.LastSpawn;
    const bool removes = e.Doc().Spawns.Valid(last) && e.Doc().Spawns[last].Active;
    DocumentChange change(e, "Remove last spawn point", removes ? unsigned{Snapshot} : 0u);
    if (!change) return;
    if (removes) {
        Document& d = change.Doc();
        d.Spawns[last].Active = 0;
        // Counted afresh, so that the button shows what the map holds.
        d.RecountSpawnPoints();
        e.ShowSpawnPointCount();
        change.Add(Unsave);
    }
    last = last <= 0 ? MaxSpawns : last - 1;
}

namespace {

// `step`: the removal is a step of its own; otherwise it ends the placing that took one.
void RemoveLastProp(Editor& e, bool step) {
    const int32_t last = e.Edit.LastProp;
    const bool removes = e.Doc().Props.Valid(last) && e.Doc().Props[last].Active;
    // Ending the placing takes its step back with the prop.
    DocumentChange change(e, "Remove last scenery",
                          removes && step ? unsigned{Snapshot} : unsigned{Abandons});
    if (!change || !removes) return;
    Document& d = change.Doc();
    d.Props[last].Active = 0;
    if (last == d.PropTop) d.FindPropTop();
    --d.PlacedPropCount;
    change.Add(Info);
}

}  // namespace

void RemoveLastScenery(Editor& e) {
    RemoveLastProp(e, true);
}

void CancelSceneryPlacing(Editor& e) {
    EditingState& s = e.Edit;
    if (!s.Armed(OneShot::PlacingScenery)) return;
    // Placed but not yet fixed: the prop goes, as "Delete Last" would take it, and with it the
    // step its placing took.
    if (s.SceneryClicks == 1) RemoveLastProp(e, false);
    s.Disarm(OneShot::PlacingScenery);
    s.SceneryClicks = 0;
    e.Controls.DeleteEnabled = true;
}

std::string ArmedSceneryName(const Editor& e) {
    const EditingState& s = e.Edit;
    const Document& d = e.Doc();
    if (!s.Armed(OneShot::PlacingScenery) || s.SceneryStyle < 1 ||
        s.SceneryStyle > d.SceneryCount())
        return {};
    return d.Scenery.Names[static_cast<size_t>(s.SceneryStyle)];
}

void FindArmedScenery(Editor& e, const std::string& name) {
    EditingState& s = e.Edit;
    if (!s.Armed(OneShot::PlacingScenery)) return;
    const std::vector<std::string>& names = e.Doc().Scenery.Names;
    for (size_t i = 1; i < names.size(); ++i) {
        if (!name.empty() && names[i] == name) {
            s.SceneryStyle = static_cast<int32_t>(i);
            return;
        }
    }
    s.Disarm(OneShot::PlacingScenery);
    e.Controls.DeleteEnabled = true;
    e.ShowModeText();
}

void ScenerySpinPreview(Editor& e) {
    const EditingState& s = e.Edit;
    if (!s.Armed(OneShot::PlacingScenery) || s.SceneryClicks != 1 || e.Compiling()) return;
    if (!e.Doc().Props.Valid(s.LastProp) || !e.Doc().Props[s.LastProp].Active) return;
    DocumentChange change(e, "Turn scenery", 0);
    if (!change) return;
    TMapProp& p = change.Doc().Props[s.LastProp];
    const TMapProp before = p;
    const TPoint2 point{p.X, p.Y};
    const TPoint2 cursor{static_cast<float>(CursorX(e)), static_cast<float>(CursorY(e))};
    // On the point itself there is no direction: the prop keeps the one it has.
    if (point.X != cursor.X || point.Y != cursor.Y) p.Rotation = 0.0f - PointAngle(point, cursor);
    const float distance = PointDistance(point, cursor);
    // A prop whose image had no size cannot be stretched to a length.
    if (e.Controls.ScaleWidth && p.Width > 0) p.ScaleX = distance / static_cast<float>(p.Width);
    if (e.Controls.ScaleHeight && p.Height > 0) p.ScaleY = distance / static_cast<float>(p.Height);
    if (p.Rotation != before.Rotation || p.ScaleX != before.ScaleX || p.ScaleY != before.ScaleY)
        change.Add(Unsave);
}

}  // namespace terramold
