#pragma once

// The block of an event post: when and where, two RSVP buttons with their
// counts, and the event's calendar file opened outside the app. It keeps no
// copy of the answer: every tap is one call, and on success the owner's
// onChanged reloads the post; a refusal shows in an alert.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct EventCard : platform::ui::Component {
    EventCard(CommunityPost post, std::string start, std::function<void()> onChanged);

    platform::ui::EnvironmentObject<AppServices> services;
    CommunityPost post;
    std::string start;
    std::function<void()> onChanged;
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

    // The start in the medium date and short time styles, or the text as
    // it came when it is no timestamp.
    static std::string eventDate(const std::string& timestamp);
    // The post's calendar file on the API host.
    static std::string calendarURL(const std::string& postId);

private:
    platform::ui::View rsvpButton(const platform::ui::LocalizedString& label, std::int64_t count, const std::string& status);
    platform::Task<void> rsvp(std::string status);
};

} // namespace tundo
