#pragma once

// "Find helpers" (Route::helpers()): the helper directory with its role
// chips, search bar, filter sheet and paged list of helper rows, each opening
// the helper's public profile. State and calls live in HelperListViewModel.

#include "Platform/UI/State.h"
#include "Tundo/Helpers/HelperListViewModel.h"

#include <memory>

namespace tundo {

class AppServices;

struct HelperListView : platform::ui::Component {
    using RoleFilter = HelperRoleFilter;
    using SortOption = HelperSortOption;
    using Model = std::shared_ptr<HelperListViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<HelperListViewModel> model;

    HelperListView() = default;

    platform::ui::View body() override;

private:
    platform::ui::View searchBar(const Model& m);
    platform::ui::View filterButton(const Model& m);
    platform::ui::View roleChips(const Model& m);
    platform::ui::View content(const Model& m);
    platform::ui::View list(const Model& m, const std::vector<UserDocument>& rows);
    platform::ui::View errorView(const Model& m);
    platform::ui::View emptyState(const Model& m);
    static platform::ui::View emptyStateCard(const std::string& systemImage, const platform::ui::LocalizedString& title,
                                             const platform::ui::LocalizedString& body);
    platform::ui::View filterSheet(const Model& m);
};

} // namespace tundo
