/*
 * Draws the front door's shared pieces in fixed brand colours and assembles them into its
 * scrolling page. The buttons delegate their look to the two fill functions, so a link given the
 * same fill matches a button. AuthBrandBackground stacks a header over the caller's content and
 * passes the scroll view to authBrandChrome(), which adds the backdrop and overrides the colour
 * roles for everything inside.
 */
#include "Tundo/Components/BrandComponents.h"

namespace tundo {

using namespace platform::ui;

namespace {
constexpr RoundedCornerStyle kContinuous = RoundedCornerStyle::continuous;

// The front door's cream content in the brand's colours, whatever the
// theme: what its screens leave to the platform (a field's text and hint,
// a picker's value, an alert) reads on the cream rows.
RoleColors brandRoleColors() {
    RoleColors roles;
    roles.scheme = ColorScheme::light;
    // One ink at falling strengths ranks the text: full for labels, 0.7 for secondary text and
    // hints, 0.55 for the gray role.
    const Color ink = BrandColor::brandInk, soft = BrandColor::brandInk.opacity(0.7);
    for (ColorRole role : {ColorRole::label}) roles[role] = ink;
    for (ColorRole role : {ColorRole::secondaryLabel, ColorRole::tertiaryLabel, ColorRole::placeholderText}) roles[role] = soft;
    roles[ColorRole::systemGray] = BrandColor::brandInk.opacity(0.55);
    for (ColorRole role : {ColorRole::systemBackground, ColorRole::secondarySystemBackground, ColorRole::systemGroupedBackground,
                           ColorRole::secondarySystemGroupedBackground})
        roles[role] = BrandColor::brandCream;
    for (ColorRole role : {ColorRole::tertiarySystemBackground, ColorRole::tertiarySystemGroupedBackground}) roles[role] = BrandColor::brandCreamDim;
    // Three roles share one green, so a control comes out in the brand's colour whichever of them
    // it draws with.
    for (ColorRole role : {ColorRole::accent, ColorRole::blue, ColorRole::green}) roles[role] = BrandColor::brandGreenMid;
    roles[ColorRole::red] = BrandColor::brandRed;
    // Text on an accent fill is cream, because the accent above is a mid green on which the dark
    // ink would stand out less.
    roles.onAccent = BrandColor::brandCream;
    return roles;
}
} // namespace

View BrandWordmark::body() {
    return VStack({.alignment = HorizontalAlignment::center, .spacing = 6},
                  {Text(std::string(kBrandWordmarkText))
                       .font(Font::custom(kBrandFontName, size))
                       .foregroundStyle(BrandColor::brandCream),
                   RoundedRectangle(2, kContinuous).fill(BrandColor::brandGold).frame({.width = 120, .height = 4})});
}

View BrandTagline::attributed() const {
    std::string tagline = L("welcome.tagline", "The trust-first local task marketplace for neighbours everywhere.").resolve();
    std::string highlight = L("welcome.tagline_highlight", "trust-first").resolve();
    // An empty highlight is ruled out first, since find() would report it at position 0 and an
    // empty run would be emphasised. A translation whose highlight doesn't occur word for word in
    // its tagline falls back to plain text.
    std::size_t at = highlight.empty() ? std::string::npos : tagline.find(highlight);
    if (at == std::string::npos) return Text(tagline);
    View emphasised = Text(highlight).foregroundStyle(BrandColor::brandRust).bold();
    // In the English text the highlight starts at 4 and is 11 long, so the pieces are "The ", the
    // rust "trust-first" and the rest from position 15. Positions are in bytes, which is sound for
    // UTF-8 because both cuts fall at the ends of a matched string.
    return Text(tagline.substr(0, at)) + emphasised + Text(tagline.substr(at + highlight.size()));
}

View BrandTagline::body() {
    return attributed()
        .font(Font::title3)
        .multilineTextAlignment(TextAlignment::center)
        .foregroundStyle(BrandColor::brandCream)
        .frame({.maxWidth = infinity, .alignment = Alignment::center});
}

View BrandTrustBadge::body() {
    return HStack({.alignment = VerticalAlignment::center, .spacing = 6},
                  {SystemImage("checkmark.seal.fill"),
                   Text(L("auth.verified_trusted", "Verified & Trusted")).font(Font::caption).bold()})
        .foregroundStyle(BrandColor::brandGold)
        .padding(Edges::horizontal, 12)
        .padding(Edges::vertical, 6)
        .background(Capsule(kContinuous).fill(BrandColor::brandGold.opacity(0.16)))
        .overlay(Capsule(kContinuous).stroke(BrandColor::brandGold.opacity(0.5), 1));
}

View BrandPrimaryButton::body() {
    // Exactly one of the two is shown: the spinner takes the title's place while loading. The fill
    // stretches to the full width either way, so the button doesn't become narrower.
    View label = ZStack({when(loading, [] { return ProgressView().tint(BrandColor::brandCream); }),
                         when(!loading, [this] { return Text(title).font(Font::headline); })});
    // Disabled while loading, but without a disabled look: the fill stays rust.
    return Button(brandPrimaryFill(label), action).buttonStyle(ButtonStyle::plain).disabled(loading);
}

View BrandOutlineButton::body() {
    return Button(brandOutlineFill(Text(title)), action).buttonStyle(ButtonStyle::plain);
}

View brandPrimaryFill(const View& label) {
    return label.font(Font::headline)
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 14)
        .background(RoundedRectangle(14, kContinuous).fill(BrandColor::brandRust))
        .foregroundStyle(BrandColor::brandCream);
}

