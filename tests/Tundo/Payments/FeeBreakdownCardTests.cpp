// The cents card of hourly work: which fee rows show and how amounts read.

#include "Tundo/Payments/FeeBreakdownCard.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Collects the texts in the order the driver finds them. Comparing the whole list therefore checks
// the order of the rows and also that no extra row is there.
std::vector<std::string> texts(ScreenDriver& ui) {
    std::vector<std::string> out;
    for (auto& e : ui.findAll(ofKind(ViewKind::text))) out.push_back(e.text());
    return out;
}

} // namespace

TEST(FeeBreakdownCard, OnlyFeesOfAtLeastOneCentAreListed) {
    AppHarness app;
    FeeBreakdownPayload b{};
    // A guarantee fee of 0 and a tax of -1 get no row, while 40 and 26 do. The total is shown as
    // given: adding the tax would make 865, but the card reads $8.66.
    b.subtotalCents = 800;
    b.platformFeeCents = 40;
    b.guaranteeFeeCents = 0;
    b.processingFeeCents = 26;
    b.taxCents = -1;
    b.totalCents = 866;
    b.currency = "CAD";
    auto ui = app.show(VStack({FeeBreakdownCard(b, std::string("This charge"))}));
    EXPECT_EQ(texts(*ui), (std::vector<std::string>{
                              "This charge", "Helper subtotal", "$8.00 CAD", "Platform fee", "$0.40 CAD", "Processing fee",
                              "$0.26 CAD", "Total", "$8.66 CAD",
                              "Helpers receive 100 % of the subtotal — all fees are added on top, paid by the buyer."}));
    // Weight is the only style checked here: the total stands out and the subtotal does not.
    EXPECT_EQ(ui->find(withText("$8.66 CAD")).font().weight, FontWeight::semibold);
    EXPECT_EQ(ui->find(withText("$8.00 CAD")).font().weight, FontWeight::regular);
    EXPECT_EQ(ui->count(ofKind(ViewKind::divider)), 2u);
}

TEST(FeeBreakdownCard, WithoutABreakdownNothingIsDrawn) {
    AppHarness app;
    auto ui = app.show(VStack({FeeBreakdownCard(std::nullopt, std::string("Title"))}));
    // Without a breakdown even the title is left out, so the card adds no text at all.
    EXPECT_TRUE(texts(*ui).empty());
}

TEST(FeeBreakdownCard, CentsTexts) {
    // Cents are divided by 100 and shown with two decimals. Without a currency there is a dollar
    // sign and no code after the amount. Thousands are not grouped, so 123456 reads $1234.56, and
    // a minus sign comes after the symbol.
    EXPECT_EQ(feeBreakdownCents(800, std::nullopt), "$8.00");
    EXPECT_EQ(feeBreakdownCents(800, std::string("EUR")), "€8.00 EUR");
    EXPECT_EQ(feeBreakdownCents(123456, std::string("CAD")), "$1234.56 CAD");
    EXPECT_EQ(feeBreakdownCents(-500, std::string("CAD")), "$-5.00 CAD");
}
