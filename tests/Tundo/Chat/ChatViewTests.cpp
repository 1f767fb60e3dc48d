// The full-screen thread: loading, polling with back-off, realtime events,
// typing signals, the optimistic send and leaving the screen.

#include "Tundo/Chat/ChatView.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Chat/ChatThreadModel.h"
#include "Tundo/Chat/DraftStore.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Chat/ChatTestSupport.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::testing::chat;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The tests share one pattern: script the server's answers, open the thread, then drive it by
// time, taps or socket events and look at both the screen and the recorded requests. An answer
// must be scripted before the step that triggers its request. Tests that loop over cases build
// their own harness, which does not get the setup done here for app.
class ChatViewTest : public ::testing::Test {
protected:
    // The harness is declared before the screen, so it also outlives it if the members are
    // destroyed without TearDown.
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        platform::setCurrentTimeZoneOverride("UTC");
        // The shared draft store belongs to the process and not to the harness, so a draft for c1
        // left by another test would fill the composer here.
        DraftStore::shared().clearAll();
        app.signIn();
        // Opening a thread posts mark-read, so that answer is scripted for all tests using app.
        app.server->onData("POST", markReadPath, "{}");
    }
    void TearDown() override {
        // The screen goes first. Whatever it does while closing happens before the drafts are
        // cleared and the overrides are lifted, and so cannot reach the next test.
        ui.reset();
        DraftStore::shared().clearAll();
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }

    // The thread pushed above a root screen, as the conversation list pushes it.
    void open(Size viewport = {390, 844}) {
        // The route is on the path before the stack is shown, so the thread is already on top at
        // the first drawing. Other routes lead to a plain text, which lets a test cover the thread
        // with a different screen.
        app.navigationPath->push(Route::chat("c1"));
        ui = app.showInStack(Text("Root").navigationDestination<Route>([](const Route& route) {
            if (route.kind() == Route::Case::chat) return View(ChatView(route.conversationId()));
            return View(Text("Another screen"));
        }),
                                     viewport);
        ui->settle();
    }
    // Counts requests, not successes: a load answered with an error adds one as well.
    int loads() const { return app.server->count("GET", messagesPath); }
    std::vector<std::string> typingSignals() const {
        std::vector<std::string> out;
        // The first argument of the event is its JSON payload, kept as the exact string that was
        // sent.
        for (const auto& items : app.socketIO.emitted("typing")) out.push_back(items.at(0));
        return out;
    }
    platform::ui::testing::Query composer() { return withKey("chat.message_placeholder"); }
    platform::ui::testing::Query sendButton() { return withLabel("chat.send_message"); }
};

} // namespace

TEST_F(ChatViewTest, ShowsTheSpinnerUntilTheFirstAnswerThenTheEmptyState) {
    // While a path is held its requests are counted but not answered, which freezes the screen in
    // its loading state until release.
    app.server->hold("GET", messagesPath);
    // The answer has no messages key at all; the thread treats that as an empty list and not as a
    // failure.
    app.server->onData("GET", messagesPath, R"({"current_user_id":"u1"})");
    open();
    EXPECT_EQ(ui->navigation().titleKey, "chat.title");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", messagesPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("chat.empty.title")));
    // One mark-read goes out even though the thread is empty.
    EXPECT_EQ(app.server->count("POST", markReadPath), 1);
}

TEST_F(ChatViewTest, AFailedFirstLoadShowsTheServersMessageOrTheFallbackForABlankOne) {
    struct Case {
        std::string message;
        std::string shown;
    };
    // A message of blanks counts as none and gives way to the fallback text. Any other message is
    // shown as the server sent it, with its outer blanks.
    for (const Case& c : {Case{"   ", "Couldn't load messages."}, Case{" Thread is gone ", " Thread is gone "}}) {
        SCOPED_TRACE(c.message);
        // A new harness for each case keeps the answers and the loaded thread of one case out of
        // the next.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onError("GET", messagesPath, 500, "server_error", c.message);
        auto screen = fresh.show(ChatView("c1"));
        screen->settle();
        EXPECT_TRUE(screen->exists(withText(c.shown)));
        // The good answer replaces the error before the tap, because the tap is what sends the
        // second request.
        fresh.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
        screen->tap(withKey("common.retry"));
        EXPECT_TRUE(screen->exists(withText("Hello")));
    }
}

