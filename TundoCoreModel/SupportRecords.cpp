/*
 * Instantiates the record definitions for support tickets, replies and their envelopes.
 */
#include "TundoCoreModel/SupportRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(SupportTicket, SupportReply, SupportTicketsEnvelope, SupportTicketThread)

}  // namespace tundo
