#pragma once
// The community feed: posts with their authors, images and polls, comments,
// reactions, poll votes and RSVPs, the feed's answers and bodies, moderation
// reports, mention search, trending tags and mutes.
//
// Lists of posts, comments and RSVPs page by an opaque `nextCursor`, passed
// back as the next call's cursor; a page without it is the last. The member
// names of the reaction maps are emoji and travel exactly as sent. Media
// addresses are absolute or relative to the API's base address.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// ---- Posts ------------------------------------------------------------------

// A user as the community shows them; its identity in lists is `id`, which may
// be absent. Screens show "Tundoer" where the name is missing.
struct CommunityAuthor {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;
    std::optional<bool> isAdmin;

    TUNDO_RECORD(CommunityAuthor, id, displayName, username, photoUrl, isAdmin)
};

// One image of a post; also what the composer sends for each uploaded picture.
struct CommunityImage {
    std::string url;
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;

    TUNDO_RECORD(CommunityImage, url, width, height)
};

// One answer a poll offers; its identity in lists is `id`, which votes name.
struct CommunityPollOption {
    std::string id;
    std::string text;
    std::optional<std::int64_t> votes;

    TUNDO_RECORD(CommunityPollOption, id, text, votes)
};

struct CommunityPoll {
    std::string question;
    std::vector<CommunityPollOption> options;
    bool allowMultiple = false;
    std::optional<std::string> expiresAt;
    std::optional<std::int64_t> totalVotes;
    std::optional<bool> closed;

    TUNDO_RECORD(CommunityPoll, question, options, allowMultiple, expiresAt, totalVotes, closed)
};

// One post of the feed, with the signed-in user's own reaction, RSVP, vote and
// bookmark; its identity in lists is `id`. The server sends every required
// field, with an empty array or object where there is nothing to list.
struct CommunityPost {
    std::string id;
    std::optional<std::string> authorId;
    std::optional<CommunityAuthor> author;
    std::optional<std::string> neighborhoodId;
    std::string category;
    std::optional<std::string> categoryLabel;
    std::optional<std::string> title;
    std::optional<std::string> bodyMd;
    std::optional<std::string> bodyText;
    std::optional<std::string> bodyHtml;
    std::vector<CommunityImage> images;
    std::vector<std::string> tags;
    std::vector<std::string> mentions;
    std::optional<CommunityPoll> poll;
    std::optional<std::string> eventStartAt;
    std::optional<std::string> eventEndAt;
    std::optional<std::string> eventLocationName;
    std::optional<double> eventLat;
    std::optional<double> eventLng;
    std::optional<std::string> eventAddress;
    bool pinnedByAuthor = false;
    std::optional<std::string> pinnedByAdminAt;
    std::optional<std::string> createdAt;
    std::optional<std::string> editedAt;
    std::map<std::string, std::int64_t> reactionCounts;
    std::int64_t commentCount = 0;
    std::int64_t rsvpGoingCount = 0;
    std::int64_t rsvpInterestedCount = 0;
    std::int64_t viewCount = 0;
    std::string status;
    std::optional<std::string> myReaction;
    std::optional<std::string> myRsvp;  // "going" or "interested"
    std::vector<std::string> myPollVote;
    bool isSaved = false;
    std::optional<std::string> visibility;
    std::optional<std::string> circleId;

    TUNDO_RECORD(CommunityPost, id, authorId, author, neighborhoodId, category, categoryLabel, title, bodyMd, bodyText,
                 bodyHtml, images, tags, mentions, poll, eventStartAt, eventEndAt, eventLocationName, eventLat,
                 eventLng, eventAddress, pinnedByAuthor, pinnedByAdminAt, createdAt, editedAt, reactionCounts,
                 commentCount, rsvpGoingCount, rsvpInterestedCount, viewCount, status, myReaction, myRsvp, myPollVote,
                 isSaved, visibility, circleId)
};

// ---- Comments ---------------------------------------------------------------

// One comment, possibly a reply (`parentCommentId`); its identity in lists is `id`.
struct CommunityComment {
    std::string id;
    std::optional<std::string> postId;
    std::optional<std::string> parentCommentId;
    std::optional<std::string> authorId;
    std::optional<CommunityAuthor> author;
    std::optional<std::string> bodyMd;
    std::optional<std::string> bodyHtml;
    std::optional<std::string> bodyText;
    std::optional<std::string> createdAt;
    std::optional<std::string> editedAt;
    std::map<std::string, std::int64_t> reactionCounts;
    std::optional<std::string> myReaction;
    std::string status;

