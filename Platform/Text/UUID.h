#pragma once

#include <string>

namespace tundo::platform {

// A new random (version 4) UUID in its 36-character upper-case text form.
std::string makeUUID();

} // namespace tundo::platform
