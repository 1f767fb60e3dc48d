#pragma once

// The privacy policy: a header and twelve titled cards, all built-in
// localised texts. No state, no load, no links.

#include "Platform/UI/UI.h"

namespace tundo {

struct PrivacyPolicyView : platform::ui::Component {
    platform::ui::View body() override;
};

} // namespace tundo
