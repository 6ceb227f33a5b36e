// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/editorcontrols.h"

#include <algorithm>

namespace terramold {

namespace {

// What the bar's position selects in the jet box, after "Custom" first.
void JetBarFollow(JetControls& s) {
    s.JetItem = JetItemCustom;
    const int p = s.JetBarPosition;
    for (int i = 0; i < JetItemCustom; ++i)
        if (p == JetAmounts[i]) s.JetItem = i;
    if (p == JetAmounts[6] && s.JetCustom) s.JetItem = JetItemCustom;
}

}  // namespace

const std::array<const char*, ColorBoxItemCount> ColorBoxCaptions = {
    "Custom", "Black", "Maroon", "Green",  "Olive", "Navy",    "Purple", "Teal", "Gray",
    "Silver", "Red",   "Lime",   "Yellow", "Blue",  "Fuchsia", "Aqua",   "White"};

const std::array<uint32_t, ColorBoxItemCount> ColorBoxColors = {
    0,        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Named as the desktop's own colour settings are.
const std::array<const char*, SystemColorCount> SystemColorCaptions = {
    // clang-format off
    "Scroll Bar", "Background", "Active Caption", "Inactive Caption", "Menu", "Window",
    "Window Frame", "Menu Text", "Window Text", "Caption Text", "Active Border",
    "Inactive Border", "Application Workspace", "Highlight", "Highlight Text", "Button Face",
    "Button Shadow", "Gray Text", "Button Text", "Inactive Caption Text", "Button Highlight",
    "3D Dark Shadow", "3D Light", "Info Text", "Info Background"
    // clang-format on
};

uint32_t ColorBoxValue::Color() const {
    if (Item > ColorBoxCustom && Item < ColorBoxItemCount)
        return ColorBoxColors[static_cast<size_t>(Item)];
    if (IsSystemItem(Item)) return System & 0xFFFFFF;
    return Custom;
}

void ColorBoxValue::SelectSystem(int item, uint32_t resolved) {
    if (!IsSystemItem(item)) return;
    Item = item;
    System = resolved & 0xFFFFFF;
}

ColorBoxValue ColorBoxValue::Showing(uint32_t color) const {
    ColorBoxValue v = *this;
    if (v.Color() != (color & 0xFFFFFF)) v.SetColor(color);
    return v;
}

void ColorBoxValue::SetColor(uint32_t color) {
    color &= 0xFFFFFF;
    for (int i = 1; i < ColorBoxItemCount; ++i) {
        if (ColorBoxColors[static_cast<size_t>(i)] == color) {
            Item = i;
            return;
        }
    }
    Item = ColorBoxCustom;
    Custom = color;
}

void EditorControls::SetNotice(NoticeKind kind, std::string text) {
    for (Notice& n : Notices)
        if (n.Kind == kind) {
            n.Text = std::move(text);
            return;
        }
    Notices.push_back({kind, std::move(text)});
}

void EditorControls::ClearNotice(NoticeKind kind) {
    std::erase_if(Notices, [kind](const Notice& n) { return n.Kind == kind; });
}

std::string EditorControls::NoticeText(NoticeKind kind) const {
    for (const Notice& n : Notices)
        if (n.Kind == kind) return n.Text;
    return {};
}

int32_t JetAmountToWrite(const JetControls& s) {
    if (s.KeptJetAmount) return *s.KeptJetAmount;
    if (s.JetItem >= 0 && s.JetItem < JetItemCustom) return JetAmounts[s.JetItem];
    return s.JetBarPosition;
}

void SpreadJetAmount(JetControls& s, int32_t amount) {
    s.KeptJetAmount.reset();
    // Whatever the bar showed before (it may be left at "Infinite"), it starts from its usual
    // range.
    s.JetBarEnabled = true;
    s.JetBarMax = JetBarDefaultMax;
    s.JetItem = JetItemOfAmount(amount);
    // The bar at 800 reads as "Custom" once "Custom" was chosen from the list.
    if (amount == JetAmounts[6] && s.JetCustom) s.JetItem = JetItemCustom;
    if (amount == JetAmountInfinite) {
        s.JetBarEnabled = false;
        s.JetBarMax = JetAmountInfinite;
        s.JetBarPosition = amount;
        return;
    }
    if (!JetBarShows(amount)) {
        // The bar cannot show it; it would clamp and a save would write another amount.
        s.KeptJetAmount = amount;
        s.JetBarPosition = amount < 0 ? 0 : s.JetBarMax;
        return;
    }
    s.JetBarPosition = amount;
}

void SetJetBarPosition(JetControls& s, int position) {
    position = std::clamp(position, 0, s.JetBarMax);
    if (position == s.JetBarPosition) return;
    s.JetBarPosition = position;
    JetBarFollow(s);
}

void ApplyJetItem(JetControls& s, int item) {
    s.JetItem = item;
    if (item == JetItemInfinite) {
        s.JetBarEnabled = false;
        s.JetBarMax = JetAmountInfinite;
        SetJetBarPosition(s, JetAmountInfinite);
        return;
    }
    if (!s.JetBarEnabled) {
        // Leaving "Infinite": the bar comes back at 800, which may select another item for now.
        s.JetCustom = item == JetItemCustom;
        SetJetBarPosition(s, JetAmounts[6]);
        s.JetBarMax = JetBarDefaultMax;
        s.JetBarEnabled = true;
    }
    s.JetCustom = false;
    // The item chosen, not what the bar selected on the way.
    if (item >= 0 && item < JetItemInfinite)
        SetJetBarPosition(s, JetAmounts[item]);
    else if (item == JetItemCustom)
        s.JetCustom = true;
}

void ShowWaypointOnPanel(EditorControls& c, const TMapWaypoint& w) {
    c.WaypointUp = w.Up != 0;
    c.WaypointDown = w.Down != 0;
    c.WaypointLeft = w.Left != 0;
    c.WaypointRight = w.Right != 0;
    c.WaypointFly = w.Fly != 0;
    // A file may hold a special action the list does not have: the list then shows none.
    c.WaypointSpecial = w.Special < SpecialActionCount ? w.Special : -1;
    if (w.Path == 1) c.WaypointPath = 1;
    if (w.Path == 2) c.WaypointPath = 2;
}

void ClearWaypointPanel(EditorControls& c) {
    c.WaypointLeft = c.WaypointRight = c.WaypointUp = c.WaypointDown = c.WaypointFly = false;
    c.WaypointSpecial = 0;
}

}  // namespace terramold
