#pragma once

// A screen that presents one sheet at once, as the agreement actions hub
// does, and says whether it is still open.

#include "Platform/UI/UI.h"

#include <functional>

namespace tundo::testing {

struct SheetHost : platform::ui::Component {
    std::function<platform::ui::View()> make;
    platform::ui::State<bool> shown{true};

    explicit SheetHost(std::function<platform::ui::View()> make) : make(std::move(make)) {}

    platform::ui::View body() override {
        return platform::ui::Text(*shown ? "sheet open" : "sheet closed").sheet(shown.binding(), make);
    }
};

} // namespace tundo::testing
