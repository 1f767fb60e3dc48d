// The theme screen: the profile's choice on opening, the delayed save of the
// last quick choice, and what a failed save leaves.

#include "Tundo/Theme/ThemeSettingsView.h"

#include "Tundo/Theme/TundoThemeRuntime.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Builds the profile answer. Without a theme the field is left out altogether, which differs from
// a field holding an empty string. The theme goes in unescaped, so it must not contain quotes or
// backslashes.
std::string me(std::optional<std::string> theme) {
    if (!theme) return R"({"user": {"id": "u1"}})";
    return R"({"user": {"id": "u1", "preferred_theme": ")" + *theme + R"("}})";
}

// Hosts the theme screen behind a flag, so that a tap can take it off the tree while a save is
// still waiting for its delay.
struct Leaving : Component {
    State<bool> shown{true};
    View body() override {
        return VStack({when(*shown, [] { return View(NavigationStack(ThemeSettingsView{})); }),
                       Button("Leave", [this] { shown = false; })});
    }
};

// Starts signed in with a profile that names no theme. Tests that need another profile replace the
// answer before they open the screen.
class ThemeSettingsViewTest : public ::testing::Test {
public:
    ThemeSettingsViewTest() {
        app.signIn();
        app.server->onData("GET", "/api/users/me", me(std::nullopt));
        // The answer names theme-05 whatever is posted, so a test that checks the theme after a
        // save must pick that theme or register another answer.
        app.server->onData("POST", "/api/users/me/profile", me("theme-05"));
    }
    std::unique_ptr<ScreenDriver> open() { return app.show(NavigationStack(ThemeSettingsView{})); }
    // The picker's value is the display name, not the key, so callers pass names such as Latte
    // Bloom for theme-03.
    bool marked(ScreenDriver& ui, const std::string& name) { return ui.find(ofKind(ViewKind::picker)).value() == name; }
    int updates() { return app.server->count("POST", "/api/users/me/profile"); }

    AppHarness app;
};

} // namespace

TEST_F(ThemeSettingsViewTest, ListsEveryThemeAndMarksTheOneInForceWhenTheProfileHasNone) {
    app.themeManager->apply("theme-03");
    auto ui = open();
    EXPECT_EQ(ui->navigation().titleKey, "theme_settings.title");
    EXPECT_TRUE(ui->exists(withKey("theme_settings.app_theme_section")));
    for (const char* name : {"Nordic Frost", "Moonlit Tide", "Neon Ros\u00e9"}) EXPECT_TRUE(ui->exists(withText(name)));
    EXPECT_TRUE(marked(*ui, "Latte Bloom"));
    EXPECT_FALSE(marked(*ui, "Nordic Frost"));
    // One second is five times the save delay. Marking the current theme on opening must not count
    // as a choice and start a save.
    ui->advance(1s);
    EXPECT_EQ(updates(), 0);
}

TEST_F(ThemeSettingsViewTest, TheProfilesThemeReplacesTheDevicesWithoutASave) {
    app.themeManager->apply("theme-03");
    app.server->onData("GET", "/api/users/me", me("theme-12"));
    // The answer is held before the screen opens, since otherwise the state before it could not be
    // observed.
    app.server->hold("GET", "/api/users/me");
    auto ui = open();
    // Until the profile answers, the first theme is marked, whatever is in force.
    EXPECT_TRUE(marked(*ui, "Nordic Frost"));
    app.server->release("GET", "/api/users/me");
    ui->settle();
    EXPECT_TRUE(marked(*ui, "Moonlit Tide"));
    // The profile's theme is both put in force and written to the device's store, yet nothing is
    // posted back.
    EXPECT_EQ(app.themeManager->currentTheme(), "theme-12");
    EXPECT_EQ(app.defaults->string(TundoThemeRuntime::preferredThemeKey), "theme-12");
    ui->advance(1s);
    EXPECT_EQ(updates(), 0);
}

