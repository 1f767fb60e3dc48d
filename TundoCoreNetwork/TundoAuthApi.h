#pragma once

// The client of the server's authentication domain and the two-factor records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/AuthRecords.h"
#include "TundoCoreModel/Coding/TundoCoders.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// Whether two-factor sign-in is on for the signed-in user.
struct TwoFactorStatusResponse {
    bool enabled = false;
    std::optional<std::int64_t> recoveryCodesRemaining;
    // The service has two-factor sign-in switched off for everyone.
    std::optional<bool> globallyDisabled;

    TUNDO_RECORD(TwoFactorStatusResponse, enabled, recoveryCodesRemaining, globallyDisabled)
};

// The start of a set-up: a fresh authenticator key and its provisioning URL.
// Shown once; never kept, logged or passed on.
struct TwoFactorSetupResponse {
    std::string secret;
    std::string otpauthUrl;
    std::optional<std::string> issuer;
    std::optional<std::string> account;

    TUNDO_RECORD(TwoFactorSetupResponse, secret, otpauthUrl, issuer, account)
};

// An answer that may carry newly issued recovery codes, in the server's order.
struct TwoFactorEnabledResponse {
    std::optional<bool> enabled;
    std::optional<std::vector<std::string>> recoveryCodes;
    std::optional<std::int64_t> recoveryCodesRemaining;

    TUNDO_RECORD(TwoFactorEnabledResponse, enabled, recoveryCodes, recoveryCodesRemaining)
};

// Confirms a set-up with a first authenticator code.
struct TwoFactorVerifyRequest {
    std::string code;
    std::string password;

    TUNDO_RECORD(TwoFactorVerifyRequest, code, password)
};

// Proves the user for turning two-factor sign-in off or renewing the
// recovery codes; `code` may also be a recovery code.
struct TwoFactorProofRequest {
    std::string password;
    std::string code;

    TUNDO_RECORD(TwoFactorProofRequest, password, code)
};

// No operation changes the login state: the answer's session cookie is kept
// by the client, and callers mark or clear the session themselves.
class TundoAuthApi final {
public:
    explicit TundoAuthApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Auth.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
