/*
 * Finds a neighbourhood near the device and makes a chosen one active, catching no exceptions, so
 * a failure reaches the caller.
 */
#include "Tundo/People/NeighborhoodPicking.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/People/NeighborhoodChanged.h"
#include "Tundo/People/OneShotLocation.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using platform::Task;

// The location object is held by reference and must outlive the task. A missing or empty list
// gives nullopt.
Task<std::optional<NeighborhoodDocument>> nearestNeighborhood(std::shared_ptr<AppServices> services,
                                                              OneShotLocation& location) {
    const auto fix = co_await location.requestOnce();
    auto answer = co_await services->neighborhoodsApi->nearbyNeighborhoods(fix.latitude, fix.longitude, 1);
    if (answer.neighborhoods && !answer.neighborhoods->empty()) co_return answer.neighborhoods->front();
    co_return std::nullopt;
}

Task<void> makeActiveNeighborhood(std::shared_ptr<AppServices> services, std::string neighborhoodId) {
    co_await services->usersApi->setActiveNeighborhood(ActiveNeighborhoodRequest{std::move(neighborhoodId)});
    // Runs only after the awaited request returns; if that throws, no notice goes out.
    postNeighborhoodChanged();
}

} // namespace tundo
