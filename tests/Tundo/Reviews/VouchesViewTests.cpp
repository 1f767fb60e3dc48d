// The vouches screen: its loads and lists, the status chips, the request
// cards with approve and decline, and the detail sheet with vouch back and
// withdraw.

#include "Tundo/Reviews/VouchesView.h"

#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Checks the vouches screen, first its static rules on plain values and then the whole view
// against a scripted server. A load consists of two requests, vouches and incoming requests, and
// both must succeed before a list changes. Actions differ in how they update the screen: approving
// and vouching back load again, while declining and withdrawing remove the entry locally, which
// the tests tell apart by counting loads. Answers have to be registered before the tap or the
// showing that triggers them.
constexpr const char* minePath = "/api/vouches/mine";
constexpr const char* requestsPath = "/api/vouches/requests/incoming";

// v2 has no status and v4 spells it "Active". The first counts as active and the second matches no
// chip, so the two must stay different for the filter tests to mean anything.
const std::string someVouches = R"({
  "received": [
    {"id":"v1","voucher_id":"u9","note":"Great neighbor","status":"active","other_user_name":"Mary Jane Smith","created_at":"2024-05-01T10:00:00Z"},
    {"id":"v2","other_user_name":"Cher","note":"","created_at":"2024-05"},
    {"id":"v3","status":"pending","other_user_name":"Bo Li"},
    {"id":"v4","status":"Active"}
  ],
  "given": [
    {"id":"g1","status":"withdrawn","other_user_name":"Tom Ford"},
    {"id":"g2","other_user_name":"Al Green"}
  ]})";

// Two of the three requests lack a usable name in different ways: q2 has no from_user, q3 has one
// made of spaces.
const std::string someRequests = R"({"requests":[
    {"id":"q1","status":"pending","from_user":{"display_name":"Ann Lee"},"message":"Please vouch"},
    {"id":"q2","status":"pending","message":""},
    {"id":"q3","status":"pending","from_user":{"display_name":"   "}}]})";

// Fills the struct by position: id is the first field and status the fifth. If the fields are
// reordered, this must follow, since neighbours of the same type would swap without a compile
// error.
VouchWithName vouch(std::optional<std::string> id, std::optional<std::string> status) {
    return VouchWithName{std::move(id), std::nullopt, std::nullopt, std::nullopt, std::move(status), std::nullopt, std::nullopt};
}

class VouchesTest : public ::testing::Test {
protected:
    AppHarness app;
    // Declared after the harness it comes from, so it is destroyed first.
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override { app.signIn(); }
    // Registers both answers before the view is shown, because showing it starts the load. The
    // defaults give four received, two given and three pending.
    void open(const std::string& vouches = someVouches, const std::string& requests = someRequests) {
        app.server->onData("GET", minePath, vouches);
        app.server->onData("GET", requestsPath, requests);
        ui = app.showInStack(VouchesView{}, {390, 2000});
        ui->settle();
    }
    void segment(const std::string& text) { ui->pick(ofKind(ViewKind::picker), text); }
    // Counts requests for the vouch lists, one per load, so 1 means that nothing was reloaded
    // after the first showing.
    int loads() const { return app.server->count("GET", minePath); }
};

} // namespace

// A name of two or more words becomes the first word plus the initial of the last; middle names
// and extra blanks drop out. A single word comes back untouched, even with its surrounding spaces.
// The initial is a whole character, so the two-byte É is not split.
TEST(VouchesRules, PrivacyNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Mary Jane Smith", "Mary S."}, {"Cher", "Cher"}, {"  Ann   Lee\t", "Ann L."}, {"  Bo ", "  Bo "},
        {"Zoë Édith", "Zoë É."}, {"", ""},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(VouchesView::privacyName(name), shown) << name;
}

