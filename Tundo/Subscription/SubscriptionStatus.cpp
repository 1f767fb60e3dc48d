// The status half of the subscription screen: the current plan with its
// dates and paused billing, the payment that needs confirmation, the blocks
// of the current tier's card, cancellation and the frequent questions.

#include "Tundo/Subscription/SubscriptionView.h"

#include "Platform/Http/Url.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoSubscriptionApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// One question that opens to its answer; each keeps its own state.
struct FaqDisclosure : Component {
    LocalizedString question;
    LocalizedString answer;
    State<bool> expanded{false};

    FaqDisclosure(LocalizedString question, LocalizedString answer) : question(std::move(question)), answer(std::move(answer)) {}

    View body() override {
        // Read once, so that the chevron and the answer follow the same value within one pass.
        const bool open = *expanded;
        View label = VStack(
            {.alignment = HorizontalAlignment::leading, .spacing = 6},
            {HStack({Text(question).font(Font::subheadline.bold()).foregroundColor(tundoInk()).multilineTextAlignment(TextAlignment::leading),
                     Spacer(), SystemImage(open ? "chevron.up" : "chevron.down").font(Font::caption).foregroundColor(tundoInkMuted())}),
             when(open, [this] {
                 return Text(answer)
                     .font(Font::caption)
                     .foregroundColor(tundoInkSoft())
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading});
             })});
        // The whole card is the button's label, so a tap on the question, the chevron or the open
        // answer toggles it.
        return Button(label.modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12}),
                      [this] { expanded = !*expanded; })
            .buttonStyle(ButtonStyle::plain);
    }
};

} // namespace

// Tries three readings in turn: the full text as a date, its first ten characters as a plain day,
// and last those characters as they stand. If "2025-03-01 late" fails as a whole, "2025-03-01" is
// still parsed and formatted. Text that cannot be read is therefore shown shortened and is not
// reported as an error.
std::string SubscriptionView::formatSubscriptionDate(const std::string& text) {
    if (auto medium = mediumDateText(std::optional<std::string_view>(text))) return *medium;
    const std::string day = firstTenCharacters(text);
    if (auto parsed = parsePlainDay(day)) return mediumDateText(*parsed);
    return day;
}

// Works from whatever load() left behind. Without a status the tier is "free", and when the tier
// list has no name for the slug the capitalised slug stands in, so the heading does not depend on
// the plans having loaded.
View SubscriptionView::headerSummary() {
    const std::string tier = currentTier();
    const std::string name = tierName(tier).value_or(capitalizedWords(tier));
    // One field serves two meanings: the end date while the plan is cancelling, the renewal date
    // otherwise. Without it the date is left out.
    const std::optional<std::string> renewsAt = *status ? (*status)->renewsAt : std::nullopt;
    View date = when(renewsAt.has_value(), [&] {
        // Inside this lambda the name when is the formatted date and hides the view builder of
        // that name, so a nested conditional view here would need another name for the text.
        const std::string when = formatSubscriptionDate(*renewsAt);
        return Text(currentStatus() == "cancelling" ? L("subscription.ends_date", "Ends %@", when)
                                                    : L("subscription.renews_date", "Renews %@", when))
            .font(Font::caption)
            .foregroundColor(tundoInkSoft());
    });
    // billingPaused() is true only with a status present, which is what lets the lambda
    // dereference it. The resume date is optional, hence the two wordings.
    View paused = when(billingPaused(), [&] {
        const std::optional<std::string> resumes = (*status)->pauseResumesAt;
        return Text(resumes ? L("subscription.billing_paused_until",
                                "Billing is paused until %@. Plan changes are unavailable until it resumes.",
                                formatSubscriptionDate(*resumes))
                            : L("subscription.billing_paused", "Billing is paused. Plan changes are unavailable until it resumes."))
            .font(Font::caption)
            .foregroundColor(tundoWarning())
            .padding(Edges::top, 2);
    });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(L("subscription.current_plan", "Current plan")).font(Font::caption).foregroundColor(tundoInkSoft()),
                   HStack({Text(name).font(Font::title3.bold()), Spacer(), date}), paused})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(14)
        .background(ShapeStyle(tundoSurfaceVariant()), RoundedRectangle(12, RoundedCornerStyle::continuous));
}

