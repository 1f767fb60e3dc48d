#pragma once

// Searching the community's posts by text (Route::communitySearch()): a
// debounced field, pages of results as the shared post cells, each opening
// the post. State and calls live in CommunitySearchViewModel.

#include "Platform/UI/State.h"
#include "Tundo/Community/CommunitySearchViewModel.h"

#include <memory>

namespace tundo {

class AppServices;

struct CommunitySearchView : platform::ui::Component {
    using Model = std::shared_ptr<CommunitySearchViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<CommunitySearchViewModel> model;

    CommunitySearchView() = default;

    platform::ui::View body() override;

private:
    platform::ui::View content(const Model& m);
};

} // namespace tundo
