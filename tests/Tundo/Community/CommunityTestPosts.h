#pragma once

// Community posts for tests, written as the server sends them: every field
// the record needs, and the test's own on top (a later key wins).

#include <string>

namespace tundo::testing {

// `extra`: more members of the post object, without braces: R"("title": "Hi")".
inline std::string communityPostJson(const std::string& id, const std::string& extra = "") {
    std::string json = R"({"id": ")" + id + R"(", "category": "discussion", "images": [], "tags": [], "mentions": [],
        "pinned_by_author": false, "reaction_counts": {}, "comment_count": 0, "rsvp_going_count": 0,
        "rsvp_interested_count": 0, "view_count": 0, "status": "published", "my_poll_vote": [], "is_saved": false)";
    if (!extra.empty()) json += ", " + extra;
    return json + "}";
}

inline std::string communityCommentJson(const std::string& id, const std::string& extra = "") {
    std::string json = R"({"id": ")" + id + R"(", "reaction_counts": {}, "status": "published")";
    if (!extra.empty()) json += ", " + extra;
    return json + "}";
}

} // namespace tundo::testing
