/*
 * Draws one task as a card from three parts: the emoji tile, a leading column of texts and a
 * trailing column for the price and the urgent badge. body() puts them together and asks the
 * helpers for the pieces that may be missing, so an absent field leaves no empty label behind.
 * Wording comes from the shared formatting functions and colours from the theme, which keeps rows
 * in step with the other screens that use them.
 */
#include "Tundo/Tasks/TaskRowView.h"

#include "Tundo/Components/CategoryPalette.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"

#include <array>
#include <utility>

namespace tundo {

using namespace platform::ui;

std::string TaskRowView::categoryEmoji(const std::optional<std::string>& category) {
    // Keyed by display name, with case and spaces as written: "Yard Work" finds its emoji, while
    // "yard_work" falls through to the sparkles. Several names share one emoji.
    static const std::array<std::pair<const char*, const char*>, 16> table{{
        {"Moving", "\U0001F69A"},
        {"Cleaning", "\U0001F9F9"},
        {"Tech Help", "\U0001F4BB"},
        {"Pet Care", "\U0001F43E"},
        {"Handyman", "\U0001F527"},
        {"Home Repairs", "\U0001F527"},
        {"Smart Home", "\U0001F3E0"},
        {"Delivery", "\U0001F4E6"},
        {"Gardening", "\U0001F331"},
        {"Yard Work", "\U0001F331"},
        {"Painting", "\U0001F3A8"},
        {"Assembly", "\U0001FA9B"},
        {"Errands", "\U0001F6CD\uFE0F"},
        {"Tutoring", "\U0001F4DA"},
        {"Driving", "\U0001F697"},
        {"Rides", "\U0001F697"},
    }};
    if (category)
        for (const auto& [name, emoji] : table)
            if (*category == name) return emoji;
    return "\u2728";
}

std::string TaskRowView::localizedCategory(const std::string& raw) { return localizedTaskCategory(raw); }

namespace {

// One status colour serves twice, in full for the text and at 15% for the capsule behind it, so
// the two can't drift apart.
View statusPill(const std::string& status) {
    const Color color = tundoTaskStatusColor(status);
    return Text(TaskDetailFormatting::statusLabel(status))
        .font(Font::caption2.weighted(FontWeight::black))
        .padding(EdgeInsets{2, 8, 2, 8})
        .background(ShapeStyle(color.opacity(0.15)), Capsule(RoundedCornerStyle::continuous))
        .foregroundColor(color);
}

// A budget without one amount still has a price: its range, as the task's
// own page and Home read it, so a row does not look like unpaid work.
bool isBudgetRange(const TaskComp& comp) {
    // With mode "budget", no amount and only a minimum of 50 this is true; one end of the range is
    // enough. Once an amount is set it is false, and the amount is shown instead.
    return !comp.amount && comp.mode == "budget" && comp.budget && (comp.budget->min || comp.budget->max);
}

// The range has to be tested first: it has no amount, so the check after it would give no price at
// all.
std::optional<View> price(const TaskDocument& task) {
    if (task.comp && isBudgetRange(*task.comp))
        return Text(TaskDetailFormatting::compensationLabel(task))
            .font(Font::textStyle(TextStyle::subheadline, FontDesign::rounded).weighted(FontWeight::black).monospacedDigit())
            .foregroundColor(tundoInk());
    if (!task.comp || !task.comp->amount) return std::nullopt;
    const TaskComp& comp = *task.comp;
    // Hourly pay uses the longer label from the formatter in the smaller subheadline size; other
    // pay is the bare amount in headline size, in the default currency when the task names none.
    View text = comp.pricingType == "hourly"
                    ? Text(TaskDetailFormatting::compensationLabel(task))
                          .font(Font::textStyle(TextStyle::subheadline, FontDesign::rounded).weighted(FontWeight::black).monospacedDigit())
                    : Text(TaskDetailFormatting::formatMoney(*comp.amount, comp.currency.value_or(TaskDetailFormatting::defaultCurrency)))
                          .font(Font::textStyle(TextStyle::headline, FontDesign::rounded).weighted(FontWeight::black).monospacedDigit());
    return text.foregroundColor(tundoInk());
}

} // namespace

View TaskRowView::body() const {
    std::optional<std::string_view> category;
    if (task.category) category = *task.category;
    // The emoji lies over the gradient because later children of a ZStack are drawn on top; the
    // clip then rounds the corners of both.
    View tile = ZStack({Rectangle().fill(ShapeStyle(CategoryPalette::gradient(category))),
                        Text(categoryEmoji(task.category)).font(Font::system(22))})
                    .frame({.width = 48, .height = 48})
                    .clipShape(RoundedRectangle(12, RoundedCornerStyle::continuous));

    View title = (task.title ? Text(*task.title) : Text(L("task.untitled", "Untitled")))
                     .font(Font::headline.weighted(FontWeight::heavy))
                     .foregroundColor(tundoInk())
                     .lineLimit(2);
    // An empty category or city counts as absent, so neither leaves a stray space or dot.
    const bool hasCategory = task.category && !task.category->empty();
    const bool hasCity = task.city && !task.city->empty();
    // The category and the city as one text: a narrow row wraps it between
    // words, never inside one.
    std::optional<View> place;
    auto append = [&place](View part) { place = place ? *place + part : std::move(part); };
    if (hasCategory)
        append(Text(localizedCategory(*task.category)).font(Font::caption.weighted(FontWeight::heavy)).foregroundColor(tundoPrimary()));
    if (hasCategory && hasCity) append(Text(std::string(" ")).font(Font::caption));
    if (hasCity) append(Text(L("\u00B7 %@", "\u00B7 %@", *task.city)).font(Font::caption).foregroundColor(tundoInkSoft()));
    View leading = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                          {title, place ? place->minimumScaleFactor(0.7) : View(EmptyView()), when(task.status.has_value(), [&] { return statusPill(*task.status); })});

    std::vector<View> trailingItems;
    if (auto shown = price(task)) trailingItems.push_back(*shown);
    // Comparing with true also covers an absent flag, which shows no badge.
    if (task.urgent == true)
        trailingItems.push_back(Text(L("task.urgent", "Urgent"))
                                    .font(Font::caption2.bold())
                                    .padding(EdgeInsets{2, 8, 2, 8})
                                    .background(ShapeStyle(tundoError().opacity(0.15)), Capsule(RoundedCornerStyle::continuous))
                                    .foregroundColor(tundoError()));
    View trailing = VStack({.alignment = HorizontalAlignment::trailing, .spacing = 4}, std::move(trailingItems));

    // The spacer takes the free width and so pushes the price column to the trailing edge, even
    // when that column is empty.
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12}, {tile, leading, Spacer(0), trailing})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 12});
}

} // namespace tundo
