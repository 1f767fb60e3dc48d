#pragma once

// The realtime connection of the app: one Socket.IO connection to the API
// server, authenticated by the session cookie, whose events are fanned out to
// every subscriber. Main loop only.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Platform/SocketIO/SocketIOSocket.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tundo::platform {
class NotificationCenter;
}

namespace tundo {

// One event from the server: its name and its first data item as compact
// JSON text (UTF-8).
struct TundoSocketEvent {
    std::string name;
    std::string payload;

    bool operator==(const TundoSocketEvent&) const = default;
};

// The events of one subscriber, from its events() call on, every one of them,
// in the order they arrived. Unbounded. Destroying the stream (or cancelling
// a task waiting in next()) ends the subscription. Main loop only.
class TundoSocketEventStream {
public:
    struct State;

    TundoSocketEventStream() = default;
    explicit TundoSocketEventStream(std::shared_ptr<State> state);
    ~TundoSocketEventStream();
    TundoSocketEventStream(TundoSocketEventStream&&) noexcept;
    TundoSocketEventStream& operator=(TundoSocketEventStream&&) noexcept;
    TundoSocketEventStream(const TundoSocketEventStream&) = delete;
    TundoSocketEventStream& operator=(const TundoSocketEventStream&) = delete;

    // The next event, waiting for one when none is buffered; nothing once the
    // stream has ended. Throws CancellationError when the awaiting task is
    // cancelled, which ends the stream.
    platform::Task<std::optional<TundoSocketEvent>> next();

private:
    std::shared_ptr<State> state_;
};

class TundoSocketClient {
public:
    // What the client reaches outside itself; the default is the app's own.
    struct Environment {
        // The stored session value; nothing when none or an empty one is stored.
        std::function<std::optional<std::string>()> sessionCookieValue;
        // The API base URL, the Socket.IO server's address.
        std::function<std::string()> baseURL;
        platform::SocketIOSocketFactory makeSocket;
        // The trust check of secure connections (certificate pins).
        platform::TlsContextHook configureTls;
        // Where "tundoNeighborhoodChanged" is posted.
        platform::NotificationCenter* notifications = nullptr;

        static Environment app();
    };

    static constexpr const char* neighborhoodChangedNotification = "tundoNeighborhoodChanged";

    // The app's one client, created on first use and never torn down.
    static TundoSocketClient& shared();

    TundoSocketClient();
    explicit TundoSocketClient(Environment environment);
    ~TundoSocketClient();
    TundoSocketClient(const TundoSocketClient&) = delete;
    TundoSocketClient& operator=(const TundoSocketClient&) = delete;

    // Opens the connection unless one is open or opening, and only when a
    // session value is stored.
    void connect();
    // Closes the connection and forgets the rooms and the authentication;
    // subscribers stay subscribed.
    void disconnect();
    void resetForNewSession();

    // A new subscriber's stream.
    TundoSocketEventStream events();

    void joinConversation(const std::string& conversationId);
    void leaveConversation(const std::string& conversationId);
    void joinCommunityPost(const std::string& postId);
    void leaveCommunityPost(const std::string& postId);
    void sendTyping(const std::string& conversationId, bool isTyping);
    void switchNeighborhood();

    // Whether the server confirmed the session on the current connection.
    bool isAuthenticated() const { return isAuthenticated_; }
    std::size_t subscriberCount() const { return continuations_->size(); }

    // The 19 server events the client listens for, in registration order.
    static const std::vector<std::string>& trackedEvents();

private:
    using Continuations = std::map<std::uint64_t, std::shared_ptr<TundoSocketEventStream::State>>;

    void handleEvent(const std::string& name, const std::vector<std::string>& items);
    void rejoinRooms();
    bool hasSocket() const { return static_cast<bool>(socket_); }

    Environment environment_;
    std::unique_ptr<platform::SocketIOSocket> socket_;
    std::shared_ptr<Continuations> continuations_ = std::make_shared<Continuations>();
    std::uint64_t nextSubscriber_ = 1;
    std::set<std::string> joinedConversations_;
    std::set<std::string> joinedCommunityPosts_;
    bool isAuthenticated_ = false;
    platform::Subscription neighborhoodObservation_;
    // Callbacks that may outlive the client hold this weakly.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();
};

} // namespace tundo
