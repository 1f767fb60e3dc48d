// Community posts, feed answers, post creation, comments, reactions, polls,
// RSVPs, moderation reports, mentions, trending tags and mutes.
#include <gtest/gtest.h>

#include <deque>

#include "RecordCases.h"
#include "TundoCoreModel/CommunityRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

// A post with its 14 required keys only.
constexpr std::string_view kBarePost =
    R"({"id":"p1","category":"discussion","images":[],"tags":[],"mentions":[],"pinned_by_author":false,)"
    R"("reaction_counts":{},"comment_count":0,"rsvp_going_count":0,"rsvp_interested_count":0,"view_count":0,)"
    R"("status":"published","my_poll_vote":[],"is_saved":false})";

// kBarePost with `extra` members added at its end (extra starts with a comma).
std::string_view post(std::string_view extra) {
    // Works on a copy, since kBarePost is a constant view.
    std::string json(kBarePost);
    // The insertion point is just before the closing brace, so an empty extra would give back the
    // bare post. An extra may repeat a key that kBarePost already has, such as tags or view_count;
    // the tests then count on the later of the two being the one that is read.
    json.insert(json.size() - 1, extra);
    // The local string dies on return, so its text is handed to keep and the view returned is the
    // one keep gives back.
    return keep(std::move(json));
}

// Holds just the keys a comment cannot do without, in the order in which the encoder writes them;
// a test below compares the written text with this one.
constexpr std::string_view kBareComment = R"({"id":"c1","reaction_counts":{},"status":"visible"})";

// ---- Decoding ---------------------------------------------------------------

class CommunityDecoding : public testing::TestWithParam<DecodeCase> {};

// An outcome is "ok" or the kind of fault followed by its path. In a path, field names appear in
// camelCase, list positions in brackets and map keys as they were sent, as in
// comments[0].reactionCounts.❤️.
TEST_P(CommunityDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// An optional member such as poll may be null, but once it is an object it must be complete: {}
// fails at poll.question. A required member tells a null (value not found) from a missing key (key
// not found). Where several keys are missing, the first in record order is reported, so
// {"id":"p1"} fails at category. One bad post fails the whole feed, and the index in the path
// tells which one.
INSTANTIATE_TEST_SUITE_P(
    Posts, CommunityDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<CommunityPost>, kBarePost, "ok"},
        {&faultOf<CommunityPost>, R"({"id":"p1"})", "key not found at category"},
        {&faultOf<CommunityPost>, post(R"(,"poll":null)"), "ok"},
        {&faultOf<CommunityPost>, post(R"(,"poll":{})"), "key not found at poll.question"},
        {&faultOf<CommunityPost>, post(R"(,"poll":{"question":"q","options":[{"id":"o1"}],"allow_multiple":false})"),
         "key not found at poll.options[0].text"},
        {&faultOf<CommunityPost>, post(R"(,"view_count":"12")"), "type mismatch at viewCount"},
        {&faultOf<CommunityPost>, post(R"(,"is_saved":1)"), "type mismatch at isSaved"},
        {&faultOf<CommunityPost>, post(R"(,"reaction_counts":{"👍":"3"})"), "type mismatch at reactionCounts.👍"},
        {&faultOf<CommunityPost>, post(R"(,"images":[{"width":3}])"), "key not found at images[0].url"},
        {&faultOf<CommunityPost>, post(R"(,"tags":["a",1])"), "type mismatch at tags[1]"},
        {&faultOf<CommunityPost>, post(R"(,"author":{"is_admin":"no"})"), "type mismatch at author.isAdmin"},
        {&faultOf<CommunityPost>, post(R"(,"my_poll_vote":null)"), "value not found at myPollVote"},
        {&faultOf<CommunityFeedResponse>, R"({"posts":[],"next_cursor":null})", "ok"},
        {&faultOf<CommunityFeedResponse>, "{}", "key not found at posts"},
        {&faultOf<CommunityFeedResponse>, R"({"posts":{}})", "type mismatch at posts"},
        {&faultOf<CommunityFeedResponse>, R"({"posts":[],"next_cursor":2})", "type mismatch at nextCursor"},
        {&faultOf<CommunityFeedResponse>,
         keep("{\"posts\":[" + std::string(kBarePost) + R"(,{"id":"p2","category":"x"}]})"),
         "key not found at posts[1].images"},
        {&faultOf<CommunityDraftsResponse>, R"({"drafts":[]})", "ok"},
        {&faultOf<CommunityDraftsResponse>, "{}", "key not found at drafts"},
        {&faultOf<CommunityPostDetail>, keep("{\"post\":" + std::string(kBarePost) + ",\"comments\":null}"), "ok"},
        {&faultOf<CommunityPostDetail>, keep("{\"post\":" + std::string(kBarePost) + ",\"comments\":{}}"),
         "key not found at comments.comments"},
        {&faultOf<CommunityPostDetail>, R"({"comments":{"comments":[]}})", "key not found at post"},
        {&faultOf<CommunityCreatePostResponse>, keep("{\"post\":" + std::string(kBarePost) + "}"), "ok"},
        {&faultOf<CommunityCreatePostResponse>,
         keep("{\"post\":" + std::string(kBarePost) + ",\"streak\":{\"current\":3}}"),
         "key not found at streak.longest"},
        {&faultOf<CommunitySaveResponse>, "{}", "key not found at saved"},
        {&faultOf<CommunitySaveResponse>, R"({"saved":1})", "type mismatch at saved"},
        {&faultOf<CommunitySaveResponse>, R"({"saved":true,"new":"yes"})", "type mismatch at new"}}));