TEST_F(ThemeSettingsViewTest, AProfileThemeOutsideTheCatalogueIsIgnored) {
    for (const char* theme : {"", "theme-99"}) {
        SCOPED_TRACE(theme);
        app.server->onData("GET", "/api/users/me", me(theme));
        // Both rounds share one harness, so the theme is set again each time, and the count of
        // zero in the second round covers the first as well.
        app.themeManager->apply("theme-02");
        auto ui = open();
        EXPECT_TRUE(marked(*ui, "Solarized Canvas"));
        EXPECT_EQ(app.themeManager->currentTheme(), "theme-02");
        ui->advance(1s);
        EXPECT_EQ(updates(), 0);
    }
}

// The picks fall at 0, 150 and 300 ms, and each restarts the 200 ms delay. The first would have
// been due at 200 and the second at 350, but only the third survives, at 500. The checks stand at
// 499 and 500.
TEST_F(ThemeSettingsViewTest, OnlyTheLastOfQuickChoicesIsSavedThenPutInForce) {
    auto ui = open();
    ui->pick(ofKind(ViewKind::picker), "Latte Bloom");
    ui->advance(150ms);
    ui->pick(ofKind(ViewKind::picker), "Sunset Glow");
    ui->advance(150ms);
    ui->pick(ofKind(ViewKind::picker), "Summer Dream");
    ui->advance(199ms);
    EXPECT_EQ(updates(), 0);
    // A choice is not in force while its save is pending.
    EXPECT_EQ(app.themeManager->currentTheme(), "theme-01");
    ui->advance(1ms);
    ASSERT_EQ(updates(), 1);
    EXPECT_EQ(app.server->last("POST", "/api/users/me/profile").body, R"({"preferred_theme":"theme-05"})");
    EXPECT_EQ(app.themeManager->currentTheme(), "theme-05");
    EXPECT_EQ(app.defaults->string(TundoThemeRuntime::preferredThemeKey), "theme-05");
    EXPECT_TRUE(ui->exists(withKey("common.saved_at")));
}

TEST_F(ThemeSettingsViewTest, LeavingWithinTheDelaySavesNothing) {
    auto ui = app.show(Leaving{});
    ui->pick(ofKind(ViewKind::picker), "Latte Bloom");
    ui->advance(100ms);
    ui->tap(withText("Leave"));
    // The wait runs far past the 200 ms at which the save was due, so a delay that outlived the
    // screen would be caught.
    ui->advance(1s);
    EXPECT_EQ(updates(), 0);
    EXPECT_EQ(app.themeManager->currentTheme(), "theme-01");
}

TEST_F(ThemeSettingsViewTest, AFailedSaveKeepsTheThemeAndShowsWhyUntilASaveSucceeds) {
    app.server->onFailure("POST", "/api/users/me/profile", platform::TransportError::Kind::offline);
    // Holding the answer keeps the request under way long enough to see the progress mark.
    app.server->hold("POST", "/api/users/me/profile");
    auto ui = open();
    ui->pick(ofKind(ViewKind::picker), "Latte Bloom");
    ui->advance(200ms);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("POST", "/api/users/me/profile");
    ui->settle();
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    auto shownError = ui->findAll(ofKind(ViewKind::text) && containingText("offline"));
    EXPECT_EQ(shownError.size(), 1u) << ui->dump();
    EXPECT_EQ(app.themeManager->currentTheme(), "theme-01");
    // After a failure the picker and the theme in force differ: the choice stays marked while
    // theme-01 remains in use.
    EXPECT_TRUE(marked(*ui, "Latte Bloom"));
    EXPECT_FALSE(ui->exists(withKey("common.saved_at")));

    // The failure is replaced by an answer that matches the next pick, theme-06, whose success
    // must also clear the error text.
    app.server->onData("POST", "/api/users/me/profile", me("theme-06"));
    ui->pick(ofKind(ViewKind::picker), "Ocean Sunset");
    ui->advance(200ms);
    EXPECT_TRUE(ui->findAll(ofKind(ViewKind::text) && containingText("offline")).empty());
    EXPECT_EQ(app.themeManager->currentTheme(), "theme-06");
}
