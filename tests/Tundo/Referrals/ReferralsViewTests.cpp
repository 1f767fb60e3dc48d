// The referral hub: the seven loads applied in order with their empty
// values, the code card, the link cards, the e-mail invitation and the read
// only sections.

#include "Tundo/Referrals/ReferralsView.h"

#include "Platform/Pasteboard/Pasteboard.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "tests/Tundo/Earnings/MoneyScreenTest.h"
#include "tests/Tundo/Support/DrawQueries.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::platform::Pasteboard;

namespace {

// Runs the referral hub against a scripted server and follows its loads from the first request to
// the drawn cards, and from there through copying, sharing and inviting. The fixture answers each
// path of this list, and tests then fail, hold or replace single answers to see which part of the
// hub changes. The list is shared by the helper that fails all loads and by tests that walk over
// it. The code's path must stay first, because one test fails everything from index 1 on and
// expects the code to survive. A repeated GET of the code serves as the sign that the hub has
// reloaded.
const std::vector<std::string> loadPaths = {"/api/referrals/code",    "/api/referrals/stats", "/api/referrals/invites",
                                            "/api/referrals/rewards", "/api/referrals/tiers", "/api/referrals/me",
                                            "/api/users/me"};
constexpr const char* invitePath = "/api/referrals/invite";

class ReferralsViewTest : public MoneyScreenTest {
protected:
    // Also called in the middle of a test to bring the server back after failAllLoads, so it has
    // to set an answer for each path in loadPaths.
    void SetUp() override {
        MoneyScreenTest::SetUp();
        app.server->onData("GET", "/api/referrals/code", R"({"referral_code": "MIA-42"})");
        app.server->onData("GET", "/api/referrals/stats",
                           R"({"total_invites": 4, "completed_referrals": 2, "total_earned": 25, "current_tier": "silver star"})");
        // Each entry tests another source for the row's name: the invitee's display name, then the
        // contact, then the e-mail, then a fallback text. The second entry has both a contact and
        // an e-mail, which settles the order of those two. Its upper case status is there for the
        // difference between label and symbol.
        app.server->onData("GET", "/api/referrals/invites", R"({"invites": [
            {"id": "i1", "invitee": {"display_name": "Ana"}, "status": "accepted", "created_at": "2026-05-01T10:00:00Z"},
            {"id": "i2", "invitee_contact": "+1 555", "email": "x@y.z", "status": "ACCEPTED", "created_at": "2026-05-02"},
            {"id": "i3", "email": "bo@example.com", "status": "completed"},
            {"id": "i4", "invitee": {}, "status": "pending"}]})");
        // The first reward has both amounts, and the cash one, 7.5, is the one shown. The third
        // has neither amount nor description.
        app.server->onData("GET", "/api/referrals/rewards", R"({"rewards": [
            {"id": "r1", "description": "Ana joined", "amount": 5, "amount_cash": 7.5, "created_at": "2026-05-03T00:00:00.500Z"},
            {"id": "r2", "amount": -2}, {"id": "r3"}], "total": 12})");
        // This says "silver" where the stats say "silver star", so a test can tell which answer
        // feeds which card.
        app.server->onData("GET", "/api/referrals/tiers", R"({"tiers": {"gold": {"min_referrals": 10}}, "current_tier": "silver",
            "next_tier": "gold", "referrals_to_next": 3})");
        app.server->onData("GET", "/api/referrals/me", R"({"profile_referral_link": "https://tundo.test/p/mia"})");
        app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1", "preferred_currency": "USD"}})");
    }
    void open() {
        show(ReferralsView{});
        ui->settle();
    }
    // These errors have no count, so they stay until SetUp or a test queues other answers.
    void failAllLoads() {
        for (const auto& p : loadPaths) app.server->onError("GET", p, 500, "server_error", "down");
    }
    // Built on the configured base address, so the expected texts follow the configuration instead
    // of a fixed host.
    std::string link() { return ApiConfig::webBaseURL() + "join?ref=MIA-42"; }
    // Counts invitations from all sources: the e-mail field, the sheet and the share button post
    // to the same path.
    int invites() { return count("POST", invitePath); }
    // How far the progress bar is drawn: its fill's width over its track's.
    double barFraction() {
        const auto bar = ui->find(ofKind(ViewKind::progress)).frame();
        // Stays 0 when no matching fill is drawn, which is a valid way to draw an empty bar.
        double filled = 0;
        // The fill is recognised by its height of 4, the bar's own top left corner and the primary
        // colour. A change to the bar's height or colour has to be repeated here, or each fraction
        // reads as 0.
        for (const auto& c : drawn(ui->drawList(), DrawCommand::Kind::fill, [&](const DrawCommand& c) {
                 return c.rect.height == 4 && c.rect.x == bar.x && c.rect.y == bar.y && c.style == ShapeStyle(tundoPrimary());
             }))
            filled = c.rect.width;
        return filled / bar.width;
    }
};

} // namespace