// A count of 1.5 is reported as corrupted data and not as a type mismatch: the value is a number,
// but not one that fits an integer. A string in the same place, as in the post cases, is a type
// mismatch. The envelope's comment is required, so null is refused there.
INSTANTIATE_TEST_SUITE_P(
    Comments, CommunityDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<CommunityComment>, kBareComment, "ok"},
        {&faultOf<CommunityComment>, R"({"id":"c1","status":"visible"})", "key not found at reactionCounts"},
        {&faultOf<CommunityCommentsList>, R"({"comments":[]})", "ok"},
        {&faultOf<CommunityCommentsList>, "{}", "key not found at comments"},
        {&faultOf<CommunityCommentsList>, R"({"comments":[{"id":"c1","reaction_counts":{}}]})",
         "key not found at comments[0].status"},
        {&faultOf<CommunityCommentsList>, R"({"comments":[{"id":"c1","reaction_counts":{"❤️":1.5},"status":"v"}]})",
         "data corrupted at comments[0].reactionCounts.❤️"},
        {&faultOf<CommunityCommentEnvelope>, R"({"comment":null})", "value not found at comment"},
        {&faultOf<CommunityCommentEnvelope>, R"({"comment":{"reaction_counts":{},"status":"v"}})",
         "key not found at comment.id"},
        {&faultOf<CommunityCreateCommentRequest>, R"({"parent_comment_id":"c1"})", "key not found at bodyMd"}}));

// Keys the record does not know, such as id in the upload answer, are ignored. Request bodies are
// decoded here too and are just as strict: both flags must be present, and the text "false" does
// not pass for a boolean. A poll with no options still decodes, so the missing allow_multiple is
// what fails.
INSTANTIATE_TEST_SUITE_P(
    Creation, CommunityDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<CommunityImageUploadResponse>, R"({"url":null})", "value not found at url"},
        {&faultOf<CommunityImageUploadResponse>, "{}", "key not found at url"},
        {&faultOf<CommunityImageUploadResponse>, R"({"url":"/u/1.jpg","id":"x"})", "ok"},
        {&faultOf<CommunityCreatePostRequest>,
         R"({"body_md":"b","category":"c","images":[],"event_attendees_visible_to_attendees":false})",
         "key not found at saveAsDraft"},
        {&faultOf<CommunityCreatePostRequest>,
         R"({"body_md":"b","category":"c","images":[],"event_attendees_visible_to_attendees":false,)"
         R"("save_as_draft":false,"poll":{"question":"q","options":[]}})",
         "key not found at poll.allowMultiple"},
        {&faultOf<CommunityCreatePostRequest>,
         R"({"body_md":"b","category":"c","images":[],"event_attendees_visible_to_attendees":"false",)"
         R"("save_as_draft":false})",
         "type mismatch at eventAttendeesVisibleToAttendees"},
        {&faultOf<CommunityPollIn>, R"({"question":"q","options":[{}],"allow_multiple":true})",
         "key not found at options[0].text"}}));

