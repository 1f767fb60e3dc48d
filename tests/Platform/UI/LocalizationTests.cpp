#include "Platform/Text/Formatting.h"
#include "Platform/Text/Localization.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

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
    localizer.setLanguageOverride("de");
    EXPECT_THROW(localizer.loadTables(bad.string()), std::runtime_error);
    std::filesystem::remove_all(bad);
}

TEST_F(LocalizationTest, AKeyGivenTwoTextsByOneLanguageIsRefused) {
    auto dir = std::filesystem::temp_directory_path() / "tundo-clashing-localization";
    std::filesystem::create_directories(dir / "de");
    localizer.setLanguageOverride("de");
    std::ofstream(dir / "de.json") << R"({"a": "Eins", "b": "Zwei"})";
    std::ofstream(dir / "de" / "x.json") << R"({"b": "Zwei"})";
    EXPECT_NO_THROW(localizer.loadTables(dir.string()));
    std::ofstream(dir / "de" / "y.json") << R"({"a": "Ein"})";
    EXPECT_THROW(localizer.loadTables(dir.string()), std::runtime_error);
    std::filesystem::remove_all(dir);
}

// Only English's table (the fallback) and the current language's are read
// from a folder: another language's is read when it is chosen, so what it
// gives then is its file's as it is then, and a malformed one leaves its
// texts to English.
TEST_F(LocalizationTest, ALanguagesTableIsReadWhenItIsChosen) {
    auto dir = std::filesystem::temp_directory_path() / "tundo-chosen-localization";
    std::filesystem::create_directories(dir / "de");
    std::ofstream(dir / "en.json") << R"({"hello": "Hello"})";
    std::ofstream(dir / "de" / "a.json") << R"({"hello": "Hallo"})";
    std::ofstream(dir / "it.json") << R"({"hello": 3})";
    EXPECT_NO_THROW(localizer.loadTables(dir.string()));
    EXPECT_EQ(localizer.availableLanguages(), (std::vector<std::string>{"de", "en", "it"}));
    std::ofstream(dir / "de" / "a.json") << R"({"hello": "Guten Tag"})";
    localizer.setLanguageOverride("de");
    EXPECT_EQ(localizer.currentLanguage(), "de");
    EXPECT_EQ(LKey("hello").resolve(), "Guten Tag");
    localizer.setLanguageOverride("it");
    EXPECT_EQ(localizer.currentLanguage(), "it");
    EXPECT_EQ(LKey("hello").resolve(), "Hello");
    localizer.setLanguageOverride(std::nullopt);
    EXPECT_EQ(LKey("hello").resolve(), "Hello");
    // The system's language is chosen at the load: its table is read then.
    localizer.reset();
    localizer.setSystemLanguages({"de-AT"});
    localizer.loadTables(dir.string());
    std::ofstream(dir / "de" / "a.json") << R"({"hello": "Servus"})";
    EXPECT_EQ(LKey("hello").resolve(), "Guten Tag");
    std::filesystem::remove_all(dir);
}

TEST_F(LocalizationTest, TheAppsTablesAreWellFormed) {
    const std::string dir = std::string(TUNDO_SOURCE_DIR) + "/resources/localization";
    EXPECT_NO_THROW(localizer.loadTables(dir));
    // Each language's own is read as the current one.
    for (const std::string& language : localizer.availableLanguages()) {
        Localizer one;
        one.setLanguageOverride(language);
        EXPECT_NO_THROW(one.loadTables(dir)) << language;
    }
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

TEST_F(LocalizationTest, PluralFormsFollowTheLanguagesRules) {
    localizer.setTable("en", {}, {{"stars", {{"one", "%lld star"}, {"other", "%lld stars"}}}});
    localizer.setTable("fr", {}, {{"stars", {{"one", "%lld étoile"}, {"other", "%lld étoiles"}}},
                                  {"rated", {{"one", "%@ : %lld étoile"}, {"other", "%@ : %lld étoiles"}}}});
    struct Case {
        const char* language;
        LocalizedString text;
        const char* expected;
    };
    const Case cases[] = {
        {"en", L("stars", "%lld stars", 1), "1 star"},
        {"en", L("stars", "%lld stars", 0), "0 stars"},
        {"en", L("stars", "%lld stars", 2), "2 stars"},
        // French counts zero as one; the count is the first number, wherever it stands.
        {"fr", L("stars", "%lld stars", 0), "0 étoile"},
        {"fr", L("stars", "%lld stars", 1), "1 étoile"},
        {"fr", L("stars", "%lld stars", 2), "2 étoiles"},
        {"fr", L("rated", "%@: %lld stars", "Qualité", 1), "Qualité : 1 étoile"},
        // "many" (a million) has no form of its own here: "other".
        {"fr", L("stars", "%lld stars", 1000000), "1000000 étoiles"},
        {"fr-CA", L("stars", "%lld stars", 1), "1 étoile"},
        // A choice without a table: English, by English rules.
        {"de", L("stars", "%lld stars", 1), "1 star"},
    };
    for (const auto& c : cases) {
        localizer.setLanguageOverride(c.language);
        EXPECT_EQ(c.text.resolve(), c.expected) << c.language << " " << c.text.key;
    }
}

TEST_F(LocalizationTest, PluralFormsInFilesNeedOtherAndKnownCategories) {
    auto dir = std::filesystem::temp_directory_path() / "tundo-plural-localization";
    struct Case {
        const char* json;
        bool loads;
    };
    const Case cases[] = {
        {R"({"n": {"one": "%lld tâche", "other": "%lld tâches"}})", true},
        {R"({"n": {"one": "%lld tâche"}})", false},
        {R"({"n": {"single": "x", "other": "y"}})", false},
        {R"({"n": {"one": 1, "other": "y"}})", false},
    };
    // Chosen first, the table is kept as it loads (its folder goes after).
    localizer.setLanguageOverride("fr");
    for (const auto& c : cases) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "fr.json") << c.json;
        if (c.loads) EXPECT_NO_THROW(localizer.loadTables(dir.string())) << c.json;
        else EXPECT_THROW(localizer.loadTables(dir.string()), std::runtime_error) << c.json;
        std::filesystem::remove_all(dir);
    }
    EXPECT_EQ(L("n", "%lld tasks", 3).resolve(), "3 tâches");
}

