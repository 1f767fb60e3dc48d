// The task edit screen: its tables, the fetch that fills the form, the
// deletion and the form's text, place, timing and compensation sections.
// Save is in EditTaskSave.cpp, photos in EditTaskPhotos.cpp, slots in
// EditTaskSchedule.cpp.

#include "Tundo/TaskEditing/EditTaskView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskPosting/CreateTaskView.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <algorithm>
#include <charconv>

namespace tundo {

using namespace platform::ui;
using platform::Task;
using namespace std::chrono_literals;

namespace {

// An amount from the server as an edit field shows it: two decimals, a
// point, no grouping.
std::string twoDecimals(double value) {
    // Room for any ordinary amount: 12.5 becomes "12.50". A number too long for 64 characters
    // makes to_chars report an error, and the field is then left empty rather than cut short.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// Takes the rows by value and gives each one a clear background, so sections can wrap their rows
// in one call.
std::vector<View> clearRows(std::vector<View> rows) {
    for (auto& r : rows) r = r.listRowBackground(Color::clear);
    return rows;
}

} // namespace

// The slot form's times are initial values, not changes: a rebuilt parent makes a new value every time.
EditTaskView::EditTaskView(std::string taskId) : EditTaskView(std::move(taskId), platform::mainLoop().wallNow()) {}

// Both times come from one reading of the clock, so the initial range is exactly one hour.
EditTaskView::EditTaskView(std::string taskId, Clock::time_point now)
    : taskId(std::move(taskId)), newSlotStart(now), newSlotEnd(now + 1h) {}

// Each pair holds the value that is stored and sent, then the label that is shown. The picker tags
// its options with the first half, so changing a label doesn't affect saved tasks. The table is
// built once, on first use, and returned by reference.
const std::vector<std::pair<std::string, LocalizedString>>& EditTaskView::timeWindows() {
    static const std::vector<std::pair<std::string, LocalizedString>> table{
        {"flexible", L("task_edit.time_flexible", "Flexible")},
        {"today", L("task_edit.time_today", "Today")},
        {"this_week", L("task_edit.time_this_week", "This week")},
    };
    return table;
}

// The first halves are the form's own names. "paid" and "payitforward" are not sent as such:
// payload() turns them into "fixed" or "budget" and "free", and prefill() maps those back. A name
// changed here must be changed in both, and in compensationSection().
const std::vector<std::pair<std::string, LocalizedString>>& EditTaskView::compModes() {
    static const std::vector<std::pair<std::string, LocalizedString>> table{
        {"paid", L("task_edit.mode_paid", "Paid")},
        {"trade", L("home.budget_trade", "Trade")},
        {"payitforward", L("offers.pay_it_forward", "Pay it forward")},
    };
    return table;
}

// These strings are the stored values as well as the input to localizedCategory(), so changing one
// would make tasks saved with the old spelling count as having an unknown category.
const std::vector<std::string>& EditTaskView::categories() {
    static const std::vector<std::string> table{"Moving",  "Cleaning", "Yard Work", "Pet Care", "Handyman",
                                                "Errands", "Tech Help", "Tutoring", "Rides",    "Assembly",
                                                "Delivery", "Cooking", "Other"};
    return table;
}

// The same label rule as the posting form's.
std::string EditTaskView::localizedCategory(const std::string& value) { return CreateTaskView::localizedCategory(value); }

void EditTaskView::prefill(const TaskDocument& task) {
    // The price fields are emptied first because the steps below fill only those the task has. On
    // a reload, old text would otherwise remain, and the test for a fixed price further down,
    // which looks for empty budget fields, would fail.
    budgetMin = std::string();
    budgetMax = std::string();
    hourlyRate = std::string();
    maxSpend = std::string();
    hourly = false;

    title = task.title.value_or("");
    description = task.description.value_or("");
    category = task.category.value_or("");
    city = task.city.value_or("");
    region = task.region.value_or("");
    approxArea = task.location && task.location->approxArea ? *task.location->approxArea : std::string();
    // A task without a time window is shown as flexible, and a later save sends that value.
    timeWindow = task.time && task.time->window ? *task.time->window : std::string("flexible");
    if (task.time && task.time->estimatedMinutes) estimatedMinutes = std::to_string(*task.time->estimatedMinutes);
    teamEnabled = task.team && task.team->enabled.value_or(false);
    isUrgent = task.urgent.value_or(false);

    const std::optional<TaskComp>& comp = task.comp;
    std::string mode = comp && comp->mode ? *comp->mode : std::string();
    // Both stored kinds of paid task share one entry in the form; the hourly switch and the budget
    // fields tell them apart. A mode not named here is kept as it is.
    if (mode == "fixed" || mode == "budget") mode = "paid";
    if (mode == "free") mode = "payitforward";
    compMode = mode;
    if (comp && comp->budget && comp->budget->min) budgetMin = twoDecimals(*comp->budget->min);
    if (comp && comp->budget && comp->budget->max) budgetMax = twoDecimals(*comp->budget->max);
    trade = comp && comp->trade ? *comp->trade : std::string();
    // An unset pricingType compares unequal to "hourly", so such a task is shown with budget
    // fields.
    const bool isHourly = comp && comp->pricingType == "hourly";
    hourly = isHourly;
    // For hourly tasks amount is the rate, so 25 is shown as "25.00" in the rate field and is kept
    // out of the budget fields by the isHourly check below.
    if (isHourly && comp->amount) hourlyRate = twoDecimals(*comp->amount);
    if (comp && comp->maxSpend) maxSpend = twoDecimals(*comp->maxSpend);
    // A fixed price shows as a budget whose minimum and maximum are equal.
    if (!isHourly && budgetMin->empty() && budgetMax->empty() && comp && comp->amount) {
        // An amount of 40 fills both fields with "40.00"; saving them unchanged sends a budget of
        // 40 to 40.
        budgetMin = twoDecimals(*comp->amount);
        budgetMax = twoDecimals(*comp->amount);
    }

    scheduleSlots = task.schedulePool && task.schedulePool->slots ? *task.schedulePool->slots
                                                                   : std::vector<AgreementScheduleSlot>{};
    photoUrls = task.photos.value_or(std::vector<std::string>{});
}

Task<void> EditTaskView::load() {
    // Clears the result of the previous attempt, so a retry starts without the old error.
    loadFailed = false;
    errorMessage = std::nullopt;
    // A fetch cut short by leaving the screen shows nothing.
    auto answer = co_await screenCall(services->tasksApi->getTask(taskId), {.busy = isLoading, .failure = errorMessage});
    // The fields are touched only when the fetch succeeds. Otherwise loadFailed makes form() show
    // the message with a retry button and keeps Save disabled.
    if (answer) prefill(answer->task);
    else loadFailed = true;
}


// Started by the confirmation in body(), not by the delete button in the form.
Task<void> EditTaskView::deleteTask() {
    isSaving = true;
    // As in save(), the closing action is taken before the wait and used only if the request
    // succeeds; on failure the screen stays and isSaving is released.
    auto close = dismiss.get();
    if (!co_await screenCall(services->tasksApi->deleteTask(taskId),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    close();
    isSaving = false;
}


View EditTaskView::body() {
    // Save needs a loaded form: payload() sends most text fields even when they are empty, so
    // saving before the fetch has filled them would send blanks for stored text. It also waits for
    // running uploads and other requests.
    const bool saveDisabled = *isSaving || *isLoading || *loadFailed || *isUploadingPhotos;
    // The same state that the delete button in form() sets to true; the alert shows while it
    // holds.
    auto confirm = showDeleteConfirm.binding();
    View page =
        form()
            .task([this] { return load(); }, TaskPriority::userInitiated)
            .alert(Text(L("task_edit.delete_title", "Delete task?")), confirm,
                   {Button(L("common.delete", "Delete"), [this] { runTask([this] { return deleteTask(); }); },
                           ButtonRole::destructive),
                    Button(L("saved_helpers.keep", "Keep"), [] {}, ButtonRole::cancel)},
                   Text(L("task_edit.delete_message",
                          "Active agreements will be cancelled or moved to dispute review. This can't be undone.")));
    return tundoToolbar(page, L("task.edit", "Edit task"),
                        {Button(L("common.save", "Save"), [this] { runTask([this] { return save(); }); }).disabled(saveDisabled)});
}

// Shows one of three states: progress while loading, the error with a retry, or the editable
// sections. Loading is tested first, so a retry replaces the error with the progress view.
View EditTaskView::form() {
    std::vector<View> sections;
    if (*isLoading) {
        sections.push_back(Section(clearRows({ProgressView().frame({.maxWidth = infinity})})));
    } else if (*loadFailed) {
        sections.push_back(Section(clearRows(
            {Text(errorMessage->value_or(L("task_edit.load_failed", "Couldn't load this task.").resolve())).foregroundColor(tundoError()),
             Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })})));
    } else {
        sections.push_back(taskSection());
        sections.push_back(Section(Text(L("task_edit.photos_header", "Photos")), clearRows({photosSection()}),
                                   Text(L("task_edit.photos_footer", "Up to %lld photos. Tap \u00D7 to remove an existing photo.",
                                          std::int64_t(maxPhotos)))
                                       .font(Font::caption)));
        sections.push_back(locationSection());
        sections.push_back(timingSection());
        sections.push_back(Section(Text(L("task_create.schedule_slots", "Schedule slots")), clearRows({scheduleSection()})));
        sections.push_back(compensationSection());
        // The shared place for messages from saving, deleting, photo uploads and slot changes,
        // since they all write errorMessage.
        if (*errorMessage) sections.push_back(Section(clearRows({Text(**errorMessage).foregroundColor(tundoError())})));
        auto confirm = showDeleteConfirm.binding();
        sections.push_back(Section(clearRows({Button(Text(L("task.delete", "Delete task")).frame({.maxWidth = infinity}),
                                                     [confirm] { confirm.set(true); }, ButtonRole::destructive)
                                                  .disabled(*isSaving)})));
    }
    return tundoDismissKeyboardOnScroll(Form(std::move(sections))
                                            .scrollContentBackground(Visibility::hidden)
                                            .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter}))
        .background(View(tundoSurfaceVariant()).ignoresSafeArea());
}

