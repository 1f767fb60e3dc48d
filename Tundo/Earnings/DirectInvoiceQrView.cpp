/*
 * Shows one direct invoice for payment and keeps it current by polling. The page's task loads it,
 * then sleeps and loads again until the status is final or the task is cancelled; pull to refresh
 * and the error state's button run a single load and start no second loop. Cancelling goes from
 * the button through a confirmation dialog to the server call and then to a fresh load, while an
 * accounting retry takes the invoice from its own answer. All of these write the same invoice and
 * errorMessage, from which the page picks its QR card, expiry notice and buttons.
 */
#include "Tundo/Earnings/DirectInvoiceQrView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/QRCodeBitmap.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"

#include <array>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Compared with the status exactly as received, whereas the pending test uses the lower-case form.
constexpr const char* accountingPending = "paid_pending_accounting";

// An absent status becomes an empty string, which matches no state, so neither the pay area nor
// the cancel button appears.
std::string normalisedStatus(const DirectInvoice& invoice) { return invoice.status ? lowercased(*invoice.status) : std::string(); }

View card(View content, double vertical = 16) {
    return content.modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = vertical, .horizontalPadding = 16});
}

} // namespace

// Polling stops on these, so "Cancelled" ends it while "pending" or an absent status lets it go
// on. Both spellings of cancelled are listed. Since paid_pending_accounting is here too, the loop
// is no longer running when the user retries the accounting, and that call has to bring the new
// status itself.
bool DirectInvoiceQrView::isTerminal(const std::optional<std::string>& status) {
    static constexpr std::array<std::string_view, 9> terminal = {"paid",     "paid_pending_accounting", "complete",
                                                                 "completed", "cancelled",              "canceled",
                                                                 "void",      "refunded",               "failed"};
    if (!status) return false;
    const std::string lower = lowercased(*status);
    for (auto t : terminal)
        if (lower == t) return true;
    return false;
}

bool DirectInvoiceQrView::isExpired(const DirectInvoice& invoice) {
    if (!invoice.expiresAt) return false;
    // The clock is read while the page is being built, so an invoice that runs out on screen
    // changes to the notice at the next build after that moment.
    auto expires = parseISO8601Date(*invoice.expiresAt);
    return expires && *expires < mainLoop().wallNow();
}

