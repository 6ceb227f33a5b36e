// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog seam answered with real Qt message boxes and dialogs.
#pragma once

#include <QString>
#include <functional>

#include "editing/dialogs.h"

class QMessageBox;
class QWidget;

namespace terramold {

// Gives a message box room for its title and a width that reads as a dialog.
void WidenMessageBox(QMessageBox& box);

class QtDialogs : public UserDialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }
    // Runs around every modal dialog, so the idle loop can stop while one is open.
    void SetModalHooks(std::function<void()> opening, std::function<void()> closed) {
        opening_ = std::move(opening);
        closed_ = std::move(closed);
    }

    void InfoBox(const std::string& text) override;
    bool ConfirmBox(const std::string& text) override;
    bool OkCancelBox(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;
    void OkBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    using UserDialogs::ChoiceBox;
    int ChoiceBox(const std::string& text, const std::vector<std::string>& buttons,
                  int defaultButton) override;
    RecoveryListAnswer RecoveryList(const std::string& text,
                                    const std::vector<RecoveredMapRow>& rows) override;
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& request) override;
    std::optional<uint32_t> ColorDialog(uint32_t initial, CustomColors& custom) override;
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override;
    int PopupMenu(const std::vector<std::string>& items) override;
    int CheckMenu(const std::vector<MenuItem>& items) override;

  private:
    class Modal;
    std::optional<std::string> FileDialog(const FileDialogRequest& request, bool save);
    QWidget* parent_;
    std::function<void()> opening_, closed_;
};

// A message text as a box shows it: the carriage returns that break its lines become line feeds.
QString MessageText(const std::string& text);
// The Qt form of a dialog's type list. Patterns match without regard to letter case, as the
// game's own platform matches them ("*.PMK" lists jungle.pmk).
QString QtNameFilters(const std::vector<FileFilter>& filters);

}  // namespace terramold
