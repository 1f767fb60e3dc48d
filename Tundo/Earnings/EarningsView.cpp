/*
 * Shows the wallet figures for a chosen period: the total, balance, breakdown, categories, other
 * currencies and recent jobs. Changing the picker starts a load for the new period, and an answer
 * counts only if its period is still the chosen one when it arrives. The wallet is kept as
 * received, and each build of the page picks out the summary and balance of the preferred
 * currency. After a failed load the last wallet stays, with the error text below it.
 */
#include "Tundo/Earnings/EarningsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FinancialStatCell.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/ScreenLinkCard.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Tasks/TaskListText.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

using Money = TaskDetailFormatting;

// One segment of the period picker. The value is both the tag stored in the period state and the
// text sent to the server, apart from "all"; key and label are for the translated caption.
struct PeriodChoice {
    const char* value;
    const char* key;
    const char* label;
};
// The segments appear in this order. "all" is compared by its spelling in load(), where it turns
// into an absent period, so the two places must change together.
constexpr PeriodChoice periods[] = {
    {"7", "earnings.period.week", "Week"},      {"30", "earnings.period.month", "Month"},
    {"90", "earnings.period.quarter", "3 Mo"},  {"365", "earnings.period.year", "Year"},
    {"all", "earnings.period.all", "All"},
};

View card12(View content) {
    return content.modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

// Sets no colour, so a caller that wants one gives it to the text beforehand.
View heading(View text) { return text.font(Font::headline).padding(Edges::top, 8); }

View breakdownRow(const LocalizedString& label, const std::string& value) {
    return HStack({Text(label).font(Font::subheadline).foregroundColor(tundoInkSoft()), Spacer(),
                   Text(value).font(Font::subheadline).foregroundColor(tundoInk())});
}

} // namespace

// Puts the sign in front by hand and formats the magnitude without decimals: for -12 that is "-"
// followed by 12 as a percentage. Zero gets a plus, which agrees with the dashboard, where only
// negative values take the error colour.
std::string EarningsView::signedChange(std::int64_t periodChange) {
    const std::int64_t magnitude = periodChange < 0 ? -periodChange : periodChange;
    return (periodChange < 0 ? "-" : "+") + Money::formatPercent(double(magnitude), 0);
}

// Joins category, completion date and client name, leaving out what is absent. With the category
// "Cleaning", no date and the client "Ana" the result is "Cleaning · Ana"; with nothing at all it
// is empty and the row drops the line.
std::string EarningsView::jobSubtitle(const RecentJobItem& job) {
    std::vector<std::string> parts;
    auto add = [&](const std::optional<std::string>& part) {
        if (part && !part->empty()) parts.push_back(*part);
    };
    add(job.task ? job.task->category : std::nullopt);
    // A date that can't be read is shown as it came instead of being left out.
    if (job.completedAt && !job.completedAt->empty())
        add(mediumDateText(std::optional<std::string_view>(*job.completedAt)).value_or(*job.completedAt));
    add(job.client ? job.client->displayName : std::nullopt);
    std::string joined;
    // Empty parts were filtered out before, so joined is empty only ahead of the first part, and
    // no separator can lead or double.
    for (const auto& part : parts) joined += (joined.empty() ? "" : " · ") + part;
    return joined;
}

