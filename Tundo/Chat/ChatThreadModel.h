#pragma once

// One open conversation as a thread host runs it: the messages, marking them
// read, polling as a fallback to the realtime events, the typing signals in
// both directions, the composer's draft and sending. The full-screen thread
// and the assistant's pane each own one model (nothing is shared at run
// time but the services, the realtime client and the draft store); where the
// two differ the host decides:
//
//                     full screen                     pane
//   polling           3 s, doubled after a failure    3 s always
//                     up to 30 s
//   sending a text    shown at once, withdrawn when   shown once the server
//                     the server refuses it           took it
//   after mark-read   posts chatUnreadChanged         onUnreadChanged, then the
//                                                     hub's unread refresh
//   photos            none                            sendImage
//
// Main loop only. The loops hold the model weakly and end with it.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/View.h"
#include "TundoCoreModel/ChatRecords.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

// Posted after the full-screen thread marked its conversation read.
inline constexpr const char* chatUnreadChanged = "ca.tundo.chat.unread_changed";

class ChatThreadModel : public platform::ObservableObject, public std::enable_shared_from_this<ChatThreadModel> {
public:
    enum class Host { fullScreen, pane };
    // What the thread area shows.
    enum class Area { error, messages, loading, empty };

    ChatThreadModel(Host host, std::string conversationId);
    ~ChatThreadModel() override;

    const Host host;
    const std::string conversationId;

    platform::Published<std::vector<MessageDocument>> messages{this};
    // The messages as one shared copy, made again only when they change: the
    // thread's rows read it, so a redraw of the same thread shares it (and
    // its rows' ids).
    const std::shared_ptr<const std::vector<MessageDocument>>& shownMessages() const { return shownMessages_; }
    platform::Published<std::optional<std::string>> currentUserId{this};
    // The other person's name, as the thread's answer gives it.
    platform::Published<std::optional<std::string>> otherName{this};
    // How a screen reader names a message's author: "You", or the other person.
    std::string senderName(const MessageDocument& message) const;
    // The composer's text exactly as typed.
    platform::Published<std::string> draft{this, ""};
    platform::Published<bool> isSending{this, false};
    platform::Published<std::optional<std::string>> sendError{this};
    platform::Published<std::optional<std::string>> loadError{this};
    platform::Published<bool> hasLoaded{this, false};
    platform::Published<bool> isPeerTyping{this, false};
    platform::Published<bool> isNearBottom{this, true};
    // Pane only: the photo picked for sending, and its upload in flight.
    platform::Published<std::optional<platform::ui::PhotoPickerItem>> pickedItem{this};
    platform::Published<bool> isUploading{this, false};

    // Pane only: called after every mark-read, then `refreshUnreadCount` is awaited.
    std::function<void()> onUnreadChanged;
    std::function<platform::Task<void>()> refreshUnreadCount;

    // Before anything else runs; the model keeps the services.
    void attach(std::shared_ptr<AppServices> services);
    bool isAttached() const { return static_cast<bool>(services_); }

    // The host came on screen: the stored draft, a load, mark read, then the
    // polling and realtime loops (none when cancelled on the way).
    platform::Task<void> open();
    // The host left the screen: typing off, both loops stopped, the room left.
    void close();

    platform::Task<void> refresh();
    platform::Task<void> markRead();
    void startPolling();
    void startSocket();
    platform::Task<void> send();
    // A send from the composer's Return or the send button: the composer,
    // disabled while it sends, has the keyboard again once it is over.
    static platform::Task<void> sendThenFocus(std::shared_ptr<ChatThreadModel> model, platform::ui::Binding<bool> composerFocused);
    // Pane only.
    platform::Task<void> sendImage(platform::ui::PhotoPickerItem item);
    // The photo picker's choice; a newly picked item starts its send.
    void pick(std::optional<platform::ui::PhotoPickerItem> item);

    std::optional<MessageDocument> makeOptimisticMessage(const std::string& id, const std::string& text) const;
    void rollBackSend(const std::string& localId, const std::string& restoring);

    // Both absent counts as mine.
    bool isMine(const MessageDocument& message) const;
    // Announces each message of the other person's in `now` but not in `before`.
    void announceArrivals(const std::vector<MessageDocument>& before, const std::vector<MessageDocument>& now) const;
    bool isStale() const { return !messages->empty() && loadError->has_value(); }
    // The send button: something besides blanks, and no send in flight.
    bool canSend() const;
    Area area() const;

    // The list's scroll position, on every change.
    void scrollGeometryChanged(const platform::ui::ScrollGeometry& geometry);
    // Once per change of the number of messages (also when the list first
    // shows them): the message to scroll to the bottom edge, when the user
    // was near the end or it is their own.
    std::optional<std::string> takeScrollTarget();

    bool isPolling() const { return pollingTask_ && !pollingTask_.isDone(); }
    bool isListening() const { return socketTask_ && !socketTask_.isDone(); }

    static constexpr std::chrono::seconds firstPollWait{3};
    static constexpr std::chrono::seconds longestPollWait{30};
    // The wait before the next poll, after a poll that failed or not.
    static std::chrono::milliseconds nextPollWait(Host host, std::chrono::milliseconds previous, bool failed);

private:
    void draftWillChange(const std::string& text);
    platform::Task<void> handleEvent(std::string name, std::string payload);
    std::string loadFailureText() const;

    std::shared_ptr<AppServices> services_;
    platform::TaskHandle pollingTask_;
    platform::TaskHandle socketTask_;
    platform::Subscription draftObservation_;
    platform::Subscription countObservation_;
    std::shared_ptr<const std::vector<MessageDocument>> shownMessages_ = std::make_shared<const std::vector<MessageDocument>>();
    // Where the list was when the number of messages last changed: the
    // layout of the longer list moves the position before the host asks.
    bool nearBottomAtCountChange_ = true;
    std::size_t scrolledForCount_ = 0;
};

} // namespace tundo
