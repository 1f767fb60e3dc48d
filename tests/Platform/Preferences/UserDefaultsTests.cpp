#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Preferences/PreferredLanguages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <unistd.h>

using namespace tundo::platform;

namespace {
struct TempDir {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("tundo-defaults-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::remove_all(path); }
    ~TempDir() { std::filesystem::remove_all(path); }
};
} // namespace

TEST(UserDefaults, KeepsTypedValuesAndReportsOtherTypesAsAbsent) {
    UserDefaults defaults;
    defaults.setString("TundoPreferredLanguage", "fr");
    defaults.setBool("tundo.push.osDenied", true);
    EXPECT_EQ(defaults.string("TundoPreferredLanguage"), "fr");
    EXPECT_EQ(defaults.boolean("tundo.push.osDenied"), true);
    EXPECT_EQ(defaults.string("tundo.push.osDenied"), std::nullopt);
    EXPECT_EQ(defaults.boolean("TundoPreferredLanguage"), std::nullopt);
    defaults.remove("TundoPreferredLanguage");
    EXPECT_EQ(defaults.string("TundoPreferredLanguage"), std::nullopt);
}

TEST(UserDefaults, SurvivesARestartThroughItsFileAndStartsEmptyFromABrokenOne) {
    TempDir dir;
    const auto file = dir.path / "tundo" / "defaults.json";
    {
        UserDefaults defaults(file);
        defaults.setString("TundoPreferredTheme", "dark");
        defaults.setBool("tundo.push.needsApnsRetry", false);
    }
    {
        UserDefaults reopened(file);
        EXPECT_EQ(reopened.string("TundoPreferredTheme"), "dark");
        EXPECT_EQ(reopened.boolean("tundo.push.needsApnsRetry"), false);
    }
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename(), "defaults.json") << "a temporary file was left behind";
    std::ofstream(file) << "{ not json";
    UserDefaults broken(file);
    EXPECT_EQ(broken.string("TundoPreferredTheme"), std::nullopt);
}

TEST(UserDefaults, KeepsListsOfTextsAcrossARestartWithOtherElementsReadAsNone) {
    TempDir dir;
    const auto file = dir.path / "tundo" / "defaults.json";
    {
        UserDefaults defaults(file);
        defaults.setStringArray("AppleLanguages", {"fr-CA"});
        EXPECT_EQ(defaults.string("AppleLanguages"), std::nullopt);
    }
    UserDefaults reopened(file);
    using List = std::vector<std::optional<std::string>>;
    EXPECT_EQ(reopened.stringArray("AppleLanguages"), (List{"fr-CA"}));
    EXPECT_EQ(reopened.stringArray("missing"), std::nullopt);

    std::ofstream(file) << R"({"AppleLanguages": [3, "en"], "empty": [], "text": "fr"})";
    UserDefaults mixed(file);
    EXPECT_EQ(mixed.stringArray("AppleLanguages"), (List{std::nullopt, "en"}));
    EXPECT_EQ(mixed.stringArray("empty"), List{});
    EXPECT_EQ(mixed.stringArray("text"), std::nullopt);
}

TEST(PreferredLanguages, ComeFromTheLocaleEnvironmentAsLanguageTags) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{{"LANG", "fr_CA.UTF-8"}}, {"fr-CA"}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANG", "POSIX"}}, {}},
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "es_MX"}}, {"es-MX"}},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "es_MX"}, {"LC_ALL", "it_IT@euro"}}, {"it-IT"}},
        {{{"LANGUAGE", "pt_BR:pt:en"}, {"LANG", "en_US.UTF-8"}}, {"pt-BR", "pt", "en", "en-US"}},
        {{{"LANGUAGE", "fr:fr"}, {"LANG", "fr"}}, {"fr"}},
        {{{"LANG", "es_419"}}, {"es-419"}},
        {{{"LANG", "x_garbage_value"}}, {}},
    };
    for (const Case& c : cases) {
        auto languages = preferredLanguages([&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(languages, c.expected);
    }
}
