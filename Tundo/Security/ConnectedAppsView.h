#pragma once

// The outside apps that hold access to the account; a swipe and a
// confirmation revoke one, then the list is loaded again.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AccountRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct ConnectedAppsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<ConnectedAppDoc>> apps;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<ConnectedAppDoc>> pendingRevoke;
    platform::ui::State<bool> isRevoking{false};

    platform::ui::View body() override;

    static platform::ui::LocalizedString revokeConfirmTitle(const ConnectedAppDoc& app);

private:
    platform::Task<void> load();
    platform::Task<void> revoke(ConnectedAppDoc app);
};

} // namespace tundo