View SubscriptionView::requiresActionBanner() {
    // currentStatus() answers "none" when there is no status, so passing this test also proves
    // that the dereference on the next line has something to read.
    if (currentStatus() != "requires_action") return View();
    const std::optional<std::string> url = (*status)->requiresActionUrl;
    // A missing link, or one that does not parse as an absolute URL, drops the whole banner, since
    // its text asks for a step that could not be taken without the button.
    if (!url || !parseAbsoluteUrl(*url)) return View();
    // The page is the server's; the platform opens it, the app makes no call for it.
    View link = Link(Text(L("subscription.complete_payment", "Complete payment"))
                         .font(Font::subheadline.bold())
                         .frame({.maxWidth = infinity})
                         .padding(Edges::vertical, 10)
                         .foregroundColor(Color::white)
                         .background(ShapeStyle(tundoWarning()), RoundedRectangle(8, RoundedCornerStyle::continuous)),
                     *url);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("subscription.requires_action_title", "Action needed to keep your plan"))
                       .font(Font::subheadline.bold())
                       .foregroundColor(tundoWarning()),
                   Text(L("subscription.requires_action_body",
                          "Your last payment needs confirmation. Complete it to avoid losing your subscription."))
                       .font(Font::caption)
                       .foregroundColor(tundoInkSoft()),
                   link})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(14)
        .background(ShapeStyle(tundoWarning().opacity(0.12)), RoundedRectangle(12, RoundedCornerStyle::continuous));
}

// Keeping the plan goes through the same upgrade() as a switch, with the slug of the tier the user
// already has. actionButton() shows this block on the current tier's card, and not for the default
// tier.
View SubscriptionView::cancellingBlock(const SubscriptionTier& tier) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("subscription.cancelling", "Cancelling")).font(Font::caption.bold()).foregroundColor(tundoError()),
                   upgradeButton(L("subscription.keep_my_plan", "Keep my plan"), tier.slug)});
}

// Needs both a status and a scheduledTierId, as it dereferences the two unchecked; actionButton()
// calls it only after finding the scheduled tier. The heading names the tier to come, by slug if
// it has no known name, while the button sends the slug of the card's own tier, the one being
// kept.
View SubscriptionView::downgradingBlock(const SubscriptionTier& tier) {
    const std::string target = *(*status)->scheduledTierId;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("subscription.downgrading", "Downgrading to %@", tierName(target).value_or(target)))
                       .font(Font::caption.bold())
                       .foregroundColor(tundoInkSoft()),
                   upgradeButton(L("subscription.cancel_downgrade", "Cancel downgrade — keep my current plan"), tier.slug)});
}

// Stands where a button would be, on the card of the tier that takes over next: the scheduled one,
// or the default tier while the plan is cancelling. It has no action. The change falls on the
// renewal date, so that date is shown when known.
View SubscriptionView::scheduledChangeLabel() {
    const std::optional<std::string> renewsAt = *status ? (*status)->renewsAt : std::nullopt;
    return Text(renewsAt ? L("subscription.starts_date", "Starts %@", formatSubscriptionDate(*renewsAt))
                         : L("subscription.scheduled_change", "Scheduled change"))
        .font(Font::subheadline.bold())
        .foregroundColor(tundoInkSoft())
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 10)
        .overlay(RoundedRectangle(8, RoundedCornerStyle::continuous).stroke(tundoInkSoft().opacity(0.3), 1));
}

