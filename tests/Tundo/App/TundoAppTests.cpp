// The app root: the start-up steps and the unread-count poll, the login life
// cycle, a change of theme, the intake of links and what the delegate parked
// before the window appeared.

#include "Tundo/App/TundoApp.h"

#include "Platform/Device/Device.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Text/UUID.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppDelegate.h"
#include "Tundo/Assistant/AssistantController.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoSocketClient.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

class TundoAppTest : public ::testing::Test {
public:
    // The session goes to the harness as it is built, because the services read it at that moment.
    // The body then replaces the two system calls these tests watch, the prompt and the badge, and
    // leaves the rest of the desktop system as it is.
    explicit TundoAppTest(std::optional<std::string> session = std::nullopt) : app(session) {
        platform::PushNotificationCenter::current().reset();
        auto system = platform::PushNotificationCenter::desktop();
        system.requestAuthorization = [this](platform::AuthorizationOptions) {
            // Answers no, so asking for permission leaves a mark in order but leads to no device
            // registration.
            order.push_back("permission");
            return false;
        };
        system.setBadgeCount = [this](std::int64_t count) { badges.push_back(count); };
        platform::PushNotificationCenter::current().setSystem(system);
        app.server->onData("GET", "/api/chat/unread-count", R"({"count": 5})");
        app.server->onData("GET", "/api/payments/config", R"({"enabled": false})");
        app.server->onData("GET", "/api/notifications/unread-count", R"({"unread_count": 0})");
        app.server->onData("GET", "/api/users/me", R"({"user": {}})");
    }
    // The installed closures write to this fixture's vectors, so the centre drops them before the
    // members go.
    ~TundoAppTest() override { platform::PushNotificationCenter::current().reset(); }

    // The app gets the harness's own objects, so a test can change or read the state the running
    // app uses.
    TundoApp makeApp() {
        return TundoApp(delegate, {app.services, app.themeManager, app.deepLinkRouter, app.drawerController,
                                   app.navigationPath, app.notifications});
    }
    // Shows the app's body and settles it, which runs the start-up steps. The app is kept in a
    // member because tests call open() on it after the launch.
    std::unique_ptr<ScreenDriver> launch() {
        tundo = std::make_unique<TundoApp>(makeApp());
        auto ui = std::make_unique<ScreenDriver>(tundo->body());
        ui->settle();
        return ui;
    }
    // The start-up and life-cycle requests, in order.
    std::vector<std::string> sequence() {
        // Only the chat count and the payments configuration are kept. The screens' own requests
        // would otherwise mix into the order being checked.
        std::vector<std::string> out;
        for (const auto& r : app.server->requests())
            if (r.path == "/api/chat/unread-count" || r.path == "/api/payments/config") out.push_back(r.path);
        return out;
    }
    int unreadPolls() { return app.server->count("GET", "/api/chat/unread-count"); }

    AppHarness app;
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    std::unique_ptr<TundoApp> tundo;
    std::vector<std::string> order;
    std::vector<std::int64_t> badges;
};

class TundoAppWithSessionTest : public TundoAppTest {
public:
    // A derived fixture is needed because the session must be there before the harness is built; a
    // test body would be too late.
    TundoAppWithSessionTest() : TundoAppTest("stored-session") {}
};

} // namespace

// The sequence holds three reads of the count: the floating button's, the start-up step's and the
// poll's first pass. The poll comes after the payments configuration, which shows that it waits
// for the steps before it.
TEST_F(TundoAppWithSessionTest, AStoredSessionRunsTheStartUpStepsInTurnThenPollsAtOnce) {
    ASSERT_TRUE(*app.services->sessionManager->isLoggedIn);
    // Read before the launch, so the comparison below covers only what the app root does to the
    // socket.
    int connectsBefore = app.socketIO.current().connectCalls;
    auto ui = launch();
    EXPECT_EQ(order, (std::vector<std::string>{"permission"}));
    // The floating assistant button reads the count once as it appears, beside the root's steps.
    EXPECT_EQ(sequence(), (std::vector<std::string>{"/api/chat/unread-count", "/api/chat/unread-count",
                                                    "/api/payments/config", "/api/chat/unread-count"}));
    EXPECT_EQ(*app.services->assistantController->unreadCount, 5);
    EXPECT_EQ(app.socketIO.current().connectCalls, connectsBefore);  // the container connected it already
    // Stopping one second short and then adding it pins the interval: 3 reads after 29 seconds,
    // the fourth at 30.
    ui->advance(29s);
    EXPECT_EQ(unreadPolls(), 3);
    ui->advance(1s);
    EXPECT_EQ(unreadPolls(), 4);
}

