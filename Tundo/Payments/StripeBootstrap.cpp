#include "Tundo/Payments/StripeBootstrap.h"

#include "Platform/Payments/PaymentSDK.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Spawn.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"
#include "Tundo/Components/ScreenCall.h"

#include <optional>
#include <vector>

namespace tundo {

using platform::Task;

// The one running configuration request and the callers waiting for it.
struct StripeBootstrap::Fetch {
    std::optional<bool> result;
    std::vector<platform::Completer<bool>> waiters;
};

StripeBootstrap::StripeBootstrap(std::shared_ptr<TundoPaymentsApi> paymentsApi)
    : paymentsApi(std::move(paymentsApi)) {}

Task<bool> StripeBootstrap::ensureInitialized() {
    if (*isReady && !publishableKey->empty()) co_return true;

    auto fetch = inFlight_;
    const bool creator = !fetch;
    if (creator) {
        fetch = std::make_shared<Fetch>();
        inFlight_ = fetch;
        // Not a child of this call: a caller that goes away must not take
        // the answer from the others waiting for it.
        platform::spawn([fetch, self = weak_from_this()]() -> Task<void> {
            bool ready = co_await fetchConfiguration(self);
            fetch->result = ready;
            for (auto& waiter : fetch->waiters) waiter.resolve(ready);
            fetch->waiters.clear();
        });
    }

    bool ready = false;
    try {
        if (fetch->result) {
            ready = *fetch->result;
        } else {
            ready = co_await platform::awaitCompletion<bool>(
                [fetch](platform::Completer<bool> done) { fetch->waiters.push_back(done); });
        }
    } catch (const platform::CancellationError&) {
        ready = false;
    }
    if (creator && inFlight_ == fetch) inFlight_.reset();
    co_return ready;
}

Task<bool> StripeBootstrap::fetchConfiguration(std::weak_ptr<StripeBootstrap> weakSelf) {
    auto self = weakSelf.lock();
    if (!self) co_return false;
    auto api = self->paymentsApi;
    self.reset();

    // A failure is not shown, not logged: the caller decides what "not available" means.
    auto config = co_await screenCall(api->getConfig(), {.whenCancelled = WhenCancelled::carryOn});
    if (!config) co_return false;
    self = weakSelf.lock();
    if (!self) co_return false;

    const bool enabled = config->enabled.value_or(false);
    self->isEnabled = enabled;
    const std::string key = config->publishableKey.value_or("");
    if (!enabled || key.empty()) co_return false;
    platform::PaymentSDK::shared().setDefaultPublishableKey(key);
    self->publishableKey = key;
    self->isReady = true;
    co_return true;
}

} // namespace tundo
