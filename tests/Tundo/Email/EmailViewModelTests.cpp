// The mailbox's model over the scripted server: the start sequence, folder
// loads, the unread count, opening, deleting, sending and live new mail.

#include "Tundo/Email/EmailViewModel.h"

#include "Platform/Runtime/Spawn.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using tundo::platform::runBlocking;
using tundo::platform::spawn;
using tundo::platform::Task;

namespace {

// Runs the mailbox model against a scripted server and socket, without a screen. Most tests call
// bootstrap() first, which checks the account, loads the inbox and the count and subscribes to
// live events; they then change a route's answer, call one operation and compare the model's
// fields with the requests recorded. run() waits for an operation to end. Where the state halfway
// matters, a route is held, the task is spawned, and runUntilIdle() stops at the held request
// until it is released.
constexpr const char* kAccount = R"({"success": true, "account": {"id": "a1", "email": "mia@tundo.ca"}})";
// The three messages cover the three read states: unread, read and no flag at all. Deleting treats
// them differently.
constexpr const char* kInbox = R"({"success": true, "emails": [
    {"id": "m1", "subject": "Hello", "is_read": false},
    {"id": "m2", "subject": "Again", "is_read": true},
    {"id": "m3", "subject": "Unknown state"}]})";

class EmailViewModelTest : public ::testing::Test {
protected:
    EmailViewModelTest() {
        app.signIn();
        app.server->on("GET", "/api/email/account", 200, kAccount);
        app.server->on("GET", "/api/email/inbox", 200, kInbox);
        // The server counts 4 unread while the inbox lists one message marked unread, so a count
        // worked out from the list would be noticed.
        app.server->on("GET", "/api/email/unread-count", 200, R"({"count": 4})");
    }

    void run(Task<void> task) { runBlocking(std::move(task)); }
    void bootstrap() { run(model->bootstrap(app.services)); }
    // A message without an id is listed as "-", so it keeps its place in a comparison.
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        for (const auto& e : *model->emails) out.push_back(e.id.value_or("-"));
        return out;
    }
    int inboxLoads() const { return app.server->count("GET", "/api/email/inbox"); }

    AppHarness app;
    // Declared after the harness and so destroyed before it: the model goes while the services it
    // subscribed to still exist.
    std::shared_ptr<EmailViewModel> model = std::make_shared<EmailViewModel>();
};

} // namespace

TEST_F(EmailViewModelTest, BootstrapChecksTheAccountThenLoadsTheInboxAndTheCountOnce) {
    // The model counts as loading from its construction, before anything has been requested.
    EXPECT_TRUE(*model->isLoading);
    bootstrap();
    auto inbox = app.server->last("GET", "/api/email/inbox");
    EXPECT_EQ(inbox.query, (std::map<std::string, std::string>{{"page", "1"}, {"per_page", "50"}, {"folder", "inbox"}}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"m1", "m2", "m3"}));
    EXPECT_EQ(*model->unreadCount, 4);
    EXPECT_FALSE(*model->isLoading);
    EXPECT_EQ(app.services->socketClient.subscriberCount(), 1u);
    EXPECT_EQ(app.socketIO.sockets.size(), 1u);

    // A second start on the same model does nothing: the account is not asked for again and no
    // second subscription is added.
    bootstrap();
    EXPECT_EQ(app.server->count("GET", "/api/email/account"), 1);
    EXPECT_EQ(app.services->socketClient.subscriberCount(), 1u);
}

