// SPDX-License-Identifier: GPL-3.0-or-later
// "Relate pmk" and "Release" on Windows, against a registry held in memory: the keys of the
// table, written for the user; Release takes back exactly those.
#include "editing/options/registryassociation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace terramold::test {
namespace {

// Keys, and their values by name ("" for the default one).
class MemoryRegistry final : public FileTypeRegistry {
  public:
    std::set<std::string> Keys;
    std::map<std::string, std::map<std::string, std::string>> Values;
    std::string FailOn;  // a key whose writing fails
    int Announced = 0;

    std::optional<std::string> DefaultValue(const std::string& key) override {
        const auto k = Values.find(key);
        if (k == Values.end() || !k->second.count("")) return std::nullopt;
        return k->second.at("");
    }
    bool SetDefaultValue(const std::string& key, const std::string& value,
                         std::string& error) override {
        if (key == FailOn) {
            error = RootName() + "\\" + key + ": Access denied";
            return false;
        }
        for (size_t at = key.find('\\'); at != std::string::npos; at = key.find('\\', at + 1))
            Keys.insert(key.substr(0, at));
        Keys.insert(key);
        Values[key][""] = value;
        return true;
    }
    bool RemoveDefaultValue(const std::string& key, std::string&) override {
        if (Values.count(key)) Values[key].erase("");
        return true;
    }
    bool RemoveKeyIfEmpty(const std::string& key, std::string&) override {
        if (Values.count(key) && !Values[key].empty()) return true;
        for (const std::string& k : Keys)
            if (k.rfind(key + "\\", 0) == 0) return true;
        Keys.erase(key);
        Values.erase(key);
        return true;
    }
    void AnnounceChange() override { ++Announced; }
    std::string RootName() const override { return "HKEY_CURRENT_USER\\Software\\Classes"; }
};

const std::string Program = "C:\\Games\\Korvan\\Terramold\\terramold.exe";

TEST(RegistryAssociation, RelateWritesTheFourKeysOfTheTable) {
    MemoryRegistry registry;
    RegistryFileAssociation association(registry, Program);
    EXPECT_EQ(association.Relate(), "");
    EXPECT_EQ(registry.DefaultValue(".pmk"), "Terramold");
    EXPECT_EQ(registry.DefaultValue("Terramold"), "Terramold");
    EXPECT_EQ(registry.DefaultValue("Terramold\\DefaultIcon"), Program + ",0");
    EXPECT_EQ(registry.DefaultValue("Terramold\\shell\\open\\command"),
              "\"" + Program + "\" \"%1\"");
    EXPECT_EQ(registry.Keys, (std::set<std::string>{".pmk", "Terramold", "Terramold\\DefaultIcon",
                                                    "Terramold\\shell", "Terramold\\shell\\open",
                                                    "Terramold\\shell\\open\\command"}));
    EXPECT_EQ(registry.Announced, 1);
    // A second Relate overwrites, from wherever the editor now is.
    RegistryFileAssociation moved(registry, "D:\\Terramold\\terramold.exe");
    EXPECT_EQ(moved.Relate(), "");
    EXPECT_EQ(registry.DefaultValue("Terramold\\DefaultIcon"), "D:\\Terramold\\terramold.exe,0");
}

// What was there before, and what other programs added since, stays; the rest goes.
TEST(RegistryAssociation, ReleaseTakesBackWhatRelateWroteAndNothingElse) {
    struct Case {
        const char* Name;
        bool OtherValueOnPmk;  // e.g. OpenWithProgids of other programs
        bool PmkTakenSince;    // another program is now the default for .pmk
        std::set<std::string> KeysLeft;
    };
    const Case cases[] = {
        {"only ours", false, false, {}},
        {"a value of another program", true, false, {".pmk"}},
        {"taken since", false, true, {".pmk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MemoryRegistry registry;
        registry.Keys = {"txtfile"};
        registry.Values["txtfile"][""] = "Text Document";
        RegistryFileAssociation association(registry, Program);
        ASSERT_EQ(association.Relate(), "");
        if (c.OtherValueOnPmk) registry.Values[".pmk"]["Content Type"] = "application/x-map";
        if (c.PmkTakenSince) registry.Values[".pmk"][""] = "OtherEditor.Map";
        EXPECT_EQ(association.Release(), "");
        std::set<std::string> left = c.KeysLeft;
        left.insert("txtfile");
        EXPECT_EQ(registry.Keys, left);
        EXPECT_EQ(registry.DefaultValue("txtfile"), "Text Document");
        EXPECT_EQ(registry.DefaultValue(".pmk"),
                  c.PmkTakenSince ? std::optional<std::string>("OtherEditor.Map") : std::nullopt);
        if (c.OtherValueOnPmk) {
            EXPECT_EQ(registry.Values[".pmk"]["Content Type"], "application/x-map");
        }
        EXPECT_EQ(registry.Announced, 2);
    }
}

TEST(RegistryAssociation, AKeyThatCannotBeWrittenIsNamed) {
    MemoryRegistry registry;
    registry.FailOn = "Terramold\\DefaultIcon";
    RegistryFileAssociation association(registry, Program);
    EXPECT_EQ(association.Relate(),
              "The file association could not be written to the registry "
              "(HKEY_CURRENT_USER\\Software\\Classes): HKEY_CURRENT_USER\\Software\\Classes\\"
              "Terramold\\DefaultIcon: Access denied.");
}

}  // namespace
}  // namespace terramold::test
