// The cards of the badges screen and its detail sheet.

#include "Tundo/Trust/BadgesView.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/TrustText.h"

namespace tundo {

using namespace platform::ui;

namespace {

// The medal stands in for an absent icon; an empty string is kept as it is.
std::string iconText(const std::optional<std::string>& icon) { return icon.value_or("🏅"); }

// The order of the modifiers matters: opacity comes before the background, so it fades the icon
// and leaves the disc at full strength, and the frame comes before it too, so the circle is 44 by
// 44 whatever the icon's size.
View iconDisc(const std::optional<std::string>& icon, double opacity, const Color& fill) {
    return Text(iconText(icon))
        .font(Font::title)
        .opacity(opacity)
        .frame({.width = 44, .height = 44})
        .background(ShapeStyle(fill), Circle());
}

// The common layout of the three kinds of card: disc, text lines, then a mark that the spacer
// pushes to the trailing edge. A card without a mark passes an empty View.
View cardRow(View disc, std::vector<View> lines, View mark) {
    return HStack({.alignment = VerticalAlignment::center, .spacing = 12},
                  {std::move(disc), VStack({.alignment = HorizontalAlignment::leading, .spacing = 2}, std::move(lines)),
                   Spacer(), std::move(mark)});
}

View descriptionLine(const std::optional<std::string>& description) {
    return when(description.has_value(),
                [&] { return Text(*description).font(Font::caption).foregroundColor(tundoInkSoft()); });
}

} // namespace

// The tap handler copies the badge, since the reference is good only while the card is being
// built. The payload is marked as earned without a call to isEarned, because these cards are built
// from the earned list itself.
View BadgesView::earnedCard(const BadgeDoc& badge) {
    return Button(cardRow(iconDisc(badge.icon, 1, tundoWarning().opacity(0.15)),
                          {Text(badge.name.value_or("—")).font(Font::subheadline.bold()), descriptionLine(badge.description)},
                          SystemImage("checkmark.circle.fill").foregroundColor(tundoPrimary()))
                      .padding(12)
                      .background(ShapeStyle(tundoPrimary().opacity(0.12)), RoundedRectangle(12, RoundedCornerStyle::continuous)),
                  [this, badge] { selectedBadge = BadgeDetailPayload(badge, true); })
        .buttonStyle(ButtonStyle::plain);
}

// Unlike the other two cards this one is no button, so it opens no sheet. The bar uses the entry's
// percent out of 100, while the text below uses its current and threshold; nothing here derives
// one from the other. An entry with percent 30, current 3 and threshold 10 fills three tenths of
// the bar over "3 / 10"; one with none of them shows an empty bar over "0 / 0".
View BadgesView::progressCard(const BadgeProgressDoc& entry) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {cardRow(iconDisc(entry.icon, 1, tundoSurfaceVariant()),
                           {Text(entry.name.value_or("—")).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                            descriptionLine(entry.description)},
                           View()),
                   ProgressView(double(entry.percent.value_or(0)), 100).tint(tundoPrimary()),
                   Text(L("badges.progress_count", "%lld / %lld", entry.current.value_or(0), entry.threshold.value_or(0)))
                       .font(Font::caption2)
                       .foregroundColor(tundoInkSoft())})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
}

