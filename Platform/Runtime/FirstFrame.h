#pragma once

// Start-up work the window's first frame need not wait for (the screen
// reader's bridge, the realtime connection, the push channel): held back
// from the program's start until the window has shown its first frame, then
// done a piece at a time while it is idle. With no window
// holding it back (the tests, a program without a window) it is done at once.

#include "Platform/Runtime/Task.h"

#include <functional>
#include <vector>

namespace tundo::platform {

// Runs `work` once the first frame is shown, on the window's thread; when
// nothing holds it back, at once on the calling thread. From any thread.
void afterFirstFrame(std::function<void()> work);

// Resumes once the first frame is shown (at once when nothing holds it back).
Task<void> firstFrameShown();

// The window's side: from now on work waits for the first frame...
void holdWorkUntilFirstFrame();
// ...which, once shown, takes what waits (in the order it came) and lets
// later work run at once.
std::vector<std::function<void()>> takeWorkAfterFirstFrame();

} // namespace tundo::platform
