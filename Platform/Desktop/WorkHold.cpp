/*
 * Moves the predicate into the host's own state, replacing whichever one was there before.
 */
#include "Platform/Desktop/WorkHold.h"

#include "Platform/UI/detail/HostImpl.h"

namespace tundo::platform::desktop {

void leaveScheduledRenders(ui::ViewHost& host, std::function<bool()> waits) {
    ui::detail::HostAccess::impl(host).scheduledRenderWaits = std::move(waits);
}

} // namespace tundo::platform::desktop
