/*
 * Draws an event post's block and sends the user's answer to the community API. body() lays out
 * the date, the optional place, two answer buttons and the calendar link, all read from `post` and
 * `start`. A tap starts rsvp(), which compares the tapped status with post.myRsvp to choose
 * between setting and clearing. A failed call leaves its text in errorMessage, the state that the
 * alert wrapped around the card is bound to.
 */
#include "Tundo/Community/EventCard.h"

#include "Platform/Http/Url.h"
#include "Platform/Text/Formatting.h"
#include "Platform/UI/SharedTextScale.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

EventCard::EventCard(CommunityPost p, std::string s, std::function<void()> changed)
    : post(std::move(p)), start(std::move(s)), onChanged(std::move(changed)) {}

std::string EventCard::eventDate(const std::string& timestamp) {
    auto date = parseISO8601Date(timestamp);
    if (!date) return timestamp;
    return platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::shortStyle);
}

std::string EventCard::calendarURL(const std::string& postId) {
    std::string base = ApiConfig::baseURL();
    // The base may come with or without its final slash; one is added only when absent, so the
    // path never starts with a doubled or missing separator. The emptiness test must come first,
    // because back() on an empty string is undefined.
    if (base.empty() || base.back() != '/') base += '/';
    // The id is percent-encoded so that it stays one path segment: an id of "a/b" goes out as
    // "a%2Fb".
    return base + "api/community/posts/" + platform::percentEncodeComponent(postId) + "/event.ics";
}

Task<void> EventCard::rsvp(std::string status) {
    const std::string postId = post.id;
    // Tapping the answer already given takes it back. With myRsvp "going", a tap on Going calls
    // clearRsvp, while a tap on Interested calls setRsvp with "interested" and needs no clear
    // first.
    const bool withdraw = post.myRsvp == status;
    // Copied into the coroutine before it suspends, so the call after the await uses the callback
    // as it was at the tap and doesn't read the member again.
    auto changed = onChanged;
    auto api = services->communityApi;
    if (!co_await screenCall(withdraw ? api->clearRsvp(postId) : api->setRsvp(postId, status),
                             {.failure = errorMessage, .otherwise = communityActionFailed()}))
        co_return;
    if (changed) changed();
}


View EventCard::rsvpButton(const LocalizedString& label, std::int64_t count, const std::string& status) {
    const bool mine = post.myRsvp == status;
    // The label is resolved to plain text so the count can be joined to it, giving "Going (3)".
    // The closures hold their own copy of `status`, since the reference parameter may be gone by
    // the time of the tap.
    return Button(label.resolve() + " (" + std::to_string(count) + ")", [this, status] { runTask([this, status] { return rsvp(status); }); })
        .buttonStyle(mine ? ButtonStyle::borderedProminent : ButtonStyle::bordered)
        .tint(tundoPrimary());
}

View EventCard::body() {
    View card = VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                       {Text("\U0001F4C5 " + eventDate(start)).font(Font::subheadline.bold()),
                        when(post.eventLocationName.has_value(),
                             [&] {
                                 // Dereferencing is valid only when a name is present, so it sits
                                 // in the builder behind the has_value() test; as a plain argument
                                 // it would be evaluated for events without a place too.
                                 return Text("\U0001F4CD " + *post.eventLocationName).font(Font::caption).foregroundColor(tundoInkMuted());
                             }),
                        // One line each: in a narrow card the labels shrink a little
                        // rather than break inside their capsules, the two answers alike.
                        HStack({HStack({rsvpButton(L("community.rsvp_going", "Going"), post.rsvpGoingCount, "going"),
                                        rsvpButton(L("community.rsvp_interested", "Interested"), post.rsvpInterestedCount,
                                                   "interested")})
                                    .modifier(SharedTextScale{}),
                                Link(Text(L("community.add_to_calendar", "Add to calendar")).font(Font::caption), calendarURL(post.id))})
                            .lineLimit(1)
                            .minimumScaleFactor(0.7)})
                    .padding(10)
                    .background(tundoAccent().opacity(0.12))
                    .clipShape(RoundedRectangle(8, RoundedCornerStyle::continuous));
    return communityErrorAlert(card, errorMessage.binding());
}

} // namespace tundo