// Both maps of a reactions answer are required, even when empty. In the RSVP case the first row
// passes without a user and the second has an empty one, which is allowed, so the fault lies in
// the second row's status. my_vote must be sent as a list even when poll is null.
INSTANTIATE_TEST_SUITE_P(
    Interactions, CommunityDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<CommunityReactionsResponse>, R"({"counts":{},"sample":{}})", "ok"},
        {&faultOf<CommunityReactionsResponse>, R"({"sample":{}})", "key not found at counts"},
        {&faultOf<CommunityReactionsResponse>, R"({"counts":{}})", "key not found at sample"},
        {&faultOf<CommunityReactionsResponse>, R"({"counts":{},"sample":{"👍":{}}})", "type mismatch at sample.👍"},
        {&faultOf<CommunityReactionsResponse>, R"({"counts":{},"sample":{"👍":[{"id":1}]}})",
         "type mismatch at sample.👍[0].id"},
        {&faultOf<CommunityPollResultsResponse>, R"({"poll":null,"my_vote":[]})", "ok"},
        {&faultOf<CommunityPollResultsResponse>, R"({"poll":null})", "key not found at myVote"},
        {&faultOf<CommunityPollResultsResponse>, R"({"poll":{},"my_vote":[]})", "key not found at poll.question"},
        {&faultOf<CommunityRsvpsList>, R"({"rsvps":[]})", "ok"},
        {&faultOf<CommunityRsvpsList>, R"({"rsvps":[{"status":"going"},{"user":{}}]})",
         "key not found at rsvps[1].status"},
        {&faultOf<CommunityPollVoteRequest>, "{}", "key not found at optionIds"}}));

// A report row needs only its id, and its target may be null. A target that is present needs an id
// of its own, so the path reaches reports[0].target.id. Times are texts here: a number in
// created_at fails and is not converted.
INSTANTIATE_TEST_SUITE_P(
    Reports, CommunityDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<CommunityReportsList>, R"({"reports":[]})", "ok"},
        {&faultOf<CommunityReportsList>, "{}", "key not found at reports"},
        {&faultOf<CommunityReportsList>, R"({"reports":null})", "value not found at reports"},
        {&faultOf<CommunityReportsList>, R"({"reports":[{"id":"r1","target":null}]})", "ok"},
        {&faultOf<CommunityReportsList>, R"({"reports":[{"id":"r1","target":{"type":"community_post"}}]})",
         "key not found at reports[0].target.id"},
        {&faultOf<CommunityReportsList>, R"({"reports":[{"reason":"spam"}]})", "key not found at reports[0].id"},
        {&faultOf<CommunityReportsList>, R"({"reports":[{"id":"r1","created_at":1700000000}]})",
         "type mismatch at reports[0].createdAt"},
        {&faultOf<CommunityReportEnvelope>, "{}", "key not found at reportId"},
        {&faultOf<CommunityReportRequest>, R"({"details":"d"})", "key not found at reason"},
        {&faultOf<CommunityResolveReportRequest>, R"({"action":null})", "value not found at action"}}));

// A mentioned user needs an id, unlike a post's author, for whom {} is enough. Counts sent as text
// are refused, and a mutes answer has to carry both lists even when they are empty.
INSTANTIATE_TEST_SUITE_P(Discovery, CommunityDecoding,
                         testing::ValuesIn(std::vector<DecodeCase>{
                             {&faultOf<CommunityMentionResponse>, R"({"users":[]})", "ok"},
                             {&faultOf<CommunityMentionResponse>, "{}", "key not found at users"},
                             {&faultOf<CommunityMentionResponse>, R"({"users":[{"id":"u1"},{"display_name":"Kim"}]})",
                              "key not found at users[1].id"},
                             {&faultOf<CommunityMentionResponse>, R"({"users":[{"id":"u1","photo_url":3}]})",
                              "type mismatch at users[0].photoUrl"},
                             {&faultOf<CommunityTagsTrendingResponse>, R"({"tags":[]})", "ok"},
                             {&faultOf<CommunityTagsTrendingResponse>, R"({"tags":[{"tag":"garden"}]})",
                              "key not found at tags[0].postCount"},
                             {&faultOf<CommunityTagsTrendingResponse>,
                              R"({"tags":[{"tag":"garden","post_count":"4"}]})", "type mismatch at tags[0].postCount"},
                             {&faultOf<CommunityMutes>, R"({"tags":[]})", "key not found at categories"},
                             {&faultOf<CommunityMutes>, R"({"tags":[],"categories":[]})", "ok"}}));

// ---- Posts ------------------------------------------------------------------

TEST(CommunityPost, ABarePostWritesBackExactlyItsRequiredKeys) {
    // The optional fields must come out absent and not as empty values, or the encoder would write
    // more keys than it was given.
    auto p = TundoCoders::decode<CommunityPost>(kBarePost);
    EXPECT_FALSE(p.author || p.poll || p.title || p.eventLat || p.myReaction || p.circleId || p.createdAt);
    // Comparing the whole text also fixes the key order, so reordering the record's fields means
    // reordering kBarePost.
    EXPECT_EQ(TundoCoders::encode(p), kBarePost);
}

