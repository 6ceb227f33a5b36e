// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog without its window: what it shows when it opens, what OK does with what the
// user left in it, and the two file-association commands with their questions.
#pragma once

#include <string>

#include "editing/dialogs.h"

namespace terramold {

class Editor;

// What the dialog's controls show, named after the settings they edit.
struct OptionDialogValues {
    bool UseGetColor = false;         // "Take color from poly, when you're making vertice."
    bool ReadLastFile = false;        // "Open the lastest map file."
    bool RenderNumber = false;        // "Render the number, when screen is wireframe."
    bool SaveCustomColor = false;     // "Load and save the custom color."
    bool ConfirmationOfFile = false;  // "Take the confirmation, when you didn't save."
    bool LeftSide = false;            // "Put [Map Info] and Tools page at left side."
    bool AutoFPS = false;             // "Auto FPS Control (around FPS60)"
    int TabStyle = 0;                 // "Tabs", "Buttons", "FlatButtons"
    std::string TabHeight;            // the tab height
    std::string FrameDelay = "0";     // FRAMEAT
    std::string GameDir;              // "Game folder:", empty for the folder above the program
    bool DrawOnChange = true;         // "Draw only when something changes"
    bool CompileOnSave = true;        // "Compile Map when saving"
    int Device = 0;                   // "Graphics device:": "Automatic", "OpenGL", "Software"
};

// "Korvan Terramold - Options".
std::string OptionDialogCaption();

// What the dialog shows when it opens.
OptionDialogValues FillOptionDialog(const Editor& e);
// OK: the values go into the settings, the tab height into the side panel, and the settings are
// saved. A tab height that is not a whole number keeps the current one; a frame delay that is
// not a whole number, or lies outside 0..100, becomes 0. False when the settings could not be
// saved (already shown).
bool AcceptOptionDialog(Editor& e, const OptionDialogValues& v);

// What registers and removes this editor as the program that opens map files. Each returns an
// empty text on success, otherwise what went wrong.
class FileAssociationService {
  public:
    virtual ~FileAssociationService() = default;
    virtual std::string Relate() = 0;
    virtual std::string Release() = 0;
};

// "Relate pmk" and "Release": ask, act, then "Complete." or what went wrong.
void RelatePmk(UserDialogs& dialogs, FileAssociationService& association);
void ReleasePmk(UserDialogs& dialogs, FileAssociationService& association);

}  // namespace terramold
