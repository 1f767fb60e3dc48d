// The front door's brand components, rendered headlessly: what colour, text
// and size a user sees, and what a tap does.

#include "Tundo/Components/BrandComponents.h"

#include "Platform/Images/ImageCodec.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Components are rendered by a ScreenDriver and checked in two ways: through elements found in the
// view, for text, font, frame and enabled state, and through the draw list, which commandsOf
// filters by command kind and shape, keeping its order. The tagline tests change the shared
// Localizer, and their fixture resets it after each case. Each test that makes a driver declares a
// VirtualRuntime first, so the runtime outlives the driver. Counts are asserted before elements
// are indexed, since a wrong count would otherwise read past the end.
std::vector<DrawCommand> commandsOf(ScreenDriver& ui, DrawCommand::Kind kind, ShapeKind shape) {
    std::vector<DrawCommand> out;
    for (const DrawCommand& d : ui.drawList())
        if (d.kind == kind && d.shape.kind == shape) out.push_back(d);
    return out;
}

// Rejoining the runs lets a test check the wording apart from how the text was split for styling.
std::string joined(const std::vector<TextRunInfo>& runs) {
    std::string s;
    for (auto& r : runs) s += r.text;
    return s;
}

} // namespace

// ---- tagline -----------------------------------------------------------------

struct TaglineCase {
    // It becomes part of the generated test's name, so it must be unique in the list and hold only
    // characters GoogleTest accepts there.
    const char* name;
    std::optional<std::string> tagline;    // absent: the English default
    std::optional<std::string> highlight;  // absent: the English default
    // The three parts joined in order must give the whole tagline, so they also say where the
    // split falls.
    std::string before, emphasised, after;  // emphasised empty: no emphasis at all
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TaglineCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const TaglineCase& c, std::ostream* os) { *os << c.name; }

class BrandTaglineTest : public ::testing::TestWithParam<TaglineCase> {
protected:
    // The Localizer is shared by the whole process. TearDown runs after a failed assertion too, so
    // the French table cannot leak into later tests.
    void TearDown() override { Localizer::shared().reset(); }
};

TEST_P(BrandTaglineTest, EmphasisesOnlyTheFirstOccurrenceOfTheHighlight) {
    const TaglineCase& c = GetParam();
    std::map<std::string, std::string> table;
    // An absent value leaves its key out of the table, which makes the lookup fall back to
    // English. An empty highlight is different: it is stored, and must lead to no emphasis.
    if (c.tagline) table["welcome.tagline"] = *c.tagline;
    if (c.highlight) table["welcome.tagline_highlight"] = *c.highlight;
    // The table and the language are set before the driver is built, so the first render already
    // uses them.
    Localizer::shared().setTable("fr", table);
    Localizer::shared().setLanguageOverride("fr");

    VirtualRuntime rt;
    ScreenDriver ui{BrandTagline{}};
    auto runs = ui.find(ofKind(ViewKind::text)).textRuns();
    std::string whole = c.before + c.emphasised + c.after;
    EXPECT_EQ(joined(runs), whole);
    for (const TextRunInfo& run : runs) {
        // A run is recognised by its whole text. "ab ab ab" splits into "ab" and " ab ab"; the
        // second run contains the highlight but is not equal to it, so it must be plain cream.
        bool emphasised = !c.emphasised.empty() && run.text == c.emphasised;
        EXPECT_EQ(run.foregroundStyle, ShapeStyle(emphasised ? BrandColor::brandRust : BrandColor::brandCream)) << run.text;
        EXPECT_EQ(run.font.weight == FontWeight::bold, emphasised) << run.text;
        EXPECT_EQ(run.font.style, TextStyle::title3) << run.text;
    }
    if (c.emphasised.empty()) EXPECT_EQ(runs.size(), 1u);
    else {
        // The loop above would also accept a tagline left as one plain run, as no run would then
        // equal the highlight. Counting the rust runs rules that out, and a second emphasis as
        // well.
        std::size_t emphasisedRuns = 0;
        for (auto& r : runs) emphasisedRuns += r.foregroundStyle == ShapeStyle(BrandColor::brandRust);
        EXPECT_EQ(emphasisedRuns, 1u);
    }
}

