#pragma once

// The three community roles (Emergency Helper, Captain, Mentor): what each
// is, examples, its requirements, whether the helper holds it, and the one
// action each allows: opting into or out of the emergency role, applying
// for the captain role. Mentor is by invitation. The texts are the app's;
// the server gives only the helper's flags and statuses.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/HelperProfileRecords.h"
#include "TundoCoreModel/MutationStatus.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct HelperRolesView : platform::ui::Component {
    struct RoleSpec {
        std::string key;
        std::string title;
        std::string icon;
        std::string description;
        std::vector<std::string> examples;
        std::string insurance;
    };
    static const std::vector<RoleSpec>& roleTable();

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::optional<HelperRolesResponse>> roles;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isActing{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> statusMessage;

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> optInEmergency();
    platform::Task<void> optOutEmergency();
    platform::Task<void> applyCaptain();

    // The translation under `key`, else the fallback.
    static platform::ui::LocalizedString localizedRole(const std::string& key, const std::string& fallback);
    // "emergency-helper" -> "emergency".
    static std::string shortKey(const std::string& key);
    static bool isActive(const std::string& key, const std::optional<HelperRolesResponse>& roles);
    // The role's status text: its status, else "active" or "inactive" by its flag.
    static std::string statusText(const std::string& key, const std::optional<HelperRolesResponse>& roles);
    static platform::ui::Color statusColor(const std::string& status);

private:
    platform::ui::View content();
    platform::ui::View roleCard(const RoleSpec& role, bool active);
    platform::ui::View actionButton(const RoleSpec& role, bool active);
    platform::Task<void> act(platform::Task<MutationStatus> call, platform::ui::LocalizedString notice);
};

} // namespace tundo
