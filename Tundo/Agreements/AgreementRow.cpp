/*
 * Turns one agreement record into a list card. body() asks title(), placeLine(), nameLine() and
 * compensation() for their texts, and leaves out the place, name, price or pill when there is
 * nothing to show. Each of these helpers goes through a fixed order of sources and takes the first
 * that fits, so reordering the tests changes what the user reads. They only read the record and
 * keep nothing between calls.
 */
#include "Tundo/Agreements/AgreementRow.h"

#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Assistant/StatusPill.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tundo {

using namespace platform::ui;

namespace {

// Entries are in the form localizedCategory() normalises to, lower case with underscores. A
// category not listed is shown as stored, without a translation being looked up.
constexpr std::array<std::string_view, 15> kCategoryKeys{"assembly", "cleaning",  "cooking", "delivery", "errands",
                                                         "handyman", "home_repairs", "instant_invoices", "moving", "other",
                                                         "pet_care", "rides",     "tech_help", "tutoring", "yard_work"};

bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

} // namespace

std::string AgreementRow::localizedCategory(const std::string& category) {
    std::string key = lowercased(trimmingSpacesAndTabs(category));
    // "Pet Care" is by now "pet care" and becomes pet_care, which makes the lookup key
    // category_pet_care.
    std::replace(key.begin(), key.end(), ' ', '_');
    if (std::find(kCategoryKeys.begin(), kCategoryKeys.end(), key) != kCategoryKeys.end()) {
        const std::string lookupKey = "category_" + key;
        const std::string text = LKey(lookupKey).resolve();
        // Getting the key itself back is taken as no translation, so the stored text is shown
        // instead of category_pet_care.
        if (text != lookupKey) return text;
    }
    return category;
}

std::string AgreementRow::title() const {
    // The nested task's title comes before the flat taskTitle; the localised fallback needs both
    // to be unset.
    if (agreement.task && agreement.task->title) return *agreement.task->title;
    if (agreement.taskTitle) return *agreement.taskTitle;
    return L("agreements.row.untitled", "Agreement").resolve();
}

std::string AgreementRow::placeLine() const {
    // Category and city are chosen independently, so the line can pair a category from the nested
    // task with a city from the agreement's own fields.
    const std::optional<std::string> category = agreement.task && agreement.task->category ? agreement.task->category : agreement.taskCategory;
    const std::optional<std::string> city = agreement.task && agreement.task->city ? agreement.task->city : agreement.taskCity;
    std::string line;
    if (nonEmpty(category)) line = localizedCategory(*category);
    // The bullet is added only after a category, so a city on its own has no leading separator.
    if (nonEmpty(city)) line += (line.empty() ? "" : " \u2022 ") + *city;
    return line;
}

std::optional<std::string> AgreementRow::nameLine() const {
    // The order is the priority: otherUserName, then the client, then the helper, with a display
    // name before a username. Empty strings are passed over like absent ones.
    const std::optional<std::string> candidates[] = {
        agreement.otherUserName,
        agreement.client ? agreement.client->displayName : std::nullopt,
        agreement.client ? agreement.client->username : std::nullopt,
        agreement.helper ? agreement.helper->displayName : std::nullopt,
        agreement.helper ? agreement.helper->username : std::nullopt,
    };
    for (const auto& name : candidates)
        if (nonEmpty(name)) return name;
    return std::nullopt;
}

std::optional<std::string> AgreementRow::compensation() const {
    const std::optional<TaskComp> comp = agreement.terms ? agreement.terms->comp : std::nullopt;
    const std::string currency = comp && comp->currency ? *comp->currency : std::string("CAD");
    auto credits = [](std::int64_t n) { return L("agreements.credits_amount", "%lld credits", n).resolve(); };
    // Settled values come before agreed ones of the same kind, and money before credits: a
    // finalPrice of 80 is shown even if the terms say 100, and a terms amount still wins over
    // finalCredits.
    if (agreement.finalPrice) return TaskDetailFormatting::formatMoney(*agreement.finalPrice, currency);
    if (comp && comp->amount) return TaskDetailFormatting::formatMoney(*comp->amount, currency);
    if (agreement.finalCredits) return credits(*agreement.finalCredits);
    if (!agreement.terms) return std::nullopt;
    if (comp && comp->credits) return credits(*comp->credits);
    if (comp && comp->budget) {
        const TaskBudget& budget = *comp->budget;
        const std::string budgetCurrency = budget.currency.value_or("CAD");
        auto money = [&](double amount) { return TaskDetailFormatting::formatMoney(amount, budgetCurrency); };
        // With 50 and 80 the text is a range joined by an en dash; 50 alone is followed by a plus
        // sign, and 80 alone takes the "Up to" wording.
        if (budget.min && budget.max) return money(*budget.min) + "\u2013" + money(*budget.max);
        if (budget.min) return money(*budget.min) + "+";
        if (budget.max) return L("agreements.up_to", "Up to %@", money(*budget.max)).resolve();
    }
    if (comp && nonEmpty(comp->trade)) return L("agreements.comp.trade", "Trade").resolve();
    return std::nullopt;
}

View AgreementRow::body() const {
    const std::string status = agreement.status.value_or("");
    const std::string place = placeLine();
    const std::optional<std::string> name = nameLine();
    const std::optional<std::string> price = compensation();
    auto caption = [](const std::string& text) { return Text(text).font(Font::caption).foregroundStyle(tundoInkSoft()).lineLimit(1); };
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {HStack({Text(title()).font(Font::headline.weighted(FontWeight::heavy)).foregroundStyle(tundoInk()).lineLimit(1),
                           Spacer(),
                           when(!status.empty(), [&] { return StatusPill{status, StatusFormatting::label(status)}; })}),
                   when(!place.empty(), [&] { return caption(place); }), when(name.has_value(), [&] { return caption(*name); }),
                   when(price.has_value(), [&] {
                       return Text(*price).font(Font::caption.weighted(FontWeight::black)).foregroundStyle(tundoPrimary());
                   })})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
}

} // namespace tundo
