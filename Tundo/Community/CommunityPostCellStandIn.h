#pragma once

// A plain post cell (author, title, body, comment count) that community
// search and the tag feed draw. It makes no server calls of its own, so it
// never reports a change.

#include "Platform/UI/View.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

platform::ui::View communityPostCellStandIn(const CommunityPost& post, const std::optional<std::string>& currentUserId,
                                            std::function<void()> onOpen, std::function<void()> onChanged);

} // namespace tundo
