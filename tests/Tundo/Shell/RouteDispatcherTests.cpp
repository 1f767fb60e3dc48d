// Every route opens a screen: its own where the app has it, else the
// placeholder naming the route and its data.

#include "Tundo/Shell/RouteDispatcher.h"

#include "Tundo/Shell/RoutePlaceholderView.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Builds a sample route for each kind, opens it through the dispatcher and checks what comes up. A
// map from route kind to view type name decides the checks: a kind in the map must show that view,
// and a kind left out of it must show the placeholder. So giving a route its own screen also means
// adding it to the map. One signed-in harness serves the whole loop, and a last test follows a
// route's data into the form it opens.
std::vector<Route> everyRoute() {
    std::vector<Route> routes;
// Used for the cases whose factory takes no arguments, so a new one of these joins the list by
// itself.
#define TUNDO_TEST_PLAIN(name) routes.push_back(Route::name());
// Expands to nothing, because these factories need arguments that a macro cannot supply; their
// samples are written out by hand below.
#define TUNDO_TEST_DATA(name)
    // Applies the first macro to the plain cases and the second to those that carry data. Both are
    // undefined right after, so the names do not leak into the rest of the file.
    TUNDO_ROUTE_CASES(TUNDO_TEST_PLAIN, TUNDO_TEST_DATA)
#undef TUNDO_TEST_PLAIN
#undef TUNDO_TEST_DATA
    for (Route r : {Route::loginTwoFactor("ch-1"), Route::neighborhoodSelector(true), Route::tasks(2, "garden"),
                    Route::taskDetail(""), Route::editTask("t2"), Route::createTask("Fix the fence"),
                    Route::agreementDetail("a1"), Route::openDispute("a2"), Route::disputeDetail("a3"),
                    Route::directInvoiceQr("i1"), Route::directInvoiceDetail("i2"), Route::helperProfile("h1"),
                    Route::chat("c7"), Route::conversationBootstrap("u1", std::nullopt), Route::transactionDetail("x1"),
                    Route::receiptDetail("r1"), Route::requestRefund("a4"), Route::circleDetail("ci1"),
                    Route::friends(FriendsTab::requests), Route::emailDetail(""), Route::supportTicketDetail("s1"),
                    Route::communityPostDetail("p1"), Route::communityComposer("event"), Route::communityTagFeed("dogs")})
        routes.push_back(r);
    // The samples include thin data on purpose for the checks: taskDetail and emailDetail get an
    // empty id and must still open their own screens.
    return routes;
}

} // namespace

