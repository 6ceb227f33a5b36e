// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "platform/windows/wide.h"

namespace terramold {

namespace {

using windows::Narrow;
using windows::Widen;

constexpr const wchar_t* Classes = L"Software\\Classes\\";

class WindowsFileTypes final : public FileTypeRegistry {
  public:
    std::optional<std::string> DefaultValue(const std::string& key) override {
        DWORD bytes = 0;
        const std::wstring path = Path(key);
        if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr,
                         &bytes) != ERROR_SUCCESS)
            return std::nullopt;
        std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
        if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr,
                         value.data(), &bytes) != ERROR_SUCCESS)
            return std::nullopt;
        value.resize(wcsnlen(value.c_str(), value.size()));
        return Narrow(value);
    }

    bool SetDefaultValue(const std::string& key, const std::string& value,
                         std::string& error) override {
        HKEY h = nullptr;
        LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Path(key).c_str(), 0, nullptr, 0,
                                         KEY_SET_VALUE, nullptr, &h, nullptr);
        if (status == ERROR_SUCCESS) {
            const std::wstring text = Widen(value);
            status =
                RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(h);
        }
        return Check(status, key, error);
    }

    bool RemoveDefaultValue(const std::string& key, std::string& error) override {
        HKEY h = nullptr;
        LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, Path(key).c_str(), 0, KEY_SET_VALUE, &h);
        if (status == ERROR_FILE_NOT_FOUND) return true;
        if (status == ERROR_SUCCESS) {
            status = RegDeleteValueW(h, nullptr);
            RegCloseKey(h);
            if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
        }
        return Check(status, key, error);
    }

    bool RemoveKeyIfEmpty(const std::string& key, std::string& error) override {
        HKEY h = nullptr;
        LSTATUS status =
            RegOpenKeyExW(HKEY_CURRENT_USER, Path(key).c_str(), 0, KEY_QUERY_VALUE, &h);
        if (status == ERROR_FILE_NOT_FOUND) return true;
        if (status != ERROR_SUCCESS) return Check(status, key, error);
        DWORD keys = 0, values = 0;
        status = RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, &values,
                                  nullptr, nullptr, nullptr, nullptr);
        RegCloseKey(h);
        if (status != ERROR_SUCCESS) return Check(status, key, error);
        if (keys > 0 || values > 0) return true;
        status = RegDeleteKeyW(HKEY_CURRENT_USER, Path(key).c_str());
        if (status == ERROR_FILE_NOT_FOUND) return true;
        return Check(status, key, error);
    }

    void AnnounceChange() override {
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_FLUSH, nullptr, nullptr);
    }

    std::string RootName() const override { return "HKEY_CURRENT_USER\\Software\\Classes"; }

  private:
    static std::wstring Path(const std::string& key) { return Classes + Widen(key); }

    bool Check(LSTATUS status, const std::string& key, std::string& error) const {
        if (status == ERROR_SUCCESS) return true;
        error = RootName() + "\\" + key + ": " +
                windows::ErrorFromWindows(static_cast<unsigned long>(status)).message();
        return false;
    }
};

}  // namespace

std::unique_ptr<FileTypeRegistry> UserFileTypeRegistry() {
    return std::make_unique<WindowsFileTypes>();
}

}  // namespace terramold
