// The announcements screen: its states, the type filter, the rows, the
// detail sheet, links and dismissals that wait for the server.

#include "Tundo/Community/AnnouncementsView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* listPath = "/api/announcements";

// The rows differ on purpose: a1 has every field, a2 has no title, blank content, a link that
// cannot be opened and a date without a day, and a3 has little but a type with a capital letter.
// Tests pick rows by position, so the second "Dismiss" belongs to a2 as long as this order stands.
constexpr const char* three = R"({"announcements": [
    {"id": "a1", "title": "Fall festival", "content": "Join us Saturday", "type": "event", "priority": "URGENT",
     "link": "https://tundo.ca/fest", "created_at": "2026-06-01T10:00:00Z"},
    {"id": "a2", "type": "alert", "content": "", "link": "not a link", "created_at": "2026-06"},
    {"id": "a3", "title": "New badges", "type": "Update"}]})";

class AnnouncementsViewTest : public ::testing::Test {
protected:
    AnnouncementsViewTest() {
        app.signIn();
        app.server->onData("GET", listPath, three);
        // The wildcard accepts a dismissal of any row. Tests that need another answer register a
        // rule for one id over it.
        app.server->onData("DELETE", "/api/announcements/*", "{}");
    }
    void show() {
        ui = app.showInStack(AnnouncementsView{}, {390, 2000});
        // Replaces the link opener once the screen exists, so a tapped link lands in the opened
        // list and nothing leaves the test.
        ui->environment<OpenURLKey>(OpenURLAction{[this](const std::string& url) { opened.push_back(url); }});
        ui->settle();
    }
    // Tests a fixed list of labels one by one, so the result follows that list and not the order
    // on screen. It shows which chips exist, not how they are arranged.
    std::vector<std::string> chipTexts() {
        std::vector<std::string> out;
        for (const char* text : {"All", "Updates", "Alerts", "Events", "Maintenance"})
            if (ui->exists(withText(text))) out.push_back(text);
        return out;
    }

    // Declared before the screen driver because members are destroyed in reverse order: the screen
    // goes first, while the harness it runs on still exists.
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
    std::vector<std::string> opened;
};

} // namespace

TEST(AnnouncementsFilters, ChipsFollowTheTypesPresentAndFiltering) {
    auto doc = [](std::optional<std::string> type) {
        return AnnouncementDoc{"x", std::nullopt, std::nullopt, std::move(type), std::nullopt, std::nullopt, std::nullopt};
    };
    // The event came first in the input, yet "alert" precedes "event" in the answer, so the chips
    // do not follow the order of the announcements. The missing type and "Update" add no chip of
    // their own.
    EXPECT_EQ(AnnouncementsView::categories({doc("event"), doc("alert"), doc(std::nullopt), doc("Update")}),
              (std::vector<std::string>{"all", "alert", "event"}));
    EXPECT_EQ(AnnouncementsView::categories({}), std::vector<std::string>{"all"});
    // A missing type counts as an update, but the comparison is exact: "Update" fails the "update"
    // filter and is reached only through "all".
    EXPECT_TRUE(AnnouncementsView::passes(doc(std::nullopt), "update"));
    EXPECT_FALSE(AnnouncementsView::passes(doc("Update"), "update"));
    EXPECT_TRUE(AnnouncementsView::passes(doc("Update"), "all"));

    // Unlike the types, priorities are matched in any letter case, as "URGENT", "high" and
    // "Medium" show. A low or missing priority has no colour at all.
    const std::pair<std::optional<std::string>, std::optional<Color>> priorities[] = {
        {"URGENT", tundoError()}, {"high", tundoWarning()}, {"Medium", tundoPrimary()}, {"low", std::nullopt}, {std::nullopt, std::nullopt}};
    for (const auto& [priority, color] : priorities) EXPECT_EQ(AnnouncementsView::priorityColor(priority), color);
    // Only the date in front of the time is kept, ten characters here. The shorter "2026-06" has
    // nothing to cut and comes back whole.
    EXPECT_EQ(AnnouncementsView::shownDate("2026-06-01T10:00:00Z"), "2026-06-01");
    EXPECT_EQ(AnnouncementsView::shownDate("2026-06"), "2026-06");
}

TEST_F(AnnouncementsViewTest, OpensOnTheLoadingViewThenListsAndFilters) {
    // Held before the screen is shown, because settling would otherwise deliver the answer and the
    // progress view would be gone before it could be checked.
    app.server->hold("GET", listPath);
    show();
    EXPECT_EQ(ui->navigation().title, "Announcements");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", listPath);
    ui->settle();

    // a1 gives "Events" and a2 gives "Alerts". a3 has the type "Update", which matches no chip, so
    // "Updates" is absent although its row is listed.
    EXPECT_EQ(chipTexts(), (std::vector<std::string>{"All", "Alerts", "Events"}));
    EXPECT_TRUE(ui->exists(withText("What's new in Tundo")));
    EXPECT_TRUE(ui->exists(withText("Fall festival")));
    EXPECT_TRUE(ui->exists(withText("2026-06-01")));
    EXPECT_TRUE(ui->exists(withText("Join us Saturday")));
    EXPECT_TRUE(ui->exists(withText("Announcement")));  // no title
    EXPECT_TRUE(ui->exists(withText("2026-06")));
    // Only a1 has a usable link. The text "not a link" in a2 and the absent link in a3 show no
    // link line.
    EXPECT_EQ(ui->count(withText("Learn more")), 1u);
    EXPECT_EQ(ui->count(withText("Update")), 1u);  // "Update" in another letter case reads as an update

    ui->tap(withText("Alerts"));
    EXPECT_FALSE(ui->exists(withText("Fall festival")));
    EXPECT_FALSE(ui->exists(withText("New badges")));
    EXPECT_TRUE(ui->exists(withText("Announcement")));
}

