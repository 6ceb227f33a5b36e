// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/editorcontrols.h"

namespace terramold {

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

}  // namespace terramold
