// Remote images, system pickers, covers, long presses, accessibility
// grouping, input traits and environment values.

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

class FakeLoader : public ImageLoader {
public:
    std::vector<std::string> urls;
    Task<Bitmap> load(std::string url, Size) override {
        urls.push_back(url);
        co_await sleepFor(1s);
        if (url.find("broken") != std::string::npos) throw std::runtime_error("bad image");
        co_return Bitmap{40, 40, 2, nullptr, url};
    }
};

View phaseView(const ImagePhase& phase) {
    switch (phase.kind) {
    case ImagePhase::Kind::empty: return ProgressView();
    case ImagePhase::Kind::success: return BitmapImage(phase.image).accessibilityIdentifier("picture");
    case ImagePhase::Kind::failure: return SystemImage("photo");
    }
    return View();
}

} // namespace

TEST(MoreViews, RemoteImagesGoThroughTheirPhases) {
    VirtualRuntime rt;
    auto loader = std::make_shared<FakeLoader>();
    ScreenDriver ui{VStack({AsyncImage("https://img.test/a.jpg", phaseView), AsyncImage("https://img.test/broken.jpg", phaseView),
                            AsyncImage(std::nullopt, phaseView)})};
    ui.environment<ImageLoaderKey>(loader);
    EXPECT_EQ(ui.count(ofKind(ViewKind::progress)), 2u);
    EXPECT_EQ(ui.count(withSystemImage("photo")), 1u);  // no URL fails at once
    ui.advance(1s);
    EXPECT_EQ(ui.find(withIdentifier("picture")).contentFrame().size(), (Size{20, 20}));
    EXPECT_EQ(ui.count(withSystemImage("photo")), 2u);
    EXPECT_EQ(loader->urls.size(), 2u);
}

TEST(MoreViews, SystemPickersHandBackWhatWasChosen) {
    VirtualRuntime rt;
    struct Attach : Component {
        State<bool> importing{false};
        State<bool> picking{false};
        State<std::vector<PhotoPickerItem>> photos{std::vector<PhotoPickerItem>{}};
        State<std::vector<std::string>> files{std::vector<std::string>{}};
        View body() override {
            return VStack({Text("photos " + std::to_string(photos->size()) + " files " + std::to_string(files->size())),
                           Button("import", [this] { importing = true; }), Button("photos", [this] { picking = true; }),
                           PhotosPicker(photos.binding(), 3, Text("choose"))})
                .fileImporter(importing.binding(), {"public.image"}, true,
                              [this](const FileImportResult& r) { files = r.paths; })
                .photosPicker(picking.binding(), photos.binding(), 2);
        }
    };
    ScreenDriver ui{Attach{}};
    ui.tap(withText("import"));
    ASSERT_EQ(ui.presentations().size(), 1u);
    ui.importFiles({"/tmp/a.jpg", "/tmp/b.png"});
    EXPECT_TRUE(ui.presentations().empty());
    ui.tap(withText("photos"));
    ui.pickPhotos({{"1", nullptr}, {"2", nullptr}, {"3", nullptr}});
    EXPECT_TRUE(ui.exists(withText("photos 2 files 2")));  // capped at the limit
    ui.pickPhotos({{"9", nullptr}});
    EXPECT_TRUE(ui.exists(withText("photos 1 files 2")));
}

TEST(MoreViews, CoversCannotBeSwipedAwayAndLongPressesNeedTheirDuration) {
    VirtualRuntime rt;
    struct Camera : Component {
        State<bool> shown{false};
        State<int> presses{0};
        Environment<DismissKey> dismiss;
        View body() override {
            return VStack({Text("presses " + std::to_string(*presses)).onLongPressGesture([this] { presses = *presses + 1; }),
                           Button("open", [this] { shown = true; })})
                .fullScreenCover(shown.binding(), [this] { return Button("done", [this] { shown = false; }); });
        }
    };
    ScreenDriver ui{Camera{}};
    EXPECT_FALSE(ui.longPress(withText("presses 0"), 0.3));
    EXPECT_TRUE(ui.longPress(withText("presses 0"), 0.5));
    EXPECT_TRUE(ui.exists(withText("presses 1")));
    ui.tap(withText("open"));
    EXPECT_FALSE(ui.dismissSheet());
    EXPECT_TRUE(ui.presentations()[0].interactiveDismissDisabled);
    ui.tap(withText("done"));
    EXPECT_TRUE(ui.presentations().empty());
}

