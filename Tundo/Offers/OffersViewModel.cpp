/*
 * Loads the offers and the signed-in user side by side, then derives the two tabs from both on
 * demand. Each answer or counter runs through screenCall with isActing and actionMessage, and ends
 * by loading the list again, while failures of a load go to errorMessage or identityFailed.
 * loadGeneration numbers the loads so that an older one finishing late does not overwrite a newer
 * one. The services must be set before any call.
 */
#include "Tundo/Offers/OffersViewModel.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Text/UUID.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoOffersApi.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using platform::Task;
using platform::ui::L;

namespace {

// A call started now whose outcome is awaited later, and which can be
// abandoned: it runs as a task of its own, so cancelling it leaves the caller
// running.
template <class T>
class StartedCall {
public:
    // The task captures the shared state and not this object, so it may finish after the
    // StartedCall is gone. A failure is stored, not thrown, until someone asks for the result.
    explicit StartedCall(Task<T> task) : shared_(std::make_shared<Shared>()) {
        auto shared = shared_;
        handle_ = platform::spawn([shared, task = std::move(task)]() mutable -> Task<void> {
            try {
                shared->value.emplace(co_await std::move(task));
            } catch (...) {
                shared->error = std::current_exception();
            }
            // `done` is set before the waiter is resolved, so a result() called after the end
            // skips waiting and one already waiting finds the outcome ready.
            shared->done = true;
            if (shared->waiter) shared->waiter->resolve();
        });
    }

    // The call's value, or its failure rethrown.
    Task<T> result() {
        auto shared = shared_;
        if (!shared->done)
            co_await platform::awaitCompletion<void>([shared](platform::Completer<void> c) { shared->waiter.emplace(c); });
        shared->waiter.reset();
        if (shared->error) std::rethrow_exception(shared->error);
        // The value is moved out, so a successful result can be taken only once. A stored failure
        // can be rethrown repeatedly, which lets abandon() follow a failed result().
        co_return std::move(*shared->value);
    }

    // Cancels the call and waits until it has ended; its outcome is dropped.
    Task<void> abandon() {
        // Cancelling only requests the end. Awaiting the result makes sure the call has stopped
        // before the caller goes on, and the empty catch drops whatever it ended with.
        handle_.cancel();
        try {
            co_await result();
        } catch (...) {
        }
    }

private:
    struct Shared {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        std::optional<platform::Completer<void>> waiter;
    };
    std::shared_ptr<Shared> shared_;
    platform::TaskHandle handle_;
};


} // namespace

// With a filter set, the offer's own taskId is compared, or the embedded task's id if that is
// absent. An offer with neither is hidden, as an absent id never equals the filter.
bool OffersViewModel::isShown(const OfferDocument& offer) const {
    if (!taskFilter) return true;
    const std::optional<std::string> taskId = offer.taskId ? offer.taskId : offer.task ? offer.task->id : std::nullopt;
    return taskId == taskFilter;
}

// Empty until the user is known, since there is nothing to compare toUserId with. The list is
// filtered afresh on each call, so it follows any change of offers, user or filter.
std::vector<OfferDocument> OffersViewModel::incoming() const {
    std::vector<OfferDocument> out;
    if (!*currentUserId) return out;
    for (const auto& offer : *offers)
        if (offer.toUserId && *offer.toUserId == **currentUserId && isShown(offer)) out.push_back(offer);
    return out;
}

std::vector<OfferDocument> OffersViewModel::outgoing() const {
    std::vector<OfferDocument> out;
    if (!*currentUserId) return out;
    for (const auto& offer : *offers)
        if (offer.fromUserId && *offer.fromUserId == **currentUserId && isShown(offer)) out.push_back(offer);
    return out;
}

std::vector<OfferDocument> OffersViewModel::displayed() const { return *tab == Tab::outgoing ? outgoing() : incoming(); }

// The count is that of the tab after filtering, but the mark looks at the whole fetched list: 100
// offers, 30 of them incoming, give "Incoming (30+)".
std::string OffersViewModel::tabTitle(Tab which) const {
    // "+": the server may hold more offers than one load fetched.
    const std::string mark = std::int64_t(offers->size()) >= offersFetchLimit ? "+" : "";
    if (which == Tab::incoming)
        return L("offers.tab_incoming", "Incoming (%lld%@)", std::int64_t(incoming().size()), mark).resolve();
    return L("offers.tab_outgoing", "Outgoing (%lld%@)", std::int64_t(outgoing().size()), mark).resolve();
}

