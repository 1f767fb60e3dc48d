#pragma once

// The helpers the user saved (Route::savedHelpers()), each with a private
// note: open a helper's profile, promote them to the preferred helpers, add
// or edit the note in place, or remove them after a confirmation. The top
// bar links to the preferred helpers. State and calls live in
// SavedHelpersViewModel.

#include "Platform/UI/State.h"
#include "Tundo/Helpers/SavedHelpersViewModel.h"

#include <memory>

namespace tundo {

class AppServices;

// The 48-point circular picture of a saved or preferred helper; a plain
// circle while it loads, when it fails and without a usable URL.
platform::ui::View savedHelperAvatar(const UserDocument& helper);

struct SavedHelpersView : platform::ui::Component {
    using Model = std::shared_ptr<SavedHelpersViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<SavedHelpersViewModel> model;

    SavedHelpersView() = default;

    platform::ui::View body() override;

private:
    platform::ui::View content(const Model& m);
    platform::ui::View savedCard(const Model& m, const UserDocument& helper);
    platform::ui::View optionsMenu(const Model& m, const std::string& key);
    platform::ui::View noteEditor(const Model& m, const std::string& key);
    platform::ui::View statsLine(const UserDocument& helper);
};

} // namespace tundo