View EditTaskView::taskSection() {
    // The empty tag matches an empty category, so a task without one shows this prompt as its
    // selection.
    std::vector<View> options{Text(L("task_create.select_category", "Select category\u2026")).tag(std::string())};
    const auto& known = categories();
    // A stored category outside the table gets an option of its own. A task saved as "Gardening",
    // for instance, would otherwise have a selection that matches no tag in the picker.
    if (!category->empty() && std::find(known.begin(), known.end(), *category) == known.end())
        options.push_back(Text(localizedCategory(*category)).tag(*category));
    // The label is localised but the tag is the raw value, so the saved category doesn't depend on
    // the language.
    for (const auto& value : known) options.push_back(Text(localizedCategory(value)).tag(value));
    return Section(
        Text(L("task_edit.section_task", "Task")),
        clearRows({TextField(L("task_edit.title", "Title"), title.binding()),
                   TextField(L("direct_invoice.description", "Description"), description.binding(), Axis::vertical)
                       .lineLimit(3, 8)
                       .modifier(TundoCharacterLimit{.text = description.binding(), .max = 10000}),
                   Picker(L("expenses.category", "Category"), category.binding(), std::move(options))}));
}

View EditTaskView::locationSection() {
    return Section(Text(L("task.location", "Location")),
                   clearRows({TextField(L("task_edit.approx_area", "Approximate area"), approxArea.binding()),
                              TextField(L("profile.edit.city", "City"), city.binding()),
                              TextField(L("task_edit.region", "Region"), region.binding())}));
}

