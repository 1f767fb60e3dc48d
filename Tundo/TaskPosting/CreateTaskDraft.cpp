// The form draft kept on the device per user, its resume prompt, and the
// server's built-in templates that prefill the form.

#include "Tundo/TaskPosting/CreateTaskView.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/TaskPosting/CreateTaskRows.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/NetworkClient.h"
#include "Tundo/Components/ScreenCall.h"

#include <cstdio>

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Carries the form's values to and from a draft in local preferences, and fills the form from a
// server template. currentDraft() makes a snapshot, and scheduleDraftSave() writes one after a
// pause under the user's key. Loading puts the stored draft into savedDraft, and the resume prompt
// then either applies or discards it. While that prompt is unanswered no new save is scheduled, so
// the stored draft survives until the poster decides. A field added to the draft has to be handled
// both here and in applyDraft(), or it is lost on resuming.
TaskFormDraft CreateTaskView::currentDraft() const {
    TaskFormDraft d;
    d.title = *title;
    d.description = *description;
    d.category = *category;
    d.compMode = *compMode;
    d.hourly = *hourly;
    d.hourlyRate = *hourlyRate;
    d.maxSpend = *maxSpend;
    d.budgetMin = *budgetMin;
    d.budgetMax = *budgetMax;
    d.tradeDescription = *tradeDescription;
    d.compCurrency = *compCurrency;
    d.timeWindow = *timeWindow;
    d.estimatedMinutes = *estimatedMinutes;
    d.approxArea = *approxArea;
    d.teamEnabled = *teamEnabled;
    d.isUrgent = *isUrgent;
    d.autoAccept = *autoAccept;
    d.autoAcceptMax = *autoAcceptMax;
    d.autoShareAddress = *autoShareAddress;
    for (const auto& slot : *scheduleSlots) d.scheduleSlots.push_back({slot.start, slot.end, slot.workers});
    d.isRecurring = *isRecurring;
    d.recurringFrequency = *recurringFrequency;
    // The days come from a sorted set, so the same selection gives the same list whatever order it
    // was made in.
    d.recurringDays.assign(recurringDays->begin(), recurringDays->end());
    d.recurringTimeStart = *recurringTimeStart;
    d.recurringTimeEnd = *recurringTimeEnd;
    d.recurringDuration = *recurringDuration;
    d.helperPreference = *helperPreference;
    return d;
}

void CreateTaskView::scheduleDraftSave(TaskFormDraft draft) {
    if (savedDraft->has_value() && *draftPromptVisible) return;
    // The storage key needs a user id, which loadStoredDraft() sets from the profile.
    if (!draftUserId->has_value()) return;
    // A form equal to a fresh draft is not written, so it cannot replace a stored draft with
    // nothing.
    if (draft == TaskFormDraft{}) return;
    draftSaveTask->cancel();
    std::string userId = **draftUserId;
    // Each call that gets here restarts the 350 ms wait: snapshots at 0, 100 and 200 ms lead to
    // one write at about 550 ms, with the last values. The task holds its own copies of the id and
    // the draft and does not touch the view.
    draftSaveTask = platform::spawn([userId, draft = std::move(draft)]() -> Task<void> {
        try {
            co_await platform::sleepFor(std::chrono::milliseconds(350));
        } catch (const platform::CancellationError&) {
            co_return;
        }
        std::string json;
        try {
            json = draft.storedJSON();
        } catch (const std::exception&) {
            // A draft that cannot be turned into JSON leaves the stored one as it was.
            co_return;
        }
        platform::UserDefaults::standard().setString(TaskFormDraft::storageKey(userId), json);
    });
}

void CreateTaskView::loadStoredDraft(const UserDocument& user) {
    draftUserId = user.userId ? user.userId : user.id;
    if (!draftUserId->has_value()) return;
    // A draft already in memory is kept, so loading the profile again does not replace it.
    if (savedDraft->has_value()) return;
    auto stored = platform::UserDefaults::standard().string(TaskFormDraft::storageKey(**draftUserId));
    if (!stored) return;
    // Stored text that yields no draft is treated as if there were none, and is left in storage.
    if (auto draft = TaskFormDraft::fromStoredJSON(*stored)) savedDraft = std::move(*draft);
}

void CreateTaskView::applyDraft(const TaskFormDraft& d) {
    title = d.title;
    description = d.description;
    category = d.category;
    compMode = d.compMode;
    hourly = d.hourly;
    hourlyRate = d.hourlyRate;
    maxSpend = d.maxSpend;
    budgetMin = d.budgetMin;
    budgetMax = d.budgetMax;
    tradeDescription = d.tradeDescription;
    compCurrency = d.compCurrency;
    timeWindow = d.timeWindow;
    estimatedMinutes = d.estimatedMinutes;
    approxArea = d.approxArea;
    teamEnabled = d.teamEnabled;
    isUrgent = d.isUrgent;
    autoAccept = d.autoAccept;
    autoAcceptMax = d.autoAcceptMax;
    autoShareAddress = d.autoShareAddress;
    std::vector<SlotDraft> slots;
    // Stored slots carry only start, end and workers, so each gets a new id here.
    for (const auto& slot : d.scheduleSlots)
        slots.push_back(SlotDraft{platform::makeUUID(), slot.start, slot.end, int(slot.workers)});
    scheduleSlots = std::move(slots);
    isRecurring = d.isRecurring;
    recurringFrequency = d.recurringFrequency;
    recurringDays = std::set<std::string>(d.recurringDays.begin(), d.recurringDays.end());
    recurringTimeStart = d.recurringTimeStart;
    recurringTimeEnd = d.recurringTimeEnd;
    recurringDuration = d.recurringDuration;
    helperPreference = d.helperPreference;
    // The draft holds no exact address, so one typed earlier is cleared instead of being attached
    // to the resumed task.
    exactAddress = std::string();
}

