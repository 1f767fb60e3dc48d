// The home screen's switchboard: category chips, helper tools, the top
// helpers near the user and the nearby open tasks.

#include "Tundo/Home/HomeView.h"
#include "Tundo/Home/HomeText.h"
#include "Tundo/Home/HomeLayout.h"

#include "Tundo/Components/CategoryPalette.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/HelperProfile/FlowLayout.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Components/PersonName.h"

namespace tundo {

using namespace platform::ui;

using hometext::trimmedNonEmpty;

namespace {

constexpr RoundedCornerStyle kContinuous = RoundedCornerStyle::continuous;

} // namespace

// The ready-made label wins whole when it is not blank. Otherwise city and region are chosen
// independently, each from its first non-blank source, so the city can come from one field group
// and the region from another. With a blank label, a blank effectiveCity, helperCity "Austin " and
// region "TX" the result is "Austin, TX". With nothing usable the result is empty, and helperRow
// then leaves the line out.
std::string HomeView::helperLocation(const UserDocument& helper) {
    if (auto label = trimmedNonEmpty(helper.effectiveLocationLabel)) return *label;
    std::optional<std::string> city, region;
    // The order of this list is the precedence. The loop runs through all three, but the test on
    // city keeps the first value that survives trimming.
    for (const auto& c : {helper.effectiveCity, helper.helperCity, helper.city})
        if (!city) city = trimmedNonEmpty(c);
    for (const auto& r : {helper.effectiveRegion, helper.helperRegion, helper.region})
        if (!region) region = trimmedNonEmpty(r);
    std::string out = city.value_or("");
    // The comma goes in only after a city, so a region alone reads "TX" and not ", TX".
    if (region) out += (out.empty() ? "" : ", ") + *region;
    return out;
}

// Starts at 5381 and, for each code point, multiplies by 33 and adds it. "a" gives 5381 * 33 + 97
// = 177670, and "ab" gives 177670 * 33 + 98 = 5863208. The result depends on nothing but the text,
// so a helper keeps the same colour from run to run; changing the arithmetic would recolour the
// helpers.
std::int64_t HomeView::stableHelperSeed(const std::string& value) {
    // Wrapping 64-bit arithmetic, done unsigned to keep it defined.
    std::uint64_t hash = 5381;
    // Read as unsigned bytes: with a signed char, bytes from 0x80 up would turn negative and fail
    // the range tests below.
    const auto* s = reinterpret_cast<const unsigned char*>(value.data());
    const std::size_t n = value.size();
    for (std::size_t i = 0; i < n;) {
        // One Unicode scalar from UTF-8.
        std::uint32_t c = s[i];
        // The lead byte alone tells how many bytes the character takes: 0x61 takes one, 0xC3 two,
        // 0xE2 three and 0xF0 four.
        std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (length > 1) {
            // Drops the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for
            // three and 0x07 for four. The loop then appends six bits from each following byte.
            // For C3 A9 that is 3, then 3 * 64 + 0x29 = 233. The test against n keeps a sequence
            // cut off at the end from reading past the string.
            c &= (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length && i + k < n; ++k) c = (c << 6) | (s[i + k] & 0x3F);
        }
        // For a cut-off sequence this can step beyond n, which simply ends the loop.
        i += length;
        hash = hash * 33 + c;
    }
    // A hash with its top bit set comes out negative here. The remainder in C++ keeps the sign, so
    // helperRow adds 5 and takes the remainder again: -7 % 5 is -2, and -2 + 5 gives 3.
    return std::int64_t(hash);
}

// The username counts only when there is no display name at all, the same choice helperRow makes
// for the shown name. With neither, nameInitials gets an empty string.
std::string HomeView::initials(const UserDocument& helper) {
    return nameInitials(helper.displayName ? *helper.displayName : helper.username.value_or(""));
}

// The key picks the fill and the border while the label is only shown, so translating the label
// leaves the colours alone.
View HomeView::categoryChip(const LocalizedString& label, const std::string& key, const std::string& icon) {
    const ShapeValue shape = RoundedRectangle(12, kContinuous);
    return HStack({.alignment = VerticalAlignment::center, .spacing = 6},
                  {SystemImage(icon).font(Font::caption.weighted(FontWeight::heavy)),
                   Text(label).font(Font::subheadline.weighted(FontWeight::heavy))})
        .padding(Edges::horizontal, 14)
        .padding(Edges::vertical, 10)
        .background(ShapeStyle(CategoryPalette::background(std::string_view(key))), shape)
        .overlay(shape.stroke(CategoryPalette::border(std::string_view(key)), 1))
        .foregroundStyle(categoryChipInk);
}

// Returns loose elements, not a finished stack; scrollingContent puts them in a column that sets
// the spacing. The gutter is applied to the header and, for the chips, to the content inside the
// scroller, so the first chip lines up with the title while the row can scroll across the gutter.
std::vector<View> HomeView::categoriesSection() {
    // Without a destination sectionHeader draws no link, so the "View all" label passed here does
    // not appear.
    return {sectionHeader(L("home.section_categories", "Popular categories"), std::nullopt, LKey("View all"),
                          L("home.section_categories_subtitle", "Tap to browse open tasks in that category.").resolve(),
                          SectionAccent::primary)
                .padding(Edges::horizontal, gutter),
            homeHorizontalScroller(HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                              {ForEach(categories, &CategoryShortcut::key,
                                       [this](const CategoryShortcut& c) {
                                           // The same key selects the chip's colours and the
                                           // category that the opened task list is asked for.
                                           return NavigationLink(Route::tasks(2, c.key), categoryChip(c.label, c.key, c.icon))
                                               .buttonStyle(ButtonStyle::plain);
                                       })})
                           .padding(Edges::horizontal, gutter))};
}

