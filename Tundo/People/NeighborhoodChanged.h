#pragma once

// The app-wide notice that the active neighbourhood changed on the server.
// Posted on the default notification centre, on the main loop, with no object
// and no user info, only after the server confirmed a choice or a leave. The
// home screen, the left drawer, the community feed and my neighbourhood
// listen for it; the realtime client matches the same string on its own.

namespace tundo {

inline constexpr const char* tundoNeighborhoodChanged = "tundoNeighborhoodChanged";

void postNeighborhoodChanged();

} // namespace tundo
