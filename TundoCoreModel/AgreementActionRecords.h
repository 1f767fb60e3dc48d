#pragma once
// The bodies of the actions the two parties take on an agreement (address,
// position, spending cap, extensions, schedule slots, no-show, refund), the
// live-location and refund answers, and the checkout records of the group.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// The exact service address the poster shares with the helper.
struct ShareAddressRequest {
    std::string exactAddress;

    TUNDO_RECORD(ShareAddressRequest, exactAddress)
};

// The other party's latest position during the work, or why there is none
// ("sharing_disabled", "stale").
struct LiveLocationEnvelope {
    std::optional<bool> available;
    std::optional<std::string> reason;
    std::optional<double> lat;
    std::optional<double> lng;
    std::optional<std::string> updatedAt;
    std::optional<std::string> displayName;

    TUNDO_RECORD(LiveLocationEnvelope, available, reason, lat, lng, updatedAt, displayName)
};

// The device's own position, in degrees; a non-finite one cannot be sent.
struct GeoUpdateRequest {
    double lat = 0;
    double lng = 0;

    TUNDO_RECORD(GeoUpdateRequest, lat, lng)
};

// The new spending cap, in currency units.
struct AgreementCapEditRequest {
    double maxSpend = 0;

    TUNDO_RECORD(AgreementCapEditRequest, maxSpend)
};

// More working time and budget; the amount is in currency units (0 for hourly work).
struct ExtensionRequest {
    std::int64_t addedMinutes = 0;
    double addedAmount = 0;
    std::optional<std::string> note;

    TUNDO_RECORD(ExtensionRequest, addedMinutes, addedAmount, note)
};

// Names the extension being approved or declined.
struct ExtensionIdRequest {
    std::string extensionId;

    TUNDO_RECORD(ExtensionIdRequest, extensionId)
};

// A proposed slot; the times are ISO-8601 date-times in UTC.
struct ScheduleAddRequest {
    std::string startAt;
    std::string endAt;
    std::optional<std::string> note;

    TUNDO_RECORD(ScheduleAddRequest, startAt, endAt, note)
};

// Names the slot to remove.
struct SlotIdRequest {
    std::string slotId;

    TUNDO_RECORD(SlotIdRequest, slotId)
};

// The chosen slots, in the caller's order.
struct ScheduleSelectRequest {
    std::vector<std::string> slotIds;

    TUNDO_RECORD(ScheduleSelectRequest, slotIds)
};

// The party that did not turn up: "helper" or "requester".
struct NoShowRequest {
    std::string who;

    TUNDO_RECORD(NoShowRequest, who)
};

struct RefundRequest {
    std::string reason;

    TUNDO_RECORD(RefundRequest, reason)
};

// The answer to a refund request: "open" when it opened a dispute, else an
// optional message from the server.
struct RefundEnvelope {
    std::optional<std::string> disputeStatus;
    std::optional<std::string> error;

    TUNDO_RECORD(RefundEnvelope, disputeStatus, error)
};

// The network module has a CheckoutRequest of its own (the hourly
// check-out); this one lives in a namespace of its own so the two never meet.
namespace model {

// A checkout with return addresses and credits to apply.
struct CheckoutRequest {
    std::string successUrl;
    std::string cancelUrl;
    std::optional<double> creditsToApply;

    TUNDO_RECORD(CheckoutRequest, successUrl, cancelUrl, creditsToApply)
};

}  // namespace model

// A checkout page and session, with the credits applied.
struct CheckoutEnvelope {
    std::optional<std::string> checkoutUrl;
    std::optional<std::string> sessionId;
    std::optional<double> creditsApplied;
    std::optional<bool> paidWithCredits;

    TUNDO_RECORD(CheckoutEnvelope, checkoutUrl, sessionId, creditsApplied, paidWithCredits)
};

// A checkout of one extension.
struct ExtensionCheckoutRequest {
    std::string extensionId;
    std::string successUrl;
    std::string cancelUrl;

    TUNDO_RECORD(ExtensionCheckoutRequest, extensionId, successUrl, cancelUrl)
};

// The checkout session that paid for one extension.
struct ExtensionVerifyRequest {
    std::string sessionId;
    std::string extensionId;

    TUNDO_RECORD(ExtensionVerifyRequest, sessionId, extensionId)
};

}  // namespace tundo
