/*
 * Builds a home card that previews mail: a header with an optional unread badge, then up to three
 * rows or an empty notice. Data goes one way, from the caller's count and messages through row()
 * into navigation links; nothing is fetched or stored here. Sender and subject texts that are
 * missing or empty are replaced by localized ones before a row is laid out.
 */
#include "Tundo/Home/EmailSummaryCardStandIn.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// An empty string counts as missing, so the first non-empty text wins: "" and "a" give "a". The
// fallback is resolved only when neither can be used.
std::string nonEmptyOr(const std::optional<std::string>& text, const std::optional<std::string>& next,
                       const LocalizedString& fallback) {
    if (text && !text->empty()) return *text;
    if (next && !next->empty()) return *next;
    return fallback.resolve();
}

View row(const EmailMessage& message) {
    // A message with no read flag counts as unread, which adds the dot and the heavier sender
    // font.
    const bool unread = !message.isRead.value_or(false);
    const std::string sender = nonEmptyOr(message.fromName, message.from, L("home.email_sender_unknown", "Unknown sender"));
    const std::string subject = nonEmptyOr(message.subject, std::nullopt, L("home.email_no_subject", "(no subject)"));
    View label = HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                        {when(unread, [] { return Circle().fill(tundoPrimary()).frame({.width = 8, .height = 8}).accessibilityHidden(); }),
                         Text(sender)
                             .font(Font::system(13, unread ? FontWeight::black : FontWeight::semibold))
                             .foregroundStyle(tundoInk())
                             .lineLimit(1),
                         Text(subject)
                             .font(Font::system(13))
                             .foregroundStyle(tundoInkSoft())
                             .lineLimit(1)
                             .truncationMode(TruncationMode::tail)
                             .frame({.maxWidth = infinity, .alignment = Alignment::leading})})
                     .padding(Edges::vertical, 4);
    // Without an id there is no detail page to address, so the row leads to the general mail
    // route.
    Route target = message.id ? Route::emailDetail(*message.id) : Route::email();
    return NavigationLink(target, label).buttonStyle(ButtonStyle::plain);
}

} // namespace

View emailSummaryCardStandIn(std::int64_t unreadCount, const std::vector<EmailMessage>& messages) {
    // The count comes from the caller and is not derived from messages, so it can exceed the rows
    // shown, such as 12 unread above three rows. Zero or a negative count leaves out the badge.
    std::vector<View> column{HStack(
        {.alignment = VerticalAlignment::center, .spacing = 8},
        {SystemImage("envelope.fill").font(Font::system(14, FontWeight::heavy)).foregroundStyle(tundoPrimary()).accessibilityHidden(),
         Text(L("home.email_title", "Email")).font(Font::system(14, FontWeight::black)).foregroundStyle(tundoInk()),
         when(unreadCount >= 1,
              [&] {
                  return Text(L("home.email_unread_badge", "%lld unread", unreadCount))
                      .font(Font::system(12, FontWeight::black))
                      .foregroundStyle(tundoPrimary());
              }),
         Spacer(8),
         NavigationLink(Route::email(), Text(L("home.view_all", "View all")).font(Font::caption).bold().foregroundStyle(tundoPrimary()))
             .buttonStyle(ButtonStyle::plain)})};
    if (messages.empty()) {
        column.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                                {Text(L("home.email_empty_title", "No messages yet")).font(Font::subheadline).bold().foregroundStyle(tundoInk()),
                                 Text(L("home.email_empty_sub", "When new mail arrives it will show up here."))
                                     .font(Font::caption)
                                     .foregroundStyle(tundoInkSoft()),
                                 NavigationLink(Route::email(), Text(L("home.email_open", "Open")).font(Font::caption).bold())
                                     .buttonStyle(ButtonStyle::bordered)}));
    } else {
        // The minimum keeps the end iterator inside the vector: 2 messages give 2 rows, 7 give the
        // first three in the caller's order. The type is spelled out because 3 is an int and
        // size() is not.
        std::vector<EmailMessage> shown(messages.begin(), messages.begin() + std::min<std::size_t>(3, messages.size()));
        column.push_back(ForEachIndexed(shown, [](int, const EmailMessage& m) { return row(m); }));
    }
    // One shape serves both fill and border, so their corners stay aligned.
    const ShapeValue shape = RoundedRectangle(14, RoundedCornerStyle::continuous);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column))
        .padding(14)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.stroke(tundoBorder(), 1))
        .modifier(TundoElevation{.radius = 4, .y = 1});
}

} // namespace tundo
