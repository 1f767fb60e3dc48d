/*
 * Fetches three records one after another and draws them as a scrolling screen of cards, with a
 * loading or an error state when there is no balance to show. load() writes the State fields and
 * body() chooses what to draw from them: the balance decides between the states and the cards,
 * while claim and pool feed a single text. Appearing, pulling to refresh and the retry button all
 * run the same load(). Amounts without a currency of their own take the balance's, then CAD.
 */
#include "Tundo/Agreements/GuaranteeFundView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Last resort for a currency code. Claim and pool texts try their own record's code first; CAD
// stands in when there is no balance or it carries no code.
std::string balanceCurrency(const std::optional<GuaranteeBalanceResponse>& balance) {
    return balance && balance->currency ? *balance->currency : std::string("CAD");
}

} // namespace

std::string GuaranteeFundView::rateText(const std::optional<GuaranteeBalanceResponse>& balance) {
    // A zero or negative percentage falls through to the fraction, so a ratePercent of 0 with a
    // rate of 0.025 still gives 0.025 * 100 = 2.5 to format.
    if (balance && balance->ratePercent && *balance->ratePercent > 0) return TaskDetailFormatting::formatPercent(*balance->ratePercent, 2);
    if (balance && balance->rate && *balance->rate > 0) return TaskDetailFormatting::formatPercent(*balance->rate * 100, 2);
    return "\u2014";
}

// Builds one paragraph of up to two sentences, claim first, then pool. The placeholder needs both
// to be absent; when one is present, the other is simply left out.
std::string GuaranteeFundView::claimsSummary(const std::optional<GuaranteeClaim>& claim, const std::optional<GuaranteePool>& pool,
                                             const std::optional<GuaranteeBalanceResponse>& balance) {
    if (!claim && !pool)
        return L("guarantee.no_claims",
                 "No claims or contributions recorded yet. Once you post or help on guaranteed tasks, activity will appear here.")
            .resolve();
    std::string text;
    if (claim) {
        const std::string status =
            claim->status ? StatusFormatting::label(std::string_view(*claim->status)) : L("status.unknown", "Unknown").resolve();
        std::string amount;
        // Claim amounts are in cents and pool balances are not: 1250 here becomes 12.5 before
        // formatting, while pool->balance below is formatted undivided. Without an amount the
        // separator dot is left out too.
        if (claim->amountCents)
            amount = " \u00B7 " + TaskDetailFormatting::formatMoney(double(*claim->amountCents) / 100,
                                                                   claim->currency ? *claim->currency : balanceCurrency(balance));
        text = L("guarantee.claim_status", "Claim status: %@", status + amount).resolve();
    }
    if (pool) {
        // A pool that has no balance figure is shown as 0 rather than skipped.
        const std::string line = L("guarantee.pool_status", "Neighborhood pool: %@",
                                   TaskDetailFormatting::formatMoney(pool->balance.value_or(0),
                                                                     pool->currency ? *pool->currency : balanceCurrency(balance)))
                                     .resolve();
        text = text.empty() ? line : text + " " + line;
    }
    return text;
}

// The balance read reports straight into errorMessage, and its success clears an earlier error.
// The claim and pool reads add a message only if none is there, so a balance error is not replaced
// by a later one. A read that fails leaves the value from an earlier load in place. isLoading
// stays true until all three reads are done, even though the cards can appear as soon as the
// balance arrives.
Task<void> GuaranteeFundView::load() {
    isLoading = true;
    auto api = services->helpersApi;
    // Each read is made whatever became of the one before; a read cut by
    // leaving the screen reports nothing.
    if (auto answer = co_await screenCall(api->getGuaranteeBalance(),
                                          {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        balance = std::move(*answer);
        errorMessage = std::nullopt;
    }
    // The later reads report into this local; given errorMessage itself, they could overwrite the
    // balance error.
    std::optional<std::string> failure;
    if (auto answer = co_await screenCall(api->getGuaranteeClaim(), {.failure = failure, .whenCancelled = WhenCancelled::carryOn}))
        claim = answer->claim;
    else if (failure && !errorMessage->has_value())
        errorMessage = L("guarantee.error_load_claims", "Could not load claims: %@", *failure).resolve();
    // From here on, a value in failure can only come from the pool read.
    failure.reset();
    if (auto answer = co_await screenCall(api->getGuaranteePool(), {.failure = failure, .whenCancelled = WhenCancelled::carryOn}))
        pool = answer->pool;
    else if (failure && !errorMessage->has_value())
        errorMessage = L("guarantee.error_load_pool", "Could not load pool info: %@", *failure).resolve();
    isLoading = false;
}




View GuaranteeFundView::section(const LocalizedString& title, const std::string& body) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(title).font(Font::headline).foregroundStyle(tundoInk()),
                   Text(body).font(Font::subheadline).foregroundStyle(tundoInkSoft())})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{});
}