void CreateTaskView::discardDraft() {
    // Cancelled first: a save still waiting out its 350 ms would otherwise write the draft back
    // after the removal.
    draftSaveTask->cancel();
    if (*draftUserId) platform::UserDefaults::standard().remove(TaskFormDraft::storageKey(**draftUserId));
    savedDraft = std::nullopt;
}

View CreateTaskView::draftResumeSection() {
    return Section(createTaskRows(
        {VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                {Text(L("task_create.draft_available", "Resume your draft?")).font(Font::subheadline.bold()),
                 Text(L("task_create.draft_available_hint", "You have an unsaved task draft. Pick up where you left off?"))
                     .font(Font::caption)
                     .foregroundColor(tundoInkSoft()),
                 HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                        {Button(L("task_create.resume_draft", "Resume"),
                                [this] {
                                    if (*savedDraft) applyDraft(**savedDraft);
                                    // savedDraft keeps its value, but hiding the prompt is enough
                                    // to let scheduleDraftSave() work again.
                                    draftPromptVisible = false;
                                })
                             .buttonStyle(ButtonStyle::borderedProminent),
                         Button(L("task_create.discard_draft", "Discard"),
                                [this] {
                                    discardDraft();
                                    draftPromptVisible = false;
                                },
                                ButtonRole::destructive)
                             .buttonStyle(ButtonStyle::bordered)})})
             .padding(Edges::vertical, 4)}));
}

// ---- templates ---------------------------------------------------------------------

Task<void> CreateTaskView::loadSystemTemplates() {
    // An optional aid: without an answer what was shown stays.
    if (auto answer = co_await screenCall(
            services->networkClient->getEnvelope<SystemTemplatesResponse>("/api/task-templates/system", {}),
            {.busy = templatesLoading, .whenCancelled = WhenCancelled::carryOn}))
        systemTemplates = std::move(answer->templates);
}

View CreateTaskView::templatesSection() {
    std::vector<GuidedTaskTemplate> visible;
    for (const auto& t : *systemTemplates)
        if (!t.displayTitle().empty()) visible.push_back(t);
    // With nothing to offer the section disappears. During a load the spinner also takes the place
    // of templates fetched earlier.
    if (!*templatesLoading && visible.empty()) return View();
    View content = *templatesLoading
                       ? ProgressView()
                       : ScrollView(Axis::horizontal,
                                    HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                           {ForEach(visible, &GuidedTaskTemplate::id,
                                                    [this](const GuidedTaskTemplate& t) {
                                                        // The chip is never marked as chosen, because a
                                                        // template fills the form once and is not remembered
                                                        // as a selection.
                                                        return createTaskChip(Text(t.displayTitle()), false,
                                                                              [this, t] { applyTemplate(t); });
                                                    })}),
                                    false);
    return Section(Text(L("task_create.start_with_template", "Start with a template")),
                   createTaskRows({Text(L("task_create.start_with_template_hint", "Tap a template to prefill the form."))
                                       .font(Font::caption)
                                       .foregroundColor(tundoInkSoft()),
                                   content}));
}

// Title, category, duration, currency and pay are replaced only when the template supplies a
// usable value; otherwise what the poster entered stays.
void CreateTaskView::applyTemplate(const GuidedTaskTemplate& t) {
    // Choosing a template while the resume prompt is open counts as declining the draft: the
    // stored copy is deleted and saving can start again.
    if (savedDraft->has_value() && *draftPromptVisible) {
        discardDraft();
        draftPromptVisible = false;
    }
    if (t.defaultTitle && !t.defaultTitle->empty()) title = *t.defaultTitle;
    else if (t.name && !t.name->empty()) title = *t.name;
    // Unlike the other fields the description is always overwritten, with an empty text if the
    // template has none. A defaultDescription that is present but empty still wins over
    // description.
    description = t.defaultDescription ? *t.defaultDescription : t.description.value_or("");
    if (t.categoryName && !t.categoryName->empty()) category = *t.categoryName;
    if (t.estimatedDurationMinutes) estimatedMinutes = std::to_string(*t.estimatedDurationMinutes);
    if (t.defaultCurrency) {
        for (const auto& code : supportedCompCurrencies())
            if (code == *t.defaultCurrency) compCurrency = code;
    }
    // A positive budget means a fixed price: minimum and maximum get the same text and hourly is
    // switched off. With %g, 40.0 becomes "40" and 62.5 becomes "62.5". A missing or zero budget
    // leaves the pay fields alone.
    if (t.defaultBudget && *t.defaultBudget > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", *t.defaultBudget);
        compMode = std::string("paid");
        hourly = false;
        budgetMin = std::string(text);
        budgetMax = std::string(text);
    }
    errorMessage = std::nullopt;
}

} // namespace tundo