TEST_F(LocalizationTest, NumbersAndDatesFollowTheChosenLanguage) {
    localizer.setTable("fr", {{"k", "v"}});
    setCurrentLocaleOverride(std::nullopt);
    localizer.setLanguageOverride("fr-CA");
    EXPECT_EQ(currentLocale(), "fr_CA");
    EXPECT_EQ(L("k2", "%.1f stars · %lld", 4.5, 1234).resolve(), "4,5 stars · 1234");
    // A choice without a table shows English texts: the formats stay the environment's.
    localizer.setLanguageOverride("de-DE");
    EXPECT_NE(currentLocale(), "de_DE");
    localizer.setLanguageOverride(std::nullopt);
    EXPECT_NE(currentLocale(), "fr_CA");
}

// The desktop's locale for a test: LANG as given, no LC_ variable; the
// environment as it was afterwards.
class DesktopLocale {
public:
    explicit DesktopLocale(const char* lang) {
        for (const char* name : names) {
            const char* v = std::getenv(name);
            kept_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        set(lang);
    }
    void set(const char* lang) { setenv("LANG", lang, 1); }
    ~DesktopLocale() {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (kept_[i]) setenv(names[i], kept_[i]->c_str(), 1);
            else unsetenv(names[i]);
        }
    }

private:
    static constexpr const char* names[] = {"LANG", "LC_ALL", "LC_TIME", "LC_NUMERIC"};
    std::vector<std::optional<std::string>> kept_;
};

// The choice's formats where it is another language than the desktop's;
// the desktop's own where it is the same, as before any choice.
TEST_F(LocalizationTest, AChoiceOfTheDesktopsLanguageKeepsItsFormats) {
    localizer.setTable("fr", {{"k", "v"}});
    localizer.setTable("en", {{"k", "v"}});
    setCurrentLocaleOverride(std::nullopt);
    const struct {
        const char* lang;
        std::optional<std::string> choice;
        const char* locale;
    } cases[] = {
        {"C.UTF-8", "fr-CA", "fr_CA"},      {"C.UTF-8", "en-CA", "en_US"},       {"en_GB.UTF-8", "en-CA", "en_GB"},
        {"en_US.UTF-8", "fr-CA", "fr_CA"}, {"fr_FR.UTF-8", "fr-CA", "fr_FR"},   {"fr_CA.UTF-8", "en-CA", "en_CA"},
        {"fr_CA.UTF-8", std::nullopt, "fr_CA"},
    };
    DesktopLocale desktop("C.UTF-8");
    for (const auto& c : cases) {
        desktop.set(c.lang);
        localizer.setLanguageOverride(c.choice);
        EXPECT_EQ(currentLocale(), c.locale) << c.lang << " / " << c.choice.value_or("none");
    }
}

// French, English, French again: each switch changes times, numbers and
// counted texts at once.
TEST_F(LocalizationTest, SwitchingBackAndForthChangesEveryFormatAtOnce) {
    localizer.setTable("fr", {}, {{"jobs", {{"one", "%lld mandat"}, {"other", "%lld mandats"}}}});
    localizer.setTable("en", {{"k", "v"}});
    setCurrentLocaleOverride(std::nullopt);
    setCurrentTimeZoneOverride("UTC");
    DesktopLocale desktop("C.UTF-8");
    const auto at = std::chrono::sys_days(std::chrono::year(2026) / 12 / 4) + std::chrono::hours(20) + std::chrono::minutes(56);
    const struct {
        const char* choice;
        std::string time, number, count;
    } steps[] = {
        {"fr-CA", "20 h 56", "1\u00A0234,5", "0 mandat"},
        {"en-CA", "8:56\u202FPM", "1,234.5", "0 jobs"},
        {"fr-CA", "20 h 56", "1\u00A0234,5", "0 mandat"},
    };
    for (const auto& step : steps) {
        localizer.setLanguageOverride(step.choice);
        EXPECT_EQ(formatDate(at, DateStyle::none, DateStyle::shortStyle), step.time) << step.choice;
        EXPECT_EQ(formatNumber(1234.5, {}), step.number) << step.choice;
        EXPECT_EQ(L("jobs", Plural{"%lld job", "%lld jobs"}, 0).resolve(), step.count) << step.choice;
    }
    setCurrentTimeZoneOverride(std::nullopt);
}
