#pragma once

// The first screen of a signed-out user, the root of the signed-out stack:
// the brand, the two ways into the marketplace, the three steps of how it
// works, and the links to registration and sign-in. Stateless; every control
// pushes a route onto the signed-out stack.

#include "Platform/UI/UI.h"

namespace tundo {

struct WelcomeView : platform::ui::Component {
    platform::ui::View body() override;
};

} // namespace tundo
