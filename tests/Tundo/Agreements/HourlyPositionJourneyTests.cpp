// Hourly work on a desktop where no location service answers: check-in fails
// with the desktop's word on where to set a position and the settings
// button, which opens the app's settings page; a fixed place set there lets
// the helper check in and out, each time with that position.

#include "Tundo/Agreements/HourlyCheckInOutSection.h"

#include "Platform/Device/Device.h"
#include "Platform/Location/ConfiguredLocation.h"
#include "Platform/Location/LocationSetting.h"
#include "Platform/Settings/AppSettingsPage.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* withOpenSession = R"(, "sessions": [{"checked_in_at": "2026-06-15T11:00:00Z"}])";

std::string billingView(const std::string& status, const std::string& extra = "") {
    return R"({"agreement": {"id": "a1", "status": ")" + status +
           R"(", "billing_mode": "post_completion", "pricing_type": "hourly", "hourly_rate": 40, "currency": "CAD")" + extra + "}}";
}

class HourlyPositionJourney : public ::testing::Test {
protected:
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        // No configured position, and (as in every headless test) no location service.
        platform::ConfiguredLocation::setSource([] { return std::optional<platform::ConfiguredPosition>(); });
        app.server->onData("GET", "/api/checkins/a1/quote", R"({})");
        app.server->onData("GET", "/api/agreements/a1/billing-view", billingView("scheduled"));
        ui = app.show(platform::withAppSettingsPage(ScrollView(HourlyCheckInOutSection("a1", true, false))), {390, 2000});
        // The window hands links to the desktop: "app-settings:" opens the page.
        ui->environment<OpenURLKey>(OpenURLAction{[](const std::string& url) { platform::Device::openURL(url); }});
        ui->settle();
    }
    void TearDown() override {
        ui.reset();
        platform::Device::setAppSettingsOpener({});
        platform::ConfiguredLocation::setSource({});
    }
};

} // namespace

TEST_F(HourlyPositionJourney, WithoutAPositionTheErrorLeadsToTheSettingsWhereAPlaceLetsTheHelperCheckInAndOut) {
    ui->tap(withText("Check in (start timer)"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Your position could not be found. Set one in Settings, under Location.")));
    EXPECT_TRUE(app.server->requestsTo("POST", "/api/checkins/a1/checkin").empty());

    ASSERT_TRUE(ui->tap(withText("Open Settings")));
    ui->settle();
    ASSERT_TRUE(ui->exists(withText("Use the Desktop's Location Service")));
    ASSERT_TRUE(ui->toggle(withIdentifier("app_settings.location_desktop")));
    EXPECT_TRUE(ui->exists(withText("None Set")));
    // Something that is no pair of coordinates is refused, and says what to type.
    ui->typeText(withIdentifier("app_settings.place_field"), "H2X 1Y4");
    ui->tap(withText("Set Place"));
    EXPECT_TRUE(ui->exists(withText("Type the place's coordinates, latitude then longitude, such as 45.5017, -73.5673.")));
    ui->replaceText(withIdentifier("app_settings.place_field"), "45.5017, -73.5673");
    ui->tap(withText("Set Place"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("45.50170, -73.56730")));
    ui->tap(withText("Done"));
    ui->settle();

    app.server->onData("POST", "/api/checkins/a1/checkin", billingView("in_progress", withOpenSession));
    ui->tap(withText("Check in (start timer)"));
    ui->settle();
    EXPECT_EQ(app.server->last("POST", "/api/checkins/a1/checkin").body, R"({"lat":45.5017,"lng":-73.5673})");
    EXPECT_FALSE(ui->exists(withText("Your position could not be found. Set one in Settings, under Location.")));

    app.server->onData("POST", "/api/checkins/a1/checkout", billingView("completed"));
    ASSERT_TRUE(ui->tap(withText("Check out \u2014 final charge")));
    ui->settle();
    EXPECT_EQ(app.server->last("POST", "/api/checkins/a1/checkout").body, R"({"lat":45.5017,"lng":-73.5673,"final":true})");
    EXPECT_FALSE(ui->exists(withText("Check out \u2014 final charge")));
}
