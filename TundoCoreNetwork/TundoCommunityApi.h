#pragma once

// The client of the server's community domain: the feed, posts and drafts,
// comments, reactions, event RSVPs, polls, tags, saved posts, mutes, post
// images and the moderators' actions on posts.
//
// Lists page by the answer's opaque `nextCursor`: the next page is the same
// call with it as `cursor`. The page size is the caller's `limit`, sent as
// given.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

class TundoCommunityApi {
public:
    virtual ~TundoCommunityApi() = default;

    // Feed, posts and drafts. The three flags are sent only when set.
    virtual platform::Task<CommunityFeedResponse> listPosts(std::optional<std::string> neighborhoodId,
                                                            std::optional<std::string> category,
                                                            std::optional<std::string> tag,
                                                            std::optional<std::string> authorId,
                                                            std::optional<std::string> cursor, std::int64_t limit,
                                                            bool saved, bool drafts, bool upcomingEvents) = 0;
    // A draft is a post with `saveAsDraft` set. The key is the caller's, new
    // for each submission, so that a repeated submission is not posted twice.
    virtual platform::Task<CommunityCreatePostResponse> createPost(CommunityCreatePostRequest post,
                                                                   std::string idempotencyKey) = 0;
    virtual platform::Task<CommunityPostDetail> getPost(std::string postId) = 0;
    // The whole edited post, not a list of changes.
    virtual platform::Task<CommunityPostDetail> updatePost(std::string postId, CommunityCreatePostRequest post) = 0;
    virtual platform::Task<MutationStatus> deletePost(std::string postId) = 0;
    // The author's own pin; moderators pin with adminPinPost.
    virtual platform::Task<MutationStatus> pinOwnPost(std::string postId) = 0;
    virtual platform::Task<MutationStatus> unpinOwnPost(std::string postId) = 0;
    virtual platform::Task<CommunityDraftsResponse> listDrafts() = 0;

    // Comments; a reply names its parent in `parentCommentId`.
    virtual platform::Task<CommunityCommentsList> listComments(std::string postId, std::optional<std::string> cursor,
                                                               std::int64_t limit) = 0;
    virtual platform::Task<CommunityCommentEnvelope> createComment(std::string postId,
                                                                   CommunityCreateCommentRequest comment) = 0;
    virtual platform::Task<CommunityCommentEnvelope> updateComment(std::string commentId,
                                                                   CommunityCreateCommentRequest comment) = 0;
    virtual platform::Task<MutationStatus> deleteComment(std::string commentId) = 0;

    // Reactions of a target: `targetType` "post" or "comment".
    virtual platform::Task<MutationStatus> setReaction(std::string targetType, std::string targetId,
                                                       std::string emoji) = 0;
    virtual platform::Task<MutationStatus> clearReaction(std::string targetType, std::string targetId) = 0;
    virtual platform::Task<CommunityReactionsResponse> listReactions(std::string targetType,
                                                                     std::string targetId) = 0;

    // Event RSVPs ("going", "interested").
    virtual platform::Task<MutationStatus> setRsvp(std::string postId, std::string status) = 0;
    virtual platform::Task<MutationStatus> clearRsvp(std::string postId) = 0;
    virtual platform::Task<CommunityRsvpsList> listRsvps(std::string postId, std::optional<std::string> status,
                                                         std::optional<std::string> cursor, std::int64_t limit) = 0;

    // Polls: a vote is the whole list of chosen options.
    virtual platform::Task<MutationStatus> votePoll(std::string postId, std::vector<std::string> optionIds) = 0;
    virtual platform::Task<MutationStatus> clearPollVote(std::string postId) = 0;
    virtual platform::Task<CommunityPollResultsResponse> getPollResults(std::string postId) = 0;

    // Tags.
    virtual platform::Task<CommunityTagsTrendingResponse> trendingTags(std::optional<std::string> neighborhoodId,
                                                                       std::int64_t windowHours,
                                                                       std::int64_t limit) = 0;
    virtual platform::Task<CommunityFeedResponse> postsForTag(std::string tag, std::optional<std::string> cursor,
                                                              std::int64_t limit) = 0;

    // Search.
    virtual platform::Task<CommunityMentionResponse> mentionSearch(std::string q, std::int64_t limit) = 0;
    virtual platform::Task<CommunityFeedResponse> search(std::optional<std::string> q,
                                                         std::optional<std::string> category,
                                                         std::optional<std::string> tag,
                                                         std::optional<std::string> cursor, std::int64_t limit) = 0;

    // Saved posts.
    virtual platform::Task<CommunitySaveResponse> savePost(std::string postId) = 0;
    virtual platform::Task<CommunitySaveResponse> unsavePost(std::string postId) = 0;
    virtual platform::Task<CommunityFeedResponse> listSaved(std::optional<std::string> cursor, std::int64_t limit) = 0;

    // Mutes: one document per user, replaced whole.
    virtual platform::Task<CommunityMutes> getMutes() = 0;
    virtual platform::Task<CommunityMutes> setMutes(CommunityMutes mutes) = 0;