TEST(ReferralsView, InvitationStatusTextsAndSymbols) {
    struct Case {
        std::optional<std::string> status;
        std::string label, symbol;
    };
    // Label and symbol read the status differently. The label ignores case, while the symbol wants
    // the exact lower case word, so "ACCEPTED" reads "Accepted" but keeps the plain envelope. An
    // absent or empty status also reads "Pending" with the envelope; only the word "pending"
    // itself gets the clock. Words without a symbol of their own fall back to the envelope too.
    const std::vector<Case> cases = {
        {std::nullopt, "Pending", "envelope"},
        {"", "Pending", "envelope"},
        {"pending", "Pending", "clock"},
        {"accepted", "Accepted", "checkmark.circle.fill"},
        {"ACCEPTED", "Accepted", "envelope"},
        {"completed", StatusFormatting::label(std::string_view("completed")), "checkmark.circle.fill"},
        {"Sent", "Sent", "envelope"},
        {"failed", "Failed", "xmark.octagon"},
        {"expired", StatusFormatting::label(std::string_view("expired")), "xmark.octagon"},
        {"bounced_back", StatusFormatting::label(std::string_view("bounced_back")), "envelope"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReferralsView::statusLabel(c.status), c.label) << c.status.value_or("absent");
        EXPECT_EQ(ReferralsView::statusSymbol(c.status), c.symbol) << c.status.value_or("absent");
    }
}

TEST(ReferralsView, DisplayDates) {
    // The expected texts depend on language and time zone, so both are pinned for the length of
    // this test.
    platform::setCurrentLocaleOverride("en_US");
    platform::setCurrentTimeZoneOverride("UTC");
    EXPECT_EQ(ReferralsView::displayDate(std::string("2026-05-01T10:00:00Z")), "May 1, 2026");
    // A date without a time isn't reformatted; it comes back as it was.
    EXPECT_EQ(ReferralsView::displayDate(std::string("2026-05-02")), "2026-05-02");
    // Text that can't be read as a timestamp is cut to its first ten characters, which here are
    // the date.
    EXPECT_EQ(ReferralsView::displayDate(std::string("2026-05-02 10:00:00 extra")), "2026-05-02");
    EXPECT_EQ(ReferralsView::displayDate(std::string("")), std::nullopt);
    EXPECT_EQ(ReferralsView::displayDate(std::nullopt), std::nullopt);
    // The overrides are global state, so leaving them set would change the dates other tests see.
    platform::setCurrentLocaleOverride(std::nullopt);
    platform::setCurrentTimeZoneOverride(std::nullopt);
}