// Home and the side drawer each show the profile's neighbourhood, the bell and
// the badge the unread count: as the app starts, one request for each.
TEST_F(TundoAppWithSessionTest, AStartAsksForTheProfileItsNeighbourhoodAndTheUnreadCountOnceForAllThatShowThem) {
    app.server->onData("GET", "/api/users/me",
                       R"({"user": {"id": "u1", "display_name": "Paula", "city": "Portland", "home_neighborhood_id": "nb1"}})");
    app.server->onData("GET", "/api/neighborhoods/nb1", R"({"neighborhood": {"name": "Maple", "city": "Portland"}})");
    app.server->onData("GET", "/api/notifications/unread-count", R"({"unread_count": 4})");
    app.server->onData("GET", "/api/tasks", R"({"tasks": [{"id": "t1", "title": "Fence"}]})");
    auto ui = launch();
    // This activation needs the unread count just as the notification centre did at launch. The
    // total stays at 1, yet the badge is still set to 4, so it uses the answer already obtained.
    delegate->applicationDidBecomeActive();  // the window's first focus
    ui->settle();
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 1);
    EXPECT_EQ(app.server->count("GET", "/api/neighborhoods/nb1"), 1);
    EXPECT_EQ(app.server->count("GET", "/api/notifications/unread-count"), 1);
    EXPECT_TRUE(ui->exists(withText("Showing work near Maple, Portland.")));
    const auto drawerTexts = ofKind(ViewKind::text).inside(withIdentifier("drawer.local_context"));
    // The drawer shows the place in its first text and the caption in its second, so the order of
    // the two matters here.
    EXPECT_EQ(ui->find(drawerTexts.nth(0)).text(), "Maple, Portland");
    EXPECT_EQ(ui->find(drawerTexts.nth(1)).text(), "Neighborhood context");
    EXPECT_EQ(*app.notifications->unreadCount, 4);
    EXPECT_EQ(badges, (std::vector<std::int64_t>{4}));

    // Later looks ask for themselves: the next focus, a change of neighbourhood.
    app.server->onData("GET", "/api/notifications/unread-count", R"({"unread_count": 6})");
    // The second activation makes a request of its own, which is how the badge gets from 4 to 6.
    delegate->applicationDidBecomeActive();
    ui->settle();
    EXPECT_EQ(badges, (std::vector<std::int64_t>{4, 6}));
    // Forgets the requests of the start, so the counts below belong to the change of neighbourhood
    // alone.
    app.server->clearRequests();
    platform::NotificationCenter::defaultCenter().post(platform::Notification{TundoSocketClient::neighborhoodChangedNotification, {}, {}});
    ui->settle();
    // Home's reload and the drawer's, each its own.
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 2);
    EXPECT_EQ(app.server->count("GET", "/api/neighborhoods/nb1"), 2);
}

// Launched without a session, the app neither asks for permission nor reads the count. Signing in
// then does both and loads the payments configuration, without a new launch.
TEST_F(TundoAppTest, SigningInStartsThreeTasksAndRebuildsTheSocket) {
    auto ui = launch();
    EXPECT_EQ(unreadPolls(), 0);
    EXPECT_TRUE(order.empty());
    app.signIn();
    ui->settle();
    EXPECT_EQ(order, (std::vector<std::string>{"permission"}));
    EXPECT_EQ(unreadPolls(), 2);  // the login step's and the floating button's as it appears
    EXPECT_EQ(app.server->count("GET", "/api/payments/config"), 1);
    EXPECT_EQ(app.socketIO.sockets.size(), 1u);  // made at sign-in, as nothing was stored before
    EXPECT_EQ(*app.services->assistantController->unreadCount, 5);
    // The poll's next pass comes at the end of its sleep.
    ui->advance(30s);
    // The two reads at sign-in and this pass make 3. The poll was already running while signed
    // out, but read nothing.
    EXPECT_EQ(unreadPolls(), 3);
}

// The assistant is opened first and the count is 5 from the launch, so the closed state and the 0
// below can come only from the sign-out.
TEST_F(TundoAppWithSessionTest, SigningOutResetsTheAssistantAndDisconnectsThenPollsNothing) {
    auto ui = launch();
    app.services->assistantController->open();
    app.signOut();
    ui->settle();
    EXPECT_EQ(*app.services->assistantController->unreadCount, 0);
    EXPECT_FALSE(*app.services->assistantController->isOpen);
    EXPECT_EQ(app.socketIO.current().status, platform::SocketIOStatus::disconnected);
    int polls = unreadPolls();
    // Ninety seconds cover three intervals, so a poll that still read the count would show.
    ui->advance(90s);
    EXPECT_EQ(unreadPolls(), polls);
}

