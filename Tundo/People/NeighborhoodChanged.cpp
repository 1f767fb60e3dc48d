/*
 * Posts the notice by name alone, so listeners must fetch the new state themselves.
 */
#include "Tundo/People/NeighborhoodChanged.h"

#include "Platform/Runtime/NotificationCenter.h"

namespace tundo {

void postNeighborhoodChanged() {
    platform::NotificationCenter::defaultCenter().post(tundoNeighborhoodChanged);
}

} // namespace tundo