// Segment 0 picks the received list and 1 the given one, then the chip filters by exact status. A
// missing status passes as active, so that chip gives "ab"; "Active" with a capital is found under
// all but not there.
TEST(VouchesRules, TheListOfASegmentAndChip) {
    using F = VouchesView::StatusFilter;
    const std::vector<VouchWithName> received = {vouch("a", "active"), vouch("b", std::nullopt), vouch("c", "pending"),
                                                 vouch("d", "Active"), vouch("e", "withdrawn")};
    const std::vector<VouchWithName> given = {vouch("g", "withdrawn")};
    auto idsOf = [](const std::vector<VouchWithName>& list) {
        std::string out;
        for (const auto& v : list) out += *v.id;
        return out;
    };
    EXPECT_EQ(idsOf(VouchesView::currentList(received, given, 0, F::all)), "abcde");
    EXPECT_EQ(idsOf(VouchesView::currentList(received, given, 0, F::active)), "ab");
    EXPECT_EQ(idsOf(VouchesView::currentList(received, given, 0, F::pending)), "c");
    EXPECT_EQ(idsOf(VouchesView::currentList(received, given, 0, F::withdrawn)), "e");
    EXPECT_EQ(idsOf(VouchesView::currentList(received, given, 1, F::withdrawn)), "g");
    EXPECT_EQ(VouchesView::availableCount(0), 10);
    // Ten vouches minus those given, and not below zero: 12 given still leaves 0.
    EXPECT_EQ(VouchesView::availableCount(10), 0);
    EXPECT_EQ(VouchesView::availableCount(12), 0);
    EXPECT_EQ(VouchesView::filterFromRawValue("withdrawn"), F::withdrawn);
    // Parsing is exact as well; a wrong case, an empty string or an unknown word gives no filter
    // instead of a default.
    for (const char* raw : {"Withdrawn", "", "any"}) EXPECT_EQ(VouchesView::filterFromRawValue(raw), std::nullopt) << raw;
}

TEST_F(VouchesTest, TheSpinnerShowsUntilTheFirstLoadAndAFailureOffersRetry) {
    app.server->hold("GET", minePath);
    // Registered while the path is held, so the spinner can be checked first and the failure
    // arrives on release.
    app.server->onError("GET", minePath, 500, "server_error", "Vouches are down");
    app.server->onData("GET", requestsPath, R"({"requests":[]})");
    ui = app.showInStack(VouchesView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(ui->navigation().title, "Vouches");
    app.server->release("GET", minePath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Vouches are down")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::picker)));
    EXPECT_FALSE(ui->exists(withKey("vouches.stat_received")));
    // Replaces the error before the retry. An empty object is a valid answer with no vouches, so
    // the empty text appears instead of the error.
    app.server->onData("GET", minePath, "{}");
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withKey("vouches.empty_received")));
}

