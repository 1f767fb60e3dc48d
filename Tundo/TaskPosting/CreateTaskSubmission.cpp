// Posting the form: the checks in their fixed order, the task request, the
// recurring series after it, and the resend of the verification e-mail.

#include "Tundo/TaskPosting/CreateTaskView.h"

#include "Platform/Text/Formatting.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoRecurringTasksApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"
#include "Tundo/Components/VerificationEmail.h"
#include "Tundo/Components/ScreenCall.h"

#include <charconv>
#include <cstdio>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The result is an owned string, so it does not depend on how long the text passed in lives.
std::string trimmed(const std::string& text) { return std::string(trimmingWhitespaceAndNewlines(text)); }

// Turns an empty form field into an absent value, so the request leaves it unset instead of
// carrying an empty string. It does not trim: a single space counts as content.
std::optional<std::string> nonEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

// Maps the short day keys held in recurringDays to the full names put in the series body. The map
// is built on the first call and shared afterwards.
const std::map<std::string, std::string>& dayFullNames() {
    static const std::map<std::string, std::string> names{{"mon", "monday"},   {"tue", "tuesday"}, {"wed", "wednesday"},
                                                          {"thu", "thursday"}, {"fri", "friday"},  {"sat", "saturday"},
                                                          {"sun", "sunday"}};
    return names;
}

} // namespace

// Returns at the first failure, so the poster sees one message at a time, and nullopt means the
// form may be sent. submit() must call it before taskRequest(), which parses the same amounts
// again without checking them.
std::optional<LocalizedString> CreateTaskView::formProblem() const {
    if (trimmed(*title).empty()) return L("task.create.error_title_required", "Title is required.");
    if (trimmed(*approxArea).empty()) return L("task.create.error_location_required", "Location / Area is required.");
    const bool paid = *compMode == "paid";
    // hourly starts out true and keeps its value when another compensation mode is picked, so each
    // test on it also asks for paid. Without that, a trade task with a team would be refused over
    // hourly pricing.
    if (paid && *hourly && *teamEnabled)
        return L("task.create.error_hourly_team",
                 "Team tasks aren't available with hourly pricing. Switch to fixed pricing or turn off Team task.");
    for (const auto& slot : *scheduleSlots) {
        // The comparison is an exclusive or. A start of "09:00" with a blank end gives false !=
        // true and is refused, while a slot with both ends blank passes and does not block the
        // post.
        if (trimmed(slot.start).empty() != trimmed(slot.end).empty())
            return L("task.create.error_incomplete_slot",
                     "Each schedule slot needs both a start and an end time, or remove it.");
    }
    // A ceiling is demanded only for paid tasks, since the other modes have no price to compare it
    // with. Unreadable text, zero and negative amounts all count as missing.
    if (*autoAccept && paid) {
        auto max = parseAmount(*autoAcceptMax);
        if (!max || *max <= 0)
            return L("task.create.error_auto_accept_max_required",
                     "Enter a maximum auto-accept amount, or turn off auto-accept.");
    }
    if (paid && *hourly) {
        auto rate = parseAmount(*hourlyRate);
        if (!rate || *rate <= 0) return L("task.create.error_hourly_rate_required", "Hourly rate is required for hourly tasks.");
        auto cap = parseAmount(*maxSpend);
        if (!cap || *cap <= 0) return L("task.create.error_max_spend_required", "Maximum spend is required for hourly tasks.");
        // The cap has to cover one hour: a rate of 40 with a cap of 30 is refused, and with a cap
        // of 40 it passes. Both values are known to be present and positive by now.
        if (*rate > *cap)
            return L("task.create.error_max_spend_below_rate",
                     "Maximum spend must be at least the hourly rate (one hour minimum).");
    } else if (paid) {
        auto min = parseAmount(*budgetMin);
        if (!min) return L("task.create.error_budget_min_required", "Budget minimum is required for paid tasks.");
        // An empty maximum is the minimum; one typed with no amount in it
        // ("ninety") would quietly post another budget than the one meant.
        if (!trimmed(*budgetMax).empty() && !parseAmount(*budgetMax))
            return L("task.create.error_budget_max_unreadable", "Enter the budget maximum as an amount, or leave it empty.");
        // An empty maximum falls back to the minimum, so 50 with no maximum is compared as 50 to
        // 50 and passes, while 50 with a maximum of 40 is refused.
        auto max = parseAmount(*budgetMax).value_or(*min);
        if (max < *min) return L("task.create.error_budget_min_exceeds_max", "Budget minimum can't be greater than the maximum.");
    }
    return std::nullopt;
}