// An answer without the field counts as zero unread, while a failed request says nothing about the
// count and leaves 3 in place. Each step of 30 seconds brings one pass of the poll.
TEST_F(TundoAppWithSessionTest, AnAnswerWithoutACountSetsZeroAndAFailureKeepsTheCount) {
    app.server->onData("GET", "/api/chat/unread-count", R"({})");
    auto ui = launch();
    EXPECT_EQ(*app.services->assistantController->unreadCount, 0);
    app.server->onData("GET", "/api/chat/unread-count", R"({"count": 3})");
    ui->advance(30s);
    EXPECT_EQ(*app.services->assistantController->unreadCount, 3);
    app.server->onFailure("GET", "/api/chat/unread-count", platform::TransportError::Kind::offline);
    ui->advance(30s);
    EXPECT_EQ(*app.services->assistantController->unreadCount, 3);
}

// The poll's loop goes on in the background but skips its request, so two intervals pass without a
// read.
TEST_F(TundoAppWithSessionTest, OutOfTheForegroundThePollOnlySleeps) {
    auto ui = launch();
    int polls = unreadPolls();
    ui->setScenePhase(ScenePhase::background);
    ui->advance(60s);
    EXPECT_EQ(unreadPolls(), polls);
    ui->setScenePhase(ScenePhase::active);
    // Coming back to the foreground does not make up for the skipped passes: one more interval
    // gives one more read.
    ui->advance(30s);
    EXPECT_EQ(unreadPolls(), polls + 1);
}

// The theme changes while a screen is open on the stack, so the test can tell what is rebuilt from
// what is kept. The screens start afresh, while the path and the root's running poll carry on.
TEST_F(TundoAppWithSessionTest, AChangeOfThemeRebuildsTheScreensButNotTheRoot) {
    auto ui = launch();
    app.navigationPath->push(Route::wallet());
    ui->settle();
    EXPECT_EQ(app.server->count("GET", "/api/notifications/unread-count"), 1);
    int polls = unreadPolls();
    app.themeManager->apply("theme-14");
    ui->settle();
    // The shell was built again (the centre's start runs again), the path survived,
    // and no start-up step or login reaction ran again.
    EXPECT_EQ(app.server->count("GET", "/api/notifications/unread-count"), 2);
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::wallet()}));
    EXPECT_EQ(unreadPolls(), polls + 1);  // only the rebuilt floating button's read
    // A second permission entry would mean that the start-up steps had run again.
    EXPECT_EQ(order.size(), 1u);
    ui->advance(30s);
    // One read from the rebuilt button and one from the poll make 2. A second poll started by the
    // rebuild would have added more.
    EXPECT_EQ(unreadPolls(), polls + 2);
}

// With nobody signed in the route stays in its slot, where the task replaces the wallet. Text that
// gives no route leaves the slot as it is. Signing in then moves the route to the navigation path.
TEST_F(TundoAppTest, OpenedLinksBecomeThePendingRouteTheLastOneWinning) {
    auto ui = launch();
    tundo->open("tundo://wallet");
    tundo->open("https://tundo.ca/tasks/5");
    tundo->open("not a link");
    EXPECT_EQ(*app.deepLinkRouter->pending, Route::taskDetail("5"));
    app.signIn();
    ui->settle();
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::taskDetail("5")}));
}

TEST_F(TundoAppTest, AScreensLinkOfTheAppsOwnSchemeOpensInTheAppAndAnyOtherOnTheDesktop) {
    // An announcement's "Learn more" hands its link to the window's opener.
    std::vector<std::string> opened;
    // The opener belongs to the whole process and refers to a local vector, so it is taken out
    // again at the end of the test.
    platform::Device::setURLOpener([&](const std::string& url) { opened.push_back(url); });
    app.server->onData("GET", "/api/announcements", R"({"announcements": [
        {"id": "a1", "title": "Plus", "link": "tundo://account/subscription"},
        {"id": "a2", "title": "Blog", "link": "https://example.org/news"}]})");
    app.signIn();
    auto ui = launch();
    app.navigationPath->path = std::vector<Route>{Route::announcements()};
    ui->settle();
    auto links = ui->findAll(withKey("announcements.learn_more"));
    ASSERT_EQ(links.size(), 2u);
    // The second announcement points to another site, so its link goes to the desktop.
    ui->tap(withKey("announcements.learn_more").nth(1));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/news"}));
    ui->tap(withKey("announcements.learn_more").nth(0));
    ui->settle();
    // Still the one link from before: the app's own link became a route and did not reach the
    // desktop's opener.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(app.navigationPath->path->back(), Route::subscription());
    platform::Device::setURLOpener(nullptr);
}

