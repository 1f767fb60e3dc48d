#pragma once

// The terms of service: a header and nineteen numbered section cards, all
// built-in localised texts. No state, no load, no links.

#include "Platform/UI/UI.h"

namespace tundo {

struct TermsView : platform::ui::Component {
    platform::ui::View body() override;
};

} // namespace tundo
