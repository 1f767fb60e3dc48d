#pragma once

// The client of the server's authentication domain and the two-factor records.

#include "Platform/Runtime/Task.h"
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
class TundoAuthApi {
public:
    virtual ~TundoAuthApi() = default;

    // An answer asking for a second factor is an ordinary summary.
    virtual platform::Task<AuthSessionSummary> login(LoginRequest request) = 0;
    virtual platform::Task<AuthSessionSummary> loginTwoFactor(LoginTwoFactorRequest request) = 0;
    // Registration (`register` is a C++ keyword).
    virtual platform::Task<AuthSessionSummary> register_(RegisterRequest request) = 0;
    virtual platform::Task<LogoutStatus> logout() = 0;
    virtual platform::Task<AuthCurrentUser> getCurrentUser() = 0;
    virtual platform::Task<ResetPasswordStatus> resetPassword(PasswordResetRequest request) = 0;
    virtual platform::Task<ResetPasswordStatus> confirmPasswordReset(PasswordResetConfirmRequest request) = 0;
    virtual platform::Task<VerifyEmailStatus> verifyEmail(std::string token) = 0;
    virtual platform::Task<VerifyEmailStatus> resendVerification() = 0;
    virtual platform::Task<TwoFactorStatusResponse> twoFactorStatus() = 0;
    virtual platform::Task<TwoFactorSetupResponse> twoFactorSetup() = 0;
    virtual platform::Task<TwoFactorEnabledResponse> twoFactorVerify(std::string code, std::string password) = 0;
    virtual platform::Task<TwoFactorStatusResponse> twoFactorDisable(std::string password, std::string code) = 0;
    virtual platform::Task<TwoFactorEnabledResponse> twoFactorRegenerateRecoveryCodes(std::string password,
                                                                                      std::string code) = 0;
};

class TundoAuthApiImpl final : public TundoAuthApi {
public:
    explicit TundoAuthApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<AuthSessionSummary> login(LoginRequest request) override;
    platform::Task<AuthSessionSummary> loginTwoFactor(LoginTwoFactorRequest request) override;
    platform::Task<AuthSessionSummary> register_(RegisterRequest request) override;
    platform::Task<LogoutStatus> logout() override;
    platform::Task<AuthCurrentUser> getCurrentUser() override;
    platform::Task<ResetPasswordStatus> resetPassword(PasswordResetRequest request) override;
    platform::Task<ResetPasswordStatus> confirmPasswordReset(PasswordResetConfirmRequest request) override;
    platform::Task<VerifyEmailStatus> verifyEmail(std::string token) override;
    platform::Task<VerifyEmailStatus> resendVerification() override;
    platform::Task<TwoFactorStatusResponse> twoFactorStatus() override;
    platform::Task<TwoFactorSetupResponse> twoFactorSetup() override;
    platform::Task<TwoFactorEnabledResponse> twoFactorVerify(std::string code, std::string password) override;
    platform::Task<TwoFactorStatusResponse> twoFactorDisable(std::string password, std::string code) override;
    platform::Task<TwoFactorEnabledResponse> twoFactorRegenerateRecoveryCodes(std::string password,
                                                                              std::string code) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
