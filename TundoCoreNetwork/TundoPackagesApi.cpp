#include "TundoCoreNetwork/TundoPackagesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(PackageSummary, PackagesListEnvelope, PackageEnvelope, PackageTaskItem, PackageCreateRequest)

using platform::Task;
using Impl = TundoPackagesApiImpl;

Task<PackagesListEnvelope> Impl::listPackages() { return client->getEnvelope<PackagesListEnvelope>("/api/packages"); }

Task<PackageEnvelope> Impl::createPackage(PackageCreateRequest body) {
    return client->postEnvelope<PackageEnvelope>("/api/packages", std::move(body));
}

Task<PackageEnvelope> Impl::getPackage(std::string packageId) {
    return client->getEnvelope<PackageEnvelope>(apiPath("/api/packages/{}", packageId));
}

Task<PackageEnvelope> Impl::updatePackage(std::string packageId, StringMapBody body) {
    return client->patchEnvelope<PackageEnvelope>(apiPath("/api/packages/{}", packageId), std::move(body));
}

Task<MutationStatus> Impl::deletePackage(std::string packageId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/packages/{}", packageId));
}

Task<MutationStatus> Impl::bookPackage(std::string packageId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/packages/{}/book", packageId), std::move(body));
}

}  // namespace tundo
