/*
 * Loads one page of the user's direct invoices and lists them as cards that lead to the QR page. A
 * load replaces the whole list rather than adding to it, and a failed one leaves the list alone.
 * The page takes its state from the list, the busy flag and the error text: with rows to show they
 * stay visible and an error goes below them, and without rows one of the loading, error and empty
 * states takes their place.
 */
#include "Tundo/Earnings/DirectInvoicesView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

Task<void> DirectInvoicesView::load() {
    auto answer = co_await screenCall(services->directInvoicesApi->listMyInvoices(std::nullopt, pageLimit),
                                      {.busy = isLoading, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // The earlier rows survive a failed refresh, because the list is assigned only after this
    // point.
    if (!answer) co_return;
    // An answer without a list counts as an empty one and leads to the empty state, not to an
    // error.
    invoices = std::move(answer->invoices).value_or(std::vector<DirectInvoice>{});
    errorMessage = std::nullopt;
}


// Needs nothing from the view but the invoice, so the row lambda in body() can call it without
// capturing this.
View DirectInvoicesView::invoiceRow(const DirectInvoice& invoice) {
    const std::string currency = invoice.currency.value_or(TaskDetailFormatting::defaultCurrency);
    // Cents to units: 4999 becomes 49.99, and an absent amount shows as zero.
    const double amount = double(invoice.amountCents.value_or(0)) / 100.0;
    View pill = when(invoice.status.has_value(), [&] {
        // One colour serves twice, at full strength for the text and at 15 percent for the capsule
        // behind it. The lambda keeps the dereferences behind the has_value test.
        const Color color = StatusFormatting::color(*invoice.status);
        return Text(StatusFormatting::label(*invoice.status))
            .font(Font::caption2.bold())
            .padding(EdgeInsets{2, 8, 2, 8})
            .background(ShapeStyle(color.opacity(0.15)), Capsule(RoundedCornerStyle::continuous))
            .foregroundColor(color);
    });
    return HStack({VStack({.alignment = HorizontalAlignment::leading},
                          {Text(invoice.description.value_or("—"))
                               .font(Font::subheadline.bold())
                               .lineLimit(1)
                               .foregroundColor(tundoInk()),
                           HStack({Text(TaskDetailFormatting::formatMoney(amount, currency))
                                       .font(Font::caption.bold())
                                       .foregroundColor(tundoSuccess()),
                                   pill})}),
                   Spacer(),
                   SystemImage("qrcode")
                       .foregroundColor(tundoPrimary())
                       .accessibilityLabel(L("direct_invoice.qr_label", "Invoice QR code"))})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

// The order of the tests matters: the empty state comes last, so "No invoices yet" appears only
// when no load is running and none has left an error.
View DirectInvoicesView::body() {
    std::vector<View> column;
    if (*isLoading && invoices->empty()) {
        column.push_back(TundoLoadingState());
    } else if (errorMessage->has_value() && invoices->empty()) {
        column.push_back(TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }));
    } else if (!invoices->empty()) {
        // Rows are identified by the invoice id, so a reload that changes the order can still
        // match them. The plain style lets the card keep its own colours inside the link.
        column.push_back(ForEach(*invoices, &DirectInvoice::id, [](const DirectInvoice& invoice) {
            return NavigationLink(Route::directInvoiceQr(invoice.id), invoiceRow(invoice)).buttonStyle(ButtonStyle::plain);
        }));
    } else {
        column.push_back(VStack({.spacing = 10},
                                {SystemImage("doc.text").font(Font::largeTitle).foregroundColor(tundoInkMuted()),
                                 Text(L("direct_invoice.empty", "No invoices yet.")).foregroundColor(tundoInkSoft()),
                                 NavigationLink(Route::createDirectInvoice(),
                                                Text(L("direct_invoice.create_one", "Create one"))
                                                    .font(Font::footnote)
                                                    .foregroundColor(tundoPrimary()))})
                             .padding(Edges::vertical, 40));
    }
    // With an empty list the error already has its own state above, so this line is kept for a
    // list that is still on show.
    if (!invoices->empty() && errorMessage->has_value())
        column.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));

    View page = ScrollView(VStack(std::move(column)).frame({.maxWidth = infinity}).modifier(TundoPageGutter{}))
                    .refreshable([this] { return load(); })
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); });
    // Part of the toolbar and not of the column, so a new invoice can be started while the list is
    // loading or has failed.
    View create = NavigationLink(Route::createDirectInvoice(),
                                 SystemImage("plus").accessibilityLabel(L("direct_invoice.create_label", "Create invoice")));
    return tundoToolbar(page, L("direct_invoice.title", "Direct invoices"), {create});
}

} // namespace tundo
