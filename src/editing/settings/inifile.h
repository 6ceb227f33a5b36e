// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file in the ini form: "[Section]" lines, then "Key=Value" lines. It is kept as its
// lines, so that a write changes one line and everything else (other sections, unknown keys,
// comments, lines that are not ini at all) goes back to disk byte for byte. Names of sections
// and keys compare without regard to ASCII letter case; the first of equal sections or keys
// counts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terramold {

// Larger than any settings file this program writes by far; a larger file is not read.
inline constexpr uint64_t MaxSettingsFileBytes = 16u << 20;

// A whole number as the settings and the options dialog take it: optional blanks around it, an
// optional sign, decimal digits, or hexadecimal after "$" or "0x" (up to eight digits, read as
// the 32 bits of the number). Anything else, or a number outside 32 bits, is none.
std::optional<int32_t> ParseInt32(std::string_view text);

enum class FileState { Missing, Read, Unreadable };

// Reads a small text file whole. A missing file is Missing; a folder, a special file, a file
// larger than MaxSettingsFileBytes or one that cannot be read is Unreadable, with the reason
// (naming the file) in `error`.
FileState ReadSmallFile(const std::filesystem::path& path, std::string& text, std::string& error);

class IniFile {
  public:
    // Reads `path`. A missing file is an empty one. A file that cannot be read (a folder, no
    // rights, too large) reads as empty too, with the reason in `Error()`; saving over it is
    // then refused, so that nothing that was in it is lost.
    static IniFile Load(const std::filesystem::path& path);
    static IniFile FromText(std::string_view text);

    FileState From() const { return from_; }
    const std::string& Error() const { return error_; }

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& fallback) const;
    // `fallback` when the key is missing or its value is not a whole number.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    // Any non-zero number is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // False, and nothing changed, when the value cannot be stored so that it reads back as
    // written: it holds a line break or a NUL byte, or begins or ends with a blank.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Removes the key's lines (a repeated key too); a section left with no key loses its header.
    void RemoveKey(std::string_view section, std::string_view key);
    // No line but blank ones.
    bool Blank() const;
    // The section's keys in file order.
    std::vector<std::string> Keys(std::string_view section) const;

    std::string Text() const;
    // Writes the file atomically; false with the reason in `error`.
    bool Save(const std::filesystem::path& path, std::string& error) const;

  private:
    void PutString(std::string_view section, std::string_view key, std::string_view value);
    // One line of the key; false when there was none.
    bool RemoveFirstKey(std::string_view section, std::string_view key);
    struct Line {
        std::string Text;
        std::string Eol;  // the line break after it as it was: "\r\n", "\n", or none at the end
    };
    // The index of the section's header line, or none.
    std::optional<size_t> FindSection(std::string_view section) const;
    // The index of the key's line inside the section starting at header `start`, or none.
    std::optional<size_t> FindKey(size_t header, std::string_view key) const;
    void Parse(std::string_view text);

    std::vector<Line> lines_;
    std::string eol_ = "\r\n";
    bool bom_ = false;
    FileState from_ = FileState::Missing;
    std::string error_;
};

}  // namespace terramold
