#pragma once

// The client of the server's e-mail domain, the signed-in user's in-app
// mailbox, and its records. Unlike every other domain, its answers are bare
// records (no envelope) and its operations fail with the HTTP client's own
// errors (NetworkError, TransportError, the encoder's error), never
// ApiException. A 2xx answer is returned whatever its `success` says.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

struct EmailAccount {
    std::optional<std::string> id;
    std::optional<std::string> email;
    std::optional<std::string> displayName;

    TUNDO_RECORD(EmailAccount, id, email, displayName)
};

struct EmailAccountResponse {
    std::optional<bool> success;
    std::optional<EmailAccount> account;

    TUNDO_RECORD(EmailAccountResponse, success, account)
};

struct EmailPagination {
    std::optional<std::int64_t> page;
    std::optional<std::int64_t> perPage;
    std::optional<std::int64_t> total;
    std::optional<bool> hasNext;
    std::optional<bool> hasPrev;

    TUNDO_RECORD(EmailPagination, page, perPage, total, hasNext, hasPrev)
};

// A message's recipients. The server sends one address as a string or
// several as an array; they are always written back as an array.
struct EmailRecipients {
    std::vector<std::string> addresses;

    // The addresses joined with ", "; none when there are none.
    std::optional<std::string> displayValue() const;

    struct CodingValue {
        static void decode(const coding::JsonValue& value, EmailRecipients& out);
        static void encode(const EmailRecipients& in, coding::JsonWriter& writer);
    };
    TUNDO_RECORD(EmailRecipients, addresses)
};

// A message of a folder page, or one opened message. Equal only when every
// field is: the same `id` read and unread are two values.
struct EmailMessage {
    std::optional<std::string> id;
    std::optional<std::string> subject;
    std::optional<std::string> from;
    std::optional<std::string> fromEmail;
    std::optional<std::string> fromName;
    std::optional<EmailRecipients> to;
    std::optional<std::string> toEmail;
    std::optional<std::string> toName;
    std::optional<std::string> body;
    std::optional<std::string> bodyText;
    std::optional<std::string> bodyHtml;
    std::optional<bool> isRead;
    std::optional<bool> isStarred;
    std::optional<std::string> createdAt;
    std::optional<std::string> receivedAt;
    std::optional<std::string> sentAt;

    TUNDO_RECORD(EmailMessage, id, subject, from, fromEmail, fromName, to, toEmail, toName, body, bodyText, bodyHtml,
                 isRead, isStarred, createdAt, receivedAt, sentAt)
};

// One page of a folder.
struct EmailInboxResponse {
    std::optional<bool> success;
    std::optional<std::vector<EmailMessage>> emails;
    std::optional<EmailPagination> pagination;

    TUNDO_RECORD(EmailInboxResponse, success, emails, pagination)
};

// A message to send; `to` is the recipient text as the user typed it.
struct EmailSendRequest {
    std::string to;
    std::string subject;
    std::string body;

    TUNDO_RECORD(EmailSendRequest, to, subject, body)
};

// The answer of sending, marking and deleting.
struct EmailSendResponse {
    std::optional<bool> success;
    std::optional<std::string> message;

    TUNDO_RECORD(EmailSendResponse, success, message)
};

struct EmailUnreadResponse {
    std::optional<std::int64_t> count;

    TUNDO_RECORD(EmailUnreadResponse, count)
};

class TundoEmailApi final {
public:
    explicit TundoEmailApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Email.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
