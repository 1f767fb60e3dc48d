/*
 * Draws one invoice as a tappable card and puts a list of invoices in payment order. The two
 * functions are independent: the card takes its "paid" label from the caller and does no sorting,
 * while the sort returns a new list and draws nothing.
 */
#include "Tundo/Tasks/OutsideInvoiceCard.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;

View outsideInvoiceCard(const DirectInvoice& invoice, const LocalizedString& paidLabel) {
    View title = invoice.description && !invoice.description->empty()
                     ? Text(*invoice.description)
                     : Text(L("tasks.outside_invoice_default", "Outside-job invoice"));
    // The payout is held in whole cents; converting to double before dividing keeps the fraction,
    // so 12345 becomes 123.45. A missing payout is shown as zero.
    const double payout = double(invoice.helperPayoutCents.value_or(0)) / 100.0;
    View label =
        VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
               {HStack({.alignment = VerticalAlignment::center},
                       {title.font(Font::subheadline.weighted(FontWeight::heavy)).foregroundStyle(tundoInk()), Spacer(),
                        Text(paidLabel).font(Font::caption.weighted(FontWeight::heavy)).foregroundStyle(tundoSuccess())}),
                Text(TaskDetailFormatting::formatMoney(payout, invoice.currency.value_or("CAD")))
                    .font(Font::caption.weighted(FontWeight::black))
                    .foregroundStyle(tundoPrimary())})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
    return NavigationLink(Route::directInvoiceDetail(invoice.id), label).buttonStyle(ButtonStyle::plain).padding(Edges::horizontal, 16);
}

std::vector<DirectInvoice> newestPaidFirst(std::vector<DirectInvoice> invoices) {
    // The key is returned by reference to avoid copying strings during the sort, so the fallback
    // must be static: a local string would be gone once the lambda returned.
    auto key = [](const DirectInvoice& invoice) -> const std::string& {
        static const std::string none;
        if (invoice.paidAt) return *invoice.paidAt;
        if (invoice.createdAt) return *invoice.createdAt;
        return none;
    };
    // Text order matches time order as long as the dates share one year-first format: "2024-03-02"
    // sorts ahead of "2024-02-28". An invoice with neither date has an empty key and goes last.
    std::stable_sort(invoices.begin(), invoices.end(),
                     [&](const DirectInvoice& a, const DirectInvoice& b) { return key(a) > key(b); });
    return invoices;
}

} // namespace tundo
