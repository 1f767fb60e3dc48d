// The emergency page: its contacts (load, add through the sheet, remove),
// the realtime alert events, and the safety alert with its location fix.

#include "Tundo/Help/EmergencyView.h"

#include "Platform/Location/LocationManager.h"
#include "Platform/Runtime/MainLoop.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::platform::LocationAuthorizationStatus;
using tundo::platform::LocationCoordinate;
using tundo::platform::LocationManager;

namespace {

// Exercises EmergencyView against a scripted server, socket and location service, from loading the
// contacts to sending and resolving an alert. The fixture installs the location factory and
// default replies; a test adjusts those, calls show() and then acts through the screen driver. The
// active alert decides which controls appear: while there is one, the trigger is disabled and the
// resolve button is offered. It can come from the alert list or from the answer to a send, so the
// tests also count contact loads to tell a page reload from a change made in place.
constexpr const char* contactsPath = "/api/emergency/contacts";
constexpr const char* alertsPath = "/api/emergency/alerts";
// Differs from the list's path by one letter: the plural is read to find the active alert, the
// singular is posted to in order to raise one.
constexpr const char* triggerPath = "/api/emergency/alert";

// The second contact has no id, so there is nothing to address a removal to; its row must offer no
// swipe action.
constexpr const char* twoContacts = R"({"contacts": [
    {"id": "c1", "name": "Mia Chen", "email": "mia@example.com", "phone": "+1 604 555 0100", "relationship": "Sister"},
    {"name": "No Id", "email": "noid@example.com", "phone": "", "relationship": ""}]})";

// The device's location service as the tests script it.
struct FakeLocation {
    // Tests set this and the fix directly. A manager reads them through its pointer, so a change
    // also reaches managers that already exist.
    LocationAuthorizationStatus status = LocationAuthorizationStatus::authorizedWhenInUse;
    // An empty optional stands for a request that ends without a position.
    std::optional<LocationCoordinate> fix = LocationCoordinate{49.2827, -123.1207};
    // Counts requests across the managers of one fixture, so a test can tell "no position was
    // asked for" from "none was sent".
    int requests = 0;

    // Forwards to the shared FakeLocation through a pointer it doesn't own. The view gets its own
    // manager from the factory while the test keeps hold of the state, which must outlive the
    // manager.
    struct Manager final : LocationManager {
        FakeLocation* device;
        explicit Manager(FakeLocation* d) : device(d) {}
        LocationAuthorizationStatus authorizationStatus() const override { return device->status; }
        // Does nothing, so asking for permission does not change the status; a test that needs
        // another one sets it itself.
        void requestWhenInUseAuthorization() override {}
        // Counts the request at once but answers through the main loop, so the delegate is called
        // after this method has returned, as with an asynchronous service. The fix is copied now;
        // changing it later doesn't alter an answer already queued.
        void requestLocation() override {
            ++device->requests;
            auto fix = device->fix;
            tundo::platform::mainLoop().post([this, fix] {
                // Checked when the task runs, not when it is posted, since the delegate may have
                // been cleared in between. Without a fix the delegate still gets a call, with an
                // empty list.
                if (delegate)
                    delegate->locationManagerDidUpdateLocations(*this, fix ? std::vector{*fix} : std::vector<LocationCoordinate>{});
            });
        }
    };
};

class EmergencyViewTest : public ::testing::Test {
protected:
    EmergencyViewTest() {
        // Must be in place before a view asks for a manager. The lambda points into this fixture,
        // which is why the destructor takes the factory out again; otherwise a later test could
        // get a manager tied to a destroyed object.
        LocationManager::setFactory([this] { return std::make_unique<FakeLocation::Manager>(&location); });
        app.signIn();
        app.server->onData("GET", contactsPath, twoContacts);
        app.server->onData("GET", alertsPath, R"({"alerts": []})");
        // The wildcard stands for the id in the path. A test can register an exact path for one
        // id, and requests that it no longer answers fall back to these replies.
        app.server->onData("DELETE", "/api/emergency/contacts/*", R"({"ok": true})");
        app.server->onData("POST", "/api/emergency/alerts/*/location", R"({"ok": true})");
        app.server->onData("POST", "/api/emergency/alerts/*/resolve", R"({"ok": true})");
    }
    ~EmergencyViewTest() override { LocationManager::setFactory(nullptr); }

