#pragma once

// The client of the server's trust domain: vouches and requests for them,
// reviews with their replies, helpful votes and photos, and a user's trust
// summary.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/ReviewRecords.h"
#include "TundoCoreModel/TrustRecords.h"
#include "TundoCoreModel/VouchRecords.h"
#include "TundoCoreNetwork/AnyEncodable.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoTrustApi {
public:
    virtual ~TundoTrustApi() = default;

    virtual platform::Task<MutationStatus> createVouch(CreateVouchRequest request) = 0;
    virtual platform::Task<MutationStatus> withdrawVouch(std::string vouchId) = 0;
    virtual platform::Task<VouchRequestsEnvelope> listIncomingVouchRequests() = 0;
    virtual platform::Task<MutationStatus> approveVouchRequest(std::string requestId) = 0;
    virtual platform::Task<MutationStatus> declineVouchRequest(std::string requestId) = 0;
    virtual platform::Task<TrustInfo> getUserTrust(std::string userId) = 0;
    // The answer names no review: the new one is the first of getMyReviews' `given`.
    virtual platform::Task<MutationStatus> createReview(std::string agreementId, CreateReviewRequest body) = 0;
    virtual platform::Task<VouchesEnvelope> getMyVouches() = 0;
    virtual platform::Task<ReviewsEnvelope> getMyReviews() = 0;
    virtual platform::Task<ReviewListEnvelope> getUserReviews(std::string userId) = 0;
    // The reviewed user's reply, sent as given.
    virtual platform::Task<MutationStatus> respondToReview(std::string reviewId, std::string text) = 0;
    virtual platform::Task<MutationStatus> voteReviewHelpful(std::string reviewId, bool helpful) = 0;
    // One photo, sent as the form's "file" file.
    virtual platform::Task<MutationStatus> addReviewMedia(std::string reviewId, std::string filename,
                                                          std::string mimeType, std::string data) = 0;
    // The edit is the caller's own encodable record, sent as it encodes.
    virtual platform::Task<MutationStatus> updateReview(std::string reviewId, AnyEncodable body) = 0;
    // A flat JSON object of the caller's texts, keys as given.
    virtual platform::Task<MutationStatus> createVouchRequest(StringMapBody body) = 0;
};

class TundoTrustApiImpl final : public TundoTrustApi {
public:
    explicit TundoTrustApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> createVouch(CreateVouchRequest request) override;
    platform::Task<MutationStatus> withdrawVouch(std::string vouchId) override;
    platform::Task<VouchRequestsEnvelope> listIncomingVouchRequests() override;
    platform::Task<MutationStatus> approveVouchRequest(std::string requestId) override;
    platform::Task<MutationStatus> declineVouchRequest(std::string requestId) override;
    platform::Task<TrustInfo> getUserTrust(std::string userId) override;
    platform::Task<MutationStatus> createReview(std::string agreementId, CreateReviewRequest body) override;
    platform::Task<VouchesEnvelope> getMyVouches() override;
    platform::Task<ReviewsEnvelope> getMyReviews() override;
    platform::Task<ReviewListEnvelope> getUserReviews(std::string userId) override;
    platform::Task<MutationStatus> respondToReview(std::string reviewId, std::string text) override;
    platform::Task<MutationStatus> voteReviewHelpful(std::string reviewId, bool helpful) override;
    platform::Task<MutationStatus> addReviewMedia(std::string reviewId, std::string filename, std::string mimeType,
                                                  std::string data) override;
    platform::Task<MutationStatus> updateReview(std::string reviewId, AnyEncodable body) override;
    platform::Task<MutationStatus> createVouchRequest(StringMapBody body) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
