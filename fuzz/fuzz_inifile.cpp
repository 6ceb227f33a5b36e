// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a settings file, and as the colour dialog's custom colours file: the reader takes
// them without fault, keeps every byte it does not change, and changes only the line it writes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "editing/settings/config.h"
#include "editing/settings/inifile.h"
#include "editing/settings/recentfiles.h"

using namespace terramold;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IniFile ini = IniFile::FromText(text);
    if (ini.Text() != text) std::abort();  // kept byte for byte

    // Every key of both sections the editor reads, as each kind of value, and one key chosen by
    // the bytes' length to write.
    static const char* const sections[] = {OptionSection, RecentFileSection};
    static const char* const keys[] = {"GameDir", "Device", "FRAMEAT", "File1", "WindowLeft"};
    const std::string section = sections[size % 2], key = keys[size % 5];
    for (const char* s : sections) {
        for (const std::string& k : ini.Keys(s)) {
            (void)ini.ReadString(s, k, "");
            (void)ini.ReadInteger(s, k, 0);
            (void)ini.ReadBool(s, k, false);
        }
    }
    (void)ParseInt32(text);
    RecentFiles recent;
    recent.Read(ini);

    // A write reads back as written, and Remove takes it away again.
    if (ini.WriteString(section, key, "written")) {
        const IniFile again = IniFile::FromText(ini.Text());
        const auto value = again.Value(section, key);
        if (!value || *value != "written") std::abort();
        ini.RemoveKey(section, key);
        if (IniFile::FromText(ini.Text()).Value(section, key)) std::abort();
    }

    CustomColorList colors{};
    ReadColorFileText(text, colors);
    CustomColorList back{};
    ReadColorFileText(ColorFileText(colors), back);
    if (back != colors) std::abort();
    return 0;
}