// The raw answer carries an escaped surrogate that is not half of a pair, as
// another user can send: the thread opens with U+FFFD in its place.
TEST_F(ChatViewTest, AMessageWithALoneSurrogateShowsInPlaceAndTheThreadOpens) {
    // The doubled backslashes leave the escapes in the JSON text, so it is the decoder that meets
    // the surrogates. The second message holds a proper pair, d83d with de00, which must still
    // become the single character U+1F600.
    app.server->onData("GET", messagesPath,
                       thread({message("m1", "u2", "Hi \\ud800 there"), message("m2", "u2", "\\ud83d\\ude00 pair")}));
    open();
    EXPECT_TRUE(ui->exists(withText("Hi \uFFFD there")));
    EXPECT_TRUE(ui->exists(withText("\U0001F600 pair")));
    // With no retry button on screen, neither the error block nor the stale banner is showing.
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
}

TEST_F(ChatViewTest, TheComposerStaysAtTheBottomOverTheSpinnerTheEmptyStateAndTheErrorBlock) {
    // Each block fills the thread area, so the composer sits at the bottom as
    // it does below a list of messages.
    for (const int step : {0, 1, 2}) {
        SCOPED_TRACE(step);
        AppHarness fresh;
        fresh.signIn();
        // Step 0 stays on the spinner, step 1 gets an empty thread and step 2 an error. The else
        // belongs to the check for step 2, so step 0 has an answer scripted too, waiting behind
        // the hold.
        if (step == 0) fresh.server->hold("GET", messagesPath);
        if (step == 2) fresh.server->onError("GET", messagesPath, 500, "server_error", "Down");
        else fresh.server->onData("GET", messagesPath, thread({}));
        fresh.navigationPath->push(Route::chat("c1"));
        auto screen = fresh.showInStack(Text("Root").navigationDestination<Route>([](const Route&) { return View(ChatView("c1")); }));
        screen->settle();
        // Each of these two conditions applies to one step only and passes for the others. They
        // make sure that the intended block is on screen before the composer is measured.
        ASSERT_TRUE(step != 1 || screen->exists(withKey("chat.empty.title")));
        ASSERT_TRUE(step != 2 || screen->exists(withText("Down")));
        // The lower edge of the composer has to lie below 744, within the last 100 points of a
        // height of 844.
        EXPECT_GT(screen->find(composer()).frame().maxY(), 844 - 100) << screen->dump();
    }
}

TEST_F(ChatViewTest, PollingBacksOffAfterFailuresAndReturnsToThreeSecondsAfterASuccess) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    open();
    ASSERT_EQ(loads(), 1);
    // The first load has succeeded by now, so the failures that follow meet a thread that already
    // has messages to keep.
    app.server->onError("GET", messagesPath, 503, "unavailable", "Try later");
    int expected = 1;
    // The first wait is the normal one after a success; each failure then doubles the next.
    // Checking 100 ms early and again on time pins each poll to its moment: loads happen 3, 9, 21
    // and 45 seconds after opening.
    for (auto wait : {3s, 6s, 12s, 24s}) {
        ui->advance(wait - 100ms);
        EXPECT_EQ(loads(), expected) << wait.count();
        ui->advance(100ms);
        EXPECT_EQ(loads(), ++expected) << wait.count();
    }
    // Still the messages, under the banner.
    EXPECT_TRUE(ui->exists(withText("Hello")));
    EXPECT_TRUE(ui->exists(withKey("chat.stale_banner")));

    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    ui->advance(30s);  // the wait after the fourth failure
    EXPECT_EQ(loads(), ++expected);
    EXPECT_FALSE(ui->exists(withKey("chat.stale_banner")));
    // A single success is enough to bring the wait from 30 seconds straight back to 3.
    ui->advance(3s);
    EXPECT_EQ(loads(), ++expected);
}

TEST_F(ChatViewTest, NextPollWaitsFollowTheHostsRule) {
    using Host = ChatThreadModel::Host;
    std::chrono::milliseconds wait = 3s;
    std::vector<long> waits;
    // Each result is fed in as the next wait: 3 seconds become 6, 12 and 24, then the doubled 48
    // is cut to 30 and stays there.
    for (int i = 0; i < 6; ++i) waits.push_back((wait = ChatThreadModel::nextPollWait(Host::fullScreen, wait, true)).count());
    EXPECT_EQ(waits, (std::vector<long>{6000, 12000, 24000, 30000, 30000, 30000}));
    // After a success the previous wait no longer matters. The pane does not back off at all and
    // keeps its 3 seconds even after a failure.
    EXPECT_EQ(ChatThreadModel::nextPollWait(Host::fullScreen, 24s, false), 3s);
    EXPECT_EQ(ChatThreadModel::nextPollWait(Host::pane, 3s, true), 3s);
}

