/*
 * Loads one wallet transaction by its id and draws it as a header, a card of details and links to
 * what belongs to it. The page's task runs the load, which writes the transaction, the busy flag
 * and the error message into state. The content is then chosen from those three: loading block,
 * retry block or the transaction itself, with any error repeated as a caption below. Everything
 * drawn from the transaction relies on that choice having checked that one is present. Wording,
 * signs and dates come mostly from the shared transaction formatting, so they match other places
 * that use it.
 */
#include "Tundo/Payouts/TransactionDetailView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Payouts/TransactionFormatting.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/ScreenCall.h"

#include <cmath>
#include <vector>

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Run by the page's task and again by the retry button. The busy flag and the failure text are
// handed to screenCall, and a call without an answer leaves the transaction already held in place.
Task<void> TransactionDetailView::load() {
    auto answer = co_await screenCall(services->usersApi->getTransaction(transactionId),
                                      {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    // Moved, not copied, since the answer is not used again. The old error is cleared only after
    // this, once a call has succeeded.
    txn = std::move(answer->transaction);
    errorMessage = std::nullopt;
}


// The initial comes from the second word, not the last: "Alpha Beta Gamma" gives "B.", not "G.".
// Callers leave the row out when nothing is returned.
std::optional<std::string> TransactionDetailView::maskedOtherParty(const std::optional<std::string>& displayName) {
    if (!displayName) return std::nullopt;
    // This view points into the caller's string and is valid only during the call, which is why
    // the return below builds a new string.
    const std::string_view trimmed = trimmingSpacesAndTabs(*displayName);
    if (trimmed.empty()) return std::nullopt;
    // A name for which no initial can be formed is shown whole, without its outer blanks.
    return firstWordAndInitial(trimmed, InitialOf::secondWord).value_or(std::string(trimmed));
}

View TransactionDetailView::body() {
    View page = ScrollView(Axis::vertical,
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, content())
                               .modifier(TundoPageGutter{})
                               .padding(Edges::vertical, 16))
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(page, LKey("transactions.detail_title"));
}

std::vector<View> TransactionDetailView::content() {
    std::vector<View> items;
    // A transaction already held wins over both loading and failure, so loading again does not
    // replace the page with a spinner or a retry block.
    if (*isLoading && !txn->has_value()) {
        items.push_back(TundoLoadingState());
    } else if (!txn->has_value() && errorMessage->has_value()) {
        // Offered only when there is no transaction to show. The button's callback is an ordinary
        // function, so runTask is what starts the load coroutine from it.
        items.push_back(VStack({.spacing = 12},
                      {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                       Button(LKey("common.retry"), [this] { runTask([this] { return load(); }); })
                           .buttonStyle(ButtonStyle::bordered)})
            .frame({.maxWidth = infinity})
            .padding(Edges::vertical, 40));
    } else if (txn->has_value()) {
        // The branch condition makes the second dereference valid; transactionContent takes a
        // plain reference and does no check of its own.
        items = transactionContent(**txn);
    }
    // Placed after the branches so that a failure also shows beneath a transaction that is still
    // displayed.
    if (errorMessage->has_value()) items.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    return items;
}

std::vector<View> TransactionDetailView::transactionContent(const TransactionDoc& t) {
    const double amount = t.amount.value_or(0);
    // The minus is written by hand and the magnitude is taken without its sign, so it cannot
    // appear twice. An amount of -3 in "credits" becomes "-" and "3 cr". Positive amounts get no
    // plus here, unlike in WalletActivityFormatting::signedAmount, and a missing amount is shown
    // as 0.
    const std::string headerAmount = std::string(t.amount && *t.amount < 0 ? "-" : "") +
                                     TransactionAmountFormatting::magnitude(std::fabs(amount), t.currency);
    View header = VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                         {Text(t.description.value_or("—")).font(Font::title3.bold()).foregroundColor(tundoInk()),
                          Text(headerAmount).font(Font::largeTitle.bold()).foregroundColor(transactionAmountColor(t))})
                      .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                      .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 16, .horizontalPadding = 16});

    std::vector<View> rows;
    // Puts a divider before each row except the first, so optional rows can be missing without
    // leaving a divider at either end. Type and status alone make three entries; all five rows
    // make nine.
    const auto add = [&](View r) {
        if (!rows.empty()) rows.push_back(Divider().background(tundoBorder()));
        rows.push_back(std::move(r));
    };
    add(row(L("transactions.type", "Type"), TransactionTypeFormatting::label(t.type)));
    add(row(L("transactions.status", "Status"), t.status ? StatusFormatting::label(*t.status) : std::string("—")));
    // The balance is passed with its own sign, not as an absolute value, because no sign is added
    // in front of it here.
    if (t.balanceAfter)
        add(row(L("transactions.balance_after", "Balance after"),
                TransactionAmountFormatting::magnitude(*t.balanceAfter, t.currency)));
    // A missing or empty date drops the row, while an unreadable one is still shown as the
    // server's text.
    if (auto date = transactionDateText(t, TransactionDateFormatting::display()))
        add(row(L("transactions.date", "Date"), *date));
    if (auto party = maskedOtherParty(t.otherUser ? t.otherUser->displayName : std::nullopt))
        add(row(L("transactions.other_party", "Other party"), *party));
    // rows is moved away here and add holds a reference to it, so any further row has to be added
    // above this line.
    View details = VStack({.spacing = 10}, std::move(rows))
                       .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});

    // An empty id counts as no id, here and for the receipt and the agreement, so no link opens a
    // route with an empty id.
    const bool hasTask = t.relatedTaskId && !t.relatedTaskId->empty();
    const bool hasReceipt = t.receiptId && !t.receiptId->empty();
    // A payment for an agreement is where a person asks for their money back.
    const bool refundable = TransactionTypeFilter::payment.matches(t) && t.relatedAgreementId && !t.relatedAgreementId->empty();
    // The link builders dereference their optional ids inside the lambdas. That relies on each
    // lambda running only when its flag is true, so building a link outside its when would need a
    // check of its own.
    return {header, details,
                  when(hasTask,
                       [&] {
                           return NavigationLink(Route::taskDetail(*t.relatedTaskId),
                                                 linkCard("checklist", L("transactions.view_task", "View related task")));
                       }),
                  when(hasReceipt, [&] {
                      return NavigationLink(Route::receiptDetail(*t.receiptId),
                                            linkCard("doc.text", L("transactions.view_receipt", "View receipt")));
                  }),
                  when(refundable, [&] {
                      return NavigationLink(Route::requestRefund(*t.relatedAgreementId),
                                            linkCard("arrow.uturn.backward", L("refund.title", "Request refund")));
                  })};
}

View TransactionDetailView::row(const LocalizedString& label, const std::string& value) {
    return HStack({.alignment = VerticalAlignment::center},
                  {Text(label).font(Font::subheadline).foregroundColor(tundoInkSoft()), Spacer(),
                   Text(value).font(Font::subheadline.bold()).foregroundColor(tundoInk())});
}

// Both symbols are hidden from accessibility, which leaves the title as the card's spoken text; it
// has to make sense alone.
View TransactionDetailView::linkCard(const std::string& symbol, const LocalizedString& title) {
    return HStack({.alignment = VerticalAlignment::center},
                  {SystemImage(symbol).accessibilityHidden(), Text(title).font(Font::subheadline.bold()), Spacer(),
                   SystemImage("chevron.right").font(Font::caption).accessibilityHidden()})
        .foregroundColor(tundoPrimary())
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 14});
}

} // namespace tundo