Task<void> EarningsView::load() {
    // Copied before the call, because the user may move the picker while the call is suspended.
    const std::string requested = *period;
    // Set and cleared by hand instead of being passed to screenCall. If "30" is chosen and then
    // "90", the late answer for "30" leaves the flag set, and the load for "90" clears it.
    isLoading = true;
    // Held locally until the period has been checked, so the failure of a superseded request never
    // reaches the page.
    std::optional<std::string> failure;
    auto answer = co_await screenCall(
        services->usersApi->getWallet(requested == "all" ? std::nullopt : std::optional<std::string>(requested)),
        {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // An answer for a period no longer chosen is dropped: that choice's own load decides.
    if (*period != requested) co_return;
    if (answer) {
        wallet = std::move(answer);
        errorMessage = std::nullopt;
    } else {
        // The wallet is left untouched here; body() shows this text below it, or as a full error
        // state if there is no wallet yet.
        errorMessage = std::move(failure);
    }
    isLoading = false;
}


// The job's own currency applies, not the preferred one of the wallet.
View EarningsView::recentJobRow(const RecentJobItem& job) {
    const std::string currency = job.currency.value_or(Money::defaultCurrency);
    const std::optional<std::string> title = job.task ? job.task->title : std::nullopt;
    const std::string subtitle = jobSubtitle(job);

    // A price goes before credits: 40 credits without a price give "+40 cr", and a job with
    // neither leaves the amount blank.
    View amount;
    if (job.finalPrice)
        amount = Text(L("+%@", "+%@", Money::formatMoney(*job.finalPrice, currency)));
    else if (job.finalCredits)
        amount = Text(L("credits_amount_short", "%@ cr", "+" + std::to_string(*job.finalCredits)));
    // The test above zero also proves that the tip exists, so the dereference in the lambda is
    // valid. A tip without a currency takes the one of the job.
    View tip = when(job.tip.value_or(0) > 0, [&] {
        return Text(L("earnings_tip_amount", "+%@ tip", Money::formatMoney(*job.tip, job.tipCurrency.value_or(currency))))
            .font(Font::caption)
            .foregroundColor(tundoInkMuted());
    });
    return card12(HStack(
        {.alignment = VerticalAlignment::top},
        {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                {(title && !title->empty() ? Text(*title) : Text(L("earnings_untitled", "Untitled")))
                     .font(Font::subheadline.bold())
                     .foregroundColor(tundoInk()),
                 when(!subtitle.empty(), [&] { return Text(subtitle).font(Font::caption).foregroundColor(tundoInkSoft()); })}),
         Spacer(),
         VStack({.alignment = HorizontalAlignment::trailing, .spacing = 2},
                {amount.font(Font::subheadline.bold()).foregroundColor(tundoSuccess()), tip})}));
}

View EarningsView::dashboard(const WalletEnvelope& shown) {
    // Key for both lookups below and label for every amount of the main currency. If the server
    // names no preferred currency, the default one is used.
    const std::string currency = shown.preferredCurrency.value_or(Money::defaultCurrency);
    std::optional<WalletCurrencySummary> summary;
    std::optional<WalletBucket> bucket;
    // Looked up with find, so a currency without an entry leaves the summary empty; the same goes
    // for the balance below.
    if (shown.summaries)
        if (auto it = shown.summaries->find(currency); it != shown.summaries->end()) summary = it->second;
    if (shown.balances)
        if (auto it = shown.balances->find(currency); it != shown.balances->end()) bucket = it->second;
    // Stands in for a missing summary so that the figures can be read without further tests; its
    // absent fields show as zero. The optional itself is kept, because the change line should
    // vanish and not read as zero.
    const WalletCurrencySummary current = summary.value_or(WalletCurrencySummary{});

    std::vector<View> items;

    View change = when(summary && summary->periodChange.has_value(), [&] {
        const std::int64_t value = *summary->periodChange;
        return Text(L("earnings.period_change", "%@ from last period", signedChange(value)))
            .font(Font::caption)
            .foregroundColor(value < 0 ? tundoError() : tundoSuccess());
    });
    // Wallet amounts go to formatMoney undivided, unlike the invoice screens, which convert from
    // cents.
    items.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                           {Text(L("earnings.total_earned", "Total earned (%@)", currency))
                                .font(Font::caption)
                                .foregroundColor(tundoInkSoft()),
                            Text(Money::formatMoney(current.totalEarned.value_or(0), currency))
                                .font(Font::largeTitle.bold())
                                .foregroundColor(tundoPrimary()),
                            change})
                        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                        .padding(18)
                        .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(16, RoundedCornerStyle::continuous))
                        .overlay(RoundedRectangle(16, RoundedCornerStyle::continuous).stroke(tundoPrimary().opacity(0.2), 1)));

    // Absent twice over in some cases: there may be no bucket for the currency, or a bucket
    // without an available balance. Both give 0.
    const double balance = bucket ? bucket->availableBalance.value_or(0) : 0;
    items.push_back(HStack({.spacing = 10},
                           {View(FinancialStatCell(L("earnings.stat.jobs", "Jobs").resolve(),
                                                   std::to_string(shown.jobsCompleted.value_or(0))))
                                .frame({.maxWidth = infinity}),
                            View(FinancialStatCell(L("earnings.stat.balance", "Balance").resolve(),
                                                   Money::formatMoney(balance, currency)))
                                .frame({.maxWidth = infinity})}));

    // Cash and tips come from the summary of the preferred currency, while the credits, like the
    // job count above, belong to the wallet as a whole.
    items.push_back(
        VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
               {Text(L("earnings_breakdown", "Breakdown")).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                breakdownRow(L("earnings_paid_tasks", "Paid Tasks"), Money::formatMoney(current.cashTotal.value_or(0), currency)),
                breakdownRow(L("earnings_credits", "Credits Earned"),
                             L("credits_amount_short", "%@ cr", std::to_string(shown.creditsTotal.value_or(0))).resolve()),
                breakdownRow(L("earnings_tips", "Tips Received"), Money::formatMoney(current.tipsTotal.value_or(0), currency))})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 14, .horizontalPadding = 14}));

    // An absent list and an empty one both drop the section, heading included.
    const auto categories = current.earningsByCategory.value_or(std::vector<EarningsCategoryItem>{});
    if (!categories.empty()) {
        items.push_back(heading(Text(LKey("earnings.by_category")).foregroundColor(tundoInk())));
        // Built by position, as an item's name may be absent and so can't identify the row.
        items.push_back(ForEachIndexed(categories, [&](int, const EarningsCategoryItem& item) {
            return card12(VStack(
                {.alignment = HorizontalAlignment::leading, .spacing = 6},
                {HStack({Text(item.name ? localizedTaskCategory(*item.name) : std::string("—")).font(Font::subheadline.bold()).foregroundColor(tundoInk()), Spacer(),
                         Text(Money::formatMoney(item.amount.value_or(0), currency))
                             .font(Font::subheadline.bold())
                             .foregroundColor(tundoSuccess())}),
                 HStack({.spacing = 8},
                        {ProgressView(double(item.percentage.value_or(0)), 100).tint(tundoPrimary()),
                         Text(L("earnings_jobs_count", "%lld jobs", item.jobCount.value_or(0)))
                             .font(Font::caption)
                             .foregroundColor(tundoInkSoft())})}));
        }));
    }

    // Gathers the currencies besides the preferred one, so that the main figure isn't repeated.
    // Nothing is converted or summed up: each row shows its total in its own currency. With CAD
    // preferred and entries for CAD, EUR and USD, the list has EUR and USD.
    std::vector<std::pair<std::string, WalletCurrencySummary>> others;
    if (shown.summaries)
        for (const auto& [code, other] : *shown.summaries)  // the map keeps codes in ascending order
            if (code != currency) others.emplace_back(code, other);
    if (!others.empty()) {
        items.push_back(heading(Text(LKey("earnings.other_currencies"))));
        // The code is the key of the map, so it occurs once and can identify its row.
        items.push_back(ForEach(others, &std::pair<std::string, WalletCurrencySummary>::first, [](const auto& entry) {
            return card12(HStack({Text(entry.first).font(Font::subheadline.bold()), Spacer(),
                                  Text(Money::formatMoney(entry.second.totalEarned.value_or(0), entry.first))
                                      .font(Font::subheadline)
                                      .foregroundColor(tundoSuccess())}));
        }));
    }

    const auto jobs = shown.recentJobs.value_or(std::vector<RecentJobItem>{});
    if (!jobs.empty()) {
        items.push_back(heading(Text(L("earnings_recent_jobs", "Recent Completed Jobs")).foregroundColor(tundoInk())));
        items.push_back(ForEachIndexed(jobs, [](int, const RecentJobItem& job) { return recentJobRow(job); }));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, std::move(items));
}

