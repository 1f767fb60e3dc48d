// How a user reaches every route inside the app: the screen and the control
// that open it. The drawers' links, the settings hub's rows and the screen
// links to the routes no menu lists are tapped here; the other screen links
// are each tested with their own screen, and routes that only an outside
// link opens are listed as such. No route is left without a way in.

#include "Tundo/Agreements/AgreementActionsView.h"
#include "Tundo/Earnings/EarningsView.h"
#include "Tundo/Help/HelpView.h"
#include "Tundo/HelperProfile/MySkillsView.h"
#include "Tundo/Payouts/TransactionDetailView.h"
#include "Tundo/Payouts/WalletView.h"
#include "Tundo/People/MyNeighborhoodView.h"
#include "Tundo/Referrals/ReferralsView.h"
#include "Tundo/Settings/SettingsView.h"
#include "Tundo/Shell/DeepLink.h"
#include "Tundo/Shell/LeftDrawer.h"
#include "Tundo/Shell/RightDrawer.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskDetailView.h"
#include "Tundo/Tasks/TaskListView.h"
#include "Tundo/Trust/BadgesView.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

#include <set>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Keeps one table that gives each route a way in, and tests the table against the app. Rows are
// picked by way: drawer links and settings rows are tapped on three screens that share a harness,
// app links go through DeepLink::route, and a further list taps links on single screens, each over
// its own server answers. The table must stay in the order of the route kinds, because the last
// test uses a kind as an index into it; the first test guards that order. In the tap tests, the
// route on top of the navigation path is the proof.
enum class Way {
    leftDrawer,   // a link of the main menu (its text)
    rightDrawer,  // a link of the helper menu (its text)
    settings,     // a row of the settings hub (its key)
    screen,       // a control of another screen, tested with that screen
    outsideLink,  // no screen links to it; an app link opens it
    none,         // no screen links to it, nor any app link
};

// The way decides how the control text is used. For the drawers and the settings hub it is the key
// to look up and tap, for an outside link it is the address handed to DeepLink::route, and for a
// screen it is a note that no test here reads.
struct Reach {
    // Compared whole for the tapped rows and the app links, so the sample must carry exactly the
    // data the link gives, such as tasks(2, std::nullopt) for Browse Tasks. For screen rows the
    // kind alone matters.
    Route route;
    Way way;
    std::string control;  // the text or key to tap; for the rest, where it is
};

