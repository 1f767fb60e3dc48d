#pragma once

// One support request as a conversation: its header, the resolution once
// support has written one, the request as first sent, the replies as
// bubbles, and a composer for follow-ups. Reloads every 30 seconds while
// visible.

#include "Platform/UI/UI.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "TundoCoreModel/SupportRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct SupportTicketDetailView : platform::ui::Component {
    std::string ticketId;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<AssistantClearanceKey> assistantClearance;
    platform::ui::State<std::optional<SupportTicket>> ticket;
    platform::ui::State<std::vector<SupportReply>> replies;
    platform::ui::State<std::string> draft;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isSending{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    explicit SupportTicketDetailView(std::string ticketId) : ticketId(std::move(ticketId)) {}

    platform::ui::View body() override;

    // A reply is support's when its author, lower-cased, is exactly "support".
    static bool isFromSupport(const SupportReply& reply);

private:
    bool canSend() const;
    platform::Task<void> load();
    platform::Task<void> refreshLoop();
    platform::Task<void> send();
    platform::ui::View thread();
    platform::ui::View ticketBlocks(const SupportTicket& shown);
    platform::ui::View composer();
};

} // namespace tundo
