#pragma once

// What the account screens need of signing out, until the shell's own pieces
// take their place: forgetting this device's push token (the shell's
// PushLogout.unregisterCurrentDevice), and the money text of the rates card
// (TaskDetailFormatting.formatMoney). Each behaves exactly as those will.

#include "Platform/Runtime/Task.h"

#include <memory>
#include <string>

namespace tundo {

class AppServices;

// Unregisters the stored push token ("tundo.push.lastToken") on the server
// and forgets it whether or not the call succeeded; with no token stored,
// makes no call. Never throws.
platform::Task<void> unregisterPushDeviceForSignOut(std::shared_ptr<AppServices> services);

// The currency symbol, the amount (grouped, no decimals when whole, else
// two), a space and the code as given: 40 CAD is "$40 CAD".
std::string accountMoneyText(double amount, const std::string& currency);

} // namespace tundo