// The route has to be present and of type Route. The text "wallet" and a notification without a
// route are both ignored, and neither throws.
TEST_F(TundoAppTest, APushTapNotificationCarriesItsRouteIntoThePendingSlot) {
    auto ui = launch();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(platform::Notification{AppDelegate::pushDeepLink, {}, {{"route", std::string("wallet")}}});
    center.post(platform::Notification{AppDelegate::pushDeepLink, {}, {}});
    EXPECT_FALSE(app.deepLinkRouter->pending->has_value());
    center.post(platform::Notification{AppDelegate::pushDeepLink, {}, {{"route", Route::offers()}}});
    EXPECT_EQ(*app.deepLinkRouter->pending, Route::offers());
}

TEST_F(TundoAppWithSessionTest, AColdStartFromAPushTapOpensTheRouteOnceTheWindowAppears) {
    // The delegate is launched before the app exists, as in a start caused by a tap. With no
    // services yet, the route waits in the delegate.
    delegate->didFinishLaunching();
    platform::PushNotificationCenter::current().deliverTap({"", "", {{"action_url", std::string("/agreements/a1")}}}, [] {});
    EXPECT_EQ(delegate->pendingDeepLinkRoute, Route::agreementDetail("a1"));
    // As the window appears, the app gives the delegate its services and the parked route is
    // flushed. It passes through the router to the navigation path, which is why the slot is empty
    // below.
    auto ui = launch();
    // The delegate holds the services weakly, so it does not keep them alive; they have to be
    // locked before use.
    EXPECT_EQ(delegate->services.lock(), app.services);
    EXPECT_FALSE(delegate->pendingDeepLinkRoute);
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::agreementDetail("a1")}));
}

TEST(TundoAppLaunch, TheChosenLanguagePicksAmongTheLoadedTables) {
    namespace fs = std::filesystem;
    // The unique name keeps runs at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("tundo-texts-" + platform::makeUUID());
    fs::create_directories(dir);
    std::ofstream(dir / "en.json") << R"({"greeting": "hello"})";
    std::ofstream(dir / "fr.json") << R"({"greeting": "bonjour"})";
    platform::UserDefaults defaults;
    // There is a table for fr but none for fr-CA, so the choice falls back to the language without
    // its region.
    defaults.setStringArray("AppleLanguages", {"fr-CA"});

    Localizer localizer;
    TundoApp::loadInterfaceTexts(localizer, defaults, dir.string());
    EXPECT_EQ(localizer.currentLanguage(), "fr");  // the region has no table of its own
    // The text built into the code is "hello", so "bonjour" proves that the French table was used
    // and not the fallback.
    EXPECT_EQ(localizer.lookup(L("greeting", "hello")), "bonjour");

    // A table that does not load still leaves the choice applied.
    std::ofstream(dir / "de.json") << "{not json";
    defaults.setStringArray("AppleLanguages", {"de-DE"});
    Localizer broken;
    // The loader lets the error through to its caller, yet the language is set all the same, with
    // its region, as the next check shows.
    EXPECT_ANY_THROW(TundoApp::loadInterfaceTexts(broken, defaults, dir.string()));
    EXPECT_EQ(broken.languageOverride(), "de-DE");
    broken.reset();  // the texts made outside views follow the last localiser changed
    fs::remove_all(dir);
}

// What the app keeps for itself goes to the state folder, the user's choices
// stay with the preferences.
TEST(TundoAppLaunch, KeepsItsOwnStateApartFromTheUsersPreferences) {
    // The prefixes decide where a key is kept: one that starts with any of them is the app's
    // state, and every other key counts as a preference. A new state key needs a matching prefix,
    // or it lands among the preferences.
    const auto prefixes = TundoApp::stateKeyPrefixes();
    auto isState = [&](std::string_view key) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return key.starts_with(p); });
    };
    // Some keys end in a part that varies, such as the user in "tundo_task_form_draft.u1", which
    // is why the match is on the start and not on the whole key.
    for (const char* key : {"tundo.push.lastToken", "tundo.push.osDenied", "tundo.push.needsApnsRetry",
                            "TundoNotificationPermission", "TundoPushDeviceToken", "tundo_task_form_draft.u1",
                            "scene.register.email", "window.width", "files.lastFolder"})
        EXPECT_TRUE(isState(key)) << key;
    // "TundoPreferredTheme" and "TundoPushDeviceToken" share their first six letters, so a prefix
    // as short as "TundoP" would wrongly take the user's theme for state.
    for (const char* key : {"TundoPreferredTheme", "TundoPreferredLanguage", "AppleLanguages"})
        EXPECT_FALSE(isState(key)) << key;
}
