/*
 * Shows the FAQ and does its searching, filtering and grouping from state held in memory. load()
 * fills the items and categories; content() passes the items through filtered(), then grouped(),
 * and draws a heading and rows for each group. The chips and the search field only change state
 * that filtered() reads, so neither sends a request. body() gives the whole page to a spinner or
 * an error only while there are no items, which keeps a loaded list visible during a refresh.
 */
#include "Tundo/Help/HelpView.h"

#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenLinkCard.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Help/FeedbackView.h"
#include "Tundo/Help/HelpText.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoFaqApi.h"

#include <algorithm>
#include <map>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The chip value that turns category filtering off. It must equal the starting value of
// `selectedCategory` in the header, or the page would open filtered by a category that no chip
// shows.
constexpr const char* kAll = "all";
constexpr const char* kGeneral = "general";
constexpr RoundedCornerStyle kContinuous = RoundedCornerStyle::continuous;

// Expects `query` in lower case already, since only the text is lowered here. Absent text matches
// nothing.
bool containsQuery(const std::optional<std::string>& text, const std::string& query) {
    return text && lowercased(*text).find(query) != std::string::npos;
}

// In the solid style the outline takes the fill's colour, so the border blends in; the plain style
// needs a visible one.
View actionLink(const std::string& icon, const LocalizedString& text, bool solid) {
    const Color fill = solid ? tundoPrimary() : tundoSurface();
    const Color outline = solid ? tundoPrimary() : tundoBorder();
    const Color ink = solid ? tundoOnPrimary() : tundoInk();
    return HStack({SystemImage(icon), Text(text).font(Font::subheadline.bold()), Spacer(),
                   SystemImage("chevron.right").font(Font::caption)})
        .foregroundStyle(ink)
        .padding(14)
        .background(RoundedRectangle(12, kContinuous).fill(fill))
        .overlay(RoundedRectangle(12, kContinuous).stroke(outline, 1));
}

} // namespace

std::vector<FaqItemDto> HelpView::filtered(const std::vector<FaqItemDto>& items, const std::string& selectedCategory,
                                           const std::string& search) {
    // Trimmed and lowered once, before the loop. A search of "  Pay " becomes "pay" and finds "How
    // do payouts work?", while a search of spaces alone becomes empty and filters nothing.
    const std::string query = lowercased(trimmingWhitespaceAndNewlines(search));
    std::vector<FaqItemDto> out;
    for (const auto& item : items) {
        // The category is optional, and an absent one differs from every key, so an entry without
        // a category passes only when "all" is selected.
        if (selectedCategory != kAll && item.category != selectedCategory) continue;
        // A match in either the question or the answer is enough, so a row can appear although its
        // visible question lacks the search text.
        if (!query.empty() && !containsQuery(item.question, query) && !containsQuery(item.answer, query)) continue;
        out.push_back(item);
    }
    return out;
}

// Entries keep their incoming order within a group, and a category without entries gets no group,
// so content() never draws a heading with nothing below it.
std::vector<std::pair<std::string, std::vector<FaqItemDto>>> HelpView::grouped(const std::vector<FaqItemDto>& entries) {
    // std::string's ordering compares bytes, which for UTF-8 is code-point order.
    std::map<std::string, std::vector<FaqItemDto>> groups;
    for (const auto& entry : entries) groups[entry.category.value_or(kGeneral)].push_back(entry);
    return {groups.begin(), groups.end()};
}

// For example, "getting-started" becomes "getting started" and then "Getting Started". The result
// is for display only; filtering and grouping use the raw key.
std::string HelpView::displayName(const std::string& categoryKey) {
    std::string spaced = categoryKey;
    std::replace(spaced.begin(), spaced.end(), '-', ' ');
    return capitalizedWords(spaced);
}

