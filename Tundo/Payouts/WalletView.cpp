/*
 * Loads the wallet and the latest transactions, then lays them out as cards, figures, shortcuts
 * and rows. load() is the one place that fetches; it awaits the wallet first and the transactions
 * second, and writes both into view state. content() reads that state and decides which blocks
 * exist, passing the same wallet envelope to the balance card and the figures. Both of those ask
 * preferredBucket() for their currency, so they agree on it. Only a failed wallet call produces an
 * error message.
 */
#include "Tundo/Payouts/WalletView.h"

#include "Platform/UI/SharedTextScale.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/RowIdentity.h"
#include "Tundo/Components/FinancialStatCell.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Payouts/TransactionFormatting.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Upper limit for the activity rows; load() cuts the list to it, so content() can draw whatever is
// stored.
constexpr std::size_t recentActivityCount = 5;

// A missing amount is written as zero. Callers that would rather show nothing, such as the pending
// line and the job price, test the value before calling.
std::string money(std::optional<double> amount, const std::string& currency) {
    return TaskDetailFormatting::formatMoney(amount.value_or(0), currency);
}

} // namespace

// Sets isLoading by hand instead of passing it to screenCall as busy, because it has to span two
// calls: it goes up before the wallet request and comes down after the transactions are stored,
// whether or not either call succeeded.
Task<void> WalletView::load() {
    auto api = services->usersApi;
    isLoading = true;
    // A failed call leaves the previous wallet in place and goes on to the transactions; the
    // failure text goes to errorMessage. Success clears any message left from an earlier attempt.
    if (auto answer = co_await screenCall(api->getWallet(std::nullopt), {.failure = errorMessage})) {
        wallet = std::move(answer);
        errorMessage = std::nullopt;
    }
    // Without its answer the recent activity just goes away; the wallet is what matters here.
    std::vector<TransactionDoc> latest;
    // No failure target is passed, so an error here does not reach errorMessage and cannot put a
    // message under a wallet that loaded well.
    if (auto list = co_await screenCall(api->listTransactions())) {
        latest = list->transactions.value_or(std::vector<TransactionDoc>{});
        // The test keeps resize from growing the list: eight transactions become five, but three
        // stay three, where a bare resize would add two blank documents.
        if (latest.size() > recentActivityCount) latest.resize(recentActivityCount);
    }
    // Assigned on failure too, when latest is still empty; that is what removes the section
    // instead of leaving old rows.
    transactions = std::move(latest);
    isLoading = false;
}


// Looks the currency up by its exact key: a preferred "usd" does not find a "USD" entry and gives
// "usd" with zeros. The result is a pair of copies, so callers may keep it independently of the
// envelope. The fallback bucket holds real zeros, so the balance card then shows a zero balance
// and neither the pending nor the clawback line.
std::pair<std::string, WalletBucket> WalletView::preferredBucket(const WalletEnvelope& wallet) {
    std::string currency = wallet.preferredCurrency.value_or(TaskDetailFormatting::defaultCurrency);
    if (wallet.balances) {
        auto found = wallet.balances->find(currency);
        if (found != wallet.balances->end()) return {std::move(currency), found->second};
    }
    return {std::move(currency), WalletBucket{0.0, 0.0, 0.0, 0.0, 0.0}};
}

// Missing amounts count as zero, and one non-zero figure of the three is enough. A currency with
// nothing available but 12 earned is listed, and the balance card then shows its available amount
// as zero. A bucket whose only non-zero figure is spending or clawbacks is left out. Without
// balances the result is empty.
std::vector<std::string> WalletView::otherCurrencies(const WalletEnvelope& wallet, const std::string& chosen) {
    std::vector<std::string> codes;
    if (!wallet.balances) return codes;
    for (const auto& [code, bucket] : *wallet.balances) {
        if (code == chosen) continue;
        if (bucket.availableBalance.value_or(0) != 0 || bucket.lifetimeEarned.value_or(0) != 0 ||
            bucket.pendingBalance.value_or(0) != 0)
            codes.push_back(code);
    }
    // Fixes the order by code, so it does not depend on how the balances container iterates.
    std::sort(codes.begin(), codes.end());
    return codes;
}

// First appearance, pull-to-refresh and the retry inside content() all run the same load(), so
// each one fetches both the wallet and the transactions again.
View WalletView::body() {
    auto keep = keepAlive();
    View page = ScrollView(Axis::vertical,
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, content())
                               .padding(Edges::horizontal, 16)
                               .padding(Edges::vertical, 16))
                    .refreshable([this, keep] { return load(); })
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(page, L("wallet.title", "Wallet"));
}

