#include "TundoCoreNetwork/TundoTrustApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoTrustApiImpl;

namespace {

struct ReviewReplyBody {
    std::string response;

    TUNDO_RECORD(ReviewReplyBody, response)
};

struct HelpfulVoteBody {
    bool helpful = false;

    TUNDO_RECORD(HelpfulVoteBody, helpful)
};

TUNDO_DEFINE_RECORDS(ReviewReplyBody, HelpfulVoteBody)

}  // namespace

Task<MutationStatus> Impl::createVouch(CreateVouchRequest request) {
    return client->postEnvelope<MutationStatus>("/api/vouches", std::move(request));
}

Task<MutationStatus> Impl::withdrawVouch(std::string vouchId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/vouches/{}", vouchId));
}

Task<VouchRequestsEnvelope> Impl::listIncomingVouchRequests() {
    return client->getEnvelope<VouchRequestsEnvelope>("/api/vouches/requests/incoming");
}

Task<MutationStatus> Impl::approveVouchRequest(std::string requestId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/vouches/requests/{}/approve", requestId));
}

Task<MutationStatus> Impl::declineVouchRequest(std::string requestId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/vouches/requests/{}/decline", requestId));
}

Task<TrustInfo> Impl::getUserTrust(std::string userId) {
    return client->getEnvelope<TrustInfo>(apiPath("/api/trust/user/{}", userId));
}

Task<MutationStatus> Impl::createReview(std::string agreementId, CreateReviewRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/agreements/{}/reviews", agreementId), std::move(body));
}

Task<VouchesEnvelope> Impl::getMyVouches() { return client->getEnvelope<VouchesEnvelope>("/api/vouches/mine"); }

Task<ReviewsEnvelope> Impl::getMyReviews() { return client->getEnvelope<ReviewsEnvelope>("/api/reviews/mine"); }

Task<ReviewListEnvelope> Impl::getUserReviews(std::string userId) {
    return client->getEnvelope<ReviewListEnvelope>(apiPath("/api/users/{}/reviews", userId));
}

Task<MutationStatus> Impl::respondToReview(std::string reviewId, std::string text) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/reviews/{}/response", reviewId),
                                                ReviewReplyBody{std::move(text)});
}

Task<MutationStatus> Impl::voteReviewHelpful(std::string reviewId, bool helpful) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/reviews/{}/helpful", reviewId),
                                                HelpfulVoteBody{helpful});
}

Task<MutationStatus> Impl::addReviewMedia(std::string reviewId, std::string filename, std::string mimeType,
                                          std::string data) {
    return client->uploadFileEnvelope<MutationStatus>(apiPath("/api/reviews/{}/media", reviewId), "file",
                                                      std::move(filename), std::move(mimeType), std::move(data));
}

Task<MutationStatus> Impl::updateReview(std::string reviewId, AnyEncodable body) {
    return client->patchEnvelope<MutationStatus>(apiPath("/api/reviews/{}", reviewId), std::move(body));
}

Task<MutationStatus> Impl::createVouchRequest(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/vouches/requests", std::move(body));
}

}  // namespace tundo
