// Hourly billing arithmetic: billable minutes, fee lines and tax in cents,
// the money and clock texts, the sessions, and the running estimate.

#include "Tundo/Agreements/HourlyBilling.h"

#include "TundoCoreModel/Coding/TundoCoders.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace std::chrono_literals;

namespace {

// Fields left out of the JSON stay missing in the view, which is how the tests below reach the
// billing defaults.
AgreementBillingView billing(const std::string& json) { return TundoCoders::decode<AgreementBillingView>(json); }
// The parse result is dereferenced unchecked, so the text must be a readable ISO date. Tests of
// unreadable dates pass them inside the view's JSON instead.
HourlyBilling::TimePoint at(const std::string& iso) { return *HourlyBilling::parseISODate(iso); }

} // namespace

TEST(HourlyBilling, BillableMinutesRoundUpThenTakeTheMinimumThenTheCap) {
    struct Case {
        std::int64_t raw, step, minimum;
        // No value means no cap, and so does a cap of zero or less.
        std::optional<std::int64_t> cap;
        std::int64_t billed;
    };
    // The order of the three steps shows in the numbers. 61 minutes round up to 75, which is above
    // the minimum; 1 rounds to 15 and is lifted to 60; 50 becomes 60 and is then cut to 30, so the
    // cap beats the minimum. A step of zero or less turns rounding off, and negative input ends at
    // 0.
    for (const Case& c : std::vector<Case>{{0, 15, 60, std::nullopt, 60},
                                           {-5, 15, -3, std::nullopt, 0},
                                           {1, 15, 60, std::nullopt, 60},
                                           {61, 15, 60, std::nullopt, 75},
                                           {95, 15, 60, std::nullopt, 105},
                                           {10, 0, 0, std::nullopt, 10},
                                           {10, -4, 0, std::nullopt, 10},
                                           {200, 15, 60, 120, 120},
                                           {50, 15, 60, 30, 30},
                                           {200, 15, 60, 0, 210},
                                           {200, 15, 60, -10, 210}})
        EXPECT_EQ(HourlyBilling::computeBillableMinutes(c.raw, c.step, c.minimum, c.cap), c.billed)
            << c.raw << " step " << c.step << " min " << c.minimum;
}

TEST(HourlyBilling, FeesAndTaxAreCentsRoundedHalfToEven) {
    // Rates are percentages, so 10 means ten percent and not a factor.
    const std::map<std::string, double> rates{{"platform_percent", 10},
                                              {"guarantee_percent", 2},
                                              {"community_fund_percent", 1},
                                              {"processing_percent", 2.9},
                                              {"tax_percent", 13},
                                              {"surprise_percent", 50}};
    const FeeBreakdownPayload b = HourlyBilling::computeFeeBreakdown(10000, rates, "CAD", "plus");
    EXPECT_EQ(b.platformFeeCents, 1000);
    EXPECT_EQ(b.guaranteeFeeCents, 200);
    EXPECT_EQ(b.communityFundCents, 100);
    EXPECT_EQ(b.processingFeeCents, 290);
    // Tax is taken on the subtotal plus the fees: 10000 + 1000 + 200 + 100 + 290 = 11590, and 13
    // percent of that is 1506.7, rounded to 1507. Adding it gives the total of 13097.
    EXPECT_EQ(b.taxCents, 1507);
    EXPECT_EQ(b.totalCents, 13097);
    EXPECT_EQ(b.rates, rates) << "unknown keys change nothing but stay";
    EXPECT_EQ(b.buyerSubscriptionTier, "plus");
    EXPECT_EQ(b.feeModelVersion, "v2");

    // Chosen so that the tax falls on an exact half: 5000 + 250 = 5250, and 13 percent is 682.5,
    // which goes to the even 682. Ordinary rounding would give 683 and a total one cent higher.
    const FeeBreakdownPayload even = HourlyBilling::computeFeeBreakdown(5000, {{"platform_percent", 5}, {"tax_percent", 13}}, "CAD", "base");
    EXPECT_EQ(even.platformFeeCents, 250);
    EXPECT_EQ(even.taxCents, 682);
    EXPECT_EQ(even.totalCents, 5932);
    // The pair shows both directions of the rule: 2.5 goes down to 2 and 7.5 goes up to 8.
    EXPECT_EQ(HourlyBilling::computeFeeBreakdown(50, {{"platform_percent", 5}}, "CAD", "base").platformFeeCents, 2);
    EXPECT_EQ(HourlyBilling::computeFeeBreakdown(150, {{"platform_percent", 5}}, "CAD", "base").platformFeeCents, 8);

    // A rate that is missing counts as zero, so without rates the total equals the subtotal.
    const FeeBreakdownPayload bare = HourlyBilling::computeFeeBreakdown(777, {}, "EUR", "base");
    EXPECT_EQ(bare.totalCents, 777);
    EXPECT_EQ(bare.taxCents, 0);

    // A subtotal of zero or less gives a breakdown of zeros. The negative amount is not carried
    // over into the subtotal either, but currency, rates, tier and model version are still filled
    // in for the caller.
    for (std::int64_t nothing : {0, -20}) {
        const FeeBreakdownPayload zero = HourlyBilling::computeFeeBreakdown(nothing, rates, "USD", "pro");
        for (auto field : {zero.subtotalCents, zero.platformFeeCents, zero.guaranteeFeeCents, zero.communityFundCents,
                           zero.processingFeeCents, zero.taxCents, zero.totalCents})
            EXPECT_EQ(field, 0) << nothing;
        EXPECT_EQ(zero.currency, "USD");
        EXPECT_EQ(zero.rates, rates);
        EXPECT_EQ(zero.buyerSubscriptionTier, "pro");
        EXPECT_EQ(zero.feeModelVersion, "v2");
    }
}

