#pragma once

// The two-factor step of signing in: a six-digit or recovery code for the
// challenge the first step received. Pushed by the login form while its
// model holds a challenge, or opened for Route::loginTwoFactor(challenge).
// Closing it (its own button, an expired challenge, the back button) returns
// to the sign-in form; a completed sign-in is left to the app shell.

#include "Platform/UI/State.h"
#include "Platform/UI/View.h"

#include <memory>
#include <string>

namespace tundo {

class AppServices;
class LoginTwoFactorModel;

struct LoginTwoFactorView : platform::ui::Component {
    std::string challenge;

    explicit LoginTwoFactorView(std::string challenge) : challenge(std::move(challenge)) {}
    platform::ui::View body() override;

private:
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::shared_ptr<LoginTwoFactorModel>> model;
};

} // namespace tundo