// Can be drawn without a balance, when loading has ended with neither a balance nor an error, as
// after a cancelled read. It then shows zero amounts in CAD and a dash for the rate.
View GuaranteeFundView::balanceCard() const {
    // Refers to the optional itself, not to its content, hence the test of b before each use
    // below.
    const std::optional<GuaranteeBalanceResponse>& b = *balance;
    const std::string currency = balanceCurrency(b);
    auto figure = [](const LocalizedString& label, const std::string& value, HorizontalAlignment alignment) {
        return VStack({.alignment = alignment, .spacing = 2},
                      {Text(label).font(Font::caption).foregroundStyle(tundoInkSoft()), Text(value).font(Font::headline)});
    };
    return VStack({.spacing = 10},
                  {Text(L("guarantee.your_balance", "Your guarantee balance")).font(Font::subheadline).foregroundStyle(tundoInkSoft()),
                   Text(TaskDetailFormatting::formatMoney(b ? b->balance.value_or(0) : 0, currency))
                       .font(Font::largeTitle.bold())
                       .foregroundStyle(tundoInk()),
                   Divider(),
                   HStack({figure(L("guarantee.pool_balance", "Pool balance"),
                                  TaskDetailFormatting::formatMoney(b ? b->poolBalance.value_or(0) : 0, currency), HorizontalAlignment::leading),
                           Spacer(), figure(L("guarantee.contribution_rate", "Contribution rate"), rateText(b), HorizontalAlignment::trailing)})})
        .frame({.maxWidth = infinity})
        .modifier(TundoCardStyle{});
}

View GuaranteeFundView::body() {
    View content;
    // Loading is shown only while there is no balance, so a refresh keeps the cards on screen.
    if (*isLoading && !balance->has_value()) {
        content = TundoLoadingState();
    } else if (!balance->has_value() && errorMessage->has_value()) {
        // A retry sets isLoading again, which swaps this state for the loading one while the
        // balance is still empty.
        content = TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    } else {
        // An error that arrives while a balance is held goes under the cards as a footnote, so
        // figures already loaded stay readable.
        content = VStack(
            {.spacing = 12},
            {balanceCard(),
             section(L("guarantee.what_title", "What is the guarantee fund?"),
                     L("guarantee.what_body",
                       "A pooled fund that lets neighbors transact with confidence. A small contribution on each paid task builds up a "
                       "balance that approved claims can draw from when a task falls through.")
                         .resolve()),
             section(L("guarantee.how_title", "How it works"),
                     L("guarantee.how_body",
                       "When a task poster opts into the guarantee, a small percentage of the task amount is added to the fund. Claims "
                       "are reviewed by a panel of captains and the outcome is posted publicly.")
                         .resolve()),
             section(L("guarantee.responsibility_title", "Responsibility"),
                     L("guarantee.responsibility_body",
                       "The fund is a community safety net, not an insurance policy. Helpers and posters are still expected to handle "
                       "their own professional liability coverage where applicable.")
                         .resolve()),
             section(L("guarantee.claims_title", "Claims history"), claimsSummary(*claim, *pool, *balance)),
             when(errorMessage->has_value(), [&] { return Text(**errorMessage).font(Font::footnote).foregroundStyle(tundoError()); })})
                      .padding(16);
    }
    // Refresh and first load are attached outside the three cases, so pulling down also works from
    // the error state.
    View screen = ScrollView(content).refreshable([this] { return load(); }).task([this] { return load(); });
    return tundoToolbar(screen, L("guarantee.title", "Guarantee fund"));
}

} // namespace tundo
