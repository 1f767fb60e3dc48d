#include "Tundo/Tasks/JobHistoryView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Platform/Text/Formatting.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Tasks/OutsideInvoiceCard.h"
#include "Tundo/Tasks/TaskListAttempt.h"
#include "Tundo/Tasks/TaskListChip.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

std::string twoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

std::string symbolOf(const std::optional<std::string>& currency) {
    return TaskDetailFormatting::currencySymbol(currency.value_or("CAD"));
}

View sectionHeading(const LocalizedString& title) {
    return Text(title)
        .font(Font::caption.weighted(FontWeight::heavy))
        .foregroundStyle(tundoInkSoft())
        .padding(Edges::horizontal, 16);
}

View emptyLine(const LocalizedString& text) {
    return Text(text).font(Font::caption).foregroundStyle(tundoInkSoft()).padding(Edges::horizontal, 16);
}

View sortChip(const LocalizedString& label, bool selected, std::function<void()> action) {
    View text = Text(label)
                    .font(Font::caption)
                    .foregroundStyle(selected ? tundoPrimary() : tundoInkSoft())
                    .padding(EdgeInsets{5, 12, 5, 12})
                    .background(ShapeStyle(selected ? tundoSurfaceVariant() : tundoSurface()), Capsule())
                    .overlay(Capsule().stroke(ShapeStyle(selected ? tundoPrimary() : tundoBorder()), 1))
                    .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
    return Button(text, std::move(action)).buttonStyle(ButtonStyle::plain);
}

} // namespace

JobHistoryItem JobHistoryItem::from(const AgreementDocument& agreement) {
    const TaskComp* comp = agreement.terms && agreement.terms->comp ? &*agreement.terms->comp : nullptr;
    JobHistoryItem item;
    item.id = agreement.id ? *agreement.id : platform::makeUUID();
    item.taskId = agreement.taskId;
    item.title = agreement.taskTitle;
    item.category = agreement.taskCategory;
    item.status = agreement.status.value_or("");
    item.clientName = privacyName(agreement.otherUserName);
    item.dateIso = agreement.completedAt ? agreement.completedAt : agreement.createdAt;
    item.price = agreement.finalPrice;
    if (comp) {
        item.rate = comp->amount;
        item.pricingType = comp->pricingType;
        item.maxSpend = comp->maxSpend;
        item.currency = comp->currency;
        if (!item.currency && comp->budget) item.currency = comp->budget->currency;
        item.tradeMode = comp->trade.has_value();
    }
    item.credits = agreement.finalCredits;
    if (!item.credits && comp) item.credits = comp->credits;
    if (agreement.review) {
        item.reviewRating = agreement.review->rating;
        item.reviewComment = agreement.review->comment;
    }
    return item;
}

std::vector<JobHistoryItem> JobHistoryView::newestFirst(std::vector<JobHistoryItem> jobs) {
    std::stable_sort(jobs.begin(), jobs.end(), [](const JobHistoryItem& a, const JobHistoryItem& b) {
        return a.dateIso.value_or("") > b.dateIso.value_or("");
    });
    return jobs;
}

std::vector<JobHistoryItem> JobHistoryView::jobsFor(const std::vector<JobHistoryItem>& all, const std::string& filter,
                                                    const std::string& sortBy) {
    std::vector<JobHistoryItem> jobs;
    for (const auto& job : all) {
        if (filter == "completed" && job.status != "completed") continue;
        if (filter == "cancelled" && job.status != "cancelled" && job.status != "no_show") continue;
        jobs.push_back(job);
    }
    if (sortBy == "highest") {
        auto amount = [](const JobHistoryItem& job) { return job.price ? *job.price : job.rate.value_or(0); };
        std::stable_sort(jobs.begin(), jobs.end(),
                         [&](const JobHistoryItem& a, const JobHistoryItem& b) { return amount(a) > amount(b); });
    } else if (sortBy == "rating") {
        std::stable_sort(jobs.begin(), jobs.end(), [](const JobHistoryItem& a, const JobHistoryItem& b) {
            return a.reviewRating.value_or(0) > b.reviewRating.value_or(0);
        });
    } else {
        jobs = newestFirst(std::move(jobs));
    }
    return jobs;
}

std::vector<DirectInvoice> JobHistoryView::invoicesFor(const std::vector<DirectInvoice>& all, const std::string& filter) {
    if (filter == "cancelled") return {};
    return all;
}