// The key serves twice: as the row's identity in the list and as the entry in `expandedIds` that
// keeps the row open. Rows that share a key therefore open and close together.
std::string HelpView::rowKey(const FaqItemDto& item) {
    if (item.id) return *item.id;
    if (item.question) return *item.question;
    return makeUUID();
}

Task<void> HelpView::load() {
    auto answer = co_await screenCall(services->faqApi->getFaq(std::nullopt, std::nullopt),
                                      {.busy = isLoading, .failure = errorMessage});
    // Leaving before any assignment keeps the earlier list, so a failed refresh does not empty the
    // page.
    if (!answer) co_return;
    // An absent list in the answer is treated as an empty one, so the drawing code has no third
    // case to handle.
    items = answer->items.value_or(std::vector<FaqItemDto>{});
    categories = answer->categories.value_or(std::vector<std::string>{});
    errorMessage = std::nullopt;
}


// Choosing a chip replaces the selection, so one category at most is active. Tapping the selected
// chip changes nothing; "All" is the way back.
View HelpView::chip(const std::string& title, const std::string& value) {
    const bool selected = *selectedCategory == value;
    View label = Text(title)
                     .font(Font::caption.bold())
                     .padding(Edges::horizontal, 14)
                     .padding(Edges::vertical, 7)
                     .background(Capsule().fill(selected ? tundoPrimary() : tundoSurface()))
                     .overlay(Capsule().stroke(selected ? tundoPrimary() : tundoBorder(), 1))
                     .foregroundStyle(selected ? tundoOnPrimary() : tundoInk());
    return Button(label, [this, value] { selectedCategory = value; }).buttonStyle(ButtonStyle::plain);
}

View HelpView::categoryChips() {
    // "All" comes first, followed by the categories in the order the server gave them. Its label
    // is resolved to a plain string because the other chips' titles are plain strings from
    // displayName().
    std::vector<View> chips{chip(L("help.filter_all", "All").resolve(), kAll)};
    for (const auto& key : *categories) chips.push_back(chip(displayName(key), key));
    return ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(chips)), false);
}

View HelpView::faqRow(const FaqItemDto& item) {
    // Worked out once, so that the open check and the tap handler below use the same key.
    const std::string key = rowKey(item);
    const bool expanded = expandedIds->contains(key);
    View card = VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                       {HStack({.alignment = VerticalAlignment::top},
                               {Text(item.question.value_or("—"))
                                    .font(Font::subheadline.bold())
                                    .foregroundStyle(tundoInk())
                                    .multilineTextAlignment(TextAlignment::leading),
                                Spacer(),
                                SystemImage(expanded ? "chevron.up" : "chevron.down")
                                    .font(Font::caption)
                                    .foregroundStyle(tundoInkMuted())}),
                        when(expanded && item.answer.has_value(), [&] {
                            return Text(*item.answer)
                                .font(Font::caption)
                                .foregroundStyle(tundoInkSoft())
                                .frame({.maxWidth = infinity, .alignment = Alignment::leading});
                        })})
                    .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
    // The handler captures `expanded` as it was when the row was drawn, so a tap reverses the
    // state the user saw. An entry without an answer can still be opened, but only its chevron
    // changes.
    return Button(card,
                  [this, key, expanded] {
                      expandedIds.mutate([&](std::set<std::string>& ids) {
                          if (expanded) ids.erase(key);
                          else ids.insert(key);
                      });
                  })
        .buttonStyle(ButtonStyle::plain);
}

// The first link follows a route to the feedback form. The second only raises a flag; the
// navigation destination in body() watches it and opens the form with "bug" already chosen.
View HelpView::stillNeedHelpSection() {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {Text(L("help_still_need_help", "Still need help?")).font(Font::headline).foregroundStyle(tundoInk()),
                   NavigationLink(Route::feedback(), actionLink("envelope.fill", L("help_send_feedback", "Send Feedback"), true))
                       .buttonStyle(ButtonStyle::plain),
                   Button(actionLink("exclamationmark.bubble.fill", L("help_report_issue", "Report an Issue"), false),
                          [this] { showReportIssue = true; })
                       .buttonStyle(ButtonStyle::plain)})
        .padding(Edges::top, 12);
}

