// The top of the home screen: the hero card with its greeting, quick-post
// field and shortcuts, the location pill of the bar, and the nudge to set a
// neighbourhood.

#include "Tundo/Home/HomeView.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {
// The quickDescription state ties the hero card together: the text field writes it through a
// binding, and postQuickTask() and the "Post a task" link hand it to Route::createTask(). The
// location pill reads localContextLabel, which applyLocalContext() sets and load() clears when the
// profile call fails, and compactLocationLabel() shortens it. The nudge banner leads to the same
// neighbourhood route as the pill, and closing it is recorded in nudgeDismissed. The button and
// submit closures hold this, so the HomeView has to exist for as long as they can run.
constexpr RoundedCornerStyle kContinuous = RoundedCornerStyle::continuous;
}

// Picks the first comma-separated piece that has any characters and trims it, so "Mission,
// Oakland" becomes "Mission". A null label, an empty one and a pick that trims to nothing give
// nullopt, which makes locationToolbarPill() show its prompt instead.
std::optional<std::string> HomeView::compactLocationLabel(const std::optional<std::string>& label) {
    if (!label || label->empty()) return std::nullopt;
    // These views point into the caller's string and copy nothing, so they hold only while label
    // does. The result is copied into a string of its own for that reason.
    std::string_view whole = *label;
    std::string_view first = whole;
    // The first non-empty piece between commas, else the whole label.
    std::size_t start = 0;
    bool found = false;
    // start may equal the size, as it does after a trailing comma; substr() accepts that position
    // and gives an empty piece, and the missing comma then ends the loop. With ",Austin" the first
    // piece is empty, start moves from 0 to 1, and the second pass takes "Austin".
    while (start <= whole.size()) {
        std::size_t comma = whole.find(',', start);
        std::string_view piece = whole.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (!piece.empty()) {
            first = piece;
            found = true;
            break;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // A label gets here only if it consists of commas alone: ",," yields three empty pieces and is
    // then kept whole.
    if (!found) first = whole;
    // Trimming follows the cut because a piece can carry spaces next to its comma, as "Mission"
    // does in "Mission , Oakland".
    std::string_view trimmed = trimmingSpacesAndTabs(first);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

void HomeView::postQuickTask() {
    // The keyboard's submit reaches this method even while the send button is hidden, so the blank
    // check has to be here as well as in heroCard().
    if (trimmingWhitespaceAndNewlines(*quickDescription).empty()) return;
    // The text goes on as typed; the trimmed form serves only for the check. The field is not
    // cleared here, so the description is still in quickDescription afterwards.
    pathHolder->push(Route::createTask(*quickDescription));
}

View HomeView::heroCard() {
    const std::string name = *userName;
    // userName is empty until a load has stored a name, and also when the profile has neither a
    // display name nor a username; the general welcome covers both.
    View greeting = name.empty() ? Text(L("home.welcome", "Welcome to Tundo")) : Text(L("home.greeting", "Hey, %@", name));
    // The same test as in postQuickTask(), so the button shows only when a tap on it would lead
    // somewhere. The two should change together.
    const bool canSend = !trimmingWhitespaceAndNewlines(*quickDescription).empty();
    View quickPost = HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                            {TextField(L("home.quick_post_placeholder", "Describe what you need help with..."), quickDescription.binding())
                                 .textFieldStyle(TextFieldStyle::plain)
                                 .foregroundStyle(tundoInk())
                                 .submitLabel(SubmitLabel::go)
                                 .onSubmit([this] { postQuickTask(); }),
                             when(canSend, [this] {
                                 return Button(SystemImage("paperplane.fill").font(Font::system(16, FontWeight::heavy)).foregroundStyle(tundoPrimary()),
                                               [this] { postQuickTask(); })
                                     .buttonStyle(ButtonStyle::plain)
                                     .accessibilityLabel(L("home.post_task_cd", "Post task"));
                             })})
                         .padding(Edges::horizontal, 14)
                         .padding(Edges::vertical, 10)
                         .background(ShapeStyle(tundoSurface()), RoundedRectangle(14, kContinuous));
    const ShapeValue shortcutShape = RoundedRectangle(12, kContinuous);
    // Unlike the send button, this link has no blank check and opens the task form with an empty
    // description too. Its route takes the text as it is when the card is built, while the
    // closures above read the state when they run.
    View postTask = NavigationLink(Route::createTask(*quickDescription),
                                   Text(L("home.post_task", "Post a task"))
                                       .font(Font::subheadline.weighted(FontWeight::black))
                                       .foregroundStyle(tundoOnPrimary())
                                       .frame({.maxWidth = infinity})
                                       .padding(Edges::vertical, 10)
                                       .background(ShapeStyle(tundoPrimary()), shortcutShape))
                        .buttonStyle(ButtonStyle::plain);
    View myTasks = NavigationLink(Route::myTasks(), Text(L("home.my_tasks", "My tasks"))
                                                        .font(Font::subheadline.weighted(FontWeight::heavy))
                                                        .foregroundStyle(tundoPrimary())
                                                        .frame({.maxWidth = infinity})
                                                        .padding(Edges::vertical, 10)
                                                        .overlay(shortcutShape.stroke(tundoPrimary(), 1)))
                       .buttonStyle(ButtonStyle::plain);
    // One shape serves both the fill and the outline, so the border follows the card's corners.
    const ShapeValue card = RoundedRectangle(12, kContinuous);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                          {greeting.font(Font::title3).bold().foregroundStyle(tundoInk()),
                           Text(L("home.hero_subtitle", "Post something new or jump back into the work already moving."))
                               .font(Font::caption)
                               .foregroundStyle(tundoInkSoft())}),
                   quickPost, HStack({.alignment = VerticalAlignment::center, .spacing = 10}, {postTask, myTasks})})
        .padding(12)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(tundoSurfaceVariant()), card)
        .overlay(card.stroke(tundoPrimary().opacity(0.24), 1));
}