// Matching is case-sensitive: in "Near first, then near again" the capitalised word is passed over
// and the later "near" is emphasised, while "Trust-First" does not match "trust-first" at all.
INSTANTIATE_TEST_SUITE_P(
    Brand, BrandTaglineTest,
    ::testing::Values(
        TaglineCase{"englishDefaults", std::nullopt, std::nullopt, "The ", "trust-first",
                    " local task marketplace for neighbours everywhere."},
        TaglineCase{"secondOccurrenceStaysPlain", "Near first, then near again", "near", "Near first, then ", "near", " again"},
        TaglineCase{"repeatedHighlight", "ab ab ab", "ab", "", "ab", " ab ab"},
        TaglineCase{"highlightMissing", "Le marché local de confiance", "absent", "Le marché local de confiance", "", ""},
        TaglineCase{"emptyHighlight", "Le marché local", "", "Le marché local", "", ""},
        TaglineCase{"caseMatters", "Trust-First neighbours", "trust-first", "Trust-First neighbours", "", ""}),
    [](const ::testing::TestParamInfo<TaglineCase>& info) { return std::string(info.param.name); });

TEST(Brand, TaglineIsCentredAcrossTheFullWidth) {
    VirtualRuntime rt;
    ScreenDriver ui{BrandTagline{}, {390, 844}};
    auto text = ui.find(ofKind(ViewKind::text));
    // It stays false if no matching text is drawn, so a missing tagline fails the test as well as
    // a badly aligned one.
    bool drawnCentred = false;
    for (const DrawCommand& d : ui.drawList())
        if (d.kind == DrawCommand::Kind::text && d.text.find("trust-first") != std::string::npos)
            drawnCentred = d.alignment == TextAlignment::center;
    EXPECT_TRUE(drawnCentred);
    // Half of the 390-point width is 195; the tolerance allows for rounding in the layout.
    EXPECT_NEAR(text.frame().midX(), 195, 0.5);
}

// ---- buttons -----------------------------------------------------------------

struct PrimaryButtonProbe : Component {
    bool loading = false;
    // Shared with the test, so taps counted by the button's closure can be read from outside,
    // however often the body is rebuilt.
    std::shared_ptr<int> taps;
    PrimaryButtonProbe(bool loading, std::shared_ptr<int> taps) : loading(loading), taps(std::move(taps)) {}
    View body() override {
        // The closure holds its own copy of the pointer and does not refer back to the probe.
        return VStack({View(BrandPrimaryButton("Sign in", loading, [t = taps] { ++*t; })).accessibilityIdentifier("primary")});
    }
};

class BrandPrimaryButtonTest : public ::testing::TestWithParam<bool> {};

TEST_P(BrandPrimaryButtonTest, LoadingSwapsTheTitleForACreamSpinnerAndIgnoresTaps) {
    bool loading = GetParam();
    VirtualRuntime rt;
    auto taps = std::make_shared<int>(0);
    ScreenDriver ui{PrimaryButtonProbe(loading, taps), {390, 844}};

    EXPECT_EQ(ui.exists(withText("Sign in")), !loading);
    EXPECT_EQ(ui.exists(ofKind(ViewKind::progress)), loading);
    // The spinner is recognised as the only stroked circle; the idle button must draw none.
    auto spinners = commandsOf(ui, DrawCommand::Kind::stroke, ShapeKind::circle);
    ASSERT_EQ(spinners.size(), loading ? 1u : 0u);
    if (loading) EXPECT_EQ(spinners[0].style, ShapeStyle(BrandColor::brandCream));
    if (!loading) EXPECT_EQ(ui.find(withText("Sign in")).foregroundStyle(), ShapeStyle(BrandColor::brandCream));

    // The rust fill stays, full width, whatever the state.
    auto fills = commandsOf(ui, DrawCommand::Kind::fill, ShapeKind::roundedRectangle);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].style, ShapeStyle(BrandColor::brandRust));
    EXPECT_EQ(fills[0].shape.cornerRadius, 14);
    // The driver is 390 points wide, so the fill reaches from edge to edge without the button
    // being given a width.
    EXPECT_EQ(fills[0].rect.width, 390);

    auto button = ui.find(ofKind(ViewKind::button));
    EXPECT_EQ(button.isEnabled(), !loading);
    // The tap is sent in both states. While loading the button is disabled, so the count must stay
    // at 0.
    ui.tap(ofKind(ViewKind::button));
    EXPECT_EQ(*taps, loading ? 0 : 1);
}

