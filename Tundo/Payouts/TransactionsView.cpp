/*
 * Fetches the signed-in user's transactions into view state and draws them as a filterable list.
 * The first appearance, pull-to-refresh and the retry button all go through load(), which fills
 * txns or leaves an error message. Drawing then works from that state alone: a chip writes
 * typeFilter, and listContent() picks between loading, error, empty and row layouts using the
 * filtered copy. Changing the filter therefore needs no new request.
 */
#include "Tundo/Payouts/TransactionsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/RowIdentity.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// screenCall is handed isLoading and errorMessage to report through, so this body deals only with
// the answer. On failure it returns before touching txns: rows from an earlier load stay on
// screen, with the message below them.
Task<void> TransactionsView::load() {
    auto answer = co_await screenCall(services->usersApi->listTransactions(), {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    // An answer without a list counts as an empty one, so old rows are replaced rather than kept.
    txns = answer->transactions.value_or(std::vector<TransactionDoc>{});
    errorMessage = std::nullopt;
}


// Returns a new vector in both branches, in the order of txns. listContent() relies on that: it
// moves the elements out of the result, which must not empty the state itself.
std::vector<TransactionDoc> TransactionsView::filteredTxns() const {
    if (*typeFilter == TransactionTypeFilter::all) return *txns;
    std::vector<TransactionDoc> out;
    for (const auto& txn : *txns)
        if (typeFilter->matches(txn)) out.push_back(txn);
    return out;
}

// Depends on the transaction alone, not on the selected chip, so a row keeps its symbol under
// every filter. The tests run in order and the first match wins; a type that none of the five
// accepts gets the plain document. A new filter case needs its own line here, or its rows fall
// through to that document.
std::string TransactionsView::rowSymbol(const TransactionDoc& txn) {
    if (TransactionTypeFilter::earning.matches(txn)) return "banknote";
    if (TransactionTypeFilter::payout.matches(txn)) return "building.columns";
    if (TransactionTypeFilter::payment.matches(txn)) return "creditcard";
    if (TransactionTypeFilter::credit.matches(txn)) return "star";
    if (TransactionTypeFilter::refund.matches(txn)) return "arrow.counterclockwise";
    return "doc.text";
}

View TransactionsView::body() {
    // Captured by the refresh closure next to `this`, because load() goes on using the view's
    // state across its co_await.
    auto keep = keepAlive();
    View page = VStack({.spacing = 0},
                       {when(!txns->empty(), [this] { return filterChips(); }),
                        ScrollView(Axis::vertical,
                                   LazyVStack({.spacing = 10},
                                              {listContent(), when(errorMessage->has_value(), [this] {
                                                   return Text(**errorMessage).font(Font::caption).foregroundColor(tundoError());
                                               })})
                                       .modifier(TundoPageGutter{})
                                       .padding(Edges::vertical, 16))
                            .refreshable([this, keep] { return load(); })})
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(page, L("transactions.title", "Transactions"));
}

// Rebuilt on each pass from allCases(), so the chip order is set there. Each action captures its
// filter by value, since the loop variable is gone by the time of a tap. The selected chip is
// drawn filled with a zero-width border, the others with a border of 1.
View TransactionsView::filterChips() {
    std::vector<View> chips;
    for (auto filter : TransactionTypeFilter::allCases()) {
        const bool selected = filter == *typeFilter;
        const ShapeValue capsule = Capsule(RoundedCornerStyle::continuous);
        chips.push_back(Button(Text(filter.label())
                                   .font(Font::subheadline)
                                   .padding(EdgeInsets{8, 14, 8, 14})
                                   .foregroundColor(selected ? tundoOnPrimary() : tundoInk())
                                   .background(ShapeStyle(selected ? tundoPrimary() : tundoSurface()), capsule)
                                   .overlay(capsule.stroke(tundoBorder(), selected ? 0 : 1)),
                               [this, filter] { typeFilter = filter; })
                            .buttonStyle(ButtonStyle::plain)
                            .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none));
    }
    return ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(chips)), false)
        .fixedSize(false, true)
        .padding(Edges::horizontal, TundoSpacing::pageGutter)
        .padding(Edges::vertical, 8);
}

// The order of the checks matters. Loading and error take over the area only while txns is empty,
// so a refresh, even a failed one, leaves existing rows in place. Loading comes first because
// isLoading starts out true: the first draw, before any answer, must not claim there are no
// transactions.
View TransactionsView::listContent() {
    if (*isLoading && txns->empty()) return TundoLoadingState();
    if (errorMessage->has_value() && txns->empty()) return errorBlock();
    const auto emptyText = [](LocalizedString text) {
        return Text(std::move(text)).foregroundColor(tundoInkSoft()).padding(Edges::vertical, 40);
    };
    if (txns->empty()) return emptyText(L("transactions.empty", "No transactions yet."));
    auto shown = filteredTxns();
    // Here txns has entries but the chip hides them all: with three payouts loaded and the refund
    // chip selected, this text appears instead of "No transactions yet."
    if (shown.empty()) return emptyText(L("transactions.empty_filtered", "No transactions of this type."));

    // The ids are collected before the loop below moves the documents out of shown. rowIds runs
    // parallel to shown, so index i must mean the same transaction in both.
    std::vector<std::optional<std::string>> ids;
    for (const auto& txn : shown) ids.push_back(txn.id);
    auto rowIds = uniqueRowIds(ids);
    std::vector<std::pair<std::string, TransactionDoc>> rows;
    for (std::size_t i = 0; i < shown.size(); ++i) rows.emplace_back(rowIds[i], std::move(shown[i]));
    return ForEach(
        rows, [](const auto& row) { return row.first; },
        // Kept (made only near the view): `this` outlives the rows.
        keptRows([this](const auto& row) {
            // The link uses the document's own id; the generated row id in row.first serves only
            // as the list's identity.
            return NavigationLink(Route::transactionDetail(row.second.id.value_or("")),
                                  HStack({.alignment = VerticalAlignment::center, .spacing = 12}, txnRow(row.second))
                                      .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12}))
                .buttonStyle(ButtonStyle::plain);
        }));
}

// Call only while errorMessage holds a value, as listContent() checks, because the text
// dereferences it. Retry wraps load() in runTask since a button action is a plain call and load()
// is a coroutine.
View TransactionsView::errorBlock() {
    return VStack({.spacing = 12},
                  {SystemImage("exclamationmark.triangle")
                       .font(Font::largeTitle)
                       .foregroundColor(tundoInkMuted())
                       .accessibilityLabel(L("common.error", "Error")),
                   Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                   Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .tint(tundoPrimary())})
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 40);
}

// Returns the pieces without a container; listContent() puts them in the HStack inside the card.
// The date builder captures the local date by reference, so it has to run before this function
// returns.
std::vector<View> TransactionsView::txnRow(const TransactionDoc& txn) {
    auto date = transactionDateText(txn, TransactionDateFormatting::display());
    return {SystemImage(rowSymbol(txn))
                      .font(Font::subheadline)
                      .foregroundColor(tundoPrimary())
                      .frame({.width = 40, .height = 40})
                      .background(ShapeStyle(tundoSurfaceVariant()), Circle())
                      .accessibilityHidden(),
                  VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                         {Text(transactionTitle(txn)).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                          when(date.has_value(), [&] { return Text(*date).font(Font::caption2).foregroundColor(tundoInkMuted()); })}),
                  Spacer(),
                  Text(WalletActivityFormatting::signedAmount(txn))
                      .font(Font::subheadline.bold())
                      .foregroundColor(transactionAmountColor(txn))};
}

} // namespace tundo
