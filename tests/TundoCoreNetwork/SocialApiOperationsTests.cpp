// Every operation of the community and social API clients against a
// transport that answers each request with the same refusal: what goes out
// (method, path as sent, query, body, extra headers) and that the refusal
// comes back as the ApiException of the wrapper.

// Bodies name only the fields a row is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoCirclesApi.h"
#include "TundoCoreNetwork/TundoClaimsApi.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoFriendsApi.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoReportsApi.h"
#include "TundoCoreNetwork/TundoTeamsApi.h"
#include "TundoCoreNetwork/TundoTipsApi.h"
#include "TundoCoreNetwork/TundoTrustApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"
#include "tests/TundoCoreNetwork/Support/OperationTableSuite.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

using tundo::testing::FilePart;
using tundo::testing::Json;
using tundo::testing::NoBody;
using std::nullopt;

// Holds one row for each way of calling an operation, with the request expected from it, and runs
// the rows through the shared operation table suite. A row's call picks a client out of this
// struct and invokes it with fixed arguments, and the remaining fields of the row describe the
// request. A second test checks the table itself against the list of API names, so an operation
// without rows does not go unnoticed. To cover a new API, add a member and its initialiser here,
// its rows in the table and its name in that list, keeping the same order in each.
struct Apis {
    // Every member gets the same shared client, so whichever API a row calls, its request reaches
    // the one transport behind that client. Members are initialised in the order of their
    // declarations, whatever the list says, so keep the two in step to avoid compiler warnings.
    // The sibling test of answers has a struct of the same name without `claims`. The unnamed
    // namespace around each keeps them separate types; without it, linking both files into one
    // program would break the one-definition rule.
    explicit Apis(const std::shared_ptr<NetworkClient>& client)
        : community(client), circles(client), claims(client), friends(client), neighborhoods(client), teams(client),
          trust(client), reports(client), tips(client) {}
    // An absent optional argument leaves its query key out, while a present but empty one is still
    // sent, as in `tag=`. Flags appear only when true, and `limit` is sent as given, even 0 or -1.
    // Values are percent-encoded: the cursor `c+1=` goes out as `c%2B1%3D`. Path parts are encoded
    // too, and `..` becomes `%2E%2E`, because plain dots could be folded away as a parent
    // directory. In a post's body, the image list and the two event and draft flags are written
    // even when the caller left them unset, but an absent title is not.
    TundoCommunityApi community;
    // Request records are filled by position, so skipping a field in the middle takes a `nullopt`:
    // `{"Garden club", nullopt, "private"}` sends name and privacy without a description. For an
    // invite link, `{nullopt, 5}` sends just `max_uses`, `{7, 10}` sends `ttl_days` 7 and
    // `max_uses` 10, and an empty record still sends the body `{}`. Updating a circle and adding a
    // member take key and value pairs instead, whose keys are written unchanged: `iconKey` stays
    // in camel case beside the snake case used elsewhere. Removing a member encodes the circle and
    // the user as separate path parts.
    TundoCirclesApi circles;
    // A claim is a set of text pairs, so the amount travels as the JSON string "12550" and not as
    // a number. The description in the row holds a real line break, whereas the expected body is a
    // raw string in which `\n` is the JSON escape; the row thus checks that control characters are
    // escaped on the way out. Changing the expected text to an ordinary string literal would put a
    // bare line break inside the JSON string, which JSON does not allow.
    TundoClaimsApi claims;
    // Booleans are sent in three different ways here. `listFriends(true)` adds `family=true`, and
    // `false` adds no query at all. `respond` turns its flag into a word, so `true` sends the
    // action `accept` and `false` sends `decline`. `setFamily` writes the flag itself in both
    // cases. The ids differ as well: `respond` and `cancel` address a request below `/requests/`,
    // while `setFamily` and `remove` put the other user's id directly after `/api/friends/`. A
    // request sent without a message leaves that key out of the body.
    TundoFriendsApi friends;
    // Coordinates in the query keep a decimal point even when they are whole: -73 goes out as
    // `-73.0`, 0 as `0.0` and 45 as `45.0`. Very small values switch to an exponent, so 0.00001
    // becomes `1e-05`. The rows pin this text exactly, so another way of formatting doubles would
    // fail them even if the number stayed equal. Text is encoded byte by byte from UTF-8, which
    // turns the é of Montréal into `%C3%A9`; a space becomes `%20` and not a plus sign, and `&`
    // becomes `%26`, so that it cannot start another parameter.
    TundoNeighborhoodsApi neighborhoods;
    // Bodies for creating and updating a team are maps with optional values, and there an empty
    // optional is written as `null`: `{{"description", nullopt}}` sends `{"description":null}`.
    // That differs from the request records of the other APIs, where an absent field is left out
    // altogether. To leave a key out of a team body, do not put it in the map; an empty map sends
    // `{}`. Accepting or declining an invitation and leaving a team are POST requests whose rows
    // name no body, since the path already says everything.
    TundoTeamsApi teams;
    // `updateReview` accepts more than one type of body, so its rows spell out
    // `CreateReviewRequest` or the map where other rows pass plain braces. The record sends the
    // whole review, the map just the keys it holds, such as the rating alone. Review attributes
    // are positional, in the order communication, punctuality, quality, value, so `{nullopt,
    // nullopt, 4, nullopt}` sends `{"quality":4}`. Media goes up in a form field named `file`,
    // whereas the community image upload uses `photo`. The paths of this one client start at
    // several roots: vouches, trust, agreements, reviews and users.
    TundoTrustApi trust;
    // The pairs given by the caller become the body as they are, and a key whose text is empty is
    // still sent: the row passes an empty `details` and expects it in the body. Leaving such keys
    // out is therefore up to the caller.
    TundoReportsApi reports;
    // Its single operation takes no arguments, so the row ends after the path. The fields left off
    // at the end of a row, here query, body and headers, take their default values.
    TundoTipsApi tips;
};