TEST(MoreViews, AccessibilityGroupsHidesAndMarksSelection) {
    VirtualRuntime rt;
    ScreenDriver ui{VStack({HStack({SystemImage("bell").accessibilityHidden(), Text("Notification"), Text("unread")})
                                .accessibilityElement(AccessibilityChildBehavior::combine)
                                .accessibilityIdentifier("row"),
                            Text("Helpers").accessibilityAddTraits(AccessibilityTraits::isButton | AccessibilityTraits::isSelected),
                            Text("Live").accessibilityAddTraits(AccessibilityTraits::isStaticText).accessibilityAddTraits(AccessibilityTraits::updatesFrequently)})};
    EXPECT_EQ(ui.find(withIdentifier("row")).label(), "Notification, unread");
    EXPECT_TRUE(ui.exists(withLabel("Notification, unread")));
    EXPECT_FALSE(ui.exists(withLabel("unread")));  // inside the combined element
    EXPECT_TRUE(ui.find(withText("Helpers")).isSelected());
    EXPECT_EQ(ui.find(withText("Live")).accessibilityTraits(), AccessibilityTraits::isStaticText | AccessibilityTraits::updatesFrequently);
}

TEST(MoreViews, FieldsCarryTheirInputTraitsAndGrow) {
    VirtualRuntime rt;
    struct Fields : Component {
        State<std::string> code{""};
        State<std::string> note{""};
        View body() override {
            return VStack({TextField(L("two_factor.code", "Code"), code.binding())
                               .keyboardType(KeyboardType::asciiCapable)
                               .textContentType(TextContentType::oneTimeCode)
                               .textInputAutocapitalization(TextInputAutocapitalization::characters)
                               .autocorrectionDisabled()
                               .submitLabel(SubmitLabel::go)
                               .font(Font::body.monospacedDigit()),
                           TextField(L("note", "Note"), note.binding(), Axis::vertical).lineLimit(1, 3).font(Font::system(10)).frame({.width = 50})});
        }
    };
    ScreenDriver ui{Fields{}};
    auto code = ui.find(withKey("two_factor.code"));
    EXPECT_EQ(code.keyboardType(), KeyboardType::asciiCapable);
    EXPECT_EQ(code.textContentType(), TextContentType::oneTimeCode);
    EXPECT_EQ(code.autocapitalization(), TextInputAutocapitalization::characters);
    EXPECT_TRUE(code.autocorrectionDisabled());
    EXPECT_EQ(code.submitLabel(), SubmitLabel::go);
    EXPECT_TRUE(code.font().monospacedDigits);
    EXPECT_FALSE(code.isSecure());
    auto heightOfNote = [&] { return ui.find(withKey("note")).contentFrame().height; };
    EXPECT_EQ(heightOfNote(), 12);
    ui.typeText(withKey("note"), "aaaa bbbb cc");
    EXPECT_EQ(heightOfNote(), 24);
    ui.replaceText(withKey("note"), "aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(heightOfNote(), 36);  // at most three lines
}

TEST(MoreViews, EnvironmentValuesReachViewsAndScrollingEndsEditing) {
    VirtualRuntime rt;
    struct Phased : Component {
        Environment<ScenePhaseKey> phase;
        State<int> activations{0};
        State<std::string> text{""};
        View body() override {
            return VStack({Text("activations " + std::to_string(*activations)),
                           ScrollView(VStack({TextField(L("field", "Field"), text.binding()), ForEach(30, [](int i) {
                                                  return Text("line " + std::to_string(i)).frame({.height = 40});
                                              })}))
                               .scrollDismissesKeyboard(ScrollDismissesKeyboardMode::interactively)
                               .accessibilityIdentifier("scroller")})
                .onChange(*phase, [this](const ScenePhase&, const ScenePhase& now) {
                    if (now == ScenePhase::active) activations = *activations + 1;
                });
        }
    };
    ScreenDriver ui{Phased{}};
    ui.setScenePhase(ScenePhase::background);
    ui.setScenePhase(ScenePhase::active);
    EXPECT_TRUE(ui.exists(withText("activations 1")));
    ui.focus(withKey("field"));
    EXPECT_TRUE(ui.find(withKey("field")).isFocused());
    // Interactively: scrolling on keeps the keyboard; pulling the content
    // back down takes it away.
    ui.drag(withText("line 6"), {0, -200});
    EXPECT_TRUE(ui.find(withKey("field")).isFocused());
    ui.drag(withText("line 8"), {0, 120});
    EXPECT_FALSE(ui.find(withKey("field")).isFocused());
}

TEST(MoreViews, ASpinnerIsDrawnInItsTint) {
    VirtualRuntime rt;
    Color cream = Color::hex(0xFAF8EC);
    ScreenDriver ui{VStack({ProgressView().tint(cream), ProgressView()})};
    std::vector<ShapeStyle> strokes;
    for (const DrawCommand& d : ui.drawList())
        if (d.kind == DrawCommand::Kind::stroke && d.shape.kind == ShapeKind::circle) strokes.push_back(d.style);
    EXPECT_EQ(strokes, (std::vector<ShapeStyle>{cream, Color::gray}));
}

TEST(MoreViews, AReusableModifierWrapsTheViewItIsAppliedTo) {
    VirtualRuntime rt;
    struct Chip {
        double inset = 4;
        View body(const View& content) const {
            return content.padding(inset).background(ShapeStyle(Color::orange), Capsule()).accessibilityIdentifier("chip");
        }
    };
    ScreenDriver ui{VStack({Text("ab").font(Font::system(10)).modifier(Chip{}), Text("cd").modifier(Chip{.inset = 0})})};
    // A 10-point "ab" is 10 by 12; the chip adds its inset on every side.
    EXPECT_EQ(ui.find(withIdentifier("chip").first()).frame().size(), (Size{18, 20}));
    EXPECT_EQ(ui.find(withText("ab")).font().size, 10);
    EXPECT_EQ(ui.find(withIdentifier("chip").nth(1)).frame().size(), ui.find(withText("cd")).frame().size());
    int capsules = 0;
    for (const DrawCommand& c : ui.drawList())
        if (c.kind == DrawCommand::Kind::fill && c.shape.kind == ShapeKind::capsule && c.style == ShapeStyle(Color::orange)) ++capsules;
    EXPECT_EQ(capsules, 2);
}

// A list's or form's section header and footer are captions, not rows: small
// and secondary unless they set their own look; elsewhere a section's header
// keeps the text style around it.
TEST(MoreViews, SectionHeadersInListsAreCaptions) {
    VirtualRuntime rt;
    auto sectioned = [] {
        return Section(Text("Account"), {Text("Security"), Text("Payment methods")}, Text("Shown to you only"));
    };
    for (bool form : {false, true}) {
        SCOPED_TRACE(form ? "form" : "list");
        ScreenDriver ui{form ? Form({sectioned(), Section(Text("Own look").font(Font::headline), {Text("Row")})})
                             : List({sectioned(), Section(Text("Own look").font(Font::headline), {Text("Row")})})};
        for (const char* caption : {"Account", "Shown to you only"}) {
            EXPECT_EQ(ui.find(withText(caption)).font(), Font::footnote) << caption;
            EXPECT_EQ(ui.find(withText(caption)).foregroundStyle(), ShapeStyle(Color::secondary)) << caption;
        }
        EXPECT_EQ(ui.find(withText("Security")).font(), Font::body);
        EXPECT_EQ(ui.find(withText("Security")).foregroundStyle(), ShapeStyle(Color::primary));
        EXPECT_EQ(ui.find(withText("Own look")).font(), Font::headline);
    }
    ScreenDriver stacked{ScrollView(LazyVStack({sectioned()}))};
    EXPECT_EQ(stacked.find(withText("Account")).font(), Font::body);
}
