#pragma once

// The second screen for choosing the active neighbourhood (Route::neighborhood(),
// the home screen's prompt): "Use my location", a search and the server's
// list as plain rows; a confirmed choice closes the screen. State and calls
// live in NeighborhoodViewModel.

#include "Platform/UI/State.h"
#include "Tundo/People/NeighborhoodViewModel.h"

#include <memory>

namespace tundo {

class AppServices;

struct NeighborhoodView : platform::ui::Component {
    using Model = std::shared_ptr<NeighborhoodViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::StateObject<NeighborhoodViewModel> model;

    NeighborhoodView() = default;

    platform::ui::View body() override;

private:
    platform::ui::View row(const Model& m, const NeighborhoodDocument& neighborhood);
};

} // namespace tundo
