// The referral campaigns screen: tier, funnel, codes and the leaderboard of
// a period, with the silent failures of everything but the leaderboard.

#include "Tundo/Referrals/ReferralCampaignsView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Earnings/MoneyScreenTest.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Drives the campaigns screen through a scripted server and checks both the requests it makes and
// the texts it draws. The fixture queues a full set of answers, and a test overrides the ones it
// cares about before the screen appears, or between two actions to change what the next call gets.
// The tier, analytics and user calls start together, while the leaderboard call waits until the
// tier answer is in. Picking another period repeats the leaderboard call alone.
constexpr const char* tierPath = "/api/referral-campaigns/tier";
constexpr const char* analyticsPath = "/api/referral-campaigns/analytics";
constexpr const char* boardPath = "/api/referral-campaigns/leaderboard";

class ReferralCampaignsTest : public MoneyScreenTest {
protected:
    void SetUp() override {
        MoneyScreenTest::SetUp();
        // The tier names come in lower case so that a test can see them capitalised on screen.
        app.server->onData("GET", tierPath, R"({"current_tier": {"tier": "gold tier", "reward_credits": 5, "reward_per_referral": 2.5},
                                                 "next_tier": "platinum", "successful_referrals": 7})");
        // The empty object is a code with each field absent; its row must still appear, with zero
        // counts.
        app.server->onData("GET", analyticsPath, R"({"stats": {"total_invites": 10, "clicked_links": 8, "total_signups": 5,
                                                      "completed": 3, "flagged": 0},
                                                      "by_code": [{"code": "ANN-1", "signups": 2, "successful": 1}, {}]})");
        // The last entry has no name, count or rank, so it stands for the worst row the list has
        // to draw.
        app.server->onData("GET", boardPath, R"({"leaderboard": [
            {"display_name": "Ann Marie Smith", "successful_referrals": 9, "rank": 1},
            {"display_name": "  Solo  ", "successful_referrals": 4, "rank": 2}, {}]})");
        // The currency comes from the user's profile, not from the tier answer, so the cash text
        // depends on two calls.
        app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1", "preferred_currency": "EUR"}})");
    }
    // Overrides of the first answers must be queued before this call, since settling lets the
    // first round of loads finish.
    void open() {
        show(ReferralCampaignsView{});
        ui->settle();
    }
};

} // namespace

