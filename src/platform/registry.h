// SPDX-License-Identifier: GPL-3.0-or-later
// The file types of the current user: on Windows the keys below
// HKEY_CURRENT_USER\Software\Classes, which the system merges into HKEY_CLASSES_ROOT and which
// any user may write. A key is named below that root, its parts joined by "\" (".pmk",
// "Terramold\shell\open\command"); values are text (UTF-8 here).
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace terramold {

class FileTypeRegistry {
  public:
    virtual ~FileTypeRegistry() = default;
    // The key's default (unnamed) value; none when the key or the value is missing or no text.
    virtual std::optional<std::string> DefaultValue(const std::string& key) = 0;
    // Makes the key when it is missing and sets its default value.
    virtual bool SetDefaultValue(const std::string& key, const std::string& value,
                                 std::string& error) = 0;
    // Removes the key's default value, when it has one.
    virtual bool RemoveDefaultValue(const std::string& key, std::string& error) = 0;
    // Removes the key when it holds no value and no key; a key that still holds something, or
    // that is not there, is no failure.
    virtual bool RemoveKeyIfEmpty(const std::string& key, std::string& error) = 0;
    // Tells the desktop that file types changed, so that it shows them at once.
    virtual void AnnounceChange() = 0;
    // How the root is named in messages.
    virtual std::string RootName() const = 0;
};

// The user's registry; none where the system keeps none (POSIX).
std::unique_ptr<FileTypeRegistry> UserFileTypeRegistry();

}  // namespace terramold
