/*
 * Explains the fees and works them out for an amount the user types. On appearance the screen asks
 * for the user's preferred currency and then calculates once; after that the button and the
 * keyboard's submit run calculate again. The answer is kept in breakdown, which feeds the tier
 * banner, the currency symbol and the breakdown card. The currency state goes into each request
 * and takes over the code that the answer names, so a later request starts from it.
 */
#include "Tundo/Payments/FeeBreakdownView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Changes the ASCII letters a to z and leaves other bytes alone, independent of the locale: "cad"
// becomes "CAD".
std::string upperCased(std::string text) {
    for (auto& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// Common frame of the amount, breakdown and explanation cards; the caller sets the spacing between
// the lines.
View card(std::vector<View> lines, double spacing) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = spacing}, std::move(lines))
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

// Top alignment keeps the dot at the first line when the text wraps.
View bullet(const LocalizedString& text) {
    return HStack({.alignment = VerticalAlignment::top, .spacing = 8},
                  {Text("•").foregroundColor(tundoPrimary()),
                   Text(text).font(Font::caption).foregroundColor(tundoInkSoft())});
}

} // namespace

View FeeBreakdownView::body() {
    std::vector<View> sections;
    sections.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                              {Text(L("fee_breakdown.headline", "How Tundo\u2019s fees work"))
                                   .font(Font::title3.bold())
                                   .foregroundColor(tundoInk()),
                               Text(L("fee_breakdown.intro",
                                      "Helpers keep 100% of the task price. Fees are paid by the buyer on top of that. "
                                      "A Plus or Pro subscription lowers the platform fee you pay."))
                                   .font(Font::subheadline)
                                   .foregroundColor(tundoInkSoft())}));
    sections.push_back(buyerTierBanner());
    sections.push_back(amountCard());
    // The message and the breakdown are independent: after a failed calculation the last good
    // breakdown stays on screen below the error.
    if (*errorMessage)
        sections.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));
    if (*breakdown) sections.push_back(breakdownCard(**breakdown));
    sections.push_back(explanatorySection());

    View content = ScrollView(Axis::vertical,
                              VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, std::move(sections))
                                  .padding(16),
                              true)
                       .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                       .task([this]() -> Task<void> { return appeared(); }, TaskPriority::userInitiated);
    return tundoToolbar(tundoDismissKeyboardOnScroll(content), L("fee_breakdown.nav_title", "Fee breakdown"));
}

// The order matters: the preferred currency must be known before the first calculation, since it
// is part of that request.
Task<void> FeeBreakdownView::appeared() {
    // An optional aid: without it the calculation runs with the currency it has.
    if (auto me = co_await screenCall(services->usersApi->getMe())) {
        // A preference of "usd" becomes "USD" before it is sent. A missing one becomes empty and
        // leaves the currency as it was.
        auto preferred = upperCased(me->user.preferredCurrency.value_or(""));
        if (!preferred.empty()) currency = preferred;
    }
    co_await calculate();
}


// Runs from appeared, the button and the submit key, so it checks the amount itself and does not
// rely on the button being disabled.
Task<void> FeeBreakdownView::calculate() {
    auto amount = parseAmount(*amountText);
    // Text that does not parse, zero and negative amounts end here without a request, a message or
    // a change to the breakdown.
    if (!amount || *amount <= 0) co_return;
    auto answer = co_await screenCall(services->helpersApi->getFeeBreakdown(*amount, *currency),
                                      {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    // Copied before the answer is moved into breakdown, because the moved-from object can no
    // longer be relied on for its currency.
    auto code = answer->currency;
    breakdown = std::make_shared<const FeeBreakdownResponse>(std::move(*answer));
    // An answer that names no currency leaves the requested one in place. If "USD" was sent and
    // the answer says "CAD", the next request uses "CAD".
    if (code && !code->empty()) currency = *code;
    // Removes the error of an earlier attempt once a breakdown has arrived.
    errorMessage = std::nullopt;
}


// Before the first answer, and for a tier that is neither plus nor pro, the base text is shown.
// Lowering the case first lets "PLUS" match "plus".
View FeeBreakdownView::buyerTierBanner() const {
    std::string tier = "base";
    if (*breakdown && (*breakdown)->buyerSubscriptionTier) tier = *(*breakdown)->buyerSubscriptionTier;
    tier = lowercased(tier);
    LocalizedString text =
        tier == "plus"  ? L("fee_breakdown.buyer_tier_banner_plus",
                            "Plus discount applied \u2014 you pay a lower platform fee on every task.")
        : tier == "pro" ? L("fee_breakdown.buyer_tier_banner_pro",
                            "Pro discount applied \u2014 you pay a lower platform fee on every task.")
                        : L("fee_breakdown.buyer_tier_banner_base",
                            "You are on the base plan and pay the standard platform fee.");
    const ShapeValue shape = RoundedRectangle(12, RoundedCornerStyle::continuous);
    return Text(text)
        .font(Font::caption)
        .foregroundColor(tundoInkSoft())
        .padding(Edges::horizontal, 12)
        .padding(Edges::vertical, 8)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.strokeBorder(tundoBorder(), 1));
}

View FeeBreakdownView::amountCard() {
    // The symbol follows the breakdown on screen if that names a currency, and otherwise the code
    // the next request would use.
    std::string symbolCode = *currency;
    if (*breakdown && (*breakdown)->currency) symbolCode = *(*breakdown)->currency;
    const ShapeValue box = RoundedRectangle(10, RoundedCornerStyle::continuous);
    View field = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                        {Text(L("fee_breakdown.task_amount_label", "Task amount")).font(Font::caption).foregroundColor(tundoInkSoft()),
                         HStack({Text(TaskDetailFormatting::currencySymbol(symbolCode)).foregroundColor(tundoInkSoft()),
                                 TextField(L("fee_breakdown.amount_placeholder", "100"), amountText.binding())
                                     .keyboardType(KeyboardType::decimalPad)
                                     .onSubmit([this] { runTask([this] { return calculate(); }); })})
                             .padding(12)
                             .background(ShapeStyle(tundoSurface()), box)
                             .overlay(box.strokeBorder(tundoBorder(), 1))});
    const bool loading = *isLoading;
    // The button is off during a request and while the text is no number. It does not test for a
    // positive amount; calculate does.
    const bool disabled = loading || !parseAmount(*amountText);
    View label = loading ? ProgressView() : Text(L("fee_breakdown.calculate", "Calculate"));
    // The label is stretched before it is wrapped, so the button keeps its full width when the
    // spinner takes the place of the text.
    View button = Button(label.frame({.maxWidth = infinity}), [this] { runTask([this] { return calculate(); }); })
                      .buttonStyle(ButtonStyle::borderedProminent)
                      .tint(tundoPrimary())
                      .disabled(disabled)
                      .accessibilityIdentifier("fee_breakdown.calculate_button");
    return card({field, button}, 14);
}