// Runs from the confirmation dialog. No co_await comes between the test of isActing and setting
// it, so a second call that starts while this one is suspended returns at once.
Task<void> SubscriptionView::cancel() {
    if (*isActing) co_return;
    isActing = true;
    actionMessageIsError = false;
    // screenCall is handed actionMessage as the place for its failure text, so the code below has
    // just the error flag to set, which decides the message's colour.
    const bool cancelled = (co_await screenCall(services->subscriptionApi->cancel(),
                                                {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn}))
                               .has_value();
    if (!cancelled) actionMessageIsError = true;
    if (cancelled) {
        // load() writes errorMessage and leaves actionMessage alone, so this text survives the
        // reload. isActing stays set until the reload ends, which keeps the plan buttons disabled
        // while they still show the old status.
        actionMessage = L("Subscription will end at the next billing date", "Subscription will end at the next billing date").resolve();
        co_await load();
    }
    isActing = false;
}

// The dialog follows showCancelConfirm, which the current card's cancel button sets. Both choices
// clear the flag themselves, and nothing is sent until the destructive one is pressed.
View SubscriptionView::withCancelConfirmation(View screen) {
    return screen.confirmationDialog(
        Text(L("subscription.cancel_title", "Cancel subscription?")), showCancelConfirm.binding(), Visibility::visible,
        {Button(L("subscription.keep_plan", "Keep plan"), [this] { showCancelConfirm = false; }, ButtonRole::cancel),
         Button(L("subscription.cancel_plan", "Cancel plan"),
                [this] {
                    showCancelConfirm = false;
                    // A button handler cannot await, so the coroutine is started as a task of its
                    // own.
                    runTask([this] { return cancel(); });
                },
                ButtonRole::destructive)},
        Text(L("subscription.cancel_message", "Your plan will stay active until the end of the current billing period.")));
}

// The answers are fixed wording, not drawn from the loaded tiers. Figures such as the 5 quotes a
// month have to be changed here, under their localisation keys, when the plans change.
View SubscriptionView::faqSection() {
    struct Entry {
        const char* questionKey;
        const char* question;
        const char* answerKey;
        const char* answer;
    };
    // Holds plain character pointers so that the table can be constexpr; L() pairs key and English
    // text in the loop below, when the view is built.
    static constexpr Entry entries[] = {
        {"subscription.faq_q_cancel", "Can I cancel anytime?", "subscription.faq_a_cancel",
         "Yes. You keep access to paid features until the end of the current billing period, then revert to Free."},
        {"subscription.faq_q_payouts", "When do payouts land?", "subscription.faq_a_payouts",
         "Payouts run on a weekly cycle. Active plans get priority processing (2–3 business days)."},
        {"subscription.faq_q_quotes", "Can I send more than 5 quotes on Free?", "subscription.faq_a_quotes",
         "Free includes 5 quotes/month. Tundo Plus and Tundo Pro lift the cap and add priority placement in helper search."},
        {"subscription.faq_q_plus_pro", "What's the difference between Plus and Pro?", "subscription.faq_a_plus_pro",
         "Tundo Plus (the 'plus' tier) covers higher quote limits and priority placement for everyday helpers. Tundo Pro (the "
         "'pro' tier) adds team management, advanced analytics, and the lowest platform fees — built for helpers running this "
         "as a full-time job."},
        {"subscription.faq_q_guarantee", "Do paid plans guarantee tasks?", "subscription.faq_a_guarantee",
         "No — Plus and Pro lift visibility and tooling limits, but Tundo still matches based on neighborhood fit and trust."},
    };
    std::vector<View> column{Text(L("subscription.faq", "Frequently asked")).font(Font::headline)};
    // Each entry becomes its own component with its own expanded flag, so opening one answer does
    // not close another.
    for (const auto& e : entries) column.push_back(FaqDisclosure(L(e.questionKey, e.question), L(e.answerKey, e.answer)));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column));
}

} // namespace tundo
