// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs as tests answer them: every message and dialog shown is recorded word for word with
// its caption and icon, and questions take their answers from a script (No, Cancel or nothing
// chosen once it ends).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editing/dialogs.h"

namespace terramold::test {

class ScriptedDialogs : public UserDialogs {
  public:
    enum class Kind { Message, Question, OpenFile, SaveFile, Color, Input, Menu };
    struct Message {
        std::string Text, Caption;
        MessageIcon Icon = MessageIcon::None;
        Kind What = Kind::Message;
    };

    void InfoBox(const std::string& text) override {
        Shown.push_back({text, ApplicationTitle, MessageIcon::Information});
    }
    bool ConfirmBox(const std::string& text) override {
        Shown.push_back({text, ApplicationTitle, MessageIcon::Question, Kind::Question});
        return Answer();
    }
    bool OkCancelBox(const std::string& text, const std::string& caption,
                     MessageIcon icon) override {
        Shown.push_back({text, caption, icon, Kind::Question});
        return Answer();
    }
    using UserDialogs::ChoiceBox;
    int ChoiceBox(const std::string& text, const std::vector<std::string>& buttons,
                  int defaultButton) override {
        Shown.push_back({text, ApplicationTitle, MessageIcon::Question, Kind::Question});
        Choices.push_back(buttons);
        ChoiceDefaults.push_back(defaultButton);
        if (ChoiceAnswers.empty()) return -1;
        const int c = ChoiceAnswers.front();
        ChoiceAnswers.pop_front();
        return c;
    }
    void OkBox(const std::string& text, const std::string& caption, MessageIcon icon) override {
        Shown.push_back({text, caption, icon});
    }
    std::optional<std::string> OpenFileDialog(const FileDialogRequest& r) override {
        Shown.push_back({r.FileName, "Open", MessageIcon::None, Kind::OpenFile});
        FileRequests.push_back(r);
        return Next(Files);
    }
    std::optional<std::string> SaveFileDialog(const FileDialogRequest& r) override {
        Shown.push_back({r.FileName, "Save", MessageIcon::None, Kind::SaveFile});
        FileRequests.push_back(r);
        return Next(Files);
    }
    std::optional<uint32_t> ColorDialog(uint32_t initial, CustomColors& custom) override {
        Shown.push_back({std::to_string(initial), "Color", MessageIcon::None, Kind::Color});
        ColorCustoms.push_back(custom);
        if (NewCustomColors) custom = *NewCustomColors;
        return Next(Colors);
    }
    std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                        const std::string& initial) override {
        Shown.push_back({prompt, caption, MessageIcon::None, Kind::Input});
        (void)initial;
        return Next(Inputs);
    }
    int CheckMenu(const std::vector<MenuItem>& items) override {
        MenuItems.push_back(items);
        return UserDialogs::CheckMenu(items);
    }
    int PopupMenu(const std::vector<std::string>& items) override {
        Menus.push_back(items);
        Shown.push_back(
            {items.empty() ? "" : items.front(), "Menu", MessageIcon::None, Kind::Menu});
        if (MenuChoices.empty()) return -1;
        int c = MenuChoices.front();
        MenuChoices.pop_front();
        return c;
    }

    // The texts of the message boxes and questions, in order (dialogs and menus left out).
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : Shown)
            if (m.What == Kind::Message || m.What == Kind::Question) texts.push_back(m.Text);
        return texts;
    }

    std::vector<Message> Shown;
    std::vector<std::vector<MenuItem>> MenuItems;  // the menus with check marks, as shown
    std::deque<bool> Answers;                      // Yes/OK = true
    std::deque<std::optional<std::string>> Files;
    std::deque<std::optional<uint32_t>> Colors;
    std::deque<std::optional<std::string>> Inputs;
    std::deque<int> MenuChoices;
    std::deque<int> ChoiceAnswers;  // the index of the button pressed; -1 once it ends
    std::optional<CustomColors> NewCustomColors;  // what the user leaves in the colour dialog

    std::vector<FileDialogRequest> FileRequests;
    std::vector<CustomColors> ColorCustoms;
    std::vector<std::vector<std::string>> Menus;
    std::vector<std::vector<std::string>> Choices;  // each ChoiceBox's buttons
    std::vector<int> ChoiceDefaults;                // and its default button
    // The recovered-map lists shown, and the answers to give (keep all once they end).
    std::vector<std::vector<RecoveredMapRow>> RecoveryLists;
    std::deque<RecoveryListAnswer> RecoveryAnswers;
    RecoveryListAnswer RecoveryList(const std::string& text,
                                    const std::vector<RecoveredMapRow>& rows) override {
        Shown.push_back({text, ApplicationTitle, MessageIcon::Question, Kind::Question});
        RecoveryLists.push_back(rows);
        if (RecoveryAnswers.empty()) return {};
        RecoveryListAnswer a = RecoveryAnswers.front();
        RecoveryAnswers.pop_front();
        return a;
    }

  private:
    bool Answer() {
        if (Answers.empty()) return false;
        bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& q) {
        if (q.empty()) return std::nullopt;
        auto v = q.front();
        q.pop_front();
        return v;
    }
};

}  // namespace terramold::test
