// The payout requests screen: its numbered load of payouts, wallet and
// destinations, the currency buckets and the list of requests. The balance
// card's form, the request and the cancellation are in PayoutRequestForm.cpp.

#include "Tundo/Payouts/PayoutsListView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoPayoutsApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Must format like the function of the same name in PayoutRequestForm.cpp, as both fill the amount
// field: 42.5 gives "42.50" here on loading and there on a currency change. Each sits in an
// unnamed namespace, so the two definitions do not collide.
std::string twoDecimals(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

} // namespace

// With USD preferred, balances of CAD 10, EUR 0, USD 5 and AUD 3 become USD, AUD, CAD. The order
// matters to load(), which falls back to the first entry.
std::vector<PayoutsListView::Bucket> PayoutsListView::buckets(const WalletEnvelope& wallet) {
    std::vector<Bucket> kept;
    // A wallet without balances gives an empty list. The test above 0 also proves that the
    // optional balance is present, so it can be dereferenced.
    if (wallet.balances)
        for (const auto& [code, bucket] : *wallet.balances)
            if (bucket.availableBalance.value_or(0) > 0) kept.push_back({code, *bucket.availableBalance});
    const std::string preferred = wallet.preferredCurrency.value_or(TaskDetailFormatting::defaultCurrency);
    std::stable_sort(kept.begin(), kept.end(), [&preferred](const Bucket& a, const Bucket& b) {
        const bool aFirst = a.currency == preferred;
        const bool bFirst = b.currency == preferred;
        if (aFirst != bFirst) return aFirst;
        // Two entries that are both the preferred currency count as equal. The comparison must
        // return false for equal elements, or the sort's behaviour is undefined.
        if (aFirst) return false;
        return a.currency < b.currency;
    });
    return kept;
}

// Keeps the user's choice across reloads while it still exists. With methods a and b, b being the
// default, a current "a" stays "a", and a current "z" that has been removed becomes "b".
std::optional<std::string> PayoutsListView::chosenMethodId(const std::vector<PayoutMethod>& methods,
                                                           const std::optional<std::string>& current) {
    for (const auto& m : methods)
        if (m.id == current) return current;
    if (methods.empty()) return std::nullopt;
    // A default without an id cannot be selected, so the first method's id stands in for it. That
    // one may be missing too, and the result is then no selection.
    for (const auto& m : methods)
        if (m.isDefault == true) return m.id ? m.id : methods.front().id;
    return methods.front().id;
}

// Text that does not parse as a date is shown unchanged instead of leaving the row without one.
std::string PayoutsListView::formattedDate(const std::string& isoText) {
    if (auto date = parseISO8601Date(isoText))
        return platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::shortStyle);
    return isoText;
}

View PayoutsListView::body() {
    auto keep = keepAlive();
    std::vector<View> column{balanceCard(), listArea()};
    if (*errorMessage) column.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    View page = tundoDismissKeyboardOnScroll(
                    ScrollView(Axis::vertical, VStack({.alignment = HorizontalAlignment::center, .spacing = 12}, std::move(column))
                                                   .padding(16))
                        .refreshable([this, keep] { return load(); }))
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(cancelDialog(page), L("payouts.title", "Payouts"));
}

View PayoutsListView::listArea() {
    // The loading and error states take over the area just when there are no rows, so a refresh
    // leaves the old list visible. Loading is tested first, so a retry after a failure shows
    // progress and not the old error.
    if (*isLoading && payouts->empty()) return TundoLoadingState();
    if (payouts->empty() && *errorMessage)
        return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    if (!payouts->empty()) {
        // Keyed by id; missing or repeated ids are told apart by their order.
        std::map<std::string, int> seen;
        // Ids "a", "a" and a missing one get the keys "a#0", "a#1" and "#0". The counter per id
        // keeps keys distinct, which ForEach needs to tell rows apart.
        std::vector<std::pair<std::string, PayoutDocument>> keyed;
        for (const auto& p : *payouts) {
            const std::string id = p.id.value_or("");
            keyed.emplace_back(id + "#" + std::to_string(seen[id]++), p);
        }
        return ForEach(
            keyed, [](const auto& entry) { return entry.first; }, [this](const auto& entry) { return payoutRow(entry.second); });
    }
    return Text(L("payouts.empty", "No payouts yet.")).foregroundColor(tundoInkSoft()).padding(Edges::vertical, 40);
}

