/*
 * Keeps one Socket.IO connection for the signed-in session and fans its events out to any number
 * of streams. connect() presents the session cookie and hooks up the tracked events; handleEvent()
 * then passes each JSON payload to the subscribed streams, where next() takes it at once or finds
 * it buffered. Room joins are remembered and sent again after each "authenticated" event, so they
 * survive reconnections. Callbacks hold a weak reference to the client's lifetime and do nothing
 * once it is gone.
 */
#include "TundoCoreNetwork/TundoSocketClient.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/SocketIO/SocketIOProtocol.h"
#include "Platform/Security/CertificatePinning.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "TundoCoreNetwork/CertificatePinning.h"
#include "TundoCoreNetwork/SessionCookieStore.h"

#include <string_view>

namespace tundo {

using platform::SocketIOStatus;

// --- TundoSocketEventStream -------------------------------------------------

struct TundoSocketEventStream::State {
    // Events that arrive while no next() is waiting, oldest first. There is no size limit, so a
    // stream that is kept but not read keeps growing.
    std::deque<TundoSocketEvent> buffer;
    // The one suspended next(), if any. There is a single slot, so a stream serves one reader at a
    // time.
    std::optional<platform::Completer<std::optional<TundoSocketEvent>>> waiter;
    bool ended = false;
    // Unsubscribes; run once when the stream ends.
    std::function<void()> onEnd;

    void yield(const TundoSocketEvent& event) {
        if (ended) return;
        // The slot is emptied before resolving, so a reader that resumes and calls next() again
        // can fill it anew. If resolve reports false, the event falls through to the buffer rather
        // than being lost.
        if (waiter) {
            auto completer = std::move(*waiter);
            waiter.reset();
            if (completer.resolve(event)) return;
        }
        buffer.push_back(event);
    }

