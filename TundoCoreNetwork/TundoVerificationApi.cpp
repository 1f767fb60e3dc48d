#include "TundoCoreNetwork/TundoVerificationApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoVerificationApiImpl;

Task<MutationStatus> Impl::requestIdVerification() {
    return client->postEnvelope<MutationStatus>("/api/verification/id");
}

Task<MutationStatus> Impl::uploadIdDocument(std::string filename, std::string mimeType, std::string data) {
    return client->uploadFileEnvelope<MutationStatus>("/api/verification/id/upload", "document", std::move(filename),
                                                      std::move(mimeType), std::move(data));
}

Task<MutationStatus> Impl::requestBackgroundCheck(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/verification/background-check", std::move(body));
}

Task<MutationStatus> Impl::addInsurance(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/verification/insurance", std::move(body));
}

Task<VerificationProvidersResponse> Impl::getProviders() {
    return client->getEnvelope<VerificationProvidersResponse>("/api/verification/providers");
}

}  // namespace tundo