    // Kept apart from the constructor so that a test can change replies or hold a route before the
    // first load. Calling it again replaces the previous driver.
    void show() {
        ui = app.showInStack(EmergencyView{}, {390, 3000});
        ui->settle();
    }
    // Stands in for the number of page loads: it is 1 after show(), and a step that reloads the
    // page adds one.
    int contactLoads() const { return app.server->count("GET", contactsPath); }
    // Needs the alert section on screen, so it can't be used during the first load, when the
    // button doesn't exist yet.
    bool triggerEnabled() { return ui->find(withText("Trigger emergency alert")).isEnabled(); }
    // Goes the whole way from the trigger button through the confirmation. With the default
    // argument the message field is left untouched, which is a different case from typing spaces:
    // the request then has no message at all.
    void sendAlert(const std::string& message = "") {
        ui->tap(withText("Trigger emergency alert"));
        if (!message.empty()) ui->typeText(withKey("emergency.optional_message").inTopLayer(), message);
        ui->chooseAlertAction("Send");
    }

    // Declared first and so destroyed last: the managers made by the factory point to it. The
    // driver comes after the app for the same reason and is gone before the app is taken down.
    FakeLocation location;
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

TEST_F(EmergencyViewTest, ShowsOnlyASpinnerThenTheContactsAndTheAlertSection) {
    // With the contacts on hold the page stays in its first load, where the spinner stands alone
    // and even the alert button is missing.
    app.server->hold("GET", contactsPath);
    show();
    EXPECT_EQ(ui->navigation().title, "Emergency contacts");
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    EXPECT_FALSE(ui->exists(withText("Trigger emergency alert")));
    app.server->release("GET", contactsPath);
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("People we'll reach out to if you trigger a safety alert.")));
    EXPECT_TRUE(ui->exists(withText("Mia Chen")));
    EXPECT_TRUE(ui->exists(withText("mia@example.com")));
    EXPECT_TRUE(ui->exists(withText("+1 604 555 0100")));
    EXPECT_TRUE(ui->exists(withText("Sister")));
    EXPECT_TRUE(ui->exists(withText("No Id")));
    // Removal is offered for the contact with an id and not for the one without.
    EXPECT_EQ(ui->swipeActions(withText("Mia Chen")), std::vector<std::string>{"Remove"});
    EXPECT_TRUE(ui->swipeActions(withText("No Id")).empty());
    EXPECT_TRUE(triggerEnabled());
    EXPECT_FALSE(ui->exists(withText("Resolve this alert")));
}

// An empty list is a normal state, not an error: the alert can still be raised and a first contact
// added.
TEST_F(EmergencyViewTest, AnEmptyListSaysSoAndKeepsTheAddButtonAndTheAlert) {
    app.server->onData("GET", contactsPath, R"({"contacts": []})");
    show();
    EXPECT_TRUE(ui->exists(withText("No emergency contacts yet.")));
    EXPECT_TRUE(ui->exists(withText("Add contact")));
    EXPECT_TRUE(ui->exists(withText("Trigger emergency alert")));
}