// The vouches themselves arrive here, but the failed second request discards them: no card is
// shown, just the error.
TEST_F(VouchesTest, ARequestsFailureAlsoFailsTheLoadAndChangesNoList) {
    app.server->onData("GET", minePath, someVouches);
    app.server->onError("GET", requestsPath, 503, "unavailable", "Requests are down");
    ui = app.showInStack(VouchesView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Requests are down")));
    EXPECT_FALSE(ui->exists(withText("Mary S.")));
}

TEST_F(VouchesTest, EmptyAnswersShowZerosTenAvailableAndNoPendingSegment) {
    open("{}", R"({"requests":[]})");
    // The two zeros are received and given; the third figure, available, starts at 10.
    EXPECT_EQ(ui->count(withText("0")), 2u);
    EXPECT_TRUE(ui->exists(withText("10")));
    EXPECT_TRUE(ui->exists(withText("No vouches received yet.")));
    EXPECT_TRUE(ui->exists(withKey("vouches.empty_received_body")));
    EXPECT_FALSE(ui->exists(withKey("vouches.tab_pending")));
    EXPECT_TRUE(ui->exists(withLabel("No vouches")));
}

TEST_F(VouchesTest, TwelveGivenVouchesLeaveNoneAvailable) {
    std::string given;
    // Puts a comma before every entry but the first, which makes valid JSON with the ids g0 to
    // g11.
    for (int i = 0; i < 12; ++i) given += std::string(i ? "," : "") + R"({"id":"g)" + std::to_string(i) + R"("})";
    open(R"({"given":[)" + given + "]}", R"({"requests":[]})");
    EXPECT_EQ(ui->count(withText("0")), 2u);  // received and available
    EXPECT_TRUE(ui->exists(withText("12")));
}

TEST_F(VouchesTest, CardsShowPrivacyNamesStatusNotesAndDates) {
    open();
    EXPECT_TRUE(ui->exists(withText("Received (4)")));
    EXPECT_TRUE(ui->exists(withText("Given (2)")));
    EXPECT_TRUE(ui->exists(withText("Pending (3)")));
    EXPECT_TRUE(ui->exists(withText("Mary S.")));
    EXPECT_TRUE(ui->exists(withText("\u201CGreat neighbor\u201D")));
    // The date is the start of the raw timestamp, cut before the T, with no localised form.
    EXPECT_TRUE(ui->exists(withText("2024-05-01")));
    EXPECT_TRUE(ui->exists(withText("2024-05")));  // shorter than a date: whole
    EXPECT_TRUE(ui->exists(withText("Neighbor")));  // no name
    EXPECT_EQ(ui->count(containingText("\u201C")), 1u);  // an empty note shows no line
    // After the Active chip: Mary's pill, then Cher's, whose missing status reads as active in the muted colour.
    const auto active = withText(StatusFormatting::label("active"));
    EXPECT_EQ(ui->find(active.nth(1)).foregroundStyle(), ShapeStyle(tundoSuccess()));
    EXPECT_EQ(ui->find(active.nth(2)).foregroundStyle(), ShapeStyle(tundoInkMuted()));
}

// The chosen chip holds across segments: Withdrawn empties the received list and, after the
// switch, finds the one withdrawn given vouch. A list emptied by a chip shows the same text as one
// with no vouches at all.
TEST_F(VouchesTest, ChipsFilterAndSurviveSegmentSwitchesButNotTheEmptyTexts) {
    open();
    ui->tap(withKey("vouches.status_active"));
    EXPECT_TRUE(ui->exists(withText("Mary S.")));
    EXPECT_TRUE(ui->exists(withText("Cher")));
    EXPECT_FALSE(ui->exists(withText("Bo L.")));
    EXPECT_FALSE(ui->exists(withText("Neighbor")));  // "Active" is no status of the chips
    ui->tap(withKey("vouches.status_withdrawn"));
    EXPECT_TRUE(ui->exists(withText("No vouches received yet.")));
    segment("Given (2)");
    EXPECT_TRUE(ui->exists(withText("Tom F.")));
    EXPECT_FALSE(ui->exists(withText("Al G.")));
    // The text colour tells which chip is selected: the chosen one uses the colour meant for a
    // primary background, the others plain ink.
    EXPECT_EQ(ui->find(withKey("vouches.status_withdrawn")).foregroundStyle(), ShapeStyle(tundoOnPrimary()));
    EXPECT_EQ(ui->find(withKey("common.all")).foregroundStyle(), ShapeStyle(tundoInk()));
}

TEST_F(VouchesTest, RequestCardsNameTheRequesterOrSomeone) {
    open();
    segment("Pending (3)");
    EXPECT_TRUE(ui->exists(withText("Ann L.")));
    EXPECT_TRUE(ui->exists(withText("\"Please vouch\"")));
    // The missing user and the blank name both fall back to "Someone".
    EXPECT_EQ(ui->count(withText("Someone")), 2u);
    // Requests quote their message in straight marks, vouch notes in curly ones. q1 alone has a
    // message; q2's is empty and draws no quotes.
    EXPECT_EQ(ui->count(containingText("\"")), 1u);
}

TEST_F(VouchesTest, ApprovingReloadsEverythingAndTheLastRequestReturnsToReceived) {
    open(someVouches, R"({"requests":[{"id":"q1","status":"pending","from_user":{"display_name":"Ann Lee"}}]})");
    segment("Pending (1)");
    app.server->onData("POST", "/api/vouches/requests/q1/approve", "{}");
    // Takes effect at the reload after the approval, which then finds no requests. The Pending
    // segment disappears, so the view has to leave it and return to Received.
    app.server->onData("GET", requestsPath, R"({"requests":[]})");
    ui->tap(withKey("vouches.approve"));
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(app.server->count("GET", requestsPath), 2);
    EXPECT_EQ(ui->find(withText("Vouch request approved")).foregroundStyle(), ShapeStyle(tundoPrimary()));
    EXPECT_FALSE(ui->exists(withKey("vouches.tab_pending")));
    EXPECT_TRUE(ui->exists(withText("Mary S.")));  // the received segment again
}

// The request goes from the list and from the segment's count, 3 to 2, without asking the server
// again.
TEST_F(VouchesTest, DecliningRemovesTheRequestWithoutAReload) {
    open();
    segment("Pending (3)");
    app.server->onData("POST", "/api/vouches/requests/q1/decline", "{}");
    ui->tap(withKey("friends.decline").first());
    EXPECT_FALSE(ui->exists(withText("Ann L.")));
    EXPECT_TRUE(ui->exists(withText("Vouch request declined")));
    EXPECT_TRUE(ui->exists(withText("Pending (2)")));
    EXPECT_EQ(loads(), 1);
}

TEST_F(VouchesTest, AFailedAnswerKeepsTheRequestAndRapidTapsEachSendACall) {
    open();
    segment("Pending (3)");
    app.server->onError("POST", "/api/vouches/requests/q1/approve", 409, "conflict", "Already answered");
    // Keeps the first call unanswered while the second tap lands, which shows that a running call
    // does not block the button. When both fail, the request stays in the list.
    app.server->hold("POST", "/api/vouches/requests/q1/approve");
    ui->tap(withKey("vouches.approve").first());
    ui->tap(withKey("vouches.approve").first());
    EXPECT_EQ(app.server->count("POST", "/api/vouches/requests/q1/approve"), 2);
    app.server->release("POST", "/api/vouches/requests/q1/approve");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Ann L.")));
    EXPECT_EQ(ui->find(withText("Already answered")).foregroundStyle(), ShapeStyle(tundoError()));
}

// Once vouches are on screen a refresh error stays silent, whereas on the first load it takes the
// place of the content.
TEST_F(VouchesTest, AFailedRefreshWhileVouchesShowChangesNothingVisible) {
    open();
    app.server->onError("GET", minePath, 500, "server_error", "Refresh failed");
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Refresh failed")));
    EXPECT_TRUE(ui->exists(withText("Mary S.")));
}

// The new vouch goes to the voucher_id of the opened one, with a fixed note. Success closes the
// sheet and loads the lists again.
TEST_F(VouchesTest, AReceivedVouchOffersVouchBackWhichClosesTheSheetAndReloads) {
    open();
    ui->tap(withText("Mary S."));
    ASSERT_EQ(ui->presentations().size(), 1u);
    EXPECT_EQ(ui->presentations()[0].detents, (std::vector<PresentationDetent>{PresentationDetent::medium()}));
    EXPECT_TRUE(ui->exists(withText("Created 2024-05-01").inTopLayer()));
    EXPECT_TRUE(ui->exists(withKey("vouches.vouch_back").inTopLayer()));

    app.server->onData("POST", "/api/vouches", "{}");
    // With the call held, the button can be seen in its working state. Its key changes along with
    // its text, so it has to be looked up as common.working.
    app.server->hold("POST", "/api/vouches");
    ui->tap(withKey("vouches.vouch_back").inTopLayer());
    EXPECT_TRUE(ui->exists(withKey("common.working").inTopLayer()));
    EXPECT_FALSE(ui->find(withKey("common.working").inTopLayer()).isEnabled());
    EXPECT_EQ(app.server->last("POST", "/api/vouches").body, R"({"user_id":"u9","note":"Vouching back"})");
    app.server->release("POST", "/api/vouches");
    ui->settle();
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("Vouch sent")));
    EXPECT_EQ(loads(), 2);
}

