/*
 * Turns coordinates into a short display name by asking the location client and joining the parts
 * of its answer.
 */
#include "Tundo/App/PlaceNaming.h"

#include "Tundo/App/AppServices.h"
#include "TundoCoreNetwork/TundoLocationApi.h"

namespace tundo {

platform::PlaceNamer placeNamer(std::shared_ptr<AppServices> services) {
    return [services](platform::LocationCoordinate at) -> platform::Task<std::string> {
        LocationResolveRequest request;
        request.lat = at.latitude;
        request.lng = at.longitude;
        LocationResolveResponse area = co_await services->locationApi->resolveLocation(std::move(request));
        std::string name;
        auto add = [&name](const std::optional<std::string>& part) {
            if (!part || part->empty()) return;
            if (!name.empty()) name += ", ";
            name += *part;
        };
        add(area.neighborhoodName);
        add(area.city);
        // The postal code stands in only when neighbourhood and city are both missing or empty:
        // "Old Town" and "Springfield" give "Old Town, Springfield". With no part at all the name
        // is empty.
        if (name.empty()) add(area.postalCode);
        co_return name;
    };
}

} // namespace tundo