// Bool() supplies false and true, and the lambda turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(Brand, BrandPrimaryButtonTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "loading" : "idle"; });

TEST(Brand, PrimaryButtonIsItsLabelPlus28PointsHigh) {
    VirtualRuntime rt;
    ScreenDriver ui{PrimaryButtonProbe(false, std::make_shared<int>(0))};
    // Comparing with the label's own height keeps the check independent of font metrics.
    EXPECT_EQ(ui.find(ofKind(ViewKind::button)).frame().height, ui.find(withText("Sign in")).frame().height + 28);
}

TEST(Brand, OutlineButtonIsACreamOutlineWithoutFill) {
    VirtualRuntime rt;
    // Captured by reference below, so it is declared before the driver and outlives the button's
    // closure.
    int taps = 0;
    ScreenDriver ui{VStack({View(BrandOutlineButton("Create account", [&taps] { ++taps; }))}), {390, 844}};
    // With no fill of its own, the button lets whatever is behind it show through.
    EXPECT_TRUE(commandsOf(ui, DrawCommand::Kind::fill, ShapeKind::roundedRectangle).empty());
    auto strokes = commandsOf(ui, DrawCommand::Kind::stroke, ShapeKind::roundedRectangle);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].style, ShapeStyle(BrandColor::brandCream));
    EXPECT_EQ(strokes[0].lineWidth, 1.5);
    EXPECT_EQ(strokes[0].rect.width, 390);
    EXPECT_EQ(ui.find(withText("Create account")).font().style, TextStyle::headline);
    EXPECT_TRUE(ui.tap(withText("Create account")));
    EXPECT_EQ(taps, 1);
}

TEST(Brand, FillModifiersGiveAnyLabelTheButtonLooks) {
    VirtualRuntime rt;
    // Plain texts are used, without a button around them, to show that the looks do not depend on
    // one.
    ScreenDriver ui{VStack({brandPrimaryFill(Text("Get started")), brandOutlineFill(Text("I have an account"))}), {390, 844}};
    auto filled = ui.find(withText("Get started"));
    EXPECT_EQ(filled.foregroundStyle(), ShapeStyle(BrandColor::brandCream));
    EXPECT_EQ(filled.font().style, TextStyle::headline);
    auto fills = commandsOf(ui, DrawCommand::Kind::fill, ShapeKind::roundedRectangle);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].style, ShapeStyle(BrandColor::brandRust));
    // The fill adds the same 28 points around the label as the real button does.
    EXPECT_EQ(fills[0].rect.height, filled.contentFrame().height + 28);
    auto strokes = commandsOf(ui, DrawCommand::Kind::stroke, ShapeKind::roundedRectangle);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].style, ShapeStyle(BrandColor::brandCream));
    EXPECT_EQ(strokes[0].rect.width, 390);
}

// ---- wordmark, badge, card, header ---------------------------------------------

class BrandWordmarkTest : public ::testing::TestWithParam<double> {};

// The parameter is the font size. The bar keeps its own size but takes its place from the word: 6
// points below it, and centred on it.
TEST_P(BrandWordmarkTest, UnderlineBarIs120By4WhateverTheFontSize) {
    VirtualRuntime rt;
    ScreenDriver ui{BrandWordmark(GetParam())};
    auto word = ui.find(withText("Tundo.ca"));
    EXPECT_EQ(word.font().family, "Pacifico-Regular");
    EXPECT_EQ(word.font().size, GetParam());
    EXPECT_EQ(word.foregroundStyle(), ShapeStyle(BrandColor::brandCream));
    auto bars = commandsOf(ui, DrawCommand::Kind::fill, ShapeKind::roundedRectangle);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].rect.width, 120);
    EXPECT_EQ(bars[0].rect.height, 4);
    EXPECT_EQ(bars[0].style, ShapeStyle(BrandColor::brandGold));
    EXPECT_EQ(bars[0].rect.y, word.frame().maxY() + 6);
    EXPECT_EQ(bars[0].rect.midX(), word.frame().midX());
}

// 42 is the size the page header is expected to use in the AuthBrandBackground test; the others go
// well below and above it.
INSTANTIATE_TEST_SUITE_P(Brand, BrandWordmarkTest, ::testing::Values(12.0, 34.0, 42.0, 96.0));

