#pragma once

// A screen that presents `content` as a sheet at once, as the screens that
// own a sheet do, and says whether it still does: "sheet open" under the
// sheet while it is up, "sheet closed" once it was dismissed (by the sheet
// itself or the user); `onDismiss` runs then.
//
//   auto ui = app.show(SheetHost([] { return View(RebookTaskPicker("h1", {})); }));

#include "Platform/UI/State.h"
#include "Platform/UI/View.h"

#include <functional>

namespace tundo::testing {

struct SheetHost : platform::ui::Component {
    explicit SheetHost(std::function<platform::ui::View()> content, std::function<void()> onDismiss = {})
        : content(std::move(content)), onDismiss(std::move(onDismiss)) {}

    std::function<platform::ui::View()> content;
    std::function<void()> onDismiss;
    platform::ui::State<bool> shown{true};

    platform::ui::View body() override {
        return platform::ui::Text(*shown ? "sheet open" : "sheet closed").sheet(shown.binding(), content, onDismiss);
    }
};

} // namespace tundo::testing
