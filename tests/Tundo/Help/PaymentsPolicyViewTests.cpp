// The payments policy: its figures from the server's payment settings, the
// fallbacks for absent ones, the cancellation fee's two conditional texts,
// and the load, error and retry states.

#include "Tundo/Help/PaymentsPolicyView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The stubs, holds and counts below all use this one path, so they speak of the same request.
constexpr const char* settingsPath = "/api/settings/payments";

// Opens the policy for a signed-in user with the given JSON as the settings answer, and is ready
// once the load has finished. Tests that must see the loading or error state build their own
// harness instead.
struct PolicyScreen {
    // Declared before the screen, so it is destroyed after it: members go in reverse order, and
    // the screen must not outlive the harness it came from.
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    explicit PolicyScreen(const std::string& settings) {
        app.signIn();
        // The answer has to be in place before the screen is shown, because showing it starts the
        // load.
        app.server->onData("GET", settingsPath, settings);
        ui = app.showInStack(PaymentsPolicyView{}, {390, 20000});
        ui->settle();
    }
    std::string text(const std::string& key) { return ui->find(withKey(key)).text(); }
    // Bullet lines are keyed by their common prefix, so they are found by their words.
    std::string bullet(const std::string& words) { return ui->find(containingText("•  " + words)).text(); }
};

} // namespace

// An empty object is a successful answer in which every figure is absent, so each one checked here
// must come from the view's own fallback.
TEST(PaymentsPolicyView, AnAnswerWithoutFiguresShowsTheWholePolicyWithTheFallbacks) {
    PolicyScreen s("{}");
    EXPECT_EQ(s.ui->navigation().title, "Payments Policy");
    // Showing the page once makes exactly one request.
    EXPECT_EQ(s.app.server->count("GET", settingsPath), 1);
    // The leading space is part of the match, so a figure such as 15% would not pass for 5%.
    EXPECT_NE(s.bullet("Task poster fee").find(" 5%"), std::string::npos);
    EXPECT_NE(s.text("payments_policy.fees_range").find("$1 and $10000."), std::string::npos);
    EXPECT_NE(s.bullet("Auto-release:").find("48 hours"), std::string::npos);
    // The dispute window is printed in a paragraph and again in a bullet, and both must take the
    // same fallback.
    EXPECT_NE(s.text("payments_policy.dispute_window").find("72 hours"), std::string::npos);
    EXPECT_NE(s.bullet("A dispute must be opened").find("72 hours"), std::string::npos);
    EXPECT_NE(s.bullet("Credits expire").find("12 months"), std::string::npos);
    EXPECT_NE(s.text("payments_policy.payouts_timing").find("3–5 business days"), std::string::npos);
    // Compared in full, unlike the lines above: the sentence must end at "refund.", with no fee
    // clause after it.
    EXPECT_EQ(s.bullet("After booking and before work starts"), "•  After booking and before work starts: a full or partial refund.");
    EXPECT_FALSE(s.ui->exists(withKey("payments_policy.cancel_fee_details")));
    // Texts that do not depend on the figures are there too, so an answer without settings does
    // not shorten the policy.
    EXPECT_TRUE(s.ui->exists(withText("Tax Responsibility")));
    EXPECT_TRUE(s.ui->exists(withKey("payments_policy.governing_law")));
}

TEST(PaymentsPolicyView, FiguresAreCutToTheirWholePartWithoutGrouping) {
    PolicyScreen s(R"({"poster_fee_percent": 7.9, "helper_fee_percent": 42, "min_task_amount": 20.5,
                       "max_task_amount": 25000, "auto_release_display": "2 days", "dispute_window_display": "5 days",
                       "payout_display": "1 week", "credit_expiry_display": "6 months"})");
    // 7.9 becomes 7 and not 8, so the fee is cut and not rounded.
    EXPECT_NE(s.bullet("Task poster fee").find(" 7%"), std::string::npos);
    // 20.5 is cut to 20, and 25000 is printed without a thousands separator.
    EXPECT_NE(s.text("payments_policy.fees_range").find("$20 and $25000."), std::string::npos);
    EXPECT_NE(s.bullet("Auto-release:").find("2 days"), std::string::npos);
    EXPECT_NE(s.bullet("A dispute must be opened").find("5 days"), std::string::npos);
    EXPECT_NE(s.text("payments_policy.payouts_timing").find("1 week"), std::string::npos);
    EXPECT_NE(s.bullet("Credits expire").find("6 months"), std::string::npos);
    // The helper fee line is fixed text.
    EXPECT_EQ(s.ui->find(containingText("•  Helper fee")).text().find("42"), std::string::npos);
}