// Lists every fee even when it is zero or absent, so the card keeps the same rows for each answer.
// The amounts are decimal values here, not the integer cents of FeeBreakdownCard.
View FeeBreakdownView::breakdownCard(const FeeBreakdownResponse& answer) const {
    // Must stay alive as long as money, which refers to it; both are used up within this call.
    const std::string code = answer.currency.value_or("CAD");
    auto money = [&code](const std::optional<double>& value) { return TaskDetailFormatting::formatMoney(value.value_or(0), code); };
    auto row = [](const LocalizedString& label, const std::string& value) {
        return HStack({Text(label).font(Font::subheadline).foregroundColor(tundoInkSoft()), Spacer(),
                       Text(value).font(Font::subheadline).foregroundColor(tundoInk())});
    };
    // Set in bold to stand out from the fee rows; the color is a parameter because the helper's
    // payout is drawn in the success color and the buyer's total in the normal one.
    auto total = [](const LocalizedString& label, const std::string& value, Color valueColor) {
        return HStack({Text(label).font(Font::subheadline.bold()).foregroundColor(tundoInk()), Spacer(),
                       Text(value).font(Font::subheadline.bold()).foregroundColor(valueColor)});
    };
    // The payout and the total come from the answer like the fees and are not computed here, so
    // the screen does no rounding of its own between the rows.
    return card({Text(L("fee_breakdown.breakdown_header", "Breakdown")).font(Font::headline).foregroundColor(tundoInk()),
                 row(L("fee_breakdown.platform_fee", "Platform fee"), money(answer.platformFee)),
                 row(L("fee_breakdown.guarantee_fee", "Guarantee fund"), money(answer.guaranteeFee)),
                 row(L("fee_breakdown.community_fund_fee", "Community fund"), money(answer.communityFundFee)),
                 row(L("fee_breakdown.processing_fee", "Processing fee"), money(answer.processingFee)),
                 row(L("fee_breakdown.taxes", "Taxes"), money(answer.tax)),
                 Divider().background(tundoBorder()),
                 total(L("fee_breakdown.helper_payout", "Helper receives"), money(answer.helperPayout), tundoSuccess()),
                 total(L("fee_breakdown.buyer_total", "Buyer pays"), money(answer.buyerTotal), tundoInk())},
                10);
}

// Fixed text that does not depend on the breakdown, so it is there before the first answer and
// after a failed one.
View FeeBreakdownView::explanatorySection() const {
    return card({Text(L("fee_breakdown.how_fees_work", "How fees work")).font(Font::headline).foregroundColor(tundoInk()),
                 bullet(L("fee_breakdown.bullet_platform",
                          "Platform fee covers running the service, support, and payment processing.")),
                 bullet(L("fee_breakdown.bullet_guarantee",
                          "Guarantee fee is pooled \u2014 if a task falls through, an approved claim draws from the pool.")),
                 bullet(L("fee_breakdown.bullet_taxes", "Taxes are calculated based on your registered province.")),
                 bullet(L("fee_breakdown.bullet_payout",
                          "Helpers receive 100% of the task price; the fees above are paid by the buyer on top."))},
                10);
}

} // namespace tundo