TEST_F(EmergencyViewTest, TheActiveAlertIsTheFirstOneNotResolved) {
    // Pairs an alert list with whether it has an active alert. A missing status counts as active,
    // and so does "Resolved", because the comparison is case-sensitive. In the fourth list the
    // first unresolved alert has no id; the search stops there and does not go on to a2, so the
    // result is empty.
    const std::vector<std::pair<std::string, bool>> cases = {
        {R"([{"alert_id": "a1", "status": "resolved"}, {"alert_id": "a2", "status": "resolved"}])", false},
        {R"([{"alert_id": "a1", "status": "resolved"}, {"alert_id": "a2"}])", true},
        {R"([{"alert_id": "a1", "status": "Resolved"}])", true},
        {R"([{"status": "active"}, {"alert_id": "a2", "status": "active"}])", false},
        {R"([])", false},
    };
    for (const auto& [alerts, active] : cases) {
        // The list is wrapped in its envelope and decoded, so missing fields take the values that
        // decoding gives them and not ones chosen by the test.
        std::vector<EmergencyAlertRef> list = TundoCoders::decode<EmergencyAlertsEnvelope>(R"({"alerts": )" + alerts + "}").alerts;
        EXPECT_EQ(EmergencyView::firstActiveAlertId(list).has_value(), active) << alerts;
    }
    // The same rule seen on the page: a2 has no status, so it can be resolved and blocks a second
    // alert.
    app.server->onData("GET", alertsPath, R"({"alerts": [{"alert_id": "a1", "status": "resolved"}, {"alert_id": "a2"}]})");
    show();
    EXPECT_TRUE(ui->exists(withText("Resolve this alert")));
    EXPECT_FALSE(triggerEnabled());
}

