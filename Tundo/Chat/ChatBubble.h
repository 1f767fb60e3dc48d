#pragma once

// One chat message as the threads draw it, and the small pieces both
// threads share: the attachment picture, the time stamp and the banner over
// a thread whose last reload failed. A message is a removed-message line
// (moderated), a notice ("system" and "offer") or an ordinary message: its
// text bubble, its pictures and its time, on the author's side.
//
// ChatBubble is the full-screen thread's row (at most 480 points wide);
// Bubble is the assistant pane's, which takes the whole width less the gap.
// Plain values: no state, no calls.

#include "Platform/UI/View.h"
#include "TundoCoreModel/ChatRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

struct ChatBubble {
    MessageDocument message;
    bool isMine = false;
    // Who wrote it, as a screen reader names the message ("You", the other person).
    std::string sender;

    // The resolved absolute picture URLs of the message, in order: blank
    // entries and ones that form no URL are left out; relative ones are
    // resolved against the API base URL.
    std::vector<std::string> attachmentURLs() const;
    static std::vector<std::string> attachmentURLs(const MessageDocument& message, std::string_view baseURL);
    // The locale's short time of day of an ISO-8601 time; none when it does not parse.
    static std::optional<std::string> formatTime(const std::optional<std::string>& createdAt);
    // What a screen reader reads of a message: its author, its text and its
    // day and time ("Hector H., On my way, Dec 8, 2026, 10:00 AM").
    static std::string spokenName(const MessageDocument& message, const std::string& sender);
    static std::string spokenDay(const std::string& createdAt);

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

struct Bubble {
    MessageDocument message;
    bool isMine = false;
    // Who wrote it, as a screen reader names the message ("You", the other person).
    std::string sender;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// One attachment, 200 × 200 points: the picture, a spinner while it loads, a
// placeholder when it cannot be loaded.
struct ChatAttachmentImage {
    std::string url;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// Above the messages while they may be out of date; the button retries.
struct StaleThreadBanner {
    std::function<void()> onRetry;
    // The full-screen thread's text; the pane passes its own.
    platform::ui::LocalizedString text = platform::ui::LKey("chat.stale_banner");

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// RFC 3986 reference resolution against an absolute base; none when the
// result is no absolute URL with a host.
std::optional<std::string> resolveURLReference(std::string_view reference, std::string_view baseURL);

} // namespace tundo
