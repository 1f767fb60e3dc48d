/*
 * Fetches one direct invoice and draws it as a card of label and value rows, with a second card
 * for retrying the accounting while the status calls for it. Both server calls write the same
 * invoice and errorMessage, and the page is built from those two plus the busy flags. A call
 * without an answer returns before it touches the invoice, so what was on screen stays and the
 * error text appears below it. Once an invoice has arrived, later loads no longer swap the page
 * for the loading state.
 */
#include "Tundo/Earnings/DirectInvoiceDetailView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The two texts differ in font, so they are lined up on their first baseline; a long value wraps
// against the trailing edge.
View textRow(const std::string& label, const std::string& value) {
    return HStack({.alignment = VerticalAlignment::firstTextBaseline},
                  {Text(LKey(label)).font(Font::subheadline).foregroundColor(tundoInkSoft()), Spacer(),
                   Text(value).font(Font::body).foregroundColor(tundoInk()).multilineTextAlignment(TextAlignment::trailing)});
}

View detailRow(const std::string& label, double value, const std::string& currency, const Font& valueFont) {
    return HStack({Text(LKey(label)).font(Font::subheadline).foregroundColor(tundoInkSoft()), Spacer(),
                   Text(TaskDetailFormatting::formatMoney(value, currency)).font(valueFont.bold()).foregroundColor(tundoInk())});
}

// Turns cents into the units that formatMoney is given: 12345 becomes 123.45 and an absent amount
// becomes 0. The cast comes before the division, so the fraction is kept.
double units(std::optional<std::int64_t> cents) { return double(cents.value_or(0)) / 100.0; }

} // namespace

std::string DirectInvoiceDetailView::dateText(const std::string& timestamp) {
    if (auto medium = mediumDateText(std::optional<std::string_view>(timestamp))) return *medium;
    return firstTenCharacters(timestamp);
}

Task<void> DirectInvoiceDetailView::load() {
    auto answer = co_await screenCall(services->directInvoicesApi->getInvoice(invoiceId),
                                      {.busy = isLoading, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // Leaving here keeps the invoice of an earlier load, which matters when a pull to refresh
    // fails.
    if (!answer) co_return;
    invoice = std::move(answer->invoice);
    errorMessage = std::nullopt;
}


// The answer holds the whole invoice, so no second load follows. If its status has moved on, the
// retry card is gone the next time the page is built.
Task<void> DirectInvoiceDetailView::retryAccounting() {
    auto answer = co_await screenCall(services->directInvoicesApi->retryAccounting(invoiceId),
                                      {.busy = isRetrying, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) co_return;
    invoice = std::move(answer->invoice);
    errorMessage = std::nullopt;
}


View DirectInvoiceDetailView::invoiceContent(const DirectInvoice& shown) {
    const std::string currency = shown.currency.value_or(TaskDetailFormatting::defaultCurrency);
    // Null and empty text are treated alike: the description then shows a dash, while the dates
    // and the customer's address lose their row.
    auto present = [](const std::optional<std::string>& s) { return s && !s->empty(); };

    std::vector<View> rows;
    rows.push_back(detailRow("direct_invoice_detail.amount", units(shown.amountCents), currency, Font::largeTitle));
    rows.push_back(textRow("direct_invoice_detail.description", present(shown.description) ? *shown.description : "—"));
    rows.push_back(textRow("direct_invoice_detail.status", StatusFormatting::label(shown.status)));
    if (present(shown.paidAt)) rows.push_back(textRow("direct_invoice_detail.paid_at", dateText(*shown.paidAt)));
    if (present(shown.createdAt)) rows.push_back(textRow("direct_invoice_detail.created_at", dateText(*shown.createdAt)));
    // The payout row stays even at zero, unlike the fee below, which is left out when it is
    // absent, zero or negative.
    rows.push_back(detailRow("direct_invoice_detail.your_payout", units(shown.helperPayoutCents), currency, Font::body));
    if (shown.platformFeeCents.value_or(0) > 0)
        rows.push_back(detailRow("direct_invoice_detail.platform_fee", units(shown.platformFeeCents), currency, Font::body));
    if (present(shown.customerEmail)) rows.push_back(textRow("direct_invoice_detail.customer_email", *shown.customerEmail));

    const auto cardStyle = TundoCardStyle{.cornerRadius = 16, .verticalPadding = 16, .horizontalPadding = 16};
    std::vector<View> content{VStack({.alignment = HorizontalAlignment::leading}, std::move(rows)).modifier(cardStyle)};

    // The server's own spelling only; another case is not this state.
    if (shown.status == std::optional<std::string>("paid_pending_accounting")) {
        // Read once, so that the spinner in the label and the disabled state of the button agree
        // within one build of the page.
        const bool retrying = *isRetrying;
        View label = HStack({when(retrying, [] { return ProgressView().tint(tundoOnPrimary()); }),
                             Text(L("direct_invoice_detail.retry_accounting", "Retry accounting"))})
                         .frame({.maxWidth = infinity});
        content.push_back(
            VStack({.alignment = HorizontalAlignment::leading},
                   {Text(L("direct_invoice_detail.paid_pending_accounting_help",
                           "This payment was received but hasn't been recorded in accounting yet. You can retry the "
                           "accounting sync."))
                        .font(Font::footnote)
                        .foregroundColor(tundoInkSoft())
                        .fixedSize(false, true),
                    Button(label, [this] { runTask([this] { return retryAccounting(); }); })
                        .buttonStyle(ButtonStyle::borderedProminent)
                        .tint(tundoPrimary())
                        .disabled(retrying)})
                .modifier(cardStyle));
    }
    // Carries the failure of a reload as well as of a retry; the next success of either call
    // clears it.
    if (errorMessage->has_value())
        content.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    return VStack(std::move(content));
}

View DirectInvoiceDetailView::body() {
    View column;
    // isLoading starts as true, so the first build shows the loading state before the task has
    // run. With no invoice, no error and no load under way, the column stays an empty view.
    if (*isLoading && !invoice->has_value()) column = TundoLoadingState();
    else if (invoice->has_value()) column = invoiceContent(**invoice);
    else if (errorMessage->has_value())
        column = TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });

    View page = ScrollView(VStack({column}).frame({.maxWidth = infinity}).modifier(TundoPageGutter{}))
                    .refreshable([this] { return load(); })
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); });
    return tundoToolbar(page, L("direct_invoice.detail_title", "Outside invoice"));
}

} // namespace tundo
