#include "Tundo/People/NeighborhoodSelectorViewModel.h"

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

Task<void> NeighborhoodSelectorViewModel::performSearch(std::string text) {
    auto self = shared_from_this();
    const std::string trimmed(trimmingWhitespaceAndNewlines(text));
    auto api = services->neighborhoodsApi;
    // A search cut short by the next keystroke (or by leaving) leaves the error line alone.
    auto answer = co_await screenCall(characterCount(trimmed) < 2 ? api->listNeighborhoods(100)
                                                                  : api->searchNeighborhoods(trimmed, "", 50),
                                      {.busy = isLoading, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) co_return;
    results = answer->neighborhoods.value_or(std::vector<NeighborhoodDocument>{});
    errorMessage = std::nullopt;
}

void NeighborhoodSelectorViewModel::queryChanged(std::string text) {
    searchTask_.cancel();
    searchTask_ = platform::spawn([self = shared_from_this(), text = std::move(text)]() -> Task<void> {
        try {
            co_await platform::sleepFor(debounce);
        } catch (const platform::CancellationError&) {
        }
        co_await platform::checkCancellation();
        co_await self->performSearch(text);
    });
}

Task<void> NeighborhoodSelectorViewModel::locateMe() {
    co_await locateNearestNeighborhood(*this, oneShotLocation_, errorMessage);
}

Task<void> NeighborhoodSelectorViewModel::select(NeighborhoodDocument neighborhood) {
    if (!neighborhood.id || *isSaving) co_return;
    co_await chooseNeighborhood(*this, *neighborhood.id, errorMessage, [this] {
        errorMessage = std::nullopt;
        didSelect = true;
    });
}

} // namespace tundo