// Built at the first call and then shared, so the reference stays good for the whole run. A new
// route goes in at the position of its kind, not at the end: one row out of place shifts the rows
// after it and fails the order test for them too.
const std::vector<Reach>& reaches() {
    static const std::vector<Reach> table = {
        {Route::welcome(), Way::screen, "the signed-out root"},
        {Route::login(), Way::screen, "welcome: Log in"},
        {Route::loginTwoFactor("c"), Way::screen, "login: a pending two-factor challenge shows the screen itself"},
        {Route::register_(), Way::screen, "welcome and login: Create account"},
        {Route::forgotPassword(), Way::screen, "login: Forgot password"},
        {Route::home(), Way::screen, "the signed-in root"},
        {Route::profile(), Way::leftDrawer, "Profile"},
        {Route::editProfile(), Way::settings, "settings.edit_profile"},
        {Route::changeRecoveryEmail(), Way::screen, "edit profile: the recovery e-mail row"},
        {Route::settings(), Way::leftDrawer, "Settings"},
        {Route::privacy(), Way::settings, "settings.privacy"},
        {Route::notifications(), Way::settings, "settings.notifications"},
        {Route::security(), Way::settings, "settings.security"},
        {Route::payoutMethods(), Way::settings, "settings.payout_methods"},
        {Route::paymentMethods(), Way::leftDrawer, "Payment Methods"},
        {Route::billingAddress(), Way::leftDrawer, "Billing Address"},
        {Route::connectedApps(), Way::leftDrawer, "Connected Apps"},
        {Route::savedSearches(), Way::leftDrawer, "Saved Searches"},
        {Route::language(), Way::settings, "settings.language"},
        {Route::theme(), Way::settings, "settings.theme"},
        {Route::emailSettings(), Way::settings, "settings.email_settings"},
        {Route::support(), Way::settings, "settings.support"},
        {Route::twoFactor(), Way::settings, "settings.two_factor"},
        {Route::neighborhood(), Way::settings, "settings.neighborhood"},
        {Route::neighborhoodSelector(false), Way::screen, "my neighborhood: Browse all neighborhoods"},
        {Route::blockedUsers(), Way::settings, "settings.blocked_users"},
        {Route::tasks(2, std::nullopt), Way::rightDrawer, "Browse Tasks"},
        {Route::taskDetail("t1"), Way::screen, "task rows of the lists, home, search, offers and the schedule"},
        {Route::editTask("t1"), Way::screen, "task detail (owner): Edit task"},
        {Route::createTask(""), Way::leftDrawer, "home.post_task"},
        {Route::myTasks(), Way::leftDrawer, "My Tasks"},
        {Route::activeRequests(), Way::rightDrawer, "My Requests"},
        {Route::buyerInProgress(), Way::leftDrawer, "In Progress"},
        {Route::activeJobs(), Way::rightDrawer, "Active Jobs"},
        {Route::mySchedule(), Way::rightDrawer, "Schedule"},
        {Route::jobHistory(), Way::rightDrawer, "Completed"},
        {Route::taskHistory(), Way::leftDrawer, "History"},
        {Route::agreements(), Way::screen, "task detail (owner): View agreements"},
        {Route::agreementDetail("a1"), Way::screen, "agreements: a row"},
        {Route::openDispute("a1"), Way::screen, "agreement actions: Open a dispute"},
        {Route::disputeDetail("a1"), Way::screen, "agreement actions and a disputed agreement's card: View dispute"},
        // The offer notifications' link; a task's View offers opens that task's offers in place.
        {Route::offers(), Way::outsideLink, "tundo://offers"},
        {Route::quickOffers(), Way::rightDrawer, "Quick Offers"},
        {Route::directInvoices(), Way::screen, "home: the invoices card"},
        {Route::createDirectInvoice(), Way::screen, "direct invoices: the create button"},
        {Route::directInvoiceQr("i1"), Way::screen, "direct invoices: a row; invoice creation once sent"},
        {Route::directInvoiceDetail("i1"), Way::screen, "task list history: an outside invoice card"},
        {Route::helpers(), Way::leftDrawer, "Find Helpers"},
        {Route::helperProfile("h1"), Way::screen, "helper rows of the directory, saved and preferred helpers, neighbours, home"},
        {Route::mySkills(), Way::rightDrawer, "Skills & Rates"},
        {Route::availability(), Way::rightDrawer, "Availability"},
        {Route::savedHelpers(), Way::leftDrawer, "Saved Helpers"},
        {Route::preferredHelpers(), Way::screen, "saved helpers: the preferred helpers link"},
        {Route::helperRoles(), Way::rightDrawer, "Helper Roles"},
        {Route::guaranteeFund(), Way::rightDrawer, "Guarantee Fund"},
        {Route::feeBreakdown(), Way::rightDrawer, "Fee Breakdown"},
        {Route::matchingTasks(), Way::rightDrawer, "Matching Tasks"},
        {Route::helperProfileBuilder(), Way::screen, "my skills: Helper profile"},
        {Route::referralCampaigns(), Way::screen, "referrals: Referral campaigns"},
        {Route::userAnalytics(), Way::screen, "earnings: Analytics"},
        {Route::search(), Way::leftDrawer, "Search"},
        {Route::conversations(), Way::outsideLink, "tundo://inbox"},
        {Route::chat("c1"), Way::screen, "conversations: a row"},
        {Route::conversationBootstrap("u1", std::nullopt), Way::screen, "helper profile: Message"},
        {Route::wallet(), Way::leftDrawer, "Balance"},
        {Route::earnings(), Way::rightDrawer, "Earnings"},
        {Route::expenses(), Way::rightDrawer, "Expenses"},
        {Route::emergency(), Way::leftDrawer, "Emergency"},
        {Route::teams(), Way::rightDrawer, "Teams"},
        {Route::payoutsList(), Way::rightDrawer, "Payouts"},
        {Route::transactions(), Way::rightDrawer, "Transactions"},
        {Route::transactionDetail("x1"), Way::screen, "wallet and transactions: a row"},
        {Route::receipts(), Way::screen, "wallet: Receipts"},
        {Route::receiptDetail("r1"), Way::screen, "transaction detail: the receipt link"},
        {Route::requestRefund("a1"), Way::screen, "transaction detail of a payment: Request refund"},
        {Route::changePassword(), Way::outsideLink, "tundo://settings/password"},
        {Route::packages(), Way::screen, "my skills: Packages"},
        {Route::recurringTasks(), Way::screen, "task list: the recurring tasks button"},
        {Route::neighbors(), Way::leftDrawer, "Neighbors"},
        {Route::circles(), Way::leftDrawer, "Circles"},
        {Route::circleDetail("k1"), Way::screen, "circles: a row"},
        {Route::vouches(), Way::rightDrawer, "Vouches"},
        {Route::friends(FriendsTab::friends), Way::leftDrawer, "People"},
        {Route::reviews(), Way::rightDrawer, "Reviews"},
        {Route::referrals(), Way::leftDrawer, "Referrals"},
        {Route::subscription(), Way::leftDrawer, "Subscription"},
        {Route::verification(), Way::rightDrawer, "Verification"},
        {Route::leaderboard(), Way::screen, "badges: Leaderboard"},
        {Route::badges(), Way::outsideLink, "tundo://badges"},
        {Route::email(), Way::leftDrawer, "Inbox"},
        {Route::emailDetail("e1"), Way::screen, "home: a message of the mail card"},
        {Route::announcements(), Way::leftDrawer, "Announcements"},
        {Route::feedback(), Way::settings, "settings.send_feedback"},
        {Route::features(), Way::screen, "help: Features"},
        {Route::help(), Way::settings, "settings.help"},
        {Route::supportTickets(), Way::screen, "support and feedback: the tickets link"},
        {Route::supportTicketDetail("s1"), Way::screen, "support tickets: a row"},
        {Route::paymentsPolicy(), Way::settings, "settings.payments_policy"},
        {Route::privacyPolicy(), Way::settings, "settings.privacy_policy"},
        {Route::terms(), Way::settings, "settings.terms"},
        {Route::myNeighborhood(), Way::leftDrawer, "My Neighborhood"},
        {Route::communityFeed(), Way::leftDrawer, "Community Feed"},
        {Route::communityPostDetail("p1"), Way::screen, "community feed, search and tag feed: a post"},
        {Route::communityComposer(std::nullopt), Way::screen, "community feed: Create post"},
        {Route::communityTagFeed("garden"), Way::screen, "community feed: a trending tag"},
        {Route::communitySearch(), Way::screen, "community feed: Search community"},
        {Route::communityAdmin(), Way::screen, "community feed (moderators): Community moderation"},
    };
    return table;
}

