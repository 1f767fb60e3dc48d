/*
 * Hands out TUNDO_APP_VERSION as a new string on each call.
 */
#include "Tundo/App/AppInfo.h"

namespace tundo {

std::string AppInfo::version() { return TUNDO_APP_VERSION; }

} // namespace tundo