View HomeView::toolButton(const LocalizedString& label, const Route& route) {
    const ShapeValue shape = RoundedRectangle(12, kContinuous);
    return NavigationLink(route, Text(label)
                                     .font(Font::footnote.weighted(FontWeight::heavy))
                                     .padding(Edges::horizontal, 14)
                                     .padding(Edges::vertical, 10)
                                     .background(ShapeStyle(tundoSurface()), shape)
                                     .overlay(shape.stroke(tundoBorder(), 1))
                                     .foregroundStyle(tundoInk()))
        .buttonStyle(ButtonStyle::plain);
}

// The order in the braces is the order on screen. "Find work" opens the task route with no
// category, where a category chip passes its key.
std::vector<View> HomeView::helperToolsSection() {
    return {sectionHeader(L("home.section_helper_tools", "Helper tools"), std::nullopt, LKey("View all"),
                          L("home.section_helper_tools_subtitle", "Manage your skills, schedule, and earnings.").resolve(),
                          SectionAccent::reward)
                .padding(Edges::horizontal, gutter),
            homeHorizontalScroller(HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                              {toolButton(L("home.tool_find_work", "Find work"), Route::tasks(2, std::nullopt)),
                               toolButton(L("home.tool_skills", "Skills"), Route::mySkills()),
                               toolButton(L("home.tool_schedule", "Schedule"), Route::availability()),
                               toolButton(L("home.tool_earnings", "Earnings"), Route::earnings()),
                               toolButton(L("home.tool_invoices", "Invoices"), Route::directInvoices())})
                           .padding(Edges::horizontal, gutter))};
}