TEST_F(EmailViewModelTest, AnAccountThatDoesNotOpenStopsTheStart) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        const char* error;
    };
    // An answer without success or without an account gives a fixed text, and a refusal gives the
    // server's own detail. "yes" is not a boolean, so that body cannot be decoded and ends in the
    // general text.
    const Case cases[] = {
        {"not successful", 200, R"({"success": false, "account": {"id": "a1"}})", "Could not open mailbox"},
        {"no account", 200, R"({"success": true})", "Could not open mailbox"},
        {"refused", 403, R"({"detail": "Mailbox disabled"})", "Mailbox disabled"},
        {"broken answer", 200, R"({"success": "yes"})", "Something went wrong. Please try again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The start runs once per model, so each case needs a new model, and a new server for the
        // request counts. The harness is declared first so that it outlives the model.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->on("GET", "/api/email/account", c.status, c.body);
        auto m = std::make_shared<EmailViewModel>();
        runBlocking(m->bootstrap(fresh.services));
        EXPECT_EQ(*m->errorMessage, c.error);
        EXPECT_FALSE(*m->isLoading);
        EXPECT_EQ(fresh.server->count("GET", "/api/email/inbox"), 0);
        // Live updates were started all the same; a second start does not retry.
        EXPECT_EQ(fresh.services->socketClient.subscriberCount(), 1u);
        runBlocking(m->bootstrap(fresh.services));
        EXPECT_EQ(fresh.server->count("GET", "/api/email/account"), 1);
    }
}

TEST_F(EmailViewModelTest, FolderAnswersReplaceOrKeepTheList) {
    bootstrap();
    // Without "success" the answer counts as a failure, even though it carries an empty list, and
    // the three messages stay.
    app.server->on("GET", "/api/email/inbox", 200, R"({"emails": []})");
    run(model->loadEmails(app.services));
    EXPECT_EQ(*model->errorMessage, "Mailbox is unavailable");
    EXPECT_EQ(ids().size(), 3u);

    app.server->on("GET", "/api/email/inbox", 500, R"({"detail": "Mail store offline"})");
    run(model->loadEmails(app.services));
    EXPECT_EQ(*model->errorMessage, "Mail store offline");
    EXPECT_EQ(ids().size(), 3u);

    app.server->onFailure("GET", "/api/email/inbox", platform::TransportError::Kind::offline);
    run(model->loadEmails(app.services));
    EXPECT_EQ(*model->errorMessage, "You appear to be offline. Check your connection and try again.");

    // A success without "emails" is an empty folder: the list is cleared, and so is the error of
    // the loads before.
    app.server->on("GET", "/api/email/inbox", 200, R"({"success": true})");
    run(model->loadEmails(app.services));
    EXPECT_FALSE(model->errorMessage->has_value());
    EXPECT_TRUE(ids().empty());
    EXPECT_FALSE(*model->isLoading);
}

TEST_F(EmailViewModelTest, SwitchingFoldersDropsTheAnswerOfTheFolderLeft) {
    bootstrap();
    app.server->on("GET", "/api/email/inbox", 200, R"({"success": true, "emails": [{"id": "s1"}]})");
    // The trailing 1 limits this answer to one request. The inbox load, which starts first, takes
    // i9, and the load of the sent folder gets s1.
    app.server->on("GET", "/api/email/inbox", 200, R"({"success": true, "emails": [{"id": "i9"}]})", 1);
    app.server->hold("GET", "/api/email/inbox");
    // Any selected message will do; it is there to show that the switch clears it.
    model->selectedEmail = EmailMessage{};
    // Spawned and not awaited, because the held route would keep it from ending before the switch.
    spawn(model->loadEmails(app.services));
    app.runtime.runUntilIdle();
    spawn(model->switchFolder(app.services, EmailFolder::sent));
    app.runtime.runUntilIdle();
    EXPECT_FALSE(model->selectedEmail->has_value());
    EXPECT_TRUE(*model->isLoading);
    EXPECT_EQ(app.server->requests().back().query.at("folder"), "sent");

    // Both answers arrive now. The one for the inbox must neither replace the list with i9 nor
    // change the loading state of the newer load.
    app.server->release("GET", "/api/email/inbox");
    app.runtime.runUntilIdle();
    EXPECT_EQ(ids(), (std::vector<std::string>{"s1"}));
    EXPECT_FALSE(*model->isLoading);
    // The count is not part of a switch.
    EXPECT_EQ(app.server->count("GET", "/api/email/unread-count"), 1);

    const int before = inboxLoads();
    model->selectedEmail = EmailMessage{};
    // Choosing the folder that is already shown is not ignored: it loads again and closes the open
    // message.
    run(model->switchFolder(app.services, EmailFolder::sent));
    EXPECT_EQ(inboxLoads(), before + 1);
    EXPECT_FALSE(model->selectedEmail->has_value());
}

