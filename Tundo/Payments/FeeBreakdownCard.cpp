/*
 * Turns a fee breakdown in cents into a card of label and value rows. body adds the lines in
 * display order and formats each amount through feeBreakdownCents, which hands over to the hourly
 * billing's formatter.
 */
#include "Tundo/Payments/FeeBreakdownCard.h"

#include "Tundo/Agreements/HourlyBilling.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"

namespace tundo {

using namespace platform::ui;

// Delegates so that the card and the hourly billing write the same amount in the same way.
std::string feeBreakdownCents(std::int64_t cents, const std::optional<std::string>& currency) {
    return HourlyBilling::formatCents(cents, currency);
}

FeeBreakdownCard::FeeBreakdownCard(std::optional<FeeBreakdownPayload> breakdown, std::optional<std::string> title)
    : breakdown(std::move(breakdown)), title(std::move(title)) {}

namespace {

View feeRow(const LocalizedString& label, const std::string& value, bool emphasized) {
    const Font font = emphasized ? Font::body.weighted(FontWeight::semibold) : Font::body;
    return HStack({Text(label).font(font), Spacer(), Text(value).font(font)});
}

} // namespace

View FeeBreakdownCard::body() const {
    // Comes before the dereference below; without a breakdown not even the title is shown.
    if (!breakdown) return View();
    const auto& b = *breakdown;
    auto money = [&b](std::int64_t cents) { return feeBreakdownCents(cents, b.currency); };

    std::vector<View> lines;
    if (title) lines.push_back(Text(*title).font(Font::headline));
    // Subtotal and total are always listed, as zero when absent, unlike the fees between them.
    lines.push_back(feeRow(L("fee_breakdown.helper_subtotal", "Helper subtotal"), money(b.subtotalCents.value_or(0)), false));
    lines.push_back(Divider());
    auto optionalRow = [&](LocalizedString label, const std::optional<std::int64_t>& cents) {
        // Absent, zero and negative amounts add no row: a tax of 0 is left out, a tax of 1 cent is
        // shown. The lambda appends to lines directly, so the order of the calls below is the
        // order on the card.
        if (cents && *cents >= 1) lines.push_back(feeRow(label, money(*cents), false));
    };
    optionalRow(L("fee_breakdown.platform_fee", "Platform fee"), b.platformFeeCents);
    optionalRow(L("fee_breakdown.guarantee_fee", "Guarantee fee"), b.guaranteeFeeCents);
    optionalRow(L("fee_breakdown.community_fund", "Community fund"), b.communityFundCents);
    optionalRow(L("fee_breakdown.processing_fee", "Processing fee"), b.processingFeeCents);
    optionalRow(L("fee_breakdown.tax", "Tax"), b.taxCents);
    lines.push_back(Divider());
    // Taken from the payload, not added up from the rows, so a fee hidden above does not change
    // it.
    lines.push_back(feeRow(L("fee_breakdown.total", "Total"), money(b.totalCents.value_or(0)), true));
    lines.push_back(Text(L("fee_breakdown.helper_note",
                           "Helpers receive 100 % of the subtotal — all fees are added on top, paid by the buyer."))
                        .font(Font::caption)
                        .foregroundColor(tundoInkMuted())
                        .padding(Edges::top, 4));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6}, std::move(lines))
        .padding(16)
        .background(tundoSurface())
        .clipShape(RoundedRectangle(12, RoundedCornerStyle::continuous));
}

} // namespace tundo