// Returns copies in table order. A way that no row uses gives an empty list, so loops over it
// simply do not run; that is the case for none as the table stands.
std::vector<Reach> reachesBy(Way way) {
    std::vector<Reach> out;
    for (const auto& r : reaches())
        if (r.way == way) out.push_back(r);
    return out;
}

} // namespace

TEST(RouteReachability, EveryRouteIsListedOnceInRouteOrder) {
    // Stops on a wrong count, since comparing positions would then report a string of follow-on
    // failures.
    ASSERT_EQ(reaches().size(), Route::caseCount);
    // With the size checked, matching row i to kind i proves that each kind is there exactly once:
    // a repeated row would sit where another kind belongs and fail at that position.
    for (std::size_t i = 0; i < reaches().size(); ++i)
        EXPECT_EQ(std::size_t(reaches()[i].route.kind()), i) << describe(reaches()[i].route);
    // Collects the names instead of just counting them, so a failure prints which routes have no
    // way in.
    std::vector<std::string> unreachable;
    for (const auto& r : reachesBy(Way::none)) unreachable.push_back(std::string(caseName(r.route.kind())));
    EXPECT_EQ(unreachable, std::vector<std::string>{}) << "every route has a way in";
}

TEST(RouteReachability, DrawerLinksAndSettingsRowsOpenTheirRoutes) {
    AppHarness app;
    app.signIn();
    // Both answers are set before the three screens are shown, since a screen may ask as soon as
    // it appears.
    app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
    app.server->onData("GET", "/api/auth/2fa/status", R"({"enabled": false})");
    // Every control is found by its text's key (the menus' keys are their English texts).
    struct Host {
        Way way;
        std::unique_ptr<ScreenDriver> ui;
    };
    // All three are shown at once over one harness, so a tap on any of them lands in the same
    // navigation path. Settings gets a navigation stack around it, while the drawers are shown by
    // themselves. The tall sizes leave room for the long lists.
    Host hosts[] = {
        {Way::leftDrawer, app.show(LeftDrawer(), {300, 2400})},
        {Way::rightDrawer, app.show(RightDrawer(), {300, 2400})},
        {Way::settings, app.showInStack(SettingsView{}, {390, 3000})},
    };
    // Counts the rows that got as far as the final check. If a host were dropped from the array,
    // its rows would be skipped in silence but for the sum at the end.
    std::size_t driven = 0;
    for (auto& host : hosts) {
        host.ui->settle();
        for (const auto& r : reachesBy(host.way)) {
            SCOPED_TRACE(describe(r.route) + " from " + r.control);
            // Emptied before each tap, so whatever is on the path afterwards comes from this row
            // and not from the one before.
            app.navigationPath->path = std::vector<Route>{};
            // Lets the screens take in the emptied path before the control is looked up.
            host.ui->settle();
            // A key can match more than one view on a screen; this settles for the first match.
            const auto control = withKey(r.control).first();
            // Even at these heights a row may lie outside the visible part, so it is scrolled into
            // view before the tap.
            host.ui->scrollTo(control);
            EXPECT_TRUE(host.ui->tap(control));
            // Stops here on an empty path, because calling back() on an empty vector is undefined.
            ASSERT_FALSE(app.navigationPath->path->empty());
            // Looks at the top alone, because the ways differ below it: a main menu link replaces
            // the stack, while a helper menu link pushes onto it. Both leave the chosen route
            // last.
            EXPECT_EQ(app.navigationPath->path->back(), r.route);
            ++driven;
        }
    }
    // Adds up the rows of the three ways that have a host; the other ways are covered by the tests
    // below or by the screens' own tests.
    EXPECT_EQ(driven, reachesBy(Way::leftDrawer).size() + reachesBy(Way::rightDrawer).size() + reachesBy(Way::settings).size());
}

