/*
 * Loads the plans and the user's subscription, draws them as cards and carries a plan change
 * through to its end. A button calls upgrade(), which either switches at once or sets
 * pendingPaymentIntent; that opens the payment sheet, whose outcome reaches paymentFinished(), and
 * a completed payment goes on to activate(). Completed changes end in load(), so the cards follow
 * the server's answer, not a local guess. isActing is the shared gate that disables the plan
 * buttons meanwhile. errorMessage replaces the whole screen, while actionMessage is a line above
 * the cards.
 */
#include "Tundo/Subscription/SubscriptionView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Payments/TundoPaymentSheetPresenter.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"
#include "TundoCoreNetwork/TundoSubscriptionApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// With no status, or one without a tier, the user counts as being on "free", and the card with
// that slug is marked as current.
std::string SubscriptionView::currentTier() const {
    return *status && (*status)->tierId ? *(*status)->tierId : std::string("free");
}

// "none" matches none of the states the screen tests for, so a missing status takes the ordinary
// branches.
std::string SubscriptionView::currentStatus() const {
    return *status && (*status)->status ? *(*status)->status : std::string("none");
}

bool SubscriptionView::billingPaused() const { return *status && (*status)->billingPaused.value_or(false); }

// An unknown slug and a tier without a name both give nullopt, which is why callers fall back to
// the slug itself.
std::optional<std::string> SubscriptionView::tierName(const std::string& slug) const {
    for (const auto& tier : *tiers)
        if (tier.slug == slug) return tier.name;
    return std::nullopt;
}

// ---- loading ------------------------------------------------------------------------

Task<void> SubscriptionView::load() {
    isLoading = true;
    // content() shows an error in place of the cards, so the old one has to go before a retry can
    // show anything else.
    errorMessage = std::nullopt;
    auto api = services->subscriptionApi;
    // Taken before the calls so that, after them, the code can still ask whether this load was
    // cancelled.
    const auto context = co_await currentContext();
    // Both requests are started before either is awaited, so they overlap and the wait is about
    // that of the slower one.
    auto tiersCall = co_await AsyncLet<SubscriptionTiersEnvelope>::start(api->getTiers());
    auto statusCall = co_await AsyncLet<SubscriptionStatusEnvelope>::start(api->getStatus());

    // No failure text is asked for here. A failed call and an answer without tiers both leave an
    // empty list, which the check at the end of the load reports.
    auto tiersAnswer = co_await screenCall(tiersCall.value(), {.whenCancelled = WhenCancelled::carryOn});
    tiers = tiersAnswer ? tiersAnswer->tiers.value_or(std::vector<SubscriptionTier>{}) : std::vector<SubscriptionTier>{};
    auto answer = co_await screenCall(
        statusCall.value(),
        {.failure = errorMessage,
         .whenCancelled = WhenCancelled::carryOn,
         .otherwise = L("subscription.status_load_failed", "Couldn't load your subscription. Please try again.")});
    if (answer) {
        const auto interval = answer->subscription ? answer->subscription->billingInterval : std::nullopt;
        // Only the two values the toggle knows are taken over. With any other interval, or none,
        // the toggle keeps its present choice; with "year" it moves to yearly even if the user had
        // just picked monthly.
        if (interval == std::optional<std::string>("month") || interval == std::optional<std::string>("year"))
            billingInterval = *interval;
    }
    // The move empties answer's contents, so the interval has to be read before it. A failed call
    // stores an empty status, and the tier then reads as "free".
    status = std::move(answer);
    // A load cut by leaving the screen tells nothing.
    if (tiers->empty() && !errorMessage->has_value() && !context.isCancelled())
        errorMessage = L("Couldn't load plans", "Couldn't load plans").resolve();
    isLoading = false;
}

// ---- changing plan --------------------------------------------------------------------

