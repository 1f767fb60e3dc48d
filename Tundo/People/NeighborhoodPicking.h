#pragma once

// What both neighbourhood pickers do: find the neighbourhood nearest the
// device, and make one the user's active neighbourhood.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/Localization.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;
class OneShotLocation;

// One position fix, then the server's nearest neighbourhood; none when it
// knows none near. Throws the location's or the server's failure.
platform::Task<std::optional<NeighborhoodDocument>> nearestNeighborhood(std::shared_ptr<AppServices> services,
                                                                        OneShotLocation& location);

// Sends the choice and, once the server has taken it, tells the app.
platform::Task<void> makeActiveNeighborhood(std::shared_ptr<AppServices> services, std::string neighborhoodId);

// "Locate me" of a picker model: one at a time; the nearest neighbourhood goes
// to the model's select(), a failure or none nearby to `message`.
template <class Model>
platform::Task<void> locateNearestNeighborhood(Model& model, OneShotLocation& location,
                                               platform::Published<std::optional<std::string>>& message) {
    if (*model.isLocating) co_return;
    auto keep = model.shared_from_this();
    // Locating lasts until the nearest one is selected.
    model.isLocating = true;
    auto nearest = co_await screenCall(nearestNeighborhood(model.services, location),
                                       {.failure = message, .whenCancelled = WhenCancelled::carryOn});
    if (nearest && *nearest) co_await model.select(**nearest);
    else if (nearest) message = platform::ui::L("neighborhood.error_none_nearby", "No neighborhood found near you.").resolve();
    model.isLocating = false;
}

// A picker model's choice, while `isSaving`: a failure goes to `message`,
// else `onChosen` runs before saving ends.
template <class Model, class Chosen>
platform::Task<void> chooseNeighborhood(Model& model, std::string neighborhoodId,
                                        platform::Published<std::optional<std::string>>& message, Chosen onChosen) {
    auto keep = model.shared_from_this();
    model.isSaving = true;
    if (co_await screenCall(makeActiveNeighborhood(model.services, std::move(neighborhoodId)),
                            {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        onChosen();
    model.isSaving = false;
}

} // namespace tundo
