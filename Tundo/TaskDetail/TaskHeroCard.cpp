/*
 * Draws the card as three stacked pieces, the banner, the photo strip and the details, and then
 * colours, clips and borders the stack as a whole. The pieces share nothing but the stored task
 * and change nothing in it, so each can be built in any order. Missing data shrinks the card: the
 * strip disappears below two photos, and the description, estimate and badge are left out when
 * they don't apply. TaskDetailFormatting words the compensation, place and timing.
 */
#include "Tundo/TaskDetail/TaskHeroCard.h"

#include "Tundo/Components/CategoryPalette.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Assistant/StatusPill.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/TaskPosting/CreateTaskView.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/TaskDetail/TaskPersonCard.h"
#include "Tundo/Theme/ThemeColors.h"

#include <map>
#include <vector>

namespace tundo {

using namespace platform::ui;

namespace {

// One corner style for the card, the thumbnails and the urgent badge, so their curves match.
constexpr RoundedCornerStyle kContinuous = RoundedCornerStyle::continuous;

// A missing category still gets a gradient, the one the palette gives for no value, so the banner
// always has a background.
View categoryGradient(const std::optional<std::string>& category) {
    if (!category) return View(CategoryPalette::gradient(std::nullopt));
    return View(CategoryPalette::gradient(std::string_view(*category)));
}

} // namespace

std::string TaskHeroCard::categoryEmoji(const std::optional<std::string>& category) {
    // Built once, on the first call, and then shared by all cards; C++ makes the initialisation of
    // a local static thread-safe.
    static const std::map<std::string, std::string> emoji{
        {"Moving", "\U0001F69A"},   {"Cleaning", "\U0001F9F9"},    {"Tech Help", "\U0001F4BB"},
        {"Pet Care", "\U0001F43E"}, {"Handyman", "\U0001F527"},    {"Home Repairs", "\U0001F527"},
        {"Smart Home", "\U0001F3E0"}, {"Delivery", "\U0001F4E6"},  {"Gardening", "\U0001F331"},
        {"Yard Work", "\U0001F331"}, {"Painting", "\U0001F3A8"},   {"Assembly", "\U0001FA9B"},
        {"Errands", "\U0001F6CD\uFE0F"}, {"Tutoring", "\U0001F4DA"}, {"Driving", "\U0001F697"},
        {"Rides", "\U0001F697"},
    };
    // The lookup respects case and spacing: "Cleaning" finds its broom, while "cleaning" and a
    // missing category both fall through to the sparkles.
    if (category) {
        if (auto it = emoji.find(*category); it != emoji.end()) return it->second;
    }
    return "\u2728";
}

View TaskHeroCard::banner() const {
    // The order of the tests matters, since front() on an empty list is undefined. Only the first
    // photo counts: if it can't be loaded, the banner shows the category even when a later photo
    // could be.
    const bool hasPhoto = task.photos && !task.photos->empty() && loadableImageURL(task.photos->front());
    View content;
    if (hasPhoto) {
        content = remoteImageFilling(task.photos->front(), {1024, 1024}, categoryGradient(task.category));
    } else {
        content = ZStack({categoryGradient(task.category), Text(categoryEmoji(task.category)).font(Font::system(72))});
    }
    // Clipping comes last because a photo that fills the frame can reach beyond its 180 points and
    // would otherwise cover what lies below.
    return ZStack({content}).frame({.maxWidth = infinity}).frame({.height = 180}).clipped();
}

View TaskHeroCard::photoStrip() const {
    // A single photo is already the banner. The count is taken before unloadable photos are
    // skipped, so two photos of which one loads still give a strip with one thumbnail.
    if (!task.photos || task.photos->size() < 2) return View();
    std::vector<View> thumbnails;
    int index = 0;
    for (const auto& photo : *task.photos) {
        // Counted before the skip, so the id is the photo's place in the full list: of three
        // photos with the middle one unloadable, the thumbnails have ids 0 and 2.
        const int position = index++;
        if (!loadableImageURL(photo)) continue;
        thumbnails.push_back(remoteImageFilling(photo, {80, 80}, View(tundoSurfaceVariant()))
                                 .frame({.width = 80, .height = 80})
                                 .clipped()
                                 .clipShape(RoundedRectangle(8, kContinuous))
                                 .id(position));
    }
    // The side padding belongs to the scrolled row, not to the scroll view, so the thumbnails can
    // slide right up to the card's edges.
    View row = HStack({.alignment = VerticalAlignment::center, .spacing = 8}, std::move(thumbnails))
                   .padding(Edges::horizontal, 16);
    return ScrollView(Axis::horizontal, row, false).fixedSize(false, true).padding(Edges::top, 12);
}

View TaskHeroCard::details() const {
    // An empty text is treated like a missing one here and for the description, so neither leaves
    // a blank row.
    const bool hasCategory = task.category && !task.category->empty();
    const bool hasDescription = task.description && !task.description->empty();
    const bool hasEstimate = task.time && task.time->estimatedMinutes;
    // A task that doesn't say whether it is urgent counts as not urgent.
    const bool urgent = task.urgent.value_or(false);
    View title = task.title ? Text(*task.title) : Text(L("task.untitled", "Untitled task"));
    return VStack(
               {.alignment = HorizontalAlignment::leading, .spacing = 10},
               {HStack({.alignment = VerticalAlignment::top},
                       {title.font(Font::textStyle(TextStyle::title2).weighted(FontWeight::black)).foregroundStyle(tundoInk()),
                        Spacer(), when(task.status.has_value(), [&] { return StatusPill{*task.status, StatusFormatting::label(*task.status)}; })}),
                when(hasCategory,
                     [&] {
                         // A known category in the reader's language, else as the poster wrote it.
                         return Text(CreateTaskView::localizedCategory(*task.category))
                             .font(Font::textStyle(TextStyle::footnote).weighted(FontWeight::heavy))
                             .foregroundStyle(tundoPrimary());
                     }),
                when(hasDescription, [&] { return Text(*task.description).font(Font::body).foregroundStyle(tundoInk()); }),
                TaskKeyValueRow(L("task.compensation", "Compensation"), TaskDetailFormatting::compensationLabel(task)),
                TaskKeyValueRow(L("task.location", "Location"), TaskDetailFormatting::locationLabel(task)),
                TaskKeyValueRow(L("task.timing", "Timing"), TaskDetailFormatting::timingLabel(task)),
                when(hasEstimate,
                     [&] {
                         // An estimate of 90 reads "~90 min"; the minutes are not turned into
                         // hours.
                         return View(TaskKeyValueRow(L("task.estimated_time", "Estimated time"),
                                                     "~" + std::to_string(*task.time->estimatedMinutes) + " min"));
                     }),
                when(urgent, [] {
                    // The padding comes before the background, so the capsule reaches 10 points
                    // past the text at the sides and 4 above and below. Text and fill use the same
                    // colour, the fill at 15 percent.
                    return Text(L("task.urgent", "Urgent"))
                        .font(Font::caption)
                        .bold()
                        .foregroundStyle(tundoError())
                        .padding(Edges::horizontal, 10)
                        .padding(Edges::vertical, 4)
                        .background(Capsule(kContinuous).fill(tundoError().opacity(0.15)));
                })})
        .padding(16);
}

// The order of the modifiers matters. The surface is laid before the clipping so that it gets the
// rounded corners, the border is drawn afterwards with the same shape so that it isn't cut, and
// the elevation comes last because clipping would remove a shadow outside the edge. Spacing is 0
// because the strip and the details bring their own padding, so an absent strip leaves no gap.
View TaskHeroCard::body() const {
    const ShapeValue shape = RoundedRectangle(20, kContinuous);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, {banner(), photoStrip(), details()})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(tundoSurface())
        .clipShape(shape)
        .overlay(shape.stroke(tundoBorder(), 1))
        .modifier(TundoElevation{.radius = 8});
}

} // namespace tundo