TEST(RouteDispatcher, EveryRouteOpensAScreen) {
    auto routes = everyRoute();
    // A set, so two samples of one kind count once and the comparison is about kinds, not about
    // how many routes were built.
    std::set<Route::Case> cases;
    for (const auto& r : routes) cases.insert(r.kind());
    // Catches a new case with data that has no sample in the list above. It stops the test, since
    // the loop below would pass without having opened that route.
    ASSERT_EQ(cases.size(), Route::caseCount);

    // The routes whose screens are in the app, by the screen's type name.
    const std::map<Route::Case, std::string> screens{
        {Route::Case::profile, "ProfileView"},          {Route::Case::editProfile, "EditProfileView"},
        {Route::Case::changeRecoveryEmail, "ChangeRecoveryEmailView"}, {Route::Case::settings, "SettingsView"},
        {Route::Case::privacy, "PrivacySettingsView"},  {Route::Case::security, "SecurityView"},
        {Route::Case::paymentMethods, "PaymentMethodsView"}, {Route::Case::billingAddress, "BillingAddressView"},
        {Route::Case::connectedApps, "ConnectedAppsView"}, {Route::Case::language, "LanguageSettingsView"},
        {Route::Case::theme, "ThemeSettingsView"},      {Route::Case::twoFactor, "TwoFactorView"},
        {Route::Case::createTask, "CreateTaskView"},    {Route::Case::feeBreakdown, "FeeBreakdownView"},
        {Route::Case::changePassword, "ChangePasswordView"}, {Route::Case::emailSettings, "EmailSettingsView"},
        {Route::Case::teams, "TeamsView"},              {Route::Case::circles, "CirclesView"},
        {Route::Case::circleDetail, "CircleDetailView"}, {Route::Case::email, "EmailView"},
        {Route::Case::emailDetail, "EmailView"},        {Route::Case::login, "LoginView"},
        {Route::Case::loginTwoFactor, "LoginTwoFactorView"}, {Route::Case::register_, "RegisterView"},
        {Route::Case::forgotPassword, "ForgotPasswordView"}, {Route::Case::home, "HomeView"},
        {Route::Case::offers, "OffersView"},            {Route::Case::quickOffers, "QuickOffersView"},
        {Route::Case::availability, "AvailabilityView"},
        {Route::Case::welcome, "WelcomeView"},
        {Route::Case::emergency, "EmergencyView"},
        {Route::Case::support, "SupportView"},
        {Route::Case::supportTickets, "SupportTicketsView"},
        {Route::Case::supportTicketDetail, "SupportTicketDetailView"},
        {Route::Case::help, "HelpView"},
        {Route::Case::feedback, "FeedbackView"},
        {Route::Case::terms, "TermsView"},
        {Route::Case::privacyPolicy, "PrivacyPolicyView"},
        {Route::Case::paymentsPolicy, "PaymentsPolicyView"},
        {Route::Case::features, "FeaturesView"},
        {Route::Case::agreements, "AgreementsView"},
        {Route::Case::agreementDetail, "AgreementDetailView"},
        {Route::Case::openDispute, "OpenDisputeView"},
        {Route::Case::disputeDetail, "DisputeDetailView"},
        {Route::Case::requestRefund, "RequestRefundView"},
        {Route::Case::guaranteeFund, "GuaranteeFundView"},
        {Route::Case::conversations, "ConversationsView"},
        {Route::Case::chat, "ChatView"},
        {Route::Case::conversationBootstrap, "ConversationBootstrapView"},
        {Route::Case::vouches, "VouchesView"},
        {Route::Case::wallet, "WalletView"},
        {Route::Case::transactions, "TransactionsView"},
        {Route::Case::transactionDetail, "TransactionDetailView"},
        {Route::Case::badges, "BadgesView"},
        {Route::Case::leaderboard, "LeaderboardView"},
        {Route::Case::verification, "VerificationView"},
        {Route::Case::reviews, "ReviewsView"},
        {Route::Case::mySchedule, "ScheduleView"},
        {Route::Case::helpers, "HelperListView"},
        {Route::Case::helperProfile, "HelperProfileView"},
        {Route::Case::savedHelpers, "SavedHelpersView"},
        {Route::Case::preferredHelpers, "PreferredHelpersView"},
        {Route::Case::createDirectInvoice, "CreateDirectInvoiceView"},
        {Route::Case::directInvoices, "DirectInvoicesView"},
        {Route::Case::directInvoiceQr, "DirectInvoiceQrView"},
        {Route::Case::directInvoiceDetail, "DirectInvoiceDetailView"},
        {Route::Case::earnings, "EarningsView"},
        {Route::Case::expenses, "ExpensesView"},
        {Route::Case::userAnalytics, "UserAnalyticsView"},
        {Route::Case::referralCampaigns, "ReferralCampaignsView"},
        {Route::Case::referrals, "ReferralsView"},
        {Route::Case::subscription, "SubscriptionView"},
        {Route::Case::helperProfileBuilder, "HelperProfileBuilderView"},
        {Route::Case::helperRoles, "HelperRolesView"},
        {Route::Case::mySkills, "MySkillsView"},
        {Route::Case::packages, "PackagesView"},
        {Route::Case::savedSearches, "SavedSearchesView"},
        {Route::Case::search, "SearchView"},
        {Route::Case::activeJobs, "ActiveJobsView"},
        {Route::Case::activeRequests, "ActiveRequestsView"},
        {Route::Case::buyerInProgress, "BuyerInProgressView"},
        {Route::Case::jobHistory, "JobHistoryView"},
        {Route::Case::taskHistory, "TaskHistoryView"},
        {Route::Case::taskDetail, "TaskDetailView"},
        {Route::Case::notifications, "NotificationSettingsView"},
        {Route::Case::announcements, "AnnouncementsView"},
        {Route::Case::communityFeed, "CommunityFeedView"},
        {Route::Case::communityPostDetail, "CommunityPostDetailView"},
        {Route::Case::communityComposer, "CommunityComposerView"},
        {Route::Case::communityAdmin, "CommunityAdminView"},
        {Route::Case::neighborhoodSelector, "NeighborhoodSelectorView"},
        {Route::Case::neighborhood, "NeighborhoodView"},
        {Route::Case::myNeighborhood, "MyNeighborhoodView"},
        {Route::Case::neighbors, "NeighborsView"},
        {Route::Case::friends, "FriendsView"},
        {Route::Case::blockedUsers, "BlockedUsersView"},
        {Route::Case::communitySearch, "CommunitySearchView"},
        {Route::Case::communityTagFeed, "CommunityTagFeedView"},
    };
    AppHarness app;
    app.signIn();
    // Set before the loop, because many of the screens are opened under the same sign-in. Requests
    // without an answer here are left to the harness; the checks look at which screen came up, not
    // at its loaded content.
    app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
    // A new driver is made for each route, while the harness and its signed-in session are shared
    // by them all.
    for (const auto& route : routes) {
        SCOPED_TRACE(describe(route));
        // The stack around the view supplies the navigation title that the placeholder checks read
        // further down.
        auto ui = app.show(NavigationStack(RouteDispatcher::view(route)));
        // Looks up by kind, not by the whole route, so the sample's data has no influence on which
        // screen is expected.
        if (auto screen = screens.find(route.kind()); screen != screens.end()) {
            // The dump names the views by their type, so renaming a view type means changing the
            // map as well. The dump is also printed on failure, to show what came up instead.
            EXPECT_NE(ui->dump().find(screen->second), std::string::npos) << ui->dump();
            // The second half of the check: the placeholder must be gone, not merely joined by the
            // real screen.
            EXPECT_FALSE(ui->exists(withIdentifier("route_placeholder.route")));
            // The checks below are for the placeholder alone.
            continue;
        }
        // Here the data does count: editTask("t2") has no entry in the map, so the placeholder
        // must show the full description of that route, as describe gives it.
        EXPECT_EQ(ui->find(withIdentifier("route_placeholder.route")).text(), describe(route));
        // The title is the bare case name, without the route's data.
        EXPECT_EQ(ui->navigation().title, std::string(caseName(route.kind())));
        // The menu button must be there for signed-in routes and absent for signed-out ones;
        // comparing the two booleans covers both directions in one line.
        EXPECT_EQ(ui->exists(withLabel("Menu")), !RoutePlaceholderView::isSignedOutRoute(route.kind()));
    }
}

// The loop above proves that the form opens, but not that it received the description; this
// follows the text into a field.
TEST(RouteDispatcher, TheTaskFormOpensWithTheRoutesDescription) {
    AppHarness app;
    app.signIn();
    auto ui = app.show(NavigationStack(RouteDispatcher::view(Route::createTask("Fix the fence"))));
    bool found = false;
    // Looks through all the text fields by value, so the test does not depend on the field's
    // position in the form.
    for (auto& field : ui->findAll(ofKind(ViewKind::textField)))
        if (field.value() == "Fix the fence") found = true;
    EXPECT_TRUE(found) << ui->dump();
}