    TUNDO_RECORD(CommunityComment, id, postId, parentCommentId, authorId, author, bodyMd, bodyHtml, bodyText, createdAt,
                 editedAt, reactionCounts, myReaction, status)
};

// One page of a post's comments, flat: replies are told by their parent id.
struct CommunityCommentsList {
    std::vector<CommunityComment> comments;
    std::optional<std::string> nextCursor;

    TUNDO_RECORD(CommunityCommentsList, comments, nextCursor)
};

// The body of a new or edited comment.
struct CommunityCreateCommentRequest {
    std::string bodyMd;
    std::optional<std::string> parentCommentId;

    TUNDO_RECORD(CommunityCreateCommentRequest, bodyMd, parentCommentId)
};

struct CommunityCommentEnvelope {
    CommunityComment comment;

    TUNDO_RECORD(CommunityCommentEnvelope, comment)
};

// ---- Feed and post answers --------------------------------------------------

// One page of posts.
struct CommunityFeedResponse {
    std::vector<CommunityPost> posts;
    std::optional<std::string> nextCursor;

    TUNDO_RECORD(CommunityFeedResponse, posts, nextCursor)
};

// Every draft of the signed-in user, in one answer.
struct CommunityDraftsResponse {
    std::vector<CommunityPost> drafts;

    TUNDO_RECORD(CommunityDraftsResponse, drafts)
};

// One post opened in full, with a first page of its comments.
struct CommunityPostDetail {
    CommunityPost post;
    std::optional<CommunityCommentsList> comments;

    TUNDO_RECORD(CommunityPostDetail, post, comments)
};

// A user's posting streak, in the server's unit.
struct CommunityStreak {
    std::int64_t current = 0;
    std::int64_t longest = 0;

    TUNDO_RECORD(CommunityStreak, current, longest)
};

struct CommunityCreatePostResponse {
    CommunityPost post;
    std::optional<CommunityStreak> streak;

    TUNDO_RECORD(CommunityCreatePostResponse, post, streak)
};

// The outcome of saving or unsaving a post. `isNew` travels as "new".
struct CommunitySaveResponse {
    bool saved = false;
    std::optional<bool> isNew;
    std::optional<bool> removed;

    TUNDO_RECORD(CommunitySaveResponse, saved, (isNew, key("new")), removed)
};

// ---- Post creation ----------------------------------------------------------

// One option of a poll being created: only what the author typed.
struct CommunityPollOptionIn {
    std::string text;

    TUNDO_RECORD(CommunityPollOptionIn, text)
};

struct CommunityPollIn {
    std::string question;
    std::vector<CommunityPollOptionIn> options;
    bool allowMultiple = false;
    std::optional<std::string> expiresAt;

    TUNDO_RECORD(CommunityPollIn, question, options, allowMultiple, expiresAt)
};

// The body of a new, drafted or edited post.
struct CommunityCreatePostRequest {
    std::string bodyMd;
    std::optional<std::string> title;
    std::string category;
    std::vector<CommunityImage> images;
    std::optional<std::string> neighborhoodId;
    std::optional<CommunityPollIn> poll;
    std::optional<std::string> eventStartAt;
    std::optional<std::string> eventEndAt;
    std::optional<std::string> eventLocationName;
    std::optional<double> eventLat;
    std::optional<double> eventLng;
    std::optional<std::string> eventAddress;
    bool eventAttendeesVisibleToAttendees = false;
    bool saveAsDraft = false;
    std::optional<std::string> visibility;  // "public" or "circle"
    std::optional<std::string> circleId;

    TUNDO_RECORD(CommunityCreatePostRequest, bodyMd, title, category, images, neighborhoodId, poll, eventStartAt,
                 eventEndAt, eventLocationName, eventLat, eventLng, eventAddress, eventAttendeesVisibleToAttendees,
                 saveAsDraft, visibility, circleId)
};

// Where one uploaded picture was stored.
struct CommunityImageUploadResponse {
    std::string url;

    TUNDO_RECORD(CommunityImageUploadResponse, url)
};

// ---- Reactions, poll votes and RSVPs ---------------------------------------

struct CommunityReactionRequest {
    std::string emoji;

