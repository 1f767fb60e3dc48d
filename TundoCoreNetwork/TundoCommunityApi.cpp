#include "TundoCoreNetwork/TundoCommunityApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoCommunityApiImpl;

// Feed, posts and drafts.

Task<CommunityFeedResponse> Impl::listPosts(std::optional<std::string> neighborhoodId,
                                            std::optional<std::string> category, std::optional<std::string> tag,
                                            std::optional<std::string> authorId, std::optional<std::string> cursor,
                                            std::int64_t limit, bool saved, bool drafts, bool upcomingEvents) {
    return client->getEnvelope<CommunityFeedResponse>(
        "/api/community/posts",
        makeQuery({{"neighborhood_id", std::move(neighborhoodId)},
                   {"category", std::move(category)},
                   {"tag", std::move(tag)},
                   {"author_id", std::move(authorId)},
                   {"cursor", std::move(cursor)},
                   {"limit", limit},
                   {"saved", trueOrAbsent(saved)},
                   {"drafts", trueOrAbsent(drafts)},
                   {"upcoming_events", trueOrAbsent(upcomingEvents)}}));
}

Task<CommunityCreatePostResponse> Impl::createPost(CommunityCreatePostRequest post, std::string idempotencyKey) {
    return client->postEnvelope<CommunityCreatePostResponse>(
        "/api/community/posts", std::move(post), HeaderMap{{"Idempotency-Key", std::move(idempotencyKey)}});
}

Task<CommunityPostDetail> Impl::getPost(std::string postId) {
    return client->getEnvelope<CommunityPostDetail>(apiPath("/api/community/posts/{}", postId));
}

Task<CommunityPostDetail> Impl::updatePost(std::string postId, CommunityCreatePostRequest post) {
    return client->patchEnvelope<CommunityPostDetail>(apiPath("/api/community/posts/{}", postId), std::move(post));
}

Task<MutationStatus> Impl::deletePost(std::string postId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/community/posts/{}", postId));
}

Task<MutationStatus> Impl::pinOwnPost(std::string postId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/community/posts/{}/pin", postId));
}

Task<MutationStatus> Impl::unpinOwnPost(std::string postId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/community/posts/{}/pin", postId));
}

Task<CommunityDraftsResponse> Impl::listDrafts() {
    return client->getEnvelope<CommunityDraftsResponse>("/api/community/drafts");
}

// Comments.

Task<CommunityCommentsList> Impl::listComments(std::string postId, std::optional<std::string> cursor,
                                               std::int64_t limit) {
    return client->getEnvelope<CommunityCommentsList>(apiPath("/api/community/posts/{}/comments", postId),
                                                      makeQuery({{"cursor", std::move(cursor)}, {"limit", limit}}));
}

Task<CommunityCommentEnvelope> Impl::createComment(std::string postId, CommunityCreateCommentRequest comment) {
    return client->postEnvelope<CommunityCommentEnvelope>(apiPath("/api/community/posts/{}/comments", postId),
                                                          std::move(comment));
}

Task<CommunityCommentEnvelope> Impl::updateComment(std::string commentId, CommunityCreateCommentRequest comment) {
    return client->patchEnvelope<CommunityCommentEnvelope>(apiPath("/api/community/comments/{}", commentId),
                                                           std::move(comment));
}

Task<MutationStatus> Impl::deleteComment(std::string commentId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/community/comments/{}", commentId));
}

// Reactions.

Task<MutationStatus> Impl::setReaction(std::string targetType, std::string targetId, std::string emoji) {
    return client->putEnvelope<MutationStatus>(apiPath("/api/community/reactions/{}/{}", targetType, targetId),
                                               CommunityReactionRequest{std::move(emoji)});
}

Task<MutationStatus> Impl::clearReaction(std::string targetType, std::string targetId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/community/reactions/{}/{}", targetType, targetId));
}

Task<CommunityReactionsResponse> Impl::listReactions(std::string targetType, std::string targetId) {
    return client->getEnvelope<CommunityReactionsResponse>(
        apiPath("/api/community/reactions/{}/{}", targetType, targetId));
}

// Event RSVPs.

Task<MutationStatus> Impl::setRsvp(std::string postId, std::string status) {
    return client->putEnvelope<MutationStatus>(apiPath("/api/community/posts/{}/rsvp", postId),
                                               CommunityRsvpRequest{std::move(status)});
}

Task<MutationStatus> Impl::clearRsvp(std::string postId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/community/posts/{}/rsvp", postId));
}

Task<CommunityRsvpsList> Impl::listRsvps(std::string postId, std::optional<std::string> status,
                                         std::optional<std::string> cursor, std::int64_t limit) {
    return client->getEnvelope<CommunityRsvpsList>(
        apiPath("/api/community/posts/{}/rsvps", postId),
        makeQuery({{"status", std::move(status)}, {"cursor", std::move(cursor)}, {"limit", limit}}));
}

