#pragma once

// The state and calls of the tag feed: the posts of one tag page by page,
// the signed-in user's id (fetched once) so that cells tell own posts apart,
// and a one-post refresh. Loads are not numbered; each applies its answer
// when it ends.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/CommunityRecords.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

class CommunityTagFeedViewModel : public platform::ObservableObject {
public:
    static constexpr std::int64_t pageSize = 30;

    explicit CommunityTagFeedViewModel(std::string tag = {}) : tag(std::move(tag)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;
    const std::string tag;

    platform::Published<std::vector<CommunityPost>> posts{this};
    platform::Published<std::optional<std::string>> currentUserId{this};
    platform::Published<std::optional<std::string>> nextCursor{this};
    platform::Published<bool> isLoading{this, false};
    platform::Published<std::optional<std::string>> error{this};

    // Each appearance: the user's id when unknown, then the first page.
    platform::Task<void> appear();
    platform::Task<void> load();
    // The page after nextCursor; a tap while one is on its way is ignored,
    // and posts already listed are not added again.
    platform::Task<void> loadMore();
    platform::Task<void> refreshOne(std::string postId);
    platform::Task<void> loadCurrentUser();

private:
    bool pageInFlight_ = false;
};

} // namespace tundo