View brandOutlineFill(const View& label) {
    return label.font(Font::headline)
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 14)
        .overlay(RoundedRectangle(14, kContinuous).stroke(BrandColor::brandCream, 1.5))
        .foregroundStyle(BrandColor::brandCream);
}

View BrandCardStyle::body(const View& content) const {
    return content.padding(16)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(RoundedRectangle(18, kContinuous).fill(BrandColor::brandCream))
        .overlay(RoundedRectangle(18, kContinuous).stroke(BrandColor::brandGold.opacity(0.22), 1))
        .shadow(Color::black.opacity(0.15), 6, 0, 2);
}

View brandCard(const View& content) { return BrandCardStyle{}.body(content); }

View authBrandBackdrop() {
    return View(LinearGradient::of({BrandColor::brandGreenDeep, BrandColor::brandGreen}, UnitPoint::top, UnitPoint::bottom));
}

View authBrandChrome(const View& content) {
    // The two schemes differ on purpose: the bar lies over the dark green and needs light content,
    // while the page's fields and pickers sit on cream and need dark text. The role colours
    // complete the light scheme with the brand's own values.
    return content.background(authBrandBackdrop(), Alignment::center)
        .toolbarBackground(Visibility::hidden)
        .toolbarColorScheme(ColorScheme::dark)
        .environment<ColorSchemeKey>(ColorScheme::light)
        .roleColors(brandRoleColors());
}

View brandSectionHeader(const std::string& text) { return Text(text).foregroundStyle(BrandColor::brandCreamDim); }

View AuthBrandBackground::body() {
    // The wordmark is wrapped in a View because both arms of the conditional must have a common
    // type.
    View header = showMascot ? AssetImage(kMascotAssetName)
                                   .resizable()
                                   .scaledToFit()
                                   .frame({.maxWidth = 260})
                                   .accessibilityLabel(L("auth.logo_label", "Tundo logo"))
                             : View(BrandWordmark(42)).padding(Edges::top, 8);
    // A missing content function gives an empty view, since calling an empty std::function would
    // throw.
    View page = VStack({.alignment = HorizontalAlignment::center, .spacing = 16}, {header, content ? content() : View()})
                    .padding(Edges::horizontal, 20)
                    .padding(Edges::vertical, 24)
                    .frame({.maxWidth = infinity});
    // The chrome goes around the scroll view, not the page inside it, so the backdrop stays still
    // while the form scrolls.
    return authBrandChrome(ScrollView(Axis::vertical, page, true));
}

} // namespace tundo
