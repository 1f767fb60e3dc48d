#include "TundoCoreNetwork/TundoSupportApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"
#include "TundoCoreNetwork/StringMapBody.h"

namespace tundo {

using platform::Task;
using Impl = TundoSupportApiImpl;

Task<SupportTicketsEnvelope> Impl::listTickets() {
    return client->getEnvelope<SupportTicketsEnvelope>("/api/support/tickets");
}

Task<SupportTicketThread> Impl::getTicket(std::string ticketId) {
    return client->getEnvelope<SupportTicketThread>(apiPath("/api/support/tickets/{}", ticketId));
}

Task<MutationStatus> Impl::replyToTicket(std::string ticketId, std::string message) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/support/tickets/{}/reply", ticketId),
                                                StringMapBody{{"message", std::move(message)}});
}

}  // namespace tundo