View HomeView::locationToolbarPill() {
    // The shortened label is used for the visible text and the spoken one alike, so both name the
    // same place.
    const auto compact = compactLocationLabel(*localContextLabel);
    View text = compact ? Text(*compact) : Text(L("home.topbar_set_location", "Set location"));
    // The pill is at most 150 wide and its text is held to one line, so a long place name is cut
    // at its end rather than widening the bar.
    View label = HStack({.alignment = VerticalAlignment::center, .spacing = 4},
                        {SystemImage("location.fill")
                             .font(Font::system(13, FontWeight::heavy))
                             .foregroundStyle(tundoPrimary())
                             .accessibilityHidden(),
                         text.font(Font::footnote.weighted(FontWeight::heavy))
                             .foregroundStyle(tundoInk())
                             .lineLimit(1)
                             .truncationMode(TruncationMode::tail)})
                     .frame({.maxWidth = 150});
    // The spoken label replaces the bare place name with a phrase that also says it can be
    // changed, or asks for a place when none is known.
    return NavigationLink(Route::neighborhood(), label)
        .buttonStyle(ButtonStyle::plain)
        .accessibilityLabel(compact ? L("home.local_context_accessibility", "Local context: %@. Change", *compact)
                                    : L("home.local_context_missing_accessibility", "Set your local context"));
}

// This draws the banner without checking whether it is due; the close button only sets
// nudgeDismissed, so leaving the banner out afterwards is up to the code that calls this.
View HomeView::neighborhoodNudgeBanner() {
    const ShapeValue shape = RoundedRectangle(16, kContinuous);
    return HStack({.alignment = VerticalAlignment::top, .spacing = 10},
                  {SystemImage("location.fill").font(Font::system(16, FontWeight::heavy)).foregroundStyle(tundoPrimary()).accessibilityHidden(),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                          {Text(L("home.local_context_missing", "Set your local context")).font(Font::subheadline).bold().foregroundStyle(tundoInk()),
                           Text(L("home.local_context_missing_subtitle", "Choose a neighborhood or city so Home knows what nearby means."))
                               .font(Font::caption)
                               .foregroundStyle(tundoInkSoft()),
                           NavigationLink(Route::neighborhood(),
                                          Text(L("home.set_neighborhood_cta", "Set Neighborhood")).font(Font::caption).bold())
                               .buttonStyle(ButtonStyle::borderedProminent)}),
                   Spacer(8),
                   Button(SystemImage("xmark").font(Font::caption).bold().foregroundStyle(tundoInkSoft()), [this] { nudgeDismissed = true; })
                       .accessibilityLabel(L("common.dismiss", "Dismiss"))})
        .padding(14)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(tundoPrimary().opacity(0.12)), shape)
        .overlay(shape.stroke(tundoPrimary().opacity(0.28), 1));
}

} // namespace tundo
