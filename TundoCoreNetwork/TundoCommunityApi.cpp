#include "TundoCoreNetwork/TundoCommunityApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

// Feed, posts and drafts.

// Comments.

// Reactions.

// Event RSVPs.

// Polls.

// Tags.

// Search.

// Saved posts.

// Mutes.

// User pages.

// Post images.

// Moderation.

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Community.h"
#undef TUNDO_OPERATION

}  // namespace tundo
