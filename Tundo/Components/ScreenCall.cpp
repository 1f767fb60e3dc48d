/*
 * Runs a call without an answer and sorts out how any call failed. The busy flag is cleared first,
 * then a cancellation is told apart from a real failure, and only the latter reaches the failure
 * line and the screen's own step.
 */
#include "Tundo/Components/ScreenCall.h"

#include "Tundo/Components/FailureMessage.h"

namespace tundo {

void ::tundo::detail::screenCallFailed(std::exception_ptr failure, const platform::TaskContext& context,
                              const ScreenCallRules& rules) {
    bool cancelled = context.isCancelled();
    // A call can end in a CancellationError without its own task being cancelled, so the
    // exception's type is looked at as well.
    if (!cancelled) {
        try {
            std::rethrow_exception(failure);
        } catch (const platform::CancellationError&) {
            cancelled = true;
        } catch (...) {
        }
    }
    if (cancelled && rules.whenCancelled == WhenCancelled::endTheTask) throw platform::CancellationError();
    // A cancelled call has no outcome to tell: the line stays as it was.
    if (cancelled) return;
    // The screen's `wording` goes before `otherwise`, which is not read when both are given.
    if (rules.wording) rules.failure.set(rules.wording(failure));
    else rules.failure.set(rules.otherwise ? failureMessage(failure, *rules.otherwise) : failureMessage(failure));
    if (rules.onFailure) rules.onFailure(failure);
}

platform::Task<bool> screenCall(platform::Task<void> call, ScreenCallRules rules) {
    const auto context = co_await platform::currentContext();
    rules.busy.set(true);
    std::exception_ptr failure;
    try {
        co_await std::move(call);
    } catch (...) {
        // Kept for later because handling it may throw, and the busy flag has to be cleared before
        // that.
        failure = std::current_exception();
    }
    rules.busy.set(false);
    if (failure) ::tundo::detail::screenCallFailed(failure, context, rules);
    co_return !failure;
}

} // namespace tundo
