// The operations of TundoCommunityApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Feed, posts and drafts. The three flags are sent only when set.
TUNDO_OPERATION(Community, listPosts,
                (std::optional<std::string> neighborhoodId, std::optional<std::string> category,
                 std::optional<std::string> tag, std::optional<std::string> authorId, std::optional<std::string> cursor,
                 std::int64_t limit, bool saved, bool drafts, bool upcomingEvents),
                ENVELOPE(CommunityFeedResponse), GET("/api/community/posts"), QUERY("neighborhood_id", neighborhoodId),
                QUERY("category", category), QUERY("tag", tag), QUERY("author_id", authorId), QUERY("cursor", cursor),
                QUERY("limit", limit), QUERY("saved", trueOrAbsent(saved)), QUERY("drafts", trueOrAbsent(drafts)),
                QUERY("upcoming_events", trueOrAbsent(upcomingEvents)))
// A draft is a post with `saveAsDraft` set. The key is the caller's, new
// for each submission, so that a repeated submission is not posted twice.
TUNDO_OPERATION(Community, createPost, (CommunityCreatePostRequest post, std::string idempotencyKey),
                ENVELOPE(CommunityCreatePostResponse), POST("/api/community/posts"),
                BODY(CommunityCreatePostRequest, std::move(post)), IDEMPOTENCY_KEY(idempotencyKey))
TUNDO_OPERATION(Community, getPost, (std::string postId), ENVELOPE(CommunityPostDetail),
                GET("/api/community/posts/{}", postId))
// The whole edited post, not a list of changes.
TUNDO_OPERATION(Community, updatePost, (std::string postId, CommunityCreatePostRequest post),
                ENVELOPE(CommunityPostDetail), PATCH("/api/community/posts/{}", postId),
                BODY(CommunityCreatePostRequest, std::move(post)))
TUNDO_OPERATION(Community, deletePost, (std::string postId), ENVELOPE(MutationStatus),
                DELETE("/api/community/posts/{}", postId))
// The author's own pin; moderators pin with adminPinPost.
TUNDO_OPERATION(Community, pinOwnPost, (std::string postId), ENVELOPE(MutationStatus),
                POST("/api/community/posts/{}/pin", postId))
TUNDO_OPERATION(Community, unpinOwnPost, (std::string postId), ENVELOPE(MutationStatus),
                DELETE("/api/community/posts/{}/pin", postId))
TUNDO_OPERATION(Community, listDrafts, (), ENVELOPE(CommunityDraftsResponse), GET("/api/community/drafts"))
// Comments; a reply names its parent in `parentCommentId`.
TUNDO_OPERATION(Community, listComments, (std::string postId, std::optional<std::string> cursor, std::int64_t limit),
                ENVELOPE(CommunityCommentsList), GET("/api/community/posts/{}/comments", postId),
                QUERY("cursor", cursor), QUERY("limit", limit))
TUNDO_OPERATION(Community, createComment, (std::string postId, CommunityCreateCommentRequest comment),
                ENVELOPE(CommunityCommentEnvelope), POST("/api/community/posts/{}/comments", postId),
                BODY(CommunityCreateCommentRequest, std::move(comment)))
TUNDO_OPERATION(Community, updateComment, (std::string commentId, CommunityCreateCommentRequest comment),
                ENVELOPE(CommunityCommentEnvelope), PATCH("/api/community/comments/{}", commentId),
                BODY(CommunityCreateCommentRequest, std::move(comment)))
TUNDO_OPERATION(Community, deleteComment, (std::string commentId), ENVELOPE(MutationStatus),
                DELETE("/api/community/comments/{}", commentId))
// Reactions of a target: `targetType` "post" or "comment".
TUNDO_OPERATION(Community, setReaction, (std::string targetType, std::string targetId, std::string emoji),
                ENVELOPE(MutationStatus), PUT("/api/community/reactions/{}/{}", targetType, targetId),
                BODY(CommunityReactionRequest, std::move(emoji)))
TUNDO_OPERATION(Community, clearReaction, (std::string targetType, std::string targetId), ENVELOPE(MutationStatus),
                DELETE("/api/community/reactions/{}/{}", targetType, targetId))
TUNDO_OPERATION(Community, listReactions, (std::string targetType, std::string targetId),
                ENVELOPE(CommunityReactionsResponse), GET("/api/community/reactions/{}/{}", targetType, targetId))
// Event RSVPs ("going", "interested").
TUNDO_OPERATION(Community, setRsvp, (std::string postId, std::string status), ENVELOPE(MutationStatus),
                PUT("/api/community/posts/{}/rsvp", postId), BODY(CommunityRsvpRequest, std::move(status)))
TUNDO_OPERATION(Community, clearRsvp, (std::string postId), ENVELOPE(MutationStatus),
                DELETE("/api/community/posts/{}/rsvp", postId))