TEST_F(ReferralsViewTest, TheSevenLoadsRunTogetherAndShowTheHub) {
    // With the code's answer held, any load that waited for it would show up below as a count of
    // 0.
    app.server->hold("GET", "/api/referrals/code");
    show(ReferralsView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    for (const auto& p : loadPaths) EXPECT_EQ(count("GET", p), 1) << p;
    app.server->release("GET", "/api/referrals/code");
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("MIA-42")));
    EXPECT_TRUE(ui->exists(withText(link())));
    EXPECT_TRUE(ui->exists(withText("https://tundo.test/p/mia")));
    // Totals
    EXPECT_TRUE(ui->exists(withText("4")));
    EXPECT_TRUE(ui->exists(withText("2 joined")));
    // Whole amounts have no decimals, while the 7.5 of the reward further down is shown as 7.50.
    EXPECT_TRUE(ui->exists(withText("$25 USD")));
    EXPECT_TRUE(ui->exists(withText("Silver Star")));
    // Tier card: its own current tier, the next one and the bar at 7 of 10.
    EXPECT_TRUE(ui->exists(withText("Silver")));
    EXPECT_TRUE(ui->exists(withText("Gold · 3 to go")));
    // The loading indicator is of the same kind as the tier bar, so a count of one also means that
    // loading is over.
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    // Invitations
    EXPECT_TRUE(ui->exists(withText("Ana")));
    EXPECT_TRUE(ui->exists(withText("May 1, 2026")));
    EXPECT_TRUE(ui->exists(withText("+1 555")));
    EXPECT_TRUE(ui->exists(withText("2026-05-02")));
    EXPECT_TRUE(ui->exists(withText("bo@example.com")));
    EXPECT_TRUE(ui->exists(withKey("referrals.invite_fallback")));
    // The labels of "accepted" and "ACCEPTED" are the same; the two checks after the next line
    // tell them apart by symbol.
    EXPECT_EQ(ui->count(withText("Accepted")), 2u);
    EXPECT_TRUE(ui->exists(withLabel("Invite status: Accepted") && withSystemImage("checkmark.circle.fill")));
    EXPECT_TRUE(ui->exists(withLabel("Invite status: Accepted") && withSystemImage("envelope")));
    EXPECT_TRUE(ui->exists(withLabel("Invite status: Pending") && withSystemImage("clock")));
    // Rewards
    EXPECT_TRUE(ui->exists(withText("Ana joined")));
    EXPECT_TRUE(ui->exists(withText("+$7.50 USD")));
    // The reward's timestamp has fractions of a second and must still be read as a date.
    EXPECT_TRUE(ui->exists(withText("May 3, 2026")));
    EXPECT_TRUE(ui->exists(withText("+" + TaskDetailFormatting::formatMoney(-2, "USD"))));
    // This is the reward with no amount at all, which counts as 0.
    EXPECT_TRUE(ui->exists(withText("+$0 USD")));
    // Two of the three rewards have no description.
    EXPECT_EQ(ui->count(withKey("referrals.reward_fallback")), 2u);
    EXPECT_TRUE(ui->exists(withKey("referrals.how_it_works_body")));
}

TEST_F(ReferralsViewTest, TheTierCardShowsWhatItHas) {
    struct Case {
        std::string tiers;
        bool nextRow, bar;
        double barValue;
    };
    // The next tier's row needs a positive number of referrals to go; 0 or an absent number hides
    // it. The bar also needs that tier's minimum, found by exact name ("Gold" doesn't match
    // "gold") and above 0, as it is the divisor. The fraction is (minimum - to go) / minimum: 3 to
    // go of 10 gives 0.7, while 12 to go of 10 would give -0.2 and is held at 0.
    const std::vector<Case> cases = {
        {R"({"next_tier": "gold", "referrals_to_next": 0})", false, false, 0},
        {R"({"next_tier": "gold"})", false, false, 0},
        {R"({"next_tier": "gold", "referrals_to_next": 3, "tiers": {"Gold": {"min_referrals": 10}}})", true, false, 0},
        {R"({"next_tier": "gold", "referrals_to_next": 3, "tiers": {"gold": {"min_referrals": 0}}})", true, false, 0},
        {R"({"next_tier": "gold", "referrals_to_next": 12, "tiers": {"gold": {"min_referrals": 10}}})", true, true, 0},
        {R"({"next_tier": "gold", "referrals_to_next": 3, "tiers": {"gold": {"min_referrals": 10}}})", true, true, 0.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tiers);
        // Drops the screen of the case before, so that open() loads a new one with this case's
        // tiers.
        ui.reset();
        app.server->onData("GET", "/api/referrals/tiers", c.tiers);
        open();
        EXPECT_TRUE(ui->exists(withKey("referrals.current_tier")));
        EXPECT_EQ(ui->exists(withKey("referrals.next_tier")), c.nextRow);
        EXPECT_EQ(ui->exists(ofKind(ViewKind::progress)), c.bar);
        if (c.bar) EXPECT_DOUBLE_EQ(barFraction(), c.barValue);
    }
}

TEST_F(ReferralsViewTest, WhenEverythingFailsTheErrorStateRetries) {
    failAllLoads();
    open();
    EXPECT_TRUE(ui->exists(withText("Couldn't load referrals. Pull to retry.")));
    EXPECT_FALSE(ui->exists(withKey("referrals.your_code")));
    SetUp();  // the answers come back
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withText("MIA-42")));
    EXPECT_FALSE(ui->exists(withText("Couldn't load referrals. Pull to retry.")));

    // The hub is on screen by now, and a refresh in which everything fails replaces it with the
    // error state instead of keeping the old content.
    failAllLoads();
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Couldn't load referrals. Pull to retry.")));
    SetUp();
    // Pulling to refresh works from the error state too, not only the Retry button.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("MIA-42")));
}

