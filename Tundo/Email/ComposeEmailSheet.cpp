/*
 * Builds the compose form and carries out one send. The text fields write straight into the
 * sheet's state, canSend() decides from that state whether Send is enabled, and send() passes
 * trimmed copies to onSend. The answer then either closes the sheet or appears as a message under
 * the fields, with the typed text kept.
 */
#include "Tundo/Email/ComposeEmailSheet.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Email/EmailFolderStrip.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Emptiness is judged after trimming, so a subject of three spaces counts as empty and keeps Send
// disabled.
bool ComposeEmailSheet::canSend() const {
    const auto recipient = trimmingWhitespaceAndNewlines(*to);
    if (recipient.empty() || trimmingWhitespaceAndNewlines(*subject).empty() ||
        trimmingWhitespaceAndNewlines(*messageBody).empty())
        return false;
    // Checks the same trimmed text that send() passes on, so a stray space around the address does
    // not block sending.
    return isValidEmailRecipient(recipient);
}

Task<void> ComposeEmailSheet::send() {
    // Set before the first await: body() then shows the progress indicator in place of the Send
    // button, so the button can't start a second send meanwhile.
    isSending = true;
    std::optional<std::string> failure;
    try {
        if (onSend) {
            failure = co_await onSend(std::string(trimmingWhitespaceAndNewlines(*to)),
                                      std::string(trimmingWhitespaceAndNewlines(*subject)),
                                      std::string(trimmingWhitespaceAndNewlines(*messageBody)));
        }
    } catch (const platform::CancellationError&) {
        // The rethrow skips the reset at the end of the function; without this line the progress
        // indicator would stay after a cancelled send.
        isSending = false;
        throw;
    }
    if (failure) errorMessage = std::move(failure);
    else dismiss();
    isSending = false;
}

View ComposeEmailSheet::body() {
    View trailing = *isSending ? ProgressView().accessibilityLabel(L("email.sending", "Sending…"))
                               : Button(L("common.send", "Send"), [this] { runTask([this] { return send(); }); })
                                     .disabled(!canSend());
    return NavigationStack(
        VStack({.spacing = 0},
               {emailFolderStrip(
                    folder, unreadCount,
                    [this](EmailFolder chosen) {
                        // The owner hears of the chosen folder before the sheet closes.
                        if (onSwitchFolder) onSwitchFolder(chosen);
                        dismiss();
                    },
                    [this] {
                        if (onRefresh) onRefresh();
                    }),
                Form({Section(L("email.to_section", "To"),
                              {TextField(L("email.address_placeholder", "Email address"), to.binding())
                                   .keyboardType(KeyboardType::emailAddress)
                                   .textInputAutocapitalization(TextInputAutocapitalization::never)
                                   .autocorrectionDisabled()}),
                      Section(L("email.subject_section", "Subject"),
                              {TextField(L("email.subject_placeholder", "Subject"), subject.binding())}),
                      Section(L("email.message_section", "Message"),
                              {TextField(L("email.message_placeholder", "Write your message…"), messageBody.binding(), Axis::vertical)
                                   .lineLimit(8, 30)}),
                      when(errorMessage->has_value(),
                           [&] { return Section({Text(**errorMessage).foregroundColor(tundoError())}); })})})
            .navigationTitle(L("email.new_title", "New email"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing, trailing}})
            .onAppear([this] {
                // A new e-mail has no draft and leaves the fields as they are.
                if (!replyTo) return;
                to = replyTo->to;
                subject = replyTo->subject;
                messageBody = replyTo->body;
            }));
}

} // namespace tundo
