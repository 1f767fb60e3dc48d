/*
 * Fetches one task's detail and publishes it along with the state derived from it: amount and
 * address prefills, live location, completion charge and bundle suggestions. Actions run through
 * perform, which makes the call, runs load again and only then writes the success notice, because
 * a successful load clears the notice. Payment results arrive in handlePaymentOutcome, which
 * starts its reload as a detached task. The loading code dereferences services_ unchecked, so
 * attach has to come before it.
 */
#include "Tundo/TaskDetail/TaskDetailViewModel.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/Agreements/LiveLocationController.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

namespace tundo {

using namespace platform;
using platform::ui::L;
using platform::ui::LocalizedString;

TaskDetailViewModel::TaskDetailViewModel(std::string taskId, std::optional<std::string> agreementId)
    : taskId(std::move(taskId)), agreementId(std::move(agreementId)), liveLocation(std::make_shared<LiveLocationController>()) {}

TaskDetailViewModel::~TaskDetailViewModel() = default;

void TaskDetailViewModel::attach(std::shared_ptr<AppServices> services) { services_ = std::move(services); }

namespace {

// A missing detail, agreement or status gives an empty string, which matches none of the statuses
// compared below, so both menu checks then answer false.
std::string agreementStatusOf(const std::optional<TaskDetailDocument>& detail) {
    if (!detail || !detail->agreement || !detail->agreement->status) return {};
    return *detail->agreement->status;
}

} // namespace

// These are the same four statuses under which the screen's content adds the hourly section;
// "pending_payment" is not among them.
bool TaskDetailViewModel::agreementActionsAvailable() const {
    const std::string status = agreementStatusOf(*detail);
    return status == "scheduled" || status == "in_progress" || status == "completion_payment_pending" || status == "completed";
}

bool TaskDetailViewModel::canLeaveDetailedReview() const { return agreementStatusOf(*detail) == "completed"; }

std::string TaskDetailViewModel::requestMode(const std::optional<TaskDetailDocument>& detail) {
    if (detail && detail->task.comp && detail->task.comp->mode) return *detail->task.comp->mode;
    return "fixed";
}

// A budget of 50 to 80 gives the text for 80, one with only a min of 50 gives the text for 50, and
// one with neither gives none, so the field is left alone.
std::optional<std::string> TaskDetailViewModel::budgetAmountText(const TaskDetailDocument& detail) {
    if (!detail.task.comp || !detail.task.comp->budget) return std::nullopt;
    const TaskBudget& budget = *detail.task.comp->budget;
    const std::optional<double> amount = budget.max ? budget.max : budget.min;
    if (!amount) return std::nullopt;
    return TaskDetailFormatting::formatAmountInput(*amount);
}

Task<void> TaskDetailViewModel::load() {
    isLoading = true;
    std::optional<std::string> failure;
    // A load cut short by leaving the screen is no failure to report: the
    // next appearance loads again.
    auto answer = co_await screenCall(services_->tasksApi->getTaskDetail(taskId, agreementId),
                                      {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // Without an answer the earlier detail, prefills and charge all stay; only the notice, unless
    // cancelled, and isLoading change.
    if (!answer) {
        if (!(co_await currentContext()).isCancelled()) {
            notice = failure;
            noticeIsError = true;
        }
        isLoading = false;
        co_return;
    }
    const TaskDetailDocument& d = *answer;
    detail = d;
    liveLocation->sync(d.agreement);
    // Every action reloads, so only an empty field is filled: text the user has typed outlives the
    // reload. The address below follows the same rule.
    if (requestAmount->empty()) {
        if (std::optional<std::string> prefill = budgetAmountText(d)) requestAmount = *prefill;
    }
    if (addressInput->empty() && d.agreement && d.agreement->terms && d.agreement->terms->location &&
        d.agreement->terms->location->exactAddress) {
        addressInput = *d.agreement->terms->location->exactAddress;
    }
    notice = std::nullopt;
    // Cleared before the charge is fetched, so the loaded detail does not wait for that second
    // call.
    isLoading = false;
    co_await loadCompletionCharge();
}

Task<void> TaskDetailViewModel::loadCompletionCharge() {
    const std::optional<TaskDetailDocument>& d = *detail;
    // Points into the published detail, which another load may replace during the await below;
    // nothing after that await reads it.
    const AgreementDocument* agreement = d && d->isOwner == true && d->agreement ? &*d->agreement : nullptr;
    const std::optional<TaskComp> comp = agreement && agreement->terms ? agreement->terms->comp : std::nullopt;
    const std::string status = agreement ? agreement->status.value_or("") : std::string();
    // Once the status moves past these three, for example to "completed", the next load clears the
    // charge.
    const bool ahead = status == "pending_payment" || status == "scheduled" || status == "in_progress";
    if (!agreement || !agreement->id || !ahead || !comp || !TaskDetailFormatting::isPaidMode(comp->mode) || comp->pricingType == "hourly") {
        completionCharge = std::nullopt;
        co_return;
    }
    // Shown when known; the completion itself does not wait on it.
    auto answer = co_await screenCall(services_->paymentsApi->agreementBillingView(*agreement->id));
    const std::optional<FeeBreakdownPayload> charge = answer && answer->agreement ? answer->agreement->feeBreakdown : std::nullopt;
    // A missing total counts as 0 and hides the card: 4500 cents is kept, 0 is not. A call without
    // an answer also clears an earlier charge.
    completionCharge = charge && charge->totalCents.value_or(0) > 0 ? charge : std::nullopt;
}


// An answer without suggestions empties the list.
Task<void> TaskDetailViewModel::loadBundleSuggestions() {
    // A quiet extra: without an answer what is shown stays.
    if (auto answer = co_await screenCall(services_->tasksApi->getBundleSuggestions(taskId, bundleLimit),
                                          {.whenCancelled = WhenCancelled::carryOn}))
        bundle = answer->suggestions.value_or(std::vector<BundleSuggestionItem>{});
}


// One after the other: suggestions are requested once the detail and its charge are done, and also
// after a load that failed.
Task<void> TaskDetailViewModel::appear() {
    co_await load();
    co_await loadBundleSuggestions();
}

void TaskDetailViewModel::showError(std::optional<std::string> message) {
    if (!message) return;
    notice = std::move(message);
    noticeIsError = true;
}

// `call` is taken by value so that a lambda's captures live in this coroutine's frame while the
// task it returned is running. isActing stays true through the reload, which keeps the buttons
// disabled until the new detail is in place.
Task<void> TaskDetailViewModel::perform(LocalizedString success, std::function<Task<void>()> call) {
    const std::string text = success.resolve();
    isActing = true;
    std::optional<std::string> failure;
    if (!co_await screenCall(call(), {.failure = failure, .whenCancelled = WhenCancelled::carryOn})) {
        showError(failure);
        isActing = false;
        co_return;
    }
    co_await load();
    notice = text;
    noticeIsError = false;
    isActing = false;
}


Task<void> TaskDetailViewModel::reloadThenNotice(std::string text) {
    co_await load();
    notice = std::move(text);
    noticeIsError = false;
}

Task<void> TaskDetailViewModel::reloadOnly() { co_await load(); }

void TaskDetailViewModel::handlePaymentOutcome(const TundoPaymentOutcome& outcome) {
    // Copied before the reset on the next line; the branches below compare this copy.
    const std::optional<std::string> kind = *pendingPaymentKind;
    pendingPaymentKind = std::nullopt;
    // Each detached reload holds this pointer, keeping the model alive until it ends. This
    // requires the model to be owned by a shared_ptr.
    std::shared_ptr<TaskDetailViewModel> self = shared_from_this();
    switch (outcome.kind) {
    case TundoPaymentOutcome::Kind::failed:
        if (kind == completionPayment) billingRevision = *billingRevision + 1;
        showError(outcome.message);
        return;
    case TundoPaymentOutcome::Kind::canceled:
        // A cancelled completion payment rereads both billing and detail, without a notice;
        // cancelling another kind changes nothing more.
        if (kind == completionPayment) {
            billingRevision = *billingRevision + 1;
            spawn([self] { return self->reloadOnly(); });
        }
        return;
    case TundoPaymentOutcome::Kind::completed: {
        // Emptied only once the tip is paid, so a failed or cancelled one keeps the typed amount
        // for another try.
        if (kind == tipPayment) tipAmount = std::string();
        LocalizedString text = kind == completionPayment ? L("task.payment_confirmed", "Payment confirmed. Job completed.")
                               : kind == authorizePayment ? L("task.card_authorized", "Card authorized for final checkout.")
                                                          : L("task.tip_sent", "Tip sent!");
        std::string resolved = text.resolve();
        spawn([self, resolved] { return self->reloadThenNotice(resolved); });
        return;
    }
    }
}

} // namespace tundo