    TUNDO_RECORD(CommunityReactionRequest, emoji)
};

// The reactions of one post or comment: a count and some reactors per emoji.
struct CommunityReactionsResponse {
    std::map<std::string, std::int64_t> counts;
    std::map<std::string, std::vector<CommunityAuthor>> sample;

    TUNDO_RECORD(CommunityReactionsResponse, counts, sample)
};

// Every option the user now votes for.
struct CommunityPollVoteRequest {
    std::vector<std::string> optionIds;

    TUNDO_RECORD(CommunityPollVoteRequest, optionIds)
};

struct CommunityPollResultsResponse {
    std::optional<CommunityPoll> poll;
    std::vector<std::string> myVote;

    TUNDO_RECORD(CommunityPollResultsResponse, poll, myVote)
};

struct CommunityRsvpRequest {
    std::string status;  // "going" or "interested"

    TUNDO_RECORD(CommunityRsvpRequest, status)
};

struct CommunityRsvpRow {
    std::optional<CommunityAuthor> user;
    std::string status;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(CommunityRsvpRow, user, status, createdAt)
};

struct CommunityRsvpsList {
    std::vector<CommunityRsvpRow> rsvps;
    std::optional<std::string> nextCursor;

    TUNDO_RECORD(CommunityRsvpsList, rsvps, nextCursor)
};

// ---- Moderation reports -----------------------------------------------------

struct CommunityReportRequest {
    std::string reason;
    std::optional<std::string> details;

    TUNDO_RECORD(CommunityReportRequest, reason, details)
};

struct CommunityReportEnvelope {
    std::string reportId;

    TUNDO_RECORD(CommunityReportEnvelope, reportId)
};

// What a report is about.
struct CommunityReportTarget {
    std::string type;
    std::string id;

    TUNDO_RECORD(CommunityReportTarget, type, id)
};

// The reported content as the server kept it with the report.
struct CommunityReportTargetSnapshot {
    std::optional<std::string> id;
    std::optional<std::string> type;
    std::optional<std::string> bodyText;
    std::optional<std::string> status;
    // Who wrote the reported content.
    std::optional<CommunityAuthor> author;

    TUNDO_RECORD(CommunityReportTargetSnapshot, id, type, bodyText, status, author)
};

// One report in the moderation queue; its identity in lists is `id`, which
// the moderator's actions address.
struct CommunityReportRow {
    std::string id;
    std::optional<std::string> reportedBy;
    std::optional<CommunityAuthor> reporter;
    std::optional<std::string> reason;
    // What the reporter wrote beside the reason.
    std::optional<std::string> details;
    std::optional<std::string> status;
    std::optional<std::string> createdAt;
    std::optional<CommunityReportTargetSnapshot> targetSnapshot;
    std::optional<CommunityReportTarget> target;

    TUNDO_RECORD(CommunityReportRow, id, reportedBy, reporter, reason, details, status, createdAt, targetSnapshot, target)
};

struct CommunityReportsList {
    std::vector<CommunityReportRow> reports;
    std::optional<std::string> nextCursor;

    TUNDO_RECORD(CommunityReportsList, reports, nextCursor)
};

struct CommunityResolveReportRequest {
    std::string action;
    std::optional<std::string> note;

    TUNDO_RECORD(CommunityResolveReportRequest, action, note)
};

// ---- Mentions, trending tags and mutes --------------------------------------

// One user found by a mention search; its identity in lists is `id`.
struct CommunityMentionRow {
    std::string id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;

    TUNDO_RECORD(CommunityMentionRow, id, displayName, username, photoUrl)
};

struct CommunityMentionResponse {
    std::vector<CommunityMentionRow> users;

    TUNDO_RECORD(CommunityMentionResponse, users)
};

struct CommunityTagsTrending {
    std::string tag;
    std::int64_t postCount = 0;

    TUNDO_RECORD(CommunityTagsTrending, tag, postCount)
};

struct CommunityTagsTrendingResponse {
    std::vector<CommunityTagsTrending> tags;

    TUNDO_RECORD(CommunityTagsTrendingResponse, tags)
};

// The muted tags and categories: the answer of both mute operations and the
// body that sets them, always with both lists.
struct CommunityMutes {
    std::vector<std::string> tags;
    std::vector<std::string> categories;

    TUNDO_RECORD(CommunityMutes, tags, categories)
};

}  // namespace tundo
