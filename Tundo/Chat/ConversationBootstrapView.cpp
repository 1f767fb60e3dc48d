/*
 * Shows a spinner while it asks the server for a conversation, then hands the thread to the
 * assistant hub and dismisses itself. The view's task runs start(), and errorMessage is the one
 * state the body looks at: while it is empty the spinner shows, and once set, the error with its
 * back button.
 */
#include "Tundo/Chat/ConversationBootstrapView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoChatApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

Task<void> ConversationBootstrapView::start() {
    const std::string failed = L("assistant.open_thread_failed", "Couldn't open conversation.").resolve();
    // An id of blanks alone counts as missing and ends here, before any request is made.
    const std::string other(trimmingWhitespaceAndNewlines(otherUserId));
    if (other.empty()) {
        errorMessage = failed;
        co_return;
    }
    // A blank task id is sent as no task at all, not as an empty string.
    std::optional<std::string> task;
    if (taskId) {
        std::string trimmed(trimmingWhitespaceAndNewlines(*taskId));
        if (!trimmed.empty()) task = std::move(trimmed);
    }
    auto hub = controller.shared();
    auto answer = co_await screenCall(services->chatApi->startConversation(ConversationBootstrapRequest{other, task}),
                                      {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // The call was given errorMessage for its failure, so no text is set here.
    if (!answer) co_return;
    // The nested id is used only when the top-level one is absent. A top-level id that is present
    // but empty ends in the failure below.
    std::optional<std::string> id = answer->conversationId;
    if (!id && answer->conversation) id = answer->conversation->id;
    if (!id || id->empty()) {
        errorMessage = failed;
        co_return;
    }
    std::optional<std::string> name;
    if (answer->conversation && answer->conversation->otherUser) {
        const auto& user = *answer->conversation->otherUser;
        name = user.displayName ? user.displayName : user.username;
    }
    // The name may be absent; the thread opens all the same.
    hub->openThread(*id, name);
    dismiss();
}


View ConversationBootstrapView::body() {
    View content;
    if (!errorMessage->has_value()) {
        content = VStack({.spacing = 12},
                         {ProgressView(), Text(L("chat.starting", "Starting chat…")).font(Font::subheadline).foregroundStyle(tundoInkSoft())});
    } else {
        content = VStack({.spacing = 16},
                         {SystemImage("exclamationmark.bubble")
                              .font(Font::system(48))
                              .foregroundStyle(tundoInkSoft())
                              .accessibilityLabel(L("chat.error_label", "Chat error")),
                          Text(**errorMessage).multilineTextAlignment(TextAlignment::center),
                          Button(L("common.go_back", "Go back"), [this] { dismiss(); }).buttonStyle(ButtonStyle::borderedProminent)})
                      .padding(32);
    }
    View screen = content.frame({.maxWidth = infinity, .maxHeight = infinity}).task([this] { return start(); });
    return tundoToolbar(screen, L("chat.starting_title", "Starting chat"));
}

} // namespace tundo