// Builds the request purely from the form state and changes nothing on the screen. Optional parts
// are filled in only when the form has something for them; otherwise they stay as the
// value-initialised request has them.
CreateTaskRequest CreateTaskView::taskRequest() const {
    CreateTaskRequest r{};
    r.title = trimmed(*title);
    if (!description->empty()) r.description = trimmed(*description);
    r.category = nonEmpty(*category);
    r.city = *userCity;
    r.region = *userRegion;
    r.neighborhoodId = *userNeighborhoodId;
    if (*isUrgent) r.isUrgent = true;

    const std::string& mode = *compMode;
    // Any other mode leaves comp unset, so the task carries no compensation at all. "payitforward"
    // is the mode that ends in the last branch and is sent as "free".
    if (mode == "paid" || mode == "trade" || mode == "payitforward") {
        TaskComp comp{};
        if (mode == "paid" && *hourly) {
            // An hourly task is sent as mode "fixed" with the rate as its amount. Only pricingType
            // tells it from a fixed price, so code reading the task back has to look at
            // pricingType before it shows the amount.
            comp.mode = "fixed";
            comp.amount = parseAmount(*hourlyRate);
            comp.currency = *compCurrency;
            comp.pricingType = "hourly";
            comp.billingMode = "post_completion";
            comp.maxSpend = parseAmount(*maxSpend);
        } else if (mode == "paid") {
            auto min = parseAmount(*budgetMin);
            auto max = parseAmount(*budgetMax);
            comp.mode = "budget";
            // The same fallback as in formProblem(): a minimum of 50 and an empty maximum become a
            // budget from 50 to 50. The two places have to agree, or the range sent would differ
            // from the one checked.
            comp.budget = TaskBudget{min, max ? max : min, *compCurrency};
            comp.currency = *compCurrency;
        } else if (mode == "trade") {
            comp.mode = "trade";
            // The task shows this text as its terms: in the poster's language.
            comp.trade = tradeDescription->empty() ? L("task.create.trade_open", "Open to suggestions").resolve() : *tradeDescription;
        } else {
            comp.mode = "free";
        }
        r.comp = comp;
    }
    r.approxArea = trimmed(*approxArea);
    r.timeWindow = nonEmpty(*timeWindow);
    r.estimatedMinutes = strictInteger(*estimatedMinutes);
    if (*teamEnabled) r.teamEnabled = true;

    std::vector<ScheduleSlotInput> slots;
    for (const auto& slot : *scheduleSlots) {
        // A slot left empty passes formProblem() and is dropped here. If no slot remains,
        // scheduleSlots stays unset and no empty list is sent.
        if (slot.start.empty() || slot.end.empty()) continue;
        slots.push_back(ScheduleSlotInput{slot.start, slot.end, std::int64_t(slot.workers), true, std::nullopt});
    }
    if (!slots.empty()) r.scheduleSlots = std::move(slots);

    // These details travel with the task itself. The series is a separate call made later by
    // createRecurringSeries(), with the body from seriesBody(), so a new recurrence field may be
    // needed in both.
    if (*isRecurring) {
        RecurringInput recurring{};
        recurring.frequency = nonEmpty(*recurringFrequency);
        if (!recurringDays->empty()) recurring.days = std::vector<std::string>(recurringDays->begin(), recurringDays->end());
        recurring.timeStart = nonEmpty(*recurringTimeStart);
        recurring.timeEnd = nonEmpty(*recurringTimeEnd);
        recurring.duration = nonEmpty(*recurringDuration);
        recurring.helperPreference = nonEmpty(*helperPreference);
        r.recurring = recurring;
    }
    if (*autoAccept) {
        AutoAcceptInput rule{};
        rule.enabled = true;
        // For a paid task formProblem() has already made sure that this amount parses and is above
        // zero.
        rule.maxAmount = parseAmount(*autoAcceptMax);
        if (*autoShareAddress) rule.autoShareAddress = true;
        if (!exactAddress->empty()) rule.exactAddress = trimmed(*exactAddress);
        r.autoAccept = rule;
    }
    if (!photoUrls->empty()) r.photos = *photoUrls;
    return r;
}

// Reads the recurrence fields at the moment of the call. A retry after a failed series therefore
// sends what the form holds then, not what it held when the task was created.
std::map<std::string, std::string> CreateTaskView::seriesBody(const std::string& taskId) const {
    const std::string& f = *recurringFrequency;
    // Narrows the form's choices to four values. Anything not named here, including "weekly"
    // itself and an empty choice, becomes "weekly".
    const std::string frequency = f == "daily" || f == "weekdays" ? "daily"
                                  : f == "biweekly"               ? "biweekly"
                                  : f == "monthly"                ? "monthly"
                                                                  : "weekly";
    std::map<std::string, std::string> body{{"task_id", taskId}, {"frequency", frequency}};
    if (auto time = trimmed(*recurringTimeStart); !time.empty()) body["preferred_time"] = time;
    if (!recurringDays->empty()) {
        // The set is in ascending text order already: "fri" before "mon".
        auto found = dayFullNames().find(*recurringDays->begin());
        if (found != dayFullNames().end()) body["preferred_day"] = found->second;
    }
    // A duration without a fixed length, such as the default "ongoing", yields no date, and the
    // body then has no end_date key.
    if (auto end = recurringEndDate(*recurringDuration)) body["end_date"] = *end;
    return body;
}

