/*
 * Turns one message into a read-only view. Nearly every field of a message can be missing, so
 * body() first settles on a sender, time, recipient line and text by falling back from the
 * preferred field to the next, and then lays them out. A missing time or recipient line drops its
 * view, while sender, subject and text have placeholder wording.
 */
#include "Tundo/Email/EmailDetailPane.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Email/EmailTimeFormat.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View EmailDetailPane::body() const {
    // Resolved to a plain string because the accessibility label needs it lowercased inside a
    // sentence; the visible button text uses displayName(folder) directly.
    const std::string folderName = displayName(folder).resolve();

    // A missing field moves on to the next one. With no fromName and a from of "ann", the line
    // reads "From: ann".
    std::string sender = "Unknown";
    if (email.fromName) sender = *email.fromName;
    else if (email.from) sender = *email.from;
    else if (email.fromEmail) sender = *email.fromEmail;

    // Received time wins over sent time, and creation time comes last, so a message that was
    // neither received nor sent can still show a time.
    std::optional<std::string> stamp = email.receivedAt ? email.receivedAt : email.sentAt ? email.sentAt : email.createdAt;

    // displayValue() can itself come back empty, so the test below covers both a missing recipient
    // field and one with nothing to display.
    std::optional<std::string> recipients = email.to ? email.to->displayValue() : std::nullopt;
    if (!recipients) recipients = email.toEmail;

    // bodyText is preferred, then body; bodyHtml is used when both are missing.
    std::string text = "(empty)";
    if (email.bodyText) text = *email.bodyText;
    else if (email.body) text = *email.body;
    else if (email.bodyHtml) text = *email.bodyHtml;

    // The button handlers can run after this pane value is gone, so they capture copies of the
    // callbacks and not the pane itself.
    auto back = onBack;
    auto reply = onReply;
    return ScrollView(
        Axis::vertical,
        VStack({.alignment = HorizontalAlignment::leading, .spacing = 14},
               {HStack({.alignment = VerticalAlignment::center},
                       {Button(HStack({.spacing = 4}, {SystemImage("chevron.left"), Text(displayName(folder))}),
                               [back] {
                                   if (back) back();
                               })
                            .accessibilityLabel(L("email.back_to_folder_label", "Back to %@", lowercased(folderName))),
                        Spacer(),
                        Button(HStack({.spacing = 4}, {SystemImage("arrowshape.turn.up.left"), Text(L("email.reply", "Reply"))}),
                               [reply] {
                                   if (reply) reply();
                               })
                            .accessibilityLabel(L("email.reply_label", "Reply to email"))})
                    .padding(Edges::horizontal, 20),
                VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                       {Text(email.subject.value_or("(no subject)")).font(Font::title3.bold()),
                        HStack({.alignment = VerticalAlignment::center},
                               {Text(L("email.from", "From: %@", sender)).font(Font::caption), Spacer(),
                                when(stamp.has_value(),
                                     [&] {
                                         return Text(formatEmailTime(*stamp)).font(Font::caption).foregroundColor(tundoInkSoft());
                                     })}),
                        when(recipients.has_value(),
                             [&] {
                                 return Text(L("email.to_addressed", "To: %@", *recipients))
                                     .font(Font::caption)
                                     .foregroundColor(tundoInkSoft());
                             })})
                    .padding(Edges::horizontal, 20),
                Divider().padding(Edges::horizontal, 20),
                Text(text)
                    .font(Font::body)
                    .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                    .padding(Edges::horizontal, 20)
                    .padding(Edges::bottom, 20)})
            .padding(Edges::top, 12),
        true);
}

} // namespace tundo
