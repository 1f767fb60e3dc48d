/*
 * Builds a static page that presents the service: a headline with figures, three steps, two
 * switchable feature lists, trust cards and common questions. Free functions in the unnamed
 * namespace turn fixed, localized texts into views, and body stacks them in a scrolling column.
 * Nothing is fetched. The selected tab decides which feature list is built, and every question
 * keeps its own open or closed state, so switching tabs and opening answers do not depend on each
 * other.
 */
#include "Tundo/Help/FeaturesView.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// The value is a plain string shown as given, while the label is localized. A figure written as
// "2,500+" therefore keeps its comma in every language.
View statItem(const std::string& value, const LocalizedString& label) {
    return VStack({.alignment = HorizontalAlignment::center, .spacing = 2},
                  {Text(value).font(Font::headline.bold()).foregroundStyle(tundoPrimary()),
                   Text(label).font(Font::caption2).foregroundStyle(tundoInkSoft())});
}

// The three figures are literals in the code, not read from a service, so they change only when
// edited here.
View heroSection() {
    return VStack(
               {.alignment = HorizontalAlignment::center, .spacing = 8},
               {Text(L("features.hero_title", "Get help from neighbors in your community"))
                    .font(Font::title2.bold())
                    .multilineTextAlignment(TextAlignment::center),
                Text(L("features.hero_body", "Post a task and get responses from trusted neighbors — or browse tasks and start "
                                             "earning in your area."))
                    .font(Font::subheadline)
                    .foregroundStyle(tundoInkSoft())
                    .multilineTextAlignment(TextAlignment::center),
                HStack({.alignment = VerticalAlignment::center, .spacing = 24},
                       {statItem("2,500+", L("features.stat_active", "Active neighbors")),
                        statItem("15,000+", L("features.stat_completed", "Tasks completed")),
                        statItem("4.9★", L("features.stat_rating", "Average rating"))})
                    .padding(Edges::top, 8)})
        .frame({.maxWidth = infinity, .alignment = Alignment::center});
}

// The number is text and is drawn as given; the card neither counts nor checks the order of the
// steps.
View stepCard(const std::string& number, const LocalizedString& title, const LocalizedString& body) {
    // The order of the modifiers matters: the padding comes before the background, so the coloured
    // shape also covers the 10 points at each side and the 4 above and below. The other way round,
    // the colour would hug the digit.
    View badge = Text(number)
                     .font(Font::caption.bold())
                     .foregroundStyle(tundoOnPrimary())
                     .padding(Edges::horizontal, 10)
                     .padding(Edges::vertical, 4)
                     .background(RoundedRectangle(6, RoundedCornerStyle::continuous).fill(tundoPrimary()));
    // Aligned at the top, so the badge stays beside the title when the body text wraps over
    // several lines.
    return HStack({.alignment = VerticalAlignment::top, .spacing = 12},
                  {badge, VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                 {Text(title).font(Font::subheadline.bold()).foregroundStyle(tundoInk()),
                                  Text(body).font(Font::caption).foregroundStyle(tundoInkSoft())})})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

// Each step's number is written out in the call and repeated in its text keys. A step put in
// between means renumbering the ones after it by hand.
View howItWorksSection() {
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 12},
        {Text(L("features.how_it_works", "How it works")).font(Font::title3.bold()),
         stepCard("1", L("features.step1_title", "Post or browse"),
                  L("features.step1_body", "Describe what you need help with, or browse available tasks in your neighborhood.")),
         stepCard("2", L("features.step2_title", "Connect"),
                  L("features.step2_body", "Message helpers, check reviews and vouches, and choose who you want to work with.")),
         stepCard("3", L("features.step3_title", "Get it done"),
                  L("features.step3_body", "Complete the task, pay securely through the app, and leave a review."))});
}

// An icon beside a title and a text, without the card that stepCard and trustCard put around
// theirs. The icon is an emoji drawn as text, so it takes a font size instead of a tint.
View featureItem(const std::string& icon, const LocalizedString& title, const LocalizedString& body) {
    return HStack({.alignment = VerticalAlignment::top, .spacing = 12},
                  {Text(icon).font(Font::title3),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text(title).font(Font::subheadline.bold()),
                           Text(body).font(Font::caption).foregroundStyle(tundoInkSoft())})});
}

// The items are returned as a Group so that they count as one View, which the choice between the
// two lists in body needs. The Group sets no spacing; the stack around it in body supplies the 12
// points between items. The text on payments says the same as the answer to the fourth common
// question, so a change to one belongs in the other too.
View needItems() {
    return Group({
        featureItem("📋", L("features.need_1_t", "Post a task in minutes"),
                    L("features.need_1_b", "Describe what you need, set your budget, and get responses from nearby helpers "
                                           "within hours.")),
        featureItem("📅", L("features.need_2_t", "Flexible scheduling"),
                    L("features.need_2_b", "One-time or recurring. Set specific dates or flexible windows. Request the same "
                                           "helper again.")),
        featureItem("💬", L("features.need_3_t", "Message before booking"),
                    L("features.need_3_b", "Chat with helpers, ask questions, discuss details, and find the right fit for your "
                                           "task.")),
        featureItem("🔒", L("features.need_4_t", "Secure payments"),
                    L("features.need_4_b", "Pay in-app with card or credits. Your payment method is authorized at booking and "
                                           "charged when you confirm the work is complete.")),
        featureItem("✅", L("features.need_5_t", "Verified helpers"),
                    L("features.need_5_b", "Check vouches, reviews, verification badges, and work history before you choose.")),
        featureItem("⭐", L("features.need_6_t", "Reviews & vouches"),
                    L("features.need_6_b", "Leave reviews after tasks. Vouch for great helpers so others can find them too.")),
    });
}