// A row lists the API name, the operation name, the call, the method, the path, the query, the
// body and extra headers. Fields are filled by position, so a row with a body but no query needs
// `{}` in the query's place, as the `createPost` rows show. The call starts with a member of
// `Apis`, which ties the rows to the member names above. Since the table is `constexpr`, strings
// and maps among the arguments cannot be built along with it, so the macro has to yield something
// that is run later.
#define CALL TUNDO_API_CALL
using OperationRow = tundo::testing::OperationRow<Apis>;

// The rows of each interface in the order of its operations.
constexpr OperationRow operationRows[] = {
        // Community: feed, posts and drafts.
        {"TundoCommunityApi", "listPosts",
         CALL(community.listPosts(nullopt, nullopt, nullopt, nullopt, nullopt, 20, false, false, false)), "GET",
         "/api/community/posts", {"limit=20"}},
        {"TundoCommunityApi", "listPosts",
         CALL(community.listPosts("n 1", "lost-found", "", "u/1", "c+1=", 5, true, true, true)), "GET",
         "/api/community/posts",
         {"neighborhood_id=n%201", "category=lost-found", "tag=", "author_id=u%2F1", "cursor=c%2B1%3D", "limit=5",
          "saved=true", "drafts=true", "upcoming_events=true"}},
        {"TundoCommunityApi", "listPosts",
         CALL(community.listPosts(nullopt, nullopt, "garden", nullopt, nullopt, 0, false, true, false)), "GET",
         "/api/community/posts", {"tag=garden", "limit=0", "drafts=true"}},
        {"TundoCommunityApi", "listPosts",
         CALL(community.listPosts(nullopt, nullopt, nullopt, nullopt, nullopt, -1, true, false, true)), "GET",
         "/api/community/posts", {"limit=-1", "saved=true", "upcoming_events=true"}},
        {"TundoCommunityApi", "createPost", CALL(community.createPost({.bodyMd = "Hi all", .category = "general"}, "k-1")),
         "POST", "/api/community/posts", {},
         Json(R"({"body_md":"Hi all","category":"general","images":[],
                  "event_attendees_visible_to_attendees":false,"save_as_draft":false})"),
         {"Idempotency-Key: k-1"}},
        {"TundoCommunityApi", "createPost",
         CALL(community.createPost(
             {.bodyMd = "Where for lunch?",
              .title = "Lunch",
              .category = "poll",
              .images = {{"https://cdn.test/i.jpg", 640, 480}, {"/media/j.png"}},
              .neighborhoodId = "n1",
              .poll = CommunityPollIn{"Where?", {{"Park"}, {"Café"}}, true, nullopt},
              .eventLat = 45.5017,
              .eventLng = -73.0,
              .eventAttendeesVisibleToAttendees = true,
              .saveAsDraft = true,
              .visibility = "circle",
              .circleId = "c1"},
             "6F9619FF-8B86-D011-B42D-00C04FC964FF")),
         "POST", "/api/community/posts", {},
         Json(R"({"body_md":"Where for lunch?","title":"Lunch","category":"poll",
                  "images":[{"url":"https://cdn.test/i.jpg","width":640,"height":480},{"url":"/media/j.png"}],
                  "neighborhood_id":"n1",
                  "poll":{"question":"Where?","options":[{"text":"Park"},{"text":"Café"}],"allow_multiple":true},
                  "event_lat":45.5017,"event_lng":-73,"event_attendees_visible_to_attendees":true,
                  "save_as_draft":true,"visibility":"circle","circle_id":"c1"})"),
         {"Idempotency-Key: 6F9619FF-8B86-D011-B42D-00C04FC964FF"}},
        {"TundoCommunityApi", "createPost", CALL(community.createPost({.bodyMd = "", .category = ""}, "")), "POST",
         "/api/community/posts", {},
         Json(R"({"body_md":"","category":"","images":[],"event_attendees_visible_to_attendees":false,
                  "save_as_draft":false})"),
         {"Idempotency-Key: "}},
        {"TundoCommunityApi", "getPost", CALL(community.getPost("abc")), "GET", "/api/community/posts/abc"},
        {"TundoCommunityApi", "getPost", CALL(community.getPost("a/b?c#d")), "GET",
         "/api/community/posts/a%2Fb%3Fc%23d"},
        {"TundoCommunityApi", "updatePost",
         CALL(community.updatePost("p1", {.bodyMd = "Edited", .category = "general", .eventStartAt = "2025-06-01T18:00:00Z"})),
         "PATCH", "/api/community/posts/p1", {},
         Json(R"({"body_md":"Edited","category":"general","images":[],"event_start_at":"2025-06-01T18:00:00Z",
                  "event_attendees_visible_to_attendees":false,"save_as_draft":false})")},
        {"TundoCommunityApi", "deletePost", CALL(community.deletePost("p1")), "DELETE", "/api/community/posts/p1"},
        {"TundoCommunityApi", "deletePost", CALL(community.deletePost("..")), "DELETE", "/api/community/posts/%2E%2E"},
        {"TundoCommunityApi", "pinOwnPost", CALL(community.pinOwnPost("p1")), "POST", "/api/community/posts/p1/pin"},
        {"TundoCommunityApi", "unpinOwnPost", CALL(community.unpinOwnPost("p1")), "DELETE",
         "/api/community/posts/p1/pin"},
        {"TundoCommunityApi", "listDrafts", CALL(community.listDrafts()), "GET", "/api/community/drafts"},

        // Community: comments.
        {"TundoCommunityApi", "listComments", CALL(community.listComments("p1", nullopt, 20)), "GET",
         "/api/community/posts/p1/comments", {"limit=20"}},
        {"TundoCommunityApi", "listComments", CALL(community.listComments("p 1", "", 50)), "GET",
         "/api/community/posts/p%201/comments", {"cursor=", "limit=50"}},
        {"TundoCommunityApi", "createComment", CALL(community.createComment("p1", {"Nice!"})), "POST",
         "/api/community/posts/p1/comments", {}, Json(R"({"body_md":"Nice!"})")},
        {"TundoCommunityApi", "createComment", CALL(community.createComment("p1", {"Me too", "c9"})), "POST",
         "/api/community/posts/p1/comments", {}, Json(R"({"body_md":"Me too","parent_comment_id":"c9"})")},
        {"TundoCommunityApi", "updateComment", CALL(community.updateComment("c/1", {"Edited"})), "PATCH",
         "/api/community/comments/c%2F1", {}, Json(R"({"body_md":"Edited"})")},
        {"TundoCommunityApi", "deleteComment", CALL(community.deleteComment("c1")), "DELETE",
         "/api/community/comments/c1"},

        // Community: reactions.
        {"TundoCommunityApi", "setReaction", CALL(community.setReaction("comment", "c1", "👍")), "PUT",
         "/api/community/reactions/comment/c1", {}, Json(R"({"emoji":"👍"})")},
        {"TundoCommunityApi", "setReaction", CALL(community.setReaction("post", "p/1", "")), "PUT",
         "/api/community/reactions/post/p%2F1", {}, Json(R"({"emoji":""})")},
        {"TundoCommunityApi", "clearReaction", CALL(community.clearReaction("post", "p1")), "DELETE",
         "/api/community/reactions/post/p1"},
        {"TundoCommunityApi", "clearReaction", CALL(community.clearReaction("a/b", "")), "DELETE",
         "/api/community/reactions/a%2Fb/"},
        {"TundoCommunityApi", "listReactions", CALL(community.listReactions("comment", "c 1")), "GET",
         "/api/community/reactions/comment/c%201"},

        // Community: event RSVPs.
        {"TundoCommunityApi", "setRsvp", CALL(community.setRsvp("p1", "going")), "PUT", "/api/community/posts/p1/rsvp",
         {}, Json(R"({"status":"going"})")},
        {"TundoCommunityApi", "clearRsvp", CALL(community.clearRsvp("p1")), "DELETE", "/api/community/posts/p1/rsvp"},
        {"TundoCommunityApi", "listRsvps", CALL(community.listRsvps("p1", nullopt, nullopt, 50)), "GET",
         "/api/community/posts/p1/rsvps", {"limit=50"}},
        {"TundoCommunityApi", "listRsvps", CALL(community.listRsvps("p1", "interested", "c3", 10)), "GET",
         "/api/community/posts/p1/rsvps", {"status=interested", "cursor=c3", "limit=10"}},

        // Community: polls.
        {"TundoCommunityApi", "votePoll", CALL(community.votePoll("p1", {"o2", "o1"})), "PUT",
         "/api/community/posts/p1/poll/vote", {}, Json(R"({"option_ids":["o2","o1"]})")},
        {"TundoCommunityApi", "votePoll", CALL(community.votePoll("p1", {})), "PUT",
         "/api/community/posts/p1/poll/vote", {}, Json(R"({"option_ids":[]})")},
        {"TundoCommunityApi", "clearPollVote", CALL(community.clearPollVote("p1")), "DELETE",
         "/api/community/posts/p1/poll/vote"},
        {"TundoCommunityApi", "getPollResults", CALL(community.getPollResults("p1")), "GET",
         "/api/community/posts/p1/poll/results"},

        // Community: tags.
        {"TundoCommunityApi", "trendingTags", CALL(community.trendingTags(nullopt, 168, 10)), "GET",
         "/api/community/tags/trending", {"window_hours=168", "limit=10"}},
        {"TundoCommunityApi", "trendingTags", CALL(community.trendingTags("n1", 24, 5)), "GET",
         "/api/community/tags/trending", {"neighborhood_id=n1", "window_hours=24", "limit=5"}},
        {"TundoCommunityApi", "postsForTag", CALL(community.postsForTag("neighbours", nullopt, 20)), "GET",
         "/api/community/tags/neighbours/posts", {"limit=20"}},
        {"TundoCommunityApi", "postsForTag", CALL(community.postsForTag("a b/c", "cur", 5)), "GET",
         "/api/community/tags/a%20b%2Fc/posts", {"cursor=cur", "limit=5"}},

        // Community: search.
        {"TundoCommunityApi", "mentionSearch", CALL(community.mentionSearch("", 8)), "GET",
         "/api/community/mention-search", {"q=", "limit=8"}},
        {"TundoCommunityApi", "mentionSearch", CALL(community.mentionSearch("ann lee", 8)), "GET",
         "/api/community/mention-search", {"q=ann%20lee", "limit=8"}},
        {"TundoCommunityApi", "search", CALL(community.search(nullopt, nullopt, nullopt, nullopt, 20)), "GET",
         "/api/community/search", {"limit=20"}},
        {"TundoCommunityApi", "search", CALL(community.search("lost cat", "lost-found", "pets", "c1", 20)), "GET",
         "/api/community/search", {"q=lost%20cat", "category=lost-found", "tag=pets", "cursor=c1", "limit=20"}},
        {"TundoCommunityApi", "search", CALL(community.search("", nullopt, nullopt, nullopt, 20)), "GET",
         "/api/community/search", {"q=", "limit=20"}},

        // Community: saved posts.
        {"TundoCommunityApi", "savePost", CALL(community.savePost("p1")), "POST", "/api/community/posts/p1/save"},
        {"TundoCommunityApi", "unsavePost", CALL(community.unsavePost("p1")), "DELETE",
         "/api/community/posts/p1/save"},
        {"TundoCommunityApi", "listSaved", CALL(community.listSaved(nullopt, 20)), "GET", "/api/community/saves",
         {"limit=20"}},
        {"TundoCommunityApi", "listSaved", CALL(community.listSaved("c2", 20)), "GET", "/api/community/saves",
         {"cursor=c2", "limit=20"}},

        // Community: mutes.
        {"TundoCommunityApi", "getMutes", CALL(community.getMutes()), "GET", "/api/community/mutes"},
        {"TundoCommunityApi", "setMutes", CALL(community.setMutes({})), "PUT", "/api/community/mutes", {},
         Json(R"({"tags":[],"categories":[]})")},
        {"TundoCommunityApi", "setMutes", CALL(community.setMutes({{"noise", "sales"}, {"ads"}})), "PUT",
         "/api/community/mutes", {}, Json(R"({"tags":["noise","sales"],"categories":["ads"]})")},

        // Community: user pages.
        {"TundoCommunityApi", "userStreak", CALL(community.userStreak("u1")), "GET", "/api/community/users/u1/streak"},
        {"TundoCommunityApi", "userPosts", CALL(community.userPosts("u/1", nullopt, 20)), "GET",
         "/api/community/users/u%2F1/posts", {"limit=20"}},
        {"TundoCommunityApi", "userPosts", CALL(community.userPosts("u1", "next", 20)), "GET",
         "/api/community/users/u1/posts", {"cursor=next", "limit=20"}},

        // Community: post images.
        {"TundoCommunityApi", "uploadImage", CALL(community.uploadImage("image.jpg", "image/jpeg", "\xff\xd8JPEG")),
         "POST", "/api/community/upload-image", {}, FilePart("photo", "image.jpg", "image/jpeg", "\xff\xd8JPEG")},
        {"TundoCommunityApi", "uploadImage", CALL(community.uploadImage("file", "application/octet-stream", "")),
         "POST", "/api/community/upload-image", {}, FilePart("photo", "file", "application/octet-stream", "")},

        // Community: moderation.
        {"TundoCommunityApi", "adminPinPost", CALL(community.adminPinPost("p1")), "POST",
         "/api/admin/community/posts/p1/pin"},
        {"TundoCommunityApi", "adminUnpinPost", CALL(community.adminUnpinPost("p1")), "DELETE",
         "/api/admin/community/posts/p1/pin"},
        {"TundoCommunityApi", "adminRemovePost", CALL(community.adminRemovePost("p#1")), "POST",
         "/api/admin/community/posts/p%231/remove"},

        // Circles.
        {"TundoCirclesApi", "listCircles", CALL(circles.listCircles()), "GET", "/api/circles"},
        {"TundoCirclesApi", "listCirclesByNeighborhood", CALL(circles.listCirclesByNeighborhood("n 1")), "GET",
         "/api/circles/neighborhood/n%201"},
        {"TundoCirclesApi", "listInvites", CALL(circles.listInvites()), "GET", "/api/circles/invites"},
        {"TundoCirclesApi", "getCircle", CALL(circles.getCircle("c/1")), "GET", "/api/circles/c%2F1"},
        {"TundoCirclesApi", "getCircle", CALL(circles.getCircle("")), "GET", "/api/circles/"},
        {"TundoCirclesApi", "createCircle", CALL(circles.createCircle({"Garden club", nullopt, "private"})), "POST",
         "/api/circles", {}, Json(R"({"name":"Garden club","privacy":"private"})")},
        {"TundoCirclesApi", "createCircle", CALL(circles.createCircle({"Readers", "Monthly books", "public"})), "POST",
         "/api/circles", {}, Json(R"({"name":"Readers","description":"Monthly books","privacy":"public"})")},
        {"TundoCirclesApi", "joinCircle", CALL(circles.joinCircle({"tok/en"})), "POST", "/api/circles/join", {},
         Json(R"({"token":"tok/en"})")},
        {"TundoCirclesApi", "createInviteLink", CALL(circles.createInviteLink("c1", {})), "POST",
         "/api/circles/c1/invite-link", {}, Json("{}")},
        {"TundoCirclesApi", "createInviteLink", CALL(circles.createInviteLink("c1", {nullopt, 5})), "POST",
         "/api/circles/c1/invite-link", {}, Json(R"({"max_uses":5})")},
        {"TundoCirclesApi", "createInviteLink", CALL(circles.createInviteLink("c1", {7, 10})), "POST",
         "/api/circles/c1/invite-link", {}, Json(R"({"ttl_days":7,"max_uses":10})")},
        {"TundoCirclesApi", "listCircleMembers", CALL(circles.listCircleMembers("c1")), "GET",
         "/api/circles/c1/members"},
        {"TundoCirclesApi", "addMember", CALL(circles.addMember("c1", {{"user_id", "u2"}, {"role", "member"}})),
         "POST", "/api/circles/c1/members", {}, Json(R"({"user_id":"u2","role":"member"})")},
        {"TundoCirclesApi", "removeMember", CALL(circles.removeMember("c1", "u/2")), "DELETE",
         "/api/circles/c1/members/u%2F2"},
        {"TundoCirclesApi", "updateCircle", CALL(circles.updateCircle("c1", {{"name", "New name"}, {"iconKey", ""}})),
         "PATCH", "/api/circles/c1", {}, Json(R"({"name":"New name","iconKey":""})")},
        {"TundoCirclesApi", "updateCircle", CALL(circles.updateCircle("c1", {})), "PATCH", "/api/circles/c1", {},
         Json("{}")},
        {"TundoCirclesApi", "deleteCircle", CALL(circles.deleteCircle("")), "DELETE", "/api/circles/"},
        {"TundoCirclesApi", "deleteCircle", CALL(circles.deleteCircle("c1")), "DELETE", "/api/circles/c1"},

        // Claims.
        {"TundoClaimsApi", "fileClaim",
         CALL(claims.fileClaim({{"agreement_id", "ag1"}, {"amount_cents", "12550"}, {"description", "Broken vase\nand lamp"}})),
         "POST", "/api/claims", {},
         Json(R"({"agreement_id":"ag1","amount_cents":"12550","description":"Broken vase\nand lamp"})")},

        // Friends.
        {"TundoFriendsApi", "listFriends", CALL(friends.listFriends(false)), "GET", "/api/friends"},
        {"TundoFriendsApi", "listFriends", CALL(friends.listFriends(true)), "GET", "/api/friends", {"family=true"}},
        {"TundoFriendsApi", "listRequests", CALL(friends.listRequests()), "GET", "/api/friends/requests"},
        {"TundoFriendsApi", "sendRequest", CALL(friends.sendRequest("u1", nullopt)), "POST", "/api/friends/requests",
         {}, Json(R"({"target_user_id":"u1"})")},
        {"TundoFriendsApi", "sendRequest", CALL(friends.sendRequest("u1", "Hi neighbour")), "POST",
         "/api/friends/requests", {}, Json(R"({"target_user_id":"u1","message":"Hi neighbour"})")},
        {"TundoFriendsApi", "respond", CALL(friends.respond("r1", true)), "PATCH", "/api/friends/requests/r1", {},
         Json(R"({"action":"accept"})")},
        {"TundoFriendsApi", "respond", CALL(friends.respond("r 1", false)), "PATCH", "/api/friends/requests/r%201",
         {}, Json(R"({"action":"decline"})")},
        {"TundoFriendsApi", "cancel", CALL(friends.cancel("r1")), "DELETE", "/api/friends/requests/r1"},
        {"TundoFriendsApi", "setFamily", CALL(friends.setFamily("u/1", true)), "PATCH", "/api/friends/u%2F1", {},
         Json(R"({"is_family":true})")},
        {"TundoFriendsApi", "setFamily", CALL(friends.setFamily("u1", false)), "PATCH", "/api/friends/u1", {},
         Json(R"({"is_family":false})")},
        {"TundoFriendsApi", "remove", CALL(friends.remove("")), "DELETE", "/api/friends/"},
        {"TundoFriendsApi", "remove", CALL(friends.remove("u1")), "DELETE", "/api/friends/u1"},
        {"TundoFriendsApi", "status", CALL(friends.status("u?1")), "GET", "/api/friends/status/u%3F1"},

        // Neighbourhoods.
        {"TundoNeighborhoodsApi", "listNeighborhoods", CALL(neighborhoods.listNeighborhoods(100)), "GET",
         "/api/neighborhoods", {"limit=100"}},
        {"TundoNeighborhoodsApi", "searchNeighborhoods", CALL(neighborhoods.searchNeighborhoods("Plateau", "", 50)),
         "GET", "/api/neighborhoods/search", {"q=Plateau", "city=", "limit=50"}},
        {"TundoNeighborhoodsApi", "searchNeighborhoods",
         CALL(neighborhoods.searchNeighborhoods("St-Henri & co", "Montréal", 8)), "GET", "/api/neighborhoods/search",
         {"q=St-Henri%20%26%20co", "city=Montr%C3%A9al", "limit=8"}},
        {"TundoNeighborhoodsApi", "nearbyNeighborhoods", CALL(neighborhoods.nearbyNeighborhoods(45.5017, -73.5673, 20)),
         "GET", "/api/neighborhoods/nearby", {"lat=45.5017", "lng=-73.5673", "limit=20"}},
        {"TundoNeighborhoodsApi", "nearbyNeighborhoods", CALL(neighborhoods.nearbyNeighborhoods(-73, 0.00001, 5)),
         "GET", "/api/neighborhoods/nearby", {"lat=-73.0", "lng=1e-05", "limit=5"}},
        {"TundoNeighborhoodsApi", "nearbyNeighborhoods", CALL(neighborhoods.nearbyNeighborhoods(0, 45, 5)), "GET",
         "/api/neighborhoods/nearby", {"lat=0.0", "lng=45.0", "limit=5"}},
        {"TundoNeighborhoodsApi", "listCities", CALL(neighborhoods.listCities()), "GET", "/api/neighborhoods/cities"},
        {"TundoNeighborhoodsApi", "getNeighborhood", CALL(neighborhoods.getNeighborhood("")), "GET",
         "/api/neighborhoods/"},
        {"TundoNeighborhoodsApi", "getNeighborhood", CALL(neighborhoods.getNeighborhood("n/1")), "GET",
         "/api/neighborhoods/n%2F1"},
        {"TundoNeighborhoodsApi", "getNeighborhoodStats", CALL(neighborhoods.getNeighborhoodStats("n1")), "GET",
         "/api/neighborhoods/n1/stats"},
        {"TundoNeighborhoodsApi", "getNeighborhoodLeaders", CALL(neighborhoods.getNeighborhoodLeaders("n1")), "GET",
         "/api/neighborhoods/n1/leaders"},
        {"TundoNeighborhoodsApi", "byPostalCode", CALL(neighborhoods.byPostalCode("H2X 1Y4")), "GET",
         "/api/neighborhoods/by-postal-code", {"code=H2X%201Y4"}},

        // Teams.
        {"TundoTeamsApi", "listTeams", CALL(teams.listTeams()), "GET", "/api/teams"},
        {"TundoTeamsApi", "listMyInvitations", CALL(teams.listMyInvitations()), "GET", "/api/teams/my-invitations"},
        {"TundoTeamsApi", "acceptInvitation", CALL(teams.acceptInvitation("i1")), "POST",
         "/api/teams/invitations/i1/accept"},
        {"TundoTeamsApi", "declineInvitation", CALL(teams.declineInvitation("i 1")), "POST",
         "/api/teams/invitations/i%201/decline"},
        {"TundoTeamsApi", "leaveTeam", CALL(teams.leaveTeam("t1")), "POST", "/api/teams/t1/leave"},
        {"TundoTeamsApi", "getTeam", CALL(teams.getTeam("t/1")), "GET", "/api/teams/t%2F1"},
        {"TundoTeamsApi", "createTeam", CALL(teams.createTeam({{"name", "Movers"}, {"description", nullopt}})), "POST",
         "/api/teams", {}, Json(R"({"name":"Movers","description":null})")},
        {"TundoTeamsApi", "createTeam", CALL(teams.createTeam({})), "POST", "/api/teams", {}, Json("{}")},
        {"TundoTeamsApi", "updateTeam",
         CALL(teams.updateTeam("t1", {{"name", "Movers"}, {"description", "We lift"}})), "PATCH", "/api/teams/t1", {},
         Json(R"({"name":"Movers","description":"We lift"})")},
        {"TundoTeamsApi", "updateTeam", CALL(teams.updateTeam("t1", {{"description", nullopt}})), "PATCH",
         "/api/teams/t1", {}, Json(R"({"description":null})")},
        {"TundoTeamsApi", "deleteTeam", CALL(teams.deleteTeam("")), "DELETE", "/api/teams/"},
        {"TundoTeamsApi", "deleteTeam", CALL(teams.deleteTeam("t1")), "DELETE", "/api/teams/t1"},
        {"TundoTeamsApi", "inviteToTeam", CALL(teams.inviteToTeam("t1", {{"user_id", "u2"}, {"role", "member"}})),
         "POST", "/api/teams/t1/invite", {}, Json(R"({"user_id":"u2","role":"member"})")},
        {"TundoTeamsApi", "listTeamInvitations", CALL(teams.listTeamInvitations("t1")), "GET",
         "/api/teams/t1/invitations"},

        // Trust.
        {"TundoTrustApi", "createVouch", CALL(trust.createVouch({"u1", nullopt})), "POST", "/api/vouches", {},
         Json(R"({"user_id":"u1"})")},
        {"TundoTrustApi", "createVouch", CALL(trust.createVouch({"u1", "Vouching back"})), "POST", "/api/vouches", {},
         Json(R"({"user_id":"u1","note":"Vouching back"})")},
        {"TundoTrustApi", "withdrawVouch", CALL(trust.withdrawVouch("")), "DELETE", "/api/vouches/"},
        {"TundoTrustApi", "withdrawVouch", CALL(trust.withdrawVouch("v/1")), "DELETE", "/api/vouches/v%2F1"},
        {"TundoTrustApi", "listIncomingVouchRequests", CALL(trust.listIncomingVouchRequests()), "GET",
         "/api/vouches/requests/incoming"},
        {"TundoTrustApi", "approveVouchRequest", CALL(trust.approveVouchRequest("r1")), "POST",
         "/api/vouches/requests/r1/approve"},
        {"TundoTrustApi", "declineVouchRequest", CALL(trust.declineVouchRequest("r1")), "POST",
         "/api/vouches/requests/r1/decline"},
        {"TundoTrustApi", "getUserTrust", CALL(trust.getUserTrust("u 1")), "GET", "/api/trust/user/u%201"},
        {"TundoTrustApi", "createReview", CALL(trust.createReview("ag1", {5})), "POST", "/api/agreements/ag1/reviews",
         {}, Json(R"({"rating":5})")},
        {"TundoTrustApi", "createReview",
         CALL(trust.createReview("ag/1", {4, "Tidy work", ReviewAttributes{nullopt, nullopt, 4, nullopt}})), "POST",
         "/api/agreements/ag%2F1/reviews", {}, Json(R"({"rating":4,"comment":"Tidy work","attributes":{"quality":4}})")},
        {"TundoTrustApi", "getMyVouches", CALL(trust.getMyVouches()), "GET", "/api/vouches/mine"},
        {"TundoTrustApi", "getMyReviews", CALL(trust.getMyReviews()), "GET", "/api/reviews/mine"},
        {"TundoTrustApi", "getUserReviews", CALL(trust.getUserReviews("u1")), "GET", "/api/users/u1/reviews"},
        {"TundoTrustApi", "respondToReview", CALL(trust.respondToReview("rv1", "Thanks!")), "POST",
         "/api/reviews/rv1/response", {}, Json(R"({"response":"Thanks!"})")},
        {"TundoTrustApi", "respondToReview", CALL(trust.respondToReview("rv1", "")), "POST",
         "/api/reviews/rv1/response", {}, Json(R"({"response":""})")},
        {"TundoTrustApi", "voteReviewHelpful", CALL(trust.voteReviewHelpful("rv1", true)), "POST",
         "/api/reviews/rv1/helpful", {}, Json(R"({"helpful":true})")},
        {"TundoTrustApi", "voteReviewHelpful", CALL(trust.voteReviewHelpful("rv1", false)), "POST",
         "/api/reviews/rv1/helpful", {}, Json(R"({"helpful":false})")},
        {"TundoTrustApi", "addReviewMedia", CALL(trust.addReviewMedia("rv1", "photo1.jpg", "image/jpeg", "\xff\xd8J")),
         "POST", "/api/reviews/rv1/media", {}, FilePart("file", "photo1.jpg", "image/jpeg", "\xff\xd8J")},
        {"TundoTrustApi", "updateReview",
         CALL(trust.updateReview("rv1", CreateReviewRequest{3, "Edited", ReviewAttributes{5, 4, 3, 2}, nullopt})),
         "PATCH", "/api/reviews/rv1", {},
         Json(R"({"rating":3,"comment":"Edited",
                  "attributes":{"communication":5,"punctuality":4,"quality":3,"value":2}})")},
        {"TundoTrustApi", "updateReview",
         CALL(trust.updateReview("rv/1", std::map<std::string, std::int64_t>{{"rating", 2}})), "PATCH",
         "/api/reviews/rv%2F1", {}, Json(R"({"rating":2})")},
        {"TundoTrustApi", "createVouchRequest",
         CALL(trust.createVouchRequest({{"target_user_id", "u2"}, {"message", "Please vouch"}})), "POST",
         "/api/vouches/requests", {}, Json(R"({"target_user_id":"u2","message":"Please vouch"})")},
        {"TundoTrustApi", "createVouchRequest", CALL(trust.createVouchRequest({})), "POST", "/api/vouches/requests", {},
         Json("{}")},

        // Reports and tips.
        {"TundoReportsApi", "createReport",
         CALL(reports.createReport(
             {{"target_type", "user"}, {"target_id", "u1"}, {"reason", "inappropriate"}, {"details", ""}})),
         "POST", "/api/reports", {},
         Json(R"({"target_type":"user","target_id":"u1","reason":"inappropriate","details":""})")},
        {"TundoTipsApi", "randomTip", CALL(tips.randomTip()), "GET", "/api/tips/random"},
};

} // namespace