// Adds calendar months to today's local date and returns it as YYYY-MM-DD, or nullopt for a
// duration not in the table.
std::optional<std::string> CreateTaskView::recurringEndDate(const std::string& duration) {
    static const std::map<std::string, int> months{{"1month", 1}, {"3months", 3}, {"6months", 6}, {"1year", 12}};
    auto found = months.find(duration);
    if (found == months.end()) return std::nullopt;
    auto today = platform::localDateFields(std::chrono::system_clock::now());
    // The month is counted from zero so that division carries into the year. November plus three
    // months is 10 + 3 = 13: one year is carried, and 13 % 12 + 1 gives February.
    int month = today.month - 1 + found->second;
    int year = today.year + month / 12;
    month = month % 12 + 1;
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int last = month == 2 && leap ? 29 : lengths[month - 1];
    char text[16];
    // The day is clamped to the length of the target month. November 30 plus three months becomes
    // February 28, or 29 in a leap year, instead of a date that does not exist.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, std::min(today.day, last));
    return std::string(text);
}

// The id is taken by value so that it lives in the coroutine's own frame while the call is
// suspended; a reference could outlast the caller's string.
Task<void> CreateTaskView::createRecurringSeries(std::string taskId) {
    co_await services->recurringTasksApi->createRecurringTask(seriesBody(taskId));
}

// Runs as the failure handler of the calls in submit(). The pointer must hold an exception,
// because it is rethrown here to find out its type.
void CreateTaskView::revealServerFailure(std::exception_ptr error) {
    errorReveals = *errorReveals + 1;
    bool resend = false;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        // The link is offered when the server names the cause, or when the poster's address is
        // known to be unverified. An unknown state, where userEmailVerified is empty, does not
        // count as unverified. Errors of other types fall to the empty handler and leave resend
        // false.
        resend = e.code == "email_not_verified" || *userEmailVerified == std::optional<bool>(false);
    } catch (...) {
    }
    showResendVerification = resend;
    // Clears the outcome of an earlier resend, so that it does not stand below a new error.
    verifyResendStatus = std::nullopt;
}


// Posting takes up to two server calls, the task and then its series, and they can fail
// separately. The draft is discarded and the screen closed only after everything needed has
// succeeded. Each exit after isSaving is set has to reset it, or Post would stay disabled.
Task<void> CreateTaskView::submit() {
    if (auto problem = formProblem()) {
        errorMessage = problem->resolve();
        // The counter changes even when the message is the same as before, so a second press on
        // Post scrolls to the error again.
        errorReveals = *errorReveals + 1;
        co_return;
    }
    CreateTaskRequest request = taskRequest();
    isSaving = true;
    auto close = dismiss.get();

    // A pending id means that an earlier press created the task but not its series. Only the
    // series is sent again; going on to createTask() would post the task a second time.
    if (auto pending = *pendingRecurringTaskId) {
        if (!co_await screenCall(createRecurringSeries(*pending),
                                 {.failure = errorMessage,
                                  .whenCancelled = WhenCancelled::carryOn,
                                  .onFailure = [this](std::exception_ptr) { errorReveals = *errorReveals + 1; }})) {
            isSaving = false;
            co_return;
        }
        pendingRecurringTaskId = std::nullopt;
        discardDraft();
        close();
        isSaving = false;
        co_return;
    }

    const ScreenCallRules rules{.failure = errorMessage,
                                .whenCancelled = WhenCancelled::carryOn,
                                .onFailure = [this](std::exception_ptr error) { revealServerFailure(error); }};
    auto created = co_await screenCall(services->tasksApi->createTask(std::move(request), platform::makeUUID()), rules);
    if (!created) {
        isSaving = false;
        co_return;
    }
    // The series needs the task id from the answer, so it cannot be sent earlier or alongside the
    // task. For a task that does not recur, the test stops at isRecurring and no second call is
    // made.
    if (*isRecurring && !co_await screenCall(createRecurringSeries(created->taskId), rules)) {
        // The task already exists on the server at this point. Keeping its id makes the next press
        // take the retry branch above.
        pendingRecurringTaskId = created->taskId;
        isSaving = false;
        co_return;
    }
    discardDraft();
    close();
    // Reset last, so Post stays disabled until the screen has been told to close.
    isSaving = false;
}


// Hands the call and both state fields to the shared helper. errorSection() reads the same fields
// for the button's label and for the line below it.
Task<void> CreateTaskView::resendEmailVerification() {
    return resendVerificationEmail(services->authApi, isSendingVerify, verifyResendStatus);
}

} // namespace tundo
