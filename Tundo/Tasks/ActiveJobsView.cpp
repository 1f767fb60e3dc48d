/*
 * Loads the agreements in which the user is the helper and shows each as a card that links to its
 * task. load() fills jobs, isLoading and errorMessage, and content() picks one of four displays
 * from them: loading, error, list or empty. The card's schedule and price lines come from two
 * helpers that work only on the agreement they are given.
 */
#include "Tundo/Tasks/ActiveJobsView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Tasks/ActiveListPage.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Text that does not parse as a date is shown cut to 16 characters. In the ISO layout that ends at
// the minutes: ten for the date, one for the "T" and five for the time.
std::string slotMoment(const std::string& text) {
    if (auto date = parseISO8601Date(text))
        return platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::shortStyle);
    return std::string(firstCharacters(text, 16));
}

} // namespace

// Finds the earliest proposal whose id was selected and describes it. Returns nullopt when nothing
// is selected or there are no proposals, and the card then has no schedule line.
std::optional<std::string> ActiveJobsView::nextScheduledSlot(const std::optional<AgreementSchedule>& schedule) {
    if (!schedule || !schedule->selectedSlotIds || schedule->selectedSlotIds->empty() || !schedule->proposals)
        return std::nullopt;
    const auto& selected = *schedule->selectedSlotIds;
    const AgreementScheduleSlot* earliest = nullptr;
    for (const auto& slot : *schedule->proposals) {
        if (!slot.id || !slot.startAt) continue;
        if (std::find(selected.begin(), selected.end(), *slot.id) == selected.end()) continue;
        // The start times are compared as text, so they need one common layout and offset for the
        // smallest text to be the earliest time. On a tie the first proposal stays.
        if (!earliest || *slot.startAt < *earliest->startAt) earliest = &slot;
    }
    // Counts the selected ids, not the proposals matched to them. With two ids selected and no
    // usable start or end time, the card reads "2 scheduled".
    const std::string count = L("active_jobs.scheduled_count", "%lld scheduled", selected.size()).resolve();
    if (!earliest || !earliest->endAt) return count;
    return L("active_jobs.next_slot", "Next: %@ → %@", slotMoment(*earliest->startAt), slotMoment(*earliest->endAt)).resolve();
}

// The order of the tests decides the label: hourly rate, plain amount, credits, trade, and "TBD"
// when none of them applies.
std::string ActiveJobsView::compText(const AgreementDocument& agreement) {
    if (!agreement.terms || !agreement.terms->comp) return L("active_jobs.tbd", "TBD").resolve();
    const TaskComp& comp = *agreement.terms->comp;
    std::optional<std::string> currency = comp.currency;
    // The budget's currency steps in only when the compensation names none itself.
    if (!currency && comp.budget) currency = comp.budget->currency;
    const bool hourly = comp.pricingType == std::optional<std::string>("hourly");
    // This has to come before the plain amount. An hourly task also carries its rate in amount, so
    // a rate of 40 would otherwise read as a total price of 40.
    if (hourly && comp.amount) {
        return TaskDetailFormatting::compensationLabel(comp.mode, comp.amount, comp.budget ? comp.budget->min : std::nullopt,
                                                       comp.budget ? comp.budget->max : std::nullopt, currency,
                                                       comp.credits, comp.trade, comp.pricingType, comp.maxSpend);
    }
    if (comp.amount) return TaskDetailFormatting::formatMoney(*comp.amount, currency.value_or("CAD"));
    if (comp.credits) return L("active_jobs.credits_short", "%lld cr", *comp.credits).resolve();
    if (comp.trade) return L("home.budget_trade", "Trade").resolve();
    return L("active_jobs.tbd", "TBD").resolve();
}

// A failed call skips the block and leaves jobs as they were, so a failed refresh does not empty a
// list that is already on screen.
Task<void> ActiveJobsView::load() {
    // Held in a local so that it stays in the coroutine's frame until the call has finished.
    auto s = services.shared();
    if (auto answer = co_await screenCall(
            s->agreementsApi->listAgreements("helper", "pending_payment,scheduled,in_progress,completion_payment_pending", 50),
            {.busy = isLoading, .failure = errorMessage})) {
        // Clears the message of an earlier failure; otherwise an empty answer would still show the
        // error state.
        errorMessage = std::nullopt;
        jobs = answer->agreements.value_or(std::vector<AgreementDocument>{});
    }
}

View ActiveJobsView::body() {
    return activeListPage(content(), 12, std::nullopt, [this] { return load(); }, keepAlive(),
                          L("active_jobs.title", "Active jobs"));
}

View ActiveJobsView::content() {
    // Loading and error take over the page only while there are no jobs. During a refresh, or
    // after one that failed, the cards stay visible.
    if (*isLoading && jobs->empty()) return TundoLoadingState();
    if (errorMessage->has_value() && jobs->empty())
        return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    if (!jobs->empty()) {
        return ForEach(*jobs, &AgreementDocument::id,
                       [this](const AgreementDocument& job) { return jobCard(job).padding(Edges::horizontal, 16); });
    }
    return VStack({.spacing = 8},
                  {TundoEmptyState{.icon = "briefcase", .title = LKey("active_jobs.empty")},
                   NavigationLink(Route::tasks(2, std::nullopt),
                                  Text(L("home.tool_find_work", "Find work")).font(Font::subheadline.bold()))})
        .frame({.maxWidth = infinity});
}

// Optional lines are built inside when() because their builders dereference the value; as plain
// arguments they would be evaluated even when it is absent. The builders capture locals by
// reference, so they must not be kept beyond this call.
View ActiveJobsView::jobCard(const AgreementDocument& job) {
    auto other = privacyName(job.otherUserName);
    auto slot = nextScheduledSlot(job.schedule);
    View title = job.taskTitle ? Text(*job.taskTitle) : Text(L("active_jobs.fallback", "Job"));
    View label =
        VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
               {HStack({title.font(Font::subheadline.weighted(FontWeight::heavy)).foregroundStyle(tundoInk()), Spacer(),
                        when(job.status.has_value(),
                             [&] {
                                 return Text(TaskDetailFormatting::statusLabel(job.status))
                                     .font(Font::caption.weighted(FontWeight::heavy))
                                     .foregroundStyle(tundoTaskStatusColor(std::string_view(*job.status)));
                             })}),
                when(other.has_value(), [&] { return Text(*other).font(Font::caption).foregroundStyle(tundoInkSoft()); }),
                when(job.taskCity && !job.taskCity->empty(),
                     [&] { return Text(*job.taskCity).font(Font::caption).foregroundStyle(tundoInkSoft()); }),
                when(slot.has_value(), [&] { return Text(*slot).font(Font::caption).foregroundStyle(tundoInkSoft()); }),
                Text(compText(job))
                    .font(Font::caption.weighted(FontWeight::black))
                    .foregroundStyle(tundoPrimary())
                    .padding(Edges::top, 2)})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
    return NavigationLink(Route::taskDetail(job.taskId.value_or("")), label).buttonStyle(ButtonStyle::plain);
}

} // namespace tundo