JobHistoryStats JobHistoryView::stats(const std::vector<JobHistoryItem>& all, const std::optional<WalletEnvelope>& wallet) {
    std::vector<const JobHistoryItem*> completed;
    for (const auto& job : all)
        if (job.status == "completed") completed.push_back(&job);

    JobHistoryStats result;
    result.count = wallet && wallet->jobsCompleted ? *wallet->jobsCompleted : std::int64_t(completed.size());
    if (wallet && wallet->summaries && !wallet->summaries->empty()) {
        for (const auto& [code, summary] : *wallet->summaries)
            if (summary.totalEarned && *summary.totalEarned > 0)
                result.earned.push_back(TaskDetailFormatting::formatMoney(*summary.totalEarned, code));
    } else {
        std::map<std::string, double> sums;
        for (const auto* job : completed) sums[job->currency.value_or("CAD")] += job->price.value_or(0);
        for (const auto& [code, sum] : sums) result.earned.push_back(TaskDetailFormatting::formatMoney(sum, code));
    }
    std::sort(result.earned.begin(), result.earned.end());

    double total = 0;
    int rated = 0;
    for (const auto* job : completed) {
        if (job->reviewRating && *job->reviewRating > 0) {
            total += double(*job->reviewRating);
            ++rated;
        }
    }
    if (rated > 0) result.averageRating = total / rated;
    return result;
}

std::string JobHistoryView::compText(const JobHistoryItem& item) {
    if (item.price) return symbolOf(item.currency) + twoDecimals(*item.price);
    if (item.pricingType == std::optional<std::string>("hourly") && item.rate) {
        return TaskDetailFormatting::compensationLabel(std::string("fixed"), item.rate, std::nullopt, std::nullopt, item.currency,
                                                       std::nullopt, std::nullopt, std::string("hourly"), item.maxSpend);
    }
    if (item.rate) return symbolOf(item.currency) + twoDecimals(*item.rate);
    if (item.credits) return std::to_string(*item.credits) + " cr";
    if (item.tradeMode) return L("jobs_comp_trade", "Trade").resolve();
    return "—";
}

Task<void> JobHistoryView::load() {
    auto s = services.shared();
    isLoading = true;
    auto [agreementOutcome, invoiceOutcome, walletOutcome] = co_await platform::whenAll(
        attemptCall(s->agreementsApi->listAgreements("helper", "completed,cancelled,no_show", 50)),
        attemptCall(s->directInvoicesApi->listMyInvoices("paid", 50)), attemptCall(s->usersApi->getWallet(std::nullopt)));
    co_await platform::checkCancellation();
    if (agreementOutcome.error) {
        errorMessage = taskListErrorText(agreementOutcome.error);
        isLoading = false;
        co_return;
    }
    std::vector<JobHistoryItem> jobs;
    if (agreementOutcome.value->agreements)
        for (const auto& agreement : *agreementOutcome.value->agreements) jobs.push_back(JobHistoryItem::from(agreement));
    std::vector<DirectInvoice> invoices;
    if (invoiceOutcome.value && invoiceOutcome.value->invoices) invoices = std::move(*invoiceOutcome.value->invoices);
    wallet = walletOutcome.value;
    allJobs = newestFirst(std::move(jobs));
    allInvoices = newestPaidFirst(std::move(invoices));
    errorMessage = std::nullopt;
    isLoading = false;
}

View JobHistoryView::body() {
    auto keep = keepAlive();
    const bool hasContent = !allJobs->empty() || !allInvoices->empty();
    View page =
        ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                          {filterBar(), sortBar(), statsRow(), mainBlock(),
                           when(errorMessage->has_value() && hasContent,
                                [&] {
                                    return Text(**errorMessage)
                                        .font(Font::caption)
                                        .foregroundStyle(tundoError())
                                        .padding(Edges::horizontal, 16);
                                })})
                       .padding(Edges::vertical, 12)
                       .frame({.maxWidth = infinity, .alignment = Alignment::leading}))
            .refreshable([this, keep] { return load(); })
            .task([this] { return load(); })
            .background(tundoSurfaceVariant());
    return tundoToolbar(page, L("jobs_history_title", "Job History"));
}

View JobHistoryView::filterBar() {
    auto chip = [this](const std::string& value, const char* key) {
        return taskListFilterChip(LKey(key), *filter == value, [this, value] { filter = value; });
    };
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                  {chip("all", "jobs_filter_all"), chip("completed", "jobs_filter_completed"),
                   chip("cancelled", "jobs_filter_cancelled"), Spacer()})
        .padding(Edges::horizontal, 16);
}

View JobHistoryView::sortBar() {
    auto chip = [this](const std::string& value, const char* key) {
        return sortChip(LKey(key), *sortBy == value, [this, value] { sortBy = value; });
    };
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                  {chip("recent", "jobs_sort_recent"), chip("highest", "jobs_sort_highest"), chip("rating", "jobs_sort_rating"),
                   Spacer()})
        .padding(Edges::horizontal, 16);
}

