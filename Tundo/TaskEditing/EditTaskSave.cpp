// Save of the task edit screen: the form as one edit body, with the checks of
// the compensation fields, then one request.

#include "Tundo/TaskEditing/EditTaskView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <charconv>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

std::string trimmed(const std::string& text) { return std::string(trimmingWhitespaceAndNewlines(text)); }

} // namespace

// A snapshot of the form's state in the order of the members of EditTaskFields. The initialiser is
// positional, so a field added or moved there must be added or moved here at the same place.
EditTaskFields EditTaskView::fields() const {
    return EditTaskFields{*title,     *description, *category,  *approxArea, *city,       *region,
                          *timeWindow, *estimatedMinutes, *teamEnabled, *isUrgent, *compMode, *hourly,
                          *hourlyRate, *maxSpend,   *budgetMin, *budgetMax,  *trade,      *photoUrls};
}

// Works only on the snapshot and touches no screen state. Returns either the body to send or the
// message of the first check that fails.
std::variant<TaskEditPayload, LocalizedString> EditTaskView::payload(const EditTaskFields& f) {
    TaskEditPayload body{};
    const std::string shownTitle = trimmed(f.title);
    // An emptied title is left out of the body, while the other text fields are set even when
    // empty.
    if (!shownTitle.empty()) body.title = shownTitle;
    body.description = trimmed(f.description);
    body.category = trimmed(f.category);
    body.approxArea = trimmed(f.approxArea);
    body.city = trimmed(f.city);
    body.region = trimmed(f.region);
    body.timeWindow = f.timeWindow;
    // Minutes count only as a whole number above 0: "45" is sent, while "", "0" and "abc" leave
    // the field unset without an error.
    if (auto minutes = strictInteger(f.estimatedMinutes); minutes && *minutes > 0) body.estimatedMinutes = minutes;
    body.teamEnabled = f.teamEnabled;
    body.isUrgent = f.isUrgent;
    body.photos = f.photoUrls;

    if (f.compMode == "paid" && f.hourly) {
        const auto rate = parseAmount(f.hourlyRate);
        if (!rate || *rate <= 0)
            return L("task.create.error_hourly_rate_required", "Hourly rate is required for hourly tasks.");
        const auto cap = parseAmount(f.maxSpend);
        if (!cap || *cap <= 0) return L("task.create.error_max_spend_required", "Maximum spend is required for hourly tasks.");
        // The cap has to pay for one hour at least: a rate of 25 with a cap of 20 is refused, with
        // a cap of 25 it passes.
        if (*rate > *cap)
            return L("task.create.error_max_spend_below_rate",
                     "Maximum spend must be at least the hourly rate (one hour minimum).");
        // Hourly work is marked by pricingType; the mode itself is "fixed", and amount carries the
        // rate. prefill() reads the same fields back into the hourly form.
        body.compMode = "fixed";
        body.pricingType = "hourly";
        body.billingMode = "post_completion";
        body.amount = rate;
        body.maxSpend = cap;
        // Overrides the value set above: an hourly task is sent as a non-team task whatever the
        // toggle held, in line with timingSection(), which disables that toggle.
        body.teamEnabled = false;
    } else if (f.compMode == "paid") {
        const auto low = parseAmount(f.budgetMin);
        if (!low || *low <= 0) return L("task.create.error_budget_min_required", "Budget minimum is required for paid tasks.");
        // A maximum typed with no amount in it would quietly save the minimum.
        if (!trimmed(f.budgetMax).empty() && !parseAmount(f.budgetMax))
            return L("task.create.error_budget_max_unreadable", "Enter the budget maximum as an amount, or leave it empty.");
        // An empty maximum takes the minimum: "20" and "" are sent as 20 to 20. Text that can't be
        // read has already been refused above.
        const double high = parseAmount(f.budgetMax).value_or(*low);
        if (high < *low) return L("task.create.error_budget_max_below_min", "Budget maximum must be at least the minimum.");
        body.compMode = "budget";
        body.pricingType = "fixed";
        body.budgetMin = low;
        body.budgetMax = high;
    } else if (f.compMode == "trade") {
        body.compMode = "trade";
        body.trade = trimmed(f.trade);
    } else if (f.compMode == "payitforward") {
        // The form's own name for this mode is translated to the stored one; prefill() does the
        // reverse.
        body.compMode = "free";
    } else if (!f.compMode.empty()) {
        // A mode the form has no fields for goes back unchanged. An empty one, shown as "Not set",
        // leaves compMode out of the body.
        body.compMode = f.compMode;
    }
    return body;
}

Task<void> EditTaskView::save() {
    isSaving = true;
    auto built = payload(fields());
    // A refused form sends no request; the message appears in the last part of the form and the
    // fields stay as typed.
    if (auto* problem = std::get_if<LocalizedString>(&built)) {
        errorMessage = problem->resolve();
        isSaving = false;
        co_return;
    }
    // The closing action is fetched before the wait and called only after success, so a failed
    // save leaves the screen open with its input.
    auto close = dismiss.get();
    if (!co_await screenCall(services->tasksApi->patchTask(taskId, std::get<TaskEditPayload>(std::move(built))),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    close();
    isSaving = false;
}

} // namespace tundo
