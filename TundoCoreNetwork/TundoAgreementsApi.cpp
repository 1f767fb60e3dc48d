/*
 * Turns every agreement action into one HTTP request on the shared client, with the agreement's id
 * in the path and any details in the body. The methods are not coroutines: each builds its path,
 * moves its arguments into the client call and hands back the client's task for the caller to
 * await. Nothing is cached or checked between calls, so the order of multi-step actions, such as
 * requesting an extension before approving it, rests with the caller. The template type names the
 * record that the answer is decoded into.
 */
#include "TundoCoreNetwork/TundoAgreementsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoAgreementsApiImpl;

// Both filters are passed on still optional, so an absent role or status stays distinct from an
// empty text. The limit goes out as given, with no range applied here, and no parameter asks for a
// further page.
Task<AgreementsEnvelope> Impl::listAgreements(std::optional<std::string> role, std::optional<std::string> status,
                                              std::int64_t limit) {
    return client->getEnvelope<AgreementsEnvelope>(
        "/api/agreements", makeQuery({{"role", std::move(role)}, {"status", std::move(status)}, {"limit", limit}}));
}

// The id fills the placeholder: "42" gives "/api/agreements/42".
Task<AgreementEnvelope> Impl::getAgreement(std::string agreementId) {
    return client->getEnvelope<AgreementEnvelope>(apiPath("/api/agreements/{}", agreementId));
}

// Posts without a body, since the path alone names the action. The answer is a MutationStatus
// rather than an agreement, so a caller that shows the new state reads it again with getAgreement.
Task<MutationStatus> Impl::completeAgreement(std::string agreementId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/complete", agreementId));
}

Task<MutationStatus> Impl::editCap(std::string agreementId, AgreementCapEditRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/cap", agreementId), std::move(body));
}

Task<MutationStatus> Impl::cancelAgreement(std::string agreementId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/cancel", agreementId));
}

// This path is spelt with an underscore where others use hyphens; the text must stay as the server
// knows it.
Task<MutationStatus> Impl::reportNoShow(std::string agreementId, NoShowRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/no_show", agreementId), std::move(body));
}

// Shares its path with revokeShareAddress; only the HTTP verb tells granting from withdrawing.
Task<MutationStatus> Impl::shareAddress(std::string agreementId, ShareAddressRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/share-address", agreementId),
                                                std::move(body));
}

Task<LiveLocationEnvelope> Impl::getLiveLocation(std::string agreementId) {
    return client->getEnvelope<LiveLocationEnvelope>(apiPath("/api/agreements/{}/live-location", agreementId));
}

// The one call here without an agreement id: the position is posted on its own, while
// getLiveLocation reads by agreement.
Task<MutationStatus> Impl::updateGeo(GeoUpdateRequest body) {
    return client->postEnvelope<MutationStatus>("/api/geo/update", std::move(body));
}

Task<MutationStatus> Impl::requestExtension(std::string agreementId, ExtensionRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/extension/request", agreementId),
                                                std::move(body));
}

// The path names the agreement and the body names the extension. Declining takes the same body
// type, so only the last path segment separates the two answers and the compiler cannot catch a
// mix-up.
Task<MutationStatus> Impl::approveExtension(std::string agreementId, ExtensionIdRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/extension/approve", agreementId),
                                                std::move(body));
}

Task<MutationStatus> Impl::declineExtension(std::string agreementId, ExtensionIdRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/extension/decline", agreementId),
                                                std::move(body));
}

Task<MutationStatus> Impl::addScheduleSlot(std::string agreementId, ScheduleAddRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/schedule/add", agreementId),
                                                std::move(body));
}

// Adding sends a ScheduleAddRequest, while removal needs just the slot's id in the body. It is a
// POST to its own path, not a DELETE.
Task<MutationStatus> Impl::removeScheduleSlot(std::string agreementId, SlotIdRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/schedule/remove", agreementId),
                                                std::move(body));
}

Task<MutationStatus> Impl::selectScheduleSlots(std::string agreementId, ScheduleSelectRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/schedule/select", agreementId),
                                                std::move(body));
}

// Unlike the other posts here, the answer has its own record, RefundEnvelope, instead of the
// general MutationStatus.
Task<RefundEnvelope> Impl::requestRefund(std::string agreementId, RefundRequest body) {
    return client->postEnvelope<RefundEnvelope>(apiPath("/api/agreements/{}/request-refund", agreementId),
                                                std::move(body));
}

// The body is a free map of texts, so the compiler checks neither the names nor the presence of
// its fields; a misspelt key is sent as written.
Task<MutationStatus> Impl::vouch(std::string agreementId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/vouch", agreementId), std::move(body));
}

Task<MutationStatus> Impl::getPaymentStatus(std::string agreementId) {
    return client->getEnvelope<MutationStatus>(apiPath("/api/agreements/{}/payment/status", agreementId));
}

Task<MutationStatus> Impl::openDispute(std::string agreementId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/dispute/open", agreementId),
                                                std::move(body));
}

Task<MutationStatus> Impl::resolveDispute(std::string agreementId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/dispute/resolve", agreementId),
                                                std::move(body));
}

Task<MutationStatus> Impl::getAgreementReviews(std::string agreementId) {
    return client->getEnvelope<MutationStatus>(apiPath("/api/agreements/{}/reviews", agreementId));
}

Task<MutationStatus> Impl::revokeShareAddress(std::string agreementId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/agreements/{}/share-address", agreementId));
}

// First of two calls for a tip. Nothing is remembered here between this and confirmPaypalTip, so
// the caller carries over whatever the second body needs.
Task<MutationStatus> Impl::createPaypalTip(std::string agreementId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/tip/paypal", agreementId),
                                                std::move(body));
}

Task<MutationStatus> Impl::confirmPaypalTip(std::string agreementId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/tip/paypal-success", agreementId),
                                                std::move(body));
}

}  // namespace tundo
