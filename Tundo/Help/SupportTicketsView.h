#pragma once

// The user's support requests, one card each with the unread mark, the
// title, the last activity and the status; a card opens the request's thread.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/SupportRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct SupportTicketsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<SupportTicket>> tickets;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

private:
    platform::Task<void> load();
    platform::ui::View emptyState() const;
};

} // namespace tundo