// Besides id, the server form _id has to be understood at each level: the post, its author and a
// poll option.
TEST(CommunityPost, ReadsUnderscoreIdsOfPostAuthorAndOption) {
    std::string json(post(
        R"(,"author":{"_id":"u1"},"poll":{"question":"q","options":[{"_id":"o1","text":"Yes"}],"allow_multiple":false})"));
    // Replaces the first "id", quotes included, which is the post's own because it opens the text.
    // The four characters cannot match inside "_id", so the nested keys are left alone.
    json.replace(json.find("\"id\""), 4, "\"_id\"");
    auto p = TundoCoders::decode<CommunityPost>(json);
    EXPECT_EQ(p.id, "p1");
    EXPECT_EQ(p.author->id, "u1");
    EXPECT_EQ(p.poll->options.at(0), (CommunityPollOption{.id = "o1", .text = "Yes", .votes = std::nullopt}));
}

// Keys of a map are data, not field names, so thumbs_up must not turn into thumbsUp, nor Big_Heart
// into bigHeart.
TEST(CommunityPost, KeepsReactionEmojiAndKeysAsSent) {
    auto p = TundoCoders::decode<CommunityPost>(post(R"(,"reaction_counts":{"thumbs_up":2,"👍":1,"Big_Heart":4})"));
    EXPECT_EQ(p.reactionCounts, (std::map<std::string, std::int64_t>{{"thumbs_up", 2}, {"👍", 1}, {"Big_Heart", 4}}));
    // The written order is that of std::map, which compares bytes: B comes before t, and the
    // emoji, whose first byte is above ASCII, comes last. The order of arrival is lost.
    EXPECT_NE(TundoCoders::encode(p).find(R"("reaction_counts":{"Big_Heart":4,"thumbs_up":2,"👍":1})"),
              std::string::npos);
}

// Swapping two tags makes a different post, while swapping two reaction keys does not, because a
// map has no order of arrival to remember.
TEST(CommunityPost, ComparesListsInOrderAndMapsAsMaps) {
    auto a = TundoCoders::decode<CommunityPost>(post(R"(,"tags":["a","b"],"reaction_counts":{"x":1,"y":2})"));
    auto b = TundoCoders::decode<CommunityPost>(post(R"(,"tags":["b","a"],"reaction_counts":{"x":1,"y":2})"));
    auto c = TundoCoders::decode<CommunityPost>(post(R"(,"tags":["a","b"],"reaction_counts":{"y":2,"x":1})"));
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
    // Equal posts must have equal hashes, or hashed containers would hold the same post twice.
    EXPECT_EQ(hashValue(a), hashValue(c));
}

TEST(CommunityPost, AnEmptyAuthorIsNotAnAbsentOneAndCoordinatesReadIntegers) {
    // An empty object gives a present author whose fields are all absent. That differs from no
    // author at all, and the comparison with the bare post keeps the two apart.
    auto withEmptyAuthor = TundoCoders::decode<CommunityPost>(post(R"(,"author":{})"));
    EXPECT_EQ(withEmptyAuthor.author, CommunityAuthor{});
    EXPECT_NE(withEmptyAuthor, TundoCoders::decode<CommunityPost>(kBarePost));
    // The field is a floating-point number, so 45 and 45.0 must give the same value and hence
    // equal posts.
    EXPECT_EQ(TundoCoders::decode<CommunityPost>(post(R"(,"event_lat":45)")),
              TundoCoders::decode<CommunityPost>(post(R"(,"event_lat":45.0)")));
}

// ---- Feed answers -----------------------------------------------------------

TEST(CommunityFeedResponse, AnEmptyPageIsTheLast) {
    // The absent cursor is what marks the last page; an empty list of posts is a valid answer and
    // not a fault.
    auto page = TundoCoders::decode<CommunityFeedResponse>(R"({"posts":[],"next_cursor":null})");
    EXPECT_TRUE(page.posts.empty());
    EXPECT_FALSE(page.nextCursor);
    // A null that was read is not written back as null: the absent cursor is left out.
    EXPECT_EQ(TundoCoders::encode(page), R"({"posts":[]})");
    // The key is sent in camelCase here. Conversion leaves such a key unchanged, so both spellings
    // reach the same field.
    EXPECT_EQ(TundoCoders::decode<CommunityFeedResponse>(R"({"posts":[],"nextCursor":"abc"})").nextCursor, "abc");
}

