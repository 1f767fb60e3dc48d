#pragma once

// Presents a sheet over a plain screen, as its presenter would, so a test
// sees the sheet close itself.

#include "Platform/UI/UI.h"

#include <functional>

namespace tundo::testing {

struct SheetHost : platform::ui::Component {
    std::function<platform::ui::View()> sheet;
    platform::ui::State<bool> shown{true};

    explicit SheetHost(std::function<platform::ui::View()> sheet) : sheet(std::move(sheet)) {}

    platform::ui::View body() override { return platform::ui::Text("presenter").sheet(shown.binding(), sheet); }
};

} // namespace tundo::testing