TEST_F(EmailViewModelTest, OpeningFetchesMarksReadAndReloads) {
    bootstrap();
    app.server->on("GET", "/api/email/messages/m1", 200, R"({"id": "m1", "subject": "Hello, server copy"})");
    app.server->on("POST", "/api/email/messages/m1/read", 200, R"({"success": true})");
    const int before = inboxLoads();
    run(model->openEmail(app.services, (*model->emails)[0]));
    // The selected message is the copy just fetched and not the row that was passed in.
    EXPECT_EQ((*model->selectedEmail)->subject, "Hello, server copy");
    EXPECT_EQ(app.server->last("POST", "/api/email/messages/m1/read").body, R"({"is_read":true})");
    // Marking as read is followed by a reload of the folder and of the count, which bootstrap had
    // read once before.
    EXPECT_EQ(inboxLoads(), before + 1);
    EXPECT_EQ(app.server->count("GET", "/api/email/unread-count"), 2);
    // The list's read flags come from the server only.
    EXPECT_EQ((*model->emails)[0].isRead, false);
}

TEST_F(EmailViewModelTest, AFailedMarkReadStillReloadsAndAFailedFetchChangesNothing) {
    bootstrap();
    app.server->on("GET", "/api/email/messages/m1", 200, R"({"id": "m1"})");
    // A failed mark is not reported. The message opens and the folder reloads as if it had worked.
    app.server->on("POST", "/api/email/messages/m1/read", 500, R"({})");
    const int before = inboxLoads();
    run(model->openEmail(app.services, std::string("m1")));
    EXPECT_TRUE(model->selectedEmail->has_value());
    EXPECT_FALSE(model->errorMessage->has_value());
    EXPECT_EQ(inboxLoads(), before + 1);

    app.server->on("GET", "/api/email/messages/m2", 404, R"({"detail": "Message not found"})");
    // The fetch comes first and everything else depends on it. When it fails, m1 stays open,
    // nothing is marked and the folder is not reloaded.
    run(model->openEmail(app.services, std::string("m2")));
    EXPECT_EQ(*model->errorMessage, "Message not found");
    EXPECT_EQ((*model->selectedEmail)->id, "m1");
    EXPECT_EQ(app.server->count("POST", "/api/email/messages/m2/read"), 0);
    EXPECT_EQ(inboxLoads(), before + 1);

    // A message without an id can be neither opened nor deleted.
    const auto requests = app.server->requests().size();
    run(model->openEmail(app.services, EmailMessage{}));
    run(model->deleteEmail(app.services, EmailMessage{}));
    EXPECT_EQ(app.server->requests().size(), requests);
}

TEST_F(EmailViewModelTest, DeletingRemovesTheMessageAtOnceAndCountsUnreadOnes) {
    struct Case {
        const char* id;
        std::int64_t countBefore;
        std::int64_t countAfter;
    };
    // Only a message whose flag is false lowers the count: m1 takes 4 to 3, while the read m2 and
    // the unflagged m3 leave it at 4. At 0 the count stays there and does not turn negative.
    const Case cases[] = {{"m1", 4, 3}, {"m2", 4, 4}, {"m3", 4, 4}, {"m1", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " from " + std::to_string(c.countBefore));
        AppHarness fresh;
        fresh.signIn();
        fresh.server->on("GET", "/api/email/account", 200, kAccount);
        fresh.server->on("GET", "/api/email/inbox", 200, kInbox);
        // Differs from each case's countAfter, so the 2 at the end can only have come from the
        // server.
        fresh.server->on("GET", "/api/email/unread-count", 200, R"({"count": 2})");
        fresh.server->on("DELETE", std::string("/api/email/messages/") + c.id, 200, R"({"success": true})");
        auto m = std::make_shared<EmailViewModel>();
        runBlocking(m->bootstrap(fresh.services));
        // Replaces the count that bootstrap has just read, so that the case sets its own starting
        // value.
        m->unreadCount = c.countBefore;
        fresh.server->hold("DELETE", std::string("/api/email/messages/") + c.id);
        // The target carries nothing but the id. The count still drops for m1 and not for m3, so
        // the read flag is taken from the listed message and not from the one passed in.
        EmailMessage target;
        target.id = c.id;
        spawn(m->deleteEmail(fresh.services, target));
        fresh.runtime.runUntilIdle();
        // The server has not answered the delete yet, so these are the model's own changes.
        EXPECT_EQ(m->emails->size(), 2u);
        EXPECT_EQ(*m->unreadCount, c.countAfter);
        fresh.server->release("DELETE", std::string("/api/email/messages/") + c.id);
        fresh.runtime.runUntilIdle();
        EXPECT_EQ(*m->unreadCount, 2);  // the server's count afterwards
        // The one load is bootstrap's: after a successful delete the count is read again, but the
        // list is not.
        EXPECT_EQ(fresh.server->count("GET", "/api/email/inbox"), 1);
    }
}