TEST(ReferralCampaignsView, PrivacyNames) {
    // A name of several words keeps its first word and the initial of its last, so "Ann Marie
    // Smith" loses the middle one, and tabs or double spaces between words don't count. The
    // initial is a whole character, not a byte: "Ørsted" gives "Ø", which takes two bytes in
    // UTF-8. A single word comes back untouched, outer spaces included. An empty name stays empty;
    // only an absent one becomes the dash.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {"Ann Marie Smith", "Ann S."}, {"\tAnn  Smith ", "Ann S."}, {"  Solo  ", "  Solo  "},
        {"Émile Ørsted", "Émile Ø."},  {"", ""},                    {std::nullopt, "—"},
        {"—", "—"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(ReferralCampaignsView::privacyName(name), shown) << name.value_or("absent");
}

TEST_F(ReferralCampaignsTest, TheWholeStanding) {
    // Holding the tier answer freezes the screen halfway, which makes the order of the calls
    // visible.
    app.server->hold("GET", tierPath);
    show(ReferralCampaignsView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(count("GET", analyticsPath), 1);
    EXPECT_EQ(count("GET", "/api/users/me"), 1);
    // The leaderboard has not been asked for yet, although the other two calls have already gone
    // out.
    EXPECT_EQ(count("GET", boardPath), 0);
    app.server->release("GET", tierPath);
    ui->settle();
    EXPECT_EQ(app.server->last("GET", boardPath).query,
              (std::map<std::string, std::string>{{"timeframe", "all_time"}, {"limit", "20"}}));
    EXPECT_EQ(count("GET", boardPath), 1);

    EXPECT_TRUE(ui->exists(withText("Gold Tier")));
    EXPECT_TRUE(ui->exists(withText("7 successful")));
    EXPECT_TRUE(ui->exists(withText("5 credits per referral")));
    // The amount 2.5 gets two decimals, and both the sign and the code come from the profile's
    // EUR.
    EXPECT_TRUE(ui->exists(withText("€2.50 EUR cash per referral")));
    EXPECT_TRUE(ui->exists(withText("Next tier: Platinum")));

    for (const char* label : {"Invites", "Clicks", "Signups", "Successful"}) EXPECT_TRUE(ui->exists(withText(label))) << label;
    // The flagged count is 0 here, and its label appears only from 1 up.
    EXPECT_FALSE(ui->exists(withText("Flagged")));
    EXPECT_TRUE(ui->exists(withText("ANN-1")));
    EXPECT_TRUE(ui->exists(withText("2 signups")));
    EXPECT_TRUE(ui->exists(withText("1 success")));
    EXPECT_TRUE(ui->exists(withText("0 signups")));

    EXPECT_TRUE(ui->exists(withText("#1")));
    EXPECT_TRUE(ui->exists(withText("Ann S.")));
    EXPECT_TRUE(ui->exists(withText("  Solo  ")));
    EXPECT_TRUE(ui->exists(withText("#0")));
    // A list of n rows has n - 1 dividers: two codes give one, three leaders give two.
    EXPECT_EQ(ui->count(ofKind(ViewKind::divider)), 1u + 2u);  // by code, leaderboard

    ui->pick(withKey("referral_campaigns.week"), "Week");
    EXPECT_EQ(count("GET", boardPath), 2);
    EXPECT_EQ(app.server->last("GET", boardPath).query.at("timeframe"), "week");
    // Still the first tier call: a change of period leaves the rest of the page alone.
    EXPECT_EQ(count("GET", tierPath), 1);
}

TEST_F(ReferralCampaignsTest, FlaggedShowsFromOneAndCashFallsBackToCad) {
    // The other counts are left out of the stats, and the codes are an empty list rather than an
    // absent one.
    app.server->onData("GET", analyticsPath, R"({"stats": {"flagged": 2}, "by_code": []})");
    app.server->onError("GET", "/api/users/me", 500, "server_error", "No user");
    app.server->onData("GET", boardPath, R"({"leaderboard": [{"display_name": "Ann", "rank": 1}]})");
    open();
    EXPECT_TRUE(ui->exists(withText("Flagged")));
    EXPECT_TRUE(ui->exists(withText("$2.50 CAD cash per referral")));
    EXPECT_FALSE(ui->exists(withKey("referral_campaigns.by_code")));
    // No codes and a single leader leave nothing to divide.
    EXPECT_EQ(ui->count(ofKind(ViewKind::divider)), 0u);
    EXPECT_FALSE(ui->exists(withText("No user")));
}

TEST_F(ReferralCampaignsTest, AFailedTierOrAnalyticsIsSilent) {
    app.server->onError("GET", tierPath, 500, "server_error", "No tier");
    // This answer succeeds but has no stats, so the funnel is hidden while the code list of the
    // same answer still shows.
    app.server->onData("GET", analyticsPath, R"({"by_code": [{"code": "X"}]})");
    open();
    EXPECT_FALSE(ui->exists(withKey("referral_campaigns.your_tier")));
    EXPECT_FALSE(ui->exists(withKey("referral_campaigns.funnel")));
    EXPECT_TRUE(ui->exists(withText("X")));
    EXPECT_TRUE(ui->exists(withText("Ann S.")));
    EXPECT_FALSE(ui->exists(withText("No tier")));
}

TEST_F(ReferralCampaignsTest, LeaderboardFailuresKeepTheRowsAndTheirTextStays) {
    open();
    // The trailing 1 makes the error answer one call; after that the fixture's leaderboard answer
    // is back in force.
    app.server->onError("GET", boardPath, 503, "server_error", "Board down", 1);
    ui->pick(withKey("referral_campaigns.week"), "Month");
    EXPECT_TRUE(ui->exists(withText("Ann S.")));
    EXPECT_EQ(ui->find(withText("Board down")).foregroundStyle(), ShapeStyle(tundoError()));
    ui->pullToRefresh();
    // The refresh gets a good leaderboard, yet the earlier message is still on screen.
    EXPECT_TRUE(ui->exists(withText("Board down")));
}

TEST_F(ReferralCampaignsTest, WithoutATierALeaderboardFailureIsThePagesErrorState) {
    // Both failures last for one call, so the retry below meets the fixture's good answers.
    app.server->onError("GET", tierPath, 500, "server_error", "No tier", 1);
    app.server->onError("GET", boardPath, 503, "server_error", "Board down", 1);
    open();
    EXPECT_TRUE(ui->exists(withText("Board down")));
    // With no tier to show, the message takes the place of the page, leaderboard title included.
    EXPECT_FALSE(ui->exists(withKey("leaderboard.title")));
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withText("Gold Tier")));
    EXPECT_EQ(count("GET", tierPath), 2);
    // The page is back with its tier, and the old message is now shown within it.
    EXPECT_TRUE(ui->exists(withText("Board down")));
}