TEST(HourlyBilling, MoneyAndClockTexts) {
    // Cents are split into whole units and two digits, with no thousands separator.
    EXPECT_EQ(HourlyBilling::formatCents(123456, "CAD"), "$1234.56 CAD");
    EXPECT_EQ(HourlyBilling::formatCents(5, std::nullopt), "$0.05");
    // The minus sign stands between the symbol and the digits.
    EXPECT_EQ(HourlyBilling::formatCents(-150, "EUR"), "€-1.50 EUR");
    EXPECT_EQ(HourlyBilling::formatCents(100, ""), "$1.00 ");
    // The symbol is found without regard to case, while the code after the amount is printed as it
    // was passed.
    EXPECT_EQ(HourlyBilling::formatCents(100, "gbp"), "£1.00 gbp");
    EXPECT_EQ(HourlyBilling::formatCents(100000000, "SEK"), "kr1000000.00 SEK");

    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(HourlyBilling::formatHMS(3725), "01:02:05");
    EXPECT_EQ(HourlyBilling::formatHMS(59), "00:00:59");
    EXPECT_EQ(HourlyBilling::formatHMS(3600), "01:00:00");
    EXPECT_EQ(HourlyBilling::formatHMS(-1), "00:00:00");
    // Hours do not wrap into days and may take more than two digits: 360000 / 3600 = 100.
    EXPECT_EQ(HourlyBilling::formatHMS(360000), "100:00:00");
}

TEST(HourlyBilling, OpenAndClosedSessions) {
    // The sessions are kept by value because the decoded view is a temporary that ends with this
    // statement. The four entries combine a present, empty or missing check-out with a present or
    // missing duration.
    const std::vector<HelperSession> sessions = billing(R"({"sessions": [
        {"checked_in_at": "a", "checked_out_at": "b", "duration_minutes": 30},
        {"checked_in_at": "c", "checked_out_at": "", "duration_minutes": 5},
        {"checked_in_at": "d", "checked_out_at": "e"},
        {"checked_in_at": "f"}]})")
                                                    .sessions.value();
    // 30 + 5 = 35. The third session is checked out but has no duration, so it adds nothing.
    EXPECT_EQ(totalClosedMinutes(sessions), 35) << "an empty check-out counts as closed when it has a duration";
    EXPECT_EQ(openSession(sessions)->checkedInAt, "c") << "and as open: the first open session wins";
    EXPECT_EQ(totalClosedMinutes({}), 0);
    EXPECT_FALSE(openSession({}));
}

