/*
 * Turns a conversation record into the card shown in conversation lists: avatar, name, time,
 * preview and unread badge. The text helpers are plain functions of the record, and the time
 * helper also takes the current time and a style. conversationCard() combines them and reads the
 * wall clock once; ConversationRow is that card in the localized style. Missing fields lead to a
 * fallback text or a left-out part, never to a failure.
 */
#include "Tundo/Chat/ConversationRow.h"

#include "Platform/Http/Url.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

const std::string emDash = "\u2014";

// Stepping one second back from local midnight lands in the previous calendar day however long
// that day was, which subtracting 24 hours from now would not guarantee when the clocks change. At
// 10:00 on a Tuesday this compares with Monday 23:59:59.
bool isYesterday(TimePoint date, TimePoint now) {
    const auto yesterday = localDateFields(startOfLocalDay(now) - std::chrono::seconds(1));
    const auto day = localDateFields(date);
    return day.year == yesterday.year && day.month == yesterday.month && day.day == yesterday.day;
}

} // namespace

// An absent or unreadable date gives nothing, and the card then leaves the time out. The tests run
// from the shortest age up, so their order matters.
std::optional<std::string> formatConversationTime(const std::optional<std::string>& iso, TimePoint now,
                                                  ConversationTimeStyle style) {
    auto date = parseISO8601Date(iso);
    if (!date) return std::nullopt;
    // A date slightly in the future, as when the clocks disagree, gives a negative age and reads
    // as "now". Otherwise the parts are cut off, not rounded: 150 s is 2 minutes, 7199 s is 1
    // hour.
    const double seconds = std::chrono::duration<double>(now - *date).count();
    if (seconds < 60) return L("conversations.time_now", "now").resolve();
    if (seconds < 3600)
        return L("conversations.time_minutes_compact", "%lldm", std::int64_t(seconds / 60)).resolve();
    if (seconds < 86400) return L("conversations.time_hours_compact", "%lldh", std::int64_t(seconds / 3600)).resolve();
    // Reached only from 24 hours on, so a message from late last evening still reads in hours. At
    // 10:00 on Tuesday, 30 hours ago is Monday 04:00 and reads "yesterday"; 47 hours ago is Sunday
    // 11:00 and gets its weekday.
    if (isYesterday(*date, now)) return L("conversations.time_yesterday", "yesterday").resolve();
    // 604800 s is seven days of elapsed time. From exactly that age on, the month and day are
    // shown, since a weekday name would be ambiguous.
    const bool thisWeek = seconds < 604800;
    if (style == ConversationTimeStyle::localizedTemplates)
        return formatDateFromTemplate(*date, thisWeek ? "EEE" : "MMMd");
    return formatDate(*date, thisWeek ? "EEE" : "MMM d");
}

// The first name that is present wins, even if it is empty; the username is not tried then.
std::string conversationName(const ConversationDocument& conv) {
    if (!conv.otherUser) return emDash;
    if (conv.otherUser->displayName) return *conv.otherUser->displayName;
    if (conv.otherUser->username) return *conv.otherUser->username;
    return emDash;
}

// The question mark covers a present but empty name. With no name at all the initial is the dash
// itself.
std::string conversationInitial(const ConversationDocument& conv) {
    const std::string name = conversationName(conv);
    if (name.empty()) return "?";
    return uppercased(firstCharacters(name, 1));
}

// Text comes before attachments, so a photo with a caption previews the caption, while blanks
// alone count as no text. The trimmed view points into the record, hence the copy on return.
std::string conversationPreview(const ConversationDocument& conv) {
    const std::string_view text = trimmingWhitespaceAndNewlines(
        conv.lastMessage && conv.lastMessage->text ? std::string_view(*conv.lastMessage->text) : std::string_view());
    if (!text.empty()) return std::string(firstCharacters(text, 80));
    if (conv.lastMessage && conv.lastMessage->attachments && !conv.lastMessage->attachments->empty())
        return L("conversations.preview_photo", "Photo").resolve();
    return emDash;
}

namespace {

View initialText(const std::string& initial) { return Text(initial).font(Font::subheadline.bold()); }

View avatar(const ConversationDocument& conv) {
    const std::string initial = conversationInitial(conv);
    std::optional<std::string> photo;
    // A photo address that does not parse as an absolute URL is dropped here, so no image load is
    // started for it.
    if (conv.otherUser && conv.otherUser->photoUrl && parseAbsoluteUrl(*conv.otherUser->photoUrl))
        photo = conv.otherUser->photoUrl;
    View content = photo ? View(DownsampledAsyncImage(photo, {44, 44},
                                           [initial](const ImagePhase& phase) -> View {
                                               // Any phase but success shows the initial, so it
                                               // stands in during loading and after a failure.
                                               if (phase.kind == ImagePhase::Kind::success)
                                                   return BitmapImage(phase.image).resizable().scaledToFill();
                                               return initialText(initial);
                                           }))
                               .frame({.width = 44, .height = 44})
                               .clipShape(Circle())
                         : initialText(initial);
    return ZStack({Circle().fill(tundoSurfaceVariant()).frame({.width = 44, .height = 44}), content});
}

// An absent count is taken as 0, and below 1 there is no badge. 99 shows as itself, 100 as "99+",
// which keeps the capsule narrow.
View unreadBadge(const ConversationDocument& conv) {
    const std::int64_t count = conv.unreadCount.value_or(0);
    return when(count >= 1, [count] {
        return Text(count < 100 ? L("%lld", "%lld", count) : LKey("99+"))
            .font(Font::caption2.bold())
            .padding(EdgeInsets{2, 6, 2, 6})
            .background(ShapeStyle(tundoPrimary()), Capsule(RoundedCornerStyle::continuous))
            .foregroundStyle(tundoOnPrimary());
    });
}

} // namespace

View conversationCard(const ConversationDocument& conv, ConversationTimeStyle style) {
    // The conversation's own time comes first, then the creation time of its last message. With
    // neither, the name has the line to itself.
    const auto time = formatConversationTime(conv.lastMessageAt ? conv.lastMessageAt
                                                                : (conv.lastMessage ? conv.lastMessage->createdAt : std::nullopt),
                                             mainLoop().wallNow(), style);
    const ShapeValue card = RoundedRectangle(12, RoundedCornerStyle::continuous);
    return HStack({.alignment = VerticalAlignment::top, .spacing = 12},
                  {avatar(conv),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                          {HStack({Text(conversationName(conv)).font(Font::subheadline.weighted(FontWeight::semibold)).lineLimit(1),
                                   Spacer(),
                                   when(time.has_value(), [&] {
                                       return Text(*time).font(Font::caption).foregroundStyle(tundoInkSoft());
                                   })}),
                           HStack({Text(conversationPreview(conv)).font(Font::caption).foregroundStyle(tundoInkSoft()).lineLimit(1),
                                   Spacer(), unreadBadge(conv)})})})
        .padding(12)
        .background(ShapeStyle(tundoSurface()), card)
        .overlay(card.stroke(tundoBorder(), 1));
}

// Gives the same text as the row's card, since both use the wall clock and the localized style.
std::optional<std::string> ConversationRow::formatRelative(const std::optional<std::string>& iso) {
    return formatConversationTime(iso, mainLoop().wallNow(), ConversationTimeStyle::localizedTemplates);
}

View ConversationRow::body() const { return conversationCard(conv, ConversationTimeStyle::localizedTemplates); }

} // namespace tundo
