// The home screen's task pieces: the section header every titled section
// uses, the available-tasks carousel and its cards, the active tasks, the
// task row, the error card and their text rules.

#include "Tundo/Home/HomeView.h"
#include "Platform/Config/AppResources.h"
#include "Tundo/Home/HomeLayout.h"

#include "Tundo/Components/CategoryPalette.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace tundo {

using namespace platform::ui;

namespace {

constexpr RoundedCornerStyle kContinuous = RoundedCornerStyle::continuous;

// Gives the one colour that sectionHeader uses for both the bar and the link, so the two match.
Color accentColor(HomeView::SectionAccent accent) {
    switch (accent) {
    case HomeView::SectionAccent::primary: return tundoPrimary();
    case HomeView::SectionAccent::accent: return tundoAccent();
    case HomeView::SectionAccent::reward: return tundoRewardDeep();
    }
    // Reached only by a value that matches none of the cases; it keeps the function returning a
    // colour on every path.
    return tundoPrimary();
}

// The two calls differ in argument type: nullopt for a task without a category, otherwise a view
// into the caller's string, which outlives the call.
LinearGradient gradientOf(const std::optional<std::string>& category) {
    if (!category) return CategoryPalette::gradient(std::nullopt);
    return CategoryPalette::gradient(std::string_view(*category));
}

std::string money(double amount, const std::string& code) { return TaskDetailFormatting::formatMoney(amount, code); }

// The card's picture for the categories that have artwork.
std::optional<std::string> artworkAsset(const std::optional<std::string>& category) {
    // The lookup is exact, so "Moving" matches and "moving" does not. "Handyman" and "Home
    // Repairs" share a picture. The map is built on the first call and reused.
    static const std::map<std::string, std::string> assets{{"Assembly", "cat_assembly"}, {"Errands", "cat_errands"},
                                                           {"Handyman", "cat_handyman"}, {"Home Repairs", "cat_handyman"},
                                                           {"Moving", "cat_moving"},     {"Pet Care", "cat_pet"},
                                                           {"Tutoring", "cat_tutoring"}};
    // No category and a category without artwork give the same answer, and availableTaskCard meets
    // both with the emoji.
    if (!category) return std::nullopt;
    auto it = assets.find(*category);
    if (it == assets.end()) return std::nullopt;
    return it->second;
}

// Spoken in place of a picture: "Moving category" for a moving task, "Task category" for one
// without a category.
LocalizedString categoryAccessibility(const std::optional<std::string>& category) {
    return L("home.task_category_label", "%@ category", category.value_or("Task"));
}

// A task without an id gives an empty string, which goes into the route as it is.
std::string taskIdOf(const TaskDocument& task) { return task.id.value_or(""); }

// Whether the deployment bundles the artwork: "<name>.png" in the images
// folder of the resources the front-end draws from.
bool artworkIsBundled(const std::string& asset) {
    // Asked for every card at every render; the bundle does not change.
    static std::map<std::filesystem::path, bool> known;
    // The full path is the key, not the asset name, so an answer found under one resources folder
    // is not reused for another. Nothing locks the map, so calls have to come one at a time.
    const auto file = platform::AppResources::directory() / "images" / (asset + ".png");
    auto found = known.find(file);
    if (found == known.end()) {
        // With an error code is_regular_file reports failure by returning false instead of
        // throwing, so a folder that cannot be read counts as missing artwork and does not break
        // the render.
        std::error_code ec;
        // A negative answer is kept too: a picture added while the program runs is not noticed
        // once its path has been asked for.
        found = known.emplace(file, std::filesystem::is_regular_file(file, ec)).first;
    }
    return found->second;
}

} // namespace

