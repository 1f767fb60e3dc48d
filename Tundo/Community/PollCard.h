#pragma once

// The block of a post's poll: the question and one row per option, with its
// count when the server sent one and a highlight on the user's choices. A
// tap sends the whole new vote at once; on success the owner's onChanged
// reloads the post; a refusal shows in an alert.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct PollCard : platform::ui::Component {
    PollCard(CommunityPost post, CommunityPoll poll, std::function<void()> onChanged);

    platform::ui::EnvironmentObject<AppServices> services;
    CommunityPost post;
    CommunityPoll poll;
    std::function<void()> onChanged;
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

    // The options a tap on `optionId` votes for: on a multiple-choice poll
    // the current choice with that one added or taken away (possibly none);
    // on a single-choice poll that one alone.
    static std::vector<std::string> votedOptions(const std::vector<std::string>& myVote, bool allowMultiple,
                                                 const std::string& optionId);

private:
    platform::Task<void> vote(std::string optionId);
};

} // namespace tundo