// The counterpart of needItems for the other tab, with the same result type, so that body can pick
// either in one expression.
View offerItems() {
    return Group({
        featureItem("🔍", L("features.offer_1_t", "Find work nearby"),
                    L("features.offer_1_b", "Browse tasks in your area. Filter by category, budget, distance. Get notified for "
                                            "matching tasks.")),
        featureItem("⚡", L("features.offer_2_t", "Set your skills & rates"),
                    L("features.offer_2_b", "List what you're great at. Set hourly rates or quote per job. Build your profile.")),
        featureItem("🕐", L("features.offer_3_t", "Control your schedule"),
                    L("features.offer_3_b", "Set neighborhoods you serve and when you're available. Work as much or little as "
                                            "you want.")),
        featureItem("💰", L("features.offer_4_t", "Earn & get paid"),
                    L("features.offer_4_b", "Track earnings in your wallet. Request payouts to your bank anytime.")),
        featureItem("🏆", L("features.offer_5_t", "Build your reputation"),
                    L("features.offer_5_b", "Collect reviews and vouches. Complete verification for trust badges. Get repeat "
                                            "clients.")),
        featureItem("🚀", L("features.offer_6_t", "Grow with referrals"),
                    L("features.offer_6_b", "Invite neighbors and earn credits. More completed tasks = more visibility.")),
    });
}

// Stacks the icon above the title and text, where stepCard sets its badge beside them, and pads by
// 14 points instead of 12.
View trustCard(const std::string& icon, const LocalizedString& title, const LocalizedString& body) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(icon).font(Font::title2), Text(title).font(Font::subheadline.bold()).foregroundStyle(tundoInk()),
                   Text(body).font(Font::caption).foregroundStyle(tundoInkSoft())})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 14, .horizontalPadding = 14});
}

// The heading, the subtitle and the cards are children of one stack, so the same 12 points
// separate them all.
View trustSection() {
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 12},
        {Text(L("features.trust_title", "Built on trust")).font(Font::title3.bold()),
         Text(L("features.trust_subtitle", "Multiple layers of verification so you can feel confident"))
             .font(Font::subheadline)
             .foregroundStyle(tundoInkSoft()),
         trustCard("🤝", L("features.trust_1_t", "Vouches from neighbors"),
                   L("features.trust_1_b", "Real people vouch for helpers they've worked with. More vouches = more trust.")),
         trustCard("🛡️", L("features.trust_2_t", "Verification badges"),
                   L("features.trust_2_b", "Email, phone, ID, and background check verification. See exactly what's been "
                                           "verified.")),
         trustCard("⭐", L("features.trust_3_t", "Work history"),
                   L("features.trust_3_b", "Reviews from real tasks. See ratings, comments, and repeat-client patterns."))});
}

// A question that opens and closes on tap; several may be open at once.
struct FeaturesFaqItem : Component {
    // Both texts are held as members because body reads them again on every render, long after the
    // constructor's arguments are gone.
    LocalizedString question;
    LocalizedString answer;
    // Belongs to the single item, which is why opening one question leaves the others as they are.
    // Each starts closed.
    State<bool> isExpanded{false};

    // Parameters and members share their names. In the initializer list the name inside the
    // parentheses is the parameter, so the argument is moved into the member.
    FeaturesFaqItem(LocalizedString question, LocalizedString answer)
        : question(std::move(question)), answer(std::move(answer)) {}

    View body() override {
        // Read once, so the arrow and the answer below it agree within a render.
        const bool open = *isExpanded;
        // The Spacer takes up the free width and pushes the arrow to the far edge, whatever the
        // length of the question.
        View label = HStack({Text(question).font(Font::subheadline.bold()).multilineTextAlignment(TextAlignment::leading),
                             Spacer(), SystemImage(open ? "chevron.down" : "chevron.right").foregroundStyle(tundoInkMuted())});
        // The stack has no spacing of its own; the answer brings 6 points of padding at its top. A
        // closed item therefore leaves no gap where the answer would be. Only the question row is
        // inside the button, so a tap on an open answer does not close it.
        View row = VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                          {Button(label, [this] { isExpanded = !*isExpanded; }).buttonStyle(ButtonStyle::plain),
                           when(open, [this] {
                               return Text(answer).font(Font::caption).foregroundStyle(tundoInkSoft()).padding(Edges::top, 6);
                           })});
        // The overlay follows the padding, so the line lies at the outer lower edge, 8 points
        // below the content. Before the padding it would touch the text.
        return row.padding(Edges::vertical, 8).overlay(Divider(), Alignment::bottom);
    }
};

