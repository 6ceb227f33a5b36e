// SPDX-License-Identifier: GPL-3.0-or-later
// The user's file types in the real registry: what "Relate pmk" writes reads back through the
// system's own view of them, and "Release" leaves no key behind. The user's real association is
// never touched: the layer's test works under names of its own, and Relate's only runs on an
// account that has no .pmk type of its own yet (a fresh wine prefix, a build machine).
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <vector>

#include "editing/options/registryassociation.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"

namespace terramold::test {
namespace {

// Wine keeps HKEY_CLASSES_ROOT as the machine's classes alone, without the user's merged in.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// A key of HKEY_CLASSES_ROOT, the merged view Explorer reads.
std::optional<std::wstring> ClassesRootDefault(const std::string& key) {
    wchar_t value[512] = {};
    DWORD bytes = sizeof value;
    const std::wstring path = PathFromUtf8(key).native();
    if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                     &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

TEST(RegistryWindows, ValuesWrittenForTheUserAreSeenInTheClassesRootAndGoAgain) {
    const auto registry = UserFileTypeRegistry();
    ASSERT_NE(registry, nullptr);
    const std::string key = "TerramoldTest." + std::to_string(OwnProcessId());
    std::string error;
    ASSERT_TRUE(registry->SetDefaultValue(key + "\\shell\\open\\command",
                                          "\"C:\\Spiele\\Korvan \xC3\xA9\\terramold.exe\" \"%1\"",
                                          error))
        << error;
    EXPECT_EQ(registry->DefaultValue(key + "\\shell\\open\\command"),
              "\"C:\\Spiele\\Korvan \xC3\xA9\\terramold.exe\" \"%1\"");
    if (!UnderWine()) {
        EXPECT_EQ(ClassesRootDefault(key + "\\shell\\open\\command"),
                  L"\"C:\\Spiele\\Korvan \u00E9\\terramold.exe\" \"%1\"");
    }
    // A key that still holds a key stays; emptied from the inside out, all go.
    EXPECT_TRUE(registry->RemoveKeyIfEmpty(key + "\\shell", error)) << error;
    EXPECT_TRUE(registry->DefaultValue(key + "\\shell\\open\\command").has_value());
    for (const char* inner : {"\\shell\\open\\command", "\\shell\\open", "\\shell", ""}) {
        EXPECT_TRUE(registry->RemoveDefaultValue(key + inner, error)) << error;
        EXPECT_TRUE(registry->RemoveKeyIfEmpty(key + inner, error)) << error;
    }
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER,
                            (L"Software\\Classes\\" + PathFromUtf8(key).native()).c_str(), 0,
                            KEY_READ, &gone),
              ERROR_FILE_NOT_FOUND);
}

// Every key below HKEY_CURRENT_USER\Software\Classes\`key` with its values (name, type, data),
// read through the plain API; an absent key gives an empty dump.
using RegistryDump =
    std::map<std::wstring, std::map<std::wstring, std::pair<DWORD, std::vector<BYTE>>>>;

void DumpKey(HKEY parent, const std::wstring& name, const std::wstring& path, RegistryDump& out) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return;
    auto& values = out[path];
    for (DWORD i = 0;; ++i) {
        wchar_t valueName[256];
        DWORD nameLength = 256, type = 0, bytes = 0;
        if (RegEnumValueW(h, i, valueName, &nameLength, nullptr, &type, nullptr, &bytes) !=
            ERROR_SUCCESS)
            break;
        std::vector<BYTE> data(bytes);
        nameLength = 256;
        RegEnumValueW(h, i, valueName, &nameLength, nullptr, &type, data.data(), &bytes);
        values[valueName] = {type, data};
    }
    std::vector<std::wstring> children;
    for (DWORD i = 0;; ++i) {
        wchar_t child[256];
        DWORD length = 256;
        if (RegEnumKeyExW(h, i, child, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        children.emplace_back(child);
    }
    for (const std::wstring& child : children) DumpKey(h, child, path + L"\\" + child, out);
    RegCloseKey(h);
}

RegistryDump Dump(const std::wstring& key) {
    RegistryDump out;
    DumpKey(HKEY_CURRENT_USER, L"Software\\Classes\\" + key, key, out);
    return out;
}

std::optional<std::wstring> UserDefault(const std::wstring& key) {
    wchar_t value[512] = {};
    DWORD bytes = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), nullptr,
                     RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

void SetUserValue(const std::wstring& key, const wchar_t* name, const std::wstring& text) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (L"Software\\Classes\\" + key).c_str(), 0, nullptr,
                              0, KEY_SET_VALUE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
}

// Relate and Release through the registry the editor uses, read back key by key through the
// plain API: on an account without a .pmk type, and on one where another program keeps its own
// values beside it (a content type, an Open With list), which Release must leave as they were.
TEST(RegistryWindows, RelateWritesTheTableForTheUserAndReleaseTakesBackExactlyThat) {
    if (!Dump(L".pmk").empty() || !Dump(L"Terramold").empty())
        GTEST_SKIP() << "this account has a .pmk file type already, which the test leaves be";
    struct Cleanup {
        ~Cleanup() {
            RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\.pmk");
            RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Classes\\Terramold");
        }
    } cleanup;
    const std::string program = "C:\\Spiele\\Korvan \xC3\xA9\\Terramold\\terramold.exe";
    for (const bool others : {false, true}) {
        SCOPED_TRACE(others ? "beside another program's values" : "on an account without .pmk");
        if (others) {
            SetUserValue(L".pmk", L"Content Type", L"application/x-korvan-map");
            SetUserValue(L".pmk\\OpenWithProgids", L"Other.Map", L"");
        }
        const RegistryDump before = Dump(L".pmk");
        const auto registry = UserFileTypeRegistry();
        ASSERT_NE(registry, nullptr);
        RegistryFileAssociation association(*registry, program);
        EXPECT_EQ(association.Relate(), "");
        for (const RegistryEntry& entry : PmkRegistryEntries(program))
            EXPECT_EQ(UserDefault(PathFromUtf8(entry.Key).native()),
                      PathFromUtf8(entry.Value).native())
                << entry.Key;
        EXPECT_EQ(UserDefault(L"Terramold\\shell\\open\\command"),
                  L"\"C:\\Spiele\\Korvan \u00E9\\Terramold\\terramold.exe\" \"%1\"");
        if (!UnderWine()) {  // the merged view Explorer reads
            EXPECT_EQ(ClassesRootDefault(".pmk"), L"Terramold");
        }
        if (others) {
            EXPECT_EQ(Dump(L".pmk")[L".pmk"].count(L"Content Type"), 1u);
            EXPECT_EQ(Dump(L".pmk").count(L".pmk\\OpenWithProgids"), 1u);
        }

        EXPECT_EQ(association.Release(), "");
        EXPECT_EQ(Dump(L".pmk"), before);
        EXPECT_TRUE(Dump(L"Terramold").empty());
    }
}

}  // namespace
}  // namespace terramold::test