TEST(Brand, TrustBadgeIsGoldOnAFaintGoldCapsule) {
    VirtualRuntime rt;
    ScreenDriver ui{BrandTrustBadge{}};
    // Found by key and then compared as text, which covers both the key used and its English
    // wording.
    auto text = ui.find(withKey("auth.verified_trusted"));
    EXPECT_EQ(text.text(), "Verified & Trusted");
    EXPECT_EQ(text.foregroundStyle(), ShapeStyle(BrandColor::brandGold));
    EXPECT_EQ(text.font().weight, FontWeight::bold);
    EXPECT_EQ(ui.find(withSystemImage("checkmark.seal.fill")).foregroundStyle(), ShapeStyle(BrandColor::brandGold));
    auto fills = commandsOf(ui, DrawCommand::Kind::fill, ShapeKind::capsule);
    auto strokes = commandsOf(ui, DrawCommand::Kind::stroke, ShapeKind::capsule);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(fills[0].style, ShapeStyle(BrandColor::brandGold.opacity(0.16)));
    EXPECT_EQ(strokes[0].style, ShapeStyle(BrandColor::brandGold.opacity(0.5)));
    // The text comes last in the capsule, so this distance is the padding at the trailing edge.
    EXPECT_EQ(fills[0].rect.maxX() - text.frame().maxX(), 12);
}

TEST(Brand, CardPadsItsContentOnACreamShadowedCard) {
    VirtualRuntime rt;
    ScreenDriver ui{VStack({brandCard(Text("Inside").foregroundStyle(BrandColor::brandInk))}), {390, 844}};
    auto inside = ui.find(withText("Inside"));
    auto fills = commandsOf(ui, DrawCommand::Kind::fill, ShapeKind::roundedRectangle);
    ASSERT_EQ(fills.size(), 1u);
    const DrawCommand& card = fills[0];
    EXPECT_EQ(card.style, ShapeStyle(BrandColor::brandCream));
    // The card takes the full width although its text is short, which is why the leading-edge
    // check below means something.
    EXPECT_EQ(card.rect.width, 390);
    EXPECT_EQ(inside.contentFrame().x, card.rect.x + 16);  // at the leading edge, not centred
    EXPECT_EQ(inside.contentFrame().y, card.rect.y + 16);
    // The shadow is optional and is dereferenced next, so the test must stop here if there is
    // none.
    ASSERT_TRUE(card.shadow);
    EXPECT_EQ(*card.shadow, (Shadow{Color::black.opacity(0.15), 6, 0, 2}));
    auto strokes = commandsOf(ui, DrawCommand::Kind::stroke, ShapeKind::roundedRectangle);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0].style, ShapeStyle(BrandColor::brandGold.opacity(0.22)));
}

TEST(Brand, SectionHeaderShowsTheCallersTextAsItStands) {
    VirtualRuntime rt;
    // The text passed in looks like a localisation key on purpose. It must appear unchanged, and
    // the missing key on the element shows that it was not looked up.
    ScreenDriver ui{brandSectionHeader("auth.section_contact")};
    auto header = ui.find(withText("auth.section_contact"));
    EXPECT_EQ(header.key(), std::nullopt);
    EXPECT_EQ(header.foregroundStyle(), ShapeStyle(BrandColor::brandCreamDim));
}

// ---- chrome and page ------------------------------------------------------------------

