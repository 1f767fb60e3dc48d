#include "Tundo/People/NeighborhoodViewModel.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/People/NeighborhoodPicking.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using platform::Task;
using platform::ui::L;

Task<void> NeighborhoodViewModel::loadAll() {
    auto self = shared_from_this();
    auto answer = co_await screenCall(services->neighborhoodsApi->listNeighborhoods(50),
                                      {.busy = isLoading, .failure = message, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) co_return;
    results = answer->neighborhoods.value_or(std::vector<NeighborhoodDocument>{});
    message = std::nullopt;
}

void NeighborhoodViewModel::queryChanged(std::string text) {
    searchTask_.cancel();
    searchTask_ = platform::spawn([self = shared_from_this(), text = std::move(text)]() -> Task<void> { co_await self->search(text); });
}

Task<void> NeighborhoodViewModel::search(std::string text) {
    auto self = shared_from_this();
    try {
        co_await platform::sleepFor(debounce);
    } catch (const platform::CancellationError&) {
    }
    if ((co_await platform::currentContext()).isCancelled()) co_return;
    if (characterCount(text) < 2) {
        co_await loadAll();
        co_return;
    }
    // A search superseded by a newer keystroke never shows its answer or its error.
    auto answer = co_await screenCall(services->neighborhoodsApi->searchNeighborhoods(text, "", 20),
                                      {.failure = message, .whenCancelled = WhenCancelled::carryOn});
    if (!answer || (co_await platform::currentContext()).isCancelled()) co_return;
    results = answer->neighborhoods.value_or(std::vector<NeighborhoodDocument>{});
    message = std::nullopt;
}

Task<void> NeighborhoodViewModel::locateMe() {
    co_await locateNearestNeighborhood(*this, oneShotLocation_, message);
}

Task<void> NeighborhoodViewModel::select(NeighborhoodDocument neighborhood) {
    if (!neighborhood.id) co_return;
    co_await chooseNeighborhood(*this, *neighborhood.id, message, [this] {
        if (dismiss) dismiss();
    });
}

} // namespace tundo
