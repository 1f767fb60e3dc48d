/*
 * Generates the mailbox records' coding and expands the e-mail operation list into definitions.
 * Recipients alone are coded by hand, because the server sends them in two shapes; both end up in
 * one address list, which display and encoding read.
 */
#include "TundoCoreNetwork/TundoEmailApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(EmailAccount, EmailAccountResponse, EmailPagination, EmailRecipients, EmailMessage,
                     EmailInboxResponse, EmailSendRequest, EmailSendResponse, EmailUnreadResponse)

std::optional<std::string> EmailRecipients::displayValue() const {
    if (addresses.empty()) return std::nullopt;
    // The first address goes in without a separator, so "a" and "b" give "a, b" and a single
    // address stays as it is.
    std::string joined = addresses.front();
    for (std::size_t i = 1; i < addresses.size(); ++i) joined += ", " + addresses[i];
    return joined;
}

void EmailRecipients::CodingValue::decode(const coding::JsonValue& value, EmailRecipients& out) {
    // A list first, then one address; anything else (a list holding anything
    // but texts included) is refused as a whole.
    try {
        // The assignment happens only once the whole list has decoded, so a refused list leaves
        // the output untouched for the next attempt.
        out.addresses = value.decode<std::vector<std::string>>();
        return;
    } catch (const DecodingError&) {
    }
    try {
        // An empty text still makes a list of one empty address, for which displayValue gives an
        // empty text rather than none.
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

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Email.h"
#undef TUNDO_OPERATION

}  // namespace tundo