Task<void> OffersViewModel::load() {
    const int generation = ++loadGeneration;
    isLoading = true;
    auto api = services;
    // Started before the list is requested so that the two calls overlap. From here each early
    // exit has to deal with it, or it would run on unattended.
    StartedCall<AuthCurrentUser> identity(api->authApi->getCurrentUser());
    // Without a text a call ended in its cancellation: the load ends with it.
    std::optional<std::string> failure;
    auto fetched = co_await screenCall(api->offersApi->listOffers(offersFetchLimit),
                                       {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    if (!fetched) {
        co_await identity.abandon();
        if (!failure) throw platform::CancellationError();
        // Only the newest load may report its failure and end the loading state; an older one
        // leaves both to its successor.
        if (generation == loadGeneration) {
            errorMessage = failure;
            isLoading = false;
        }
        co_return;
    }
    // A failed identity is not a failed load.
    std::optional<std::string> identityFailure;
    auto user = co_await screenCall(identity.result(), {.failure = identityFailure, .whenCancelled = WhenCancelled::carryOn});
    if (!user && !identityFailure) {
        co_await identity.abandon();
        throw platform::CancellationError();
    }
    // Checked after the last suspension, so the writes below happen in one go and belong to the
    // newest load.
    if (generation != loadGeneration) co_return;
    offers = fetched->offers.value_or(std::vector<OfferDocument>{});
    if (user) {
        currentUserId = user->userId;
        identityFailed = false;
    } else {
        // currentUserId keeps its earlier value, so a refresh whose identity call fails still
        // shows the tabs for the user already known.
        identityFailed = true;
    }
    errorMessage = std::nullopt;
    if (generation == loadGeneration) isLoading = false;
}

Task<void> OffersViewModel::accept(std::string offerId) {
    auto api = services;
    co_await performAction([api, offerId] { return api->offersApi->acceptOffer(offerId); });
}

Task<void> OffersViewModel::decline(std::string offerId) {
    auto api = services;
    co_await performAction([api, offerId] { return api->offersApi->declineOffer(offerId); });
}

Task<void> OffersViewModel::requestRevision(std::string offerId) {
    auto api = services;
    co_await performAction([api, offerId] { return api->offersApi->requestRevision(offerId); });
}

Task<void> OffersViewModel::performAction(std::function<Task<MutationStatus>()> call) {
    // The action, then the list again; busy until both are done.
    auto actThenReload = [this, call]() -> Task<void> {
        // If the action throws, the reload is skipped and the error becomes the alert. A failed
        // reload is recorded by load() itself in errorMessage, so it is not presented as a failed
        // answer.
        co_await call();
        co_await load();
    };
    // The lambda is held in a local because its coroutine reads the captures from the lambda
    // object, which must live until this await ends.
    co_await screenCall(actThenReload(), {.busy = isActing, .failure = actionMessage});
}



// Only the proposal's amount is used for the prefill; without one the field starts empty. The note
// is cleared so that text typed for another offer does not carry over.
void OffersViewModel::startCounter(const OfferDocument& offer) {
    counterTarget = offer;
    std::optional<double> amount;
    if (offer.proposal && offer.proposal->comp) amount = offer.proposal->comp->amount;
    counterAmount = amount ? TaskDetailFormatting::formatAmountInput(*amount) : std::string();
    counterMessage = std::string();
}

// The typed texts can stay, because startCounter overwrites both before the sheet opens again.
void OffersViewModel::cancelCounter() { counterTarget = std::nullopt; }

// The offer is taken by value: counterTarget is cleared during the send, and a reference into it
// would not survive that.
Task<void> OffersViewModel::sendCounter(OfferDocument offer) {
    std::optional<std::string> taskId = offer.taskId;
    if (!taskId && offer.task) taskId = offer.task->id;
    if (!taskId) {
        actionMessage = L("offers.error_missing_task", "This offer is missing the underlying task.").resolve();
        co_return;
    }
    const std::string note(trimmingWhitespaceAndNewlines(*counterMessage));
    isActing = true;
    std::optional<std::string> currency;
    if (offer.proposal && offer.proposal->comp) currency = offer.proposal->comp->currency;
    if (!currency && offer.task && offer.task->comp) currency = offer.task->comp->currency;
    const auto amount = parseAmount(*counterAmount);
    // Unreadable, zero and negative amounts stop here, before any request. The busy flag is reset
    // by hand because screenCall is not reached.
    if (!amount || *amount <= 0) {
        actionMessage = L("offers.error_enter_amount", "Enter the amount you're countering with.").resolve();
        isActing = false;
        co_return;
    }
    TaskComp comp{};
    comp.mode = "fixed";
    comp.amount = *amount;
    comp.currency = currency.value_or("CAD");
    // Countering an hourly offer names another rate: the hours, the cap and
    // the billing after the work stay what the offer says.
    if (const TaskComp* offered = offer.proposal && offer.proposal->comp ? &*offer.proposal->comp : nullptr;
        offered && offered->pricingType == "hourly") {
        // An offer of 30 an hour with maxSpend 200, countered with 25, goes out with amount 25,
        // pricingType "hourly" and maxSpend 200. The mode stays "fixed", so it is pricingType that
        // marks the terms as hourly.
        comp.pricingType = offered->pricingType;
        comp.billingMode = offered->billingMode;
        comp.maxBillableHours = offered->maxBillableHours;
        comp.maxSpend = offered->maxSpend;
        comp.estimatedHours = offered->estimatedHours;
    }
    // The counter goes back to whoever sent the offer, so fromUserId becomes the recipient. A note
    // of nothing but whitespace is sent as absent.
    CreateOfferRequest request{taskId, offer.fromUserId, note.empty() ? std::nullopt : std::optional<std::string>(note), comp};
    // A new key for every send: a send repeated after a failure is a new request.
    auto sendThenReload = [this, request = std::move(request)]() mutable -> Task<void> {
        // The clearing below runs only if this call succeeds. When it throws, the sheet stays open
        // with the amount and note intact for another try.
        co_await services->offersApi->createOffer(std::move(request), platform::makeUUID());
        counterTarget = std::nullopt;
        counterMessage = std::string();
        counterAmount = std::string();
        co_await load();
    };
    co_await screenCall(sendThenReload(), {.busy = isActing, .failure = actionMessage});
}

} // namespace tundo