TEST(Brand, ChromeDrawsContentLightOnTheGradientUnderADarkClearBar) {
    VirtualRuntime rt;
    struct SchemeProbe : Component {
        // The probe writes the scheme it receives as text, so the test can read what content
        // inside the chrome is given.
        Environment<ColorSchemeKey> scheme;
        View body() override { return Text(*scheme == ColorScheme::dark ? "dark" : "light"); }
    };
    ScreenDriver ui{NavigationStack(authBrandChrome(View(SchemeProbe{})).navigationTitle(std::string("Register")))};
    // The device's scheme is set to the opposite of what the content should get; "light" below can
    // then only come from the chrome's override.
    ui.environment<ColorSchemeKey>(ColorScheme::dark);  // the device in dark mode
    EXPECT_TRUE(ui.exists(withText("light")));
    EXPECT_FALSE(ui.navigation().barBackgroundVisible);
    // The bar has a scheme of its own: dark, while the content under it is light.
    EXPECT_EQ(ui.navigation().barColorScheme, ColorScheme::dark);
    auto list = ui.drawList();
    // The gradient is searched for by its style, so the test does not depend on the shape it
    // fills.
    auto gradient = std::find_if(list.begin(), list.end(), [](const DrawCommand& d) {
        return d.kind == DrawCommand::Kind::fill && std::holds_alternative<LinearGradient>(d.style);
    });
    ASSERT_NE(gradient, list.end());
    const auto& g = std::get<LinearGradient>(gradient->style);
    EXPECT_EQ(g.stops.front().color, BrandColor::brandGreenDeep);
    EXPECT_EQ(g.stops.back().color, BrandColor::brandGreen);
    EXPECT_EQ(g.startPoint, UnitPoint::top);
    auto content = std::find_if(list.begin(), list.end(), [](const DrawCommand& d) { return d.text == "light"; });
    // Commands are painted in list order, so a lower index lies further back.
    EXPECT_LT(gradient - list.begin(), content - list.begin());  // behind the content
}

struct PageCase {
    const char* name;
    bool showMascot;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class AuthBrandBackgroundTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(AuthBrandBackgroundTest, HeaderIsTheMascotOrTheWordmarkAboveTheContent) {
    const PageCase& c = GetParam();
    VirtualRuntime rt;
    // Shared ownership keeps the counter valid for whatever copies of the content closure the page
    // holds.
    auto builds = std::make_shared<int>(0);
    ScreenDriver ui{NavigationStack(View(AuthBrandBackground(c.showMascot, [builds] {
        ++*builds;
        return Text("Form");
    })))};
    ui.settle();
    // The content may be built more than once, so only a lower bound is checked.
    EXPECT_GE(*builds, 1);
    EXPECT_EQ(ui.exists(withText("Tundo.ca")), !c.showMascot);
    EXPECT_EQ(ui.exists(withLabel("Tundo logo")), c.showMascot);
    auto form = ui.find(withText("Form"));
    // Either header gives the frame that the form's position is compared with below, so one check
    // serves both cases.
    Rect header = c.showMascot ? ui.find(withLabel("Tundo logo")).frame() : ui.find(withText("Tundo.ca")).frame();
    if (c.showMascot) EXPECT_LE(header.width, 260);
    else {
        EXPECT_EQ(ui.find(withText("Tundo.ca")).font().size, 42);
        // The wordmark starts 32 points from the top.
        EXPECT_EQ(header.y, 24 + 8);
    }
    EXPECT_GT(form.frame().y, header.maxY());
    EXPECT_FALSE(ui.navigation().barBackgroundVisible);
}

INSTANTIATE_TEST_SUITE_P(Brand, AuthBrandBackgroundTest,
                         ::testing::Values(PageCase{"wordmark", false}, PageCase{"mascot", true}),
                         [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST(Brand, PageWithoutAFlagShowsTheWordmark) {
    VirtualRuntime rt;
    // Only the content closure is passed, so this covers the default of the flag.
    ScreenDriver ui{View(AuthBrandBackground([] { return Text("Form"); }))};
    EXPECT_TRUE(ui.exists(withText("Tundo.ca")));
    EXPECT_FALSE(ui.exists(withLabel("Tundo logo")));
}

// The welcome page's mascot is a real picture among the resources, not the
// missing-asset placeholder.
TEST(Brand, TheMascotAssetIsBundledAndDecodes) {
    // TUNDO_SOURCE_DIR must be defined by the build. Binary mode matters on platforms that
    // translate line endings, which would corrupt the PNG.
    std::ifstream in(std::string(TUNDO_SOURCE_DIR) + "/resources/images/" + kMascotAssetName + ".png", std::ios::binary);
    // A missing or renamed file stops the test here, so it is not mistaken for a decoding failure.
    ASSERT_TRUE(in.good());
    // The default-constructed iterator marks the end of the stream, so the whole file is read.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto image = tundo::platform::decodeImage(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, image->height) << "square, as the header scales it to fit 260 points";
    // 520 pixels is twice the 260-point width limit checked for the page header. With the image
    // square, this bound covers the height too.
    EXPECT_GE(image->width, 520) << "sharp at two pixels a point";
}