// Once a wallet has been loaded it wins over loading and error, so a refresh never swaps the cards
// for a spinner. The activity and job sections sit inside the wallet branch: transactions that
// arrived without a wallet are stored but not drawn.
std::vector<View> WalletView::content() {
    std::vector<View> items;
    if (*isLoading && !wallet->has_value()) {
        items.push_back(TundoLoadingState());
    } else if (!wallet->has_value() && errorMessage->has_value()) {
        items.push_back(TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }));
    } else if (wallet->has_value()) {
        const WalletEnvelope& w = **wallet;
        items.push_back(balanceCard(w));
        items.push_back(statsRow(w));
        items.push_back(actionsRow());
        if (!transactions->empty()) {
            items.push_back(HStack({Text(LKey("wallet.recent_activity")).font(Font::headline).foregroundColor(tundoInk()),
                                    Spacer(),
                                    NavigationLink(Route::transactions(),
                                                   Text(LKey("See all")).font(Font::subheadline).foregroundColor(tundoPrimary()))
                                        .buttonStyle(ButtonStyle::plain)})
                                .padding(Edges::top, 8));
            // Ids and rows are matched by index, so both loops must walk transactions in the same
            // order. The documents are copied, not moved, because transactions is the state itself
            // and is read again on the next draw.
            std::vector<std::optional<std::string>> ids;
            for (const auto& txn : *transactions) ids.push_back(txn.id);
            auto rowIds = uniqueRowIds(ids);
            std::vector<std::pair<std::string, TransactionDoc>> rows;
            for (std::size_t i = 0; i < transactions->size(); ++i) rows.emplace_back(rowIds[i], (*transactions)[i]);
            items.push_back(ForEach(
                rows, [](const auto& row) { return row.first; },
                [this](const auto& row) {
                    return NavigationLink(Route::transactionDetail(row.second.id.value_or("")), transactionRow(row.second))
                        .buttonStyle(ButtonStyle::plain);
                }));
        }
        // An absent list and an empty one are treated alike, so the heading never stands alone.
        if (w.recentJobs && !w.recentJobs->empty()) {
            items.push_back(
                Text(LKey("wallet.recent_jobs")).font(Font::headline).foregroundColor(tundoInk()).padding(Edges::top, 8));
            items.push_back(ForEachIndexed(*w.recentJobs, [this](int, const RecentJobItem& job) { return recentJobRow(job); }));
        }
    }
    // Stands outside the branches above: when a refresh fails, the earlier cards remain and the
    // reason follows after the last block.
    if (errorMessage->has_value()) items.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    return items;
}

// Builds the lines first and wraps them at the end, because several are conditional. The available
// balance is always shown; pending money and clawbacks owed need a value above zero, so a missing,
// zero or negative amount adds no line.
View WalletView::balanceCard(const WalletEnvelope& w) {
    const auto [currency, bucket] = preferredBucket(w);
    std::vector<View> lines{
        Text(L("wallet.available_balance_format", "Available balance (%@)", currency))
            .font(Font::caption)
            .foregroundColor(tundoInkSoft()),
        Text(money(bucket.availableBalance, currency)).font(Font::largeTitle.bold()).foregroundColor(tundoPrimary())};
    if (bucket.pendingBalance && *bucket.pendingBalance > 0)
        lines.push_back(Text(L("wallet.pending_format", "%@ pending", money(bucket.pendingBalance, currency)))
                            .font(Font::caption)
                            .foregroundColor(tundoInkMuted()));
    if (bucket.refundClawbacksOwed && *bucket.refundClawbacksOwed > 0)
        lines.push_back(
            Text(L("wallet.clawbacks_owed_format", "You owe %@ from a refund", money(bucket.refundClawbacksOwed, currency)))
                .font(Font::caption.bold())
                .foregroundColor(tundoError()));
    const auto others = otherCurrencies(w, currency);
    if (!others.empty()) {
        lines.push_back(Divider().padding(Edges::vertical, 4));
        lines.push_back(Text(LKey("wallet.other_currencies")).font(Font::caption2).foregroundColor(tundoInkSoft()));
        for (const auto& code : others) {
            // at() throws on an unknown key and balances is optional, but each code came from
            // otherCurrencies() on this same envelope, so the entry exists. Keep the two on the
            // same wallet if this changes.
            const WalletBucket& other = w.balances->at(code);
            lines.push_back(HStack({Text(code).font(Font::caption.bold()), Spacer(),
                                    Text(money(other.availableBalance, code)).font(Font::caption).foregroundColor(tundoInk())}));
        }
    }
    // One shape serves both fill and border, so the corners of the two coincide.
    const ShapeValue shape = RoundedRectangle(16, RoundedCornerStyle::continuous);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6}, std::move(lines))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(18)
        .background(ShapeStyle(tundoSurfaceVariant()), shape)
        .overlay(shape.stroke(tundoPrimary().opacity(0.2), 1));
}

