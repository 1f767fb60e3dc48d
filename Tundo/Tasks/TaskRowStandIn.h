#pragma once

// The app-wide task row, which the task lists of this folder show. It is not
// in the app yet; until it is, this draws the same row behind this one
// function, so switching over touches nothing else: a 48-point tile in the
// category's colours, the title (or "Untitled"), the status label, the pay
// and an "Urgent" tag. A pure view: it has no tap action of its own.

#include "Platform/UI/View.h"

namespace tundo {

struct TaskDocument;

platform::ui::View taskRowStandIn(const TaskDocument& task);

} // namespace tundo
