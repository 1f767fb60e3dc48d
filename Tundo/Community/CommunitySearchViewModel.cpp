/*
 * Runs community searches and keeps their results for the screen. queryChanged() and runSearch()
 * share one task handle, so starting either cancels the task before it, and both end in
 * search(true). search() takes a new loadGeneration, and loadMore() notes the current one; each
 * compares its number again after the network wait before it touches the list. refreshOne() swaps
 * a single post and takes no part in the numbering.
 */
#include "Tundo/Community/CommunitySearchViewModel.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityCommon.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using platform::Task;
using platform::ui::L;

void CommunitySearchViewModel::queryChanged() {
    searchTask_.cancel();
    searchTask_ = platform::spawn([self = shared_from_this()]() -> Task<void> {
        try {
            co_await platform::sleepFor(debounce);
        } catch (const platform::CancellationError&) {
        }
        // The catch above swallows a cancelled wait, so this check is what stops an outdated edit
        // from searching. With edits at 0 and 300 ms, the first task ends here and the second
        // searches at about 700 ms.
        co_await platform::checkCancellation();
        co_await self->search(true);
    });
}

void CommunitySearchViewModel::runSearch() {
    searchTask_.cancel();
    searchTask_ = platform::spawn([self = shared_from_this()]() -> Task<void> { co_await self->search(true); });
}

// With reset the old rows vanish at once; without it they stay until the answer replaces them or a
// failure empties them.
Task<void> CommunitySearchViewModel::search(bool reset) {
    if (reset) {
        posts = std::vector<CommunityPost>{};
        nextCursor = std::nullopt;
    }
    const std::int64_t number = ++loadGeneration;
    isSearching = true;
    errorMessage = std::nullopt;
    auto api = services;
    // A search is cancelled only by the start of the next one, which owns the screen.
    std::optional<std::string> failure;
    auto page = co_await screenCall(api->communityApi->search(*q, std::nullopt, std::nullopt, std::nullopt, pageSize),
                                    {.failure = failure,
                                     .whenCancelled = WhenCancelled::carryOn,
                                     .otherwise = L("community.search_failed", "Search failed. Please try again.")});
    // If search 5 starts while 4 waits, 4 leaves here without clearing isSearching, which now
    // belongs to 5.
    if (number != loadGeneration) co_return;
    if (page) {
        posts = std::move(page->posts);
        nextCursor = std::move(page->nextCursor);
        isSearching = false;
        co_return;
    }
    // A cancelled search can get past the number check, because queryChanged() cancels at once
    // while the next search takes its number only after the debounce.
    if (!failure) co_return;
    posts = std::vector<CommunityPost>{};
    nextCursor = std::nullopt;
    errorMessage = failure;
    isSearching = false;
}


Task<void> CommunitySearchViewModel::loadMore() {
    if (!nextCursor->has_value()) co_return;
    const std::int64_t number = loadGeneration;
    // Holding a generation instead of a flag means a page still loading for search 3 doesn't block
    // one for search 4.
    if (pageInFlight_ == number) co_return;
    pageInFlight_ = number;
    auto api = services;
    auto page = co_await screenCall(api->communityApi->search(*q, std::nullopt, std::nullopt, **nextCursor, pageSize),
                                    {.whenCancelled = WhenCancelled::carryOn});
    // Without a page the list and cursor stay as they were, so the same page can be asked for
    // again.
    if (page && number == loadGeneration) {
        posts.mutate([&](std::vector<CommunityPost>& list) { list.insert(list.end(), page->posts.begin(), page->posts.end()); });
        nextCursor = std::move(page->nextCursor);
    }
    // A late page of an older search must not clear the mark set by a newer one.
    if (pageInFlight_ == number) pageInFlight_ = std::nullopt;
}


Task<void> CommunitySearchViewModel::refreshOne(std::string postId) {
    if (auto fresh = co_await fetchFreshPost(services, std::move(postId)))
        posts.mutate([&](std::vector<CommunityPost>& list) { replacePost(list, *fresh); });
}

} // namespace tundo
