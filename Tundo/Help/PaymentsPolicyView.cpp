/*
 * Shows the payments policy and fills its figures from the server's payment settings. body()
 * starts load() through a task and picks one of three contents from shared state: a spinner while
 * loading, an error with a retry button, or the text from policy(). The settings state starts with
 * built-in values, and a successful load replaces it as a whole. Every field is optional on
 * reading, so policy() carries its own fallbacks. Fee and amount figures pass through wholePart()
 * before they reach a %lld format, while periods are inserted as ready-made text.
 */
#include "Tundo/Help/PaymentsPolicyView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Help/LegalPageParts.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <cmath>
#include <limits>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Shorthand for the long list in policy(). Taking only LocalizedString ties it to the localised
// overload of legalParagraph, not the one for verbatim strings. The unnamed namespace keeps the
// name private, since the privacy page defines the same two helpers.
View p(const LocalizedString& text) { return legalParagraph(text); }
// The bullet counterpart, bound to the localised overload of legalBullet in the same way. The "1."
// to "4." in the how-it-works section are part of the texts themselves, so reordering those
// bullets means editing the texts too.
View b(const LocalizedString& text) { return legalBullet(text); }

} // namespace

// Gives the settings state a usable value before the first answer, so that dereferencing it in
// policy() needs no check.
PaymentSettingsDoc PaymentsPolicyView::builtInSettings() {
    // The values are positional and must follow the field order of PaymentSettingsDoc; a field
    // inserted in the middle would shift the ones after it. The fee of 5, the amounts 1 and 10000
    // and the four periods are repeated as fallbacks in policy(), so a changed default belongs in
    // both places.
    return PaymentSettingsDoc{5.0, 0.0, 1.0, 10000.0, "48 hours", "72 hours", "3–5 business days", "12 months",
                              false, 0.0, std::nullopt};
}

// Fee and amount formats use %lld, which needs a 64-bit integer, and converting a double outside
// that range is undefined behaviour in C++. Hence the checks come before the cast. For example
// 12.9 gives 12, -2.5 gives -2, and 1e300 gives the largest 64-bit value.
std::int64_t PaymentsPolicyView::wholePart(double value) {
    using Limits = std::numeric_limits<std::int64_t>;
    // NaN compares false with everything, so it would slip past both range checks below and reach
    // the cast.
    if (std::isnan(value)) return 0;
    // Truncating first leaves the comparisons with a whole number. Infinities pass through
    // unchanged and are then caught by the limits.
    const double whole = std::trunc(value);
    // 2^63 is exact as a double; anything at or past it is shown as the limit.
    if (whole >= 9223372036854775808.0) return Limits::max();
    // The lower limit, -2^63, is itself a valid 64-bit value, so including it here gives the same
    // result as the cast would.
    if (whole <= -9223372036854775808.0) return Limits::min();
    return static_cast<std::int64_t>(whole);
}

// Returns a plain string because it is inserted as the %@ argument of the booked-cancellation
// line. That line has no space before %@, so the default clause brings its own leading one. With
// the fee on and 12.5 percent, the line ends "refund. A cancellation fee of 12% of the task amount
// may be deducted."; with it off, it ends at "refund."
std::string PaymentsPolicyView::cancellationFeeClause(const PaymentSettingsDoc& s) {
    // A missing switch counts as off, so a percentage sent without the switch has no effect on the
    // text.
    if (!s.cancellationFeeEnabled.value_or(false)) return {};
    // %% prints a literal percent sign after the number. resolve() turns the localised text into
    // the string that the outer format takes.
    return L("payments_policy.cancel_fee_suffix", " A cancellation fee of %lld%% of the task amount may be deducted.",
             wholePart(s.cancellationFeePercent.value_or(0)))
        .resolve();
}

// Shown as a paragraph of its own below the cancellation bullets, independent of the percentage
// clause. The details are the server's text; only the "Cancellation fee:" lead-in is localised
// here.
std::optional<LocalizedString> PaymentsPolicyView::cancellationFeeDetails(const PaymentSettingsDoc& s) {
    // The order matters: the presence test must come before the dereference that checks for an
    // empty string.
    if (!s.cancellationFeeEnabled.value_or(false) || !s.cancellationFeeDetails || s.cancellationFeeDetails->empty())
        return std::nullopt;
    return L("payments_policy.cancel_fee_details", "Cancellation fee: %@", *s.cancellationFeeDetails);
}

