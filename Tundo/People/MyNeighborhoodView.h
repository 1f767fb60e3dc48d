#pragma once

// The user's own neighbourhood (Route::myNeighborhood()): its name and place,
// three activity figures, the top helpers, leaving it after a confirmation
// and a link to choose another. Reloads on every tundoNeighborhoodChanged
// while shown. State and calls live in MyNeighborhoodViewModel.

#include "Platform/UI/State.h"
#include "Tundo/People/MyNeighborhoodViewModel.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct MyNeighborhoodView : platform::ui::Component {
    using Model = std::shared_ptr<MyNeighborhoodViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<MyNeighborhoodViewModel> model;

    MyNeighborhoodView() = default;

    platform::ui::View body() override;

    // The present values among city, region and country, joined with ", ".
    static std::string placeLine(const NeighborhoodDocument& neighborhood);

private:
    platform::ui::View content(const Model& m, const NeighborhoodDocument& neighborhood);
    platform::ui::View stat(const platform::ui::LocalizedString& label, std::optional<std::int64_t> value);
    platform::ui::View emptyView(const Model& m);
    static platform::ui::View browseAllLink();
    platform::ui::View leaderRow(int rank, const NeighborhoodLeaderDoc& leader);
};

} // namespace tundo
