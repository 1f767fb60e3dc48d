// Chat between two people on two devices, and the faults a session lives
// through: the server stopped and started again, an answer that is slow.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Spawn.h"
#include "Tundo/Chat/ChatThreadModel.h"
#include "TundoCoreNetwork/TundoSocketClient.h"

#include <algorithm>
#include <chrono>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

using Clock = std::chrono::steady_clock;

const std::string faucet = "conv_s_faucet";  // Paula and Hector's conversation about her faucet
const Query composer = withKey("chat.message_placeholder");
const Query typingShown = withKey("chat.typing_indicator");
const Query sendButton = withKey("chat.send_message");

bool tapSend(Device& device) { return device.ui.tap(sendButton); }

std::size_t countOf(const std::vector<std::string>& sent, std::size_t from, const std::string& request) {
    return std::size_t(std::count(sent.begin() + std::ptrdiff_t(std::min(from, sent.size())), sent.end(), request));
}

long long unreadAt(Device& device, const std::string& session) {
    const auto answer = device.app.call("GET", "/api/chat/unread-count", "", session);
    return jsonNumber(answer.body, "count").value_or(-1);
}

// The text of a conversation's last message as the server holds it: what its
// row shows (a journey before may have written to it).
std::string lastMessageText(Device& device, const std::string& session, const std::string& conversationId) {
    const auto list = device.app.call("GET", "/api/chat/conversations?limit=100", "", session).body;
    const std::string key = "\"last_message\":{\"text\":\"";
    const auto at = list.find("\"id\":\"" + conversationId + "\"");
    const auto text = at == std::string::npos ? at : list.find(key, at);
    if (text == std::string::npos) return {};
    const auto start = text + key.size();
    return list.substr(start, list.find('"', start) - start);
}

TEST_F(Journey, ChatMessagesAndTypingArriveOverTheSocketAndReadingClearsTheUnread) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paulaSession = *storedCookie();
    const auto hectorSession = *hector.storedCookie();
    const long long unreadBefore = unreadAt(*this, paulaSession);
    ASSERT_GE(unreadBefore, 1);

    // Paula's conversations: Hector's last message, not yet read, has its badge.
    open(Route::conversations());
    waitFor(withText("I am here — starting now."));
    EXPECT_TRUE(visible(withText("Hector H.")));
    EXPECT_TRUE(visible(withText("1").inside(ofKind(ViewKind::navigationLink)))) << ui.dump();

    // Opening it marks it read, and the full-screen thread says so.
    int unreadChanged = 0;
    auto observation = platform::NotificationCenter::defaultCenter().observe(
        chatUnreadChanged, [&](const platform::Notification&) { ++unreadChanged; });
    ui.tap(onTop(withText("I am here — starting now.")));
    waitFor(composer);
    ui.waitUntil([&] { return unreadChanged >= 1; }, 5s, "the thread to say the unread changed");
    ui.waitUntilIdle();
    EXPECT_EQ(unreadAt(*this, paulaSession), unreadBefore - 1);
    const auto opened = Clock::now();

    // Hector opens the same conversation and types: Paula sees it.
    hector.open(Route::chat(faucet));
    hector.waitFor(composer);
    hector.ui.waitUntilIdle();
    hector.ui.typeText(composer, "Running five minutes late");
    waitFor(typingShown, 2s);

    // His message reaches her over the socket, well before her first poll.
    const auto paulaSentBefore = app.transport->sent().size();
    const auto sendAt = Clock::now();
    ASSERT_TRUE(tapSend(hector));
    waitFor(withText("Running five minutes late"), 2s);
    const auto arrived = Clock::now();
    EXPECT_LT(arrived - sendAt, realTimeLimit(1500ms));
    // Only at full speed: a slowed (sanitizer) build may reach the first poll first.
    if (realTimeLimit(1s) == 1s)
        EXPECT_LT(arrived - opened, ChatThreadModel::firstPollWait) << "a poll could have brought it";
    EXPECT_FALSE(visible(typingShown));
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();
    // Read as it arrived: marked read once more, and nothing unread at the server.
    EXPECT_EQ(countOf(app.transport->sent(), paulaSentBefore, "POST /api/chat/conversations/" + faucet + "/mark-read"), 1u);
    EXPECT_EQ(unreadAt(*this, paulaSession), unreadBefore - 1);
    EXPECT_GE(unreadChanged, 2);

    const auto held = app.call("GET", "/api/chat/conversations/" + faucet + "/messages", "", hectorSession);
    EXPECT_NE(held.body.find("Running five minutes late"), std::string::npos) << held.body;
    EXPECT_EQ(hector.ui.find(composer).value(), "");
}

