#pragma once

// The client of the server's support domain: the user's tickets, one ticket
// with its replies, and a follow-up reply. Tickets are opened elsewhere.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/SupportRecords.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoSupportApi {
public:
    virtual ~TundoSupportApi() = default;

    // The first page, as the server pages it; no later page can be asked for.
    virtual platform::Task<SupportTicketsEnvelope> listTickets() = 0;
    virtual platform::Task<SupportTicketThread> getTicket(std::string ticketId) = 0;
    virtual platform::Task<MutationStatus> replyToTicket(std::string ticketId, std::string message) = 0;
};

class TundoSupportApiImpl final : public TundoSupportApi {
public:
    explicit TundoSupportApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<SupportTicketsEnvelope> listTickets() override;
    platform::Task<SupportTicketThread> getTicket(std::string ticketId) override;
    platform::Task<MutationStatus> replyToTicket(std::string ticketId, std::string message) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
