/*
 * Turns each suggestion into a row, with title and poster on the left and price on the right, and
 * wraps the row in a link to that task's detail route. A poster or price that is absent drops out
 * of the row, while an absent title leaves a dash.
 */
#include "Tundo/TaskDetail/TaskBundleSection.h"

#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View TaskBundleSection::row(const BundleSuggestionItem& item) {
    // Each flag covers two nested optionals, the record and the field in it, so the closures below
    // can dereference both without testing again.
    const bool hasPoster = item.postedBy && item.postedBy->displayName;
    const bool hasPrice = item.comp && item.comp->amount;
    View label =
        HStack({.alignment = VerticalAlignment::center},
               {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                       {Text(item.title.value_or("\u2014")).font(Font::subheadline).bold().lineLimit(1),
                        when(hasPoster,
                             [&] {
                                 return Text(L("task.by", "by %@", *item.postedBy->displayName))
                                     .font(Font::caption)
                                     .foregroundStyle(tundoInkSoft());
                             })}),
                Spacer(),
                when(hasPrice, [&] {
                    // An amount without a currency is taken as Canadian dollars: 45 reads "$45
                    // CAD".
                    return Text(TaskDetailFormatting::formatMoney(*item.comp->amount, item.comp->currency.value_or("CAD")))
                        .font(Font::caption)
                        .bold()
                        .foregroundStyle(tundoSuccess());
                })})
            .padding(10)
            .background(RoundedRectangle(10, RoundedCornerStyle::continuous).fill(tundoSurface()))
            .overlay(RoundedRectangle(10, RoundedCornerStyle::continuous).stroke(tundoBorder(), 1));
    return NavigationLink(Route::taskDetail(item.id.value_or("")), label).buttonStyle(ButtonStyle::plain);
}

View TaskBundleSection::body() const {
    // Leaves before the heading is built, so an empty list does not show a title with nothing
    // under it.
    if (suggestions.empty()) return View();
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(L("task.similar_nearby", "Similar nearby tasks")).font(Font::headline),
                   ForEachIndexed(suggestions, [](int, const BundleSuggestionItem& item) { return row(item); })});
}

} // namespace tundo
