#pragma once

// What the account screens need of signing out, until the shell's own piece
// takes its place: forgetting this device's push token (the shell's
// PushLogout.unregisterCurrentDevice), with the same behaviour.

#include "Platform/Runtime/Task.h"

#include <memory>
#include <string>

namespace tundo {

class AppServices;

// Unregisters the stored push token ("tundo.push.lastToken") on the server
// and forgets it whether or not the call succeeded; with no token stored,
// makes no call. Never throws.
platform::Task<void> unregisterPushDeviceForSignOut(std::shared_ptr<AppServices> services);

} // namespace tundo
