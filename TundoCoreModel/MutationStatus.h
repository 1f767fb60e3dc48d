#pragma once
// The common answer of the server's write calls: every field optional, so an
// empty object is a valid answer.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/UserRecords.h"

namespace tundo {

// A payment that the payer must still confirm in the payment sheet.
struct PaymentActionResponse {
    std::optional<std::string> provider;
    std::optional<std::string> clientSecret;
    std::optional<std::string> paymentIntentId;

    TUNDO_RECORD(PaymentActionResponse, provider, clientSecret, paymentIntentId)
};

// What a change of availability, listing location or helper mode did to bookings.
struct BookingConflictSummary {
    std::optional<std::int64_t> cancelledAgreements;
    std::optional<std::int64_t> releasedClaims;
    std::optional<std::int64_t> skippedInProgress;
    std::optional<std::int64_t> needsReview;

    TUNDO_RECORD(BookingConflictSummary, cancelledAgreements, releasedClaims, skippedInProgress, needsReview)
};

// The answer of a write call. After completing an agreement, `status`
// "completion_payment_pending" asks for `paymentAction` or reports `declineCode`.
struct MutationStatus {
    std::optional<bool> saved;
    std::optional<bool> removed;
    std::optional<bool> changed;
    std::optional<bool> queued;
    std::optional<bool> deleted;
    std::optional<bool> deactivated;
    std::optional<std::string> role;
    std::optional<std::string> offerId;
    std::optional<std::string> conversationId;
    std::optional<UserDocument> user;
    std::optional<std::string> status;
    std::optional<PaymentActionResponse> paymentAction;
    std::optional<std::string> declineCode;
    std::optional<BookingConflictSummary> bookingConflicts;

    TUNDO_RECORD(MutationStatus, saved, removed, changed, queued, deleted, deactivated, role, offerId,
                 conversationId, user, status, paymentAction, declineCode, bookingConflicts)
};

}  // namespace tundo
