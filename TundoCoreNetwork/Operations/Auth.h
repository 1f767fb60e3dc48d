// The operations of TundoAuthApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// An answer asking for a second factor is an ordinary summary.
TUNDO_OPERATION(Auth, login, (LoginRequest request), ENVELOPE(AuthSessionSummary), POST("/api/auth/login"),
                BODY(LoginRequest, std::move(request)))
TUNDO_OPERATION(Auth, loginTwoFactor, (LoginTwoFactorRequest request), ENVELOPE(AuthSessionSummary),
                POST("/api/auth/login/2fa"), BODY(LoginTwoFactorRequest, std::move(request)))
// Registration (`register` is a C++ keyword).
TUNDO_OPERATION(Auth, register_, (RegisterRequest request), ENVELOPE(AuthSessionSummary), POST("/api/auth/register"),
                BODY(RegisterRequest, std::move(request)))
TUNDO_OPERATION(Auth, logout, (), ENVELOPE(LogoutStatus), POST("/api/auth/logout"))
TUNDO_OPERATION(Auth, getCurrentUser, (), ENVELOPE(AuthCurrentUser), GET("/api/auth/me"))
TUNDO_OPERATION(Auth, resetPassword, (PasswordResetRequest request), ENVELOPE(ResetPasswordStatus),
                POST("/api/auth/reset-password"), BODY(PasswordResetRequest, std::move(request)))
TUNDO_OPERATION(Auth, confirmPasswordReset, (PasswordResetConfirmRequest request), ENVELOPE(ResetPasswordStatus),
                POST("/api/auth/reset-password/confirm"), BODY(PasswordResetConfirmRequest, std::move(request)))
TUNDO_OPERATION(Auth, verifyEmail, (std::string token), ENVELOPE(VerifyEmailStatus), GET("/api/auth/verify-email"),
                QUERY("token", token))
TUNDO_OPERATION(Auth, resendVerification, (), ENVELOPE(VerifyEmailStatus), POST("/api/auth/resend-verification"))
TUNDO_OPERATION(Auth, twoFactorStatus, (), ENVELOPE(TwoFactorStatusResponse), GET("/api/auth/2fa/status"))
TUNDO_OPERATION(Auth, twoFactorSetup, (), ENVELOPE(TwoFactorSetupResponse), POST("/api/auth/2fa/setup"))
TUNDO_OPERATION(Auth, twoFactorVerify, (std::string code, std::string password), ENVELOPE(TwoFactorEnabledResponse),
                POST("/api/auth/2fa/verify"), BODY(TwoFactorVerifyRequest, std::move(code), std::move(password)))
TUNDO_OPERATION(Auth, twoFactorDisable, (std::string password, std::string code), ENVELOPE(TwoFactorStatusResponse),
                POST("/api/auth/2fa/disable"), BODY(TwoFactorProofRequest, std::move(password), std::move(code)))
TUNDO_OPERATION(Auth, twoFactorRegenerateRecoveryCodes, (std::string password, std::string code),
                ENVELOPE(TwoFactorEnabledResponse), POST("/api/auth/2fa/regenerate-recovery-codes"),
                BODY(TwoFactorProofRequest, std::move(password), std::move(code)))
