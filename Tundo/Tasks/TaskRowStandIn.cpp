#include "Tundo/Tasks/TaskRowStandIn.h"

#include "Tundo/Tasks/TaskRowView.h"

namespace tundo {

// The app-wide row is in the app now; the lists that still name this function get it.
platform::ui::View taskRowStandIn(const TaskDocument& task) { return TaskRowView(task); }

} // namespace tundo
