// The main menu: its links (always from the root), the local context it
// names, and the logout sequence.

#include "Tundo/Shell/LeftDrawer.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Tundo/App/PushRegistration.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoSocketClient.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Shows the main menu over a fake server and checks its groups, where its entries lead, the local
// context it names and how logging out proceeds. The fixture signs in and sets default answers
// before a drawer is shown, because showing it loads the user record; a test that wants other
// answers replaces them before the load that should see them. Results are read from the screen and
// from the harness's shared navigation path, drawer controller, stored defaults and request
// counts.
class LeftDrawerTest : public ::testing::Test {
public:
    LeftDrawerTest() {
        app.signIn();
        app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1", "city": "Halifax", "region": "NS"}})");
        app.server->onData("POST", "/api/auth/logout", R"({"logged_out": true})");
        app.server->onData("POST", "/api/push/unregister", "{}");
    }
    std::unique_ptr<ScreenDriver> open() { return app.show(LeftDrawer()); }
    // Relies on the order of the texts inside the entry: the first is the title and the second the
    // subtitle, so swapping them in the view breaks both helpers.
    std::string title(ScreenDriver& ui) {
        return ui.find(ofKind(ViewKind::text).inside(withIdentifier("drawer.local_context")).nth(0)).text();
    }
    std::string subtitle(ScreenDriver& ui) {
        return ui.find(ofKind(ViewKind::text).inside(withIdentifier("drawer.local_context")).nth(1)).text();
    }
    AppHarness app;
};

} // namespace

TEST_F(LeftDrawerTest, TheMenuIsTheSameForEveryone) {
    auto groups = LeftDrawer::menu();
    std::vector<std::size_t> sizes;
    for (const auto& g : groups) sizes.push_back(g.links.size());
    // Pins both the order and the size of the groups, 24 links in all, so adding or moving a link
    // means changing this list.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{7, 2, 4, 6, 5}));
    EXPECT_EQ(groups[1].links[0].route, Route::email());  // "Inbox" is the e-mail client
    EXPECT_EQ(groups[3].links[1].route, Route::friends(FriendsTab::friends));
    auto ui = open();
    // The heading is found by its key as written, while the shown text is upper case.
    EXPECT_EQ(ui->find(withKey("Need Help")).text(), "NEED HELP");
}

TEST_F(LeftDrawerTest, EveryEntryLeavesOnlyTheRootAndItsScreen) {
    struct Case {
        platform::ui::testing::Query entry;
        Route route;
    };
    const Case cases[] = {
        {withText("Balance"), Route::wallet()},
        {withKey("home.post_task"), Route::createTask("")},
        {withIdentifier("drawer.local_context"), Route::neighborhood()},
    };
    auto ui = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.route));
        // Two extra routes are stacked so that replacing the stack can be told from pushing: a
        // plain push would leave at least three routes where one is expected. From the second case
        // on, the previous case's route lies beneath them as well.
        app.navigationPath->push(Route::agreements());
        app.navigationPath->push(Route::agreementDetail("a1"));
        app.drawerController->toggleLeft();
        ui->tap(c.entry);
        EXPECT_FALSE(*app.drawerController->leftOpen);
        EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{c.route}));
    }
}