View PayoutsListView::payoutRow(const PayoutDocument& p) {
    std::vector<View> left{Text(TaskDetailFormatting::formatMoney(p.amount.value_or(0),
                                                                  p.currency.value_or(TaskDetailFormatting::defaultCurrency)))
                               .font(Font::subheadline.bold())
                               .foregroundColor(tundoInk())};
    if (p.createdAt)
        left.push_back(Text(formattedDate(*p.createdAt)).font(Font::caption2).foregroundColor(tundoInkMuted()));

    std::vector<View> row{VStack({.alignment = HorizontalAlignment::leading, .spacing = 2}, std::move(left)), Spacer()};
    // A payout without a status gets neither a badge nor a Cancel button.
    if (p.status) {
        const Color color = StatusFormatting::color(*p.status);
        std::vector<View> right{Text(StatusFormatting::label(*p.status))
                                    .font(Font::caption2.bold())
                                    .padding(Edges::horizontal, 8)
                                    .padding(Edges::vertical, 3)
                                    .background(ShapeStyle(color.opacity(0.15)), Capsule(RoundedCornerStyle::continuous))
                                    .foregroundColor(color)};
        // The id is required because cancelPayout addresses the payout by it; this test also makes
        // the dereference of p.id below valid.
        const bool cancellable = lowercased(*p.status) == "pending" && p.id && !p.id->empty();
        if (cancellable) {
            auto pending = pendingCancel.binding();
            // The tap merely stores the payout, which opens the dialog of cancelDialog; the call
            // to the server follows from its confirmation. The button is disabled while this id is
            // being cancelled.
            right.push_back(Button(L("common.cancel", "Cancel"), [pending, p] { pending.set(p); })
                                .buttonStyle(ButtonStyle::bordered)
                                .tint(tundoError())
                                .disabled(cancellingPayoutIds->count(*p.id) > 0));
        }
        row.push_back(VStack({.alignment = HorizontalAlignment::trailing, .spacing = 6}, std::move(right)));
    }
    return HStack({.alignment = VerticalAlignment::center}, std::move(row))
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

// Runs on appearing, on pull to refresh, on retry and after a successful request or cancellation,
// so several loads can overlap.
Task<void> PayoutsListView::load() {
    // Each load takes the next number before it first waits. If loads 1 and 2 overlap, load 1
    // later finds 2 in the state and drops its answers, whichever finishes first.
    const int generation = *loadGeneration + 1;
    loadGeneration = generation;
    isLoading = true;

    auto payoutsApi = services->payoutsApi;
    auto usersApi = services->usersApi;
    // A load cut short by leaving the screen shows nothing.
    std::optional<std::string> listFailure, walletFailure, methodsFailure;
    // The three calls are awaited together, and their failures go to local variables, so an
    // outdated load cannot write an error to the screen before its number has been checked.
    auto [list, wallet, methods] = co_await platform::whenAll(
        screenCall(payoutsApi->listPayouts(), {.failure = listFailure}),
        screenCall(usersApi->getWallet(std::nullopt), {.failure = walletFailure}),
        screenCall(usersApi->listPayoutMethods(), {.failure = methodsFailure}));

    // An outdated load also leaves isLoading alone, as the newer load is responsible for it.
    if (*loadGeneration != generation) co_return;
    // The first failure in the order of the three calls decides the message.
    if (!list || !wallet || !methods) {
        // One failed call rejects the whole load: the payouts, balances and destinations already
        // on screen stay as they were instead of being mixed with partial new data.
        errorMessage = !list ? listFailure : !wallet ? walletFailure : methodsFailure;
        isLoading = false;
        co_return;
    }

    payouts = list->payouts.value_or(std::vector<PayoutDocument>{});

    auto kept = buckets(*wallet);
    const std::string preferred = wallet->preferredCurrency.value_or(TaskDetailFormatting::defaultCurrency);
    // Returns a pointer into kept, so kept must stay alive and unchanged while the result is used.
    // That is why it is copied into availableBuckets below and not moved.
    const auto bucketFor = [&kept](const std::string& code) -> const Bucket* {
        for (const auto& b : kept)
            if (b.currency == code) return &b;
        return nullptr;
    };
    availableBuckets = kept;
    // Keeps the currency on screen if it still has a balance, then tries the preferred one, then
    // the first bucket. With CAD on screen, EUR preferred and just USD 30 left, the card switches
    // to USD and 30.
    if (const Bucket* same = bucketFor(*balanceCurrency)) {
        availableBalance = same->balance;
    } else if (const Bucket* favourite = bucketFor(preferred)) {
        balanceCurrency = favourite->currency;
        availableBalance = favourite->balance;
    } else if (!kept.empty()) {
        balanceCurrency = kept.front().currency;
        availableBalance = kept.front().balance;
    } else {
        // With no positive balance the card shows the preferred currency at 0, which also keeps
        // the request button disabled.
        balanceCurrency = preferred;
        availableBalance = 0.0;
    }

    auto destinations = methods->payoutMethods.value_or(std::vector<PayoutMethod>{});
    // Must come before the move below, which empties destinations.
    selectedMethodId = chosenMethodId(destinations, *selectedMethodId);
    payoutMethods = std::move(destinations);

    // Fills an empty field and leaves typed text alone, so a refresh does not overwrite an amount
    // being entered. It has to follow the choice of currency above, which sets the balance it
    // reads.
    if (payoutAmount->empty() && *availableBalance > 0) payoutAmount = twoDecimals(*availableBalance);
    errorMessage = std::nullopt;
    if (*loadGeneration == generation) isLoading = false;
}

} // namespace tundo
