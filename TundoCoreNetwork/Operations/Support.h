// The operations of TundoSupportApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// The first page, as the server pages it; no later page can be asked for.
TUNDO_OPERATION(Support, listTickets, (), ENVELOPE(SupportTicketsEnvelope), GET("/api/support/tickets"))
TUNDO_OPERATION(Support, getTicket, (std::string ticketId), ENVELOPE(SupportTicketThread),
                GET("/api/support/tickets/{}", ticketId))
TUNDO_OPERATION(Support, replyToTicket, (std::string ticketId, std::string message), ENVELOPE(MutationStatus),
                POST("/api/support/tickets/{}/reply", ticketId), BODY(StringMapBody, {"message", std::move(message)}))
