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

// Runs `work` once the window's first render is laid out, before that frame
// is painted, on the window's thread; when nothing holds it back, at once on
// the calling thread. From any thread. For what had best begin beside the
// first frame's paint and upload (a signed-in start's HTTP library, which
// Home's first requests wait for): begun before the first render it slows
// that render, and after the frame it is in the requests' way.
void afterFirstRender(std::function<void()> work);

// Resumes once the first frame is shown (at once when nothing holds it back).
Task<void> firstFrameShown();

// The window's side: from now on work waits for the first frame (and its
// render)...
void holdWorkUntilFirstFrame();
// ...the first render's work is taken once it is laid out...
std::vector<std::function<void()>> takeWorkAfterFirstRender();
// ...which, once shown, takes what waits (in the order it came) and lets
// later work run at once.
std::vector<std::function<void()>> takeWorkAfterFirstFrame();

} // namespace tundo::platform
