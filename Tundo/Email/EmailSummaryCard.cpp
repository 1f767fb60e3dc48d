/*
 * Draws a compact mail card: a header with the unread count and a link to the mailbox, then either
 * an empty notice or up to three message rows. The card fetches nothing and works from the
 * messages and count it holds. body() picks the messages and gives them distinct row keys, and
 * row() draws one as a link, using the two label helpers for wording when fields are missing.
 */
#include "Tundo/Email/EmailSummaryCard.h"

#include "Tundo/Circles/RowIdentity.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Email/EmailTimeFormat.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// An empty string is treated like a missing field: a fromName of "" with a from of "ann" gives
// "ann". The localized placeholder appears when neither has text.
std::string EmailSummaryCard::senderLabel(const EmailMessage& message) {
    if (message.fromName && !message.fromName->empty()) return *message.fromName;
    if (message.from && !message.from->empty()) return *message.from;
    return L("home.email_sender_unknown", "Unknown sender").resolve();
}

// An empty subject gets the same placeholder as a missing one, so the row never has a blank gap in
// the middle.
std::string EmailSummaryCard::subjectLabel(const EmailMessage& message) {
    if (message.subject && !message.subject->empty()) return *message.subject;
    return L("home.email_no_subject", "(no subject)").resolve();
}

View EmailSummaryCard::row(const EmailMessage& message) const {
    // Comparing with true makes a message without a read flag count as unread, just like one
    // marked false.
    const bool unread = message.isRead != true;
    // Picks the first time that is present: received, then sent, then created. The reference
    // points into message, which outlives this call.
    const std::optional<std::string>& stamp =
        message.receivedAt ? message.receivedAt : message.sentAt ? message.sentAt : message.createdAt;
    // An empty stamp is not formatted; it gives an empty time, and the time text is then left out
    // of the row.
    const std::string time = stamp && !stamp->empty() ? formatEmailTime(*stamp) : std::string();
    // A message without an id can't be addressed on its own, so its row opens the mailbox instead.
    const Route target = message.id ? Route::emailDetail(*message.id) : Route::email();
    return NavigationLink(target,
                          HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                 {when(unread,
                                       [] {
                                           // The dot is hidden from accessibility, being a visual
                                           // cue; the heavier sender text marks the same state.
                                           return Circle().fill(tundoPrimary()).frame({.width = 8, .height = 8}).accessibilityHidden();
                                       }),
                                  Text(senderLabel(message))
                                      .font(Font::system(13, unread ? FontWeight::black : FontWeight::semibold))
                                      .foregroundColor(tundoInk())
                                      .lineLimit(1),
                                  Text(subjectLabel(message))
                                      .font(Font::system(13))
                                      .foregroundColor(tundoInkSoft())
                                      .lineLimit(1)
                                      .truncationMode(TruncationMode::tail)
                                      .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                                  when(!time.empty(),
                                       [&] { return Text(time).font(Font::caption2).foregroundColor(tundoInkSoft()).lineLimit(1); })})
                              .padding(Edges::vertical, 4))
        .buttonStyle(ButtonStyle::plain);
}

View EmailSummaryCard::body() const {
    View header =
        HStack({.alignment = VerticalAlignment::center, .spacing = 8},
               {SystemImage("envelope.fill")
                    .font(Font::system(14, FontWeight::heavy))
                    .foregroundColor(tundoPrimary())
                    .accessibilityHidden(),
                Text(L("home.email_title", "Email")).font(Font::system(14, FontWeight::black)).foregroundColor(tundoInk()),
                when(unreadCount >= 1,
                     [&] {
                         // The count comes from unreadCount and not from the rows, so it can read
                         // "12 unread" above three messages.
                         return Text(L("home.email_unread_badge", "%lld unread", unreadCount))
                             .font(Font::system(12, FontWeight::black))
                             .foregroundColor(tundoPrimary());
                     }),
                Spacer(8),
                // Read with what it opens: Home has several.
                NavigationLink(Route::email(), Text(L("home.view_all", "View all")).font(Font::caption.bold()).foregroundColor(tundoPrimary()))
                    .buttonStyle(ButtonStyle::plain)
                    .accessibilityLabel(L("home.view_all_of", "%@: %@", L("home.view_all", "View all").resolve(),
                                          L("home.email_title", "Email").resolve()))});

    std::vector<View> items{header};
    if (messages.empty()) {
        items.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                               {Text(L("home.email_empty_title", "No messages yet")).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                                Text(L("home.email_empty_sub", "When new mail arrives it will show up here."))
                                    .font(Font::caption)
                                    .foregroundColor(tundoInkSoft()),
                                NavigationLink(Route::email(), Text(L("home.email_open", "Open")).font(Font::caption.bold()))
                                    .buttonStyle(ButtonStyle::bordered)}));
    } else {
        // Caps the list at three: 5 messages give 3 rows, 2 give 2. The explicit size type lets
        // std::min compare the size with the literal.
        const std::size_t shown = std::min<std::size_t>(messages.size(), 3);
        std::vector<std::optional<std::string>> ids;
        // Ids may be missing or repeated, while the list needs a distinct key for each row, so
        // they pass through uniqueRowIds() first.
        for (std::size_t i = 0; i < shown; ++i) ids.push_back(messages[i].id);
        auto rowIds = uniqueRowIds(ids);
        std::vector<std::pair<std::string, EmailMessage>> rows;
        // Pairs key and message by position, which relies on uniqueRowIds() returning one key per
        // id in the same order.
        for (std::size_t i = 0; i < shown; ++i) rows.emplace_back(rowIds[i], messages[i]);
        items.push_back(ForEach(
            rows, [](const auto& r) { return r.first; }, [this](const auto& r) { return row(r.second); }));
    }
    // Background and border use the same corner shape, so the outline follows the edge of the
    // fill; change both radii together.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(items))
        .padding(14)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(tundoSurface(), RoundedRectangle(14, RoundedCornerStyle::continuous))
        .overlay(RoundedRectangle(14, RoundedCornerStyle::continuous).stroke(tundoBorder(), 1))
        .modifier(TundoElevation{.radius = 4, .y = 1});
}

} // namespace tundo
