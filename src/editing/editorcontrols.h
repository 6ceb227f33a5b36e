// SPDX-License-Identifier: GPL-3.0-or-later
// The values the window's controls hold: the side panel, the status bar, the Map Info labels,
// the tool bar's states and the caption. The widgets mirror this data; the rules read and write
// it, so they can be tested without a window. The "Map" tab's values are the document's
// MapSettings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/mapsettings.h"
#include "document/maptypes.h"
#include "editing/camera.h"

namespace terramold {

// A colour picker: item 0 "Custom" (the box's own colour), then the sixteen named colours.
inline constexpr int ColorBoxItemCount = 17;
inline constexpr int ColorBoxCustom = 0;
inline constexpr int ColorBoxBlack = 1;
inline constexpr int ColorBoxWhite = 16;
extern const std::array<const char*, ColorBoxItemCount> ColorBoxCaptions;
// The named colours as interface colours (red in the low byte); entry 0 is unused.
extern const std::array<uint32_t, ColorBoxItemCount> ColorBoxColors;

// The background boxes list the desktop's system colours after the named ones, as items
// ColorBoxSystemFirst.. . What they look like is the desktop's business: the window resolves them
// from its palette when one is chosen.
inline constexpr int SystemColorCount = 25;
inline constexpr int ColorBoxSystemFirst = ColorBoxItemCount;
inline constexpr int ColorBoxWithSystemCount = ColorBoxItemCount + SystemColorCount;
enum class SystemColor {
    ScrollBar,
    Background,
    ActiveCaption,
    InactiveCaption,
    Menu,
    Window,
    WindowFrame,
    MenuText,
    WindowText,
    CaptionText,
    ActiveBorder,
    InactiveBorder,
    AppWorkSpace,
    Highlight,
    HighlightText,
    BtnFace,
    BtnShadow,
    GrayText,
    BtnText,
    InactiveCaptionText,
    BtnHighlight,
    DkShadow3D,
    Light3D,
    InfoText,
    InfoBk,
};
extern const std::array<const char*, SystemColorCount> SystemColorCaptions;

struct ColorBoxValue {
    int Item = ColorBoxWhite;
    uint32_t Custom = 0xFFFFFF;  // the colour "Custom" stands for
    uint32_t System = 0;         // the resolved colour of a system item, when one is selected

    static bool IsSystemItem(int item) {
        return item >= ColorBoxSystemFirst && item < ColorBoxWithSystemCount;
    }
    // The selected colour as an interface colour.
    uint32_t Color() const;
    // Selects the named colour equal to `color`, otherwise "Custom" with that colour. System
    // colours are never chosen by their value: they stand for whatever the desktop shows.
    void SetColor(uint32_t color);
    // Selects system colour `item`, which the desktop shows as `resolved`.
    void SelectSystem(int item, uint32_t resolved);
    // The box as it shows `color`: itself when it already does, otherwise with `color` set. The
    // file reader and New Map give the background boxes new colours without knowing the boxes.
    ColorBoxValue Showing(uint32_t color) const;
    bool operator==(const ColorBoxValue&) const = default;
};

// The colour a label's text is drawn in.
enum class LabelColor { WindowText, Red, Blue };

struct InfoLabel {
    std::string Caption;
    LabelColor Color = LabelColor::WindowText;
    bool operator==(const InfoLabel&) const = default;
};

// The Map tab's jet fuel box and bar; the document keeps the amount they make.
struct JetControls {
    int JetItem = JetItemNormal;  // JetBox item index
    int JetBarPosition = JetAmounts[JetItemNormal];
    int JetBarMax = JetBarDefaultMax;
    bool JetBarEnabled = true;
    bool JetCustom = false;
    // An amount from a file that the bar cannot show. It is written back unchanged until the user
    // picks another, so that a plain open and save does not alter it.
    std::optional<int32_t> KeptJetAmount;
};

// The amount the jet controls make, which the document keeps.
int32_t JetAmountToWrite(const JetControls& s);
// What opening a map does with its jet amount: select the matching item (or "Custom") and put
// the bar at the amount, in its usual range unless the amount is "Infinite"'s. An amount the bar
// cannot show is kept to be written back.
void SpreadJetAmount(JetControls& s, int32_t amount);

// The jet rules on the settings alone: what choosing `item` does to the box and the bar, and
// what a position change of the bar does (a track bar only reports real changes).
void ApplyJetItem(JetControls& s, int item);
void SetJetBarPosition(JetControls& s, int position);

// Messages about the files the editor keeps for the user (recovery copies, backups, the undo
// snapshot) and about the open map's file. Each stays, whole, until the next message of its kind
// replaces it, the trouble is over, or the user closes it.
enum class NoticeKind { Recovery, Backup, UndoFile, MapFile };
struct Notice {
    NoticeKind Kind;
    std::string Text;
    bool operator==(const Notice&) const = default;
};

struct EditorControls {
    // The notices, oldest first.
    std::vector<Notice> Notices;
    void SetNotice(NoticeKind kind, std::string text);
    void ClearNotice(NoticeKind kind);
    // The text of a kind's notice; empty when there is none.
    std::string NoticeText(NoticeKind kind) const;
    // The user closed them: each stays away until a message of its kind comes again.
    void DismissNotices() { Notices.clear(); }

