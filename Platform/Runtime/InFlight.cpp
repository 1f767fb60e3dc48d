/*
 * Counts requests in one shared atomic and calls a handler when a settle brings it to zero; a
 * request subtracts itself once, by settle() or its destructor.
 */
#include "Platform/Runtime/InFlight.h"

#include <mutex>

namespace tundo::platform {

namespace {

struct InFlightCount {
    std::atomic<std::size_t> count{0};
    std::mutex handlerMutex;
    std::function<void()> settled;
};

InFlightCount& inFlightCount() {
    static InFlightCount* const shared = new InFlightCount; // outlives every transport's thread
    return *shared;
}

} // namespace

InFlightRequest::InFlightRequest() { inFlightCount().count.fetch_add(1, std::memory_order_acq_rel); }

void InFlightRequest::settle() {
    if (!counted_.exchange(false, std::memory_order_acq_rel)) return;
    InFlightCount& c = inFlightCount();
    // fetch_sub gives the old count: of two in flight, the first to settle reads 2 and returns,
    // the second reads 1 and goes on.
    if (c.count.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    // Held during the call, so replacing the handler waits for a running one; the handler itself
    // must not replace it.
    std::lock_guard lock(c.handlerMutex);
    if (c.settled) c.settled();
}

std::size_t requestsInFlight() { return inFlightCount().count.load(std::memory_order_acquire); }

void setRequestsSettledHandler(std::function<void()> handler) {
    InFlightCount& c = inFlightCount();
    std::lock_guard lock(c.handlerMutex);
    c.settled = std::move(handler);
}

} // namespace tundo::platform
