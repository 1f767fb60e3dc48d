#pragma once

// A one-slot mailbox for a route to open once the user is signed in: opened
// links, push taps and the assistant's shortcuts drop it here, the root view
// opens it and empties the slot. A newer route replaces one not yet opened.
// One instance per process, main loop only, never saved.
//
// pending.sink() gives a new observer the current value, then every value
// being assigned, before the slot holds it.

#include "Platform/Runtime/Published.h"
#include "Tundo/Shell/Route.h"

#include <optional>

namespace tundo {

class DeepLinkRouter : public platform::ObservableObject {
public:
    platform::Published<std::optional<Route>> pending{this, std::nullopt};
};

} // namespace tundo