TEST_F(ChatViewTest, ANewMessageEventOfThisConversationReloadsMarksReadAndPostsTheUnreadNotice) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    open();
    app.socketIO.acceptConnection();
    int notices = 0;
    // The observer is added once the thread is open, so the count covers only what the events
    // below cause.
    auto watch = platform::NotificationCenter::defaultCenter().observe(chatUnreadChanged, [&](const auto&) { ++notices; });

    // The typing line is put up first so that the test can see which events leave it alone and
    // which one takes it down.
    app.socketIO.serverEmit("typing", {event("c1", R"("user_id":"u2","typing":true)")});
    ui->settle();
    EXPECT_TRUE(ui->exists(withLabel("chat.typing_indicator")));

    // Three events that must change nothing: one for another conversation, one whose payload is an
    // array, and one whose conversation id is a number. None may cause a load or end the typing
    // line.
    app.socketIO.serverEmit("new_message", {event("c2")});
    app.socketIO.serverEmit("new_message", {"[1,2]"});
    app.socketIO.serverEmit("new_message", {R"({"conversation_id":1})"});
    ui->settle();
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(ui->exists(withLabel("chat.typing_indicator")));

    // The longer list must be in place before the event, since the event itself triggers the
    // reload.
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello"), message("m2", "u2", "Anyone?")}));
    app.socketIO.serverEmit("new_message", {event("c1")});
    ui->settle();
    EXPECT_EQ(loads(), 2);
    // One mark-read comes from opening the thread and the second from the event.
    EXPECT_EQ(app.server->count("POST", markReadPath), 2);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(ui->exists(withText("Anyone?")));
    // A message that arrives ends the typing line without any event saying that the typing
    // stopped.
    EXPECT_FALSE(ui->exists(withLabel("chat.typing_indicator")));
}

TEST_F(ChatViewTest, TypingEventsFromTheUserThemselvesAreIgnored) {
    struct Case {
        const char* name;
        std::string me;  // "" : the answers carry no current user id
        std::string payload;
        bool shown;
    };
    // Ids are compared as text, so the number 7 matches the user "7". Only a flag of false means
    // that typing ended; a missing flag or one of another type counts as true. An event without a
    // user id is shown only once the user's own id is known.
    const std::vector<Case> cases = {
        {"the user's own id", "u1", event("c1", R"("user_id":"u1","typing":true)"), false},
        {"a numeric id equal to the user's", "7", event("c1", R"("user_id":7,"typing":true)"), false},
        {"another user", "u1", event("c1", R"("user_id":"u2","typing":true)"), true},
        {"no typing flag", "u1", event("c1", R"("user_id":"u2")"), true},
        {"a flag that is no Boolean", "u1", event("c1", R"("user_id":"u2","typing":"no")"), true},
        {"typing false", "u1", event("c1", R"("user_id":"u2","typing":false)"), false},
        {"no user id while the user is unknown", "", event("c1", R"("typing":true)"), false},
        {"no user id once the user is known", "u1", event("c1", R"("typing":true)"), true},
        {"another conversation", "u1", event("c2", R"("user_id":"u2","typing":true)"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness fresh;
        fresh.signIn();
        // The setup of the fixture scripts mark-read only for app, so this harness needs its own
        // answer.
        fresh.server->onData("POST", markReadPath, "{}");
        fresh.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}, c.me));
        auto screen = fresh.show(ChatView("c1"));
        screen->settle();
        // The thread has loaded by this point, so the user's id from the answer is known, where
        // there is one, before the typing event arrives.
        fresh.socketIO.acceptConnection();
        fresh.socketIO.serverEmit("typing", {c.payload});
        screen->settle();
        EXPECT_EQ(screen->exists(withLabel("chat.typing_indicator")), c.shown);
    }
}