    // User pages.
    virtual platform::Task<CommunityStreak> userStreak(std::string userId) = 0;
    virtual platform::Task<CommunityFeedResponse> userPosts(std::string userId, std::optional<std::string> cursor,
                                                            std::int64_t limit) = 0;

    // One picture for a post, sent as the form's "photo" file.
    virtual platform::Task<CommunityImageUploadResponse> uploadImage(std::string filename, std::string mimeType,
                                                                     std::string data) = 0;

    // Moderation; whether the caller may moderate is the server's decision.
    virtual platform::Task<MutationStatus> adminPinPost(std::string postId) = 0;
    virtual platform::Task<MutationStatus> adminUnpinPost(std::string postId) = 0;
    virtual platform::Task<MutationStatus> adminRemovePost(std::string postId) = 0;
};

class TundoCommunityApiImpl final : public TundoCommunityApi {
public:
    explicit TundoCommunityApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<CommunityFeedResponse> listPosts(std::optional<std::string> neighborhoodId,
                                                    std::optional<std::string> category,
                                                    std::optional<std::string> tag,
                                                    std::optional<std::string> authorId,
                                                    std::optional<std::string> cursor, std::int64_t limit, bool saved,
                                                    bool drafts, bool upcomingEvents) override;
    platform::Task<CommunityCreatePostResponse> createPost(CommunityCreatePostRequest post,
                                                           std::string idempotencyKey) override;
    platform::Task<CommunityPostDetail> getPost(std::string postId) override;
    platform::Task<CommunityPostDetail> updatePost(std::string postId, CommunityCreatePostRequest post) override;
    platform::Task<MutationStatus> deletePost(std::string postId) override;
    platform::Task<MutationStatus> pinOwnPost(std::string postId) override;
    platform::Task<MutationStatus> unpinOwnPost(std::string postId) override;
    platform::Task<CommunityDraftsResponse> listDrafts() override;

    platform::Task<CommunityCommentsList> listComments(std::string postId, std::optional<std::string> cursor,
                                                       std::int64_t limit) override;
    platform::Task<CommunityCommentEnvelope> createComment(std::string postId,
                                                           CommunityCreateCommentRequest comment) override;
    platform::Task<CommunityCommentEnvelope> updateComment(std::string commentId,
                                                           CommunityCreateCommentRequest comment) override;
    platform::Task<MutationStatus> deleteComment(std::string commentId) override;

    platform::Task<MutationStatus> setReaction(std::string targetType, std::string targetId,
                                               std::string emoji) override;
    platform::Task<MutationStatus> clearReaction(std::string targetType, std::string targetId) override;
    platform::Task<CommunityReactionsResponse> listReactions(std::string targetType, std::string targetId) override;

    platform::Task<MutationStatus> setRsvp(std::string postId, std::string status) override;
    platform::Task<MutationStatus> clearRsvp(std::string postId) override;
    platform::Task<CommunityRsvpsList> listRsvps(std::string postId, std::optional<std::string> status,
                                                 std::optional<std::string> cursor, std::int64_t limit) override;

    platform::Task<MutationStatus> votePoll(std::string postId, std::vector<std::string> optionIds) override;
    platform::Task<MutationStatus> clearPollVote(std::string postId) override;
    platform::Task<CommunityPollResultsResponse> getPollResults(std::string postId) override;

    platform::Task<CommunityTagsTrendingResponse> trendingTags(std::optional<std::string> neighborhoodId,
                                                               std::int64_t windowHours, std::int64_t limit) override;
    platform::Task<CommunityFeedResponse> postsForTag(std::string tag, std::optional<std::string> cursor,
                                                      std::int64_t limit) override;

    platform::Task<CommunityMentionResponse> mentionSearch(std::string q, std::int64_t limit) override;
    platform::Task<CommunityFeedResponse> search(std::optional<std::string> q, std::optional<std::string> category,
                                                 std::optional<std::string> tag, std::optional<std::string> cursor,
                                                 std::int64_t limit) override;

    platform::Task<CommunitySaveResponse> savePost(std::string postId) override;
    platform::Task<CommunitySaveResponse> unsavePost(std::string postId) override;
    platform::Task<CommunityFeedResponse> listSaved(std::optional<std::string> cursor, std::int64_t limit) override;

    platform::Task<CommunityMutes> getMutes() override;
    platform::Task<CommunityMutes> setMutes(CommunityMutes mutes) override;

    platform::Task<CommunityStreak> userStreak(std::string userId) override;
    platform::Task<CommunityFeedResponse> userPosts(std::string userId, std::optional<std::string> cursor,
                                                    std::int64_t limit) override;

    platform::Task<CommunityImageUploadResponse> uploadImage(std::string filename, std::string mimeType,
                                                             std::string data) override;

    platform::Task<MutationStatus> adminPinPost(std::string postId) override;
    platform::Task<MutationStatus> adminUnpinPost(std::string postId) override;
    platform::Task<MutationStatus> adminRemovePost(std::string postId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