// Builds the card from whatever the helper has: location, rating, vouches and hourly rate each
// drop out when absent, while the avatar and a name are there in every case.
View HomeView::helperRow(const UserDocument& helper) {
    // An id comes before the name so that renaming a helper does not change the accent colour. The
    // name is the seed only when both ids are absent.
    const std::string seedSource = helper.id ? *helper.id : helper.userId ? *helper.userId : helper.displayName.value_or("");
    // The palette takes the seed's non-negative remainder by 5.
    const int seed = int(((stableHelperSeed(seedSource) % 5) + 5) % 5);
    const std::string location = helperLocation(helper);
    const std::optional<std::string> shownName = helper.displayName ? helper.displayName : helper.username;
    const std::string photoName = shownName.value_or("Helper");
    const std::string letters = initials(helper);
    // Drawn from local data alone, so it needs no download: the accent chosen by the seed with the
    // initials on top.
    View placeholder = ZStack({View(CategoryPalette::helperAccent(seed)),
                               Text(letters).font(Font::system(14, FontWeight::black)).foregroundStyle(tundoInk())});
    View avatar = remoteImageFilling(helper.photoUrl, homeHelperPhotoSize, placeholder)
                      .frame({.width = 48, .height = 48})
                      .clipShape(RoundedRectangle(14, kContinuous))
                      .accessibilityLabel(L("home.helper_photo_label", "%@ photo", photoName));

    // An empty name counts as no name, so the title falls back to the translated "Helper" instead
    // of a blank line.
    const bool hasName = shownName && !shownName->empty();
    View nameText = hasName ? Text(*shownName) : Text(L("home.helper_fallback_name", "Helper"));
    // Both levels have to be present, because the figure below dereferences trust and then
    // avgRating without another test.
    const bool hasRating = helper.trust && helper.trust->avgRating;
    // The figures each whole on its line: one that does not fit beside the other goes below it.
    std::vector<View> figures;
    if (hasRating)
        figures.push_back(Text(LocalizedString{"\u2B50 %.1f", std::nullopt, {*helper.trust->avgRating}}).font(Font::caption).foregroundStyle(tundoInkSoft()));
    // Tests for presence, not for a positive number: a count of 0 is still shown as "0 vouches".
    if (helper.vouchCount)
        figures.push_back(Text(L("home.vouches_count", "%lld vouches", *helper.vouchCount)).font(Font::caption).foregroundStyle(tundoInkSoft()));
    View facts = CustomLayout(std::make_shared<FlowLayout>(12), std::move(figures));
    // Stays a default View when the helper has no hourly rate, and is placed in the row below
    // either way.
    View rate;
    if (helper.rateHourly) {
        const std::string code = helper.preferredCurrency.value_or(TaskDetailFormatting::defaultCurrency);
        rate = Text(TaskDetailFormatting::formatMoney(*helper.rateHourly, code) + "/" + L("helpers.hr", "hr").resolve())
                   .font(Font::subheadline)
                   .bold()
                   .foregroundStyle(tundoPrimary());
    }
    const ShapeValue shape = RoundedRectangle(16, kContinuous);
    // The spacer takes the free width, which pushes the rate to the trailing edge.
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {avatar,
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {nameText.font(Font::subheadline).bold(),
                           when(!location.empty(), [&] { return Text(location).font(Font::caption).foregroundStyle(tundoInkSoft()); }),
                           facts}),
                   Spacer(), rate})
        .padding(14)
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.stroke(tundoBorder(), 1))
        .modifier(TundoElevation{});
}

// The section is placed even when there are no helpers, so it has to supply its own text for that
// case. The nearby section has none, because scrollingContent leaves it out when its list is
// empty.
std::vector<View> HomeView::topHelpersSection() {
    const auto label = *localContextLabel;
    const std::string subtitle = label ? L("home.section_top_helpers_local_subtitle", "Helpers serving %@.", *label).resolve()
                                       : L("home.section_top_helpers_subtitle", "Nearby helpers with strong ratings.").resolve();
    std::vector<View> elements{sectionHeader(L("home.section_top_helpers", "Top helpers"), Route::helpers(), LKey("View all"),
                                             subtitle, SectionAccent::accent)
                                   .padding(Edges::horizontal, gutter)};
    if (topHelpers->empty()) {
        elements.push_back(Text(L("home.no_helpers", "No helpers available yet."))
                               .font(Font::subheadline)
                               .foregroundStyle(tundoInkSoft())
                               .padding(Edges::horizontal, gutter)
                               .padding(Edges::vertical, 12));
    } else {
        elements.push_back(ForEach(*topHelpers, &UserDocument::id, [this](const UserDocument& helper) {
            // Falls back from id to userId, as the colour seed does, but then to an empty string
            // and not to the name, since a name would not identify a profile.
            const std::string id = helper.id ? *helper.id : helper.userId.value_or("");
            return NavigationLink(Route::helperProfile(id), helperRow(helper))
                .buttonStyle(ButtonStyle::plain)
                .padding(Edges::horizontal, gutter);
        }));
    }
    return elements;
}

// Expects a list that is not empty; scrollingContent checks that before calling.
std::vector<View> HomeView::nearbyTasksSection() {
    const auto label = *localContextLabel;
    const std::string subtitle = label ? L("home.section_nearby_local_subtitle", "Fresh work happening around %@.", *label).resolve()
                                       : L("home.section_nearby_subtitle", "Open tasks in your area.").resolve();
    return {sectionHeader(L("home.section_nearby", "Nearby tasks"), Route::tasks(2, std::nullopt), LKey("View all"), subtitle,
                          SectionAccent::primary)
                .padding(Edges::horizontal, gutter),
            ForEach(*nearbyTasks, &TaskDocument::id, [this](const TaskDocument& task) {
                // The second argument asks the row for its budget text; the active section passes
                // false for the same row.
                return NavigationLink(Route::taskDetail(task.id.value_or("")), taskListRow(task, true))
                    .buttonStyle(ButtonStyle::plain)
                    .padding(Edges::horizontal, gutter);
            })};
}

} // namespace tundo