// The arguments are the name of the suite, the type whose members the calls use, and the table.
// The row type above is already bound to this `Apis`, so a table written for another struct would
// not compile here. New rows need no change to this line. An operation may have several rows, for
// example `respond` with `true` and with `false`, and each of them states a complete request of
// its own.
TUNDO_OPERATION_TABLE_TESTS(SocialApiOperations, Apis, operationRows);

// Has a suite name of its own, because gtest reports a failure when tests with different fixture
// classes share one suite. It makes no API call and looks only at the rows, so it can fail while
// every single request is still correct, for example after an operation was added without a row.
TEST(SocialApiOperationRows, EveryOperationOfTheTableHasRowsInItsOrder) {
    // These texts must equal the first field of the rows letter for letter; nothing ties them to
    // the class names at compile time, so a renamed class has to be changed here and in its rows
    // by hand. They stand in the order in which the table takes up the APIs, from the community
    // rows down to the single row for tips. An API with just one row, like claims or reports,
    // still needs its entry.
    const std::string_view apis[] = {
        "TundoCommunityApi", "TundoCirclesApi", "TundoClaimsApi", "TundoFriendsApi", "TundoNeighborhoodsApi",
        "TundoTeamsApi", "TundoTrustApi", "TundoReportsApi", "TundoTipsApi",
    };
    // Compares the table with the operations known for the named APIs. Rows of one operation stand
    // next to each other, like the four for `listPosts`, so put a further variant beside its
    // siblings and not at the end of the table. A row for a new operation belongs where that
    // operation comes in its interface.
    tundo::testing::expectRowsCoverOperations(operationRows, apis);
}
