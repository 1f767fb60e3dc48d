#pragma once
// The bodies and answers of signing in, registering, signing out, the current
// user, password reset and e-mail verification.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// The body of POST /api/auth/login.
struct LoginRequest {
    std::string username;
    std::string password;

    TUNDO_RECORD(LoginRequest, username, password)
};

// The body of POST /api/auth/login/2fa: the sign-in's challenge and the typed code.
struct LoginTwoFactorRequest {
    std::string challenge;
    std::string code;

    TUNDO_RECORD(LoginTwoFactorRequest, challenge, code)
};

// The body of POST /api/auth/register; `isHelper` is always written.
struct RegisterRequest {
    std::string email;
    std::string password;
    std::string username;
    std::string firstName;
    std::string lastName;
    std::string city;
    std::string region;
    std::string preferredCurrency;
    std::optional<std::string> country;
    std::optional<std::string> homeNeighborhoodId;
    std::optional<std::string> referralCode;
    bool isHelper = false;
    std::optional<double> hourlyRate;

    TUNDO_RECORD(RegisterRequest, email, password, username, firstName, lastName, city, region,
                 preferredCurrency, country, homeNeighborhoodId, referralCode, isHelper, hourlyRate)
};

// The body of POST /api/auth/reset-password.
struct PasswordResetRequest {
    std::string username;

    TUNDO_RECORD(PasswordResetRequest, username)
};

// The body of POST /api/auth/reset-password/confirm.
struct PasswordResetConfirmRequest {
    std::string token;
    std::string password;

    TUNDO_RECORD(PasswordResetConfirmRequest, token, password)
};

// The answer of sign-in, the two-factor step and registration.
struct AuthSessionSummary {
    std::optional<std::string> userId;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<bool> twoFactorRequired;
    std::optional<std::string> twoFactorChallenge;
    std::optional<std::int64_t> expiresInSeconds;

    TUNDO_RECORD(AuthSessionSummary, userId, displayName, username, twoFactorRequired, twoFactorChallenge,
                 expiresInSeconds)
};

// The answer of GET /api/auth/me.
struct AuthCurrentUser {
    std::string userId;
    std::optional<std::string> email;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;

    TUNDO_RECORD(AuthCurrentUser, userId, email, displayName, username, photoUrl)
};

// The answer of POST /api/auth/logout.
struct LogoutStatus {
    std::optional<bool> loggedOut;

    TUNDO_RECORD(LogoutStatus, loggedOut)
};

// The answer of both password-reset operations.
struct ResetPasswordStatus {
    std::optional<bool> queued;
    std::optional<bool> reset;

    TUNDO_RECORD(ResetPasswordStatus, queued, reset)
};

// The answer of e-mail verification and of resending it.
struct VerifyEmailStatus {
    std::optional<bool> queued;
    std::optional<bool> verified;
    std::optional<std::string> userId;

    TUNDO_RECORD(VerifyEmailStatus, queued, verified, userId)
};

}  // namespace tundo