TEST_F(ChatViewTest, AnAuthenticatedEventJoinsTheRoomAgain) {
    app.server->onData("GET", messagesPath, thread({}));
    open();
    app.socketIO.acceptConnection();  // the client rejoins too
    ui->settle();
    // The count is taken after the connection has settled, which keeps the joins made on
    // connecting apart from the two that the authenticated event adds.
    const auto joins = app.socketIO.emitted("join_conversation").size();
    EXPECT_GE(joins, 2u);
    app.socketIO.serverEmit("authenticated", {"{}"});
    ui->settle();
    EXPECT_EQ(app.socketIO.emitted("join_conversation").size(), joins + 2);
    EXPECT_EQ(app.socketIO.emitted("join_conversation").back().at(0), R"({"conversation_id":"c1"})");
}

TEST_F(ChatViewTest, EveryComposerChangeStoresTheDraftAndSendsATypingSignal) {
    app.server->onData("GET", messagesPath, thread({}));
    open();
    app.socketIO.acceptConnection();
    // Typing works letter by letter, so "h" and "hi" send one signal each. Deleting back to "h"
    // sends a third with typing true, and only the empty composer sends false.
    ui->typeText(composer(), "hi");
    EXPECT_EQ(DraftStore::shared().get("c1"), "hi");
    ui->deleteBackward(composer(), 2);
    EXPECT_EQ(DraftStore::shared().get("c1"), "");
    const std::string on = R"({"conversation_id":"c1","typing":true})";
    const std::string off = R"({"conversation_id":"c1","typing":false})";
    EXPECT_EQ(typingSignals(), (std::vector<std::string>{on, on, on, off}));
    // Blanks alone do not count as typing: the signal stays false and the send button stays
    // disabled.
    ui->typeText(composer(), "  ");
    EXPECT_EQ(typingSignals().back(), off);
    EXPECT_FALSE(ui->find(sendButton()).isEnabled());
}

TEST_F(ChatViewTest, AStoredDraftFillsTheComposerWhenTheThreadOpens) {
    DraftStore::shared().set("c1", "See you at 5");
    // The socket is connected before the thread opens because the signal for the stored draft goes
    // out during opening.
    app.services->socketClient.connect();
    app.socketIO.acceptConnection();
    app.server->onData("GET", messagesPath, thread({}));
    open();
    EXPECT_EQ(ui->find(composer()).value(), "See you at 5");
    // Filling the composer from the draft counts as one change, however long the text is.
    EXPECT_EQ(typingSignals(), (std::vector<std::string>{R"({"conversation_id":"c1","typing":true})"}));
}

TEST_F(ChatViewTest, ASentTextShowsAtOnceAndIsReplacedByTheServersList) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    open();
    app.server->onData("POST", messagesPath, R"({"message_id":"m2"})");
    // Holding the answer leaves the send unfinished, so the state between the tap and the reply
    // can be examined.
    app.server->hold("POST", messagesPath);
    ui->typeText(composer(), "  on my way  ");
    ui->tap(sendButton());
    // The row shows the trimmed text, the same as in the request body. The composer and the stored
    // draft are emptied at once, without waiting for the server.
    EXPECT_TRUE(ui->exists(withText("on my way")));
    EXPECT_EQ(ui->find(composer()).value(), "");
    // Field and button are both disabled during the send, so a second message cannot overtake the
    // first.
    EXPECT_FALSE(ui->find(composer()).isEnabled());
    EXPECT_FALSE(ui->find(sendButton()).isEnabled());
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress).inside(sendButton())));
    EXPECT_EQ(DraftStore::shared().get("c1"), "");
    EXPECT_EQ(app.server->last("POST", messagesPath).body, R"({"text":"on my way","type":"text","attachments":[]})");

    // The server's copy has a different text, which makes it distinguishable from the optimistic
    // row. It arrives through the reload that follows the finished send, with no poll needed.
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello"), message("m2", "u1", "on my way (server)")}));
    app.server->release("POST", messagesPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("on my way")));
    EXPECT_TRUE(ui->exists(withText("on my way (server)")));
    EXPECT_TRUE(ui->find(composer()).isEnabled());
}

TEST_F(ChatViewTest, ARefusedTextIsWithdrawnAndPutBackIntoTheComposer) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    open();
    app.server->onError("POST", messagesPath, 403, "blocked", "You can't message this user");
    // The outer blanks matter here: the row would show "hey", but the composer and the draft must
    // get back " hey " exactly as typed.
    ui->typeText(composer(), " hey ");
    ui->tap(sendButton());
    EXPECT_FALSE(ui->exists(withText("hey")));
    EXPECT_EQ(ui->find(composer()).value(), " hey ");
    EXPECT_EQ(DraftStore::shared().get("c1"), " hey ");
    // The ASSERT protects the next line, which reads through the alert.
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->message, "You can't message this user");
    ui->chooseAlertAction("OK");
    EXPECT_FALSE(ui->alert());
}