// Polls.

Task<MutationStatus> Impl::votePoll(std::string postId, std::vector<std::string> optionIds) {
    return client->putEnvelope<MutationStatus>(apiPath("/api/community/posts/{}/poll/vote", postId),
                                               CommunityPollVoteRequest{std::move(optionIds)});
}

Task<MutationStatus> Impl::clearPollVote(std::string postId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/community/posts/{}/poll/vote", postId));
}

Task<CommunityPollResultsResponse> Impl::getPollResults(std::string postId) {
    return client->getEnvelope<CommunityPollResultsResponse>(apiPath("/api/community/posts/{}/poll/results", postId));
}

// Tags.

Task<CommunityTagsTrendingResponse> Impl::trendingTags(std::optional<std::string> neighborhoodId,
                                                       std::int64_t windowHours, std::int64_t limit) {
    return client->getEnvelope<CommunityTagsTrendingResponse>(
        "/api/community/tags/trending",
        makeQuery({{"neighborhood_id", std::move(neighborhoodId)}, {"window_hours", windowHours}, {"limit", limit}}));
}

Task<CommunityFeedResponse> Impl::postsForTag(std::string tag, std::optional<std::string> cursor, std::int64_t limit) {
    return client->getEnvelope<CommunityFeedResponse>(apiPath("/api/community/tags/{}/posts", tag),
                                                      makeQuery({{"cursor", std::move(cursor)}, {"limit", limit}}));
}

// Search.

Task<CommunityMentionResponse> Impl::mentionSearch(std::string q, std::int64_t limit) {
    return client->getEnvelope<CommunityMentionResponse>("/api/community/mention-search",
                                                         makeQuery({{"q", std::move(q)}, {"limit", limit}}));
}

Task<CommunityFeedResponse> Impl::search(std::optional<std::string> q, std::optional<std::string> category,
                                         std::optional<std::string> tag, std::optional<std::string> cursor,
                                         std::int64_t limit) {
    return client->getEnvelope<CommunityFeedResponse>("/api/community/search",
                                                      makeQuery({{"q", std::move(q)},
                                                                 {"category", std::move(category)},
                                                                 {"tag", std::move(tag)},
                                                                 {"cursor", std::move(cursor)},
                                                                 {"limit", limit}}));
}

// Saved posts.

Task<CommunitySaveResponse> Impl::savePost(std::string postId) {
    return client->postEnvelope<CommunitySaveResponse>(apiPath("/api/community/posts/{}/save", postId));
}

Task<CommunitySaveResponse> Impl::unsavePost(std::string postId) {
    return client->deleteEnvelope<CommunitySaveResponse>(apiPath("/api/community/posts/{}/save", postId));
}

Task<CommunityFeedResponse> Impl::listSaved(std::optional<std::string> cursor, std::int64_t limit) {
    return client->getEnvelope<CommunityFeedResponse>("/api/community/saves",
                                                      makeQuery({{"cursor", std::move(cursor)}, {"limit", limit}}));
}

// Mutes.

Task<CommunityMutes> Impl::getMutes() { return client->getEnvelope<CommunityMutes>("/api/community/mutes"); }

Task<CommunityMutes> Impl::setMutes(CommunityMutes mutes) {
    return client->putEnvelope<CommunityMutes>("/api/community/mutes", std::move(mutes));
}

// User pages.

Task<CommunityStreak> Impl::userStreak(std::string userId) {
    return client->getEnvelope<CommunityStreak>(apiPath("/api/community/users/{}/streak", userId));
}

Task<CommunityFeedResponse> Impl::userPosts(std::string userId, std::optional<std::string> cursor,
                                            std::int64_t limit) {
    return client->getEnvelope<CommunityFeedResponse>(apiPath("/api/community/users/{}/posts", userId),
                                                      makeQuery({{"cursor", std::move(cursor)}, {"limit", limit}}));
}

// Post images.

Task<CommunityImageUploadResponse> Impl::uploadImage(std::string filename, std::string mimeType, std::string data) {
    return client->uploadFileEnvelope<CommunityImageUploadResponse>(
        "/api/community/upload-image", "photo", std::move(filename), std::move(mimeType), std::move(data));
}

// Moderation.

Task<MutationStatus> Impl::adminPinPost(std::string postId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/community/posts/{}/pin", postId));
}

Task<MutationStatus> Impl::adminUnpinPost(std::string postId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/admin/community/posts/{}/pin", postId));
}

Task<MutationStatus> Impl::adminRemovePost(std::string postId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/admin/community/posts/{}/remove", postId));
}

}  // namespace tundo
