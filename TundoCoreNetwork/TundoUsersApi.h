#pragma once

// The client of the server's users domain: the signed-in user's profile,
// settings, security, payment and payout methods, wallet and receipts, and
// the user-facing boards, badges and helper categories.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/AccountRecords.h"
#include "TundoCoreModel/AgreementActionRecords.h"
#include "TundoCoreModel/AnnouncementRecords.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/LeaderboardRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/NeighborhoodRecords.h"
#include "TundoCoreModel/PaymentRecords.h"
#include "TundoCoreModel/PayoutRecords.h"
#include "TundoCoreModel/ReceiptRecords.h"
#include "TundoCoreModel/UserRecords.h"
#include "TundoCoreModel/WalletRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// A service category that the signed-in helper offers.
struct HelperCategoryDocument {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> slug;
    std::optional<std::string> description;
    // Set for a sub-category.
    std::optional<std::string> parentId;
    std::optional<std::string> icon;
    std::optional<std::string> color;
    std::optional<bool> active;

    TUNDO_RECORD(HelperCategoryDocument, id, name, slug, description, parentId, icon, color, active)
};

struct HelperCategoriesEnvelope {
    std::optional<std::vector<HelperCategoryDocument>> categories;

    TUNDO_RECORD(HelperCategoriesEnvelope, categories)
};

class TundoUsersApi final {
public:
    explicit TundoUsersApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Users.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
