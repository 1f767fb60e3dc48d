// The locale catalogue, the language screen's delayed save, and the language
// applied at launch.

#include "Tundo/Settings/LanguageSettingsView.h"
#include "Tundo/Settings/LocaleCatalog.h"
#include "Tundo/Settings/ProfileView.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

const std::string validFile = R"json({"version": 2, "default_locale": "en", "aliases": {"en-US": "en"}, "extra": 1,
    "locales": [{"code": "fr", "display_native": "Français", "display_en": "French", "regional_default": "fr-CA", "rtl": false, "x": 0},
                {"code": "fr", "display_native": "Français (2)", "display_en": "French", "regional_default": "fr-FR", "rtl": false}]})json";

using Texts = std::vector<std::optional<std::string>>;

} // namespace

TEST(LocaleCatalog, AcceptsOrRejectsTheWholeFile) {
    auto entries = LocaleCatalogLoader::decode(validFile);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0], (LocaleEntry{"fr", "Français", "French", "fr-CA", false}));
    EXPECT_EQ((*entries)[1].regionalDefault, "fr-FR");
    EXPECT_EQ(LocaleCatalogLoader::decode(R"({"version": 1, "default_locale": "en", "aliases": {}, "locales": []})"),
              std::vector<LocaleEntry>{});
    for (const std::string& bad : {
             std::string(R"({"version": 1, "default_locale": "en", "locales": []})"),
             std::string(R"({"version": 1, "aliases": {}, "locales": []})"),
             std::string(R"({"default_locale": "en", "aliases": {}, "locales": []})"),
             std::string(R"({"version": "1", "default_locale": "en", "aliases": {}, "locales": []})"),
             std::string(R"({"version": 1, "default_locale": "en", "aliases": {"a": 1}, "locales": []})"),
             std::string(R"({"version": 1, "default_locale": null, "aliases": {}, "locales": []})"),
             std::string(R"({"version": 1, "default_locale": "en", "aliases": {}, "locales": [{"code": "en", "display_native": "E",
                 "display_en": "E", "regional_default": "en-CA", "rtl": "false"}]})"),
             std::string("[]"),
             std::string("{ not json"),
         })
        EXPECT_FALSE(LocaleCatalogLoader::decode(bad)) << bad;
}

TEST(LocaleCatalog, LoadsOnceAndFallsBackToEnglishWithoutAUsableFile) {
    const auto dir = std::filesystem::temp_directory_path() / ("tundo-locales-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "locales.json";
    std::ofstream(file) << validFile;
    int lookups = 0;
    LocaleCatalogLoader good([&]() -> std::optional<std::filesystem::path> {
        ++lookups;
        return file;
    });
    EXPECT_EQ(good.supported().size(), 2u);
    std::ofstream(file) << "broken";
    EXPECT_EQ(good.supported().size(), 2u);
    EXPECT_EQ(lookups, 1);

    const std::vector<LocaleEntry> english{{"en", "English", "English", "en-CA", false}};
    LocaleCatalogLoader broken([&]() -> std::optional<std::filesystem::path> {
        ++lookups;
        return file;
    });
    EXPECT_EQ(broken.supported(), english);
    EXPECT_EQ(broken.supported(), english);
    EXPECT_EQ(lookups, 2);
    LocaleCatalogLoader missing([] { return std::optional<std::filesystem::path>(); });
    EXPECT_EQ(missing.supported(), english);
    std::filesystem::remove_all(dir);
}

TEST(LocaleCatalog, TheShippedCatalogueDecodes) {
    std::ifstream in(std::string(TUNDO_SOURCE_DIR) + "/resources/locales.json");
    std::stringstream text;
    text << in.rdbuf();
    auto entries = LocaleCatalogLoader::decode(text.str());
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->front().regionalDefault, "en-CA");
    // The app finds the same file among its resources.
    EXPECT_EQ(LocaleCatalog::supported(), *entries);
}

TEST(LanguageSettingsView, TheStartingChoiceComesFromAppleLanguagesThenTheSystem) {
    struct Case {
        std::optional<Texts> stored;
        std::vector<std::string> system;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Texts{"fr-CA", "en"}, {"de-DE"}, "fr-CA"},
        {Texts{}, {"de-DE"}, "de-DE"},
        {Texts{std::nullopt, "fr"}, {"de-DE"}, "de-DE"},
        {std::nullopt, {}, "en-CA"},
    };
    for (const auto& c : cases) {
        tundo::platform::UserDefaults defaults;
        if (c.stored) defaults.setStringArray("AppleLanguages", *c.stored);
        EXPECT_EQ(LanguageSettingsView::currentLocaleCode(defaults, c.system), c.expected);
    }
}

