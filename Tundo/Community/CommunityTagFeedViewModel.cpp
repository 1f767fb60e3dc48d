#include "Tundo/Community/CommunityTagFeedViewModel.h"

#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Components/FailureMessage.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <set>

namespace tundo {

using platform::Task;
using platform::ui::L;

Task<void> CommunityTagFeedViewModel::appear() {
    co_await loadCurrentUser();
    co_await load();
}

Task<void> CommunityTagFeedViewModel::loadCurrentUser() {
    if (currentUserId->has_value()) co_return;
    auto api = services;
    try {
        auto user = (co_await api->usersApi->getMe()).user;
        currentUserId = user.id ? user.id : user.userId;
    } catch (...) {
    }
}

Task<void> CommunityTagFeedViewModel::load() {
    const auto context = co_await platform::currentContext();
    isLoading = true;
    error = std::nullopt;
    auto api = services;
    try {
        auto page = co_await api->communityApi->postsForTag(tag, std::nullopt, pageSize);
        posts = std::move(page.posts);
        nextCursor = std::move(page.nextCursor);
    } catch (...) {
        error = failureMessage(std::current_exception(), context, communityActionFailed());
    }
    isLoading = false;
}

Task<void> CommunityTagFeedViewModel::loadMore() {
    const auto context = co_await platform::currentContext();
    if (!nextCursor->has_value() || pageInFlight_) co_return;
    pageInFlight_ = true;
    auto api = services;
    try {
        auto page = co_await api->communityApi->postsForTag(tag, **nextCursor, pageSize);
        posts.mutate([&](std::vector<CommunityPost>& list) {
            std::set<std::string> listed;
            for (const auto& post : list) listed.insert(post.id);
            for (auto& post : page.posts)
                if (listed.insert(post.id).second) list.push_back(std::move(post));
        });
        nextCursor = std::move(page.nextCursor);
    } catch (...) {
        error = failureMessage(std::current_exception(), context, communityActionFailed());
    }
    pageInFlight_ = false;
}

Task<void> CommunityTagFeedViewModel::refreshOne(std::string postId) {
    if (auto fresh = co_await fetchFreshPost(services, std::move(postId)))
        posts.mutate([&](std::vector<CommunityPost>& list) { replacePost(list, *fresh); });
}

} // namespace tundo
