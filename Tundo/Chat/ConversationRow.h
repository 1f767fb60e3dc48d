#pragma once

// The conversation card of the app: the other party's avatar (photo, else
// the initial of the name), the name, the time of the last message, a
// one-line preview and the unread badge. The conversation list shows it as
// a navigation link; the assistant's chats tab as a button of its own,
// with its own weekday and date patterns.

#include "Platform/UI/View.h"
#include "TundoCoreModel/ChatRecords.h"

#include <chrono>
#include <optional>
#include <string>

namespace tundo {

// Where the weekday and month-and-day texts of older messages come from:
// the list's localised templates ("EEE", "MMMd"), or the chats tab's fixed
// patterns ("EEE", "MMM d").
enum class ConversationTimeStyle { localizedTemplates, fixedPatterns };

// "now", minutes, hours, "yesterday" (only from 24 hours on), then a weekday
// within the week, else the month and day; none when the date does not parse.
std::optional<std::string> formatConversationTime(const std::optional<std::string>& iso,
                                                  std::chrono::system_clock::time_point now,
                                                  ConversationTimeStyle style);

// The display name, else the user name, else "—" (also without another user).
std::string conversationName(const ConversationDocument& conv);
// The name's first character upper-cased; "?" for an empty name.
std::string conversationInitial(const ConversationDocument& conv);
// The last text trimmed, at most 80 characters; else "Photo" for pictures; else "—".
std::string conversationPreview(const ConversationDocument& conv);

// The card itself; its time text is taken at the moment it is drawn.
platform::ui::View conversationCard(const ConversationDocument& conv, ConversationTimeStyle style);

// The conversation list's card.
struct ConversationRow {
    ConversationDocument conv;

    // The list's own relative time.
    static std::optional<std::string> formatRelative(const std::optional<std::string>& iso);

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