TEST_F(EmailViewModelTest, DeletingAnIdListedTwiceRemovesBoth) {
    app.server->on("GET", "/api/email/inbox", 200,
                   R"({"success": true, "emails": [{"id": "d"}, {"subject": "no id"}, {"id": "d"}, {"id": "e"}]})");
    app.server->on("DELETE", "/api/email/messages/d", 200, R"({})");
    bootstrap();
    EmailMessage target;
    target.id = "d";
    run(model->deleteEmail(app.services, target));
    // Messages are removed by comparing ids, so both copies of "d" go. The one without an id does
    // not match and stays.
    EXPECT_EQ(ids(), (std::vector<std::string>{"-", "e"}));
}

TEST_F(EmailViewModelTest, ARefusedDeleteReloadsThenSaysTheMessageWasRestored) {
    bootstrap();
    app.server->on("DELETE", "/api/email/messages/m1", 500, R"({})");
    // Held so that the order of the recovery can be seen: first the list, then the count, then the
    // message. A successful folder load clears the error, so a text set before the reload would be
    // lost.
    app.server->hold("GET", "/api/email/unread-count");
    spawn(model->deleteEmail(app.services, (*model->emails)[0]));
    app.runtime.runUntilIdle();
    EXPECT_EQ(ids(), (std::vector<std::string>{"m1", "m2", "m3"}));  // reloaded
    EXPECT_FALSE(model->errorMessage->has_value());                  // not before the count is back
    app.server->release("GET", "/api/email/unread-count");
    app.runtime.runUntilIdle();
    EXPECT_EQ(*model->errorMessage, "Could not delete email. It has been restored.");
}

