#pragma once

// Choosing the active neighbourhood (Route::neighborhoodSelector(showSkip)):
// "Use my location", a debounced search and the server's list; tapping a row
// makes it active, and once the server has confirmed, the screen closes.
// With showSkip, "Skip for now" closes it without a choice. State and calls
// live in NeighborhoodSelectorViewModel.

#include "Platform/UI/State.h"
#include "Tundo/People/NeighborhoodSelectorViewModel.h"

#include <functional>
#include <memory>
#include <string>

namespace tundo {

class AppServices;

struct NeighborhoodSelectorView : platform::ui::Component {
    using Model = std::shared_ptr<NeighborhoodSelectorViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    bool showSkip = false;
    platform::ui::StateObject<NeighborhoodSelectorViewModel> model;

    explicit NeighborhoodSelectorView(bool showSkip = false) : showSkip(showSkip) {}

    platform::ui::View body() override;

    // The city, then the region, each when present and not empty, joined with ", ".
    static std::string placeLine(const NeighborhoodDocument& neighborhood);
    // The bordered "Use my location" button of both neighbourhood screens.
    static platform::ui::View locateButton(bool isLocating, bool disabled, std::function<void()> action);

private:
    platform::ui::View content(const Model& m);
    platform::ui::View row(const Model& m, const NeighborhoodDocument& neighborhood);
};

} // namespace tundo