// Mixes two sources: earned and spent come from the preferred currency's bucket and are written as
// money, while credits and completed jobs are counts on the envelope itself, whatever the
// currency. Missing counts show as 0.
View WalletView::statsRow(const WalletEnvelope& w) {
    const auto [currency, bucket] = preferredBucket(w);
    // Four abreast where the window has room for their figures, else two.
    return LazyVGrid({GridItem::adaptive(120).withSpacing(10)}, {.spacing = 10},
                  {FinancialStatCell(L("wallet.earned", "Earned").resolve(), money(bucket.lifetimeEarned, currency)),
                   FinancialStatCell(L("wallet.spent", "Spent").resolve(), money(bucket.lifetimeSpent, currency)),
                   FinancialStatCell(L("wallet.credits", "Credits").resolve(), std::to_string(w.creditsEarned.value_or(0))),
                   FinancialStatCell(L("wallet.jobs_completed", "Jobs completed").resolve(),
                                     std::to_string(w.jobsCompleted.value_or(0)))})
        // A figure too long for its tile shrinks the others with it.
        .modifier(SharedTextScale{});
}

// Needs no wallet data, yet content() adds it only once a wallet is there. The Activity shortcut
// and "See all" above the recent rows open the same route.
View WalletView::actionsRow() {
    const auto link = [](const LocalizedString& title, Route route) {
        const ShapeValue shape = RoundedRectangle(12, RoundedCornerStyle::continuous);
        return NavigationLink(std::move(route), Text(title)
                                                    .font(Font::subheadline.bold())
                                                    .foregroundColor(tundoInk())
                                                    .multilineTextAlignment(TextAlignment::center)
                                                    .frame({.maxWidth = infinity})
                                                    .padding(Edges::vertical, 12)
                                                    .background(ShapeStyle(tundoSurface()), shape)
                                                    .overlay(shape.stroke(tundoBorder(), 1)))
            .buttonStyle(ButtonStyle::plain);
    };
    return LazyVGrid({GridItem::adaptive(120).withSpacing(10)}, {.spacing = 10},
                     {link(L("wallet.earnings", "Earnings"), Route::earnings()), link(L("wallet.payouts", "Payouts"), Route::payoutsList()),
                      link(L("wallet.activity", "Activity"), Route::transactions()), link(L("wallet.receipts", "Receipts"), Route::receipts())});
}

// Uses the shared title, date, amount and colour helpers, as the full list does, so a transaction
// reads alike in both places. The amount text and its colour both follow the sign: an amount of
// -20 gets a minus and the error colour, while zero gets a plus and the success colour.
View WalletView::transactionRow(const TransactionDoc& txn) {
    auto date = transactionDateText(txn, WalletActivityFormatting::display());
    return HStack({VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text(transactionTitle(txn)).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                           when(date.has_value(), [&] { return Text(*date).font(Font::caption2).foregroundColor(tundoInkMuted()); })}),
                   Spacer(),
                   Text(WalletActivityFormatting::signedAmount(txn))
                       .font(Font::subheadline.bold())
                       .foregroundColor(transactionAmountColor(txn))})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

// Task, client and price may each be absent. The title falls back to a generic word and the client
// to a dash, while a missing price leaves the right side empty instead of showing zero.
View WalletView::recentJobRow(const RecentJobItem& job) {
    // Two levels can be missing, the task and its title; both end up as an empty optional, so one
    // fallback covers them.
    const std::optional<std::string> title = job.task ? job.task->title : std::nullopt;
    const std::optional<std::string> client = job.client ? job.client->displayName : std::nullopt;
    return HStack({VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {(title ? Text(*title) : Text(L("wallet.job.fallback", "Job")))
                               .font(Font::subheadline.bold())
                               .foregroundColor(tundoInk()),
                           Text(client.value_or("—")).font(Font::caption).foregroundColor(tundoInkSoft())}),
                   Spacer(),
                   when(job.finalPrice.has_value(),
                        [&] {
                            // Written in the job's own currency, with the default when it has
                            // none; the wallet's preferred currency plays no part here.
                            return Text(money(job.finalPrice, job.currency.value_or(TaskDetailFormatting::defaultCurrency)))
                                .font(Font::subheadline.bold())
                                .foregroundColor(tundoSuccess());
                        })})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

} // namespace tundo