TEST_F(EmergencyViewTest, AFailedAlertListHidesTheNewContactsBehindTheErrorUntilRetry) {
    // Fails one request and then gives way to the fixture's reply. The contacts themselves load,
    // yet they stay hidden because the page treats both requests as one load.
    app.server->onError("GET", alertsPath, 500, "server_error", "Alerts are down", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Couldn't load emergency contacts")));
    EXPECT_TRUE(ui->exists(withText("Alerts are down")));
    EXPECT_FALSE(ui->exists(withText("Mia Chen")));
    EXPECT_FALSE(ui->exists(withText("Add contact")));
    // A failed load must not take away the means to call for help.
    EXPECT_TRUE(ui->exists(withText("Trigger emergency alert")));

    ui->tap(withText("Retry"));
    // Retry asks for the contacts again too, not just for the list that failed.
    EXPECT_EQ(contactLoads(), 2);
    EXPECT_FALSE(ui->exists(withText("Alerts are down")));
    EXPECT_TRUE(ui->exists(withText("Mia Chen")));
}

TEST_F(EmergencyViewTest, RemovingAContactAsksFirstThenDeletesAndReloads) {
    show();
    ui->chooseSwipeAction(withText("Mia Chen"), "Remove");
    auto dialog = ui->alert();
    // Stops the test here if there is no dialog, since the lines below read through the result.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Remove emergency contact?");
    EXPECT_EQ(dialog->message, "Mia Chen will no longer receive your safety alerts. You'll need to re-add them to restore "
                               "this notification path.");
    ASSERT_EQ(dialog->actions.size(), 2u);
    EXPECT_EQ(dialog->actions[0].role, ButtonRole::destructive);
    EXPECT_EQ(dialog->actions[1].role, ButtonRole::cancel);

    ui->chooseAlertAction("Cancel");
    EXPECT_FALSE(ui->alert());
    EXPECT_EQ(app.server->count("DELETE", "/api/emergency/contacts/*"), 0);

    // Registered before the removal, so the reload that follows it finds the contact gone.
    app.server->onData("GET", contactsPath, R"({"contacts": []})");
    // Even a full swipe leads to the question first, and the deletion waits for the answer.
    ui->fullSwipe(withText("Mia Chen"));
    ui->chooseAlertAction("Remove");
    EXPECT_EQ(app.server->last("DELETE", "/api/emergency/contacts/c1").path, "/api/emergency/contacts/c1");
    EXPECT_EQ(contactLoads(), 2);
    EXPECT_TRUE(ui->exists(withText("No emergency contacts yet.")));
}

// A removal that fails uses the same error area as a failed load, hence the load heading above an
// unrelated message. The count stays at 1 because the page reloads after a successful removal, not
// after a failed one.
TEST_F(EmergencyViewTest, AFailedRemovalShowsItsMessageUnderTheLoadHeading) {
    app.server->onError("DELETE", "/api/emergency/contacts/*", 403, "forbidden", "Not your contact");
    show();
    ui->chooseSwipeAction(withText("Mia Chen"), "Remove");
    ui->chooseAlertAction("Remove");
    EXPECT_TRUE(ui->exists(withText("Couldn't load emergency contacts")));
    EXPECT_TRUE(ui->exists(withText("Not your contact")));
    EXPECT_TRUE(ui->exists(withText("Retry")));
    EXPECT_EQ(contactLoads(), 1);
}

TEST_F(EmergencyViewTest, TheAddSheetSendsTrimmedValuesAndClosesAfterTheReload) {
    show();
    ui->tap(withText("Add contact"));
    // Kept as a query and looked up again at each use, so it gives the button's current state as
    // the fields change.
    auto add = withText("Add").inTopLayer();
    EXPECT_FALSE(ui->find(add).isEnabled());
    // Takes one requirement away at a time: a name of spaces with a good address, then a good name
    // with "sam@example", whose domain has no dot. Both keep Add disabled.
    ui->typeText(withKey("emergency.name").inTopLayer(), "   ");
    ui->typeText(withKey("emergency.email").inTopLayer(), "sam@example.com");
    EXPECT_FALSE(ui->find(add).isEnabled());
    ui->replaceText(withKey("emergency.name").inTopLayer(), "  Sam Lee ");
    ui->replaceText(withKey("emergency.email").inTopLayer(), "sam@example");
    EXPECT_FALSE(ui->find(add).isEnabled());
    // Spaces and line breaks around a good address don't make it invalid, because it is trimmed
    // before the check.
    ui->replaceText(withKey("emergency.email").inTopLayer(), " \nsam@example.com \n");
    ui->typeText(withKey("emergency.phone").inTopLayer(), "   ");
    ui->typeText(withKey("emergency.relationship").inTopLayer(), " Friend ");
    EXPECT_TRUE(ui->find(add).isEnabled());
    EXPECT_EQ(ui->find(withKey("emergency.email").inTopLayer()).keyboardType(), KeyboardType::emailAddress);
    EXPECT_EQ(ui->find(withKey("emergency.phone").inTopLayer()).keyboardType(), KeyboardType::phonePad);

    app.server->onData("POST", contactsPath, R"({"contact": {"id": "c9", "name": "Sam Lee", "email": "sam@example.com"}})");
    app.server->onData("GET", contactsPath, R"({"contacts": [{"id": "c9", "name": "Sam Lee", "email": "sam@example.com"}]})");
    // Holds the reload but not the POST, which opens the gap between storing the contact and
    // showing it.
    app.server->hold("GET", contactsPath);
    ui->tap(add);
    // Name, address and relationship go out trimmed. The phone held nothing but spaces, so its key
    // is left out instead of being sent empty.
    EXPECT_EQ(app.server->last("POST", contactsPath).body, R"({"name":"Sam Lee","email":"sam@example.com","relationship":"Friend"})");
    // The sheet waits, Add disabled, until the list has been loaded again.
    EXPECT_FALSE(ui->find(add).isEnabled());
    app.server->release("GET", contactsPath);
    ui->settle();
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_TRUE(ui->exists(withText("Sam Lee")));
}

TEST_F(EmergencyViewTest, AFailedAdditionKeepsTheSheetWithItsValuesAndMessage) {
    app.server->onError("POST", contactsPath, 422, "invalid", "That e-mail is already a contact", 1);
    show();
    ui->tap(withText("Add contact"));
    ui->typeText(withKey("emergency.name").inTopLayer(), "Mia ");
    ui->typeText(withKey("emergency.email").inTopLayer(), "mia@example.com");
    ui->tap(withText("Add").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("That e-mail is already a contact").inTopLayer()));
    EXPECT_EQ(ui->find(withText("That e-mail is already a contact")).foregroundStyle(), ShapeStyle(Color::red));
    // The trailing space is still there: trimming applies to the request, not to the field, so the
    // user can correct the entry and try again.
    EXPECT_EQ(ui->find(withKey("emergency.name").inTopLayer()).value(), "Mia ");
    EXPECT_TRUE(ui->find(withText("Add").inTopLayer()).isEnabled());
    EXPECT_EQ(contactLoads(), 1);
}

