// Date overrides of the availability editor: picking a date, the editor's
// taps relative to the weekly pattern, the stored lists and their rows.

#include "Tundo/Schedule/AvailabilityView.h"

#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Overrides have no request of their own: they travel inside the availability document, so the
// tests look for their part of that body.
const char* savePath = "/api/users/me/availability";

// The tests share one weekly pattern and vary only the stored overrides. Edits reach the server
// 600 ms after the last one, which is why each look at lastSave() follows an advance.
class AvailabilityOverridesTest : public ::testing::Test {
protected:
    // The zone is fixed because a picked moment is turned into a calendar date, which would
    // otherwise depend on the machine running the test.
    LocaleScope locale{"en_US", "America/Toronto"};
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        app.server->onData("POST", savePath, "{}");
    }
    // Mondays work 9 to 11; 15 June 2026 is a Monday.
    void show(const std::string& overrides = "{}") {
        // The argument is pasted in as raw JSON, so it has to be a complete object; the default
        // "{}" means no overrides.
        app.server->onData("GET", "/api/users/me",
                           R"({"user": {"availability": {"weekly_hours": {"Mon": [9, 10]}, "date_overrides": )" + overrides + "}}}");
        ui = app.show(NavigationStack(View(AvailabilityView{})), {390, 4000});
        ui->settle();
    }
    // A request without a body reads as empty text, so a search in it fails as an ordinary
    // expectation.
    std::string lastSave() const { return app.server->last("POST", savePath).body.value_or(""); }
    // The lookup is limited to the top layer because the editor is presented over the availability
    // screen.
    void tapHour(int h) { ui->tap(withIdentifier("override-hour-" + std::to_string(h)).inTopLayer()); }
};

} // namespace

TEST_F(AvailabilityOverridesTest, PickingADateStoresAnEmptyOverrideAndOpensItsEditor) {
    show();
    ui->tap(withKey("availability.add_override"));
    EXPECT_EQ(ui->navigation().titleKey, "availability.add_override");
    // Half past eleven at night in Toronto is already 03:30 on 16 June in UTC. The title and the
    // stored key must still say the 15th, so the date has to be taken in local time.
    ui->setDate(withKey("transactions.date"), platform::localDateTime(2026, 6, 15, 23, 30, 0));
    ui->tap(withKey("common.next"));
    EXPECT_EQ(ui->navigation().title, "Override 2026-06-15");
    // The entry is stored by tapping Next, before anything is saved in the editor, and goes out
    // with the usual delayed save.
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"("date_overrides":{"2026-06-15":{"add":[],"remove":[]}})"), std::string::npos);

    // Cancel keeps that empty entry; its row has an empty second line.
    ui->tap(withKey("common.cancel").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("2026-06-15")));

    // Saving the editor with no hour tapped removes it.
    ui->tap(withIdentifier("override-edit-2026-06-15"));
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_FALSE(ui->exists(withText("2026-06-15")));
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"("date_overrides":{})"), std::string::npos);
}

TEST_F(AvailabilityOverridesTest, TapsAddOutsideThePatternAndRemoveInsideIt) {
    show();
    ui->tap(withKey("availability.add_override"));
    ui->setDate(withKey("transactions.date"), platform::localDateTime(2026, 6, 15, 12, 0, 0));
    ui->tap(withKey("common.next"));
    // The pattern for this Monday is 9 and 10, so a tap on either goes to "remove" and a tap on
    // another hour goes to "add". A second tap on the same hour undoes the first, which cancels 14
    // and 10 and leaves add {1, 23} and remove {9}.
    tapHour(9);   // a pattern hour: removed
    tapHour(23);  // added
    tapHour(1);
    tapHour(14);
    tapHour(14);  // twice: unchanged again
    tapHour(10);
    tapHour(10);
    ui->tap(withKey("common.save").inTopLayer());
    // Hours are listed in ascending order although 23 was tapped before 1. The sign before 9 is
    // the Unicode minus, not a hyphen, and two spaces separate the parts.
    EXPECT_TRUE(ui->exists(withText("+1h,23h  \u22129h")));
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"("2026-06-15":{"add":[1,23],"remove":[9]})"), std::string::npos);
}

TEST_F(AvailabilityOverridesTest, AStoredOverrideOpensAsStoredAndCancelDiscardsTaps) {
    // The dates are given out of order on purpose. In year-month-day form with leading zeros, text
    // order is also calendar order, so the January rows come before June.
    show(R"({"2026-06-15": {"add": [9, 18], "remove": []}, "2026-01-10": {"add": [], "remove": [3]}, "2026-01-09": {"add": [7], "remove": []}})");
    auto rows = ui->findAll(withText("2026-01-09") || withText("2026-01-10") || withText("2026-06-15"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text(), "2026-01-09");
    EXPECT_EQ(rows[2].text(), "2026-06-15");

    ui->tap(withIdentifier("override-edit-2026-06-15"));
    // 9 is a pattern hour stored as added: a tap puts it into the removed set, the cell stays added.
    tapHour(9);
    tapHour(18);
    ui->tap(withKey("common.cancel").inTopLayer());
    // Reopening and saving without a tap shows what the editor started from. Had Cancel kept the
    // two taps, 18 would be gone from the row and 9 would also appear as removed.
    ui->tap(withIdentifier("override-edit-2026-06-15"));
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("+9h,18h")));

    ui->tap(withIdentifier("override-edit-2026-06-15"));
    tapHour(9);
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("+9h,18h  \u22129h")));
}

TEST_F(AvailabilityOverridesTest, DeletingARowRemovesItAtOnceAndSaves) {
    show(R"({"2026-06-15": {"add": [20], "remove": []}})");
    // The row disappears with the tap itself, while the save still waits its 600 ms and then sends
    // an empty map rather than leaving the key out.
    ui->tap(withIdentifier("override-delete-2026-06-15"));
    EXPECT_FALSE(ui->exists(withText("2026-06-15")));
    ui->advance(600ms);
    EXPECT_NE(lastSave().find(R"("date_overrides":{})"), std::string::npos);
}
