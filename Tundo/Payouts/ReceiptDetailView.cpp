// One receipt as a document: header, thank-you line, parties, amounts,
// legal notice, void mark, the task link and the resend button.

#include "Tundo/Payouts/ReceiptsView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <chrono>
#include <cstdlib>

namespace tundo {

using namespace platform::ui;
using platform::Task;
using namespace std::chrono_literals;

namespace {

// How long resend() leaves the button in its success state, during which it cannot be pressed.
constexpr auto sentMarkDuration = 4s;

// Treats a missing and an empty text alike, so the optional rows below do not appear with a label
// and no value.
bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

TundoCardStyle card(double radius, double vertical, double horizontal) {
    return TundoCardStyle{.cornerRadius = radius, .verticalPadding = vertical, .horizontalPadding = horizontal};
}

} // namespace

// Puts the minus sign in front of the finished text, currency sign included: -1250 cents is
// formatted as 12.50 and then prefixed with "-". A missing amount counts as 0.
std::string ReceiptDetailView::lineItemMoney(std::optional<std::int64_t> cents, const std::string& currency) {
    const std::int64_t c = cents.value_or(0);
    // The magnitude in double: std::abs of the most negative cents value would overflow.
    const double magnitude = c < 0 ? -double(c) / 100.0 : double(c) / 100.0;
    const std::string text = TaskDetailFormatting::formatMoney(magnitude, currency);
    return c < 0 ? "-" + text : text;
}

// Unlike lineItemMoney, this hands the sign to formatMoney, so -1250 cents arrives there as -12.5.
// It serves the subtotal, fees and total rows.
std::string ReceiptDetailView::signedMoney(std::optional<std::int64_t> cents, const std::string& currency) {
    return TaskDetailFormatting::formatMoney(double(cents.value_or(0)) / 100.0, currency);
}

// The call reports its progress through isLoading and its failure through errorMessage, the two
// states that body() reads.
Task<void> ReceiptDetailView::load() {
    // A load cut short by leaving the screen shows nothing.
    auto answer = co_await screenCall(services->usersApi->getReceipt(receiptId), {.busy = isLoading, .failure = errorMessage});
    // On failure the receipt loaded earlier is kept, so a failed refresh does not blank the
    // document.
    if (!answer) co_return;
    receipt = std::move(answer->receipt);
    errorMessage = std::nullopt;
}


Task<void> ReceiptDetailView::resend() {
    // Removes the message of an earlier attempt, so an old error is not shown next to a new
    // progress indicator.
    errorMessage = std::nullopt;
    if (!co_await screenCall(services->usersApi->resendReceipt(receiptId),
                             {.busy = resending, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_return;
    // Set after the call has succeeded; a failure returned above, leaving the button ready for
    // another try.
    resendSucceeded = true;
    // Cancelling the pause throws, and catching it here lets the function go on to reset the mark.
    // Otherwise the flag would stay true and the button would stay disabled.
    try {
        co_await platform::sleepFor(sentMarkDuration);
    } catch (const platform::CancellationError&) {
    }
    resendSucceeded = false;
}


View ReceiptDetailView::body() {
    auto keep = keepAlive();
    std::vector<View> column;
    // Progress and the full-page error are for a page with no receipt yet. Once one is loaded, a
    // refresh keeps it on screen, and elements() shows any error below the resend button.
    if (*isLoading && !*receipt) {
        column.push_back(TundoLoadingState());
    } else if (!*receipt && *errorMessage) {
        column.push_back(TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }));
    } else if (*receipt) {
        // If there is no receipt, no error and nothing loading, none of the branches applies and
        // the column stays empty.
        column = elements(**receipt);
    }
    View page = ScrollView(Axis::vertical, VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, std::move(column)).padding(16))
                    .refreshable([this, keep] { return load(); })
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(page, L("receipts.detail_title", "Receipt"));
}

// Top alignment keeps the label level with the first line of a value that wraps, and the spacer
// asks for 12 points between them.
View ReceiptDetailView::infoRow(const std::string& label, const std::string& value) {
    return HStack({.alignment = VerticalAlignment::top},
                  {Text(label).font(Font::subheadline).foregroundColor(tundoInkSoft()), Spacer(12),
                   Text(value).font(Font::subheadline).foregroundColor(tundoInk()).multilineTextAlignment(TextAlignment::trailing)});
}

View ReceiptDetailView::infoRow(const LocalizedString& label, const std::string& value) { return infoRow(label.resolve(), value); }

// Draws one line of the totals. The voided flag has an effect together with bold, so the total
// alone is struck through on a voided receipt while subtotal and fees keep their look.
View ReceiptDetailView::row(const std::string& label, std::optional<std::int64_t> cents, const std::string& currency, bool bold,
                            bool voided) {
    View value = Text(signedMoney(cents, currency));
    if (bold) {
        value = value.font(Font::subheadline.bold()).foregroundColor(voided ? tundoInkMuted() : tundoPrimary());
        // Wraps the value after its font and colour are set, using the same muted colour for the
        // line as for the figure.
        if (voided) value = receiptStruckThrough(value, tundoInkMuted());
    } else {
        value = value.font(Font::subheadline).foregroundColor(tundoInk());
    }
    return HStack({.alignment = VerticalAlignment::center},
                  {Text(label).font(Font::subheadline).foregroundColor(tundoInkSoft()), Spacer(), value});
}

// Builds the document from top to bottom; the order of the pushes is the order on the page. Apart
// from the receipt it reads errorMessage and, through resendButton(), the resend states.
std::vector<View> ReceiptDetailView::elements(const ReceiptDoc& r) {
    const bool voided = r.voided == true;
    const std::string currency = r.currency.value_or(TaskDetailFormatting::defaultCurrency);
    // Worked out once and used in both the thank-you line and the provider row, so the two name
    // the same party. Without a name to show, the generic helper label is used.
    const std::string party =
        ReceiptsView::receiptPrivacyName(r).value_or(L("receipts.independent_helper", "Independent helper").resolve());
    std::vector<View> out;

    // A receipt without a number shows an em dash in its place, so the header keeps its two lines.
    out.push_back(VStack({.alignment = HorizontalAlignment::center, .spacing = 6},
                         {Text(ReceiptsView::receiptKindLabel(r.kind))
                              .font(Font::title3.bold())
                              .foregroundColor(tundoInk())
                              .multilineTextAlignment(TextAlignment::center),
                          Text(L("receipts.receipt_number", "Receipt #%@", r.receiptNumber.value_or("\u2014")))
                              .font(Font::subheadline)
                              .foregroundColor(tundoInkSoft())
                              .multilineTextAlignment(TextAlignment::center)})
                      .frame({.maxWidth = infinity})
                      .modifier(card(16, 14, 14)));

    out.push_back(Text(ReceiptsView::receiptThankYou(r.kind, party))
                      .font(Font::subheadline)
                      .foregroundColor(tundoInkSoft())
                      .frame({.maxWidth = infinity, .alignment = Alignment::leading}));

    // These rows appear on every receipt; the service, payment reference and payment method below
    // are added when the receipt carries them.
    std::vector<View> parties{
        infoRow(ReceiptsView::receiptProviderLabel(r.kind), party),
        infoRow(L("receipts.processed_by", "Payment processed by"),
                L("receipts.processed_by_value", "Tundo (marketplace platform)").resolve()),
        Divider().foregroundColor(tundoBorder()),
        infoRow(L("receipts.date", "Date"), ReceiptsView::receiptIssuedDisplay(r))};
    if (present(r.taskTitleSnapshot)) parties.push_back(infoRow(L("receipts.service", "Service"), *r.taskTitleSnapshot));
    if (present(r.stripeReference))
        parties.push_back(infoRow(L("receipts.payment_reference", "Payment reference"), *r.stripeReference));
    if (present(r.paymentMethod)) parties.push_back(infoRow(L("receipts.payment_method", "Payment method"), *r.paymentMethod));
    out.push_back(VStack({.spacing = 10}, std::move(parties)).modifier(card(16, 14, 14)));

    std::vector<View> amounts;
    // Without line items the card starts at the divider and still shows the totals.
    if (r.lineItems)
        amounts.push_back(ForEachIndexed(*r.lineItems, [&currency](int, const ReceiptLineItem& item) {
            return HStack({.alignment = VerticalAlignment::center},
                          {Text(ReceiptsView::localizedLineItemLabel(item.label)).font(Font::subheadline).foregroundColor(tundoInk()),
                           Spacer(),
                           Text(lineItemMoney(item.amountCents, currency)).font(Font::subheadline).foregroundColor(tundoInk())});
        }));
    amounts.push_back(Divider().foregroundColor(tundoBorder()));
    // Subtotal, fees and total are the receipt's own stored figures and are not added up from the
    // line items. A missing figure is shown as 0.
    amounts.push_back(row(L("receipts.subtotal", "Subtotal").resolve(), r.subtotalCents, currency, false, false));
    amounts.push_back(row(L("receipts.fees", "Fees").resolve(), r.feesCents, currency, false, false));
    amounts.push_back(Divider().foregroundColor(tundoBorder()));
    // The one bold row, and therefore the one that reacts to the voided flag.
    amounts.push_back(row(ReceiptsView::receiptTotalLabel(r.kind), r.totalCents, currency, true, voided));
    out.push_back(VStack({.spacing = 10}, std::move(amounts)).modifier(card(16, 14, 14)));

    out.push_back(Text(L("receipts.legal_disclaimer",
                         "Tundo is a marketplace platform that connects customers with independent helpers. Services on "
                         "this receipt were provided by the named helper acting as an independent contractor \u2014 Tundo "
                         "is not the seller. Tundo facilitates payment authorization at booking, charges the saved payment "
                         "method when the task is confirmed complete, then credits the helper and processes any refunds "
                         "on the helper's behalf."))
                      .font(Font::caption)
                      .foregroundColor(tundoInkMuted())
                      .frame({.maxWidth = infinity, .alignment = Alignment::leading}));

    // This mark accompanies the struck-through total; both depend on the same flag. Without a
    // reason, the placeholder is filled with an empty text.
    if (voided)
        out.push_back(Text(L("receipts.voided", "VOIDED %@", r.voidReason.value_or("")))
                          .font(Font::caption.bold())
                          .foregroundColor(tundoError())
                          .padding(EdgeInsets{6, 10, 6, 10})
                          .background(ShapeStyle(tundoError().opacity(0.12)), RoundedRectangle(8, RoundedCornerStyle::continuous)));

    // The link needs a task id to build its route, so a receipt without one has no link.
    if (r.taskId)
        out.push_back(NavigationLink(Route::taskDetail(*r.taskId),
                                     HStack({.alignment = VerticalAlignment::center},
                                            {SystemImage("checklist"),
                                             Text(L("receipts.view_task", "View task")).font(Font::subheadline.bold()),
                                             Spacer(), SystemImage("chevron.right").font(Font::caption)})
                                         .foregroundColor(tundoPrimary())
                                         .modifier(card(12, 12, 14)))
                          .buttonStyle(ButtonStyle::plain));

    out.push_back(resendButton());
    // Reached when a receipt is on screen, so it covers both a failed refresh and a failed resend;
    // body() handles a failed first load.
    if (*errorMessage) out.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    return out;
}

// Has three looks: progress while sending, the sent mark after a success, and otherwise the plain
// label. Progress is tested first, so it wins if both flags are set.
View ReceiptDetailView::resendButton() {
    // One colour for label and border, so both turn to the success colour together and back when
    // resend() clears its flag.
    const Color tint = *resendSucceeded ? tundoSuccess() : tundoPrimary();
    View label;
    if (*resending) {
        label = ProgressView();
    } else if (*resendSucceeded) {
        label = HStack({.spacing = 6}, {SystemImage("checkmark.circle.fill"),
                                        Text(L("receipts.resend_email_sent", "Sent via email")).font(Font::subheadline.bold())});
    } else {
        label = Text(L("receipts.resend_email", "Resend via email")).font(Font::subheadline.bold());
    }
    const ShapeValue shape = RoundedRectangle(12, RoundedCornerStyle::continuous);
    // Disabled during the call and during the 4 seconds of the sent mark, so repeated taps do not
    // send several emails in a row.
    return Button(label.foregroundColor(tint)
                      .frame({.maxWidth = infinity})
                      .padding(Edges::vertical, 12)
                      .background(ShapeStyle(tundoSurface()), shape)
                      .overlay(shape.stroke(tint, 1.5)),
                  [this] { runTask([this] { return resend(); }); })
        .buttonStyle(ButtonStyle::plain)
        .disabled(*resending || *resendSucceeded);
}

} // namespace tundo
