#pragma once

// The shared post cell of the community feed, as community search and the
// tag feed show it. The feed's own cell (CommunityPostCellView) is not in the
// app yet; until it is, these screens draw a plain cell through this one
// function, so switching over touches nothing else. The stand-in makes no
// server calls of its own, so it never reports a change.

#include "Platform/UI/View.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

platform::ui::View communityPostCellStandIn(const CommunityPost& post, const std::optional<std::string>& currentUserId,
                                            std::function<void()> onOpen, std::function<void()> onChanged);

} // namespace tundo
