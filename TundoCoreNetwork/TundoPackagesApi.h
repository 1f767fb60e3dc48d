#pragma once

// The client of the server's packages domain: bundles of tasks that a helper
// offers together at one total price.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// One package as the server returns it. Money is in currency units beside
// its currency code; the discount is a percentage.
struct PackageSummary {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<double> totalPrice;
    std::optional<std::string> currency;
    std::optional<std::int64_t> taskCount;
    std::optional<double> discountPercent;
    std::optional<bool> isPublic;
    std::optional<bool> isActive;
    std::optional<std::int64_t> bookingsCount;
    std::optional<std::string> helperId;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(PackageSummary, id, name, description, totalPrice, currency, taskCount, discountPercent, isPublic,
                 isActive, bookingsCount, helperId, createdAt)
};

struct PackagesListEnvelope {
    std::vector<PackageSummary> packages;

    TUNDO_RECORD(PackagesListEnvelope, packages)
};

struct PackageEnvelope {
    PackageSummary package;

    TUNDO_RECORD(PackageEnvelope, package)
};

// One task of a package being created.
struct PackageTaskItem {
    std::optional<std::string> categoryId;
    std::string title;
    std::optional<std::string> description;
    std::optional<std::int64_t> estimatedMinutes;

    TUNDO_RECORD(PackageTaskItem, categoryId, title, description, estimatedMinutes)
};

struct PackageCreateRequest {
    std::string name;
    std::optional<std::string> description;
    std::vector<PackageTaskItem> tasks;
    double totalPrice = 0;
    std::string currency;
    std::optional<double> discountPercent;
    std::optional<std::vector<std::string>> neighborhoodIds;
    bool isPublic = false;

    TUNDO_RECORD(PackageCreateRequest, name, description, tasks, totalPrice, currency, discountPercent,
                 neighborhoodIds, isPublic)
};

class TundoPackagesApi final {
public:
    explicit TundoPackagesApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Packages.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
