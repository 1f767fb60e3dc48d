/*
 * Keeps one conversation in step with the server for a full-screen or pane host. Opening it
 * restores the draft, loads the messages, marks them read and then starts two background loops,
 * one polling and one listening to the socket; both bring new messages in through refresh. Sending
 * also ends in a refresh, with a local row standing in meanwhile on the full screen. The
 * coroutines share the observable flags and lists, and hold the model through shared_from_this, so
 * it must be owned by a shared_ptr. Services have to be attached before it is opened.
 */
#include "Tundo/Chat/ChatThreadModel.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Text/Formatting.h"
#include "Platform/Text/UUID.h"
#include "Platform/UI/State.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Chat/ChatUploadResponse.h"
#include "Tundo/Chat/DraftStore.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoChatApi.h"
#include "TundoCoreNetwork/TundoSocketClient.h"

#include <algorithm>
#include <set>

namespace tundo {

using namespace platform;
using ui::L;

namespace {

// "conversation_id" counts only as a string.
struct TextOnly {
    static void decode(const coding::JsonValue& value, std::optional<std::string>& out) {
        if (value.type() == coding::JsonValue::Type::string) out = std::string(value.getString());
        else out.reset();
    }
};

// "user_id" as text: a string as it is, any other value by its JSON text
// (a number becomes its decimal text).
struct AsText {
    static void decode(const coding::JsonValue& value, std::optional<std::string>& out) {
        using Type = coding::JsonValue::Type;
        // Missing and null are sorted out first; otherwise they would reach the last branch and
        // their JSON text would pass for a user id.
        if (value.isMissing() || value.isNull()) out.reset();
        else if (value.type() == Type::string) out = std::string(value.getString());
        else out = value.json();
    }
};

// "typing": its value when a Boolean; true when absent or of another type.
struct TypingFlag {
    static void decode(const coding::JsonValue& value, std::optional<bool>& out) {
        out = value.type() == coding::JsonValue::Type::boolean ? value.getBool() : true;
    }
};

// The parts of a "new_message" or "typing" payload the thread reads.
struct ChatEventPayload {
    std::optional<std::string> conversationId;
    std::optional<std::string> userId;
    std::optional<bool> typing;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(ChatEventPayload, (conversationId, codec<TextOnly>()), (userId, codec<AsText>()),
                 (typing, codec<TypingFlag>()))
};

TUNDO_DEFINE_RECORDS(ChatEventPayload)

bool isBlank(std::string_view text) { return trimmingWhitespaceAndNewlines(text).empty(); }

} // namespace

ChatThreadModel::ChatThreadModel(Host host, std::string conversationId)
    : host(host), conversationId(std::move(conversationId)) {
    // Both callbacks compare the incoming value with the stored one, so they depend on being
    // called before the new value is stored.
    draftObservation_ = draft.subscribe([this](const std::string& text) { draftWillChange(text); });
    countObservation_ = messages.subscribe([this](const std::vector<MessageDocument>& next) {
        // Remembers where the user was at the moment the count changed. Once the new row is laid
        // out the content is taller, and the live flag may already say the bottom is far away;
        // takeScrollTarget uses this copy.
        if (next.size() != messages->size()) nearBottomAtCountChange_ = *isNearBottom;
        // A new list is made rather than the old one edited, so a view still holding the earlier
        // pointer keeps a consistent list. An equal list keeps its pointer.
        if (*shownMessages_ != next) shownMessages_ = std::make_shared<const std::vector<MessageDocument>>(next);
    });
}

// Can run while the loops are waiting, because they hold the model only weakly.
ChatThreadModel::~ChatThreadModel() {
    pollingTask_.cancel();
    socketTask_.cancel();
}

void ChatThreadModel::attach(std::shared_ptr<AppServices> services) { services_ = std::move(services); }

// On the full screen each failure in a row doubles the wait: twice, four times, then eight times
// the first one, up to the longest. One success brings it back to the first wait. The pane keeps
// the first wait throughout.
std::chrono::milliseconds ChatThreadModel::nextPollWait(Host host, std::chrono::milliseconds previous, bool failed) {
    if (host == Host::pane || !failed) return firstPollWait;
    return std::min<std::chrono::milliseconds>(previous * 2, longestPollWait);
}

std::string ChatThreadModel::loadFailureText() const {
    return host == Host::fullScreen ? L("chat.load_error", "Couldn't load messages.").resolve()
                                    : L("assistant.thread_load_error", "Couldn't load messages.").resolve();
}

// Every change of the composer stores the draft and tells the other side
// whether the user is typing; an assignment of the same text is no change.
void ChatThreadModel::draftWillChange(const std::string& text) {
    if (text == *draft || !services_) return;
    DraftStore::shared().set(conversationId, text);
    services_->socketClient.sendTyping(conversationId, !isBlank(text));
}

Task<void> ChatThreadModel::open() {
    auto keep = shared_from_this();
    const auto context = co_await currentContext();
    // Set before the load, so the composer has its text without waiting for the network.
    draft = DraftStore::shared().get(conversationId);
    co_await refresh();
    // refresh carries on after a cancel and returns normally, so these checks are what keeps the
    // loops from starting for a host that has left.
    if (context.isCancelled()) co_return;
    co_await markRead();
    if (context.isCancelled()) co_return;
    startPolling();
    startSocket();
}

// Tells the other side that typing has stopped even if text remains; the stored draft is left for
// the next opening. Does nothing before attach.
void ChatThreadModel::close() {
    if (!services_) return;
    services_->socketClient.sendTyping(conversationId, false);
    pollingTask_.cancel();
    pollingTask_ = {};
    socketTask_.cancel();
    socketTask_ = {};
    services_->socketClient.leaveConversation(conversationId);
}

Task<void> ChatThreadModel::refresh() {
    auto keep = shared_from_this();
    // A load cut short because the host left is no failure to show.
    auto answer = co_await screenCall(services_->chatApi->getMessages(conversationId),
                                      {.failure = loadError,
                                       .whenCancelled = WhenCancelled::carryOn,
                                       .wording = [this](std::exception_ptr error) -> std::optional<std::string> {
                                           // Rethrown to choose by type: the API's own message is
                                           // shown unless it is blank, when the host's general
                                           // text takes its place.
                                           try {
                                               std::rethrow_exception(error);
                                           } catch (const ApiException& e) {
                                               return isBlank(e.message) ? loadFailureText() : e.message;
                                           } catch (...) {
                                               return failureMessage(error);
                                           }
                                       }});
    // A failed load leaves the messages on screen as they are; only loadError changes.
    if (!answer) co_return;
    // Only what changed is assigned: every assignment redraws the thread,
    // and a poll mostly brings the thread as it was.
    if (answer->conversation && answer->conversation->otherUser) {
        const ChatUser& other = *answer->conversation->otherUser;
        // The display name is preferred to the username. When the answer has neither, the name
        // already known stays, as does the user's id below.
        if (auto name = other.displayName ? other.displayName : other.username; name && name != *otherName)
            otherName = name;
    }
    if (answer->currentUserId && answer->currentUserId != *currentUserId) currentUserId = answer->currentUserId;
    // An answer without a list counts as an empty thread.
    std::vector<MessageDocument> arrived =
        answer->messages ? std::move(*answer->messages) : std::vector<MessageDocument>{};
    if (arrived != *messages) {
        // What the other person sent since the thread was shown is told to a screen reader.
        if (*hasLoaded) announceArrivals(*messages, arrived);
        // Assigned after the announcement, which needs the old list to tell what is new. The
        // server's list replaces the whole local one, so a "local-" row gives way to the stored
        // message without matching the two.
        messages = std::move(arrived);
    }
    // Set after the announcement check above, so the first load is not read out message by
    // message.
    if (!*hasLoaded) hasLoaded = true;
    if (loadError->has_value()) loadError = std::nullopt;
}

std::string ChatThreadModel::senderName(const MessageDocument& message) const {
    if (isMine(message)) return L("chat.sender_you", "You").resolve();
    return otherName->value_or("");
}

void ChatThreadModel::announceArrivals(const std::vector<MessageDocument>& before, const std::vector<MessageDocument>& now) const {
    std::set<std::string> known;
    for (const auto& m : before)
        if (m.id) known.insert(*m.id);
    for (const auto& m : now) {
        // With ids 1 and 2 known and 1, 2 and 3 now present, only 3 is announced. The user's own
        // message comes back under a new id in place of the local one, and isMine keeps that
        // silent. A message without an id cannot be compared and is passed over.
        if (!m.id || known.count(*m.id) || isMine(m) || m.isRemoved.value_or(false)) continue;
        const std::string text = m.text && !m.text->empty() ? *m.text : L("chat.photo_caption", "Photo").resolve();
        platform::ui::postAccessibilityAnnouncement(
            L("chat.arrived_announcement", "Message from %@: %@", otherName->value_or(""), text).resolve());
    }
}

Task<void> ChatThreadModel::markRead() {
    auto keep = shared_from_this();
    // Not being marked read is nothing the user needs to hear about.
    co_await screenCall(services_->chatApi->markRead(conversationId), {.whenCancelled = WhenCancelled::carryOn});
    // The full screen tells the rest of the app by notification, the pane through the callbacks
    // its owner set, either of which may be missing. Both happen whatever the call's outcome.
    if (host == Host::fullScreen) {
        NotificationCenter::defaultCenter().post(chatUnreadChanged);
        co_return;
    }
    if (onUnreadChanged) onUnreadChanged();
    if (refreshUnreadCount) co_await refreshUnreadCount();
}


void ChatThreadModel::startPolling() {
    pollingTask_.cancel();
    // The loop holds no strong reference while it sleeps, so it does not keep a closed thread
    // alive; it takes one for the length of a single refresh. The host is copied for the same
    // reason.
    std::weak_ptr<ChatThreadModel> weak = weak_from_this();
    const Host kind = host;
    pollingTask_ = spawn([weak, kind]() -> Task<void> {
        // The loop waits before its first refresh, since open has just loaded the thread.
        std::chrono::milliseconds wait = firstPollWait;
        const auto context = co_await currentContext();
        while (!context.isCancelled()) {
            try {
                co_await sleepFor(wait);
            } catch (const CancellationError&) {
                co_return;
            }
            if (context.isCancelled()) co_return;
            auto self = weak.lock();
            if (!self) co_return;
            co_await self->refresh();
            // refresh reports failure through loadError, not by throwing, so that is what sets the
            // next wait.
            wait = nextPollWait(kind, wait, self->loadError->has_value());
        }
    });
}

void ChatThreadModel::startSocket() {
    socketTask_.cancel();
    auto& socket = services_->socketClient;
    socket.joinConversation(conversationId);
    // Subscribed now, so that nothing sent before the loop's first turn is missed.
    auto stream = std::make_shared<TundoSocketEventStream>(socket.events());
    std::weak_ptr<ChatThreadModel> weak = weak_from_this();
    socketTask_ = spawn([weak, stream]() -> Task<void> {
        const auto context = co_await currentContext();
        while (!context.isCancelled()) {
            std::optional<TundoSocketEvent> event;
            try {
                event = co_await stream->next();
            } catch (const CancellationError&) {
                co_return;
            }
            // No event means the stream has ended.
            if (!event || context.isCancelled()) co_return;
            auto self = weak.lock();
            if (!self) co_return;
            // Awaited in the loop, so events are handled one at a time in their order: a typing
            // signal behind a new message waits until that message has been loaded.
            co_await self->handleEvent(std::move(event->name), std::move(event->payload));
        }
    });
}

Task<void> ChatThreadModel::handleEvent(std::string name, std::string payload) {
    // startSocket joins only once, so the join is repeated each time the socket reports that it
    // has authenticated.
    if (name == "authenticated") {
        services_->socketClient.joinConversation(conversationId);
        co_return;
    }
    if (name != "new_message" && name != "typing") co_return;
    ChatEventPayload fields;
    try {
        fields = TundoCoders::decode<ChatEventPayload>(payload);
    } catch (const std::exception&) {
        co_return;  // not an object
    }
    // An id that was missing or not a string is empty here, and an empty optional is unequal to
    // any string, so such an event is dropped too.
    if (fields.conversationId != conversationId) co_return;
    if (name == "new_message") {
        // A message that has arrived ends the typing sign. The payload says only which thread
        // changed; the message itself comes from the refresh.
        isPeerTyping = false;
        co_await refresh();
        co_await markRead();
        co_return;
    }
    // The user's own signal, or one that cannot be told apart from it.
    if (fields.userId == *currentUserId) co_return;
    isPeerTyping = fields.typing.value_or(true);
}

bool ChatThreadModel::canSend() const { return !*isSending && !isBlank(*draft); }

// The model is passed by value so that the coroutine owns it while it waits. Focus returns to the
// composer whether or not the send succeeded.
Task<void> ChatThreadModel::sendThenFocus(std::shared_ptr<ChatThreadModel> model, platform::ui::Binding<bool> composerFocused) {
    co_await model->send();
    composerFocused.set(true);
}

Task<void> ChatThreadModel::send() {
    auto keep = shared_from_this();
    const std::string text(trimmingWhitespaceAndNewlines(*draft));
    if (text.empty() || *isSending) co_return;
    // Set before the first suspension, so a second tap during the call is turned away by the check
    // above.
    isSending = true;
    const SendMessageRequest body{text, std::string("text"), std::vector<std::string>{}};
    const ScreenCallRules rules{.failure = sendError, .whenCancelled = WhenCancelled::carryOn};

    // The pane leaves the text in the composer until the server has taken it, so a failure has
    // nothing to undo.
    if (host == Host::pane) {
        if (!co_await screenCall(services_->chatApi->sendMessage(conversationId, body), rules)) {
            isSending = false;
            co_return;
        }
        // The assignment writes the empty text to the store through draftWillChange, so the store
        // is cleared after it, not before.
        draft = "";
        DraftStore::shared().clear(conversationId);
        co_await refresh();
        isSending = false;
        co_return;
    }

    // The untrimmed draft is what a failure puts back: for "  hi " the server is sent "hi", but
    // the composer gets "  hi " again.
    const std::string restore = *draft;
    const std::string localId = "local-" + makeUUID();
    // The local row is a convenience; when none can be made, the message is sent all the same and
    // appears with the refresh.
    if (auto optimistic = makeOptimisticMessage(localId, text))
        messages.mutate([&](std::vector<MessageDocument>& list) { list.push_back(std::move(*optimistic)); });
    draft = "";
    DraftStore::shared().clear(conversationId);
    if (!co_await screenCall(services_->chatApi->sendMessage(conversationId, body), rules)) {
        rollBackSend(localId, restore);
        isSending = false;
        co_return;
    }
    co_await refresh();
    // Released only after the refresh, so the next send starts from the server's list.
    isSending = false;
}


// Built as the server would send it and read by the same decoder, so that it
// carries the same fields as the messages around it.
std::optional<MessageDocument> ChatThreadModel::makeOptimisticMessage(const std::string& id, const std::string& text) const {
    // Without the user's own id there is no author to write, and the row could not be placed on a
    // side.
    if (!currentUserId->has_value()) return std::nullopt;
    try {
        std::string json;
        coding::JsonWriter out(json);
        out.beginObject();
        out.key("_id");
        out.writeString(id);
        out.key("conversation_id");
        out.writeString(conversationId);
        out.key("from_user_id");
        out.writeString(**currentUserId);
        out.key("text");
        out.writeString(text);
        out.key("attachments");
        out.beginArray();
        out.endArray();
        out.key("type");
        out.writeString("text");
        out.key("created_at");
        // The Z is quoted, so it is a fixed letter and true only because the zone passed is UTC.
        // The fixed locale keeps the user's own digits and calendar out of the text.
        out.writeString(formatDate(mainLoop().wallNow(), "yyyy-MM-dd'T'HH:mm:ss'Z'", "en_US_POSIX", "UTC"));
        out.key("is_removed");
        out.writeBool(false);
        out.endObject();
        return TundoCoders::decode<MessageDocument>(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Removes by id, so it does nothing to the list if a refresh has already replaced the local row.
void ChatThreadModel::rollBackSend(const std::string& localId, const std::string& restoring) {
    messages.mutate([&](std::vector<MessageDocument>& list) {
        std::erase_if(list, [&](const MessageDocument& m) { return m.id == localId; });
    });
    draft = restoring;
    DraftStore::shared().set(conversationId, restoring);
}

void ChatThreadModel::pick(std::optional<ui::PhotoPickerItem> item) {
    // Compared before the new value is stored. Clearing the selection or setting the same item
    // again starts no upload.
    const bool picked = item && *item != *pickedItem;
    pickedItem = item;
    if (!picked) return;
    auto self = shared_from_this();
    spawn([self, item = *item]() -> Task<void> { co_await self->sendImage(item); });
}

Task<void> ChatThreadModel::sendImage(ui::PhotoPickerItem item) {
    auto keep = shared_from_this();
    if (*isUploading || *isSending) co_return;
    isUploading = true;
    // The upload, then the message carrying it, then the thread again.
    auto upload = [this, item]() -> Task<void> {
        // The two early exits set their own message, because ending normally gives screenCall no
        // exception to word. Thrown errors go through it into sendError.
        if (!item.data) {
            sendError = L("chat.image_load_failed", "Couldn't read the selected image.").resolve();
            co_return;
        }
        // The bytes go out as the library gave them, whatever their format.
        std::string bytes(item.data->begin(), item.data->end());
        auto uploaded = co_await services_->networkClient->uploadFileEnvelope<ChatUploadResponse>(
            "/api/chat/upload", "file", "image.jpg", "image/jpeg", std::move(bytes));
        if (!uploaded.url || uploaded.url->empty()) {
            sendError = L("chat.image_upload_failed", "Couldn't upload the image.").resolve();
            co_return;
        }
        // Sent directly, without a local row and without touching the draft, so text in the
        // composer survives sending a picture.
        co_await services_->chatApi->sendMessage(
            conversationId, SendMessageRequest{L("chat.photo_caption", "Photo").resolve(), std::string("image"),
                                               std::vector<std::string>{*uploaded.url}});
        co_await refresh();
    };
    co_await screenCall(upload(), {.failure = sendError, .whenCancelled = WhenCancelled::carryOn});
    isUploading = false;
    // Forgetting the item lets the same photo be picked again, which pick would otherwise take for
    // no change.
    pickedItem = std::nullopt;
}


bool ChatThreadModel::isMine(const MessageDocument& message) const { return message.fromUserId == *currentUserId; }

// Messages on hand win over any error, so a failed reload never hides the thread. The error area
// needs a thread that has never loaded; after one success an empty thread stays empty even when a
// later poll fails. While first loading, the pane shows its empty area instead of a loading one.
ChatThreadModel::Area ChatThreadModel::area() const {
    if (messages->empty() && loadError->has_value() && !*hasLoaded) return Area::error;
    if (!messages->empty()) return Area::messages;
    if (!*hasLoaded) return host == Host::fullScreen ? Area::loading : Area::empty;
    return Area::empty;
}

// Near means within 120 of the end. With content 2000 high in a container of 800 the last offset
// is 1200, so 1080 and beyond count. A thread shorter than its container counts at offset 0. The
// flag is written only when it flips, not at every scroll step.
void ChatThreadModel::scrollGeometryChanged(const ui::ScrollGeometry& geometry) {
    const bool near =
        geometry.contentOffset.y >= geometry.contentSize.height - geometry.containerSize.height - 120;
    if (near != *isNearBottom) isNearBottom = near;
}

// Answers once for each change of the count. A local row replaced by the server's copy leaves the
// count as it was and causes no second scroll.
std::optional<std::string> ChatThreadModel::takeScrollTarget() {
    if (messages->size() == scrolledForCount_) return std::nullopt;
    // Recorded before the decision, so a message that came while the user was reading further up
    // does not pull them down later.
    scrolledForCount_ = messages->size();
    if (messages->empty()) return std::nullopt;
    const auto& last = messages->back();
    // The user's own message is scrolled to from anywhere, the other person's only if the user was
    // near the bottom when it came.
    if (!last.id || !(nearBottomAtCountChange_ || isMine(last))) return std::nullopt;
    return last.id;
}

} // namespace tundo
