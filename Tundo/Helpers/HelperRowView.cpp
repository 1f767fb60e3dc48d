/*
 * Lays out one helper as a card: avatar, a column of text, and the hourly price at the far edge.
 * body() assembles the parts from the stored record, and avatar() and statsLine() build two of
 * them. Optional data that is missing leaves its part out, while a missing name or photo gets a
 * substitute.
 */
#include "Tundo/Helpers/HelperRowView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "Tundo/Home/HomeView.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

std::string HelperRowView::initials() const { return HelperFormatting::initials(HelperFormatting::sourceName(helper, "?")); }

std::string HelperRowView::helperLocation(const UserDocument& helper) { return HomeView::helperLocation(helper); }

View HelperRowView::avatar() const {
    // The letters are copied into the closure, and the closure into the image's builder, so the
    // placeholder can still be drawn after avatar() has returned.
    const std::string letters = initials();
    auto placeholder = [letters] {
        return ZStack({View(Circle()).foregroundColor(tundoSurfaceVariant()),
                       Text(letters).font(Font::caption.bold()).foregroundColor(tundoPrimary())});
    };
    View face;
    // Without a loadable address no image view is created. With one, the initials show in every
    // phase except success, so a slow or failed download still leaves a face on the row.
    if (loadableImageURL(helper.photoUrl)) {
        face = DownsampledAsyncImage(helper.photoUrl, {44, 44}, [placeholder](const ImagePhase& phase) -> View {
            if (phase.kind == ImagePhase::Kind::success) return BitmapImage(phase.image).resizable().scaledToFill();
            return placeholder();
        });
    } else {
        face = placeholder();
    }
    // The bitmap is scaled to fill and can reach past the square unless it is itself square;
    // clipping after the frame cuts it to a 44 point circle.
    return face.frame({.width = 44, .height = 44}).clipShape(Circle());
}

View HelperRowView::statsLine() const {
    // Holds just the items whose data is present, so the spacing falls between real items. With
    // none, the stack is empty.
    std::vector<View> items;
    if (helper.trust && helper.trust->avgRating) {
        const std::string rating = HelperFormatting::oneDecimal(*helper.trust->avgRating);
        // The star is hidden from accessibility and the pair combined into one element, so that it
        // is read as a rating and not as a bare number.
        items.push_back(HStack({.spacing = 2},
                               {SystemImage("star.fill").font(Font::caption2).foregroundColor(tundoWarning()).accessibilityHidden(),
                                Text(rating).font(Font::caption2).foregroundColor(tundoInk())})
                            .accessibilityElement(AccessibilityChildBehavior::combine)
                            .accessibilityLabel(L("helpers.rating_label", "Rating %@ out of 5", rating)));
    }
    // Zero is a value here and is shown as "0 jobs"; only a missing count drops the item.
    // Experience is treated differently below: 0 years is left out.
    if (helper.jobsCompleted)
        items.push_back(Text(L("helpers.jobs_count", "%lld jobs", *helper.jobsCompleted)).font(Font::caption2).foregroundColor(tundoInkMuted()).minimumScaleFactor(0.7));
    if (helper.experienceYears && *helper.experienceYears >= 1)
        items.push_back(Text(L("helpers.years_exp", "%lldy exp", *helper.experienceYears)).font(Font::caption2).foregroundColor(tundoInkMuted()).minimumScaleFactor(0.7));
    return HStack({.spacing = 10}, std::move(items));
}

View HelperRowView::body() const {
    const std::string location = helperLocation(helper);
    const bool hasSkills = helper.skills && !helper.skills->empty();
    View info = VStack({.alignment = HorizontalAlignment::leading, .spacing = 3},
                       {Text(HelperFormatting::shortName(HelperFormatting::sourceName(helper, "Helper")))
                            .font(Font::subheadline.bold())
                            .foregroundColor(tundoInk()),
                        when(!location.empty(), [&] { return Text(location).font(Font::caption).foregroundColor(tundoInkSoft()); }),
                        when(hasSkills,
                             [&] {
                                 // At most three skills are asked for, and the text is held to one
                                 // line so that long names do not make the row taller.
                                 return Text(HelperFormatting::firstSkills(*helper.skills, 3))
                                     .font(Font::caption)
                                     .foregroundColor(tundoInkSoft())
                                     .lineLimit(1);
                             }),
                        statsLine()});
    const auto rate = helper.resolvedRateHourly();
    // The rate is dereferenced inside the lambda, because it may be absent when this line runs.
    // Without a rate the row has no price column, not a price of zero.
    View price = when(rate.has_value(), [&] {
        return VStack({.alignment = HorizontalAlignment::trailing, .spacing = 0},
                      {Text(HelperFormatting::hourlyPrice(*rate, helper.preferredCurrency)).font(Font::subheadline.bold()).foregroundColor(tundoPrimary()),
                       Text(L("helpers.per_hour", "per hour")).font(Font::caption2).foregroundColor(tundoInkMuted())});
    });
    // The spacer takes the free width, which pushes the price to the trailing edge, and may shrink
    // to 0 when the text needs the room.
    return HStack({.spacing = 12}, {avatar(), info, Spacer(0), price})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

} // namespace tundo
