#pragma once

// Small JSON builders for the chat tests' scripted answers and realtime events.

#include <string>
#include <vector>

namespace tundo::testing::chat {

inline std::string message(const std::string& id, const std::string& from, const std::string& text,
                           const std::string& extra = "") {
    return R"({"_id":")" + id + R"(","conversation_id":"c1","from_user_id":")" + from + R"(","text":")" + text +
           R"(","created_at":"2024-05-01T14:03:00Z")" + (extra.empty() ? "" : "," + extra) + "}";
}

// The data of a messages answer; `me` empty leaves current_user_id out.
inline std::string thread(const std::vector<std::string>& messages, const std::string& me = "u1") {
    std::string list;
    for (const auto& m : messages) list += (list.empty() ? "" : ",") + m;
    return "{" + (me.empty() ? std::string() : R"("current_user_id":")" + me + R"(",)") + R"("messages":[)" + list + "]}";
}

inline std::string event(const std::string& conversation, const std::string& extra = "") {
    return R"({"conversation_id":")" + conversation + "\"" + (extra.empty() ? "" : "," + extra) + "}";
}

inline const char* messagesPath = "/api/chat/conversations/c1/messages";
inline const char* markReadPath = "/api/chat/conversations/c1/mark-read";

} // namespace tundo::testing::chat
