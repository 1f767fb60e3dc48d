// The notification centre sheet: its four states, the rows, where a tap
// leads, archiving by swipe, "Mark all read" and pull to refresh.

#include "Tundo/Notifications/NotificationCenterView.h"

#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Drives the notification centre against a scripted server: a test opens the sheet through the
// model, settles pending work, then checks the screen, the requests and the model's own values.
// The sheet is bound to the model's isPresented flag, so opening and closing both go through it.
// The list and the unread count come from separate paths and are scripted apart, which lets a test
// make them disagree. To look at a state in mid-flight, a test holds a path, acts, settles and
// looks, then releases it and settles again.
constexpr const char* listPath = "/api/notifications";
constexpr const char* countPath = "/api/notifications/unread-count";

// The signed-in root's part: the centre as a sheet bound to the model, which
// it observes.
struct CentreHost : Component {
    std::shared_ptr<NotificationCenterViewModel> model;
    std::shared_ptr<AppServices> services;
    std::function<void(const Route&)> onRoute;

    CentreHost(std::shared_ptr<NotificationCenterViewModel> model, std::shared_ptr<AppServices> services,
               std::function<void(const Route&)> onRoute)
        : model(std::move(model)), services(std::move(services)), onRoute(std::move(onRoute)) {}

    // Observing the model lets the host follow isPresented and the rows. The sheet's builder
    // captures copies of the shared pointers and the callback instead of this, so it does not
    // depend on the component's lifetime.
    View body() override {
        observe(*model);
        auto m = model;
        auto s = services;
        auto r = onRoute;
        return Text("shell").sheet(bind(m, &NotificationCenterViewModel::isPresented),
                                   [m, s, r] { return View(NotificationCenterView(s, m, r)); });
    }
};

std::string countJson(int n) { return R"({"unread_count": )" + std::to_string(n) + "}"; }

class NotificationCenterViewTest : public ::testing::Test {
protected:
    // The count says 2 although one row, n1, is unread, so a check on the count cannot pass by
    // counting rows. n2 is the sparse row: no title, an empty message and a time that cannot be
    // parsed. The wildcard in the POST paths answers for whichever id a test acts on.
    NotificationCenterViewTest() {
        app.signIn();
        app.server->onData("GET", countPath, countJson(2));
        app.server->onData("GET", listPath, R"({"notifications": [
            {"id": "n1", "title": "Offer accepted", "message": "Mia accepted your offer", "created_at": "2026-06-15T10:00:00Z"},
            {"id": "n2", "message": "", "read": true, "created_at": "yesterday"}]})");
        app.server->onData("POST", "/api/notifications/*/read", "{}");
        app.server->onData("POST", "/api/notifications/*/archive", "{}");
        app.server->onData("POST", "/api/notifications/mark-read", "{}");
    }

    // The shell's root with the centre as its sheet, as the signed-in root shows it.
    void show() {
        // The callback holds its own reference to the vector, so a route can still be recorded
        // however long the screen keeps the callback.
        auto routes = pushed;
        ui = app.show(CentreHost(app.notifications, app.services, [routes](const Route& r) { routes->push_back(r); }));
        ui->environment<OpenURLKey>(OpenURLAction{[this](const std::string& url) { opened.push_back(url); }});
        ui->settle();
    }
    // Reuses a screen that a test has already shown, so calling it after show() opens the sheet on
    // that same screen. The settle lets the list and count answers arrive before the checks.
    void open() {
        if (!ui) show();
        app.notifications->open(app.services);
        ui->settle();
    }
    bool sheetShown() { return ui->presentations().size() == 1; }

    // Member order matters. The locale is in force before the harness is built, and since members
    // are destroyed in reverse, the screen goes before the vector its link action writes to and
    // before the harness it came from.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
    std::shared_ptr<std::vector<Route>> pushed = std::make_shared<std::vector<Route>>();
    std::vector<std::string> opened;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