    // Window and tool bar.
    std::string Caption = "Korvan Terramold - Now Loading ...";
    std::string TextureHint = "banana.bmp";  // ToolButton7's hint: the map texture's name
    bool SectorsEnabled = true;              // " Compile Map ", disabled while compiling
    bool HelpShown = false;                  // ToolButton13 down, HelpPanel visible

    // The Map tab's grenade and medikit boxes as last taken, in Windows-1252; the document keeps
    // their numbers.
    std::string GrenadeText = "5";
    std::string MedicText = "5";
    JetControls Jet;

    // Side panel (Panel2) and its page control, as the settings place them.
    bool SidePanelLeft = false;  // docked at the left edge instead of the right
    int32_t TabStyle = 0;        // 0 tabs, 1 buttons, 2 flat buttons
    int32_t TabHeight = 0;       // pixels, 0 = automatic
    // What draws the view, for the options.
    std::string DeviceInUse;

    // Map Info.
    InfoLabel PolygonCountText{"Polygons: 0/10000"};
    InfoLabel SceneryCountText{"Sceneries: 0/500(255)"};
    InfoLabel WaypointCountText{"Waypoints: 0/500"};
    InfoLabel MapNameText{"Name: NewMap"};
    std::string PolyLimitText = "/10000";
    std::string SceneryLimitText = "/500(255)";

    // Status bar.
    std::string ModeText = "- Now Loading";  // the mode text
    bool Wireframe = false;                  // SpeedButton1 down
    ZoomControls Zoom;
    std::string SpawnButtonCaption = "Spawn Point 0/255";
    std::string ColliderButtonCaption = "Colliders 0/128";
    std::string SelectionText = "No Poly Selected";  // the selection status
    bool SelectionChecked = false;

    // "Polygons" tab.
    std::array<ColorBoxValue, 3> VertexColors;  // ColorBox1..ColorBox3
    bool PaintColor = false;
    bool Quick = false;
    bool QuickEnabled = false;
    uint32_t PaintSwatch = 0x000000;  // the paint swatch, an interface colour
    bool PaintSwatchTextWhite = true;
    int NewPolygonType = 0;            // polygon type of new polygons
    bool DontConnectVertices = false;  // "Don't Connect vertices."
    bool Stretch = false;              // the three brush toggles; at most one is down
    bool Darken = false;
    bool Lighten = false;

    // "Map" tab: the background boxes. Their colours are the document's
    // the map's background colours; these keep which item shows them (see Showing).
    ColorBoxValue UpperColorBox;
    ColorBoxValue LowerColorBox;

    // "Scenery" tab.
    int SceneryEntry = -1;  // the selected scenery list entry, -1 for none
    // The files of the scenery folder the list box shows (UTF-8 names) and the selected one.
    std::vector<std::string> SceneryFiles;
    int SceneryFilesIndex = -1;
    int SceneryAlpha = 255;
    std::string SceneryAlphaText = "255";  // the transparency in figures
    ColorBoxValue SceneryColorBox;
    bool ScaleWidth = false;
    bool ScaleHeight = false;
    int Level = 1;              // Level1..Level3 as 0..2
    bool CreateEnabled = true;  // "Create"
    bool DeleteEnabled = true;  // "Delete"

    // "Waypoints" tab.
    bool WaypointLeft = false, WaypointRight = false, WaypointUp = false, WaypointDown = false,
         WaypointFly = false;
    int WaypointPath = 1;  // Path1 or path2 checked
    int WaypointSpecial = 0;
    bool ShowAllPaths = true;  // the show filter: exactly one of the three is checked
    bool ShowPath1 = false;
    bool ShowPath2 = false;

    // The file dialogs remember their file names and folders.
    std::string OpenDialogFileName;
    std::string SaveDialogFileName;
    std::string MapsDir;      // where the map dialogs start, UTF-8
    std::string TexturesDir;  // where the texture dialog starts

    // The colour dialog's custom colours.
    std::array<uint32_t, 16> CustomColors{
        0xFFFFFF, 0xDBDBDB, 0xBFBFBF, 0xA4A4A4, 0x929292, 0x838383, 0x747474, 0x696969,
        0x626262, 0x5F5F5F, 0x575757, 0x494949, 0x333333, 0x1E1E1E, 0x111111, 0x000000};
};

// The Waypoints tab's panel shows waypoint `w`'s flags, special action and path; cleared, no
// flags and no special action.
void ShowWaypointOnPanel(EditorControls& c, const TMapWaypoint& w);
void ClearWaypointPanel(EditorControls& c);

}  // namespace terramold
