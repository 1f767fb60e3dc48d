#pragma once

// Sending the e-mail confirmation again, as the profile, profile editing and
// task posting screens offer it.

#include "Platform/Runtime/Task.h"
#include "Platform/UI/UI.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class TundoAuthApi;

// Asks the server to send the confirmation again, `sending` set meanwhile (a
// second press while it is set does nothing); `status` then reads
// "Verification email sent. Check your inbox." or why it was not sent, and
// nothing once the call was cancelled.
platform::Task<void> resendVerificationEmail(std::shared_ptr<TundoAuthApi> api, platform::ui::State<bool>& sending,
                                             platform::ui::State<std::optional<std::string>>& status);

} // namespace tundo
