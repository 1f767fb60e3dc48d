#pragma once

// Makes the payment service's client ready before any card payment is shown:
// fetches the server's payments configuration once it is needed, hands the
// publishable key to the client library and answers whether the payment
// sheet can be shown now. The server decides; the app holds no key of its
// own. One instance (the services container's); main loop only.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"

#include <memory>
#include <string>

namespace tundo {

class TundoPaymentsApi;

class StripeBootstrap : public platform::ObservableObject, public std::enable_shared_from_this<StripeBootstrap> {
public:
    explicit StripeBootstrap(std::shared_ptr<TundoPaymentsApi> paymentsApi);

    const std::shared_ptr<TundoPaymentsApi> paymentsApi;
    // The key last handed to the client library.
    platform::Published<std::string> publishableKey{this};
    // Once true, stays true: the key is never taken back, logout included.
    platform::Published<bool> isReady{this, false};
    // The server's flag from the last configuration that arrived.
    platform::Published<bool> isEnabled{this, false};

    // True when the payment sheet may be presented. At most one
    // configuration request runs at a time; concurrent callers share its
    // answer. Never throws: a failed request, disabled payments or a missing
    // key give false, and the next call asks again.
    platform::Task<bool> ensureInitialized();

private:
    struct Fetch;

    static platform::Task<bool> fetchConfiguration(std::weak_ptr<StripeBootstrap> self);

    std::shared_ptr<Fetch> inFlight_;
};

} // namespace tundo
