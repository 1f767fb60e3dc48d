// How a user reaches every route inside the app: the screen and the control
// that open it. The drawers' links and the settings hub's rows are tapped
// here; the other ways in are each tested with their own screen, and routes
// that no screen links to are listed as such (an outside link, or nothing).

#include "Tundo/Settings/SettingsView.h"
#include "Tundo/Shell/DeepLink.h"
#include "Tundo/Shell/LeftDrawer.h"
#include "Tundo/Shell/RightDrawer.h"
#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

#include <set>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

enum class Way {
    leftDrawer,   // a link of the main menu (its text)
    rightDrawer,  // a link of the helper menu (its text)
    settings,     // a row of the settings hub (its key)
    screen,       // a control of another screen, tested with that screen
    outsideLink,  // no screen links to it; an app link opens it
    none,         // no screen links to it, nor any app link
};

struct Reach {
    Route route;
    Way way;
    std::string control;  // the text or key to tap; for the rest, where it is
};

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
        {Route::neighborhoodSelector(true), Way::none, ""},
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
        {Route::openDispute("a1"), Way::none, ""},
        {Route::disputeDetail("a1"), Way::none, ""},
        {Route::offers(), Way::none, ""},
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
        {Route::helperProfileBuilder(), Way::none, ""},
        {Route::referralCampaigns(), Way::none, ""},
        {Route::userAnalytics(), Way::none, ""},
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
        {Route::receipts(), Way::none, ""},
        {Route::receiptDetail("r1"), Way::screen, "transaction detail: the receipt link"},
        {Route::requestRefund("a1"), Way::none, ""},
        {Route::changePassword(), Way::none, ""},
        {Route::packages(), Way::none, ""},
        {Route::recurringTasks(), Way::none, ""},
        {Route::neighbors(), Way::leftDrawer, "Neighbors"},
        {Route::circles(), Way::leftDrawer, "Circles"},
        {Route::circleDetail("k1"), Way::screen, "circles: a row"},
        {Route::vouches(), Way::rightDrawer, "Vouches"},
        {Route::friends(FriendsTab::friends), Way::leftDrawer, "People"},
        {Route::reviews(), Way::rightDrawer, "Reviews"},
        {Route::referrals(), Way::leftDrawer, "Referrals"},
        {Route::subscription(), Way::leftDrawer, "Subscription"},
        {Route::verification(), Way::rightDrawer, "Verification"},
        {Route::leaderboard(), Way::none, ""},
        {Route::badges(), Way::outsideLink, "tundo://badges"},
        {Route::email(), Way::leftDrawer, "Inbox"},
        {Route::emailDetail("e1"), Way::screen, "home: a message of the mail card"},
        {Route::announcements(), Way::leftDrawer, "Announcements"},
        {Route::feedback(), Way::settings, "settings.send_feedback"},
        {Route::features(), Way::none, ""},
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

std::vector<Reach> reachesBy(Way way) {
    std::vector<Reach> out;
    for (const auto& r : reaches())
        if (r.way == way) out.push_back(r);
    return out;
}

} // namespace

TEST(RouteReachability, EveryRouteIsListedOnceInRouteOrder) {
    ASSERT_EQ(reaches().size(), Route::caseCount);
    for (std::size_t i = 0; i < reaches().size(); ++i)
        EXPECT_EQ(std::size_t(reaches()[i].route.kind()), i) << describe(reaches()[i].route);
    std::vector<std::string> unreachable;
    for (const auto& r : reachesBy(Way::none)) unreachable.push_back(std::string(caseName(r.route.kind())));
    // No screen names a way to these; the route dispatcher still builds each.
    EXPECT_EQ(unreachable, (std::vector<std::string>{"neighborhoodSelector", "openDispute", "disputeDetail", "offers",
                                                     "helperProfileBuilder", "referralCampaigns", "userAnalytics", "receipts",
                                                     "requestRefund", "changePassword", "packages", "recurringTasks",
                                                     "leaderboard", "features"}));
}

TEST(RouteReachability, DrawerLinksAndSettingsRowsOpenTheirRoutes) {
    AppHarness app;
    app.signIn();
    app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
    app.server->onData("GET", "/api/auth/2fa/status", R"({"enabled": false})");
    // Every control is found by its text's key (the menus' keys are their English texts).
    struct Host {
        Way way;
        std::unique_ptr<ScreenDriver> ui;
    };
    Host hosts[] = {
        {Way::leftDrawer, app.show(LeftDrawer(), {300, 2400})},
        {Way::rightDrawer, app.show(RightDrawer(), {300, 2400})},
        {Way::settings, app.showInStack(SettingsView{}, {390, 3000})},
    };
    std::size_t driven = 0;
    for (auto& host : hosts) {
        host.ui->settle();
        for (const auto& r : reachesBy(host.way)) {
            SCOPED_TRACE(describe(r.route) + " from " + r.control);
            app.navigationPath->path = std::vector<Route>{};
            host.ui->settle();
            const auto control = withKey(r.control).first();
            host.ui->scrollTo(control);
            EXPECT_TRUE(host.ui->tap(control));
            ASSERT_FALSE(app.navigationPath->path->empty());
            EXPECT_EQ(app.navigationPath->path->back(), r.route);
            ++driven;
        }
    }
    EXPECT_EQ(driven, reachesBy(Way::leftDrawer).size() + reachesBy(Way::rightDrawer).size() + reachesBy(Way::settings).size());
}

TEST(RouteReachability, RoutesNoScreenLinksToOpenFromTheirAppLinks) {
    for (const auto& r : reachesBy(Way::outsideLink)) EXPECT_EQ(DeepLink::route(r.control), r.route) << r.control;
    // Nor does an app link lead to the screens no screen links to.
    for (const char* link : {"tundo://offers", "tundo://agreements/a1/dispute", "tundo://receipts", "tundo://leaderboard"}) {
        auto route = DeepLink::route(link);
        if (!route) continue;
        for (const auto& r : reachesBy(Way::none)) EXPECT_NE(route->kind(), r.route.kind()) << link;
    }
}
