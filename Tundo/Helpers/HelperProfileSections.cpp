// The read-only sections of the helper profile: the header, the statistics,
// the about, skills and trust cards.

#include "Tundo/Helpers/HelperProfileView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Tasks/TaskListText.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Gives the sections below one common frame. The header applies the card style itself, with
// padding of 16 in place of 14.
View sectionCard(View content) {
    return content.modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

} // namespace

// The skill passes through localizedTaskCategory before it is shown, so the visible text can
// differ from the stored string. Both the header row and the skills grid use this chip.
View HelperProfileView::skillChip(const std::string& skill) {
    return Text(localizedTaskCategory(skill))
        .font(Font::caption.bold())
        .foregroundColor(tundoPrimary())
        .padding(Edges::horizontal, 10)
        .padding(Edges::vertical, 5)
        .background(Capsule().fill(tundoSurfaceVariant()));
}

// The initials stand in whenever there is no picture to draw: without a loadable address, while
// the image is loading, and after a failure.
View HelperProfileView::avatar(const HelperDocument& helper) {
    const std::string letters = initials(helper);
    // Holds the letters by value, because the image's phase callback keeps a copy of this closure
    // and can run after avatar has returned.
    auto placeholder = [letters] {
        return ZStack({View(tundoSurfaceVariant()), Text(letters).font(Font::title3.bold()).foregroundColor(tundoPrimary())});
    };
    View face;
    if (loadableImageURL(helper.photoUrl)) {
        // The requested size equals the 76 by 76 frame set at the end; change both together, or
        // the picture is scaled from the wrong size.
        face = DownsampledAsyncImage(helper.photoUrl, {76, 76}, [placeholder](const ImagePhase& phase) -> View {
            // Every phase other than success falls through to the placeholder, so the circle is
            // never empty.
            if (phase.kind == ImagePhase::Kind::success) return BitmapImage(phase.image).resizable().scaledToFill();
            return placeholder();
        });
    } else {
        face = placeholder();
    }
    return face.frame({.width = 76, .height = 76}).clipShape(Circle());
}

View HelperProfileView::header(const HelperDocument& helper) {
    const std::string location = helperLocation(helper);
    // Falls from display name to username to a dash. Without a display name, the username
    // therefore appears twice: as the title and again with the @ sign below it.
    const std::string name = helper.displayName ? *helper.displayName : helper.username.value_or("\u2014");
    View identity = HStack({.alignment = VerticalAlignment::center, .spacing = 14},
                           {avatar(helper),
                            VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                                   {Text(L("helper.local_helper", "Local helper on Tundo")).font(Font::caption.bold()).foregroundColor(tundoPrimary()),
                                    Text(name).font(Font::title2.bold()).foregroundColor(tundoInk()),
                                    when(helper.username.has_value(),
                                         [&] { return Text("@" + *helper.username).font(Font::caption).foregroundColor(tundoInkSoft()); }),
                                    when(!location.empty(), [&] { return Text(location).font(Font::caption).foregroundColor(tundoInkSoft()); })}),
                            Spacer()});
    // The row is left out altogether when the helper has no skills, so the card ends after the
    // identity block.
    View chips = when(helper.skills && !helper.skills->empty(), [&] {
        std::vector<View> shown;
        // Shows at most the first five skills, in stored order: with eight, the last three appear
        // only in skillsSection. The size test comes first and keeps shorter lists in range.
        for (std::size_t i = 0; i < helper.skills->size() && i < 5; ++i) shown.push_back(skillChip((*helper.skills)[i]));
        return ScrollView(Axis::horizontal, HStack({.alignment = VerticalAlignment::center, .spacing = 6}, std::move(shown)), false)
            .fixedSize(false, true)
            .accessibilityIdentifier("helper.header_skills");
    });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 14}, {identity, chips})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 16, .horizontalPadding = 16});
}

// The unlimited width lets the tiles in one row share the space between them, whatever the length
// of their values.
View HelperProfileView::statTile(const LocalizedString& title, const std::string& value) {
    return VStack({.spacing = 3}, {Text(value).font(Font::title3.bold()).foregroundColor(tundoInk()),
                                   Text(title).font(Font::caption).foregroundColor(tundoInkSoft())})
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 10)
        .background(RoundedRectangle(12, RoundedCornerStyle::continuous).fill(tundoSurfaceVariant()));
}

