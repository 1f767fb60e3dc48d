#pragma once

// The client of the server's agreements domain: the signed-in user's
// agreements, their life-cycle actions, spending cap, extensions, schedule
// slots, shared address, live location, refunds, disputes, vouches, reviews,
// payment status and PayPal tips.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/AgreementActionRecords.h"
#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoAgreementsApi {
public:
    virtual ~TundoAgreementsApi() = default;

    // `status` may name several statuses joined by ",".
    virtual platform::Task<AgreementsEnvelope> listAgreements(std::optional<std::string> role,
                                                              std::optional<std::string> status,
                                                              std::int64_t limit) = 0;
    virtual platform::Task<AgreementEnvelope> getAgreement(std::string agreementId) = 0;
    virtual platform::Task<MutationStatus> completeAgreement(std::string agreementId) = 0;
    virtual platform::Task<MutationStatus> editCap(std::string agreementId, AgreementCapEditRequest body) = 0;
    virtual platform::Task<MutationStatus> cancelAgreement(std::string agreementId) = 0;
    virtual platform::Task<MutationStatus> reportNoShow(std::string agreementId, NoShowRequest body) = 0;
    virtual platform::Task<MutationStatus> shareAddress(std::string agreementId, ShareAddressRequest body) = 0;
    virtual platform::Task<LiveLocationEnvelope> getLiveLocation(std::string agreementId) = 0;
    // The device's own position; it names no agreement.
    virtual platform::Task<MutationStatus> updateGeo(GeoUpdateRequest body) = 0;
    virtual platform::Task<MutationStatus> requestExtension(std::string agreementId, ExtensionRequest body) = 0;
    virtual platform::Task<MutationStatus> approveExtension(std::string agreementId, ExtensionIdRequest body) = 0;
    virtual platform::Task<MutationStatus> declineExtension(std::string agreementId, ExtensionIdRequest body) = 0;
    virtual platform::Task<MutationStatus> addScheduleSlot(std::string agreementId, ScheduleAddRequest body) = 0;
    virtual platform::Task<MutationStatus> removeScheduleSlot(std::string agreementId, SlotIdRequest body) = 0;
    virtual platform::Task<MutationStatus> selectScheduleSlots(std::string agreementId,
                                                               ScheduleSelectRequest body) = 0;
    // A refusal the server words in the answer's `error` is an ordinary answer.
    virtual platform::Task<RefundEnvelope> requestRefund(std::string agreementId, RefundRequest body) = 0;
    virtual platform::Task<MutationStatus> vouch(std::string agreementId, StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> getPaymentStatus(std::string agreementId) = 0;
    virtual platform::Task<MutationStatus> openDispute(std::string agreementId, StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> resolveDispute(std::string agreementId, StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> getAgreementReviews(std::string agreementId) = 0;
    virtual platform::Task<MutationStatus> revokeShareAddress(std::string agreementId) = 0;
    virtual platform::Task<MutationStatus> createPaypalTip(std::string agreementId, StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> confirmPaypalTip(std::string agreementId, StringMapBody body) = 0;
};

class TundoAgreementsApiImpl final : public TundoAgreementsApi {
public:
    explicit TundoAgreementsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<AgreementsEnvelope> listAgreements(std::optional<std::string> role,
                                                      std::optional<std::string> status,
                                                      std::int64_t limit) override;
    platform::Task<AgreementEnvelope> getAgreement(std::string agreementId) override;
    platform::Task<MutationStatus> completeAgreement(std::string agreementId) override;
    platform::Task<MutationStatus> editCap(std::string agreementId, AgreementCapEditRequest body) override;
    platform::Task<MutationStatus> cancelAgreement(std::string agreementId) override;
    platform::Task<MutationStatus> reportNoShow(std::string agreementId, NoShowRequest body) override;
    platform::Task<MutationStatus> shareAddress(std::string agreementId, ShareAddressRequest body) override;
    platform::Task<LiveLocationEnvelope> getLiveLocation(std::string agreementId) override;
    platform::Task<MutationStatus> updateGeo(GeoUpdateRequest body) override;
    platform::Task<MutationStatus> requestExtension(std::string agreementId, ExtensionRequest body) override;
    platform::Task<MutationStatus> approveExtension(std::string agreementId, ExtensionIdRequest body) override;
    platform::Task<MutationStatus> declineExtension(std::string agreementId, ExtensionIdRequest body) override;
    platform::Task<MutationStatus> addScheduleSlot(std::string agreementId, ScheduleAddRequest body) override;
    platform::Task<MutationStatus> removeScheduleSlot(std::string agreementId, SlotIdRequest body) override;
    platform::Task<MutationStatus> selectScheduleSlots(std::string agreementId, ScheduleSelectRequest body) override;
    platform::Task<RefundEnvelope> requestRefund(std::string agreementId, RefundRequest body) override;
    platform::Task<MutationStatus> vouch(std::string agreementId, StringMapBody body) override;
    platform::Task<MutationStatus> getPaymentStatus(std::string agreementId) override;
    platform::Task<MutationStatus> openDispute(std::string agreementId, StringMapBody body) override;
    platform::Task<MutationStatus> resolveDispute(std::string agreementId, StringMapBody body) override;
    platform::Task<MutationStatus> getAgreementReviews(std::string agreementId) override;
    platform::Task<MutationStatus> revokeShareAddress(std::string agreementId) override;
    platform::Task<MutationStatus> createPaypalTip(std::string agreementId, StringMapBody body) override;
    platform::Task<MutationStatus> confirmPaypalTip(std::string agreementId, StringMapBody body) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