TEST(HourlyBilling, TheRunningEstimateCountsClosedAndOpenTime) {
    // The current time is passed in, so the estimate does not depend on the clock of the machine
    // running the test.
    const auto now = at("2026-06-15T12:00:00Z");
    // 35 closed minutes and an hour running: 95 minutes bill 105 at 40.00 an hour.
    const AgreementBillingView view = billing(R"({"hourly_rate": 40, "currency": "USD",
        "fee_breakdown": {"rates": {"platform_percent": 10}},
        "sessions": [{"checked_in_at": "2026-06-15T09:00:00Z", "checked_out_at": "2026-06-15T09:35:00Z", "duration_minutes": 35},
                     {"checked_in_at": "2026-06-15T10:59:30.500Z"}]})");
    const auto estimate = HourlyBilling::runningEstimate(view, std::nullopt, now);
    // The open session runs from 10:59:30.5 to 12:00:00, which is 3629.5 seconds; the half second
    // is dropped. The closed session adds its 35 minutes.
    EXPECT_EQ(estimate.timerSeconds, 35 * 60 + 3629);
    EXPECT_EQ(estimate.billableMinutes, 105);
    // 105 minutes are 1.75 hours, and at 40.00 an hour that makes 70.00.
    EXPECT_EQ(estimate.estimate.subtotalCents, 7000);
    EXPECT_EQ(estimate.estimate.platformFeeCents, 700) << "the agreement's rates without a quote";
    EXPECT_EQ(estimate.estimate.currency, "USD");
    EXPECT_EQ(estimate.estimate.buyerSubscriptionTier, "base");

    FeeBreakdownPayload quote{};
    // The quote names a tax and no platform fee. Its rates replace the agreement's as a whole and
    // are not merged with them, so the platform fee drops to 0 and the total is 7000 + 700.
    quote.rates = std::map<std::string, double>{{"tax_percent", 10}};
    quote.buyerSubscriptionTier = "pro";
    const auto quoted = HourlyBilling::runningEstimate(view, quote, now);
    EXPECT_EQ(quoted.estimate.platformFeeCents, 0) << "the quote's rates win";
    EXPECT_EQ(quoted.estimate.totalCents, 7700);
    EXPECT_EQ(quoted.estimate.buyerSubscriptionTier, "pro");

    FeeBreakdownPayload bareQuote{};
    const auto fallback = HourlyBilling::runningEstimate(view, bareQuote, now);
    EXPECT_EQ(fallback.estimate.platformFeeCents, 700) << "a quote without rates falls back to the agreement's";
    EXPECT_EQ(fallback.estimate.buyerSubscriptionTier, "base");
}

TEST(HourlyBilling, TheRunningEstimateStartsAtTheMinimumAndHonoursTheCap) {
    const auto now = at("2026-06-15T12:00:00Z");
    // With no session and no billing rules in the view, the minimum of 60 minutes is already
    // charged: one hour at 30.00.
    const auto idle = HourlyBilling::runningEstimate(billing(R"({"hourly_rate": 30})"), std::nullopt, now);
    EXPECT_EQ(idle.timerSeconds, 0);
    EXPECT_EQ(idle.billableMinutes, 60);
    EXPECT_EQ(idle.estimate.subtotalCents, 3000);
    EXPECT_EQ(idle.estimate.currency, "CAD");

    // Without an hourly rate the minimum still applies to the minutes, but there is no price to
    // multiply, so the total is zero.
    const auto unpriced = HourlyBilling::runningEstimate(billing(R"({})"), std::nullopt, now);
    EXPECT_EQ(unpriced.estimate.totalCents, 0);

    const auto capped = HourlyBilling::runningEstimate(
        billing(R"({"hourly_rate": 60, "max_billable_hours": 2.5, "sessions": [{"checked_in_at": "2026-06-15T06:00:00Z"}]})"),
        std::nullopt, now);
    // Six hours have run, but 2.5 hours are 150 minutes, and the cap cuts the 360 down to that.
    EXPECT_EQ(capped.billableMinutes, 150);
    EXPECT_EQ(capped.estimate.subtotalCents, 15000);

    const auto future = HourlyBilling::runningEstimate(
        billing(R"({"hourly_rate": 60, "sessions": [{"checked_in_at": "2026-06-15T12:10:00Z"}]})"), std::nullopt, now);
    // The session starts ten minutes after the current time, hence minus 600 seconds. The negative
    // time does not reach the bill, where the minimum takes over.
    EXPECT_EQ(future.timerSeconds, -600) << "a start in the future is not clamped here";
    EXPECT_EQ(future.billableMinutes, 60);

    // Two unusable values at once. A start that cannot be parsed adds no time, and the huge cap
    // must be caught before it is turned into whole minutes, since converting a double beyond the
    // integer's range is undefined in C++.
    const auto unreadable = HourlyBilling::runningEstimate(
        billing(R"({"hourly_rate": 60, "max_billable_hours": 1e300, "sessions": [{"checked_in_at": "soon"}]})"), std::nullopt, now);
    EXPECT_EQ(unreadable.timerSeconds, 0);
    EXPECT_EQ(unreadable.billableMinutes, 60) << "a cap beyond any real value is no cap";
}