// A row's label joins title, message and read state with commas, and an empty part leaves no stray
// comma: n2 reads "Notification, read". "2 hr. ago" is measured from n1's 10:00 UTC, so it depends
// on the harness's clock as well as on the locale.
TEST_F(NotificationCenterViewTest, RowsShowTitleMessageTimeAndTheirState) {
    open();
    EXPECT_EQ(ui->navigation().title, "Notifications");
    EXPECT_TRUE(ui->exists(withLabel("Offer accepted, Mia accepted your offer, unread")));
    EXPECT_TRUE(ui->exists(withText("2 hr. ago")));
    // No title: the default one; an empty message and an unreadable time add nothing.
    EXPECT_TRUE(ui->exists(withLabel("Notification, read")));
    // One text inside the row means the default title is all that is drawn; an empty message or a
    // raw time would raise the count.
    EXPECT_EQ(ui->count(ofKind(ViewKind::text).inside(withLabel("Notification, read"))), 1u);
    EXPECT_FALSE(ui->exists(withText("yesterday")));
}

TEST_F(NotificationCenterViewTest, LoadingErrorAndEmptyStatesFillTheSheetOnlyWithoutRows) {
    show();
    // Held before opening, so the first load is still waiting when the loading text is checked.
    app.server->hold("GET", listPath);
    app.notifications->open(app.services);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Loading notifications…")));
    // Swapped while the request waits: the release delivers this 500, not the list scripted in the
    // constructor.
    app.server->onError("GET", listPath, 500, "server_error", "Notifications are down");
    app.server->release("GET", listPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Notifications are down")));

    // Retry reloads; an empty page shows the empty state, which cannot be pulled.
    app.server->onData("GET", listPath, R"({"notifications": []})");
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withKey("notifications.empty_title")));
    EXPECT_TRUE(ui->exists(withKey("notifications.empty_subtitle")));
    // With no rows there is nothing to pull, and the driver reports that by throwing.
    EXPECT_THROW(ui->pullToRefresh(), UITestError);
}

