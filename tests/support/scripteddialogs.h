// The dialogs as tests answer them: every message shown is recorded word for word with its
// caption and icon, and questions take their answers from a script (No or Cancel once it ends).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "document/dialogs.h"

namespace terramold::test {

class ScriptedDialogs : public UserDialogs {
  public:
    struct Message {
        std::string Text, Caption;
        MessageIcon Icon = MessageIcon::None;
    };

    void InfoBox(const std::string& text) override {
        Shown.push_back({text, ApplicationTitle, MessageIcon::Information});
    }
    bool ConfirmBox(const std::string& text) override {
        Shown.push_back({text, ApplicationTitle, MessageIcon::Question});
        return Answer();
    }
    bool OkCancelBox(const std::string& text, const std::string& caption,
                     MessageIcon icon) override {
        Shown.push_back({text, caption, icon});
        return Answer();
    }
    void MessageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        Shown.push_back({text, caption, icon});
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : Shown) texts.push_back(m.Text);
        return texts;
    }

    std::vector<Message> Shown;
    std::deque<bool> Answers;  // Yes/OK = true

  private:
    bool Answer() {
        if (Answers.empty()) return false;
        bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
};

}  // namespace terramold::test