// Each item brings its own 8 points above and below, hence the spacing of 0: two neighbouring
// questions stand 8 + 8 = 16 points apart with the dividing line between them. Only the heading
// needs extra room, the 8 points below it.
View faqSection() {
    // Wraps each item in a View, so that the heading and the items have one type in the list of
    // children.
    auto item = [](LocalizedString q, LocalizedString a) { return View(FeaturesFaqItem(std::move(q), std::move(a))); };
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 0},
        {Text(L("features.faq_title", "Common questions")).font(Font::title3.bold()).padding(Edges::bottom, 8),
         item(L("features.faq1_q", "Is Tundo free to use?"),
              L("features.faq1_a", "Creating an account and posting tasks is free. Tundo charges a small service fee on paid "
                                   "tasks when payment is processed in-app.")),
         item(L("features.faq2_q", "How do I know helpers are trustworthy?"),
              L("features.faq2_a", "Check their vouches (endorsements from neighbors), reviews from completed tasks, and "
                                   "verification badges. You can also message them before booking.")),
         item(L("features.faq3_q", "What kinds of tasks can I post?"),
              L("features.faq3_a", "Moving help, cleaning, yard work, pet care, handyman tasks, errands, tech help, tutoring, "
                                   "rides, and more. If it's legal and safe, you can probably find a neighbor to help.")),
         item(L("features.faq4_q", "How do payments work?"),
              L("features.faq4_a", "When you book a helper, Tundo stores a payment authorization on your saved payment method. "
                                   "The actual charge happens when you confirm the task is complete, then is credited to the "
                                   "helper.")),
         item(L("features.faq5_q", "What if something goes wrong?"),
              L("features.faq5_a", "Open a dispute within 72 hours of task completion. Tundo reviews evidence and can issue "
                                   "refunds, partial payments, or other resolutions."))});
}

} // namespace

// Everything except offer becomes "need". A further tab needs its own case here and in
// tabFromRawValue, or it would be written as "need" and read back as the wrong tab.
std::string_view FeaturesView::rawValue(Tab t) { return t == Tab::offer ? "offer" : "need"; }

// The reverse of rawValue for both tabs: need gives "need", and "need" gives need again. The
// comparison is exact, so "Offer" or an empty string gives no tab, and the choice of a fallback is
// left to the caller.
std::optional<FeaturesView::Tab> FeaturesView::tabFromRawValue(std::string_view raw) {
    if (raw == "need") return Tab::need;
    if (raw == "offer") return Tab::offer;
    return std::nullopt;
}

// Draws one tab as a capsule whose colours follow from comparing its value with the selected tab.
// As both buttons compare against the same state, exactly one of the two is highlighted.
View FeaturesView::tabButton(const LocalizedString& title, Tab value) {
    const bool selected = *tab == value;
    // The outline is drawn in both states, and takes the fill's colour when selected. Text,
    // padding and line width stay the same, so a button keeps its size when the selection changes.
    View label = Text(title)
                     .font(Font::subheadline)
                     .padding(Edges::horizontal, 14)
                     .padding(Edges::vertical, 7)
                     .background(Capsule().fill(selected ? tundoPrimary() : tundoSurface()))
                     .foregroundStyle(selected ? tundoOnPrimary() : tundoInk())
                     .overlay(Capsule().stroke(selected ? tundoPrimary() : tundoBorder(), 1));
    // The value is captured by copy because the action runs after this function has returned.
    // Assigning tab is the whole switch: body reads it on the next render, for the colours as well
    // as the list.
    return Button(label, [this, value] { tab = value; }).buttonStyle(ButtonStyle::plain);
}

// The labels carry their emoji inside the localized text, so a translation has to include it as
// well.
View FeaturesView::tabsSection() {
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                  {tabButton(L("features.tab.need_help", "🏠 I need help"), Tab::need),
                   tabButton(L("features.tab.want_to_help", "💪 I want to help"), Tab::offer)});
}

// Rebuilds the whole column on each render. Only the tab buttons and the list below them depend on
// the tab; the other sections come out the same every time.
View FeaturesView::body() {
    // The list gets a stack of its own because its items stand 12 points apart, while the sections
    // of the page stand 24 apart.
    View tabContent = VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                             {*tab == Tab::offer ? offerItems() : needItems()});
    // Dividers are children like the sections, so the 24 points apply on both sides of each: two
    // sections with a divider between them are 48 points apart, plus the line itself. The tab
    // buttons and their list have no divider between them and stay 24 apart.
    View column = VStack({.alignment = HorizontalAlignment::leading, .spacing = 24},
                         {heroSection(), Divider(), howItWorksSection(), Divider(), tabsSection(), tabContent, Divider(),
                          trustSection(), Divider(), faqSection(), Spacer(8)})
                      .padding(Edges::vertical, 16)
                      .modifier(TundoPageGutter{});
    // The column scrolls as one piece, tab buttons included, while the title is handed to the
    // toolbar outside the scrolling part.
    return tundoToolbar(ScrollView(Axis::vertical, column, true), L("features.title", "Features"));
}

} // namespace tundo