Task<void> DirectInvoiceQrView::load() {
    auto answer = co_await screenCall(services->directInvoicesApi->getInvoice(invoiceId),
                                      {.busy = isLoading, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // Without an answer both the invoice and its link stay as they were, so a failed poll does not
    // take the QR code off the screen.
    if (!answer) co_return;
    invoice = std::move(answer->invoice);
    // Replaced together with the invoice, even by an absent value; invoiceContent then falls back
    // to the link inside the invoice.
    payUrl = std::move(answer->payUrl);
    errorMessage = std::nullopt;
}


// The first load runs at once and the status is tested before each wait, so an invoice that is
// already final costs one request. After a failed first load there is no invoice to test, so the
// loop tries again after the interval.
Task<void> DirectInvoiceQrView::loadAndPoll() {
    co_await load();
    while (true) {
        // load() returns nothing that would tell of a cancellation, so the loop has to ask the
        // context itself.
        if ((co_await currentContext()).isCancelled()) co_return;
        if (*invoice && isTerminal((*invoice)->status)) co_return;
        try {
            co_await sleepFor(pollInterval);
        } catch (const CancellationError&) {
        }
        if ((co_await currentContext()).isCancelled()) co_return;
        co_await load();
    }
}

// Only the success of the call is used; the new status comes from the load after it. The flag
// stays set through that load, so the button is not enabled again while the old pending status is
// still shown. A refused cancel skips the load, keeps the invoice and leaves the error text in
// place.
Task<void> DirectInvoiceQrView::cancel() {
    isCancelling = true;
    if (co_await screenCall(services->directInvoicesApi->cancelInvoice(invoiceId),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        errorMessage = std::nullopt;
        co_await load();
    }
    isCancelling = false;
}


Task<void> DirectInvoiceQrView::retryAccounting() {
    // Stops a second tap that arrives before the page has been rebuilt with the button disabled.
    if (*isRetryingAccounting) co_return;
    auto answer = co_await screenCall(
        services->directInvoicesApi->retryAccounting(invoiceId),
        {.busy = isRetryingAccounting, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) co_return;
    invoice = std::move(answer->invoice);  // the page's pay link stays as it was
    errorMessage = std::nullopt;
}


// A link that yields no bitmap gives an empty view, so the written link and the share button go
// along with the code.
View DirectInvoiceQrView::qrCard(const std::string& link) {
    auto bitmap = qrCodeBitmap(link);
    if (!bitmap) return View();
    // Interpolation is off so that the squares keep hard edges when the small bitmap is scaled up.
    // The padding and the fixed white background put a light margin around the code whatever the
    // theme: 240 plus 16 on each side makes a square of 272.
    View image = BitmapImage(*bitmap)
                     .interpolation(ImageInterpolation::none)
                     .resizable()
                     .scaledToFit()
                     .frame({.width = 240, .height = 240})
                     .padding(16)
                     .background(ShapeStyle(Color::white), RoundedRectangle(12, RoundedCornerStyle::continuous))
                     .overlay(RoundedRectangle(12, RoundedCornerStyle::continuous).stroke(tundoBorder(), 1))
                     .accessibilityLabel(L("direct_invoice.qr_accessibility", "QR code to scan to pay this invoice"));
    View shareLabel = HStack({SystemImage("square.and.arrow.up").accessibilityHidden(),
                              Text(L("direct_invoice.share_link", "Share pay link"))})
                          .font(Font::subheadline.bold())
                          .frame({.maxWidth = infinity})
                          .padding(Edges::vertical, 12)
                          .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(10, RoundedCornerStyle::continuous))
                          .foregroundColor(tundoPrimary());
    return card(VStack({.spacing = 12},
                       {image,
                        Text(link)
                            .font(Font::caption)
                            .foregroundColor(tundoInkSoft())
                            .multilineTextAlignment(TextAlignment::center)
                            .padding(Edges::horizontal, 8),
                        ShareLink(link, L("direct_invoice.share_subject", "Tundo invoice"), shareLabel).accessibilityLabel(L("direct_invoice.share_link", "Share pay link"))}));
}

View DirectInvoiceQrView::invoiceContent(const DirectInvoice& shown) {
    const std::string currency = shown.currency.value_or(TaskDetailFormatting::defaultCurrency);
    // 12550 cents become 125.5 units; an absent amount shows as zero.
    const double amount = double(shown.amountCents.value_or(0)) / 100.0;
    const std::string status = normalisedStatus(shown);
    const bool pending = status == "pending";

    View title = shown.description ? Text(*shown.description) : Text(L("direct_invoice.default_title", "Invoice"));
    // The status is dereferenced inside the lambda, behind the has_value test. A view passed
    // directly would be built first and would dereference an empty optional.
    View pill = when(shown.status.has_value(), [&] {
        return Text(StatusFormatting::label(*shown.status))
            .font(Font::caption2.bold())
            .padding(EdgeInsets{4, 10, 4, 10})
            .background(ShapeStyle(tundoSurfaceVariant()), Capsule(RoundedCornerStyle::continuous))
            .foregroundColor(tundoPrimary());
    });
    View header = card(VStack({.spacing = 6},
                              {title.font(Font::title3.bold()).foregroundColor(tundoInk()),
                               Text(TaskDetailFormatting::formatMoney(amount, currency))
                                   .font(Font::largeTitle.bold())
                                   .foregroundColor(tundoPrimary()),
                               pill})
                           .frame({.maxWidth = infinity}));

    // Exactly one of three cases holds: pending and expired shows the notice, pending otherwise
    // shows the QR card if there is a link, and every other status leaves the area empty. The
    // expiry has to be tested first, or an expired invoice would still offer its code.
    View payArea;
    if (pending && isExpired(shown)) {
        payArea = card(Text(L("direct_invoice.expired_notice",
                              "This invoice has expired and can no longer be paid. Cancel it and create a new one if needed."))
                           .font(Font::footnote)
                           .foregroundColor(tundoInkSoft())
                           .multilineTextAlignment(TextAlignment::center)
                           .frame({.maxWidth = infinity}));
    } else if (pending) {
        // The link that came beside the invoice in the last answer wins over the one stored in the
        // invoice.
        const std::optional<std::string> link = *payUrl ? *payUrl : shown.payUrl;
        if (link) payArea = qrCard(*link);
    }

    const bool cancelling = *isCancelling;
    // Depends on pending alone, so an expired invoice can still be cancelled, as its notice
    // suggests. The button only opens the dialog; cancel() is started from there.
    View cancelButton = when(pending, [&] {
        View icon = cancelling ? ProgressView() : SystemImage("xmark.circle").accessibilityHidden();
        return Button(HStack({icon, Text(L("direct_invoice.cancel_invoice", "Cancel invoice"))})
                          .font(Font::subheadline.bold())
                          .frame({.maxWidth = infinity})
                          .padding(Edges::vertical, 12),
                      [this] { showCancelConfirm = true; }, ButtonRole::destructive)
            .disabled(cancelling);
    });

    const bool retrying = *isRetryingAccounting;
    View accounting = when(shown.status == std::optional<std::string>(accountingPending), [&] {
        return card(VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                           {Text(L("direct_invoice_detail.paid_pending_accounting_help",
                                   "This payment was received but hasn't been recorded in accounting yet. You can retry "
                                   "the accounting sync."))
                                .font(Font::caption)
                                .foregroundColor(tundoInkSoft()),
                            Button(HStack({when(retrying, ProgressView()),
                                           Text(L("direct_invoice_detail.retry_accounting", "Retry accounting")), Spacer()}),
                                   [this] { runTask([this] { return retryAccounting(); }); })
                                .buttonStyle(ButtonStyle::plain)
                                .disabled(retrying)}),
                    14);
    });
    return VStack({.spacing = 16}, {header, payArea, cancelButton, accounting});
}

// Loading and error states fill the page only while there is no invoice. Each poll passes
// isLoading to its call, so without that condition the content could give way to the loading state
// every few seconds.
View DirectInvoiceQrView::body() {
    std::vector<View> column;
    if (*isLoading && !invoice->has_value()) {
        column.push_back(TundoLoadingState());
    } else if (!invoice->has_value() && errorMessage->has_value()) {
        column.push_back(TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }));
    } else if (invoice->has_value()) {
        column.push_back(invoiceContent(**invoice));
        if (errorMessage->has_value())
            column.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    }
    View page = ScrollView(VStack({.spacing = 16}, std::move(column)).padding(16).frame({.maxWidth = infinity}))
                    .refreshable([this] { return load(); })
                    .background(tundoSurfaceVariant())
                    .task([this] { return loadAndPoll(); })
                    .confirmationDialog(
                        Text(L("direct_invoice.cancel_confirm_title", "Cancel this invoice?")), showCancelConfirm.binding(),
                        Visibility::visible,
                        {Button(L("direct_invoice.cancel_invoice", "Cancel invoice"),
                                [this] {
                                    // The dialog is closed first, and the request then runs on its
                                    // own, with isCancelling showing the progress on the page's
                                    // button.
                                    showCancelConfirm = false;
                                    runTask([this] { return cancel(); });
                                },
                                ButtonRole::destructive),
                         Button(L("common.dismiss", "Dismiss"), [this] { showCancelConfirm = false; }, ButtonRole::cancel)},
                        Text(L("direct_invoice.cancel_confirm_message",
                               "The pay link stops working and the invoice can no longer be paid.")));
    return tundoToolbar(page, L("direct_invoice.qr_title", "Invoice QR"));
}

} // namespace tundo
