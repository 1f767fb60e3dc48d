// The directory's filter sheet: every control is bound straight to the
// directory's state, so the list behind it changes as the user taps; Apply
// closes it and reloads from the first page, Reset restores the defaults.

#include "Tundo/Helpers/HelperListView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View HelperListView::filterSheet(const Model& m) {
    std::vector<View> skills;
    // The stored skill name is used for the selection test, the toggle and the accessibility
    // identifier; only the label is localized, so a change of language does not disturb the
    // selection.
    for (const auto& skill : HelperListViewModel::filterSkills) {
        const bool selected = m->selectedSkills->contains(skill);
        View label = HStack({Text(localizedTaskCategory(skill)).foregroundColor(tundoInk()), Spacer(),
                             when(selected, [] {
                                 return SystemImage("checkmark").foregroundColor(tundoPrimary()).accessibilityLabel(L("common.selected", "Selected"));
                             })});
        // The button runs after the loop has ended, so it captures both the model pointer and the
        // skill by value.
        skills.push_back(Button(label, [m, skill] { m->toggleSkill(skill); }).accessibilityIdentifier(skill));
    }

    // Zero is the "no minimum" position of the slider, which moves from 0 to 5 in steps of 0.5: 0
    // reads "Any", and 3.5 reads "3.5 stars".
    const double rating = *m->minRating;
    View ratingValue = (rating > 0 ? Text(L("helpers.stars_fmt", "%.1f stars", rating)) : Text(L("common.any", "Any"))).foregroundColor(tundoInkSoft());
    View ratingRow = VStack({.alignment = HorizontalAlignment::leading},
                            {HStack({Text(L("helpers.at_least", "At least")), Spacer(), ratingValue}),
                             Slider(bind(m, &HelperListViewModel::minRating), 0, 5, 0.5).accessibilityIdentifier("helpers.rating_slider")});

    // The tags are the values bound to maxDistanceKm: "Any" is 0, and the other rows carry their
    // own kilometres, so "5 km" is 5. A new distance needs only another number in the loop.
    std::vector<View> distances{Text(L("common.any", "Any")).tag(0)};
    for (int km : {1, 3, 5, 10, 25}) distances.push_back(Text(L("helpers.distance_km", "%lld km", km)).tag(km));
    View distance = Picker(L("helpers.distance", "Distance"), bind(m, &HelperListViewModel::maxDistanceKm), std::move(distances));

    std::vector<View> orders;
    for (auto option : HelperListViewModel::allSortOptions) orders.push_back(Text(HelperListViewModel::title(option)).tag(option));
    View sort = Picker(L("helpers.sort", "Sort"), bind(m, &HelperListViewModel::sortBy), std::move(orders))
                    .pickerStyle(PickerStyle::inlined)
                    .labelsHidden();

    // The sheet is closed first, so it does not wait for the reload. The inner task captures the
    // model itself, because it can still be running once the sheet and its closures are gone.
    auto apply = [this, m] {
        m->filterSheetOpen = false;
        runTask([m] { return m->restart(); });
    };
    return Form({Section(L("helpers.filter_skills", "Skills"), std::move(skills)), Section(L("helpers.filter_min_rating", "Minimum rating"), {ratingRow}),
                 Section(L("helpers.filter_max_distance", "Max distance"), {distance}), Section(L("helpers.sort_by", "Sort by"), {sort})})
        .navigationTitle(L("helpers.filters_title", "Filters"))
        .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
        .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.reset", "Reset"), [m] { m->resetFilters(); })},
                  ToolbarItem{ToolbarPlacement::topBarTrailing, Button(Text(L("common.apply", "Apply")).bold(), apply)}});
}

} // namespace tundo
