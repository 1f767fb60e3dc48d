// The actions on the agreement of the task: the address, completion (with
// its payment), cancelling, no-shows, card authorisation and tips, the spend
// cap and extensions, task expenses and the proposed time windows.

#include "Tundo/TaskDetail/TaskDetailViewModel.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/TaskDetail/TaskDetailViewModelActions.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

namespace tundo {

using namespace platform;
using platform::ui::L;
using taskdetail::discardAnswer;

namespace {

// Empty both before the document has loaded and when the task has no agreement, so callers need a
// single check. The id is returned by value and stays valid if a later reload replaces the
// document.
std::optional<std::string> loadedAgreementId(const std::optional<TaskDetailDocument>& detail) {
    if (!detail || !detail->agreement) return std::nullopt;
    return detail->agreement->id;
}

} // namespace

// Nothing is sent for a blank address: "   " trims to an empty text and ends in the message, with
// isActing untouched.
Task<void> TaskDetailViewModel::shareAddress(std::string agreementId) {
    // An owned copy, so the request carries the text as it stood at this moment, whatever is typed
    // into addressInput while the call runs.
    const std::string address(trimmingWhitespaceAndNewlines(*addressInput));
    if (address.empty()) {
        showError(L("task.enter_exact_address", "Enter the exact address.").resolve());
        co_return;
    }
    // The closure holds its own copies of the API handle, the id and the address, so it reads
    // nothing from the model when it runs.
    auto api = services_->agreementsApi;
    co_await perform(L("task.address_shared", "Address shared."),
                     [api, agreementId, address] { return discardAnswer(api->shareAddress(agreementId, ShareAddressRequest{address})); });
}

// Does not go through perform because the answer decides what happens next. A failed call shows
// its message; a pending payment with a client secret is handed over for confirmation; a pending
// one without a secret reloads and reports the decline; any other answer reloads and reports
// success. Each of these paths has to lower isActing itself before it returns.
Task<void> TaskDetailViewModel::completeAgreement(std::string agreementId) {
    isActing = true;
    std::optional<std::string> failure;
    auto answer = co_await screenCall(services_->agreementsApi->completeAgreement(agreementId),
                                      {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) {
        showError(std::move(failure));
        isActing = false;
        co_return;
    }
    // A reference into answer, which lives in the coroutine's frame, so it can still be read after
    // the reload below. A missing status equals neither text it is compared with and ends as "Task
    // marked complete."
    const std::optional<std::string>& status = answer->status;
    if (status == "completion_payment_pending") {
        const std::optional<PaymentActionResponse>& action = answer->paymentAction;
        // An empty secret counts as a missing one: Stripe needs it to confirm a payment, so there
        // would be nothing to hand over.
        if (action && action->clientSecret && !action->clientSecret->empty()) {
            TundoPaymentIntentConfig config;
            config.clientSecret = *action->clientSecret;
            config.merchantDisplayName = "Tundo task completion";
            config.paymentIntentId = action->paymentIntentId;
            // The intent and its kind are set together, since the kind is what tells a completion
            // payment from a card authorisation or a tip. There is no reload and no success notice
            // here, because the payment is still to be confirmed.
            pendingPaymentIntent = config;
            pendingPaymentKind = std::string(completionPayment);
            isActing = false;
            co_return;
        }
        // Reload first, message second, so that the error is the last thing written.
        co_await load();
        // With a decline code such as card_declined the text reads "Payment declined
        // (card_declined). Update card and try again."; without one the general wording is used.
        if (answer->declineCode) {
            showError(L("task.payment_declined", "Payment declined (%@). Update card and try again.", *answer->declineCode).resolve());
        } else {
            showError(L("task.payment_failed", "Payment failed. Update your card on file and try again.").resolve());
        }
        isActing = false;
        co_return;
    }
    co_await load();
    // Only the exact status "completed" claims that money was captured. Every other status that
    // gets here promises no more than the mark.
    notice = status == "completed" ? L("task.payment_captured", "Payment captured. Job completed.").resolve()
                                   : L("task.marked_complete", "Task marked complete.").resolve();
    // Reset along with the text, so a true left by an earlier error does not stick to this notice.
    noticeIsError = false;
    isActing = false;
}

// Repeats the completion call for the loaded agreement and lets the new answer decide: "completed"
// brings the captured notice, while another pending answer with a secret sets up a payment again.
// Without a loaded agreement it does nothing and says nothing.
Task<void> TaskDetailViewModel::confirmCompletionPayment() {
    const std::optional<std::string> id = loadedAgreementId(*detail);
    if (!id) co_return;
    co_await completeAgreement(*id);
}

Task<void> TaskDetailViewModel::cancelAgreement(std::string agreementId) {
    auto api = services_->agreementsApi;
    co_await perform(L("task.agreement_cancelled", "Agreement cancelled."),
                     [api, agreementId] { return discardAnswer(api->cancelAgreement(agreementId)); });
}

// Addressed by the task's id, not the agreement's. The id is copied to a local because a lambda
// can't capture a member by value without also holding the model.
Task<void> TaskDetailViewModel::requestCompletion() {
    auto api = services_->tasksApi;
    const std::string id = taskId;
    co_await perform(L("task.completion_requested", "Completion requested."),
                     [api, id] { return discardAnswer(api->requestTaskCompletion(id)); });
}

Task<void> TaskDetailViewModel::reportNoShow(std::string agreementId, std::string who) {
    auto api = services_->agreementsApi;
    co_await perform(L("task.no_show_reported", "No-show reported."),
                     [api, agreementId, who] { return discardAnswer(api->reportNoShow(agreementId, NoShowRequest{who})); });
}

// Prepares a setup intent, which in Stripe's terms saves a card for later use without charging it.
// On success the method ends with the payment pending; there is no notice and no reload.
Task<void> TaskDetailViewModel::authorizeCardForHourly() {
    const std::optional<std::string> id = loadedAgreementId(*detail);
    if (!id) co_return;
    isActing = true;
    std::optional<std::string> failure;
    auto answer = co_await screenCall(services_->paymentsApi->createSetupIntent(*id),
                                      {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // Three outcomes: the call failed, the answer gives a usable configuration, or it gives none
    // and Stripe is reported as unavailable. No branch returns early, so one lowering of the flag
    // after them is enough.
    if (!answer) {
        showError(std::move(failure));
    } else if (std::optional<TundoPaymentIntentConfig> config = TundoPaymentIntentConfig::from(*answer, "Tundo \u2014 authorize card")) {
        pendingPaymentIntent = *config;
        pendingPaymentKind = std::string(authorizePayment);
    } else {
        showError(L("task.stripe_unavailable", "Stripe is not available right now.").resolve());
    }
    isActing = false;
}

// Text that is no number, and amounts such as 0 or -5, end here silently; 4.5 goes on to sendTip.
Task<void> TaskDetailViewModel::sendTypedTip(std::string agreementId) {
    const std::optional<double> amount = parseAmount(*tipAmount);
    if (!amount || !(*amount > 0)) co_return;
    co_await sendTip(std::move(agreementId), *amount);
}

// Sends the amount as given: the test for a positive one is in sendTypedTip, so a direct caller
// has to pass a valid amount.
Task<void> TaskDetailViewModel::sendTip(std::string agreementId, double amount) {
    isActing = true;
    std::string currency = "CAD";
    // Each link is tested before the next is read. Terms in "USD" make the tip USD; a gap anywhere
    // in the chain leaves "CAD".
    const std::optional<TaskDetailDocument>& loaded = *detail;
    if (loaded && loaded->agreement && loaded->agreement->terms && loaded->agreement->terms->comp &&
        loaded->agreement->terms->comp->currency)
        currency = *loaded->agreement->terms->comp->currency;
    std::optional<std::string> failure;
    auto answer = co_await screenCall(services_->paymentsApi->createTipIntent(agreementId, TipIntentRequest{amount, currency}),
                                      {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) {
        showError(std::move(failure));
    } else if (std::optional<TundoPaymentIntentConfig> config = TundoPaymentIntentConfig::from(*answer, "Tundo tip")) {
        pendingPaymentIntent = *config;
        // The typed amount stays until the tip is paid: a declined card or a
        // closed sheet must not make the poster type it again.
        pendingPaymentKind = std::string(tipPayment);
    } else {
        showError(L("task.stripe_unavailable", "Stripe is not available right now.").resolve());
    }
    isActing = false;
}

Task<void> TaskDetailViewModel::editSpendCap(std::string agreementId, double maxSpend) {
    // Written as a negated comparison so that NaN is refused too: every ordered comparison with it
    // is false, and maxSpend <= 0 would let it through. Zero is refused as well.
    if (!(maxSpend > 0)) {
        showError(L("flash.invalid_cap", "Spend cap must be a positive number.").resolve());
        co_return;
    }
    auto api = services_->agreementsApi;
    co_await perform(L("flash.cap_updated", "Spend cap updated."),
                     [api, agreementId, maxSpend] { return discardAnswer(api->editCap(agreementId, AgreementCapEditRequest{maxSpend})); });
}

Task<void> TaskDetailViewModel::requestExtension(std::string agreementId, std::int64_t minutes, double amount, std::string note) {
    // An empty note is sent as no value instead of an empty text. It is not trimmed, so a note of
    // spaces goes out as typed.
    ExtensionRequest body{minutes, amount, note.empty() ? std::nullopt : std::optional<std::string>(note)};
    auto api = services_->agreementsApi;
    co_await perform(L("task.extension_requested", "Extension requested."),
                     [api, agreementId, body] { return discardAnswer(api->requestExtension(agreementId, body)); });
}

// Needs both ids: the agreement's addresses the call, and the extension's travels in the body to
// tell which request is meant. Declining works the same way.
Task<void> TaskDetailViewModel::approveExtension(std::string agreementId, std::string extensionId) {
    auto api = services_->agreementsApi;
    co_await perform(L("task.extension_approved", "Extension approved."), [api, agreementId, extensionId] {
        return discardAnswer(api->approveExtension(agreementId, ExtensionIdRequest{extensionId}));
    });
}

Task<void> TaskDetailViewModel::declineExtension(std::string agreementId, std::string extensionId) {
    auto api = services_->agreementsApi;
    co_await perform(L("task.extension_declined", "Extension declined."), [api, agreementId, extensionId] {
        return discardAnswer(api->declineExtension(agreementId, ExtensionIdRequest{extensionId}));
    });
}

Task<void> TaskDetailViewModel::submitTaskExpense(std::string agreementId, ExpenseCreateRequest request) {
    // Expenses sent from an agreement always belong to it and are billed to the client.
    request.agreementId = agreementId;
    // The request was taken by value, so these two writes override whatever the caller had filled
    // in without changing the caller's own object.
    request.billToClient = true;
    auto api = services_->expensesApi;
    co_await perform(L("task_expenses.submitted", "Expense sent for approval."),
                     [api, request] { return discardAnswer(api->createExpense(request)); });
}

Task<void> TaskDetailViewModel::approveTaskExpense(std::string expenseId) {
    auto api = services_->expensesApi;
    co_await perform(L("task_expenses.approved", "Expense approved."), [api, expenseId] { return discardAnswer(api->approveExpense(expenseId)); });
}

Task<void> TaskDetailViewModel::rejectTaskExpense(std::string expenseId) {
    auto api = services_->expensesApi;
    co_await perform(L("task_expenses.rejected", "Expense rejected."), [api, expenseId] { return discardAnswer(api->rejectExpense(expenseId)); });
}

// The start and end go out as the texts received, with no parsing or order check here; the third
// field of the request is left without a value.
Task<void> TaskDetailViewModel::addAgreementScheduleSlot(std::string agreementId, std::string start, std::string end) {
    auto api = services_->agreementsApi;
    co_await perform(L("agreement.time_proposed", "Time proposed."), [api, agreementId, start, end] {
        return discardAnswer(api->addScheduleSlot(agreementId, ScheduleAddRequest{start, end, std::nullopt}));
    });
}

Task<void> TaskDetailViewModel::removeAgreementScheduleSlot(std::string agreementId, std::string slotId) {
    auto api = services_->agreementsApi;
    co_await perform(L("agreement.time_removed", "Time removed."), [api, agreementId, slotId] {
        return discardAnswer(api->removeScheduleSlot(agreementId, SlotIdRequest{slotId}));
    });
}

// All chosen slots go in one request, so a single call confirms them together.
Task<void> TaskDetailViewModel::selectAgreementSchedule(std::string agreementId, std::vector<std::string> slotIds) {
    auto api = services_->agreementsApi;
    co_await perform(L("agreement.time_confirmed", "Time confirmed."), [api, agreementId, slotIds] {
        return discardAnswer(api->selectScheduleSlots(agreementId, ScheduleSelectRequest{slotIds}));
    });
}

} // namespace tundo
