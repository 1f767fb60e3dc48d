#pragma once

// One comment of a post's comment list: an initial avatar, the author, the
// time as the server sent it, the body, six reaction chips and Reply (top
// level only) with Delete on the user's own comment or Report on any other.
// It keeps no state and calls nothing: every tap goes to the screen.

#include "Platform/UI/View.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <functional>
#include <string>

namespace tundo {

struct CommunityCommentRow {
    CommunityComment comment;
    std::function<void(const std::string& slug)> onReact;
    std::function<void()> onReply;
    std::function<void()> onDelete;
    std::function<void()> onReport;
    bool isOwner = false;

    static constexpr double replyIndent = 24;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