TEST_F(VouchesTest, AFailedVouchBackKeepsTheSheetOpen) {
    open();
    ui->tap(withText("Mary S."));
    app.server->onError("POST", "/api/vouches", 400, "limit", "No vouches left");
    ui->tap(withKey("vouches.vouch_back").inTopLayer());
    EXPECT_EQ(ui->presentations().size(), 1u);
    // The button is found under its first key again and enabled, so the working state ended with
    // the failure.
    EXPECT_TRUE(ui->find(withKey("vouches.vouch_back").inTopLayer()).isEnabled());
    EXPECT_TRUE(ui->exists(withText("No vouches left")));
}

// Success closes the sheet and takes the vouch out of the given list at once, bringing the count
// from 2 to 1.
TEST_F(VouchesTest, AGivenVouchOffersWithdrawWhichRemovesItAtOnce) {
    open();
    segment("Given (2)");
    ui->tap(withText("Tom F."));  // already withdrawn: still offered
    ASSERT_TRUE(ui->exists(withKey("vouches.withdraw").inTopLayer()));
    app.server->onData("DELETE", "/api/vouches/g1", "{}");
    ui->tap(withKey("vouches.withdraw").inTopLayer());
    EXPECT_EQ(app.server->count("DELETE", "/api/vouches/g1"), 1);
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("Vouch withdrawn")));
    EXPECT_TRUE(ui->exists(withText("Given (1)")));
    // Looks under All and under the chip of its old status, to show that the entry is really gone
    // and not just filtered out or marked withdrawn.
    for (const char* chip : {"common.all", "vouches.status_withdrawn"}) {
        ui->tap(withKey(chip));
        EXPECT_FALSE(ui->exists(withText("Tom F.")));
    }
    EXPECT_EQ(loads(), 1);
}

// Vouching back needs voucher_id and withdrawing needs id. With the field absent the tap sends no
// request and leaves the sheet open, which is why each half has to close it itself, once by the
// button and once by dismissing it.
TEST_F(VouchesTest, WithoutTheFieldItNeedsTheSheetsButtonDoesNothing) {
    open(R"({"received":[{"id":"v1","other_user_name":"No Voucher"}],"given":[{"other_user_name":"No Id"}]})",
         R"({"requests":[]})");
    ui->tap(withText("No V."));
    ui->tap(withKey("vouches.vouch_back").inTopLayer());
    ui->tap(withKey("common.close").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
    segment("Given (1)");
    ui->tap(withText("No I."));
    ui->tap(withKey("vouches.withdraw").inTopLayer());
    ui->dismissSheet();
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_EQ(app.server->count("POST", "/api/vouches"), 0);
    EXPECT_TRUE(app.server->requestsTo("DELETE", "/api/vouches/*").empty());
    EXPECT_FALSE(ui->exists(withKey("vouches.sent")));
}