// Jobs come from the helper document first and the enhanced profile second, reviews and rating
// from the enhanced profile alone. The section can therefore be drawn before or without that
// profile, showing 0 reviews and a dash for the rating.
View HelperProfileView::statsSection(const Model& m, const HelperDocument& helper) {
    const auto& profile = *m->enhanced;
    std::int64_t jobs = 0;
    // Presence decides here, not size: a completedJobs of 0 is shown as 0 even if totalJobs says
    // 12. Only when both are absent does the initial 0 remain.
    if (helper.completedJobs) jobs = *helper.completedJobs;
    else if (profile && profile->stats && profile->stats->totalJobs) jobs = *profile->stats->totalJobs;
    const std::int64_t reviews = profile && profile->reviews ? profile->reviews->totalReviews.value_or(0) : 0;
    // Kept optional so that a helper without a rating shows a dash, which can't be mistaken for a
    // rating of 0.
    const std::optional<double> rating = profile && profile->reviews ? profile->reviews->averageRating : std::nullopt;
    return sectionCard(VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                              {Text(L("helper.trust_overview", "Trust overview")).font(Font::headline).foregroundColor(tundoInk()),
                               HStack({.alignment = VerticalAlignment::center, .spacing = 10},
                                      {statTile(L("helper.jobs", "Jobs"), std::to_string(jobs)),
                                       statTile(L("helper.reviews", "Reviews"), std::to_string(reviews)),
                                       statTile(L("helper.rating", "Rating"), rating ? HelperFormatting::oneDecimal(*rating) : "\u2014")})}));
}

// Draws the card for whatever text it is given, so leaving the section out for an empty bio is up
// to the caller.
View HelperProfileView::aboutSection(const std::string& bio) {
    return sectionCard(VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                              {Text(L("helper.about", "About")).font(Font::headline).foregroundColor(tundoInk()),
                               Text(bio).font(Font::body).foregroundColor(tundoInk())}));
}

// Lists every skill, unlike the header's short row. An absent list becomes an empty one, which
// leaves the heading above an empty grid.
View HelperProfileView::skillsSection(const HelperDocument& helper) {
    const std::vector<std::string> skills = helper.skills.value_or(std::vector<std::string>{});
    // The columns adapt to the width, with 100 as the smallest column size, so wider screens fit
    // more chips in a row.
    View grid = LazyVGrid({GridItem::adaptive(100).withSpacing(6)}, {.spacing = 6},
                          {ForEachIndexed(skills, [](int, const std::string& skill) { return skillChip(skill); })});
    return sectionCard(VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                              {Text(L("helper.skills", "Skills")).font(Font::headline).foregroundColor(tundoInk()),
                               grid.accessibilityIdentifier("helper.skills_grid")}));
}

// State shows in both the symbol and the colour: a filled seal with a check mark when on, a plain
// seal in the softer ink when off. The two states can be told apart without relying on colour.
View HelperProfileView::trustPill(const LocalizedString& title, bool isOn) {
    const Color color = isOn ? tundoPrimary() : tundoInkSoft();
    return Label(title, isOn ? "checkmark.seal.fill" : "seal")
        .font(Font::caption.bold())
        .foregroundColor(color)
        .padding(Edges::horizontal, 10)
        .padding(Edges::vertical, 7)
        .background(Capsule().fill(tundoSurfaceVariant()));
}

View HelperProfileView::trustSection(const Model& m) {
    const auto& profile = *m->enhanced;
    // An unset flag, a missing trust block and a missing profile all count as not verified; only
    // an explicit true turns the pill on.
    const bool email = profile && profile->trust && profile->trust->emailVerified == std::optional<bool>(true);
    const bool identity = profile && profile->trust && profile->trust->identityVerified == std::optional<bool>(true);
    // Insurance is treated differently from the two pills above it: it appears only when verified,
    // whereas email and ID are also shown in their off state.
    const bool insured = profile && profile->insurance && profile->insurance->verified == std::optional<bool>(true);
    return sectionCard(VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                              {Text(L("helper.trust_verification", "Trust and verification")).font(Font::headline).foregroundColor(tundoInk()),
                               HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                      {trustPill(L("helper.email_verified", "Email verified"), email),
                                       trustPill(L("helper.id_verified", "ID verified"), identity)}),
                               when(insured, [] { return trustPill(L("helper.insurance_verified", "Insurance verified"), true); })}));
}

} // namespace tundo
