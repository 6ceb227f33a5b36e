// SPDX-License-Identifier: GPL-3.0-or-later
// Every question and message the program puts to a person goes through this interface: the
// editor answers with real dialogs, tests answer from a script and record what was shown.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace terramold {

enum class MessageIcon { None, Information, Warning, Error, Question };

// One entry of a file dialog's type list: "Korvan Map File (*.PMK)" with pattern "*.PMK".
struct FileFilter {
    std::string Name;
    std::string Pattern;
    bool operator==(const FileFilter&) const = default;
};

// "Name|Pattern|Name|Pattern", the way the dialogs' filters are written.
std::vector<FileFilter> ParseFileFilters(const std::string& text);

// The extension a name typed without one gets while `filter` is chosen: "pmp" for "*.PMP";
// empty when the pattern names no single extension.
std::string ExtensionOfFilter(const FileFilter& filter);

struct FileDialogRequest {
    std::vector<FileFilter> Filters;
    std::string DefaultExtension;  // without the dot; added when the user types none
    std::string InitialDir;        // UTF-8
    std::string FileName;          // preset name or path, UTF-8
};

// One map of the list of recovered maps, as the list shows it.
struct RecoveredMapRow {
    std::string Map, File, Changed, Size, Note;
};
enum class RecoveryAction { KeepAll, Open, Keep, Discard, DiscardAll };
// What to do, with which rows (indices into the list shown).
struct RecoveryListAnswer {
    RecoveryAction Action = RecoveryAction::KeepAll;
    std::vector<int> Rows;
};

// An item of a pop-up menu: "-" is a separator; a checkable one shows whether it is on.
struct MenuItem {
    std::string Text;
    bool Checkable = false;
    bool Checked = false;
    bool operator==(const MenuItem&) const = default;
};

inline constexpr int CustomColorCount = 16;
using CustomColors = std::array<uint32_t, CustomColorCount>;  // interface colours, red low

class UserDialogs {
  public:
    virtual ~UserDialogs() = default;
    // An information box captioned with the application title.
    virtual void InfoBox(const std::string& text) = 0;
    // Yes/No, question icon, No the default; true for Yes.
    virtual bool ConfirmBox(const std::string& text) = 0;
    // OK/Cancel; true for OK.
    virtual bool OkCancelBox(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
    // A message with one OK button.
    virtual void OkBox(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    // The chosen file's path (UTF-8), or none when cancelled.
    virtual std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) = 0;
    // The full colour chooser preset to `initial` (an interface colour); the user may change the
    // custom colours too. None when cancelled.
    virtual std::optional<uint32_t> ColorDialog(uint32_t initial, CustomColors& custom) = 0;
    // A one-line text question; none when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& caption,
                                                const std::string& prompt,
                                                const std::string& initial) = 0;
    // A question with the buttons `buttons`, the one at `defaultButton` the default: the index
    // of the one pressed, or -1 when the box was closed without one.
    virtual int ChoiceBox(const std::string& text, const std::vector<std::string>& buttons,
                          int defaultButton) = 0;
    int ChoiceBox(const std::string& text, const std::vector<std::string>& buttons) {
        return ChoiceBox(text, buttons, 0);
    }
    // The recovered maps as one list, with `text` above it: what to do with which of them. A
    // list closed without a choice keeps them all.
    virtual RecoveryListAnswer RecoveryList(const std::string& text,
                                            const std::vector<RecoveredMapRow>& rows) = 0;
    // A pop-up menu at the mouse pointer ("-" is a separator): the chosen item's index, or -1.
    virtual int PopupMenu(const std::vector<std::string>& items) = 0;
    // The same with items that show a check mark; where nothing draws the marks, the plain menu.
    virtual int CheckMenu(const std::vector<MenuItem>& items);
};

// For programs with nobody to ask (tools, benchmarks): shows nothing, and every question is
// answered No, Cancel or nothing chosen.
class NullDialogs : public UserDialogs {
  public:
    void InfoBox(const std::string&) override {}
    bool ConfirmBox(const std::string&) override { return false; }
    bool OkCancelBox(const std::string&, const std::string&, MessageIcon) override { return false; }
    void OkBox(const std::string&, const std::string&, MessageIcon) override {}
    int ChoiceBox(const std::string&, const std::vector<std::string>&, int) override { return -1; }
    RecoveryListAnswer RecoveryList(const std::string&,
                                    const std::vector<RecoveredMapRow>&) override {
        return {};
    }
    std::optional<std::string> OpenFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest&) override { return {}; }
    std::optional<uint32_t> ColorDialog(uint32_t, CustomColors&) override { return {}; }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return {};
    }
    int PopupMenu(const std::vector<std::string>&) override { return -1; }
};

inline constexpr const char* ApplicationTitle = "Korvan Terramold";

}  // namespace terramold
