#pragma once

// The sign-in screen of the signed-out stack: user name, password with a
// show/hide toggle, the error line, "Log in", and links to the forgotten-
// password and registration screens. A challenged sign-in pushes the
// two-factor step; a completed one is left to the app shell, which swaps
// the signed-out stack for the signed-in shell.

#include "Platform/UI/State.h"
#include "Platform/UI/View.h"

#include <memory>

namespace tundo {

class AppServices;
class LoginModel;

struct LoginView : platform::ui::Component {
    platform::ui::View body() override;

private:
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::shared_ptr<LoginModel>> model;
};

} // namespace tundo