TEST_F(LeftDrawerTest, TheLocalContextNamesWhatTheUserRecordGives) {
    struct Case {
        const char* name;
        const char* user;
        std::optional<const char*> neighborhood;  // the answer for n1, or a failure
        std::string title;
        std::string subtitle;
    };
    // The rows walk down the fallbacks: a trimmed label, then the record of the active or else the
    // home neighbourhood, then the user's own neighbourhood name if that request fails, then city
    // and region, then a prompt. Blank strings count as missing, so an active id of " " gives way
    // to the home id "n1". The subtitle follows what was found: a label whose neighbourhood id is
    // blank reads as a city context.
    const Case cases[] = {
        {"a context label with a neighbourhood", R"({"local_context": {"label": " Dartmouth ", "neighborhood_id": "n9"}})",
         std::nullopt, "Dartmouth", "Neighborhood context"},
        {"a context label without one", R"({"local_context": {"label": "Halifax", "neighborhood_id": "  "}})",
         std::nullopt, "Halifax", "City context"},
        {"a blank label tries the ids", R"({"local_context": {"label": "  "}, "active_neighborhood_id": "n1"})",
         R"({"neighborhood": {"name": "North End", "city": "Halifax"}})", "North End, Halifax", "Neighborhood context"},
        {"a blank active id falls to the home id", R"({"active_neighborhood_id": " ", "home_neighborhood_id": "n1"})",
         R"({"neighborhood": {"name": "North End"}})", "North End", "Neighborhood context"},
        {"the neighbourhood fails: the user's name", R"({"active_neighborhood_id": "n1", "neighborhood_name": "Hydrostone", "city": "Halifax"})",
         std::nullopt, "Hydrostone, Halifax", "Neighborhood context"},
        {"an empty neighbourhood: city and region", R"({"active_neighborhood_id": "n1", "city": "Halifax", "region": "NS"})",
         R"({"neighborhood": {}})", "Halifax, NS", "City context"},
        {"no ids: the name is not used", R"({"neighborhood_name": "Hydrostone", "city": "Halifax"})", std::nullopt,
         "Halifax", "City context"},
        {"nothing at all", R"({})", std::nullopt, "Set your local context", "Choose local context"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own harness, since the request count checked below and the answers
        // must not carry over from the row before.
        AppHarness fresh;
        fresh.signIn();
        // The row holds just the inner object, so "{}" is sent as {"user": {}}.
        fresh.server->onData("GET", "/api/users/me", std::string(R"({"user": )") + c.user + "}");
        // A row without an answer gets a server error here, even when it is not expected to ask
        // for n1.
        if (c.neighborhood) fresh.server->onData("GET", "/api/neighborhoods/n1", *c.neighborhood);
        else fresh.server->onError("GET", "/api/neighborhoods/n1", 500, "server_error", "Down");
        auto ui = fresh.show(LeftDrawer());
        auto texts = ui->findAll(ofKind(ViewKind::text).inside(withIdentifier("drawer.local_context")));
        // Stops the row's checks here, because the next lines index both texts.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text(), c.title);
        EXPECT_EQ(texts[1].text(), c.subtitle);
        // Picks the rows that neither name n1 nor give an answer for it; they must settle their
        // text without asking for that neighbourhood. The row where the neighbourhood fails names
        // n1, so it is left out.
        if (!c.neighborhood && std::string(c.user).find("n1") == std::string::npos)
            EXPECT_EQ(fresh.server->count("GET", "/api/neighborhoods/n1"), 0);
    }
}

TEST_F(LeftDrawerTest, TheContextLoadsOnceAndAgainOnEveryChangeOfNeighbourhood) {
    auto ui = open();
    EXPECT_EQ(title(*ui), "Halifax, NS");
    // Opening and closing the drawer must not load the record again, so the count below stays at
    // 1.
    app.drawerController->toggleLeft();
    app.drawerController->close();
    ui->settle();
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 1);

    // Replacing the answer changes nothing on screen by itself; the notification posted next is
    // what starts the second load.
    app.server->onData("GET", "/api/users/me", R"({"user": {"local_context": {"label": "Dartmouth", "neighborhood_id": "n2"}}})");
    platform::NotificationCenter::defaultCenter().post(TundoSocketClient::neighborhoodChangedNotification);
    ui->settle();
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 2);
    EXPECT_EQ(title(*ui), "Dartmouth");
    EXPECT_EQ(subtitle(*ui), "Neighborhood context");

    // A failed reload drops back to the prompt instead of keeping "Dartmouth" from the load
    // before.
    app.server->onFailure("GET", "/api/users/me", platform::TransportError::Kind::offline);
    platform::NotificationCenter::defaultCenter().post(TundoSocketClient::neighborhoodChangedNotification);
    ui->settle();
    EXPECT_EQ(title(*ui), "Set your local context");
}

TEST_F(LeftDrawerTest, LogoutUnregistersLogsOutThenEndsTheSessionLocally) {
    // A stored token is what makes logging out send the unregister request; the offline test below
    // stores none and expects no such request.
    app.defaults->setString(PushDefaultsKeys::lastToken, "beef");
    app.navigationPath->push(Route::wallet());
    app.drawerController->toggleLeft();
    // Holding the answer stops the sequence halfway, so the checks after the tap see the state
    // while the logout request is still out.
    app.server->hold("POST", "/api/auth/logout");
    auto ui = open();
    ui->tap(withKey("nav.log_out"));
    EXPECT_EQ(app.server->count("POST", "/api/push/unregister"), 1);
    EXPECT_EQ(app.server->count("POST", "/api/auth/logout"), 1);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->find(withKey("nav.log_out")).isEnabled());  // a second tap does nothing
    ui->tap(withKey("nav.log_out"));
    // The local session outlasts the request: it ends after the server's answer or failure, not at
    // the tap.
    EXPECT_TRUE(*app.services->sessionManager->isLoggedIn);

    app.server->release("POST", "/api/auth/logout");
    ui->settle();
    // Still 1 after settling, which shows that the tap on the disabled entry sent nothing, not
    // even late.
    EXPECT_EQ(app.server->count("POST", "/api/auth/logout"), 1);
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);
    // Ending the session also empties the route stack, closes the drawer and forgets the push
    // token, so none of them is left for whoever signs in next.
    EXPECT_TRUE(app.navigationPath->path->empty());
    EXPECT_FALSE(*app.drawerController->leftOpen);
    EXPECT_FALSE(app.defaults->string(PushDefaultsKeys::lastToken));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(LeftDrawerTest, LoggingOutOfflineStillSignsOutLocally) {
    // Replaces the fixture's successful answer; the session must end locally on this path too.
    app.server->onFailure("POST", "/api/auth/logout", platform::TransportError::Kind::offline);
    auto ui = open();
    ui->tap(withKey("nav.log_out"));
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);
    EXPECT_EQ(app.server->count("POST", "/api/push/unregister"), 0);  // no token was stored
}
