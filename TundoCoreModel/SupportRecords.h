#pragma once
// The user's support requests ("tickets") and the replies in each request's
// conversation with support. Timestamps stay the server's ISO-8601 text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// One support request; its identity in lists is `id`, which the detail and
// reply operations append to their paths.
struct SupportTicket {
    std::optional<std::string> id;
    std::optional<std::string> subject;
    std::optional<std::string> type;
    std::optional<std::string> status;
    std::optional<std::string> message;
    std::optional<std::string> resolution;
    std::optional<std::string> createdAt;
    std::optional<std::string> updatedAt;
    std::optional<std::string> lastReplyAt;
    std::optional<bool> unread;

    TUNDO_RECORD(SupportTicket, id, subject, type, status, message, resolution, createdAt, updatedAt, lastReplyAt,
                 unread)
};

// One message of a request's conversation; its identity in lists is `id`.
// An `author` of "support" (in any case) marks a reply from support.
struct SupportReply {
    std::optional<std::string> id;
    std::optional<std::string> author;
    std::optional<std::string> message;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(SupportReply, id, author, message, createdAt)
};

struct SupportTicketsEnvelope {
    std::optional<std::vector<SupportTicket>> tickets;
    std::optional<std::int64_t> page;
    std::optional<std::int64_t> perPage;
    std::optional<std::int64_t> total;

    TUNDO_RECORD(SupportTicketsEnvelope, tickets, page, perPage, total)
};

struct SupportTicketThread {
    std::optional<SupportTicket> ticket;
    std::optional<std::vector<SupportReply>> replies;

    TUNDO_RECORD(SupportTicketThread, ticket, replies)
};

}  // namespace tundo