// The first form that fits wins, in this order: hourly rate, budget range, flat amount, trade. An
// absent comp, or one that fits none of them, gives an empty string.
std::string HomeView::budgetLabel(const std::optional<TaskComp>& comp) {
    if (!comp) return {};
    const std::string code = comp->currency.value_or(TaskDetailFormatting::defaultCurrency);
    // Hourly pricing without an amount does not stop here; it falls through to the forms below.
    if (comp->pricingType == "hourly" && comp->amount) {
        const std::string rate = money(*comp->amount, code);
        // An amount of 25 gives the formatted 25 followed by "/hr". With a maxSpend of 200 the
        // capped form adds "max" and the formatted 200, in the same currency.
        if (!comp->maxSpend) return L("home.budget_hourly", "%@/hr", rate).resolve();
        return L("home.budget_hourly_capped", "%@/hr · max %@", rate, money(*comp->maxSpend, code)).resolve();
    }
    // The range hangs on its minimum: a budget with only a maximum is passed over, and the flat
    // amount is tried next.
    if (comp->budget && (comp->mode == "budget" || comp->mode == "paid") && comp->budget->min) {
        // The budget's own currency comes first, then the one of the whole comp, then the default
        // already folded into code.
        const std::string budgetCode = comp->budget->currency.value_or(code);
        const double min = *comp->budget->min;
        // Avoids a range with equal ends. A minimum of 50 with no maximum, or with a maximum of
        // 50, shows one amount; 50 and 80 show both with a dash between them.
        if (!comp->budget->max || *comp->budget->max == min) return money(min, budgetCode);
        return money(min, budgetCode) + "\u2013" + money(*comp->budget->max, budgetCode);
    }
    // Comes before the trade test, so a trade that also has an amount shows the money and not the
    // word.
    if (comp->amount) return money(*comp->amount, code);
    if (comp->mode == "trade") return L("home.budget_trade", "Trade").resolve();
    return {};
}

// Matches the exact category name, as the artwork table does. The result is never empty, because a
// missing or unknown category gets the general sign at the end, so callers can draw it unchecked.
std::string HomeView::categoryEmoji(const std::optional<std::string>& category) {
    static const std::map<std::string, std::string> emoji{
        {"Moving", "\U0001F69A"},     {"Cleaning", "\U0001F9F9"},  {"Tech Help", "\U0001F4BB"},    {"Pet Care", "\U0001F43E"},
        {"Handyman", "\U0001F527"},   {"Home Repairs", "\U0001F527"}, {"Smart Home", "\U0001F3E0"}, {"Delivery", "\U0001F4E6"},
        {"Gardening", "\U0001F331"},  {"Yard Work", "\U0001F331"}, {"Painting", "\U0001F3A8"},     {"Assembly", "\U0001FA9B"},
        {"Errands", "\U0001F6CD\uFE0F"}, {"Tutoring", "\U0001F4DA"}, {"Driving", "\U0001F697"},
    };
    if (category)
        if (auto it = emoji.find(*category); it != emoji.end()) return it->second;
    return "\u2728";
}

// Translates a category by a normalised key, so case and outer spaces do not matter: " Home
// Repairs " becomes "home repairs", then "home_repairs", which finds category_home_repairs. The
// emoji and artwork tables, in contrast, need the exact spelling.
std::string HomeView::localizedCategory(const std::string& category) {
    std::string normalized = lowercased(trimmingWhitespaceAndNewlines(category));
    // Runs after the trimming; the other way round, outer spaces would become underscores and the
    // lookup would miss.
    for (char& c : normalized)
        if (c == ' ') c = '_';
    static const std::map<std::string, std::pair<const char*, const char*>> names{
        {"assembly", {"category_assembly", "Assembly"}},   {"cleaning", {"category_cleaning", "Cleaning"}},
        {"delivery", {"category_delivery", "Delivery"}},   {"errands", {"category_errands", "Errands"}},
        {"handyman", {"category_handyman", "Handyman"}},   {"home_repairs", {"category_home_repairs", "Home repairs"}},
        {"moving", {"category_moving", "Moving"}},         {"pet_care", {"category_pet_care", "Pet care"}},
        {"tech_help", {"category_tech_help", "Tech help"}}, {"tutoring", {"category_tutoring", "Tutoring"}},
        {"yard_work", {"category_yard_work", "Yard work"}}, {"cooking", {"category_cooking", "Cooking"}},
        {"rides", {"category_rides", "Rides"}},           {"other", {"category_other", "Other"}},
    };
    auto it = names.find(normalized);
    // Hands back the text as it came, not the normalised form, so an unlisted "Smart Home" is
    // shown like that and not as "smart_home".
    if (it == names.end()) return category;
    return L(it->second.first, it->second.second).resolve();
}

