#include "Platform/Text/Localization.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

class LocalizationTest : public ::testing::Test {
protected:
    void TearDown() override { Localizer::shared().reset(); }
    Localizer& localizer = Localizer::shared();
};

} // namespace

TEST(Localization, FormatsPlaceholders) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        const char* expected;
    };
    Case cases[] = {
        {"Notifications, %lld unread", {std::int64_t(250)}, "Notifications, 250 unread"},
        {"%@ and %@", {std::string("a"), std::string("b")}, "a and b"},
        {"%2$@ before %1$@", {std::string("a"), std::string("b")}, "b before a"},
        {"%.2f CAD", {12.5}, "12.50 CAD"},
        {"100%% sure", {}, "100% sure"},
        {"missing %@", {}, "missing %@"},
        {"%d items", {std::int64_t(3)}, "3 items"},
    };
    for (auto& c : cases) EXPECT_EQ(formatLocalized(c.pattern, c.args), c.expected) << c.pattern;
}

TEST_F(LocalizationTest, LooksUpTheChosenLanguageThenTheDefault) {
    localizer.setTable("fr", {{"greeting", "Bonjour, %@ !"}});
    localizer.setTable("en", {{"bare.only", "From the table"}});
    EXPECT_EQ(L("greeting", "Hello, %@!", "Ana").resolve(), "Hello, Ana!");
    localizer.setLanguageOverride("fr");
    EXPECT_EQ(L("greeting", "Hello, %@!", "Ana").resolve(), "Bonjour, Ana !");
    EXPECT_EQ(L("other", "Other").resolve(), "Other");
    EXPECT_EQ(LKey("bare.only").resolve(), "From the table");
    EXPECT_EQ(LKey("nowhere.key").resolve(), "nowhere.key");
    localizer.setLanguageOverride(std::nullopt);
    localizer.setSystemLanguages({"fr-CA", "en"});
    EXPECT_EQ(localizer.currentLanguage(), "fr");
}

TEST_F(LocalizationTest, TextsOutsideViewsFollowTheSameLanguage) {
    localizer.setTable("fr", {{"network.error.offline", "Hors ligne."}});
    EXPECT_EQ(localized("network.error.offline", "You're offline."), "You're offline.");
    localizer.setLanguageOverride("fr");
    EXPECT_EQ(localized("network.error.offline", "You're offline."), "Hors ligne.");
}

TEST_F(LocalizationTest, ReadsTablesFromADirectory) {
    localizer.loadTables(std::string(TUNDO_TEST_DATA_DIR) + "/Platform/UI/data/localization");
    EXPECT_EQ(localizer.availableLanguages(), (std::vector<std::string>{"en", "fr"}));
    localizer.setLanguageOverride("fr");
    EXPECT_EQ(L("count", "%lld unread", 3).resolve(), "3 non lus");
    // fr/area.json joins fr.json in one table.
    EXPECT_EQ(LKey("split.one").resolve(), "Un");
    auto bad = std::filesystem::temp_directory_path() / "tundo-bad-localization";
    std::filesystem::create_directories(bad);
    std::ofstream(bad / "de.json") << "{\"key\": 3}";
    EXPECT_THROW(localizer.loadTables(bad.string()), std::runtime_error);
    std::filesystem::remove_all(bad);
}

TEST_F(LocalizationTest, AKeyGivenTwoTextsByOneLanguageIsRefused) {
    auto dir = std::filesystem::temp_directory_path() / "tundo-clashing-localization";
    std::filesystem::create_directories(dir / "de");
    std::ofstream(dir / "de.json") << R"({"a": "Eins", "b": "Zwei"})";
    std::ofstream(dir / "de" / "x.json") << R"({"b": "Zwei"})";
    EXPECT_NO_THROW(localizer.loadTables(dir.string()));
    std::ofstream(dir / "de" / "y.json") << R"({"a": "Ein"})";
    EXPECT_THROW(localizer.loadTables(dir.string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST_F(LocalizationTest, TheAppsTablesAreWellFormed) {
    EXPECT_NO_THROW(localizer.loadTables(std::string(TUNDO_SOURCE_DIR) + "/resources/localization"));
}

TEST_F(LocalizationTest, TextsFollowTheLanguageAndKeepTheirKey) {
    VirtualRuntime rt;
    localizer.setTable("fr", {{"greeting", "Bonjour, %@ !"}});
    ScreenDriver ui{Text(L("greeting", "Hello, %@!", "Ana"))};
    EXPECT_EQ(ui.find(withKey("greeting")).text(), "Hello, Ana!");
    localizer.setLanguageOverride("fr");
    ui.settle();
    EXPECT_EQ(ui.find(withKey("greeting")).text(), "Bonjour, Ana !");
    EXPECT_TRUE(ui.exists(withText("Bonjour, Ana !")));
}
