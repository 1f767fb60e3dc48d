#pragma once

// One community post in full with its comments: the post's own card, pages
// of 50 comments, a composer for a comment or a one-level reply, reactions,
// deletion of the user's own comments and reports of others'. Every change
// is one call followed, on success, by a reload from the server. While shown
// it sits in the post's realtime room and reloads on the events about it.

#include "Platform/UI/UI.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct CommunityPostDetailView : platform::ui::Component {
    static constexpr std::int64_t commentsPageSize = 50;

    explicit CommunityPostDetailView(std::string postId);

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<AssistantClearanceKey> assistantClearance;
    std::string postId;
    platform::ui::State<std::optional<CommunityPost>> post;
    platform::ui::State<std::vector<CommunityComment>> comments;
    platform::ui::State<std::optional<std::string>> nextCursor;
    platform::ui::State<std::string> commentText;
    platform::ui::State<std::optional<std::string>> replyToId;
    platform::ui::State<bool> isLoading{false};
    platform::ui::State<bool> isSending{false};
    platform::ui::State<std::optional<std::string>> error;
    platform::ui::State<std::optional<std::string>> successMessage;
    platform::ui::State<std::optional<std::string>> currentUserId;
    platform::ui::State<std::optional<CommunityComment>> reportingComment;

    platform::ui::View body() override;

    // Whether a realtime event about posts concerns the post shown here.
    static bool concerns(const std::string& eventName, const std::string& payload, const std::string& postId);

private:
    platform::Task<void> refresh();
    platform::Task<void> loadMoreComments();
    platform::Task<void> postComment();
    platform::Task<void> reactComment(CommunityComment comment, std::string emoji);
    platform::Task<void> deleteComment(CommunityComment comment);
    platform::Task<void> reportComment(std::shared_ptr<platform::ui::ComponentBase> keep, CommunityComment comment,
                                       std::string reason, std::string details);
    platform::Task<void> followRoom();

    platform::ui::View scrollContent();
    platform::ui::View composer();
};

} // namespace tundo