// The subtitle and the destination are both optional and tested for presence only. Without a
// destination there is no link, and actionLabel is not used.
View HomeView::sectionHeader(const LocalizedString& title, const std::optional<Route>& destination,
                             const LocalizedString& actionLabel, const std::optional<std::string>& subtitle,
                             SectionAccent accent) {
    const Color color = accentColor(accent);
    // The bar grows with the text beside it: 36 high with a subtitle, 20 for the title alone.
    return HStack({.alignment = VerticalAlignment::center, .spacing = 10},
                  {Capsule().fill(color).frame({.width = 4, .height = subtitle ? 36.0 : 20.0}),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text(title)
                               .font(Font::headline.weighted(FontWeight::black))
                               .foregroundStyle(tundoInk())
                               .accessibilityAddTraits(AccessibilityTraits::isHeader),
                           when(subtitle.has_value(),
                                [&] {
                                    return Text(*subtitle)
                                        .font(Font::footnote.weighted(FontWeight::medium))
                                        .foregroundStyle(tundoInkSoft());
                                })}),
                   Spacer(),
                   when(destination.has_value(), [&] {
                       // Read with the section it opens: Home has several.
                       return NavigationLink(*destination,
                                             Text(actionLabel).font(Font::footnote.weighted(FontWeight::heavy)).foregroundStyle(color))
                           .accessibilityLabel(L("home.view_all_of", "%@: %@", actionLabel.resolve(), title.resolve()));
                   })});
}

// The card has a fixed size so that the carousel's cards line up: of the 208 in height the picture
// band takes 96, which leaves 112 for the text. Missing texts are replaced, not dropped, for the
// same reason.
View HomeView::availableTaskCard(const TaskDocument& task) {
    View picture;
    auto asset = artworkAsset(task.category);
    // Artwork needs both an entry in the table and a file in the bundle. If either is absent the
    // emoji takes its place, so a deployment without images still gets a full card.
    if (asset && artworkIsBundled(*asset)) {
        picture = AssetImage(*asset).resizable().scaledToFill();
    } else {
        picture = Text(categoryEmoji(task.category)).font(Font::system(42));
    }
    // An empty category counts as none here, so it produces no blank chip and the picture keeps
    // its spoken label.
    const bool hasChip = task.category && !task.category->empty();
    // The chip names the category; the picture says it again only without one.
    picture = hasChip ? picture.accessibilityHidden() : picture.accessibilityLabel(categoryAccessibility(task.category));
    std::string area;
    // The approximate area comes first and the city is used when that is absent. taskListRow asks
    // in the opposite order.
    if (task.location && task.location->approxArea) area = *task.location->approxArea;
    else area = task.city.value_or("");
    // A single space keeps the last line in the layout when the place is unknown.
    if (area.empty()) area = " ";
    const bool hasTitle = task.title && !task.title->empty();
    const ShapeValue shape = RoundedRectangle(16, kContinuous);
    // The artwork is scaled to fill and can exceed the band, so the clipping has to come after the
    // frame that sets the height to 96.
    View band = ZStack({View(gradientOf(task.category)), picture}).frame({.maxWidth = infinity}).frame({.height = 96}).clipped();
    View text = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                       {HStack({.alignment = VerticalAlignment::center},
                               {when(hasChip,
                                     [&] {
                                         return Text(localizedCategory(*task.category)).font(Font::caption2).bold().foregroundStyle(tundoPrimary());
                                     }),
                                Spacer(), Text(budgetLabel(task.comp)).font(Font::caption).bold().foregroundStyle(tundoInk())}),
                        Text(hasTitle ? *task.title : std::string("\u2014"))
                            .font(Font::subheadline)
                            .bold()
                            .foregroundStyle(tundoInk())
                            .lineLimit(2, 2),
                        Spacer(0), Text(area).font(Font::caption2).foregroundStyle(tundoInkSoft()).lineLimit(1)})
                    .padding(12)
                    .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    // The zero spacing matters: the band sits directly on the text, and the two heights add up to
    // the frame.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, {band, text})
        .frame({.width = 220, .height = 208, .alignment = Alignment::top})
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.stroke(tundoBorder(), 1))
        .modifier(TundoElevation{});
}

// Without a local label there is no subtitle at all, unlike the helper and nearby sections, which
// have a general one, and the header takes its lower form. scrollingContent calls this only when
// recentTasks has entries.
View HomeView::availableTasksCarousel() {
    const auto label = *localContextLabel;
    std::optional<std::string> subtitle;
    if (label) subtitle = L("home.section_available_tasks_local_subtitle", "Showing work near %@.", *label).resolve();
    View cards = HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                        {ForEach(*recentTasks, &TaskDocument::id, [this](const TaskDocument& task) {
                            return NavigationLink(Route::taskDetail(taskIdOf(task)), availableTaskCard(task))
                                .buttonStyle(ButtonStyle::plain);
                        })})
                     .padding(Edges::horizontal, gutter);
    // The header gets its gutter here, while the cards had theirs applied inside the scrolled
    // content. Padding the scroller instead would cut the cards off at the gutter.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {sectionHeader(L("home.section_available_tasks", "Available tasks"), Route::tasks(2, std::nullopt),
                                 LKey("View all"), subtitle, SectionAccent::primary)
                       .padding(Edges::horizontal, gutter),
                   homeHorizontalScroller(cards)});
}