// Closing the sheet doesn't call back a request that is already under way. The contact is stored
// once, and the page loads again so that the list includes it.
TEST_F(EmergencyViewTest, CancellingDuringAnAdditionStillStoresTheContactAndReloads) {
    show();
    ui->tap(withText("Add contact"));
    ui->typeText(withKey("emergency.name").inTopLayer(), "Sam");
    ui->typeText(withKey("emergency.email").inTopLayer(), "sam@example.com");
    app.server->onData("POST", contactsPath, R"({"contact": {"name": "Sam", "email": "sam@example.com"}})");
    app.server->hold("POST", contactsPath);
    ui->tap(withText("Add").inTopLayer());
    ui->tap(withText("Cancel").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
    app.server->release("POST", contactsPath);
    ui->settle();
    EXPECT_EQ(app.server->count("POST", contactsPath), 1);
    EXPECT_EQ(contactLoads(), 2);
}

TEST_F(EmergencyViewTest, RealtimeAlertEventsSetTheStatusAndReloadWithoutTheSpinner) {
    show();
    // The socket has to be connected before the server side can emit anything.
    app.socketIO.acceptConnection();
    app.server->onData("GET", alertsPath, R"({"alerts": [{"alert_id": "a7", "status": "active"}]})");
    // Set after the first load, so it holds the reload caused by the event. The status text must
    // appear without waiting for that reload, and the old contacts stay visible instead of a
    // spinner.
    app.server->hold("GET", contactsPath);
    app.socketIO.serverEmit("emergency_alert", {R"({"alert_id": "a7"})"});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Emergency alert received")));
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 0u);
    EXPECT_TRUE(ui->exists(withText("Mia Chen")));
    app.server->release("GET", contactsPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Resolve this alert")));

    // An event of another kind must not cause a load, so the count stays where the alert event
    // left it.
    app.socketIO.serverEmit("new_message", {"{}"});
    ui->settle();
    EXPECT_EQ(contactLoads(), 2);

    app.server->onData("GET", alertsPath, R"({"alerts": [{"alert_id": "a7", "status": "resolved"}]})");
    // The payload is empty, so the resolve button's disappearance comes from the reloaded alert
    // list and not from the event.
    app.socketIO.serverEmit("emergency_alert_resolved", {"{}"});
    ui->settle();
    EXPECT_EQ(contactLoads(), 3);
    EXPECT_TRUE(ui->exists(withText("Alert resolved.")));
    EXPECT_FALSE(ui->exists(withText("Resolve this alert")));
    EXPECT_TRUE(triggerEnabled());

    // Once the page is gone it no longer listens.
    ui.reset();
    // Lets work left over from closing the page finish before the subscribers are counted.
    app.runtime.runUntilIdle();
    EXPECT_EQ(app.socketClient->subscriberCount(), 0u);
    app.socketIO.serverEmit("emergency_alert", {"{}"});
    app.runtime.runUntilIdle();
    EXPECT_EQ(contactLoads(), 3);
}

TEST_F(EmergencyViewTest, SendingAnAlertAsksFirstThenSendsOnePositionForIt) {
    show();
    ui->tap(withText("Trigger emergency alert"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Send emergency alert?");
    EXPECT_EQ(dialog->message, "All your emergency contacts and platform admins will be notified immediately by email.");
    ui->chooseAlertAction("Cancel");
    // Opening the question and cancelling it must not send anything.
    EXPECT_EQ(app.server->count("POST", triggerPath), 0);

    app.server->onData("POST", triggerPath, R"({"alert": {"alert_id": "a1", "status": "active", "contacts_notified": 1}})");
    sendAlert("  ");
    ASSERT_EQ(app.server->count("POST", triggerPath), 1);
    // A message of spaces is sent as typed; the alert itself carries no position.
    EXPECT_EQ(app.server->last("POST", triggerPath).body, R"({"alert_type":"panic","message":"  "})");
    EXPECT_TRUE(ui->exists(withText("Alert sent — your contacts are being notified")));
    EXPECT_FALSE(triggerEnabled());
    EXPECT_TRUE(ui->exists(withText("Resolve this alert")));
    // One position is requested for the alert and posted under a1, the id from the server's
    // answer. That is why it follows the alert and can't be part of it.
    EXPECT_EQ(location.requests, 1);
    EXPECT_EQ(app.server->last("POST", "/api/emergency/alerts/a1/location").body, R"({"lat":49.2827,"lng":-123.1207})");
    // The send does not reload the page.
    EXPECT_EQ(contactLoads(), 1);
}

TEST_F(EmergencyViewTest, AnEmptyMessageIsLeftOutAndAnAnswerWithoutAnIdLeavesNoActiveAlert) {
    // The answer has no alert in it. The send still counts as a success, but without an id there
    // is nothing to resolve and nowhere to post a position, so none is requested.
    app.server->onData("POST", triggerPath, R"({})");
    show();
    sendAlert();
    EXPECT_EQ(app.server->last("POST", triggerPath).body, R"({"alert_type":"panic"})");
    EXPECT_TRUE(ui->exists(withText("Alert sent — your contacts are being notified")));
    EXPECT_TRUE(triggerEnabled());
    EXPECT_FALSE(ui->exists(withText("Resolve this alert")));
    EXPECT_EQ(location.requests, 0);
    EXPECT_EQ(app.server->count("POST", "/api/emergency/alerts/*/location"), 0);
}

TEST_F(EmergencyViewTest, ARefusedOrMissingPositionLeavesTheAlertSentWithoutAMessage) {
    struct Case {
        LocationAuthorizationStatus status;
        std::optional<LocationCoordinate> fix;
    };
    // The first case has a position ready but no permission, which shows that the status alone is
    // enough to stop it. The second has permission, but its request ends without a fix.
    for (const auto& c : {Case{LocationAuthorizationStatus::denied, LocationCoordinate{1, 2}},
                          Case{LocationAuthorizationStatus::authorizedWhenInUse, std::nullopt}}) {
        // Set before show(), so the page meets this status from the start.
        location.status = c.status;
        location.fix = c.fix;
        app.server->onData("POST", triggerPath, R"({"alert": {"alert_id": "a1"}})");
        app.server->onData("GET", alertsPath, R"({"alerts": []})");
        show();
        sendAlert();
        EXPECT_TRUE(ui->exists(withText("Alert sent — your contacts are being notified")));
        EXPECT_EQ(app.server->count("POST", "/api/emergency/alerts/*/location"), 0);
        // Leaving out the first letter matches both "Location" and "location", so neither spelling
        // of a message about the position can slip through.
        EXPECT_FALSE(ui->exists(ofKind(ViewKind::text) && containingText("ocation")));
        // Closes the page before the next case changes the shared location state and the replies,
        // so that an old page can't react to them.
        ui.reset();
    }
}

TEST_F(EmergencyViewTest, AFailedSendShowsItsErrorAndRetrySendsTheSameMessageAtOnce) {
    // A single failure; the reply registered further down serves the retry.
    app.server->onError("POST", triggerPath, 503, "server_error", "Alerts are unavailable", 1);
    show();
    sendAlert("Help at the park");
    EXPECT_TRUE(ui->exists(withText("Alerts are unavailable")));
    EXPECT_EQ(ui->find(withText("Alerts are unavailable")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_FALSE(ui->exists(withKey("emergency.alert_sent")));
    EXPECT_TRUE(triggerEnabled());

    app.server->onData("POST", triggerPath, R"({"alert": {"alert_id": "a2"}})");
    // Keeps the retry under way long enough to see both buttons disabled and to tap a second time.
    app.server->hold("POST", triggerPath);
    ui->tap(withText("Retry sending alert"));
    EXPECT_FALSE(ui->find(withText("Retry sending alert")).isEnabled());
    EXPECT_FALSE(triggerEnabled());
    // Must have no effect. The total of 2 below is the failed send plus one retry; a third request
    // would mean the alert had gone out twice.
    ui->tap(withText("Retry sending alert"));
    app.server->release("POST", triggerPath);
    ui->settle();
    // The user has already confirmed this alert, so the retry doesn't ask again.
    EXPECT_FALSE(ui->alert());
    ASSERT_EQ(app.server->count("POST", triggerPath), 2);
    EXPECT_EQ(app.server->last("POST", triggerPath).body, R"({"alert_type":"panic","message":"Help at the park"})");
    EXPECT_FALSE(ui->exists(withText("Alerts are unavailable")));
    EXPECT_TRUE(ui->exists(withText("Alert sent — your contacts are being notified")));
}

TEST_F(EmergencyViewTest, ResolvingAsksFirstAndAFailureKeepsTheButton) {
    app.server->onData("GET", alertsPath, R"({"alerts": [{"alert_id": "a5", "status": "active"}]})");
    // An exact path that fails once. The second attempt then reaches the fixture's wildcard reply
    // and succeeds.
    app.server->onError("POST", "/api/emergency/alerts/a5/resolve", 500, "server_error", "Could not resolve", 1);
    show();
    ui->tap(withText("Resolve this alert"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    // Resolving is asked through the dialog style, which the driver reports with this flag; the
    // choice is still made with chooseAlertAction().
    EXPECT_TRUE(dialog->isDialog);
    EXPECT_EQ(dialog->title, "Resolve this alert");
    EXPECT_EQ(dialog->message,
              "Resolve this alert only if the emergency has ended. Your contacts and responders will be notified.");
    ui->chooseAlertAction("Resolve this alert");
    EXPECT_EQ(app.server->last("POST", "/api/emergency/alerts/a5/resolve").body, R"({"resolution_note":"resolved via app"})");
    EXPECT_TRUE(ui->exists(withText("Could not resolve")));
    // A failed resolve uses the muted ink of the status line, unlike a failed send, which appears
    // in the error colour.
    EXPECT_EQ(ui->find(withText("Could not resolve")).foregroundStyle(), ShapeStyle(tundoInkMuted()));
    EXPECT_TRUE(ui->exists(withText("Resolve this alert")));

    ui->tap(withText("Resolve this alert"));
    ui->chooseAlertAction("Resolve this alert");
    EXPECT_TRUE(ui->exists(withText("Alert resolved.")));
    EXPECT_FALSE(ui->exists(withText("Resolve this alert")));
    EXPECT_TRUE(triggerEnabled());
    // The server's list still has a5 as active and nothing was reloaded, so the page cleared the
    // alert itself after the successful answer.
    EXPECT_EQ(contactLoads(), 1);
}

TEST_F(EmergencyViewTest, ASuccessfulResolveAlsoClearsAnOldSendError) {
    // Without a count the failure is permanent, so the error stays until something other than a
    // new send clears it.
    app.server->onError("POST", triggerPath, 503, "server_error", "Alerts are unavailable");
    show();
    sendAlert();
    EXPECT_TRUE(ui->exists(withText("Retry sending alert")));
    // The server reports an alert raised elsewhere.
    app.server->onData("GET", alertsPath, R"({"alerts": [{"alert_id": "a9"}]})");
    // A refresh brings in the active alert a9 but must leave the failed send and its retry in
    // place.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Retry sending alert")));
    ui->tap(withText("Resolve this alert"));
    ui->chooseAlertAction("Resolve this alert");
    // Once the emergency is declared over, offering to send the old alert again would be
    // misleading, so the retry goes away together with the resolved alert.
    EXPECT_FALSE(ui->exists(withText("Retry sending alert")));
    EXPECT_TRUE(ui->exists(withText("Alert resolved.")));
}