TEST_F(ChatViewTest, SendingBeforeAnyLoadShowsNoOptimisticMessage) {
    // The first load fails, so there is no list yet to which a message could be added.
    app.server->onError("GET", messagesPath, 500, "server_error", "Down");
    open();
    app.server->hold("POST", messagesPath);
    app.server->onError("POST", messagesPath, 500, "server_error", "Still down");
    ui->typeText(composer(), "ping");
    ui->tap(sendButton());
    // The composer is emptied even without an optimistic row, so for the length of the send the
    // text is not on screen. The refusal then puts it back.
    EXPECT_EQ(ui->find(composer()).value(), "");
    EXPECT_FALSE(ui->exists(withText("ping")));
    app.server->release("POST", messagesPath);
    ui->settle();
    EXPECT_EQ(ui->find(composer()).value(), "ping");
}

TEST_F(ChatViewTest, APollDuringASendDropsTheOptimisticMessageUntilTheSendsOwnReload) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    open();
    app.server->onData("POST", messagesPath, "{}");
    app.server->hold("POST", messagesPath);
    ui->typeText(composer(), "soon");
    ui->tap(sendButton());
    ASSERT_TRUE(ui->exists(withText("soon")));
    // The poll falls due while the send is still held. Its answer replaces the whole list, and
    // since the server does not know the message yet, the optimistic row goes with it.
    ui->advance(3s);
    EXPECT_FALSE(ui->exists(withText("soon")));
    // Scripted before the release, because the send reloads the thread as soon as it has its
    // answer.
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello"), message("m2", "u1", "soon")}));
    app.server->release("POST", messagesPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("soon")));
}

// A poll mostly brings the thread as it was: the screen is not drawn again
// for it, and an answer that changes anything still shows.
TEST_F(ChatViewTest, APollThatBringsTheThreadAsItWasDrawsNothingAgain) {
    const std::vector<std::string> messages{message("m1", "u2", "Hello"), message("m2", "u1", "Hi")};
    app.server->onData("GET", messagesPath, thread(messages));
    open();
    // This lets any drawing left over from opening finish before the count is taken. The next
    // advance ends at 4 seconds, past the poll at 3 but short of the one at 6.
    ui->advance(1s);
    const std::uint64_t renders = ui->host().renderCount();
    ui->advance(3s);
    // Without a second load, an unchanged render count would prove nothing.
    ASSERT_EQ(loads(), 2);
    EXPECT_EQ(ui->host().renderCount(), renders);

    app.server->onData("GET", messagesPath, thread({messages[0], messages[1], message("m3", "u2", "Still there?")}));
    // This reaches 7 seconds and so includes the poll at 6.
    ui->advance(3s);
    ASSERT_EQ(loads(), 3);
    EXPECT_GT(ui->host().renderCount(), renders);
    EXPECT_TRUE(ui->exists(withText("Still there?")));
}

TEST_F(ChatViewTest, AnAnswerWithoutMessagesEmptiesTheListAndOneWithoutTheUserKeepsTheKnownId) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u1", "Mine")}));
    open();
    // The empty second argument leaves current_user_id out. The id u1 from the first answer has to
    // be kept, or the message would change sides.
    app.server->onData("GET", messagesPath, thread({message("m1", "u1", "Mine")}, ""));
    ui->advance(3s);
    // Still the user's own message: drawn on the primary fill.
    EXPECT_EQ(ui->find(withText("Mine")).foregroundStyle(), ShapeStyle(tundoOnPrimary()));
    // Here the user is named but the messages are missing, which clears the list instead of
    // keeping the old one.
    app.server->onData("GET", messagesPath, R"({"current_user_id":"u1"})");
    ui->advance(3s);
    EXPECT_FALSE(ui->exists(withText("Mine")));
    EXPECT_TRUE(ui->exists(withKey("chat.empty.title")));
}