TEST_F(Journey, TheServerStoppedAndStartedAgainKeepsWhatTheUserTypedAndTheSocketReconnects) {
    logInToHome("paula@tundo.test", "poster-pass-1");
    const auto hectorSession = app.signInAt("hector@tundo.test", "helper-pass-1");
    const auto preview = lastMessageText(*this, *storedCookie(), faucet);
    ASSERT_FALSE(preview.empty());

    // A slow answer: the list shows it is loading, and the window still reacts.
    server().pause();
    open(Route::conversations());
    waitFor(withText("Loading messages…"));
    ui.tap(onTop(withLabel("Menu")));
    waitFor(button("My Tasks"));
    // The open panel covers the menu button; the scrim beside it closes the menu.
    const auto scrim = ui.find(withIdentifier("drawer.scrim")).frame();
    ui.tapAt({scrim.maxX() - 20, scrim.midY()});
    ui.waitUntil([&] { return !visible(button("My Tasks")); }, 2s, "the menu to close");
    server().resume();
    waitFor(withText(preview));
    ui.tap(onTop(withText(preview)));
    waitFor(composer);
    ui.waitUntil([&] { return app.socketClient->isAuthenticated(); }, 5s, "the socket to be signed in");
    ui.waitUntilIdle();
    // Each connection the server signs in says "authenticated".
    auto signedIn = std::make_shared<int>(0);
    auto stream = std::make_shared<TundoSocketEventStream>(app.socketClient->events());
    auto watcher = platform::spawn([stream, signedIn]() -> platform::Task<void> {
        while (auto event = co_await stream->next())
            if (event->name == "authenticated") ++*signedIn;
    });

    // The server goes away: the send fails, says so, and the text stays.
    server().stop();
    ui.typeText(composer, "Bringing the spare cartridge");
    ASSERT_TRUE(tapSend(*this));
    ui.waitUntil([&] { return ui.alert().has_value(); }, 5s, "the send to fail");
    ASSERT_TRUE(ui.chooseAlertAction("OK"));
    EXPECT_EQ(ui.find(composer).value(), "Bringing the spare cartridge");
    EXPECT_FALSE(visible(withText("Bringing the spare cartridge").inside(ofKind(ViewKind::scrollView))));

    // Back on the same port with the same state: the socket signs in again with
    // the cookie kept, re-joins the conversation, and Hector's message arrives.
    EXPECT_EQ(*signedIn, 0);
    server().start();
    ui.waitUntil([&] { return *signedIn == 1; }, 8s, "the socket to reconnect");
    ui.waitUntilIdle();
    const auto sentAt = Clock::now();
    const auto sent = app.call("POST", "/api/chat/conversations/" + faucet + "/messages",
                               R"({"text":"The gate is open","type":"text","attachments":[]})", hectorSession);
    ASSERT_EQ(sent.status, 200) << sent.body;
    waitFor(withText("The gate is open"), 2s);
    EXPECT_LT(Clock::now() - sentAt, realTimeLimit(1500ms));

    // The kept text goes out once the server is back.
    EXPECT_EQ(ui.find(composer).value(), "Bringing the spare cartridge");
    ASSERT_TRUE(tapSend(*this));
    ui.waitUntil([&] { return ui.find(composer).value().empty(); }, 5s, "the send to go out");
    waitFor(withText("Bringing the spare cartridge"));
    ui.waitUntilIdle();
    const auto held = app.call("GET", "/api/chat/conversations/" + faucet + "/messages", "", hectorSession);
    EXPECT_NE(held.body.find("Bringing the spare cartridge"), std::string::npos) << held.body;
    EXPECT_FALSE(ui.alert().has_value());
    watcher.cancel();
    ui.waitUntilIdle();
}

} // namespace
