/*
 * Draws a poll as a column of tappable rows and turns each tap into a complete vote. body() marks
 * the rows whose ids are in post.myPollVote, and a tap runs vote(), which has votedOptions() work
 * out the new set of ids from that same list. The highlight therefore moves only when the owner
 * supplies a newer post, not at the tap itself.
 */
#include "Tundo/Community/PollCard.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"

#include <algorithm>
#include <set>

namespace tundo {

using namespace platform::ui;
using platform::Task;

PollCard::PollCard(CommunityPost p, CommunityPoll q, std::function<void()> changed)
    : post(std::move(p)), poll(std::move(q)), onChanged(std::move(changed)) {}

std::vector<std::string> PollCard::votedOptions(const std::vector<std::string>& myVote, bool allowMultiple,
                                                const std::string& optionId) {
    // On a single-choice poll the previous vote is ignored, so tapping the chosen option sends it
    // again and does not withdraw it.
    if (!allowMultiple) return {optionId};
    std::set<std::string> chosen(myVote.begin(), myVote.end());
    // erase() returns how many ids it removed, so zero means the option wasn't chosen and must be
    // added. With votes b and a, tapping c gives a, b, c and tapping a gives b alone. The set also
    // drops duplicates and puts the ids in sorted order, whatever order they came in.
    if (!chosen.erase(optionId)) chosen.insert(optionId);
    return {chosen.begin(), chosen.end()};
}

Task<void> PollCard::vote(std::string optionId) {
    const std::string postId = post.id;
    // The new vote is worked out before the coroutine first suspends, from the post as it stood at
    // the tap.
    auto options = votedOptions(post.myPollVote, poll.allowMultiple, optionId);
    auto changed = onChanged;
    auto api = services->communityApi;
    if (!co_await screenCall(api->votePoll(postId, std::move(options)), {.failure = errorMessage, .otherwise = communityActionFailed()}))
        co_return;
    if (changed) changed();
}


View PollCard::body() {
    std::vector<View> rows{Text("\U0001F4CA " + poll.question).font(Font::subheadline.bold())};
    for (const auto& option : poll.options) {
        const bool mine = std::find(post.myPollVote.begin(), post.myPollVote.end(), option.id) != post.myPollVote.end();
        const auto shape = RoundedRectangle(6, RoundedCornerStyle::continuous);
        View row = HStack({Text(option.text), Spacer(),
                           when(option.votes.has_value(),
                                [&] { return Text(std::to_string(*option.votes)).foregroundColor(tundoInkMuted()); })})
                       .padding(8)
                       .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                       .background(mine ? tundoPrimary().opacity(0.18) : Color::clear)
                       .overlay(View(shape.strokeBorder(ShapeStyle(tundoBorder()), 1)))
                       .clipShape(shape);
        // The tap handler runs long after this loop, so it captures a copy of the id and not the
        // loop's reference into poll.options.
        const std::string id = option.id;
        rows.push_back(Button(row, [this, id] { runTask([this, id] { return vote(id); }); }).buttonStyle(ButtonStyle::plain));
    }
    const auto shape = RoundedRectangle(8, RoundedCornerStyle::continuous);
    View card = VStack({.alignment = HorizontalAlignment::leading, .spacing = 6}, std::move(rows))
                    .padding(10)
                    .background(tundoSurface())
                    .overlay(View(shape.strokeBorder(ShapeStyle(tundoBorder()), 1)))
                    .clipShape(shape);
    return communityErrorAlert(card, errorMessage.binding());
}

} // namespace tundo