TEST_F(ChatViewTest, LeavingTheThreadStopsItsLoopsAndComingBackStartsThemAgain) {
    app.server->onData("GET", messagesPath, thread({message("m1", "u2", "Hello")}));
    open();
    app.socketIO.acceptConnection();
    app.socketIO.serverEmit("typing", {event("c1", R"("user_id":"u2","typing":true)")});
    ui->settle();
    // The thread stays on the path below the new screen, so it is covered and not closed.
    app.navigationPath->push(Route::wallet());
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Another screen")));
    // Leaving sends typing false even though nothing was typed in this thread.
    EXPECT_EQ(typingSignals().back(), R"({"conversation_id":"c1","typing":false})");
    EXPECT_EQ(app.socketIO.emitted("leave_conversation").size(), 1u);
    const int before = loads();
    // Ten seconds would have room for three polls at the normal wait.
    ui->advance(10s);
    EXPECT_EQ(loads(), before);

    // The draft changes while the thread is covered, so the composer has to read the store again
    // on return and not keep its old text.
    DraftStore::shared().set("c1", "typed elsewhere");
    ui->back();
    ui->settle();
    // The return loads at once rather than after a poll wait, and it marks the thread read a
    // second time.
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(app.server->count("POST", markReadPath), 2);
    EXPECT_EQ(ui->find(composer()).value(), "typed elsewhere");
    // The typing line is as it was when the thread was covered.
    EXPECT_TRUE(ui->exists(withLabel("chat.typing_indicator")));
    // The next load comes a normal wait after the one on return, so just one polling loop is
    // running again.
    ui->advance(3s);
    EXPECT_EQ(loads(), before + 2);
}

TEST_F(ChatViewTest, TheListFollowsNewMessagesOnlyNearItsEndOrForTheUsersOwn) {
    std::vector<std::string> messages;
    // Thirty rows are more than the 844-point screen can show, so the list has an end that can be
    // scrolled out of view.
    for (int i = 0; i < 30; ++i) messages.push_back(message("m" + std::to_string(i), "u2", "Message " + std::to_string(i)));
    app.server->onData("GET", messagesPath, thread(messages));
    open();
    EXPECT_TRUE(ui->find(withText("Message 29")).isVisible());

    // Moves 600 points back towards the older messages, far enough that the end no longer counts
    // as near.
    ui->scroll(ofKind(ViewKind::scrollView), -600);
    ASSERT_FALSE(ui->find(withText("Message 29")).isVisible());
    messages.push_back(message("m30", "u2", "From them"));
    app.server->onData("GET", messagesPath, thread(messages));
    ui->advance(3s);
    // The message is in the list but off screen: the reader's place is kept when someone else
    // writes.
    EXPECT_FALSE(ui->find(withText("From them")).isVisible());

    // The user's id is u1 by default in the scripted answer, so this message is their own, and it
    // brings the list to its end from the same scrolled position.
    messages.push_back(message("m31", "u1", "From me"));
    app.server->onData("GET", messagesPath, thread(messages));
    ui->advance(3s);
    EXPECT_TRUE(ui->find(withText("From me")).isVisible());
}

// The copy the thread's rows read follows the messages, and stays the same
// instance while they are assigned again unchanged (as a poll does), so a
// redraw keeps the rows' ids.
TEST(ChatThreadModelTest, TheShownMessagesFollowTheMessagesAndStayOneInstanceWhileEqual) {
    auto model = std::make_shared<ChatThreadModel>(ChatThreadModel::Host::fullScreen, "c1");
    // A model that has loaded nothing already gives a list that can be read, just an empty one.
    EXPECT_TRUE(model->shownMessages()->empty());
    MessageDocument a;
    a.id = "m1";
    model->messages = {a};
    auto first = model->shownMessages();
    ASSERT_EQ(first->size(), 1u);
    // Assigns a new vector with equal contents. The check that follows compares the pointers, so a
    // fresh copy with the same messages would fail it.
    model->messages = {a};
    EXPECT_EQ(model->shownMessages(), first);
    MessageDocument b;
    b.id = "m2";
    // A change made in place has to be noticed just like an assignment, and it produces a new
    // instance instead of altering the one handed out earlier.
    model->messages.mutate([&](std::vector<MessageDocument>& all) { all.push_back(b); });
    EXPECT_NE(model->shownMessages(), first);
    EXPECT_EQ(*model->shownMessages(), *model->messages);
    // What rows already hold does not change under them.
    EXPECT_EQ(first->size(), 1u);
    model->messages = {};
    EXPECT_TRUE(model->shownMessages()->empty());
}