// Shared by the nearby list, which passes true for showComp, and the active list, which passes
// false to leave the budget out.
View HomeView::taskListRow(const TaskDocument& task, bool showComp) {
    std::optional<std::string> place;
    // An empty city does not count, so the approximate area gets its turn. When both are empty or
    // absent, place stays unset and the line ends without a dot.
    if (task.city && !task.city->empty()) place = task.city;
    else if (task.location && task.location->approxArea && !task.location->approxArea->empty()) place = task.location->approxArea;
    const bool hasTitle = task.title && !task.title->empty();
    const ShapeValue shape = RoundedRectangle(16, kContinuous);
    // The second line names the category; the picture says it only without one.
    View emoji = Text(categoryEmoji(task.category)).font(Font::title3);
    emoji = task.category ? emoji.accessibilityHidden() : emoji.accessibilityLabel(categoryAccessibility(task.category));
    View badge = ZStack({View(gradientOf(task.category)), emoji})
                     .frame({.width = 44, .height = 44})
                     .clipShape(RoundedRectangle(12, kContinuous));
    View title = hasTitle ? Text(*task.title) : Text(L("home.untitled_task", "Untitled task"));
    // Label and colour are both derived from the raw status text, so they cannot disagree. A task
    // without a status has only the title on this line.
    View firstLine = HStack(
        {title.font(Font::subheadline).bold().foregroundStyle(tundoInk()).lineLimit(2), Spacer(),
         when(task.status.has_value(), [&] {
             return Text(StatusFormatting::label(std::string_view(*task.status)))
                 .font(Font::caption2.weighted(FontWeight::heavy))
                 .foregroundStyle(tundoTaskStatusColor(std::string_view(*task.status)));
         })});
    View secondLine = HStack(
        {.alignment = VerticalAlignment::center, .spacing = 6},
        {when(task.category.has_value(),
              [&] {
                  return Text(localizedCategory(*task.category)).font(Font::caption.weighted(FontWeight::heavy)).foregroundStyle(tundoPrimary());
              }),
         when(showComp,
              [&] { return Text(budgetLabel(task.comp)).font(Font::caption.weighted(FontWeight::heavy)).foregroundStyle(tundoInk()); }),
         when(place.has_value(), [&] {
             // The dot only parts the line for the eye.
             return Text("\u00B7 " + *place).font(Font::caption).foregroundStyle(tundoInkSoft()).accessibilityLabel(*place);
         })});
    // Top alignment keeps the badge level with the first line when the title wraps to its second.
    return HStack({.alignment = VerticalAlignment::top, .spacing = 12},
                  {badge, VStack({.alignment = HorizontalAlignment::leading, .spacing = 4}, {firstLine, secondLine})})
        .padding(14)
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.stroke(tundoBorder(), 1))
        .modifier(TundoElevation{});
}

// Unlike the sections that return loose elements, this one returns a finished stack with its own
// spacing of 12; scrollingContent passes it to column as a single element.
View HomeView::activeSection() {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                  {sectionHeader(L("home.section_active", "Active right now"), Route::myTasks(), LKey("View all"),
                                 L("home.section_active_subtitle", "Tasks you're working on.").resolve(), SectionAccent::accent)
                       .padding(Edges::horizontal, gutter),
                   ForEach(*activeItems, &TaskDocument::id, [this](const TaskDocument& task) {
                       return NavigationLink(Route::taskDetail(taskIdOf(task)), taskListRow(task, false))
                           .buttonStyle(ButtonStyle::plain)
                           .padding(Edges::horizontal, gutter);
                   })});
}

// The small form of the error, placed at the top of the page when the full-screen form does not
// apply. Retry goes through startLoad, like the page's timer. The button's lambda holds a plain
// this, so the HomeView has to be alive when it is tapped.
View HomeView::errorCard(const std::string& message) {
    return HStack({.alignment = VerticalAlignment::top, .spacing = 8},
                  {SystemImage("exclamationmark.triangle.fill")
                       .foregroundStyle(tundoWarning())
                       .accessibilityLabel(L("common.warning", "Warning")),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                          {Text(message).font(Font::caption).foregroundStyle(Color::primary),
                           Button(L("common.retry", "Retry"), [this] { startLoad(); })
                               .buttonStyle(ButtonStyle::bordered)
                               .controlSize(ControlSize::small)})})
        .padding(12)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(tundoWarning().opacity(0.12)), RoundedRectangle(10, kContinuous));
}

} // namespace tundo
