// Every question and message the program puts to a person goes through this interface: the
// editor answers with real dialogs, tests answer from a script and record what was shown.
#pragma once

#include <string>

namespace terramold {

enum class MessageIcon { None, Information, Warning, Error, Question };

class UserDialogs {
  public:
    virtual ~UserDialogs() = default;
    // An information box captioned with the application title.
    virtual void InfoBox(const std::string& text) = 0;
    // Yes/No, No the default; true for Yes.
    virtual bool ConfirmBox(const std::string& text) = 0;
    // OK/Cancel; true for OK.
    virtual bool OkCancelBox(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
    // A message with one OK button.
    virtual void MessageBox(const std::string& text, const std::string& caption,
                            MessageIcon icon) = 0;
};

inline constexpr const char* ApplicationTitle = "Korvan Terramold";

}  // namespace terramold
