#pragma once

// Community records as the server sends them, for the screen tests: a post
// with every required key, and a page of posts.

#include <string>
#include <vector>

namespace tundo::testing {

// `extra` is added inside the object and starts with a comma.
inline std::string postJson(const std::string& id, const std::string& title, const std::string& extra = "") {
    return R"({"id": ")" + id + R"(", "title": ")" + title +
           R"(", "category": "discussion", "images": [], "tags": [], "mentions": [], "pinned_by_author": false,)"
           R"( "reaction_counts": {}, "comment_count": 0, "rsvp_going_count": 0, "rsvp_interested_count": 0, "view_count": 0,)"
           R"( "status": "published", "my_poll_vote": [], "is_saved": false)" +
           extra + "}";
}

inline std::string pageJson(const std::vector<std::string>& posts, const std::string& nextCursor = "") {
    std::string out;
    for (const auto& p : posts) out += (out.empty() ? "" : ",") + p;
    return R"({"posts": [)" + out + "]" + (nextCursor.empty() ? "" : R"(, "next_cursor": ")" + nextCursor + R"(")") + "}";
}

inline std::string detailJson(const std::string& post) { return R"({"post": )" + post + "}"; }

} // namespace tundo::testing