TEST(PaymentsPolicyView, TheCancellationFeeClauseAndDetailsFollowTheSwitch) {
    // One settings answer and what must follow from it. An empty clause or details means that the
    // text must be missing, not that it goes unchecked.
    struct Case {
        const char* settings;
        std::optional<std::string> clause;
        std::optional<std::string> details;
    };
    // The clause continues the "After booking" bullet. Joined with a case's figure it reads, for
    // example, " A cancellation fee of 15%".
    const std::string suffix = " A cancellation fee of ";
    // With the switch on, 15.6 is cut to 15% and an absent percentage reads 0%. Empty details
    // count as absent. With the switch false or missing, neither text shows, even though a
    // percentage and details are given.
    const std::vector<Case> cases = {
        {R"({"cancellation_fee_enabled": true, "cancellation_fee_percent": 15.6, "cancellation_fee_details": "Within 24h"})",
         "15%", "Cancellation fee: Within 24h"},
        {R"({"cancellation_fee_enabled": true})", "0%", std::nullopt},
        {R"({"cancellation_fee_enabled": true, "cancellation_fee_percent": 10, "cancellation_fee_details": ""})", "10%",
         std::nullopt},
        {R"({"cancellation_fee_enabled": false, "cancellation_fee_percent": 10, "cancellation_fee_details": "x"})",
         std::nullopt, std::nullopt},
        {R"({"cancellation_fee_percent": 10, "cancellation_fee_details": "x"})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // A new harness and screen for each case, so no answer or loaded state carries over from
        // the one before.
        PolicyScreen s(c.settings);
        // This bullet is there in every case; the clause only lengthens it.
        const std::string booked = s.bullet("After booking and before work starts");
        if (c.clause) EXPECT_NE(booked.find(suffix + *c.clause), std::string::npos) << c.settings << " " << booked;
        else EXPECT_EQ(booked.find(suffix), std::string::npos) << c.settings;
        if (c.details) {
            // The details belong between the "After work starts" bullet and the non-refundable
            // paragraph, so both neighbours' positions are needed.
            auto after = s.ui->find(containingText("•  After work starts")).frame().y;
            auto details = s.ui->find(withKey("payments_policy.cancel_fee_details"));
            auto nonRefundable = s.ui->find(withKey("payments_policy.non_refundable")).frame().y;
            EXPECT_EQ(details.text(), *c.details);
            EXPECT_GT(details.frame().y, after);
            EXPECT_LT(details.frame().y, nonRefundable);
        } else {
            EXPECT_FALSE(s.ui->exists(withKey("payments_policy.cancel_fee_details"))) << c.settings;
        }
    }
}

TEST(PaymentsPolicyView, AFailedLoadShowsOnlyTheMessageAndRetryBringsThePolicy) {
    AppHarness app;
    app.signIn();
    // Held before the screen is shown, so the load stays unfinished and the spinner can be seen.
    // The error set on the next line arrives only on release.
    app.server->hold("GET", settingsPath);
    app.server->onError("GET", settingsPath, 500, "server_error", "Settings are down");
    auto ui = app.showInStack(PaymentsPolicyView{}, {390, 20000});
    ui->settle();
    // Settling ends with the request still held: the spinner is up and no part of the policy is
    // shown with fallbacks meanwhile.
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    EXPECT_FALSE(ui->exists(withText("Tax Responsibility")));
    app.server->release("GET", settingsPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Settings are down")));
    EXPECT_TRUE(ui->exists(withText("Retry")));
    // Fallbacks are for absent figures in a good answer. After a failed load the policy stays
    // hidden.
    EXPECT_FALSE(ui->exists(withText("Tax Responsibility")));

    // Replaces the error for the retry, then holds the path again so that the loading state can be
    // checked before the answer comes.
    app.server->onData("GET", settingsPath, R"({"poster_fee_percent": 3})");
    app.server->hold("GET", settingsPath);
    ui->tap(withText("Retry"));
    // While the retry runs, the spinner hides the stored message.
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    EXPECT_FALSE(ui->exists(withText("Settings are down")));
    app.server->release("GET", settingsPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Settings are down")));
    // The figure 3 comes from the new answer and differs from the fallback of 5, which proves that
    // the retry's answer is the one shown.
    EXPECT_NE(ui->find(containingText("•  Task poster fee")).text().find(" 3%"), std::string::npos);
}

// Calls the static conversion directly, without a screen, to reach values that the pages above do
// not use.
TEST(PaymentsPolicyView, WholePartCutsTowardZeroAndHoldsHugeValuesAtTheLimits) {
    using Limits = std::numeric_limits<std::int64_t>;
    // -2.5 gives -2, where rounding down would give -3. 9223372036854775808.0 is 2^63, one more
    // than the largest int64; converting it, 1e300 or infinity by a plain cast is undefined in
    // C++, so they must be held at the limits first.
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {7.9, 7}, {-2.5, -2}, {0.99, 0}, {25000, 25000}, {1e300, Limits::max()}, {-1e300, Limits::min()},
        {9223372036854775808.0, Limits::max()}, {std::numeric_limits<double>::infinity(), Limits::max()},
    };
    for (auto [value, whole] : cases) EXPECT_EQ(PaymentsPolicyView::wholePart(value), whole) << value;
}
