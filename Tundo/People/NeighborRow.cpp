/*
 * Builds one neighbour's card: picture, name, place, skills, role chips and trust figures, all
 * inside a link to the profile. body() first gathers the optional parts into lists, leaving out
 * what is missing or zero, and then lays them out in one column. The helper and availability rules
 * come from NeighborsViewModel, so the chips follow its decisions.
 */
#include "Tundo/People/NeighborsView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"

#include <charconv>
#include <cmath>

namespace tundo {

using namespace platform::ui;

namespace {

// Joins with ", " between entries only: "Lisbon" and "Estremadura" give "Lisbon, Estremadura", one
// entry stands alone and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out;
}

View initialsCircle(const std::string& initial) {
    return ZStack({View(Circle()).foregroundColor(tundoSurfaceVariant()), Text(initial).font(Font::caption.bold())});
}

} // namespace

std::string NeighborRow::ratingText(double rating) {
    char buffer[64];
    // Fixed notation with one decimal turns 4.66 into "4.7" and 5 into "5.0". std::to_chars
    // ignores the locale, so the separator is always a point, and it writes no terminating zero,
    // so the string is built from the end pointer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, rating, std::chars_format::fixed, 1);
    return std::string(buffer, result.ptr);
}

// One colour serves both parts: full strength for the text and 15 percent opacity for the capsule
// behind it.
View NeighborRow::roleChip(const LocalizedString& text, const Color& color) {
    return Text(text)
        .font(Font::caption2.bold())
        .padding(EdgeInsets{2, 8, 2, 8})
        .background(Capsule(RoundedCornerStyle::continuous).fill(color.opacity(0.15)))
        .foregroundColor(color);
}

View NeighborRow::avatar() const {
    // Follows the same order as the name in body(), display name and then user name, so letter and
    // name agree. "U" stands in when both are absent.
    const std::string initial = user.displayName   ? std::string(firstCharacters(*user.displayName, 1))
                                : user.username    ? std::string(firstCharacters(*user.username, 1))
                                                   : std::string("U");
    return remoteImageFilling(user.photoUrl, {44, 44}, initialsCircle(initial)).frame({.width = 44, .height = 44}).clipShape(Circle());
}

View NeighborRow::body() const {
    // Either field may carry the identifier; id is preferred and userId is the fallback for the
    // profile link.
    const std::string id = user.id ? *user.id : user.userId ? *user.userId : std::string();
    std::vector<std::string> place;
    if (user.city) place.push_back(*user.city);
    if (user.region) place.push_back(*user.region);
    const std::string placeLine = joined(place);
    std::vector<std::string> skills;
    // At most the first three skills are taken, in the order received, and the line is further
    // limited to one row of text.
    if (user.skills)
        for (std::size_t i = 0; i < user.skills->size() && i < 3; ++i) skills.push_back((*user.skills)[i]);

    std::vector<View> roles;
    // Helper and Poster exclude each other, while Active is decided separately. An available
    // helper who has posted five tasks gets Helper and Active, not Poster.
    if (NeighborsViewModel::isHelper(user)) roles.push_back(roleChip(L("neighbors.role_helper", "Helper"), Color::accentColor));
    else if (user.tasksPosted.value_or(0) >= 1) roles.push_back(roleChip(L("neighbors.role_poster", "Poster"), Color::blue));
    if (NeighborsViewModel::isAvailable(user)) roles.push_back(roleChip(L("neighbors.role_active", "Active"), Color::green));

    std::vector<View> figures;
    const auto rating = user.trust ? user.trust->avgRating : std::nullopt;
    // A rating of zero is treated like a missing one, so no star is drawn for it.
    if (rating && *rating > 0)
        figures.push_back(HStack({.alignment = VerticalAlignment::center, .spacing = 2},
                                 {SystemImage("star.fill").font(Font::caption2).foregroundColor(tundoWarning()),
                                  Text(ratingText(*rating)).font(Font::caption2)}));
    const auto vouches = user.trust ? user.trust->vouchCount : std::nullopt;
    // Passing this test proves the optional holds a value, which makes the dereference below
    // valid. The jobs figure relies on the same pattern.
    if (vouches.value_or(0) >= 1)
        figures.push_back(Text(L("neighbors.vouches_count", "%lld vouches", *vouches)).font(Font::caption2).foregroundColor(tundoInkSoft()).minimumScaleFactor(0.7));
    if (user.jobsCompleted.value_or(0) >= 1)
        figures.push_back(Text(L("neighbors.jobs_count", "%lld jobs", *user.jobsCompleted)).font(Font::caption2).foregroundColor(tundoInkSoft()).minimumScaleFactor(0.7));

    View name = user.displayName ? Text(*user.displayName)
                : user.username  ? Text(*user.username)
                                 : Text(L("neighbors.fallback_name", "Neighbor"));
    View column = VStack({.alignment = HorizontalAlignment::leading, .spacing = 3},
                         {name.font(Font::subheadline.bold()),
                          when(!placeLine.empty(), [&] { return Text(placeLine).font(Font::caption).foregroundColor(tundoInkSoft()); }),
                          when(!skills.empty(), [&] { return Text(joined(skills)).font(Font::caption).foregroundColor(Color::primary).lineLimit(1); }),
                          HStack({.alignment = VerticalAlignment::center, .spacing = 6}, std::move(roles)),
                          HStack({.alignment = VerticalAlignment::center, .spacing = 10}, std::move(figures)).padding(Edges::top, 2)});
    View label = HStack({.alignment = VerticalAlignment::center, .spacing = 12}, {avatar(), column, Spacer(0)})
                     .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 10, .horizontalPadding = 10});
    return NavigationLink(Route::helperProfile(id), label).buttonStyle(ButtonStyle::plain);
}

} // namespace tundo
