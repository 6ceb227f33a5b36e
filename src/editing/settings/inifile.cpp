// SPDX-License-Identifier: GPL-3.0-or-later

#include "editing/settings/inifile.h"

#include <system_error>

#include "document/safefile.h"
#include "platform/files.h"

namespace terramold {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// The section a header line names, or none when the line is not a header.
std::optional<std::string_view> HeaderName(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    const size_t close = line.find(']');
    return Trim(close == std::string_view::npos ? line : line.substr(0, close));
}

// The key of a "Key=Value" line, or none for comments and lines of another shape.
std::optional<std::string_view> KeyName(std::string_view line) {
    const std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return key;
}

std::string_view ValueOf(std::string_view line) {
    return Trim(line.substr(line.find('=') + 1));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::optional<std::string_view> hex;
    if (text.front() == '$')
        hex = text.substr(1);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        hex = text.substr(2);
    if (hex) {
        if (hex->empty() || hex->size() > 8) return std::nullopt;
        uint32_t v = 0;
        for (char c : *hex) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        if (negative) v = 0u - v;
        return static_cast<int32_t>(v);
    }
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > int64_t{1} << 31) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

IniFile IniFile::FromText(std::string_view text) {
    IniFile f;
    f.Parse(text);
    f.from_ = FileState::Read;
    return f;
}

void IniFile::Parse(std::string_view text) {
    lines_.clear();
    bom_ = text.substr(0, Utf8Bom.size()) == Utf8Bom;
    if (bom_) text.remove_prefix(Utf8Bom.size());
    bool eolSeen = false;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            // A carriage return at the very end ends the last line: a write after it starts a
            // line of its own, as the file is read.
            const bool cr = text.back() == '\r';
            line.Text = std::string(cr ? text.substr(0, text.size() - 1) : text);
            line.Eol = cr ? "\r" : "";
            text = {};
        } else {
            std::string_view body = text.substr(0, nl);
            line.Eol = "\n";
            if (!body.empty() && body.back() == '\r') {
                body.remove_suffix(1);
                line.Eol = "\r\n";
            }
            line.Text = std::string(body);
            text.remove_prefix(nl + 1);
            if (!eolSeen) eol_ = line.Eol;
            eolSeen = true;
        }
        lines_.push_back(std::move(line));
    }
}

FileState ReadSmallFile(const fs::path& path, std::string& text, std::string& error) {
    text.clear();
    const std::string name = PathToUtf8(path);
    std::error_code ec;
    const fs::file_status st = EntryStatus(path, true, ec);
    if (st.type() == fs::file_type::not_found) return FileState::Missing;
    if (ec) {
        error = name + ": " + ec.message();
        return FileState::Unreadable;
    }
    // A pipe or a device would block the read or never end.
    if (st.type() != fs::file_type::regular) {
        error = name + (st.type() == fs::file_type::directory ? ": is a folder, not a file"
                                                              : ": is not a regular file");
        return FileState::Unreadable;
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > MaxSettingsFileBytes) {
        error = name + ": the file is larger than a settings file can be (" +
                std::to_string(MaxSettingsFileBytes) + " bytes)";
        return FileState::Unreadable;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(name, bytes, error, MaxSettingsFileBytes)) return FileState::Unreadable;
    text.assign(bytes.begin(), bytes.end());
    return FileState::Read;
}

IniFile IniFile::Load(const fs::path& path) {
    IniFile f;
    std::string text;
    f.from_ = ReadSmallFile(path, text, f.error_);
    if (f.from_ == FileState::Read) f.Parse(text);
    return f;
}

std::optional<size_t> IniFile::FindSection(std::string_view section) const {
    for (size_t i = 0; i < lines_.size(); ++i) {
        const auto name = HeaderName(lines_[i].Text);
        if (name && SameName(*name, section)) return i;
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::FindKey(size_t header, std::string_view key) const {
    for (size_t i = header + 1; i < lines_.size(); ++i) {
        if (HeaderName(lines_[i].Text)) break;
        const auto name = KeyName(lines_[i].Text);
        if (name && SameName(*name, key)) return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    const auto header = FindSection(section);
    if (!header) return std::nullopt;
    const auto line = FindKey(*header, key);
    if (!line) return std::nullopt;
    return std::string(ValueOf(lines_[*line].Text));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& fallback) const {
    auto v = Value(section, key);
    return v ? *v : fallback;
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t fallback) const {
    const auto v = Value(section, key);
    if (!v) return fallback;
    return ParseInt32(*v).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
    // What cannot be read back as written (blanks at the ends of a value, which reading trims)
    // is not written: the file keeps what it had.
    const std::vector<Line> before = lines_;
    PutString(section, key, value);
    if (FromText(Text()).Value(section, key) == std::string(value)) return true;
    lines_ = before;
    return false;
}

void IniFile::PutString(std::string_view section, std::string_view key, std::string_view value) {
    std::string text = std::string(key) + "=" + std::string(value);
    const auto header = FindSection(section);
    if (header) {
        if (const auto line = FindKey(*header, key)) {
            lines_[*line].Text = std::move(text);
            return;
        }
        // After the section's last line that is not blank, so blank lines stay between sections.
        size_t last = *header;
        for (size_t i = *header + 1; i < lines_.size() && !HeaderName(lines_[i].Text); ++i)
            if (!Trim(lines_[i].Text).empty()) last = i;
        if (lines_[last].Eol.empty() || lines_[last].Eol == "\r") lines_[last].Eol = eol_;
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                      Line{std::move(text), eol_});
        return;
    }
    if (!lines_.empty()) {
        if (lines_.back().Eol.empty() || lines_.back().Eol == "\r") lines_.back().Eol = eol_;
        if (!Trim(lines_.back().Text).empty()) lines_.push_back(Line{std::string(), eol_});
    }
    lines_.push_back(Line{"[" + std::string(section) + "]", eol_});
    lines_.push_back(Line{std::move(text), eol_});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniFile::RemoveKey(std::string_view section, std::string_view key) {
    // A later line of the key, or a later section of the same name once an emptied one has
    // gone, would count next: everything that would be read goes.
    while (RemoveFirstKey(section, key)) {
    }
}

bool IniFile::RemoveFirstKey(std::string_view section, std::string_view key) {
    const auto header = FindSection(section);
    if (!header) return false;
    const auto line = FindKey(*header, key);
    if (!line) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
    size_t end = *header + 1;
    while (end < lines_.size() && !HeaderName(lines_[end].Text)) {
        if (!Trim(lines_[end].Text).empty()) return true;
        ++end;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

bool IniFile::Blank() const {
    for (const Line& l : lines_)
        if (!Trim(l.Text).empty()) return false;
    return true;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const auto header = FindSection(section);
    if (!header) return keys;
    for (size_t i = *header + 1; i < lines_.size() && !HeaderName(lines_[i].Text); ++i)
        if (const auto k = KeyName(lines_[i].Text)) keys.emplace_back(*k);
    return keys;
}

std::string IniFile::Text() const {
    std::string out;
    if (bom_) out += Utf8Bom;
    for (const Line& l : lines_) {
        out += l.Text;
        out += l.Eol;
    }
    return out;
}

bool IniFile::Save(const fs::path& path, std::string& error) const {
    if (from_ == FileState::Unreadable) {
        error = error_ + "; it could not be read, so it is left as it is";
        return false;
    }
    const std::string text = Text();
    return WriteFileAtomically(PathToUtf8(path), std::vector<uint8_t>(text.begin(), text.end()),
                               error);
}

}  // namespace terramold
