#include "TundoCoreNetwork/TundoEmailApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(EmailAccount, EmailAccountResponse, EmailPagination, EmailRecipients, EmailMessage,
                     EmailInboxResponse, EmailSendRequest, EmailSendResponse, EmailUnreadResponse)

std::optional<std::string> EmailRecipients::displayValue() const {
    if (addresses.empty()) return std::nullopt;
    std::string joined = addresses.front();
    for (std::size_t i = 1; i < addresses.size(); ++i) joined += ", " + addresses[i];
    return joined;
}

void EmailRecipients::CodingValue::decode(const coding::JsonValue& value, EmailRecipients& out) {
    // A list first, then one address; anything else (a list holding anything
    // but texts included) is refused as a whole.
    try {
        out.addresses = value.decode<std::vector<std::string>>();
        return;
    } catch (const DecodingError&) {
    }
    try {
        out.addresses = {std::string(value.getString())};
        return;
    } catch (const DecodingError&) {
    }
    throw DecodingError(DecodingError::Kind::typeMismatch, "Email recipients must be a string or an array of strings");
}

void EmailRecipients::CodingValue::encode(const EmailRecipients& in, coding::JsonWriter& writer) {
    writer.write(in.addresses);
}

namespace {

struct EmailReadRequest {
    bool isRead;

    TUNDO_RECORD(EmailReadRequest, isRead)
};

TUNDO_DEFINE_RECORDS(EmailReadRequest)

}  // namespace

using platform::Task;
using Impl = TundoEmailApiImpl;

Task<EmailAccountResponse> Impl::getAccount() { return client->get<EmailAccountResponse>("/api/email/account"); }

Task<EmailInboxResponse> Impl::getInbox(std::int64_t page, std::int64_t perPage, std::string folder) {
    return client->get<EmailInboxResponse>(
        "/api/email/inbox", makeQuery({{"page", page}, {"per_page", perPage}, {"folder", std::move(folder)}}));
}

Task<EmailMessage> Impl::getEmail(std::string emailId) {
    return client->get<EmailMessage>(apiPath("/api/email/messages/{}", emailId));
}

Task<EmailSendResponse> Impl::sendEmail(EmailSendRequest request) {
    return client->post<EmailSendResponse>("/api/email/send", std::move(request));
}

Task<EmailSendResponse> Impl::markRead(std::string emailId, bool isRead) {
    return client->post<EmailSendResponse>(apiPath("/api/email/messages/{}/read", emailId), EmailReadRequest{isRead});
}

Task<EmailSendResponse> Impl::deleteEmail(std::string emailId) {
    return client->delete_<EmailSendResponse>(apiPath("/api/email/messages/{}", emailId));
}

Task<EmailUnreadResponse> Impl::getUnreadCount() {
    return client->get<EmailUnreadResponse>("/api/email/unread-count");
}

}  // namespace tundo
