// SPDX-License-Identifier: GPL-3.0-or-later
// The user's file types in the real registry: what "Relate pmk" writes reads back through the
// system's own view of them, and "Release" leaves no key behind. Under test names of its own,
// so that the user's real association is never touched.
#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace
}  // namespace terramold::test
