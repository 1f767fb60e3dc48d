/*
 * Fetches two lists in parallel, then keeps them in step with the server by editing them locally
 * after each accepted change. The three coroutines share the published lists and messages and hand
 * errorMessage to screenCall, going on only when it yields a result. Each takes its own copy of
 * the services pointer before it suspends.
 */
#include "Tundo/Helpers/PreferredHelpersViewModel.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"

#include <algorithm>

namespace tundo {

using platform::AsyncLet;
using platform::Task;
using platform::ui::L;

Task<void> PreferredHelpersViewModel::load() {
    isLoading = true;
    auto api = services;
    // The user's preferred helpers, then the suggestions asked for beside them.
    auto read = [this, api]() -> Task<void> {
        // Started before the first await, so that the two requests overlap instead of queueing.
        auto suggested = co_await AsyncLet<HelpersEnvelope>::start(api->helpersApi->suggestPreferred());
        auto mine = co_await screenCall(api->helpersApi->listPreferred(), {.failure = errorMessage});
        if (!mine) {
            suggested.cancel();  // its answer is never used
            co_return;
        }
        auto others = co_await screenCall(suggested.value(), {.failure = errorMessage});
        if (!others) co_return;
        preferred = mine->helpers.value_or(std::vector<UserDocument>{});
        suggestions = others->helpers.value_or(std::vector<UserDocument>{});
        errorMessage = std::nullopt;
    };
    // read has to outlive this await: the captures of a lambda coroutine live in the lambda
    // object, not in the coroutine's frame.
    co_await screenCall(read(), {.busy = isLoading});
}


Task<void> PreferredHelpersViewModel::promote(std::string helperKey) {
    auto api = services;
    if (!co_await screenCall(api->helpersApi->addPreferred(helperKey), {.failure = errorMessage})) co_return;
    // Looked up after the await, so a helper that an earlier promote has already moved is not
    // found and not added twice.
    const auto& list = *suggestions;
    auto found = std::find_if(list.begin(), list.end(), [&](const UserDocument& h) { return HelperFormatting::hasKey(h, helperKey); });
    if (found != list.end()) {
        // Copied first, since the erase below invalidates found.
        const UserDocument moved = *found;
        suggestions.mutate([&](std::vector<UserDocument>& s) { std::erase_if(s, [&](const UserDocument& h) { return HelperFormatting::hasKey(h, helperKey); }); });
        preferred.mutate([&](std::vector<UserDocument>& p) { p.push_back(moved); });
    }
    statusMessage = L("saved_helpers.status_added_preferred", "Added to preferred").resolve();
}

Task<void> PreferredHelpersViewModel::demote(std::string helperKey) {
    auto api = services;
    if (!co_await screenCall(api->helpersApi->removePreferred(helperKey), {.failure = errorMessage})) co_return;
    // The helper is not put back among the suggestions; load() is what refills them.
    preferred.mutate([&](std::vector<UserDocument>& p) { std::erase_if(p, [&](const UserDocument& h) { return HelperFormatting::hasKey(h, helperKey); }); });
    statusMessage = L("saved_helpers.status_removed_preferred", "Removed from preferred").resolve();
}

} // namespace tundo