Task<void> SubscriptionView::upgrade(std::string tierId) {
    if (*isActing) co_return;
    isActing = true;
    actionMessage = std::nullopt;
    actionMessageIsError = false;

    // Points into the list that load() replaces, so it is used only before the first co_await
    // below.
    const SubscriptionTier* target = nullptr;
    // Stays "free" when no tier is flagged as default, or when the flagged one has no slug.
    std::string defaultSlug = "free";
    for (const auto& tier : *tiers)
        if (tier.slug == tierId) {
            target = &tier;
            break;
        }
    for (const auto& tier : *tiers)
        if (tier.isDefault == true) {
            defaultSlug = tier.slug.value_or("free");
            break;
        }
    // Two ways to recognise the default tier: by its flag, or by slug alone when the list has no
    // such entry. With an empty list, "free" equals the fallback slug, so the change still goes
    // without a payment.
    const bool toDefault = (target && target->isDefault == true) || tierId == defaultSlug;
    const std::string interval = *billingInterval;

    if (toDefault) {
        // The default tier's own slug is sent, whatever the button named.
        auto answer = co_await screenCall(
            services->subscriptionApi->upgrade(StringMapBody{{"tier_id", defaultSlug}, {"interval", interval}}),
            {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn});
        if (!answer) {
            actionMessageIsError = true;
            // Each early exit has to clear isActing itself. A path that forgot would leave the
            // plan buttons disabled and reading "Working…".
            isActing = false;
            co_return;
        }
        // The server decides when the switch takes effect. "cancelling" means the paid plan runs
        // on to the billing date; any other status is reported as a switch already made, naming
        // the tier in the answer, or the default one if it gives none.
        if (answer->status == std::optional<std::string>("cancelling")) {
            actionMessage = L("Subscription will end at the next billing date", "Subscription will end at the next billing date").resolve();
        } else {
            const std::string slug = answer->tierId.value_or(defaultSlug);
            actionMessage = L("Switched to %@", "Switched to %@", tierName(slug).value_or(slug)).resolve();
        }
        co_await load();
        isActing = false;
        co_return;
    }

    // makeUUID() runs on each call, so two presses of the same button send different ids.
    auto intent = co_await screenCall(
        services->paymentsApi->createSubscriptionIntent(SubscriptionIntentRequest{tierId, interval, makeUUID()}),
        {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!intent) {
        actionMessageIsError = true;
        isActing = false;
        co_return;
    }
    // A missing flag counts as payment needed, so a change is treated as free of charge only when
    // the server says so outright.
    if (intent->requiresPayment.value_or(true)) {
        auto config = TundoPaymentIntentConfig::from(*intent, merchantDisplayName);
        if (!config) {
            actionMessage = L("Could not start checkout. Please try again.", "Could not start checkout. Please try again.").resolve();
            actionMessageIsError = true;
        } else {
            // Setting this opens the sheet through the binding in body(), and upgrade() ends here
            // without waiting for it. isActing is released too; paymentFinished() sets it again if
            // the payment completes.
            pendingPaymentIntent = std::move(config);
            actionMessage = L("Opening payment sheet…", "Opening payment sheet…").resolve();
        }
        isActing = false;
        co_return;
    }
    // The server changed the plan without a charge.
    actionMessage = intent->message ? *intent->message : L("Subscription updated", "Subscription updated").resolve();
    co_await load();
    isActing = false;
}

// Continues where upgrade() stopped. A completed payment is not yet an active plan, so that case
// starts a further task, while the other two just settle the message.
void SubscriptionView::paymentFinished(const TundoPaymentOutcome& outcome) {
    switch (outcome.kind) {
    case TundoPaymentOutcome::Kind::completed: {
        // A missing id becomes an empty string, as does one of spaces and tabs, and activate()
        // takes that as the sign to poll.
        std::string id(trimmingSpacesAndTabs(outcome.paymentIntentId.value_or("")));
        actionMessage = L("Activating subscription…", "Activating subscription…").resolve();
        actionMessageIsError = false;
        // Set before the task starts, so the buttons are disabled from this moment; activate()
        // clears it at its end.
        isActing = true;
        runTask([this, id] { return activate(id); });
        break;
    }
    case TundoPaymentOutcome::Kind::failed:
        actionMessage = outcome.message;
        actionMessageIsError = true;
        break;
    case TundoPaymentOutcome::Kind::canceled:
        // Takes away the "Opening payment sheet…" line that upgrade() left.
        actionMessage = std::nullopt;
        actionMessageIsError = false;
        break;
    }
}

// The id is taken by value, so it lives in the coroutine's frame after the lambda that passed it
// is gone. With an id the server is asked to confirm that payment; without one the status is
// polled until it turns active or the reads run out.
Task<void> SubscriptionView::activate(std::string paymentIntentId) {
    if (paymentIntentId.empty()) {
        co_await pollActivationAfterPayment();
    } else {
        auto confirmed = co_await screenCall(
            services->paymentsApi->confirmSubscription(SubscriptionConfirmRequest{paymentIntentId}),
            {.failure = actionMessage,
             .whenCancelled = WhenCancelled::carryOn,
             .otherwise = L("Could not confirm subscription", "Could not confirm subscription")});
        if (confirmed)
            actionMessage = confirmed->status == std::optional<std::string>("active")
                                ? L("Subscription active", "Subscription active").resolve()
                                : L("Subscription updated", "Subscription updated").resolve();
        else
            actionMessageIsError = true;
        // Runs after a failed confirmation too, so the cards show what the server holds whatever
        // the message says. The polling branch does its own load, which is why this one sits
        // inside the else.
        co_await load();
    }
    isActing = false;
}

// Waits first and reads second, so the server has one interval before the first look. With
// activationReads at 3 there would be three waits and three reads, then the "still processing"
// message. The count is raised before it is compared, so activationReads must be at least 1 for
// the loop to end without an active status.
Task<void> SubscriptionView::pollActivationAfterPayment() {
    auto api = services->subscriptionApi;
    for (int attempt = 0;;) {
        try {
            // A cancelled wait does not end the polling: the read below still takes place and
            // counts as an attempt.
            co_await sleepFor(activationInterval);
        } catch (const CancellationError&) {
        }
        // No failure text is asked for, so a failed read uses up an attempt without putting an
        // error before a user who has already paid.
        const auto answer = co_await screenCall(api->getStatus(), {.whenCancelled = WhenCancelled::carryOn});
        if (answer && answer->status == std::optional<std::string>("active")) {
            actionMessage = L("Subscription active", "Subscription active").resolve();
            co_await load();
            co_return;
        }
        if (++attempt == activationReads) {
            // paymentFinished() has already cleared the error flag, so this shows in the ordinary
            // colour: the payment went through, and the activation is late.
            actionMessage = L("Payment received — activation is still processing. Pull to refresh in a moment.",
                              "Payment received — activation is still processing. Pull to refresh in a moment.")
                                .resolve();
            co_await load();
            co_return;
        }
    }
}

// ---- the cards ------------------------------------------------------------------------

View SubscriptionView::neutralButton(const LocalizedString& title, std::function<void()> action) {
    // The flag belongs to the screen, not to one button, so during an action every button built
    // here reads "Working…" and is disabled, whichever was pressed.
    const bool acting = *isActing;
    return Button(Text(acting ? L("common.working", "Working…") : title)
                      .font(Font::subheadline.bold())
                      .frame({.maxWidth = infinity})
                      .padding(Edges::vertical, 10)
                      .foregroundColor(tundoInk())
                      .overlay(RoundedRectangle(8, RoundedCornerStyle::continuous).stroke(tundoInkSoft().opacity(0.4), 1)),
                  std::move(action))
        .buttonStyle(ButtonStyle::plain)
        .disabled(acting);
}

// The slug is copied into the handler, since the tier it came from belongs to a list that a reload
// replaces.
View SubscriptionView::upgradeButton(const LocalizedString& title, const std::optional<std::string>& slug) {
    return neutralButton(title, [this, id = slug.value_or("")] { runTask([this, id] { return upgrade(id); }); });
}

// The order of the tests settles which state wins. With the user on "pro" and "plus" scheduled,
// the pro card offers to cancel the downgrade, the plus card shows its start date and the others
// offer a switch. While cancelling, a scheduled tier is ignored: the current card offers to keep
// the plan and the default tier's card shows the start date.
View SubscriptionView::actionButton(const SubscriptionTier& tier, bool isActive) {
    const std::string state = currentStatus();
    const bool cancelling = state == "cancelling";
    const std::optional<std::string> scheduled = *status ? (*status)->scheduledTierId : std::nullopt;
    if (isActive) {
        // The default tier is what a cancelled plan falls back to, so there is nothing to cancel
        // on its card.
        if (tier.isDefault == true) return View();
        if (cancelling) return cancellingBlock(tier);
        if (scheduled) return downgradingBlock(tier);
        return neutralButton(L("subscription.cancel_subscription", "Cancel subscription"), [this] { showCancelConfirm = true; });
    }
    if (scheduled == tier.slug && !cancelling) return scheduledChangeLabel();
    if (cancelling && tier.isDefault == true) return scheduledChangeLabel();
    const std::string name = tier.name ? *tier.name : tier.slug.value_or("");
    // Outside a cancellation any remaining tier can be chosen; during one, only those with a
    // price.
    if (tier.price.value_or(0) > 0 || !cancelling)
        return upgradeButton(L("subscription.switch_to", "Switch to %@", name), tier.slug);
    return View();
}

View SubscriptionView::tierCard(const SubscriptionTier& tier) {
    const bool isCurrent = tier.slug.value_or("") == currentTier();
    const double monthly = tier.price.value_or(0);
    const double yearly = tier.yearlyPrice.value_or(0);
    // The yearly price needs both the toggle and a positive amount. With 10 a month and no yearly
    // price, the card reads 10 per month even under Yearly; with a yearly price of 100 it reads
    // 100 per year and adds the savings label.
    const bool showYearly = *billingInterval == "year" && yearly > 0;
    const std::string currency = tier.currency.value_or(TaskDetailFormatting::defaultCurrency);

    View price;
    // The monthly price alone decides whether a tier is shown as free, and a missing price counts
    // as 0.
    if (monthly > 0) {
        const std::string suffix = showYearly ? L("subscription.per_year", "year").resolve() : L("subscription.per_month", "month").resolve();
        price = VStack({.alignment = HorizontalAlignment::trailing},
                       {Text(TaskDetailFormatting::formatMoney(showYearly ? yearly : monthly, currency) + "/" + suffix)
                            .font(Font::subheadline.bold()),
                        when(showYearly, [] {
                            return Text(L("subscription.save_2_months", "Save 2 months"))
                                .font(Font::caption2.bold())
                                .foregroundColor(tundoPrimary());
                        })});
    } else {
        price = Text(L("subscription.free", "Free")).font(Font::subheadline.bold());
    }
    View badge = when(isCurrent, [] {
        return Text(L("subscription.active", "Active"))
            .font(Font::caption2.bold())
            .padding(EdgeInsets{2, 8, 2, 8})
            .foregroundColor(tundoPrimary())
            .background(ShapeStyle(tundoSurfaceVariant()), Capsule());
    });
    std::vector<View> column{HStack({Text(tier.name.value_or("—")).font(Font::headline), badge, Spacer(), price})};
    if (tier.tagline && !tier.tagline->empty())
        column.push_back(Text(*tier.tagline).font(Font::footnote).foregroundColor(tundoInk().opacity(0.7)));
    const auto bullets = tier.bullets.value_or(std::vector<std::string>{});
    // The bullet's own text is its identity in the list, so the texts within one tier are expected
    // to differ.
    column.push_back(ForEach(bullets, [](const std::string& b) { return b; }, [](const std::string& bullet) {
        return HStack({.alignment = VerticalAlignment::top, .spacing = 6},
                      {SystemImage("checkmark.circle.fill").font(Font::caption).foregroundColor(tundoPrimary()).padding(Edges::top, 2),
                       Text(bullet).font(Font::caption).foregroundColor(tundoInk())});
    }));
    // Paused billing disables whatever actionButton() returned, on top of the buttons' own
    // isActing check, in line with the notice in the header.
    column.push_back(actionButton(tier, isCurrent).disabled(billingPaused()));

    const auto shape = RoundedRectangle(14, RoundedCornerStyle::continuous);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10}, std::move(column))
        .padding(14)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(isCurrent ? tundoSurfaceVariant() : tundoSurface()), shape)
        .overlay(isCurrent ? shape.stroke(tundoPrimary(), 1.5) : shape.stroke(tundoBorder(), 1));
}

