#pragma once

// A helper's public profile (Route::helperProfile(helperId)): identity,
// terms, trust and statistics, the bookable week, the direct offer, and the
// ways to message, befriend, save, book, rebook, vouch for or report the
// helper. State and calls live in HelperProfileViewModel.

#include "Platform/UI/State.h"
#include "Tundo/Helpers/HelperProfileViewModel.h"

#include <memory>
#include <string>

namespace tundo {

class AppServices;
class NavigationPathHolder;

struct HelperProfileView : platform::ui::Component {
    using Model = std::shared_ptr<HelperProfileViewModel>;

    std::string helperId;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<NavigationPathHolder> pathHolder;
    platform::ui::StateObject<HelperProfileViewModel> model;

    explicit HelperProfileView(std::string helperId);

    platform::ui::View body() override;

    // The two looks of the profile's full-width buttons.
    static platform::ui::View filledLook(platform::ui::View label);
    static platform::ui::View outlineLook(platform::ui::View label);

private:
    platform::ui::View optionsMenu(const Model& m);
    platform::ui::View errorBlock(const Model& m);
    platform::ui::View profile(const Model& m, const HelperDocument& helper);
    platform::ui::View presentSheets(const platform::ui::View& page, const Model& m);
    // Identity, trust, skills and statistics.
    platform::ui::View header(const HelperDocument& helper);
    platform::ui::View avatar(const HelperDocument& helper);
    platform::ui::View statsSection(const Model& m, const HelperDocument& helper);
    platform::ui::View aboutSection(const std::string& bio);
    platform::ui::View skillsSection(const HelperDocument& helper);
    platform::ui::View trustSection(const Model& m);
    static platform::ui::View trustPill(const platform::ui::LocalizedString& title, bool isOn);
    static platform::ui::View statTile(const platform::ui::LocalizedString& title, const std::string& value);
    static platform::ui::View skillChip(const std::string& skill);
    // Friend and preferred-helper actions.
    platform::ui::View friendButton(const Model& m);
    platform::ui::View preferredButton(const Model& m);
    // Hiring.
    platform::ui::View hireCard(const Model& m, const HelperDocument& helper);
    platform::ui::View scheduleCard(const Model& m);
    platform::ui::View sendOfferCard(const Model& m);
};

} // namespace tundo
