#pragma once

// The fixture of the money and growth screens' tests: a signed-in harness in
// the en_US locale and UTC, with the screen shown in the signed-in stack (a
// pushed route shows as a placeholder naming it).

#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

namespace tundo::testing {

class MoneyScreenTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<platform::ui::testing::ScreenDriver> ui;

    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
        platform::Pasteboard::general().clear();
        app.signIn();
    }
    void TearDown() override {
        ui.reset();
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }

    // Shows `screen` (not yet settled, so the first frame can be checked).
    void show(platform::ui::View screen, platform::ui::Size viewport = {390, 4000}) {
        auto root = std::move(screen).navigationDestination<Route>(
            [](const Route& route) { return platform::ui::Text("pushed " + describe(route)); });
        ui = app.showInStack(std::move(root), viewport);
    }
    void push(Route route) {
        app.navigationPath->push(std::move(route));
        ui->settle();
    }
    void popToRoot() {
        app.navigationPath->popToRoot();
        ui->settle();
    }
    std::vector<Route> path() const { return *app.navigationPath->path; }
    int count(const std::string& method, const std::string& path) const { return app.server->count(method, path); }
    std::string body(const std::string& method, const std::string& path) const {
        return app.server->last(method, path).body.value_or("");
    }
};

} // namespace tundo::testing