// The picker and the analytics link are on the page in every state, so the period can still be
// changed while loading or after an error. Only the part between them depends on the wallet.
View EarningsView::body() {
    std::vector<View> segments;
    // The tag is built as a std::string to match the value held by the period state; a bare
    // character pointer would be another type.
    for (const auto& p : periods) segments.push_back(Text(L(p.key, p.label)).tag(std::string(p.value)));
    std::vector<View> column{Picker(L("earnings.period.label", "Period"), period.binding(), std::move(segments))
                                 .pickerStyle(PickerStyle::segmented)
                                 .labelsHidden()
                                 .onChange(*period, [this] { runTask([this] { return load(); }); })};
    // A change of period with a wallet at hand keeps the old figures until the new ones arrive,
    // since the loading state needs an empty wallet.
    if (*isLoading && !wallet->has_value()) column.push_back(TundoLoadingState());
    else if (!wallet->has_value() && errorMessage->has_value())
        column.push_back(TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }));
    else if (wallet->has_value()) column.push_back(dashboard(**wallet));
    if (wallet->has_value() && errorMessage->has_value())
        column.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    // Projections and the weekly timeline go beyond the period's figures.
    column.push_back(screenLinkCard(Route::userAnalytics(), "doc.text.below.ecg", L("analytics.title", "Analytics")));

    View page = ScrollView(Axis::vertical,
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, std::move(column)).padding(16),
                           true)
                    .refreshable([this] { return load(); })
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); });
    // The initial load comes from the page's task, later ones from the picker or a pull; all of
    // them read the period anew.
    return tundoToolbar(page, L("earnings.title", "Earnings"));
}

} // namespace tundo