TUNDO_OPERATION(Community, listRsvps,
                (std::string postId, std::optional<std::string> status, std::optional<std::string> cursor,
                 std::int64_t limit),
                ENVELOPE(CommunityRsvpsList), GET("/api/community/posts/{}/rsvps", postId), QUERY("status", status),
                QUERY("cursor", cursor), QUERY("limit", limit))
// Polls: a vote is the whole list of chosen options.
TUNDO_OPERATION(Community, votePoll, (std::string postId, std::vector<std::string> optionIds), ENVELOPE(MutationStatus),
                PUT("/api/community/posts/{}/poll/vote", postId), BODY(CommunityPollVoteRequest, std::move(optionIds)))
TUNDO_OPERATION(Community, clearPollVote, (std::string postId), ENVELOPE(MutationStatus),
                DELETE("/api/community/posts/{}/poll/vote", postId))
TUNDO_OPERATION(Community, getPollResults, (std::string postId), ENVELOPE(CommunityPollResultsResponse),
                GET("/api/community/posts/{}/poll/results", postId))
// Tags.
TUNDO_OPERATION(Community, trendingTags,
                (std::optional<std::string> neighborhoodId, std::int64_t windowHours, std::int64_t limit),
                ENVELOPE(CommunityTagsTrendingResponse), GET("/api/community/tags/trending"),
                QUERY("neighborhood_id", neighborhoodId), QUERY("window_hours", windowHours), QUERY("limit", limit))
TUNDO_OPERATION(Community, postsForTag, (std::string tag, std::optional<std::string> cursor, std::int64_t limit),
                ENVELOPE(CommunityFeedResponse), GET("/api/community/tags/{}/posts", tag), QUERY("cursor", cursor),
                QUERY("limit", limit))
// Search.
TUNDO_OPERATION(Community, mentionSearch, (std::string q, std::int64_t limit), ENVELOPE(CommunityMentionResponse),
                GET("/api/community/mention-search"), QUERY("q", q), QUERY("limit", limit))
TUNDO_OPERATION(Community, search,
                (std::optional<std::string> q, std::optional<std::string> category, std::optional<std::string> tag,
                 std::optional<std::string> cursor, std::int64_t limit),
                ENVELOPE(CommunityFeedResponse), GET("/api/community/search"), QUERY("q", q),
                QUERY("category", category), QUERY("tag", tag), QUERY("cursor", cursor), QUERY("limit", limit))
// Saved posts.
TUNDO_OPERATION(Community, savePost, (std::string postId), ENVELOPE(CommunitySaveResponse),
                POST("/api/community/posts/{}/save", postId))
TUNDO_OPERATION(Community, unsavePost, (std::string postId), ENVELOPE(CommunitySaveResponse),
                DELETE("/api/community/posts/{}/save", postId))
TUNDO_OPERATION(Community, listSaved, (std::optional<std::string> cursor, std::int64_t limit),
                ENVELOPE(CommunityFeedResponse), GET("/api/community/saves"), QUERY("cursor", cursor),
                QUERY("limit", limit))
// Mutes: one document per user, replaced whole.
TUNDO_OPERATION(Community, getMutes, (), ENVELOPE(CommunityMutes), GET("/api/community/mutes"))
TUNDO_OPERATION(Community, setMutes, (CommunityMutes mutes), ENVELOPE(CommunityMutes), PUT("/api/community/mutes"),
                BODY(CommunityMutes, std::move(mutes)))
// User pages.
TUNDO_OPERATION(Community, userStreak, (std::string userId), ENVELOPE(CommunityStreak),
                GET("/api/community/users/{}/streak", userId))
TUNDO_OPERATION(Community, userPosts, (std::string userId, std::optional<std::string> cursor, std::int64_t limit),
                ENVELOPE(CommunityFeedResponse), GET("/api/community/users/{}/posts", userId), QUERY("cursor", cursor),
                QUERY("limit", limit))
// One picture for a post, sent as the form's "photo" file.
TUNDO_OPERATION(Community, uploadImage, (std::string filename, std::string mimeType, std::string data),
                ENVELOPE(CommunityImageUploadResponse), POST("/api/community/upload-image"),
                FILE_PART("photo", filename, mimeType, data))
// Moderation; whether the caller may moderate is the server's decision.
TUNDO_OPERATION(Community, adminPinPost, (std::string postId), ENVELOPE(MutationStatus),
                POST("/api/admin/community/posts/{}/pin", postId))
TUNDO_OPERATION(Community, adminUnpinPost, (std::string postId), ENVELOPE(MutationStatus),
                DELETE("/api/admin/community/posts/{}/pin", postId))
TUNDO_OPERATION(Community, adminRemovePost, (std::string postId), ENVELOPE(MutationStatus),
                POST("/api/admin/community/posts/{}/remove", postId))
