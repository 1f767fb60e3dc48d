// Every route opens a screen: the theme screen, or the placeholder naming the
// route and its data until the route's own screen is part of the app.

#include "Tundo/Shell/RouteDispatcher.h"

#include "Tundo/Shell/RoutePlaceholderView.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

#include <set>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

std::vector<Route> everyRoute() {
    std::vector<Route> routes;
#define TUNDO_TEST_PLAIN(name) routes.push_back(Route::name());
#define TUNDO_TEST_DATA(name)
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
    return routes;
}

} // namespace

TEST(RouteDispatcher, EveryRouteOpensAScreen) {
    auto routes = everyRoute();
    std::set<Route::Case> cases;
    for (const auto& r : routes) cases.insert(r.kind());
    ASSERT_EQ(cases.size(), Route::caseCount);

    AppHarness app;
    app.signIn();
    app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
    for (const auto& route : routes) {
        SCOPED_TRACE(describe(route));
        auto ui = app.show(NavigationStack(RouteDispatcher::view(route)));
        if (route.kind() == Route::Case::theme) {
            EXPECT_EQ(ui->navigation().titleKey, "theme_settings.title");
            continue;
        }
        EXPECT_EQ(ui->find(withIdentifier("route_placeholder.route")).text(), describe(route));
        EXPECT_EQ(ui->navigation().title, std::string(caseName(route.kind())));
        EXPECT_EQ(ui->exists(withLabel("Menu")), !RoutePlaceholderView::isSignedOutRoute(route.kind()));
    }
}
