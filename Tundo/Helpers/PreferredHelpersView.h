#pragma once

// The user's preferred helpers beside the server's suggestions
// (Route::preferredHelpers()): remove a preferred helper or add a suggestion
// with one tap; a helper's avatar or name opens their profile. State and
// calls live in PreferredHelpersViewModel.

#include "Platform/UI/State.h"
#include "Tundo/Helpers/PreferredHelpersViewModel.h"

#include <memory>

namespace tundo {

class AppServices;

struct PreferredHelpersView : platform::ui::Component {
    using Model = std::shared_ptr<PreferredHelpersViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<PreferredHelpersViewModel> model;

    PreferredHelpersView() = default;

    platform::ui::View body() override;

private:
    platform::ui::View content(const Model& m);
    platform::ui::View cards(const Model& m, const std::vector<UserDocument>& list, bool isPreferred);
    platform::ui::View preferredCard(const Model& m, const UserDocument& helper, bool isPreferred);
};

} // namespace tundo