// Changes local state only: the cards redraw with the other price, and the next upgrade() sends
// the choice as its interval. Nothing reaches the server until then.
View SubscriptionView::billingToggle() {
    auto segment = [this](const LocalizedString& title, const char* value) {
        const bool chosen = *billingInterval == value;
        return Button(Text(title)
                          .font(Font::subheadline.bold())
                          .frame({.maxWidth = infinity})
                          .padding(Edges::vertical, 8)
                          .foregroundColor(chosen ? tundoOnPrimary() : Color::primary)
                          .background(ShapeStyle(chosen ? tundoPrimary() : Color::clear), Capsule()),
                      [this, value] { billingInterval = std::string(value); })
            .buttonStyle(ButtonStyle::plain);
    };
    return HStack({.spacing = 0}, {segment(L("subscription.monthly", "Monthly"), "month"), segment(L("subscription.yearly", "Yearly"), "year")})
        .padding(4)
        .background(ShapeStyle(tundoSurface()), Capsule())
        .overlay(Capsule().stroke(tundoBorder(), 1));
}

View SubscriptionView::content() {
    // The spinner is for a load with nothing to show yet. A reload with tiers in hand keeps the
    // cards in view.
    if (*isLoading && tiers->empty()) return ProgressView().frame({.maxWidth = infinity, .maxHeight = infinity});
    if (errorMessage->has_value())
        return VStack({.spacing = 12}, {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                                        Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                                            .buttonStyle(ButtonStyle::bordered)})
            .padding(32)
            .frame({.maxWidth = infinity, .maxHeight = infinity});

    std::vector<View> column{headerSummary(), requiresActionBanner()};
    if (actionMessage->has_value())
        column.push_back(
            Text(**actionMessage).font(Font::caption).foregroundColor(*actionMessageIsError ? tundoError() : tundoPrimary()));
    column.push_back(billingToggle());
    column.push_back(Text(L("subscription.plans", "Plans")).font(Font::headline));
    column.push_back(ForEach(*tiers, &SubscriptionTier::slug, [this](const SubscriptionTier& tier) { return tierCard(tier); }));
    column.push_back(faqSection().padding(Edges::top, 8));
    // Pulling down runs the same load() as the first appearance and Retry, so they refresh plans
    // and status together.
    return ScrollView(Axis::vertical, VStack({.alignment = HorizontalAlignment::leading, .spacing = 16}, std::move(column)).padding(20),
                      true)
        .refreshable([this] { return load(); });
}

View SubscriptionView::body() {
    // The load hangs on a container that stays while the content changes kind.
    View screen = ZStack({content()}).frame({.maxWidth = infinity, .maxHeight = infinity}).task([this] { return load(); });
    // The sheet and the dialog wrap the container, not the cards, so they stay attached while
    // content() switches between spinner, error and cards.
    screen = tundoPaymentSheet(withCancelConfirmation(screen), pendingPaymentIntent.binding(),
                               [this](const TundoPaymentOutcome& outcome) { paymentFinished(outcome); });
    return tundoToolbar(screen, L("subscription.title", "Subscription"));
}

} // namespace tundo