TEST_F(ReferralsViewTest, WithoutACodeTheHubStillShowsTheStats) {
    app.server->onError("GET", "/api/referrals/code", 500, "server_error", "down");
    open();
    EXPECT_TRUE(ui->exists(withText("…")));
    EXPECT_FALSE(ui->find(withKey("referrals.copy_code")).isEnabled());
    EXPECT_FALSE(ui->find(withKey("referrals.invite_friend")).isEnabled());
    // One good answer among the seven is enough to keep the hub; the error state is for a complete
    // failure.
    EXPECT_FALSE(ui->exists(withKey("referrals.error_load")));
    EXPECT_TRUE(ui->exists(withText("2 joined")));
    EXPECT_TRUE(ui->exists(withText(ApiConfig::webBaseURL() + "join?ref=")));
    EXPECT_FALSE(ui->exists(withKey("referrals.share_invite")));
    // There are two of these buttons: the first belongs to the profile link, which did load, and
    // the second to the invite link.
    ui->tap(withText("Copy link").nth(1));
    EXPECT_EQ(Pasteboard::general().string(), ApiConfig::webBaseURL() + "join?ref=");
}

TEST_F(ReferralsViewTest, WithOnlyTheCodeEveryOtherPartIsEmpty) {
    // Starts at 1 to spare the code, the first path in the list.
    for (std::size_t i = 1; i < loadPaths.size(); ++i) app.server->onError("GET", loadPaths[i], 500, "server_error", "down");
    open();
    EXPECT_TRUE(ui->exists(withText("MIA-42")));
    // The user call has failed too, so the currency falls back to CAD and the total to 0.
    EXPECT_TRUE(ui->exists(withText("$0 CAD")));
    EXPECT_TRUE(ui->exists(withText("0 joined")));
    EXPECT_TRUE(ui->exists(withText("—")));
    EXPECT_FALSE(ui->exists(withKey("referrals.current_tier")));
    EXPECT_FALSE(ui->exists(withKey("referrals.share_profile_title")));
    EXPECT_FALSE(ui->exists(withKey("referrals.recent_invites")));
    EXPECT_FALSE(ui->exists(withKey("referrals.rewards_history")));
    // The server's own text for a failed load isn't shown.
    EXPECT_FALSE(ui->exists(withText("down")));
}

TEST_F(ReferralsViewTest, AReloadEmptiesThePartWhoseCallFailed) {
    open();
    EXPECT_TRUE(ui->exists(withKey("referrals.recent_invites")));
    // Fails for one call only, so the rows are gone because this reload emptied them, not because
    // they never loaded.
    app.server->onError("GET", "/api/referrals/invites", 500, "server_error", "down", 1);
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withKey("referrals.recent_invites")));
    EXPECT_TRUE(ui->exists(withKey("referrals.rewards_history")));
}

TEST_F(ReferralsViewTest, CopyingPutsTheTextOnThePasteboardAndTheNoticeStays) {
    // A space and an ampersand would give away any escaping on the way to the pasteboard.
    app.server->onData("GET", "/api/referrals/code", R"({"referral_code": "A B&C"})");
    open();
    EXPECT_TRUE(ui->exists(withText(ApiConfig::webBaseURL() + "join?ref=A B&C")));
    ui->tap(withKey("referrals.copy_code"));
    EXPECT_EQ(Pasteboard::general().string(), "A B&C");
    EXPECT_TRUE(ui->exists(withText("Copied code to clipboard")));
    // The notice belongs to the last copy, and a reload doesn't clear it.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Copied code to clipboard")));
    ui->tap(withText("Copy link").nth(0));
    EXPECT_EQ(Pasteboard::general().string(), "https://tundo.test/p/mia");
    EXPECT_TRUE(ui->exists(withText("Copied link to clipboard")));
}

TEST_F(ReferralsViewTest, SharingTheInviteRecordsALinkInvitationPerTapAndTheProfileNothing) {
    open();
    ui->tap(withKey("referrals.share_profile_button"));
    EXPECT_EQ(ui->sharedItems(), std::vector<std::string>{"Hire me directly on Tundo: https://tundo.test/p/mia"});
    // Sharing the profile link is no invitation, so nothing is posted.
    EXPECT_EQ(invites(), 0);

    // A lasting error, so both posts below fail; the share sheet must open all the same and the
    // message must stay hidden.
    app.server->onError("POST", invitePath, 500, "server_error", "Ignored");
    ui->tap(withKey("referrals.share_invite"));
    ui->tap(withKey("referrals.share_invite"));
    const std::string text =
        "I'm using Tundo to get things done with neighbors. Join with my code MIA-42 and we both win: " + link();
    EXPECT_EQ(ui->sharedItems().back(), text);
    // One share of the profile and two of the invite.
    EXPECT_EQ(ui->sharedItems().size(), 3u);
    for (const auto& share : ui->shares()) EXPECT_EQ(share.subject, std::optional<std::string>("Join me on Tundo"));
    // Two taps record two invitations; the hub doesn't merge them.
    EXPECT_EQ(invites(), 2);
    EXPECT_EQ(body("POST", invitePath), R"({"channel":"link"})");
    EXPECT_FALSE(ui->exists(withText("Ignored")));
    // Unlike an invitation by e-mail, sharing doesn't reload the hub.
    EXPECT_EQ(count("GET", "/api/referrals/code"), 1);
}