    void end() {
        if (ended) return;
        // Set first, so that a yield() or end() reached from the steps below returns at once.
        // Unread events are dropped, and a waiting reader receives nullopt.
        ended = true;
        buffer.clear();
        if (waiter) {
            auto completer = std::move(*waiter);
            waiter.reset();
            completer.resolve(std::nullopt);
        }
        if (auto unsubscribe = std::move(onEnd)) unsubscribe();
    }
};

TundoSocketEventStream::TundoSocketEventStream(std::shared_ptr<State> state) : state_(std::move(state)) {}

TundoSocketEventStream::~TundoSocketEventStream() {
    // A moved-from stream has no state and so ends nothing.
    if (state_) state_->end();
}

TundoSocketEventStream::TundoSocketEventStream(TundoSocketEventStream&& other) noexcept
    : state_(std::move(other.state_)) {}

TundoSocketEventStream& TundoSocketEventStream::operator=(TundoSocketEventStream&& other) noexcept {
    if (this != &other) {
        // The stream being replaced must end first; otherwise its subscription would stay
        // registered with no reader.
        if (state_) state_->end();
        state_ = std::move(other.state_);
    }
    return *this;
}

platform::Task<std::optional<TundoSocketEvent>> TundoSocketEventStream::next() {
    // The frame keeps the state: the stream object may move or go meanwhile.
    std::shared_ptr<State> state = state_;
    std::optional<TundoSocketEvent> result;
    if (state && !state->ended) {
        // Buffered events come before waiting, which keeps arrival order. An ended or moved-from
        // stream skips all this and returns nullopt.
        if (!state->buffer.empty()) {
            result = std::move(state->buffer.front());
            state->buffer.pop_front();
        } else {
            bool cancelled = false;
            try {
                result = co_await platform::awaitCompletion<std::optional<TundoSocketEvent>>(
                    [state](platform::Completer<std::optional<TundoSocketEvent>> completer) {
                        state->waiter = completer;
                    });
            } catch (const platform::CancellationError&) {
                cancelled = true;
            }
            if (cancelled) {
                // Cancelling one next() ends the whole stream: it unsubscribes, and later calls
                // return nullopt.
                state->end();
                throw platform::CancellationError();
            }
        }
    }
    co_return result;
}

// --- TundoSocketClient --------------------------------------------------------

namespace {

// Length in bytes of the white space or line break (ASCII or Unicode) that
// starts at `pos`; 0 when there is none.
std::size_t spaceAt(std::string_view text, std::size_t pos) {
    // Plain char may be signed, and a negative value would never equal constants such as 0xC2.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(pos);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    // U+0085 (next line) and U+00A0 (no-break space).
    if (c == 0xC2 && pos + 1 < text.size() && (byte(pos + 1) == 0x85 || byte(pos + 1) == 0xA0)) return 2;
    if (pos + 2 < text.size()) {
        const unsigned char c1 = byte(pos + 1), c2 = byte(pos + 2);
        if (c == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // U+1680
        // U+2000 to U+200A, U+2028, U+2029 and U+202F. In valid UTF-8 the third byte is at least
        // 0x80, so only the upper bound is tested.
        if (c == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
        if (c == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
        if (c == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
    }
    return 0;
}

// Trimmed of white space and line breaks at both ends.
std::string trimmed(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t length = spaceAt(text, begin);
        if (length == 0) break;
        begin += length;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // A space character is at most three bytes long.
        std::size_t length = 0;
        // Tries the last one, two, then three bytes and accepts only a space that fills them
        // exactly. For "a" followed by U+00A0 (61 C2 A0), size 1 sees A0 and fails, size 2
        // matches, and end drops from 3 to 1.
        for (std::size_t size = 1; size <= 3 && size <= end - begin; ++size)
            if (spaceAt(text, end - size) == size) {
                length = size;
                break;
            }
        if (length == 0) break;
        end -= length;
    }
    return std::string(text.substr(begin, end - begin));
}

// Builds a one-key payload: key "post_id" and id "7" give {"post_id":"7"}. The id is sent as a
// string even when it looks like a number.
std::string object(std::string_view key, const std::string& id) {
    return "{" + platform::socketio::jsonQuoted(key) + ":" + platform::socketio::jsonQuoted(id) + "}";
}

// Looks only at the first character after JSON white space; the rest is not validated. Empty or
// blank text gives false.
bool isJsonContainer(const std::string& json) {
    for (char c : json) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        return c == '{' || c == '[';
    }
    return false;
}

} // namespace

const std::vector<std::string>& TundoSocketClient::trackedEvents() {
    // connect() installs one handler per name, so an event missing here never reaches a stream.
    // "authenticated" has to stay: handleEvent() relies on it to rejoin rooms.
    static const std::vector<std::string> events = {
        "authenticated",
        "notification",
        "friend_request_received",
        "friend_request_accepted",
        "friend_removed",
        "community_post_created",
        "community_post_pinned",
        "community_post_removed",
        "community_post_joined",
        "community_comment_created",
        "community_reaction_changed",
        "community_rsvp_changed",
        "community_poll_voted",
        "emergency_alert",
        "emergency_alert_resolved",
        "email_received",
        "new_message",
        "typing",
        "conversation_joined",
    };
    return events;
}

TundoSocketClient::Environment TundoSocketClient::Environment::app() {
    Environment environment;
    // Cookie and base URL are functions, so they are read when a connection is made, not when the
    // client is built.
    environment.sessionCookieValue = [] { return SessionCookieStore::shared().sessionCookieValue(); };
    environment.baseURL = [] { return ApiConfig::baseURL(); };
    environment.makeSocket = [](const std::string& url, platform::SocketIOOptions options) {
        return platform::makeSocketIOSocket(url, std::move(options));
    };
    // The same pin check as the HTTP client's; it applies to the pinned host only.
    environment.configureTls = [](ssl_ctx_st* context, const std::string&) {
        platform::installPinCheck(context, CertificatePinning::policy());
    };
    environment.notifications = &platform::NotificationCenter::defaultCenter();
    return environment;
}

TundoSocketClient& TundoSocketClient::shared() {
    // Deliberately never destroyed: it lives for the whole process.
    static TundoSocketClient* instance = new TundoSocketClient();
    return *instance;
}

TundoSocketClient::TundoSocketClient() : TundoSocketClient(Environment::app()) {}

TundoSocketClient::TundoSocketClient(Environment environment) : environment_(std::move(environment)) {
    if (environment_.notifications) {
        std::weak_ptr<char> alive = lifetime_;
        neighborhoodObservation_ = environment_.notifications->observe(
            neighborhoodChangedNotification, [this, alive](const platform::Notification&) {
                // A change while not authenticated is not remembered.
                platform::mainLoop().post([this, alive] {
                    // Checked when the posted task runs, since the client may be destroyed between
                    // the notification and that moment.
                    if (alive.lock()) switchNeighborhood();
                });
            });
    }
}

TundoSocketClient::~TundoSocketClient() = default;

// Does nothing while a socket is connected or connecting, so the join methods can call it freely.
void TundoSocketClient::connect() {
    if (socket_ &&
        (socket_->status() == SocketIOStatus::connected || socket_->status() == SocketIOStatus::connecting))
        return;
    auto value = environment_.sessionCookieValue ? environment_.sessionCookieValue() : std::nullopt;
    // Without a session no socket is made. Rooms already recorded stay recorded and are joined
    // once a later connect() authenticates.
    if (!value || value->empty()) return;

    platform::SocketIOOptions options;
    // The cookie is read afresh for every attempt, reconnections included, so
    // a session renewed meanwhile is the one presented; while none is stored
    // the value this connection began with is kept.
    options.extraHeaders = [cookies = environment_.sessionCookieValue, initial = *value] {
        // The lambda holds copies of the cookie reader and the first value, not the client, so it
        // does not depend on the client's lifetime.
        auto current = cookies ? cookies() : std::nullopt;
        const std::string& session = current && !current->empty() ? *current : initial;
        return platform::HeaderList{{"Cookie", "nh_session=" + session}};
    };
    options.reconnects = true;
    options.reconnectWait = std::chrono::seconds(1);
    options.reconnectWaitMax = std::chrono::seconds(10);
    options.compress = true;
    options.configureTls = environment_.configureTls;

    auto socket = environment_.makeSocket(environment_.baseURL(), std::move(options));
    std::weak_ptr<char> alive = lifetime_;
    for (const auto& name : trackedEvents()) {
        socket->on(name, [this, alive, name](const std::vector<std::string>& items) {
            if (alive.lock()) handleEvent(name, items);
        });
    }
    socket->onDisconnect([this, alive](const std::string&) {
        // Until the next "authenticated" event, joins are only recorded, not sent.
        if (alive.lock()) isAuthenticated_ = false;
    });
    // The old socket, if any, is neither connected nor connecting.
    socket_ = std::move(socket);
    // Comes last, so that handlers are in place and socket_ is set before any event can call
    // rejoinRooms().
    socket_->connect();
}

void TundoSocketClient::handleEvent(const std::string& name, const std::vector<std::string>& items) {
    if (name == "authenticated") {
        // Runs before the payload checks below, because "authenticated" counts even when it
        // carries no items.
        isAuthenticated_ = true;
        rejoinRooms();
    }
    if (items.empty()) return;
    // Only an object or an array is delivered; later items are ignored.
    const std::string& first = items.front();
    if (!isJsonContainer(first)) return;
    const TundoSocketEvent event{name, first};
    // A copy, so streams may be added or removed during delivery; its shared pointers also keep
    // each state alive until the loop ends.
    auto subscribers = *continuations_;
    for (auto& [id, state] : subscribers) state->yield(event);
}

void TundoSocketClient::rejoinRooms() {
    for (const auto& id : joinedConversations_)
        if (socket_) socket_->emit("join_conversation", {object("conversation_id", id)});
    for (const auto& id : joinedCommunityPosts_)
        if (socket_) socket_->emit("join_community_post", {object("post_id", id)});
}

// A new stream receives only events that arrive after this call; nothing earlier is replayed.
TundoSocketEventStream TundoSocketClient::events() {
    auto state = std::make_shared<TundoSocketEventStream::State>();
    const std::uint64_t id = nextSubscriber_++;
    // The weak pointer avoids a cycle, since the map owns the state that holds this function, and
    // lets a stream outlive the client.
    state->onEnd = [weak = std::weak_ptr<Continuations>(continuations_), id] {
        auto remove = [weak, id] {
            if (auto continuations = weak.lock()) continuations->erase(id);
        };
        // A stream may end after the loop is gone (at exit): nothing runs then.
        if (platform::hasMainLoop()) platform::mainLoop().post(remove);
        else remove();
    };
    continuations_->emplace(id, state);
    return TundoSocketEventStream(std::move(state));
}

void TundoSocketClient::joinConversation(const std::string& conversationId) {
    auto id = trimmed(conversationId);
    if (id.empty()) return;
    // Recorded before connecting: if the socket is not yet authenticated, rejoinRooms() sends the
    // join later. Otherwise it is sent below. The trimmed id is used throughout, so " 42 " and
    // "42" are the same room.
    joinedConversations_.insert(id);
    connect();
    if (isAuthenticated_ && socket_) socket_->emit("join_conversation", {object("conversation_id", id)});
}

void TundoSocketClient::leaveConversation(const std::string& conversationId) {
    auto id = trimmed(conversationId);
    if (id.empty()) return;
    // Forgotten even without a socket, so a later authentication does not rejoin it. Unlike
    // joining, leaving never opens a connection.
    joinedConversations_.erase(id);
    if (socket_) socket_->emit("leave_conversation", {object("conversation_id", id)});
}

void TundoSocketClient::joinCommunityPost(const std::string& postId) {
    auto id = trimmed(postId);
    if (id.empty()) return;
    joinedCommunityPosts_.insert(id);
    connect();
    if (isAuthenticated_ && socket_) socket_->emit("join_community_post", {object("post_id", id)});
}

void TundoSocketClient::leaveCommunityPost(const std::string& postId) {
    auto id = trimmed(postId);
    if (id.empty()) return;
    joinedCommunityPosts_.erase(id);
    if (socket_) socket_->emit("leave_community_post", {object("post_id", id)});
}

void TundoSocketClient::sendTyping(const std::string& conversationId, bool isTyping) {
    auto id = trimmed(conversationId);
    if (id.empty()) return;
    // Typing is momentary: without a socket it is dropped, neither remembered nor a reason to
    // connect.
    if (!socket_) return;
    const std::string payload = "{" + platform::socketio::jsonQuoted("conversation_id") + ":" +
                                platform::socketio::jsonQuoted(id) + ",\"typing\":" + (isTyping ? "true" : "false") + "}";
    socket_->emit("typing", {payload});
}

void TundoSocketClient::switchNeighborhood() {
    if (isAuthenticated_ && socket_) socket_->emit("switch_neighborhood", {});
}

// Also forgets the joined rooms, so the next connection starts with none. Event streams stay
// subscribed and receive the events of a later connection.
void TundoSocketClient::disconnect() {
    if (socket_) socket_->disconnect();
    socket_.reset();
    isAuthenticated_ = false;
    joinedConversations_.clear();
    joinedCommunityPosts_.clear();
}

void TundoSocketClient::resetForNewSession() {
    // Must come first: connect() would return early on a live socket and keep the previous
    // session's connection.
    disconnect();
    connect();
}

} // namespace tundo