View EditTaskView::timingSection() {
    std::vector<View> windows;
    for (const auto& [value, label] : timeWindows()) windows.push_back(Text(label).tag(value));
    return Section(Text(L("task.timing", "Timing")),
                   clearRows({Picker(L("task_edit.time_window", "Time window"), timeWindow.binding(), std::move(windows)),
                              TextField(L("task_edit.estimated_minutes", "Estimated minutes"), estimatedMinutes.binding())
                                  .keyboardType(KeyboardType::numberPad),
                              Toggle(L("task_edit.team_task", "Team task"), teamEnabled.binding()).disabled(*hourly),
                              Toggle(L("task.urgent", "Urgent"), isUrgent.binding())}));
}

View EditTaskView::compensationSection() {
    // The empty tag stands for a task without a mode, which payload() leaves out of the request.
    std::vector<View> modes{Text(L("task_edit.not_set", "Not set")).tag(std::string())};
    for (const auto& [value, label] : compModes()) modes.push_back(Text(label).tag(value));
    std::vector<View> rows{Picker(L("task_edit.type", "Type"), compMode.binding(), std::move(modes))};
    const auto amountField = [](const LocalizedString& label, Binding<std::string> text) {
        return TextField(label, std::move(text)).keyboardType(KeyboardType::decimalPad);
    };
    // prefill() turns a stored "fixed" into "paid", so the usual value here is "paid".
    if (*compMode == "paid" || *compMode == "fixed") {
        rows.push_back(Toggle(VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                     {Text(L("task_edit.pay_hourly_title", "Pay for actual hours (hourly)")),
                                      Text(L("task_edit.pay_hourly_body",
                                             "Helper checks in/out; we cap your total at the maximum spend you set."))
                                          .font(Font::caption)
                                          .foregroundColor(tundoInkMuted())}),
                              hourly.binding()));
        // Switching swaps the visible pair of fields but clears neither. payload() reads only the
        // pair that belongs to the switch, so text left in the hidden pair is neither checked nor
        // sent.
        if (*hourly) {
            rows.push_back(amountField(L("task_edit.hourly_rate", "Hourly rate"), hourlyRate.binding()));
            rows.push_back(amountField(L("task_edit.max_spend", "Maximum spend"), maxSpend.binding()));
        } else {
            rows.push_back(amountField(L("task_edit.budget_min", "Budget min"), budgetMin.binding()));
            rows.push_back(amountField(L("task_edit.budget_max", "Budget max"), budgetMax.binding()));
        }
    } else if (*compMode == "trade") {
        rows.push_back(TextField(L("task_edit.trade", "What you'll trade"), trade.binding()));
    }
    return Section(Text(L("task.compensation", "Compensation")), clearRows(std::move(rows)));
}

} // namespace tundo