TEST_F(EmailViewModelTest, SendingChecksTheFieldsAndReportsTheOutcome) {
    bootstrap();
    auto send = [&](std::string to, std::string subject, std::string body) {
        return runBlocking(model->sendEmail(app.services, std::move(to), std::move(subject), std::move(body)));
    };
    // An empty field is refused before a request is made. The check is for empty and not for
    // blank: the subject " " used in the cases below is sent as it is.
    EXPECT_EQ(send("mia", "Hi", ""), "All fields are required");
    EXPECT_EQ(send("", "Hi", "x"), "All fields are required");
    EXPECT_EQ(app.server->count("POST", "/api/email/send"), 0);

    struct Case {
        int status;
        const char* answer;
        std::optional<std::string> result;
    };
    // A failure gives the server's message or detail if there is one and a fixed text if not. No
    // value means that the message was sent.
    const Case cases[] = {
        {200, R"({"success": false})", "Failed to send"},
        {200, R"({"success": false, "message": "Recipient unknown"})", "Recipient unknown"},
        {422, R"({"detail": "Subject too long"})", "Subject too long"},
        {200, R"({"success": true})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        app.server->on("POST", "/api/email/send", c.status, c.answer);
        // Set again for each case, since a successful send closes the sheet.
        model->isComposing = true;
        EXPECT_EQ(send("mia", " ", "Body"), c.result);
        EXPECT_EQ(*model->isComposing, c.result.has_value());
    }
    EXPECT_EQ(app.server->last("POST", "/api/email/send").body, R"({"to":"mia","subject":" ","body":"Body"})");
    // Failed sends were reported through the return value alone, for the sheet to show; the
    // mailbox's own error stays empty.
    EXPECT_FALSE(model->errorMessage->has_value());
}

TEST_F(EmailViewModelTest, ASentMessageReloadsOnlyTheSentFolder) {
    bootstrap();
    app.server->on("POST", "/api/email/send", 200, R"({"success": true})");
    // The inbox is the folder shown here, and a sent message does not change it, so no load is
    // expected.
    int before = inboxLoads();
    runBlocking(model->sendEmail(app.services, "mia", "Hi", "Body"));
    EXPECT_EQ(inboxLoads(), before);

    run(model->switchFolder(app.services, EmailFolder::sent));
    before = inboxLoads();
    runBlocking(model->sendEmail(app.services, "mia", "Hi", "Body"));
    EXPECT_EQ(inboxLoads(), before + 1);
    EXPECT_EQ(app.server->requests().back().query.at("folder"), "sent");
}

TEST_F(EmailViewModelTest, NewMailReloadsTheInboxOnlyWhileItIsShown) {
    bootstrap();
    // The socket has to be connected before the server can emit events on it.
    app.socketIO.acceptConnection();
    app.server->on("GET", "/api/email/unread-count", 200, R"({"count": 7})");
    app.server->on("GET", "/api/email/inbox", 200, R"({"success": true, "emails": [{"id": "new"}]})");

    // The event is just a signal: its content is arbitrary here, and the new list and count come
    // from fresh requests.
    app.socketIO.serverEmit("email_received", {R"({"anything": [1, 2]})"});
    app.runtime.runUntilIdle();
    EXPECT_EQ(ids(), (std::vector<std::string>{"new"}));
    EXPECT_EQ(*model->unreadCount, 7);

    app.socketIO.serverEmit("new_message", {"{}"});
    app.runtime.runUntilIdle();
    // Read after new_message has been dealt with, so the total at the end covers just what happens
    // in the loop.
    const int loads = inboxLoads();

    for (auto folder : {EmailFolder::sent, EmailFolder::drafts}) {
        run(model->switchFolder(app.services, folder));
        const int afterSwitch = inboxLoads();
        // If the event made the model read the count in this folder, 9 would show up; the 7 from
        // before has to stay.
        app.server->on("GET", "/api/email/unread-count", 200, R"({"count": 9})");
        app.socketIO.serverEmit("email_received", {"{}"});
        app.runtime.runUntilIdle();
        EXPECT_EQ(inboxLoads(), afterSwitch);
        EXPECT_EQ(*model->unreadCount, 7);
    }
    // Two loads for the two folder switches and none for the events that followed them.
    EXPECT_EQ(inboxLoads(), loads + 2);
}

TEST_F(EmailViewModelTest, TheLiveSubscriptionEndsWithTheModel) {
    bootstrap();
    EXPECT_EQ(app.services->socketClient.subscriberCount(), 1u);
    // Drops the test's pointer to the model. A live task that kept a strong pointer of its own
    // would leave the model and its subscription alive, and the count would stay at 1.
    model.reset();
    // Gives the pending live task a turn to end before the subscribers are counted.
    app.runtime.runUntilIdle();
    EXPECT_EQ(app.services->socketClient.subscriberCount(), 0u);
}

TEST(EmailFolders, RawValuesOrderAndNames) {
    EXPECT_EQ(allEmailFolders(), (std::vector<EmailFolder>{EmailFolder::inbox, EmailFolder::sent, EmailFolder::drafts}));
    // Writing a folder's raw value and reading it back has to give the same folder, because the
    // raw value is what goes into the query.
    for (auto folder : allEmailFolders()) EXPECT_EQ(emailFolderFromRaw(rawValue(folder)), folder);
    // Raw values match exactly, capitals included, and an unknown one gives no folder instead of a
    // default.
    EXPECT_FALSE(emailFolderFromRaw("Inbox"));
    EXPECT_FALSE(emailFolderFromRaw("spam"));
    EXPECT_EQ(displayName(EmailFolder::drafts).resolve(), "Drafts");
}