TEST(RouteReachability, RoutesNoScreenLinksToOpenFromTheirAppLinks) {
    for (const auto& r : reachesBy(Way::outsideLink)) EXPECT_EQ(DeepLink::route(r.control), r.route) << r.control;
    // Nor does an app link lead to the screens no screen links to.
    for (const char* link : {"tundo://offers", "tundo://agreements/a1/dispute", "tundo://receipts", "tundo://leaderboard"}) {
        auto route = DeepLink::route(link);
        // A link may lead nowhere, and then there is no kind to compare.
        if (!route) continue;
        // Compares kinds and not whole routes, so an id inside a link, such as a1, plays no part.
        for (const auto& r : reachesBy(Way::none)) EXPECT_NE(route->kind(), r.route.kind()) << link;
    }
}

// The screens' links to the routes no menu lists, each tapped on its screen
// over the server's answers that screen needs.
TEST(RouteReachability, ScreenLinksOpenTheRoutesNoMenuLists) {
    // The answers and the screen are functions because they have to wait for the harness of their
    // own pass: the answers need its server, and the view is built after they are set.
    struct Link {
        const char* name;
        Route route;
        std::function<void(FakeServer&)> answers;
        std::function<View()> screen;
        std::string control;  // a key of its text or label
    };
    // The payment has its own id x1 and belongs to agreement a1. The refund row expects
    // requestRefund("a1"), so the link must pass on the agreement's id and not the transaction's.
    const std::string payment = R"({"transaction": {"id": "x1", "type": "payment", "amount": -45, "currency": "USD",
                                   "related_agreement_id": "a1"}})";
    // The agreement sits inside the task's answer. The dispute link on its card must carry the
    // agreement's id a1, not the task's t1, so the two ids are kept different.
    const std::string disputedTask = R"({"task": {"id": "t1", "title": "Fix the fence", "status": "disputed"}, "is_owner": true,
        "agreement": {"id": "a1", "status": "disputed", "dispute": {"status": "open", "reason": "Not done"}}})";
    // Goes through the app's own decoder, so the view gets the agreement in the form that JSON
    // from the server would have.
    auto agreement = [](const std::string& json) { return TundoCoders::decode<AgreementDocument>(json); };
    // A new link needs a row here and the way screen in the table above, or the cross-check in the
    // loop fails.
    const std::vector<Link> links = {
        {"selector from my neighbourhood", Route::neighborhoodSelector(false),
         [](FakeServer& s) { s.onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})"); }, [] { return View(MyNeighborhoodView()); },
         "my_neighborhood.browse_all"},
        {"dispute form from the actions", Route::openDispute("a1"), [](FakeServer&) {},
         [agreement] { return View(AgreementActionsView(agreement(R"({"id": "a1", "status": "in_progress"})"), true)); }, "dispute.open.title"},
        {"dispute from the actions", Route::disputeDetail("a1"), [](FakeServer&) {},
         [agreement] {
             // This agreement already has a dispute, so its actions must offer to view it; the one
             // in the row before has none and offers the form to open one.
             return View(AgreementActionsView(agreement(R"({"id": "a1", "status": "completed", "dispute": {"status": "resolved"}})"), false));
         },
         "agreement.view_dispute"},
        {"dispute from the disputed agreement's card", Route::disputeDetail("a1"),
         [disputedTask](FakeServer& s) {
             // The detail screen takes its content from this answer, and the suggestions beside it
             // are left empty so that they add nothing to the page.
             s.onData("GET", "/api/tasks/t1/detail", disputedTask);
             s.onData("GET", "/api/search/bundle-suggestions/t1", R"({"suggestions": []})");
         },
         [] { return View(TaskDetailView("t1", std::nullopt)); }, "agreement.view_dispute"},
        {"profile builder from my skills", Route::helperProfileBuilder(),
         [](FakeServer& s) { s.onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})"); }, [] { return View(MySkillsView()); },
         "helper_profile.title"},
        {"packages from my skills", Route::packages(),
         [](FakeServer& s) { s.onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})"); }, [] { return View(MySkillsView()); },
         "packages.title"},
        {"campaigns from referrals", Route::referralCampaigns(),
         [](FakeServer& s) { s.onData("GET", "/api/referrals/code", R"({"referral_code": "MIA-42"})"); },
         [] { return View(ReferralsView()); }, "referral_campaigns.title"},
        {"analytics from earnings", Route::userAnalytics(),
         [](FakeServer& s) { s.onData("GET", "/api/users/me/wallet", R"({"summaries": {"CAD": {"total_earned": 12}}})"); },
         [] { return View(EarningsView()); }, "analytics.title"},
        {"receipts from the wallet", Route::receipts(),
         [](FakeServer& s) {
             // A balance and no transactions: the receipts link must be there without any payment
             // in the list.
             s.onData("GET", "/api/users/me/wallet", R"({"balances": {"CAD": {"available_balance": 10}}})");
             s.onData("GET", "/api/transactions", R"({"transactions": []})");
         },
         [] { return View(WalletView()); }, "wallet.receipts"},
        {"refund from a payment", Route::requestRefund("a1"), [payment](FakeServer& s) { s.onData("GET", "/api/transactions/x1", payment); },
         [] { return View(TransactionDetailView("x1")); }, "refund.title"},
        {"recurring tasks from the task list", Route::recurringTasks(), [](FakeServer&) {}, [] { return View(TaskListView(0, std::nullopt)); },
         "recurring.title"},
        {"leaderboard from the badges", Route::leaderboard(),
         [](FakeServer& s) {
             // No badges at all, neither in the list nor for the user, and the leaderboard link
             // must still be offered.
             s.onData("GET", "/api/badges", R"({"badges": []})");
             s.onData("GET", "/api/badges/mine", R"({})");
         },
         [] { return View(BadgesView()); }, "leaderboard.title"},
        {"features from help", Route::features(), [](FakeServer& s) { s.onData("GET", "/api/help/faq", R"({"items": []})"); },
         [] { return View(HelpView()); }, "features.title"},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        // The table says so too.
        EXPECT_EQ(reaches()[std::size_t(link.route.kind())].way, Way::screen);
        // A new harness for each link gives an empty path and a server without the last row's
        // answers; several rows answer the same user request, and a leftover would hide a missing
        // one.
        AppHarness app;
        app.signIn();
        // Has to come before the screen is shown, as its first loads would otherwise miss these
        // answers.
        link.answers(*app.server);
        // The height gives long screens room, and the stack gives the view the navigation
        // surroundings it has in the app.
        auto ui = app.showInStack(link.screen(), {390, 3000});
        // Some controls depend on what was loaded, such as the refund link of a payment, so the
        // loads must finish before the search.
        ui->settle();
        const auto control = withKey(link.control).first();
        ui->scrollTo(control);
        // The tap's own result is checked as well, which tells a control that could not be tapped
        // from one that led to the wrong place.
        EXPECT_TRUE(ui->tap(control));
        // Gives work started by the tap time to finish before the path is read.
        ui->settle();
        // Ends the test when nothing was opened, since back() on the next line needs at least one
        // route.
        ASSERT_FALSE(app.navigationPath->path->empty());
        // Compares the data too: openDispute("a1") with another id, or a neighborhoodSelector with
        // true instead of false, would fail here although the kind is right.
        EXPECT_EQ(app.navigationPath->path->back(), link.route);
    }
}
