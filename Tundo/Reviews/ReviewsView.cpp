/*
 * Loads the user's received and given reviews and lays out the screen around them. load fills the
 * two lists, and the average, the star counts and the filtered list are worked out from them anew
 * whenever the screen is built. The tab and the rating filter choose which cards appear. The reply
 * and edit sheets open when their targets are set, and a successful send from either runs load
 * again.
 */
#include "Tundo/Reviews/ReviewsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/IdentifiedRows.h"
#include "Tundo/Trust/TrustText.h"
#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/TundoTrustApi.h"

#include <cmath>

namespace tundo {

TUNDO_DEFINE_RECORDS(ReviewEditPayload)

using namespace platform::ui;
using platform::Task;

namespace {

// Takes a finished text view, so the two reviewChip overloads share one look whether their label
// is localized or plain.
View chipLabel(View text, bool isSelected) {
    const ShapeValue capsule = Capsule(RoundedCornerStyle::continuous);
    return text.font(Font::caption.bold())
        .padding(EdgeInsets{6, 14, 6, 14})
        .foregroundColor(isSelected ? tundoOnPrimary() : tundoInk())
        .background(ShapeStyle(isSelected ? tundoPrimary() : tundoSurface()), capsule)
        .overlay(capsule.stroke(isSelected ? tundoPrimary() : tundoBorder(), 1));
}

// Tells assistive technology which chip is selected, which sighted users see from the colours.
AccessibilityTraits selectedTrait(bool isSelected) { return isSelected ? AccessibilityTraits::isSelected : AccessibilityTraits::none; }

} // namespace

View reviewChip(const LocalizedString& label, bool isSelected, std::function<void()> action) {
    return Button(chipLabel(Text(label), isSelected), std::move(action))
        .buttonStyle(ButtonStyle::plain)
        .accessibilityAddTraits(selectedTrait(isSelected));
}

// For labels that are plain strings, such as a bare digit. The optional accessibility label
// replaces what is read out when the visible text says too little on its own.
View reviewChip(const std::string& label, bool isSelected, std::function<void()> action,
               std::optional<LocalizedString> accessibilityLabel) {
    View chip = Button(chipLabel(Text(label), isSelected), std::move(action))
                    .buttonStyle(ButtonStyle::plain)
                    .accessibilityAddTraits(selectedTrait(isSelected));
    if (accessibilityLabel) chip = chip.accessibilityLabel(*accessibilityLabel);
    return chip;
}

// ---- loading and derived values ---------------------------------------------------

Task<void> ReviewsView::load() {
    // Cleared before the call, so a message from an earlier failure does not outlast a later
    // success.
    errorMessage = std::nullopt;
    auto answer = co_await screenCall(services->trustApi->getMyReviews(), {.busy = isLoading, .failure = errorMessage});
    // A failed call leaves both lists as they were, so reviews already on the screen survive a
    // failed refresh.
    if (!answer) co_return;
    // A list absent from the answer becomes an empty one and replaces the old contents.
    received = answer->received.value_or(std::vector<ReviewDocument>{});
    given = answer->given.value_or(std::vector<ReviewDocument>{});
}


// Picks the list by tab, then applies the rating filter and keeps the order of the list.
std::vector<ReviewDocument> ReviewsView::currentList() const {
    const auto& list = *tab == 0 ? *received : *given;
    // A filter of 0 stands for no filter.
    if (*ratingFilter == 0) return list;
    std::vector<ReviewDocument> out;
    for (const auto& review : list)
        if (review.rating.value_or(0) == *ratingFilter) out.push_back(review);
    return out;
}

double ReviewsView::averageRating() const {
    std::int64_t sum = 0;
    std::int64_t rated = 0;
    for (const auto& review : *received) {
        // Unrated reviews enter neither the sum nor the count: ratings of 5, 4 and none give 9 / 2
        // = 4.5.
        if (!review.rating) continue;
        sum += *review.rating;
        ++rated;
    }
    // With nothing rated the answer is 0.0, which avoids a division by zero.
    return rated == 0 ? 0.0 : double(sum) / double(rated);
}

// Slot 0 counts the one-star reviews and slot 4 the five-star ones. The range test keeps the index
// inside the array; a rating of 0 or 6 is not counted.
std::array<std::int64_t, 5> ReviewsView::starCounts() const {
    std::array<std::int64_t, 5> counts{};
    for (const auto& review : *received)
        if (review.rating && *review.rating >= 1 && *review.rating <= 5) ++counts[std::size_t(*review.rating - 1)];
    return counts;
}

// ---- the screen -------------------------------------------------------------------

View ReviewsView::body() {
    View state;
    // The spinner and the error page take over the screen only when both lists are empty. During a
    // later reload the cards stay in place.
    const bool empty = received->empty() && given->empty();
    if (*isLoading && empty) {
        state = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (errorMessage->has_value() && empty) {
        state = VStack({.spacing = 12},
                       {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                        Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                            .buttonStyle(ButtonStyle::bordered)})
                    .padding(32);
    } else {
        state = content();
    }
    const auto reviewId = [](const ReviewDocument& r) { return r.id; };
    // The task loads the lists when the page appears. Each sheet follows its own target: a value
    // opens it and nullopt closes it.
    View page = ZStack({state})
                    .frame({.maxWidth = infinity, .maxHeight = infinity})
                    .task([this] { return load(); }, TaskPriority::userInitiated)
                    .sheet(replyTarget.binding(), reviewId,
                           [this](const ReviewDocument& review) { return NavigationStack(replySheet(review)); });
    // The edit sheet is attached to an outer stack, so each of the two sheets has a view of its
    // own to hang on.
    page = ZStack({page}).sheet(editTarget.binding(), reviewId,
                                [this](const ReviewDocument& review) { return NavigationStack(editSheet(review)); });
    return tundoToolbar(page, L("reviews.title", "Reviews"));
}

View ReviewsView::content() {
    auto list = currentList();
    std::vector<View> items;
    // The summary belongs to the received tab and covers that whole list, whatever filter is
    // chosen.
    if (*tab == 0 && !received->empty()) items.push_back(histogramCard());
    items.push_back(ratingFilterChips());
    if (list.empty()) {
        items.push_back(VStack({.spacing = 8},
                               {SystemImage("star.slash")
                                    .font(Font::largeTitle)
                                    .foregroundColor(tundoInkSoft())
                                    .accessibilityLabel(L("reviews.empty_label", "No reviews")),
                                Text(*tab != 0 ? L("reviews.empty_given", "You haven't given any reviews.")
                                               : L("reviews.empty_received", "No reviews received yet."))
                                    .foregroundColor(tundoInkSoft())})
                            .padding(Edges::vertical, 40));
    } else {
        // A review's id is optional, so the rows are pairs of a string key and the review: first
        // identifies the row and second is what gets drawn.
        items.push_back(ForEach(identifiedRows(list, &ReviewDocument::id), &std::pair<std::string, ReviewDocument>::first,
                                [this](const auto& row) { return reviewCard(row.second); }));
    }
    // The refresh lambda holds this handle, so it lives as long as the lambda does.
    auto keep = keepAlive();
    // The picker's tags 0 and 1 are the values that currentList and reviewCard compare tab with,
    // so they must change together. The counts in the titles are those of the full lists, before
    // filtering.
    return VStack(
        {.spacing = 0},
        {Picker(Text(""), tab.binding(),
                {Text(L("reviews.tab_received", "Received (%lld)", received->size())).tag(0),
                 Text(L("reviews.tab_given", "Given (%lld)", given->size())).tag(1)})
             .pickerStyle(PickerStyle::segmented)
             .padding(Edges::horizontal, 20)
             .padding(Edges::vertical, 8),
         when(actionMessage->has_value(),
              [this] {
                  return Text(**actionMessage).font(Font::caption).foregroundColor(tundoPrimary()).padding(Edges::horizontal, 20);
              }),
         ScrollView(Axis::vertical, VStack({.spacing = 10}, std::move(items)).padding(Edges::horizontal, 20).padding(Edges::bottom, 20))
             .refreshable([this, keep] { return load(); })});
}

View ReviewsView::histogramCard() {
    const double average = averageRating();
    const std::string averageText = oneDecimal(average);
    // The stars show whole steps while the text keeps one decimal: an average of 4.5 fills five
    // stars, 4.4 fills four.
    const double rounded = std::round(average);  // halves away from zero
    std::vector<View> stars;
    for (int i = 1; i <= 5; ++i)
        stars.push_back(SystemImage(double(i) <= rounded ? "star.fill" : "star")
                            .font(Font::caption)
                            .foregroundColor(tundoWarning())
                            .accessibilityHidden());
    const auto counts = starCounts();
    // The bars are measured against every received review, rated or not: two five-star reviews out
    // of eight fill a quarter of the bar. With no reviews the total is 1, so a bar is not given a
    // range of zero.
    const double total = received->empty() ? 1.0 : double(received->size());
    std::vector<View> bars;
    for (int star = 5; star >= 1; --star) {
        // Bars run from five stars down to one, so star 5 reads slot 4 and star 1 reads slot 0.
        const std::int64_t count = counts[std::size_t(star - 1)];
        bars.push_back(HStack({.spacing = 6},
                              {Text(L("reviews.histogram_star", "%lld", star))
                                   .font(Font::caption)
                                   .foregroundColor(tundoInkSoft())
                                   .frame({.width = 10}),
                               ProgressView(double(count), total).tint(tundoPrimary()),
                               Text(L("reviews.histogram_count", "%lld", count))
                                   .font(Font::caption)
                                   .foregroundColor(tundoInkSoft())
                                   .frame({.width = 22, .alignment = Alignment::trailing})}));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {HStack({VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                  {Text(averageText).font(Font::system(36, FontWeight::bold)),
                                   HStack({.spacing = 2}, std::move(stars))
                                       .accessibilityElement(AccessibilityChildBehavior::ignore)
                                       .accessibilityLabel(L("reviews.avg_rating_label", "Average rating %@ out of 5", averageText)),
                                   Text(L("reviews.count", "%lld reviews", received->size()))
                                       .font(Font::caption)
                                       .foregroundColor(tundoInkSoft())})
                               .frame({.width = 120, .alignment = Alignment::leading}),
                           VStack({.spacing = 4}, std::move(bars))})})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 14, .horizontalPadding = 14});
}

// Builds All and then five stars down to one, each marked as selected when it equals ratingFilter.
// Each star's lambda copies its number, because the loop variable is gone by the time a chip is
// tapped. The filter is shared by both tabs and stays set when the tab changes.
View ReviewsView::ratingFilterChips() {
    std::vector<View> chips{reviewChip(L("reviews.filter_all", "All"), *ratingFilter == 0, [this] { ratingFilter = 0; })};
    for (int star = 5; star >= 1; --star)
        chips.push_back(reviewChip(L("reviews.filter_stars", "%lld ★", star), *ratingFilter == star, [this, star] { ratingFilter = star; }));
    return ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(chips)), false).fixedSize(false, true);
}

} // namespace tundo