TEST(LanguageSettingsView, TheStoredChoiceDrivesTheAppsTextsAtLaunch) {
    Localizer localizer;
    localizer.setTable("fr", {{"k", "bonjour"}});
    tundo::platform::UserDefaults defaults;
    applyChosenInterfaceLanguage(defaults, localizer);
    EXPECT_EQ(localizer.languageOverride(), std::nullopt);
    defaults.setStringArray("AppleLanguages", {"fr-CA"});
    applyChosenInterfaceLanguage(defaults, localizer);
    EXPECT_EQ(localizer.languageOverride(), "fr-CA");
    EXPECT_EQ(localizer.currentLanguage(), "fr");
    EXPECT_EQ(localizer.lookup(L("k", "hello")), "bonjour");
    defaults.setStringArray("AppleLanguages", {"de-DE"});
    applyChosenInterfaceLanguage(defaults, localizer);
    EXPECT_EQ(localizer.languageOverride(), "de-DE");
    localizer.reset();  // the texts made outside views follow the last localiser changed
}

TEST(LanguageSettingsView, AProfileLanguageSelectsItsEntryAndIsSavedAfterThePause) {
    LocaleScope locale{"de_DE", "UTC"};
    AppHarness app;
    app.signIn();
    app.defaults->setStringArray("AppleLanguages", {"en-CA"});
    app.server->onData("GET", "/api/users/me", R"({"user": {"preferred_language": "FR"}})");
    app.server->onData("POST", "/api/users/me/profile", R"({"user": {}})");
    auto ui = app.showInStack(LanguageSettingsView{}, {390, 3000});
    ui->settle();
    EXPECT_TRUE(ui->find(withText("Français")).isSelected());
    ui->advance(199ms);
    EXPECT_EQ(app.server->count("POST", "/api/users/me/profile"), 0);
    ui->advance(1ms);
    EXPECT_EQ(app.server->last("POST", "/api/users/me/profile").body, R"({"preferred_language":"fr-CA"})");
    EXPECT_EQ(app.defaults->stringArray("AppleLanguages"), (Texts{"fr-CA"}));
    EXPECT_EQ(app.defaults->string("TundoPreferredLanguage"), "fr-CA");
    // The time of the save in the user's own time format (the clock starts at 12:00 UTC).
    EXPECT_TRUE(ui->exists(withText("Saved 12:00")));

    // The next request already carries the new language.
    app.server->onData("GET", "/api/users/me", R"({"user": {}})");
    ui->pick(ofKind(ViewKind::picker), "English");
    ui->advance(200ms);
    EXPECT_EQ(app.server->last("POST", "/api/users/me/profile").headers.value("Accept-Language"), "fr-CA, en;q=0.8");
}

TEST(LanguageSettingsView, QuickChoicesMakeOneSaveAndARefusalLeavesTheDeviceAlone) {
    AppHarness app;
    app.signIn();
    app.defaults->setStringArray("AppleLanguages", {"en-CA"});
    app.server->onData("GET", "/api/users/me", R"({"user": {"preferred_language": ""}})");
    app.server->onError("POST", "/api/users/me/profile", 422, "invalid", "Language not supported");
    auto ui = app.showInStack(LanguageSettingsView{}, {390, 3000});
    ui->settle();
    ui->advance(1s);
    EXPECT_EQ(app.server->count("POST", "/api/users/me/profile"), 0);
    EXPECT_TRUE(ui->find(withText("English")).isSelected());

    ui->pick(ofKind(ViewKind::picker), "Français");
    ui->advance(100ms);
    ui->pick(ofKind(ViewKind::picker), "English");
    ui->advance(200ms);
    EXPECT_EQ(app.server->count("POST", "/api/users/me/profile"), 1);
    EXPECT_EQ(app.server->last("POST", "/api/users/me/profile").body, R"({"preferred_language":"en-CA"})");
    EXPECT_TRUE(ui->exists(withText("Language not supported")));
    EXPECT_TRUE(ui->find(withText("English")).isSelected());
    EXPECT_EQ(app.defaults->stringArray("AppleLanguages"), (Texts{"en-CA"}));
    EXPECT_EQ(app.defaults->string("TundoPreferredLanguage"), std::nullopt);
}