View HelpView::content() {
    const auto entries = filtered(*items, *selectedCategory, *search);
    View searchField = HStack({.spacing = 8}, {SystemImage("magnifyingglass").foregroundStyle(tundoInkMuted()),
                                               TextField(L("help_search_placeholder", "Search FAQ…"), search.binding())
                                                   .autocorrectionDisabled()})
                           .padding(Edges::horizontal, 12)
                           .padding(Edges::vertical, 10)
                           .background(RoundedRectangle(12, kContinuous).fill(tundoSurface()))
                           .overlay(RoundedRectangle(12, kContinuous).stroke(tundoBorder(), 1));

    std::vector<View> children{searchField, categoryChips()};
    // Reached when the search finds nothing, and also when the chosen category or the FAQ itself
    // has no entries.
    if (entries.empty()) {
        // Tests the raw text, not the trimmed query, so a field holding only spaces still offers
        // the button that clears it.
        const bool searching = !search->empty();
        children.push_back(VStack({.alignment = HorizontalAlignment::center, .spacing = 6},
                                  {SystemImage("magnifyingglass").font(Font::title2).foregroundStyle(tundoInkMuted()),
                                   Text(L("help_no_results", "No results found")).font(Font::subheadline).foregroundStyle(tundoInkSoft()),
                                   when(searching, [this] {
                                       return Button(Text(L("help_clear_search", "Clear search")).font(Font::caption).foregroundStyle(tundoPrimary()),
                                                     [this] { search = std::string(); });
                                   })})
                               .frame({.maxWidth = infinity})
                               .padding(Edges::vertical, 30));
    } else {
        // Groups are built from the filtered entries, so headings vanish along with their last
        // matching row.
        for (const auto& [key, group] : grouped(entries)) {
            children.push_back(Text(displayName(key)).font(Font::headline).foregroundStyle(tundoInk()).padding(Edges::top, 6));
            children.push_back(ForEach(group, &HelpView::rowKey, [this](const FaqItemDto& item) { return faqRow(item); }));
        }
    }
    // What the marketplace offers each side, beyond the questions above.
    children.push_back(screenLinkCard(Route::features(), "sparkles", L("features.title", "Features")).padding(Edges::top, 6));
    children.push_back(stillNeedHelpSection());
    return ScrollView(Axis::vertical,
                      VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(children))
                          .padding(Edges::vertical, 20)
                          .modifier(TundoPageGutter{}),
                      true);
}

View HelpView::body() {
    View state;
    // `isLoading` starts as true, so the first drawing shows the spinner rather than "No results
    // found" before load() has run.
    if (*isLoading && items->empty()) {
        state = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (errorMessage->has_value() && items->empty()) {
        state = VStack({.alignment = HorizontalAlignment::center, .spacing = 12},
                       {Text(**errorMessage).foregroundStyle(tundoError()).multilineTextAlignment(TextAlignment::center),
                        Button(L("common_retry", "Retry"), [this] { runTask([this] { return load(); }); })
                            .buttonStyle(ButtonStyle::borderedProminent)
                            .tint(tundoPrimary())})
                    .padding(32);
    } else {
        state = content();
    }
    // Loading, refreshing and navigation are attached to the outer page, so they stay in place
    // while the view inside changes between spinner, error and content.
    View page = ZStack({state})
                    .frame({.maxWidth = infinity, .maxHeight = infinity})
                    .background(tundoSurfaceVariant())
                    .refreshable([this] { return load(); })
                    .task([this] { return load(); })
                    .navigationDestination(showReportIssue.binding(), [] { return View(FeedbackView("bug")); });
    return tundoToolbar(page, L("help_title", "Help & FAQ"));
}

} // namespace tundo
