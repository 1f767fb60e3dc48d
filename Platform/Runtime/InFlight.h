#pragma once

// The program's requests on their way: sent and not yet answered, over all
// of its transports. A frame that an answer brought may wait briefly for
// the others still on their way (Platform/Desktop), as it does for the
// background pool's work.

#include <atomic>
#include <cstddef>
#include <functional>

namespace tundo::platform {

// One request, counted from its construction until settle() (from any
// thread, at most once counted) or its destruction.
class InFlightRequest {
public:
    InFlightRequest();
    ~InFlightRequest() { settle(); }
    InFlightRequest(const InFlightRequest&) = delete;
    InFlightRequest& operator=(const InFlightRequest&) = delete;
    void settle();

private:
    std::atomic<bool> counted_{true};
};

// A snapshot, from any thread.
std::size_t requestsInFlight();
// Called on the settling thread each time the last request in flight
// settles; none runs once setRequestsSettledHandler(nullptr) returned.
void setRequestsSettledHandler(std::function<void()> handler);

} // namespace tundo::platform