// The caller decides earnedBadge by looking the badge up in the earned list; the catalogue entry's
// own earnedAt is not consulted.
View BadgesView::availableCard(const BadgeDoc& badge, bool earnedBadge) {
    const ShapeValue shape = RoundedRectangle(14, RoundedCornerStyle::continuous);
    // An unearned badge has its icon at 0.55 opacity on a muted disc, softer text and a lock, and
    // names its threshold if it has one. An earned one drops the threshold line here, though its
    // detail sheet still shows it.
    View row = cardRow(
        iconDisc(badge.icon, earnedBadge ? 1 : 0.55, earnedBadge ? tundoWarning().opacity(0.15) : tundoInkMuted().opacity(0.15)),
        {Text(badge.name.value_or("—")).font(Font::subheadline.bold()).foregroundColor(earnedBadge ? tundoInk() : tundoInkSoft()),
         descriptionLine(badge.description),
         when(!earnedBadge && badge.threshold.has_value(),
              [&] {
                  return Text(L("badges.needs", "Needs %lld", *badge.threshold))
                      .font(Font::caption2)
                      .foregroundColor(tundoInkMuted())
                      .padding(Edges::top, 2);
              })},
        earnedBadge ? SystemImage("checkmark.circle.fill").foregroundColor(tundoSuccess())
                    : SystemImage("lock.fill").foregroundColor(tundoInkMuted()));
    // Padding comes before the background so that the fill covers it, and one shape serves both
    // fill and border so that their corners coincide.
    View card = earnedBadge ? row.padding(12)
                                  .background(ShapeStyle(tundoSurfaceVariant()), shape)
                                  .overlay(shape.strokeBorder(tundoPrimary().opacity(0.25), 1))
                            : row.padding(12).background(ShapeStyle(tundoSurface()), shape).overlay(shape.strokeBorder(tundoBorder(), 1));
    // The earned flag is copied into the payload at this point, so an open sheet keeps what the
    // card showed even if a reload changes the earned list.
    return Button(card, [this, badge, earnedBadge] { selectedBadge = BadgeDetailPayload(badge, earnedBadge); })
        .buttonStyle(ButtonStyle::plain);
}

// Draws from the payload alone and reads none of the screen's lists.
View BadgesView::badgeDetailSheet(const BadgeDetailPayload& payload) {
    const BadgeDoc& badge = payload.badge;
    const bool isEarnedBadge = payload.earned;
    // The date, and the spacer that pushes it to the trailing edge, appear only if this copy of
    // the badge has earnedAt. A badge opened from the catalogue brings the catalogue's copy, so it
    // can read as earned and still show no date.
    View earnedRow =
        isEarnedBadge
            ? HStack({SystemImage("checkmark.circle.fill").foregroundColor(tundoPrimary()),
                      Text(L("badges.earned", "Earned")).font(Font::subheadline.bold()).foregroundColor(tundoPrimary()),
                      when(badge.earnedAt.has_value(), [] { return Spacer(); }),
                      when(badge.earnedAt.has_value(),
                           [&] { return Text(formatDate(*badge.earnedAt)).font(Font::caption).foregroundColor(tundoInkSoft()); })})
            : HStack({SystemImage("lock.fill"), Text(L("badges.not_earned", "Not earned yet")).font(Font::subheadline)})
                  .foregroundColor(tundoInkSoft());
    // The closing spacer takes up the height left over and so holds the content at the top of the
    // sheet. A badge without a name gets the localised word for a badge here, where the cards show
    // a dash.
    return VStack(
               {.alignment = HorizontalAlignment::leading, .spacing = 14},
               {HStack({.alignment = VerticalAlignment::center},
                       {Text(iconText(badge.icon)).font(Font::system(48)).opacity(isEarnedBadge ? 1 : 0.55),
                        VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                               {(badge.name ? Text(*badge.name) : Text(L("badges.fallback_name", "Badge"))).font(Font::title3.bold()),
                                when(badge.category.has_value(), [&] {
                                    return Text(categoryName(*badge.category)).font(Font::caption).foregroundColor(tundoInkSoft());
                                })})}),
                when(badge.description.has_value(), [&] { return Text(*badge.description).font(Font::body); }),
                when(badge.threshold.has_value(),
                     [&] {
                         return HStack({Text(L("badges.requirement", "Requirement")).font(Font::caption).foregroundColor(tundoInkSoft()),
                                        Spacer(), Text(L("badges.threshold_value", "%lld", *badge.threshold)).font(Font::subheadline.bold())});
                     }),
                earnedRow, Spacer()})
        .padding(24);
}

} // namespace tundo
