#include "Tundo/Payments/PaymentBreakdownSheet.h"

#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cmath>
#include <cstdio>

namespace tundo {

using namespace platform::ui;

namespace {

// The texts of these keys live in the payments table.
LocalizedString tableText(std::string key) { return LKey(std::move(key)); }
LocalizedString tableText(std::string keyPrefix, std::string argument) {
    return LocalizedString{std::move(keyPrefix) + "%@", std::nullopt, {std::move(argument)}};
}

std::string upperCased(std::string code) {
    for (auto& c : code)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return code;
}

View breakdownRow(const LocalizedString& label, const std::string& value, bool emphasize) {
    const Font font = emphasize ? Font::headline : Font::body;
    return HStack({.alignment = VerticalAlignment::center},
                  {Text(label).font(font), Spacer(), Text(value).font(font).monospacedDigit()});
}

} // namespace

PaymentBreakdownSheet::PaymentBreakdownSheet(TundoPaymentIntentConfig intent, std::function<void()> onConfirm,
                                             std::function<void()> onCancel)
    : intent(std::move(intent)), onConfirm(std::move(onConfirm)), onCancel(std::move(onCancel)) {}

std::int64_t PaymentBreakdownSheet::dollarsToRoundedCents(double dollars) {
    return std::int64_t(std::llround(dollars * 100.0));  // halves away from zero
}

std::int64_t PaymentBreakdownSheet::amountDueCents(const TundoPaymentIntentConfig& intent) {
    return intent.providerChargeCents > 0 ? intent.providerChargeCents : intent.totalCents;
}

std::string PaymentBreakdownSheet::rateText(double rate) {
    if (rate <= 0) return "0%";
    const double percent = rate * 100.0;
    char buffer[64];
    if (percent == std::floor(percent) && std::fabs(percent) < 9.0e15)
        std::snprintf(buffer, sizeof buffer, "%lld%%", static_cast<long long>(percent));
    else
        std::snprintf(buffer, sizeof buffer, "%.1f%%", percent);
    return buffer;
}

std::string PaymentBreakdownSheet::moneyText(std::int64_t cents, const std::string& currencyCode) {
    return TaskDetailFormatting::formatMoney(double(cents) / 100.0, upperCased(currencyCode));
}

View PaymentBreakdownSheet::body() {
    const auto& i = intent;
    auto money = [&i](std::int64_t cents) { return moneyText(cents, i.currencyCode); };
    const std::int64_t discountCents = dollarsToRoundedCents(i.subscriptionDiscountDollars);
    const std::int64_t creditCents = dollarsToRoundedCents(i.creditsAppliedDollars);
    const bool showDiscount = discountCents >= 1;
    const bool showCredits = creditCents >= 1;
    const std::string minus = "\u2212";

    std::vector<View> rows;
    rows.push_back(breakdownRow(tableText("payment.subtotal"), money(i.subtotalCents), false));
    if (i.platformFeeCents >= 1)
        rows.push_back(breakdownRow(tableText("payment.platform_fee"), money(i.platformFeeCents), false));
    if (i.guaranteeFeeCents >= 1)
        rows.push_back(breakdownRow(tableText("payment.guarantee_fee"), money(i.guaranteeFeeCents), false));
    if (i.communityFundCents >= 1)
        rows.push_back(breakdownRow(tableText("payment.community_fund_fee"), money(i.communityFundCents), false));
    if (i.processingFeeCents >= 1)
        rows.push_back(breakdownRow(tableText("payment.processing_fee_rate ", rateText(i.processingFeeRate)),
                                    money(i.processingFeeCents), false));
    if (i.taxCents >= 1) rows.push_back(breakdownRow(tableText("payment.tax"), money(i.taxCents), false));
    rows.push_back(Divider());
    rows.push_back(breakdownRow(tableText("payment.total"), money(i.totalCents), !showDiscount && !showCredits));
    if (showDiscount)
        rows.push_back(breakdownRow(tableText("payment.subscription_discount"), minus + money(discountCents), false));
    if (showCredits)
        rows.push_back(breakdownRow(tableText("payment.credits_applied"), minus + money(creditCents), false));
    if (showDiscount || showCredits) {
        rows.push_back(Divider());
        rows.push_back(breakdownRow(tableText("payment.amount_due"), money(amountDueCents(i)), true));
    }

    auto confirm = onConfirm;
    auto cancel = onCancel;
    return VStack({.spacing = 0},
                  {ScrollView(Axis::vertical,
                              VStack({.alignment = HorizontalAlignment::leading, .spacing = 16},
                                     {Text(tableText("payment.confirm_title")).font(Font::title3.weighted(FontWeight::semibold)),
                                      VStack({.spacing = 8}, std::move(rows)),
                                      when(i.processingFeeCents >= 1, [] {
                                          return Text(tableText("payment.processing_fee_note"))
                                              .font(Font::footnote)
                                              .foregroundColor(tundoInkMuted());
                                      })})
                                  .padding(24),
                              true),
                   HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                          {Button(Text(L("common.cancel", "Cancel")).frame({.maxWidth = infinity}),
                                  [cancel] { if (cancel) cancel(); }, ButtonRole::cancel)
                               .buttonStyle(ButtonStyle::bordered),
                           Button(Text(tableText("payment.pay_amount ", money(amountDueCents(i)))).frame({.maxWidth = infinity}),
                                  [confirm] { if (confirm) confirm(); })
                               .buttonStyle(ButtonStyle::borderedProminent)})
                       .padding(24)});
}

} // namespace tundo