TEST_F(AnnouncementsViewTest, EmptyAndFailedLoads) {
    // An answer without the announcements key reads as an empty list, not as a failure.
    for (const char* answer : {R"({"announcements": []})", "{}"}) {
        app.server->onData("GET", listPath, answer);
        show();
        EXPECT_TRUE(ui->exists(withText("No announcements")));
        EXPECT_TRUE(ui->exists(withText("You're all caught up.")));
    }
    // A failed first load has no rows to fall back on, so the server's message takes the screen
    // and "Retry" loads again. The rule registered after it answers that second request.
    app.server->onError("GET", listPath, 500, "server_error", "Announcements are down");
    show();
    EXPECT_TRUE(ui->exists(withText("Announcements are down")));
    app.server->onData("GET", listPath, three);
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withText("Fall festival")));

    // With rows shown a failed refresh changes nothing visible.
    app.server->onError("GET", listPath, 500, "server_error", "Announcements are down");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Fall festival")));
    EXPECT_FALSE(ui->exists(withText("Announcements are down")));
}

TEST_F(AnnouncementsViewTest, LinksOpenOutsideTheApp) {
    show();
    // The link sits inside a row that opens the detail sheet when tapped. The empty presentations
    // below prove that the tap went to the link alone.
    ui->tap(withText("Learn more"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://tundo.ca/fest"});
    EXPECT_TRUE(ui->presentations().empty());
}

TEST_F(AnnouncementsViewTest, DismissingWaitsForTheServer) {
    show();
    // Holds the request for a2 only. Its row must stay on screen until the answer arrives, since
    // rows are not removed ahead of the server.
    app.server->hold("DELETE", "/api/announcements/a2");
    ui->tap(withLabel("Dismiss").nth(1));
    EXPECT_TRUE(ui->exists(withText("Announcement")));
    app.server->release("DELETE", "/api/announcements/a2");
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Announcement")));
    // Its chip went with it; the choice stays.
    EXPECT_EQ(chipTexts(), (std::vector<std::string>{"All", "Events"}));

    // This failure is for a1, which is still the first row. The message appears and the row is
    // kept.
    app.server->onError("DELETE", "/api/announcements/a1", 500, "server_error", "Could not dismiss");
    ui->tap(withLabel("Dismiss").first());
    EXPECT_TRUE(ui->exists(withText("Could not dismiss")));
    EXPECT_TRUE(ui->exists(withText("Fall festival")));
    // Registered again so that it answers ahead of the failure set for a1.
    app.server->onData("DELETE", "/api/announcements/*", "{}");
    // With a2 gone the rows are a1 and a3, so index 1 now means a3. A dismissal that succeeds also
    // takes the earlier error message away.
    ui->tap(withLabel("Dismiss").nth(1));
    EXPECT_FALSE(ui->exists(withText("Could not dismiss")));
    EXPECT_FALSE(ui->exists(withText("New badges")));
}

TEST_F(AnnouncementsViewTest, TheLastOfAChosenTypeLeavesOnlyTheHeading) {
    show();
    // The filter leaves a1 as the only row, so the "Dismiss" below needs no index.
    ui->tap(withText("Events"));
    ui->tap(withLabel("Dismiss"));
    // The "Events" chip disappears with a1, but the filter stays on events. a2 is still loaded, as
    // its "Alerts" chip shows, yet no row passes the filter.
    EXPECT_EQ(chipTexts(), (std::vector<std::string>{"All", "Alerts"}));
    EXPECT_TRUE(ui->exists(withText("What's new in Tundo")));
    EXPECT_FALSE(ui->exists(withLabel("Dismiss")));
}

TEST_F(AnnouncementsViewTest, TheDetailSheetShowsTheWholeAnnouncementAndItsDismissCloses) {
    show();
    ui->tap(withText("Join us Saturday"));
    // An assertion and not an expectation, because the top layer queries below mean the sheet only
    // if exactly one is open.
    ASSERT_EQ(ui->presentations().size(), 1u);
    // The list under the sheet holds the same title, so the query is limited to the top layer.
    // Without that limit the row alone would satisfy it.
    EXPECT_TRUE(ui->exists(withText("Fall festival").inTopLayer()));
    EXPECT_TRUE(ui->exists(withText("Event").inTopLayer()));
    EXPECT_TRUE(ui->exists(withSystemImage("arrow.up.right.square").inTopLayer()));
    ui->tap(withText("Close").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());

    // A refused dismissal from the sheet closes it and shows on the list.
    ui->tap(withText("Announcement"));
    EXPECT_TRUE(ui->exists(withText("Announcement").inTopLayer()));
    app.server->onError("DELETE", "/api/announcements/a2", 500, "server_error", "Could not dismiss");
    ui->tap(withText("Dismiss").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("Could not dismiss")));
    // One match means that the row in the list is left and the copy in the sheet is gone.
    EXPECT_EQ(ui->count(withText("Announcement")), 1u);
}