// Runs when the page's task starts and again from the Retry button. screenCall is given isLoading
// as its busy flag and errorMessage as the place for a failure, the same two states body() chooses
// by.
Task<void> PaymentsPolicyView::load() {
    auto answer = co_await screenCall(services->usersApi->getPaymentSettings(), {.busy = isLoading, .failure = errorMessage});
    // Without an answer, the settings keep their previous value.
    if (!answer) co_return;
    // The document replaces the old one entirely and is not merged with the built-in values. A
    // field the server leaves out is therefore empty from here on, and the fallbacks in policy()
    // take over.
    settings = std::move(*answer);
    errorMessage = std::nullopt;
}


View PaymentsPolicyView::policy() const {
    const PaymentSettingsDoc& s = *settings;
    const std::string autoRelease = s.autoReleaseDisplay.value_or("48 hours");
    // Used in both the completion section and the disputes section, so the two places quote the
    // same period.
    const std::string disputeWindow = s.disputeWindowDisplay.value_or("72 hours");
    const std::string payout = s.payoutDisplay.value_or("3–5 business days");
    const std::string creditExpiry = s.creditExpiryDisplay.value_or("12 months");
    // Worked out before the list is built, so that one optional decides both whether the paragraph
    // appears and what it says.
    const std::optional<LocalizedString> feeDetails = cancellationFeeDetails(s);

    // The order of this list is the reading order of the page. Each format's placeholders must
    // match its arguments in number and type, %lld for wholePart() and %@ for strings, and that
    // also holds for translations stored under the same key.
    std::vector<View> children{
        Text(L("payments_policy.title", "Tundo Payments Policy")).font(Font::title3.bold()).foregroundStyle(tundoInk()),
        Text(L("payments_policy.effective", "Effective date: January 2026")).font(Font::caption).foregroundStyle(tundoInkSoft()),
        p(L("payments_policy.body_1", "This Payments Policy is part of the Terms of Service of Tundo Technologies Inc. and is "
                                      "incorporated into them by reference.")),
        p(L("payments_policy.body_2", "All amounts in this policy are in Canadian dollars (CAD) unless stated otherwise.")),
        legalSection(L("payments_policy.overview_title", "Overview"),
                     {p(L("payments_policy.overview_body",
                          "Tundo offers in-app payments so that task posters can pay securely and helpers are paid through "
                          "Tundo. By using Tundo Payments you agree to this policy and to the Terms of Service."))}),
        legalSection(
            L("payments_policy.how_title", "How Tundo Payments works"),
            {b(L("payments_policy.how_1", "1. The task poster selects a helper and confirms the price and scope.")),
             b(L("payments_policy.how_2", "2. When the helper is accepted, Tundo stores a payment authorization on the poster's "
                                          "saved payment method. Nothing is charged yet.")),
             b(L("payments_policy.how_3", "3. When the task is completed and confirmed, the stored payment method is charged the "
                                          "agreed total: the task amount plus applicable fees and taxes.")),
             b(L("payments_policy.how_4", "4. Once the payment is captured, the helper is credited to their payout method, less "
                                          "any applicable fees.")),
             p(L("payments_policy.not_bank", "Tundo is not a bank. Payment processing and payouts are provided by third-party "
                                             "payment processors."))}),
        legalSection(L("payments_policy.auth_title", "Payment authorization"),
                     {p(L("payments_policy.auth_1", "The payment authorization is stored when the poster accepts a helper. The "
                                                    "charge happens at completion, not at acceptance.")),
                      p(L("payments_policy.auth_2", "Price changes: any increase of the total must be approved by the poster in "
                                                    "the app before it is charged at completion."))}),
        legalSection(
            L("payments_policy.fees_title", "Fees"),
            {b(L("payments_policy.fees_poster", "Task poster fee: a platform service fee of %lld%% is added to the task amount "
                                                "at checkout.",
                 wholePart(s.posterFeePercent.value_or(5)))),
             b(L("payments_policy.fees_helper", "Helper fee: helpers receive 100 percent of their quoted amount. No platform fee "
                                                "is taken from payouts.")),
             b(L("payments_policy.fees_processing", "Payment processing is included in the platform fee.")),
             b(L("payments_policy.fees_optional", "Optional paid features, such as subscriptions, boosts and priority matching, "
                                                  "are priced as shown in the app.")),
             p(L("payments_policy.fees_range", "All fees are shown before the poster confirms payment. Task amounts must be "
                                               "between $%lld and $%lld.",
                 wholePart(s.minTaskAmount.value_or(1)), wholePart(s.maxTaskAmount.value_or(10000))))}),
        legalSection(
            L("payments_policy.completion_title", "Completion and release of funds"),
            {p(L("payments_policy.release_when", "Tundo releases payment for payout when one of the following happens:")),
             b(L("payments_policy.release_1", "The poster marks the task complete.")),
             b(L("payments_policy.release_2", "The task is completed under Tundo's in-app completion flow.")),
             b(L("payments_policy.release_3", "Auto-release: %@ after the helper marks the task complete, unless a dispute is "
                                              "opened.",
                 autoRelease)),
             p(L("payments_policy.dispute_window", "If the poster believes the task was not completed as agreed, they must open "
                                                   "a dispute within %@ of completion to pause the payout.",
                 disputeWindow))}),
        legalSection(
            L("payments_policy.cancel_title", "Cancellations and refunds"),
            {b(L("payments_policy.cancel_before", "Before booking: a full refund, or the payment authorization is cancelled.")),
             b(L("payments_policy.cancel_booked", "After booking and before work starts: a full or partial refund.%@",
                 cancellationFeeClause(s))),
             b(L("payments_policy.cancel_after_start", "After work starts: a partial refund according to the work completed and "
                                                       "the evidence provided.")),
             when(feeDetails.has_value(), [&] { return legalParagraph(*feeDetails); }),
             p(L("payments_policy.non_refundable", "Some fees, such as payment processing fees, may be non-refundable where the "
                                                   "processor does not return them."))}),
        legalSection(
            L("payments_policy.credits_title", "Credits"),
            {b(L("payments_policy.credits_1", "Credits can be used like cash on eligible charges.")),
             b(L("payments_policy.credits_2", "Credits cannot be withdrawn as cash or paid out.")),
             b(L("payments_policy.credits_3", "Credits are not transferable and may not be sold.")),
             b(L("payments_policy.credits_4", "Credits may be refunded to your credits balance but are never cashed out.")),
             b(L("payments_policy.credits_expire", "Credits expire after %@ and may be revoked if used fraudulently.",
                 creditExpiry))}),
        legalSection(
            L("payments_policy.disputes_title", "Disputes"),
            {b(L("payments_policy.disputes_open", "A dispute must be opened within %@ of completion.", disputeWindow)),
             b(L("payments_policy.disputes_hold", "A dispute may place a temporary hold on the payout while Tundo reviews the "
                                                  "evidence.")),
             b(L("payments_policy.disputes_actions", "Tundo may release the payout in full, issue a partial refund, require "
                                                     "revisions or take other actions."))}),
        legalSection(
            L("payments_policy.payouts_title", "Helper payouts"),
            {b(L("payments_policy.payouts_1", "Provide a valid payout method, for example a bank transfer.")),
             b(L("payments_policy.payouts_2", "Complete identity verification where required.")),
             b(L("payments_policy.payouts_3", "Provide your accurate legal name and the required details.")),
             p(L("payments_policy.payouts_timing", "Payouts are usually started within %@ after funds are released. Helpers are "
                                                   "independent service providers, not employees, and are responsible for their "
                                                   "own taxes.",
                 payout))}),
        legalSection(L("payments_policy.tax_title", "Tax Responsibility"),
                     {p(L("payments_policy.tax_body",
                          "Helpers are independent contractors and are solely responsible for their tax obligations, including "
                          "income tax and GST/HST. Tundo does not withhold income tax, Canada Pension Plan contributions or "
                          "Employment Insurance premiums. Consult a tax professional about your situation."))}),
        p(L("payments_policy.governing_law", "This policy is subject to the governing law and jurisdiction provisions of the "
                                             "Terms of Service.")),
    };
    // Only the scrolling column is made here, not a legalPage, because body() puts the background
    // and the bar around all three contents.
    return legalScroll(std::move(children));
}

View PaymentsPolicyView::body() {
    View content;
    // Loading is tested first, so a retry shows the spinner even if the earlier message is still
    // set.
    if (*isLoading) {
        content = ProgressView().frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (errorMessage->has_value()) {
        // The first star reads the state and the second the optional inside it, which the branch
        // condition has just shown to be filled. Retry goes through runTask because a button
        // action is an ordinary function and load() is a coroutine.
        content = VStack({.alignment = HorizontalAlignment::center, .spacing = 12},
                         {Text(**errorMessage).multilineTextAlignment(TextAlignment::center).foregroundStyle(tundoError()),
                          Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                              .buttonStyle(ButtonStyle::borderedProminent)
                              .tint(tundoPrimary())})
                      .padding(24);
    } else {
        content = policy();
    }
    // The frame stretches the background over the whole screen even when the content is small. The
    // task sits on this outer stack, not on the content, so swapping spinner, error and policy
    // does not replace the view that owns the load.
    View page = ZStack({content})
                    .frame({.maxWidth = infinity, .maxHeight = infinity})
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); });
    return tundoToolbar(page, L("payments_policy.nav_title", "Payments Policy"));
}

} // namespace tundo
