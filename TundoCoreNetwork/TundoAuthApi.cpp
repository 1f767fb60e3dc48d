#include "TundoCoreNetwork/TundoAuthApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TwoFactorStatusResponse, TwoFactorSetupResponse, TwoFactorEnabledResponse,
                     TwoFactorVerifyRequest, TwoFactorProofRequest)

using platform::Task;

Task<AuthSessionSummary> TundoAuthApiImpl::login(LoginRequest request) {
    return client->postEnvelope<AuthSessionSummary>("/api/auth/login", std::move(request));
}

Task<AuthSessionSummary> TundoAuthApiImpl::loginTwoFactor(LoginTwoFactorRequest request) {
    return client->postEnvelope<AuthSessionSummary>("/api/auth/login/2fa", std::move(request));
}

Task<AuthSessionSummary> TundoAuthApiImpl::register_(RegisterRequest request) {
    return client->postEnvelope<AuthSessionSummary>("/api/auth/register", std::move(request));
}

Task<LogoutStatus> TundoAuthApiImpl::logout() { return client->postEnvelope<LogoutStatus>("/api/auth/logout"); }

Task<AuthCurrentUser> TundoAuthApiImpl::getCurrentUser() {
    return client->getEnvelope<AuthCurrentUser>("/api/auth/me");
}

Task<ResetPasswordStatus> TundoAuthApiImpl::resetPassword(PasswordResetRequest request) {
    return client->postEnvelope<ResetPasswordStatus>("/api/auth/reset-password", std::move(request));
}

Task<ResetPasswordStatus> TundoAuthApiImpl::confirmPasswordReset(PasswordResetConfirmRequest request) {
    return client->postEnvelope<ResetPasswordStatus>("/api/auth/reset-password/confirm", std::move(request));
}

Task<VerifyEmailStatus> TundoAuthApiImpl::verifyEmail(std::string token) {
    return client->getEnvelope<VerifyEmailStatus>("/api/auth/verify-email", makeQuery({{"token", std::move(token)}}));
}

Task<VerifyEmailStatus> TundoAuthApiImpl::resendVerification() {
    return client->postEnvelope<VerifyEmailStatus>("/api/auth/resend-verification");
}

Task<TwoFactorStatusResponse> TundoAuthApiImpl::twoFactorStatus() {
    return client->getEnvelope<TwoFactorStatusResponse>("/api/auth/2fa/status");
}

Task<TwoFactorSetupResponse> TundoAuthApiImpl::twoFactorSetup() {
    return client->postEnvelope<TwoFactorSetupResponse>("/api/auth/2fa/setup");
}

Task<TwoFactorEnabledResponse> TundoAuthApiImpl::twoFactorVerify(std::string code, std::string password) {
    return client->postEnvelope<TwoFactorEnabledResponse>(
        "/api/auth/2fa/verify", TwoFactorVerifyRequest{std::move(code), std::move(password)});
}

Task<TwoFactorStatusResponse> TundoAuthApiImpl::twoFactorDisable(std::string password, std::string code) {
    return client->postEnvelope<TwoFactorStatusResponse>(
        "/api/auth/2fa/disable", TwoFactorProofRequest{std::move(password), std::move(code)});
}

Task<TwoFactorEnabledResponse> TundoAuthApiImpl::twoFactorRegenerateRecoveryCodes(std::string password,
                                                                                  std::string code) {
    return client->postEnvelope<TwoFactorEnabledResponse>(
        "/api/auth/2fa/regenerate-recovery-codes", TwoFactorProofRequest{std::move(password), std::move(code)});
}

}  // namespace tundo