// The field is called isNew, but its JSON key is new. The usual conversion would give is_new,
// which this record must neither write nor read.
TEST(CommunitySaveResponse, ReadsAndWritesNewUnderItsOwnKey) {
    auto unsaved = TundoCoders::decode<CommunitySaveResponse>(R"({"saved":false,"removed":true})");
    // An absent isNew is not the same as false: left absent, it adds no key to the text written
    // below.
    EXPECT_EQ(unsaved, (CommunitySaveResponse{.saved = false, .isNew = std::nullopt, .removed = true}));
    EXPECT_EQ(TundoCoders::encode(unsaved), R"({"saved":false,"removed":true})");
    auto saved = TundoCoders::decode<CommunitySaveResponse>(R"({"saved":true,"new":true})");
    EXPECT_EQ(saved.isNew, true);
    EXPECT_EQ(TundoCoders::encode(saved), R"({"saved":true,"new":true})");
    // is_new converts to isNew, which is no key of this record, so it is ignored without a fault
    // and the field stays absent.
    EXPECT_FALSE(TundoCoders::decode<CommunitySaveResponse>(R"({"saved":true,"is_new":true})").isNew);
}

// ---- Comments ---------------------------------------------------------------

TEST(CommunityComment, ABareCommentWritesBackItsThreeKeys) {
    auto c = TundoCoders::decode<CommunityComment>(kBareComment);
    EXPECT_FALSE(c.postId || c.author || c.bodyText || c.myReaction);
    // The same text comes back, so none of the absent fields leaves a null behind.
    EXPECT_EQ(TundoCoders::encode(c), kBareComment);
    EXPECT_EQ(TundoCoders::decode<CommunityComment>(R"({"_id":"c1","reaction_counts":{},"status":"visible"})"), c);
    // A null in an optional field reads the same as a missing key.
    EXPECT_EQ(TundoCoders::decode<CommunityComment>(
                  R"({"id":"c1","reaction_counts":{},"status":"visible","my_reaction":null})"),
              c);
    // An empty author object is a present value, so this comment differs from the bare one.
    EXPECT_NE(
        TundoCoders::decode<CommunityComment>(R"({"id":"c1","reaction_counts":{},"status":"visible","author":{}})"), c);
}