TEST_F(NotificationCenterViewTest, WithRowsShownALoadKeepsThemAndAnErrorIsALineAboveThem) {
    open();
    app.server->onError("GET", listPath, 503, "server_error", "Try again later");
    app.server->hold("GET", listPath);
    // Starts a load directly on the open sheet, without going through open() again. It is not
    // waited for, and the hold keeps it in flight, so isLoading can be seen as true while the old
    // rows stay.
    tundo::platform::spawn(app.notifications->loadList(app.services));
    ui->settle();
    EXPECT_TRUE(*app.notifications->isLoading);
    EXPECT_TRUE(ui->exists(withText("Offer accepted")));
    EXPECT_FALSE(ui->exists(withText("Loading notifications…")));

    app.server->release("GET", listPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Try again later")));
    EXPECT_TRUE(ui->exists(withText("Offer accepted")));
    // Retry belongs to the state that fills the sheet. With rows present the error is just a line,
    // and a smaller y places it above them.
    EXPECT_FALSE(ui->exists(withText("Retry")));
    EXPECT_LT(ui->find(withText("Try again later")).frame().y, ui->find(withText("Offer accepted")).frame().y);
}

TEST_F(NotificationCenterViewTest, PullingDownReloadsTheListAndThenTheCount) {
    open();
    // Drops the requests made while opening, so that indexes 0 and 1 below are the pull's own and
    // show its order: list first, then count.
    app.server->clearRequests();
    app.server->onData("GET", countPath, countJson(7));
    ui->pullToRefresh();
    ASSERT_EQ(app.server->requests().size(), 2u);
    EXPECT_EQ(app.server->requests()[0].path, listPath);
    EXPECT_EQ(app.server->requests()[1].path, countPath);
    EXPECT_EQ(*app.notifications->unreadCount, 7);
}

TEST_F(NotificationCenterViewTest, ATapMarksReadAndOpensTheRouteTheWebLinkOrNothing) {
    // One notification and where its tap should lead. A case with neither route nor url expects
    // the sheet to stay open.
    struct Case {
        std::string name;
        std::string json;
        std::optional<Route> route;
        std::optional<std::string> url;
    };
    // The type is looked at before the link, and without regard to case: "AGREEMENT_Cancelled"
    // leads to the agreements although its action_url names task 9. A type without a route of its
    // own, such as offer_new, falls back to the link. Links are trimmed first; the \n in the raw
    // string is a JSON escape, so it reaches the app as a real newline. A path that matches no
    // screen goes to the website, an http link opens with its case untouched, and other schemes or
    // bare hosts open nothing.
    const std::vector<Case> cases = {
        {"agreement kind wins", R"({"id": "a", "type": "AGREEMENT_Cancelled", "action_url": "/tasks/9"})", Route::agreements(), {}},
        {"task kind wins", R"({"id": "a", "type": "task_cancelled", "action_url": "https://example.com/x"})", Route::taskHistory(), {}},
        {"app path on the website", R"({"id": "a", "type": "offer_new", "action_url": " /tasks/9 "})", Route::taskDetail("9"), {}},
        {"bare path without a route", R"({"id": "a", "action_url": "/no/such/screen"})", {}, "https://tundo.ca/no/such/screen"},
        {"outside web link, trimmed", R"({"id": "a", "action_url": "  HTTP://example.com/a?b=1\n"})", {}, "HTTP://example.com/a?b=1"},
        {"another scheme", R"({"id": "a", "action_url": "mailto:help@tundo.ca"})", {}, {}},
        {"no scheme", R"({"id": "a", "action_url": "example.com/a"})", {}, {}},
        {"blank", R"({"id": "a", "action_url": "   "})", {}, {}},
        {"none", R"({"id": "a"})", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A harness per case, since a tap changes the read state and may close the sheet. The
        // driver is declared after the vectors and so is destroyed before them, which the
        // callbacks that capture them by reference need.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", countPath, countJson(1));
        fresh.server->onData("GET", listPath, R"({"notifications": [)" + c.json + "]}");
        fresh.server->onData("POST", "/api/notifications/*/read", "{}");
        auto model = fresh.notifications;
        auto services = fresh.services;
        std::vector<Route> routes;
        std::vector<std::string> urls;
        auto driver = fresh.show(CentreHost(model, services, [&routes](const Route& r) { routes.push_back(r); }));
        driver->environment<OpenURLKey>(OpenURLAction{[&urls](const std::string& url) { urls.push_back(url); }});
        model->open(services);
        driver->settle();

        driver->tap(withLabel("Notification, unread"));
        // Marking read does not depend on the link: the request goes out once even when the tap
        // leads nowhere.
        EXPECT_EQ(fresh.server->count("POST", "/api/notifications/a/read"), 1);
        EXPECT_EQ(routes, c.route ? std::vector<Route>{*c.route} : std::vector<Route>{});
        EXPECT_EQ(urls, c.url ? std::vector<std::string>{*c.url} : std::vector<std::string>{});
        // Either destination closes the sheet. Otherwise it stays, and the tapped row is checked
        // to have turned to read in place.
        const bool leaves = c.route || c.url;
        EXPECT_EQ(*model->isPresented, !leaves);
        EXPECT_EQ(driver->presentations().empty(), leaves);
        if (!leaves) EXPECT_TRUE(driver->exists(withLabel("Notification, read")));
    }
}

TEST_F(NotificationCenterViewTest, MarkAllReadFollowsTheUnreadCountNotTheRows) {
    open();
    EXPECT_TRUE(ui->exists(withText("Mark all read")));
    ui->tap(withText("Mark all read"));
    EXPECT_EQ(app.server->last("POST", "/api/notifications/mark-read").body, "{}");
    EXPECT_TRUE(ui->exists(withLabel("Offer accepted, Mia accepted your offer, read")));

    // The count is the server's: 0 hides the button even with unread rows,
    // 1 shows it even when every row is read.
    app.notifications->unreadCount = 0;
    // Clearing the local ids makes n1 unread again, because the loaded row itself still says so.
    // "Mark all read" had changed the local set, not the row.
    app.notifications->locallyReadIds = std::set<std::string>{};
    ui->settle();
    EXPECT_TRUE(ui->exists(withLabel("Offer accepted, Mia accepted your offer, unread")));
    EXPECT_FALSE(ui->exists(withText("Mark all read")));
    app.notifications->unreadCount = 1;
    app.server->onData("GET", listPath, R"({"notifications": [{"id": "n2", "read": true}]})");
    ui->pullToRefresh();
    // Set a second time because the pull also read the count again, and the server still answers
    // 2.
    app.notifications->unreadCount = 1;
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Mark all read")));
}

TEST_F(NotificationCenterViewTest, ASwipeArchivesTheRowAtOnce) {
    open();
    EXPECT_EQ(ui->swipeActions(withLabel("Notification, read")), std::vector<std::string>{"Archive"});
    // With the request held, the checks below see the row gone and the count down from 2 to 1
    // before the server has replied.
    app.server->hold("POST", "/api/notifications/n1/archive");
    ui->fullSwipe(withLabel("Offer accepted, Mia accepted your offer, unread"));
    EXPECT_FALSE(ui->exists(withText("Offer accepted")));
    EXPECT_EQ(*app.notifications->unreadCount, 1);

    // Refused: the row comes back and the reason shows above the rows.
    app.server->onError("POST", "/api/notifications/n1/archive", 409, "conflict", "Already archived elsewhere");
    app.server->release("POST", "/api/notifications/n1/archive");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Offer accepted")));
    EXPECT_TRUE(ui->exists(withText("Already archived elsewhere")));
    EXPECT_TRUE(ui->exists(withLabel("Notification, read")));
}

TEST_F(NotificationCenterViewTest, DoneClosesTheSheetAndReopeningShowsTheLastRowsWhileReloading) {
    open();
    ui->tap(withText("Done"));
    EXPECT_FALSE(*app.notifications->isPresented);
    EXPECT_FALSE(sheetShown());
    // Holds the reload so that what is on screen can come from nowhere but the rows kept from the
    // first opening. With those present the loading text stays away.
    app.server->hold("GET", listPath);
    app.notifications->open(app.services);
    ui->settle();
    EXPECT_TRUE(sheetShown());
    EXPECT_TRUE(ui->exists(withText("Offer accepted")));
    EXPECT_FALSE(ui->exists(withText("Loading notifications…")));
    app.server->release("GET", listPath);
}

// Reopened, the centre shows its last rows while it reloads; rows that came
// since go above them, and the list opens on the newest, not under the bar.
TEST_F(NotificationCenterViewTest, ReopenedWithNewRowsItOpensOnTheNewest) {
    // Left without its closing brackets so that the same twelve rows can be reused below, after
    // the newer ones.
    std::string many = R"({"notifications": [)";
    for (int i = 0; i < 12; ++i)
        many += (i ? "," : "") + std::string(R"({"id": "old)") + std::to_string(i) + R"(", "title": "Old )" + std::to_string(i) +
                R"(", "message": "A longer message that takes the row two lines on a phone", "created_at": "2026-06-01T10:00:00Z"})";
    app.server->onData("GET", listPath, many + "]}");
    open();
    ui->tap(withText("Done"));
    std::string newer = R"({"notifications": [)";
    for (int i = 0; i < 6; ++i)
        newer += std::string(R"({"id": "new)") + std::to_string(i) + R"(", "title": "New )" + std::to_string(i) +
                 R"(", "message": "Arrived since", "created_at": "2026-06-15T10:00:00Z"},)";
    // Each new row ends in a comma, so the old rows can follow directly once everything up to
    // their opening bracket is cut off. The result is one valid list of 18 rows, new ones first.
    app.server->onData("GET", listPath, newer + many.substr(many.find('[') + 1) + "]}");
    app.server->hold("GET", listPath);
    app.notifications->open(app.services);
    ui->settle();
    // Proves that the sheet was already laid out with the old rows on top before the new ones
    // arrive; without it the checks below could pass on a plain first load.
    ASSERT_TRUE(ui->find(withText("Old 0")).isVisible());
    app.server->release("GET", listPath);
    ui->settle();
    const auto bar = ui->find(withText("Done")).frame();
    ASSERT_TRUE(ui->exists(withText("New 0"))) << ui->dump();
    // The row must start at or below the bottom edge of the Done button. Merely existing is not
    // enough, since a row scrolled up under the bar exists too.
    EXPECT_GE(ui->find(withText("New 0")).frame().y, bar.maxY()) << ui->dump();
    EXPECT_TRUE(ui->find(withText("New 0")).isVisible()) << ui->dump();
}