// The person's choice is newer than the profile still on its way.
TEST(LanguageSettingsView, AChoiceMadeBeforeTheProfileArrivesStands) {
    AppHarness app;
    app.signIn();
    app.defaults->setStringArray("AppleLanguages", {"en-CA"});
    app.server->onData("GET", "/api/users/me", R"({"user": {"preferred_language": "en-CA"}})");
    app.server->onData("POST", "/api/users/me/profile", R"({"user": {}})");
    app.server->hold("GET", "/api/users/me");
    auto ui = app.showInStack(LanguageSettingsView{}, {390, 3000});
    ui->settle();
    ui->pick(ofKind(ViewKind::picker), "Français");
    app.server->release("GET", "/api/users/me");
    ui->advance(1s);
    EXPECT_TRUE(ui->find(withText("Français")).isSelected());
    EXPECT_EQ(app.server->count("POST", "/api/users/me/profile"), 1);
    EXPECT_EQ(app.server->last("POST", "/api/users/me/profile").body, R"({"preferred_language":"fr-CA"})");
    EXPECT_EQ(app.defaults->stringArray("AppleLanguages"), (Texts{"fr-CA"}));
    Localizer::shared().reset();
}

TEST(LanguageSettingsView, AnUnknownProfileLanguageMarksNoRowAndLeavingCancelsAPendingSave) {
    AppHarness app;
    app.signIn();
    app.defaults->setStringArray("AppleLanguages", {"en-CA"});
    app.server->onData("GET", "/api/users/me", R"({"user": {"preferred_language": "it-IT"}})");
    app.server->onData("POST", "/api/users/me/profile", R"({"user": {}})");
    auto ui = app.showInStack(LanguageSettingsView{}, {390, 3000});
    ui->settle();
    EXPECT_EQ(ui->count(ofKind(ViewKind::text) && withText("English")), 1u);
    EXPECT_FALSE(ui->find(withText("English")).isSelected());
    ui->advance(200ms);
    EXPECT_EQ(app.server->last("POST", "/api/users/me/profile").body, R"({"preferred_language":"it-IT"})");

    ui->pick(ofKind(ViewKind::picker), "Français");
    ui->host().setRoot(View());
    ui->advance(1s);
    EXPECT_EQ(app.server->count("POST", "/api/users/me/profile"), 1);
}

TEST(LanguageSettingsView, ChoosingFrenchShowsTheScreensInFrenchOnTheNextRender) {
    auto& localizer = Localizer::shared();
    localizer.loadTables(std::string(TUNDO_SOURCE_DIR) + "/resources/localization");
    {
        AppHarness app;
        app.signIn();
        app.defaults->setStringArray("AppleLanguages", {"en-CA"});
        app.server->onData("GET", "/api/users/me",
                           R"({"user": {"preferred_language": "", "experience_years": 1, "rates": {"hourly": 1234}}})");
        app.server->onData("POST", "/api/users/me/profile", R"({"user": {}})");
        auto ui = app.showInStack(LanguageSettingsView{}, {390, 3000});
        ui->settle();
        EXPECT_TRUE(ui->exists(withText("App language")));

        ui->pick(ofKind(ViewKind::picker), "Français");
        ui->advance(200ms);
        ui->settle();
        EXPECT_TRUE(ui->exists(withText("Langue de l'application")));
        EXPECT_FALSE(ui->exists(withText("App language")));
        // Nothing waits for a restart, so the screen does not say it does.
        EXPECT_FALSE(ui->exists(containingText("redémarrage") || containingText("restart")));
        // The saved time in the French (Canada) short style: "14 h 05".
        EXPECT_TRUE(ui->exists(containingText("Enregistré à ") && containingText(" h ")));

        auto profile = app.showInStack(ProfileView{}, {390, 3000});
        profile->settle();
        EXPECT_TRUE(profile->exists(withText("1 an")));
        EXPECT_TRUE(profile->exists(withText("Expérience")));
        const auto thousands = tundo::platform::formatNumber(1234, {.maxFractionDigits = 0}, "fr_CA");
        ASSERT_TRUE(thousands);
        EXPECT_NE(*thousands, "1,234");
        EXPECT_TRUE(profile->exists(withText("$" + *thousands + " CAD/h")));
    }
    localizer.reset();
}
