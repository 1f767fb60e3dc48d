/*
 * Loads the posts of one tag and keeps the list, its cursor and the user's id for the screen.
 * appear() looks up the user and then calls load(), which replaces the list with the first page;
 * loadMore() appends the page at the cursor. Both page calls report failures through the same
 * error field.
 */
#include "Tundo/Community/CommunityTagFeedViewModel.h"

#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <set>

namespace tundo {

using platform::Task;
using platform::ui::L;

Task<void> CommunityTagFeedViewModel::appear() {
    // Awaited first so that the id, if found, is there when the rows are built. An empty answer
    // doesn't hold back the posts.
    co_await loadCurrentUser();
    co_await load();
}

Task<void> CommunityTagFeedViewModel::loadCurrentUser() {
    if (currentUserId->has_value()) co_return;
    auto api = services;
    auto me = co_await screenCall(api->usersApi->getMe(), {.whenCancelled = WhenCancelled::carryOn});
    // Falls back to userId when id is empty. If both are, the id stays unset and the next
    // appearance asks again.
    if (me) currentUserId = me->user.id ? me->user.id : me->user.userId;
}


Task<void> CommunityTagFeedViewModel::load() {
    error = std::nullopt;
    auto api = services;
    auto page = co_await screenCall(api->communityApi->postsForTag(tag, std::nullopt, pageSize),
                                    {.busy = isLoading,
                                     .failure = error,
                                     .whenCancelled = WhenCancelled::carryOn,
                                     .otherwise = communityActionFailed()});
    // Without a page the earlier posts and cursor remain, so a failed refresh doesn't empty the
    // screen.
    if (!page) co_return;
    posts = std::move(page->posts);
    nextCursor = std::move(page->nextCursor);
}


Task<void> CommunityTagFeedViewModel::loadMore() {
    // The flag isn't set here but handed to screenCall as its busy marker.
    if (!nextCursor->has_value() || pageInFlight_) co_return;
    auto api = services;
    auto page = co_await screenCall(api->communityApi->postsForTag(tag, **nextCursor, pageSize),
                                    {.busy = pageInFlight_,
                                     .failure = error,
                                     .whenCancelled = WhenCancelled::carryOn,
                                     .otherwise = communityActionFailed()});
    if (!page) co_return;
    // Skips ids already listed or repeated within the page: with a, b listed, a page of b, c, c
    // adds one c. The cursor moves on even if nothing was added.
    posts.mutate([&](std::vector<CommunityPost>& list) {
        std::set<std::string> listed;
        for (const auto& post : list) listed.insert(post.id);
        for (auto& post : page->posts)
            if (listed.insert(post.id).second) list.push_back(std::move(post));
    });
    nextCursor = std::move(page->nextCursor);
}


Task<void> CommunityTagFeedViewModel::refreshOne(std::string postId) {
    // If no fresh post comes back, the list is left alone.
    if (auto fresh = co_await fetchFreshPost(services, std::move(postId)))
        posts.mutate([&](std::vector<CommunityPost>& list) { replacePost(list, *fresh); });
}

} // namespace tundo