View JobHistoryView::statsRow() {
    auto line = stats(*allJobs, *wallet);
    if (line.count < 1) return View();
    std::string earned;
    for (const auto& text : line.earned) earned += (earned.empty() ? "" : " · ") + text;
    return HStack({.alignment = VerticalAlignment::center, .spacing = 16},
                  {Text(L("jobs_completed_count", "%lld completed", line.count)),
                   when(!line.earned.empty(), [&] { return Text(L("jobs_earned_amount", "%@ earned", earned)); }),
                   when(line.averageRating.has_value(),
                        [&] {
                            char average[32];
                            std::snprintf(average, sizeof average, "%.1f", *line.averageRating);
                            return Text(L("jobs_avg_rating", "★ %@ avg rating", std::string(average)));
                        })})
        .font(Font::caption)
        .foregroundStyle(tundoInkSoft())
        .padding(Edges::horizontal, 16);
}

View JobHistoryView::mainBlock() {
    const bool empty = allJobs->empty() && allInvoices->empty();
    if (*isLoading && empty) return TundoLoadingState();
    if (errorMessage->has_value() && empty)
        return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    if (empty) {
        return VStack({.spacing = 8},
                      {TundoEmptyState{.icon = "clock.arrow.circlepath",
                                       .title = LKey("jobs_no_history_title"),
                                       .subtitle = LKey("jobs_no_history_desc")},
                       NavigationLink(Route::tasks(2, std::nullopt), Text(LKey("jobs_find_work")).font(Font::subheadline.bold()))})
            .frame({.maxWidth = infinity});
    }
    auto jobs = jobsFor(*allJobs, *filter, *sortBy);
    auto invoices = invoicesFor(*allInvoices, *filter);
    View jobRows = jobs.empty() ? emptyLine(LKey("jobs_no_history_title"))
                                : ForEach(jobs, &JobHistoryItem::id, [this](const JobHistoryItem& job) { return jobHistoryRow(job); });
    View invoiceRows = invoices.empty() ? emptyLine(LKey("jobs_outside_invoices_empty"))
                                        : ForEach(invoices, &DirectInvoice::id, [](const DirectInvoice& invoice) {
                                              return outsideInvoiceCard(invoice, L("status_paid", "Paid"));
                                          });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {sectionHeading(LKey("jobs_section_jobs")), jobRows,
                   sectionHeading(LKey("jobs_section_outside_invoices")).padding(Edges::top, 8), invoiceRows});
}

View JobHistoryView::jobHistoryRow(const JobHistoryItem& item) {
    View title = item.title ? Text(*item.title) : Text(L("jobs_job_fallback_title", "Job"));
    std::string commentPart;
    if (item.reviewComment && !item.reviewComment->empty()) {
        const bool longer = characterCount(*item.reviewComment) > 50;
        commentPart = " \"" + std::string(firstCharacters(*item.reviewComment, 50)) + (longer ? "…" : "") + "\"";
    }
    std::optional<std::string> date;
    if (item.dateIso) {
        if (auto parsed = parseISO8601Date(*item.dateIso))
            date = platform::formatDate(*parsed, platform::DateStyle::medium, platform::DateStyle::none);
        else
            date = std::string(firstCharacters(*item.dateIso, 10));
    }
    View card =
        VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
               {HStack({.alignment = VerticalAlignment::center},
                       {title.font(Font::subheadline.weighted(FontWeight::heavy)).foregroundStyle(tundoInk()), Spacer(),
                        when(!item.status.empty(),
                             [&] {
                                 return Text(StatusFormatting::label(std::string_view(item.status)))
                                     .font(Font::caption.weighted(FontWeight::heavy))
                                     .foregroundStyle(item.status == "completed" ? tundoSuccess() : tundoError());
                             })}),
                HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                       {when(item.category && !item.category->empty(),
                             [&] {
                                 return Text(localizedTaskCategory(*item.category))
                                     .font(Font::caption.weighted(FontWeight::heavy))
                                     .foregroundStyle(tundoPrimary());
                             }),
                        when(item.clientName && !item.clientName->empty(),
                             [&] {
                                 return Text(L("jobs_for_client", "for %@", *item.clientName))
                                     .font(Font::caption)
                                     .foregroundStyle(tundoInkSoft());
                             })}),
                when(item.reviewRating && *item.reviewRating >= 1,
                     [&] {
                         return Text(L("★ %lld%@", "★ %lld%@", *item.reviewRating, commentPart))
                             .font(Font::caption)
                             .foregroundStyle(tundoWarning());
                     }),
                when(date.has_value(), [&] { return Text(*date).font(Font::caption2).foregroundStyle(tundoInkSoft()); }),
                Text(compText(item)).font(Font::caption.weighted(FontWeight::black)).foregroundStyle(tundoInk()).padding(Edges::top, 2)})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
    if (item.taskId && !item.taskId->empty())
        card = NavigationLink(Route::taskDetail(*item.taskId), card).buttonStyle(ButtonStyle::plain);
    return card.padding(Edges::horizontal, 16);
}

} // namespace tundo
