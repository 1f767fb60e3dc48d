#pragma once

// The support hub: a short menu that leads to the help centre, feedback, the
// user's support requests and the three legal pages. It loads nothing.

#include "Platform/UI/UI.h"

namespace tundo {

class AppServices;

struct SupportView : platform::ui::Component {
    // Read by nothing here; the screen sits among the signed-in screens.
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::View body() override;
};

} // namespace tundo
