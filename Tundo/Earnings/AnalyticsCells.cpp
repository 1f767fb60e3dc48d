/*
 * Formats money and percentages and wraps them in small themed views. Money texts are made first,
 * with moneyCurrency choosing the code, and then passed as finished strings to the tiles and rows.
 */
#include "Tundo/Earnings/AnalyticsCells.h"

#include "Tundo/Components/FinancialStatCell.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo::analytics_cells {

using namespace platform::ui;

// Only an absent currency is replaced; an empty string passes through unchanged.
std::string moneyCurrency(const std::optional<std::string>& currency) {
    return currency.value_or(TaskDetailFormatting::defaultCurrency);
}

// An absent amount gives the same text as a real zero.
std::string money(std::optional<double> amount, const std::string& currency) {
    return TaskDetailFormatting::formatMoney(amount.value_or(0), currency);
}

View heading(const LocalizedString& text) { return Text(text).font(Font::headline).foregroundColor(tundoInk()); }

View subheading(const LocalizedString& text) {
    return Text(text).font(Font::subheadline.bold()).foregroundColor(tundoInk()).padding(Edges::top, 4);
}

View bigStat(const LocalizedString& title, const std::string& value) {
    return FinancialStatCell(title.resolve(), value, HorizontalAlignment::leading);
}

// The rate is scaled here, so 0.25 is formatted as 25; a caller that passes 25 would get 2500.
View percentStat(const LocalizedString& title, double rate) {
    return FinancialStatCell(title.resolve(), TaskDetailFormatting::formatPercent(rate * 100, 0), HorizontalAlignment::leading,
                             tundoPrimary());
}

// The first 10 separates columns, the second rows.
View adaptiveGrid(double minimum, std::vector<View> cells) {
    return LazyVGrid({GridItem::adaptive(minimum).withSpacing(10)}, {.spacing = 10}, std::move(cells));
}

View currencyRow(const std::optional<std::string>& code, const std::string& amount, const Color& amountColor) {
    return HStack({Text(code.value_or("—")).font(Font::caption).foregroundColor(tundoInk()), Spacer(),
                   Text(amount).font(Font::caption.bold()).foregroundColor(amountColor)})
        .padding(Edges::vertical, 4);
}

} // namespace tundo::analytics_cells