TEST_F(ReferralsViewTest, TheEmailInvitationTrimsSpacesAndReloadsAfterSuccess) {
    open();
    const auto field = withKey("referrals.email_placeholder");
    const auto send = withKey("common.send");
    EXPECT_FALSE(ui->find(send).isEnabled());
    // Spaces alone count as an empty field: no hint, but no sending either.
    ui->typeText(field, "   ");
    EXPECT_FALSE(ui->exists(withKey("auth.email_invalid")));
    EXPECT_FALSE(ui->find(send).isEnabled());
    ui->replaceText(field, "nope");
    EXPECT_TRUE(ui->exists(withKey("auth.email_invalid")));
    ui->replaceText(field, "  bo@example.com\t");
    ASSERT_TRUE(ui->find(send).isEnabled());

    app.server->onError("POST", invitePath, 409, "already_invited", "Already invited", 1);
    ui->tap(send);
    EXPECT_TRUE(ui->exists(withText("Already invited")));
    // After a refusal the field keeps the text exactly as typed; trimming applies to the address
    // sent, not to the input.
    EXPECT_EQ(ui->find(field).value(), "  bo@example.com\t");
    EXPECT_EQ(count("GET", "/api/referrals/code"), 1);

    app.server->onData("POST", invitePath, "{}");
    // Holding one load of the reload after the send keeps that reload open, so the state in
    // between can be checked.
    app.server->hold("GET", "/api/referrals/invites");
    ui->tap(send);
    EXPECT_EQ(body("POST", invitePath), R"({"channel":"email","invitee_contact":"bo@example.com"})");
    EXPECT_TRUE(ui->exists(withText("Invite sent")));
    EXPECT_EQ(ui->find(field).value(), "");
    // The field is already empty and the notice shown, but the button reads as sending until the
    // reload has ended.
    EXPECT_TRUE(ui->exists(withKey("common.sending")));
    app.server->release("GET", "/api/referrals/invites");
    ui->settle();
    EXPECT_FALSE(ui->exists(withKey("common.sending")));
    EXPECT_EQ(count("GET", "/api/referrals/code"), 2);
}

TEST_F(ReferralsViewTest, APastedLineBreakIsNoPartOfTheAddressSent) {
    open();
    // Pasted text can bring a line break into a field of one line, and it has to be trimmed like
    // the spaces.
    ui->replaceText(withKey("referrals.email_placeholder"), " bo@example.com\n");
    app.server->onData("POST", invitePath, "{}");
    ui->tap(withKey("common.send"));
    EXPECT_EQ(body("POST", invitePath), R"({"channel":"email","invitee_contact":"bo@example.com"})");
}

TEST_F(ReferralsViewTest, TheInviteSheetReloadsTheHubAfterASendButNotAfterCancel) {
    open();
    ui->tap(withKey("referrals.invite_friend"));
    EXPECT_EQ(ui->navigation().title, "Invite");
    ui->tap(withKey("common.cancel"));
    EXPECT_FALSE(ui->exists(withKey("referral_invite.title")));
    // Still the first load: closing the sheet without sending leaves the hub as it is.
    EXPECT_EQ(count("GET", "/api/referrals/code"), 1);

    ui->tap(withKey("referrals.invite_friend"));
    ui->pick(ofKind(ViewKind::picker).inTopLayer(), "Share link");
    app.server->onData("POST", invitePath, "{}");
    // The hub beneath has a Send button with the same key, so the search is limited to the sheet
    // on top.
    ui->tap(withKey("common.send").inTopLayer());
    EXPECT_TRUE(ui->presentations().size() <= 1u);
    EXPECT_FALSE(ui->exists(withKey("referral_invite.channel_section")));
    EXPECT_EQ(count("GET", "/api/referrals/code"), 2);
}