// The two texts list the same reactions in a different order and must give equal records with
// equal hashes.
TEST(CommunityComment, MapOrderDoesNotMatterButEveryFieldDoes) {
    auto a = TundoCoders::decode<CommunityComment>(R"({"id":"c1","reaction_counts":{"a_b":1,"😂":2},"status":"v"})");
    auto b = TundoCoders::decode<CommunityComment>(R"({"id":"c1","reaction_counts":{"😂":2,"a_b":1},"status":"v"})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    // The key is found as a_b, so it did not go through the conversion that would make it aB.
    EXPECT_EQ(a.reactionCounts.count("a_b"), 1u);
    auto edited = TundoCoders::decode<CommunityComment>(
        R"({"id":"c1","reaction_counts":{"a_b":1,"😂":2},"status":"v","edited_at":"2025-03-14"})");
    // One optional field that is set on one side only is enough to make two comments unequal, even
    // though their ids match.
    EXPECT_NE(a, edited);
    EXPECT_EQ(a.id, edited.id);  // the same item to a list
}

// ---- Reactions, polls and RSVPs ---------------------------------------------

TEST(CommunityReactionsResponse, KeepsEmojiKeysAndEmptySamples) {
    // The sample maps each reaction to a list of authors, and the lists may be empty or hold an
    // author without any field. Neither may be dropped, or the keys of counts and sample would no
    // longer agree.
    auto r = TundoCoders::decode<CommunityReactionsResponse>(
        R"({"counts":{"👍":2,"party_popper":1},"sample":{"👍":[{}],"party_popper":[]}})");
    EXPECT_EQ(r.counts.at("party_popper"), 1);
    EXPECT_TRUE(r.sample.at("party_popper").empty());
    EXPECT_EQ(r.sample.at("👍"), std::vector<CommunityAuthor>{CommunityAuthor{}});
    // party_popper moves ahead of the emoji because maps are written in byte order. The empty list
    // stays [] and the empty author {}.
    EXPECT_EQ(TundoCoders::encode(r), R"({"counts":{"party_popper":1,"👍":2},"sample":{"party_popper":[],"👍":[{}]}})");
}

TEST(CommunityPollResultsResponse, AbsentPollAndNoVote) {
    // The two members are unlike: poll is optional and accepts null, while my_vote is required and
    // says "no vote" with an empty list.
    auto r = TundoCoders::decode<CommunityPollResultsResponse>(R"({"poll":null,"my_vote":[]})");
    EXPECT_FALSE(r.poll);
    EXPECT_TRUE(r.myVote.empty());
}

TEST(CommunityRsvpsList, RowsNeedOnlyAStatus) {
    auto page = TundoCoders::decode<CommunityRsvpsList>(R"({"rsvps":[{"status":"going"}]})");
    // The user and the time are left absent and not filled with empty values, which this
    // comparison would catch.
    EXPECT_EQ(page.rsvps.at(0), (CommunityRsvpRow{.user = std::nullopt, .status = "going", .createdAt = std::nullopt}));
    EXPECT_FALSE(page.nextCursor);
}

// ---- Reports and discovery --------------------------------------------------

TEST(CommunityReportRow, ReadsARowWithOnlyItsId) {
    // The snapshot arrives as an empty object, so it is present with no field set, while target,
    // which was not sent, is absent.
    auto row = TundoCoders::decode<CommunityReportRow>(R"({"_id":"r1","target_snapshot":{}})");
    EXPECT_EQ(row.id, "r1");
    EXPECT_EQ(row.targetSnapshot, CommunityReportTargetSnapshot{});
    EXPECT_FALSE(row.reporter || row.reason || row.status || row.target);
    EXPECT_EQ(TundoCoders::decode<CommunityReportEnvelope>(R"({"report_id":"rep9"})").reportId, "rep9");
}

TEST(CommunityMentionRow, ReadsUnderscoreId) {
    auto users = TundoCoders::decode<CommunityMentionResponse>(R"({"users":[{"_id":"u1"}]})").users;
    // Only id is named, so the comparison also demands that the remaining fields of the row were
    // left at their defaults.
    EXPECT_EQ(users.at(0), (CommunityMentionRow{.id = "u1"}));
}

// ---- Request bodies ---------------------------------------------------------

CommunityCreatePostRequest plainPost() {
    // The base for the bodies below, which change a copy of it. Five fields are required and
    // always written: the text, the category, the images and the two flags. The rest start absent.
    // Designated initialisers must follow the order of declaration, so title stands before
    // category just as it does in the written JSON.
    return CommunityCreatePostRequest{.bodyMd = "Lost cat near the park",
                                      .title = std::nullopt,
                                      .category = "discussion",
                                      .images = {},
                                      .neighborhoodId = std::nullopt,
                                      .poll = std::nullopt,
                                      .eventStartAt = std::nullopt,
                                      .eventEndAt = std::nullopt,
                                      .eventLocationName = std::nullopt,
                                      .eventLat = std::nullopt,
                                      .eventLng = std::nullopt,
                                      .eventAddress = std::nullopt,
                                      .eventAttendeesVisibleToAttendees = false,
                                      .saveAsDraft = false,
                                      .visibility = std::nullopt,
                                      .circleId = std::nullopt};
}

// The poll has no expiry, so expires_at must be missing from its object. The options carry a text
// only: the CommunityPollOptionIn values have no id, unlike the options of a poll that was read.
CommunityCreatePostRequest withPoll() {
    auto p = plainPost();
    p.poll = CommunityPollIn{.question = "Which day?",
                             .options = {CommunityPollOptionIn{.text = "Sat"}, CommunityPollOptionIn{.text = "Sun"}},
                             .allowMultiple = false,
                             .expiresAt = std::nullopt};
    return p;
}

// The image has no width or height, so it is written with its url alone. The other bodies leave
// images empty, which still writes [].
CommunityCreatePostRequest inCircle() {
    auto p = plainPost();
    p.visibility = "circle";
    p.circleId = "ci1";
    p.images = {CommunityImage{.url = "/uploads/community/a.jpg", .width = std::nullopt, .height = std::nullopt}};
    return p;
}

// The assignments are in no particular order: the JSON follows the record's declaration, so title
// still comes second although it is set late here. This is the one body with save_as_draft true.
CommunityCreatePostRequest eventDraft() {
    auto p = plainPost();
    p.category = "event";
    p.eventStartAt = "2025-06-01T14:00:00Z";
    p.eventEndAt = "2025-06-01T16:00:00Z";
    p.eventLocationName = "Parc Laurier";
    p.eventLat = 45.5;
    p.eventLng = -73.6;
    p.eventAddress = "Rue Laurier";
    p.title = "Picnic";
    p.neighborhoodId = "n1";
    p.saveAsDraft = true;
    p.visibility = "public";
    return p;
}

class CommunityBodies : public testing::TestWithParam<EncodeCase> {};

// The text must match character by character, so key order and the absence of unset fields are
// checked along with the values.
TEST_P(CommunityBodies, EncodeExactlyAndReadBack) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// Two rules show throughout: absent optionals leave no key, while required members are written
// even when they are false or empty, as in {"option_ids":[]}. Lists keep their order, so the votes
// o2, o1 are not sorted. Values are never converted: yard_sale and lost-found come out unchanged,
// though the field names around them turn to snake_case.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CommunityBodies,
    testing::ValuesIn(std::vector<EncodeCase>{
        encodes("plain post", plainPost(),
                R"({"body_md":"Lost cat near the park","category":"discussion","images":[],)"
                R"("event_attendees_visible_to_attendees":false,"save_as_draft":false})"),
        encodes("post with a poll", withPoll(),
                R"({"body_md":"Lost cat near the park","category":"discussion","images":[],)"
                R"("poll":{"question":"Which day?","options":[{"text":"Sat"},{"text":"Sun"}],"allow_multiple":false},)"
                R"("event_attendees_visible_to_attendees":false,"save_as_draft":false})"),
        encodes(
            "post in a circle", inCircle(),
            R"({"body_md":"Lost cat near the park","category":"discussion","images":[{"url":"/uploads/community/a.jpg"}],)"
            R"("event_attendees_visible_to_attendees":false,"save_as_draft":false,"visibility":"circle","circle_id":"ci1"})"),
        encodes(
            "event draft", eventDraft(),
            R"({"body_md":"Lost cat near the park","title":"Picnic","category":"event","images":[],"neighborhood_id":"n1",)"
            R"("event_start_at":"2025-06-01T14:00:00Z","event_end_at":"2025-06-01T16:00:00Z",)"
            R"("event_location_name":"Parc Laurier","event_lat":45.5,"event_lng":-73.6,"event_address":"Rue Laurier",)"
            R"("event_attendees_visible_to_attendees":false,"save_as_draft":true,"visibility":"public"})"),
        encodes("poll with expiry",
                CommunityPollIn{
                    .question = "q", .options = {}, .allowMultiple = true, .expiresAt = "2025-06-01T00:00:00Z"},
                R"({"question":"q","options":[],"allow_multiple":true,"expires_at":"2025-06-01T00:00:00Z"})"),
        encodes("image with size", CommunityImage{.url = "https://cdn/x.jpg", .width = 640, .height = 480},
                R"({"url":"https://cdn/x.jpg","width":640,"height":480})"),
        encodes("comment", CommunityCreateCommentRequest{.bodyMd = "Thanks!", .parentCommentId = std::nullopt},
                R"({"body_md":"Thanks!"})"),
        encodes("reply", CommunityCreateCommentRequest{.bodyMd = "Agreed", .parentCommentId = "c1"},
                R"({"body_md":"Agreed","parent_comment_id":"c1"})"),
        encodes("reaction", CommunityReactionRequest{.emoji = "🎉"}, R"({"emoji":"🎉"})"),
        encodes("no vote", CommunityPollVoteRequest{.optionIds = {}}, R"({"option_ids":[]})"),
        encodes("votes", CommunityPollVoteRequest{.optionIds = {"o2", "o1"}}, R"({"option_ids":["o2","o1"]})"),
        encodes("rsvp", CommunityRsvpRequest{.status = "interested"}, R"({"status":"interested"})"),
        encodes("reactions answer",
                CommunityReactionsResponse{.counts = {{"👍", 1}},
                                           .sample = {{"👍", {CommunityAuthor{.id = "u1", .displayName = "Kim"}}}}},
                R"({"counts":{"👍":1},"sample":{"👍":[{"id":"u1","display_name":"Kim"}]}})"),
        encodes("poll results answer", CommunityPollResultsResponse{.poll = std::nullopt, .myVote = {"o1"}},
                R"({"my_vote":["o1"]})"),
        encodes("report", CommunityReportRequest{.reason = "spam", .details = std::nullopt}, R"({"reason":"spam"})"),
        encodes("report with details", CommunityReportRequest{.reason = "spam", .details = "Same ad daily"},
                R"({"reason":"spam","details":"Same ad daily"})"),
        encodes("resolution", CommunityResolveReportRequest{.action = "hide", .note = std::nullopt},
                R"({"action":"hide"})"),
        encodes("resolution with note", CommunityResolveReportRequest{.action = "warn", .note = "first time"},
                R"({"action":"warn","note":"first time"})"),
        encodes("no mutes", CommunityMutes{.tags = {}, .categories = {}}, R"({"tags":[],"categories":[]})"),
        encodes("mutes", CommunityMutes{.tags = {"yard_sale"}, .categories = {"lost-found"}},
                R"({"tags":["yard_sale"],"categories":["lost-found"]})")}));

// The latitude is written without a fraction and must still fill a floating-point field.
TEST(CommunityCreatePostRequest, ReadsAnIntegerLatitudeAsTheSameNumber) {
    // The last key is in camelCase among snake_case ones, so this body also shows that the two
    // spellings can be mixed in one object.
    auto body = TundoCoders::decode<CommunityCreatePostRequest>(
        R"({"body_md":"b","category":"event","images":[],"event_lat":45,"event_attendees_visible_to_attendees":true,)"
        R"("saveAsDraft":false})");
    EXPECT_EQ(body.eventLat, 45.0);
    EXPECT_TRUE(body.eventAttendeesVisibleToAttendees);
}

// ---- Answers read back ------------------------------------------------------

class CommunityAnswers : public testing::TestWithParam<DecodeCase> {};

// The body is that of the decoding test above; the function each case points to makes the
// difference, here roundTripOf in place of faultOf.
TEST_P(CommunityAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// Adds optional members to the bare post, with an author and a poll that are filled in as well. As
// a global string it outlives the cases, so it can be used directly or joined into larger answers.
const std::string kFullPost(post(
    R"(,"author_id":"u1","author":{"id":"u1","display_name":"Kim","username":"kim","photo_url":"/k.jpg","is_admin":false},)"
    R"("neighborhood_id":"n1","category_label":"Events","title":"Picnic","body_md":"**Hi**","body_text":"Hi",)"
    R"("body_html":"<b>Hi</b>","poll":{"question":"q","options":[{"id":"o1","text":"Yes","votes":3}],)"
    R"("allow_multiple":true,"expires_at":"e","total_votes":3,"closed":false},"event_start_at":"s","event_end_at":"e",)"
    R"("event_location_name":"Park","event_lat":45.52,"event_lng":-73.58,"event_address":"a","pinned_by_admin_at":"p",)"
    R"("created_at":"c","edited_at":"d","my_reaction":"👍","my_rsvp":"going","visibility":"public","circle_id":"ci")"));

// A reply, as parent_comment_id shows. It joins optional members to the three required ones, so a
// field lost on the way through would make a difference.
const std::string kFullComment =
    R"({"id":"c1","post_id":"p1","parent_comment_id":"c0","author_id":"u1","author":{"id":"u1"},"body_md":"m",)"
    R"("body_html":"h","body_text":"t","created_at":"c","edited_at":"e","reaction_counts":{"👍":1},"my_reaction":"👍",)"
    R"("status":"visible"})";

// Texts joined at run time are temporaries and go through keep; literals and kFullPost live long
// enough by themselves. The feed case puts a full post beside a bare one, so that present and
// absent optionals meet in one list. An empty option list and an upload answer with nothing but a
// url are valid too.
INSTANTIATE_TEST_SUITE_P(
    Answers, CommunityAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<CommunityPost>, kFullPost, "ok"},
        {&roundTripOf<CommunityFeedResponse>,
         keep("{\"posts\":[" + kFullPost + "," + std::string(kBarePost) + "],\"next_cursor\":\"n\"}"), "ok"},
        {&roundTripOf<CommunityDraftsResponse>, keep("{\"drafts\":[" + kFullPost + "]}"), "ok"},
        {&roundTripOf<CommunityPostDetail>,
         keep("{\"post\":" + kFullPost + ",\"comments\":{\"comments\":[" + kFullComment + "],\"next_cursor\":\"n\"}}"),
         "ok"},
        {&roundTripOf<CommunityCreatePostResponse>,
         keep("{\"post\":" + kFullPost + ",\"streak\":{\"current\":3,\"longest\":9}}"), "ok"},
        {&roundTripOf<CommunitySaveResponse>, R"({"saved":true,"new":true,"removed":false})", "ok"},
        {&roundTripOf<CommunityCommentEnvelope>, keep("{\"comment\":" + kFullComment + "}"), "ok"},
        {&roundTripOf<CommunityImageUploadResponse>, R"({"url":"/uploads/community/a.jpg"})", "ok"},
        {&roundTripOf<CommunityRsvpsList>,
         R"({"rsvps":[{"user":{"id":"u1"},"status":"going","created_at":"c"}],"next_cursor":"n"})", "ok"},
        {&roundTripOf<CommunityPollResultsResponse>,
         R"({"poll":{"question":"q","options":[],"allow_multiple":false},"my_vote":[]})", "ok"},
        {&roundTripOf<CommunityReportsList>,
         R"({"reports":[{"id":"r1","reported_by":"u1","reporter":{"display_name":"Kim"},"reason":"spam",)"
         R"("status":"pending","created_at":"c","target_snapshot":{"id":"p1","type":"community_post",)"
         R"("body_text":"t","status":"published"},"target":{"type":"community_post","id":"p1"}}],"next_cursor":"2"})",
         "ok"},
        {&roundTripOf<CommunityReportEnvelope>, R"({"report_id":"rep1"})", "ok"},
        {&roundTripOf<CommunityMentionResponse>,
         R"({"users":[{"id":"u1","display_name":"Kim","username":"kim","photo_url":"/k.jpg"}]})", "ok"},
        {&roundTripOf<CommunityTagsTrendingResponse>, R"({"tags":[{"tag":"garden","post_count":4}]})", "ok"}}));

}  // namespace
}  // namespace tundo
