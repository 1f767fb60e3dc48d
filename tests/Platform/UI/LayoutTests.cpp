// Layout against hand-computed frames. The fixed text measurer makes a
// 10-point font 5 pt per character and 12 pt per line.

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Platform/UI/CountingMeasurer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

const Font kSmall = Font::system(10);

View box(double w, double h, const std::string& id) { return View(Color::red).frame({.width = w, .height = h}).accessibilityIdentifier(id); }
View fill(const std::string& id) { return View(Color::blue).accessibilityIdentifier(id); }

Rect frameOf(ScreenDriver& ui, const std::string& id) { return ui.find(withIdentifier(id)).frame(); }

} // namespace

TEST(Layout, VStackCentresChildrenAndAddsSpacing) {
    VirtualRuntime rt;
    ScreenDriver ui(VStack({.spacing = 10}, {box(100, 20, "a"), box(50, 30, "b")}), {200, 200});
    // The stack is 100 x 60, centred in the window.
    EXPECT_EQ(frameOf(ui, "a"), (Rect{50, 70, 100, 20}));
    EXPECT_EQ(frameOf(ui, "b"), (Rect{75, 100, 50, 30}));
}

TEST(Layout, StackAlignmentPlacesNarrowChildren) {
    VirtualRuntime rt;
    ScreenDriver ui(VStack({.alignment = HorizontalAlignment::leading, .spacing = 0}, {box(100, 20, "a"), box(50, 30, "b")})
                        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading}),
                    {200, 200});
    EXPECT_EQ(frameOf(ui, "a"), (Rect{0, 0, 100, 20}));
    EXPECT_EQ(frameOf(ui, "b"), (Rect{0, 20, 50, 30}));
}

TEST(Layout, HStackSpacerPushesToTheEdges) {
    VirtualRuntime rt;
    ScreenDriver ui(HStack({.spacing = 0}, {box(40, 20, "a"), Spacer(), box(60, 20, "b")}).frame({.maxWidth = infinity}), {300, 100});
    EXPECT_EQ(frameOf(ui, "a"), (Rect{0, 40, 40, 20}));
    EXPECT_EQ(frameOf(ui, "b"), (Rect{240, 40, 60, 20}));
}

TEST(Layout, StackSharesSpaceByFlexibilityAndPriority) {
    VirtualRuntime rt;
    struct Case {
        const char* name;
        View stack;
        double a, b, c;
    };
    Case cases[] = {
        {"equal flexible", HStack({.spacing = 0}, {fill("a"), fill("b"), fill("c")}), 100, 100, 100},
        {"fixed first", HStack({.spacing = 0}, {box(60, 10, "a"), fill("b"), fill("c")}), 60, 120, 120},
        {"with spacing", HStack({.spacing = 15}, {fill("a"), fill("b"), fill("c")}), 90, 90, 90},
        {"priority wins", HStack({.spacing = 0}, {fill("a").layoutPriority(1), fill("b"), fill("c")}), 300, 0, 0},
        {"capped child", HStack({.spacing = 0}, {fill("a").frame({.maxWidth = 50}), fill("b"), fill("c")}), 50, 125, 125},
    };
    for (auto& c : cases) {
        ScreenDriver ui(c.stack.frame({.width = 300, .height = 50}), {400, 400});
        EXPECT_EQ(frameOf(ui, "a").width, c.a) << c.name;
        EXPECT_EQ(frameOf(ui, "b").width, c.b) << c.name;
        EXPECT_EQ(frameOf(ui, "c").width, c.c) << c.name;
    }
}

// Texts beside a spacer get their natural widths before the spacer gets any;
// only what does not fit is shared, the least flexible first.
TEST(Layout, StackGivesTextsTheirNaturalWidthsBeforeASpacer) {
    VirtualRuntime rt;
    auto text = [](int characters, const std::string& id) {
        std::string words;
        while (int(words.size()) < characters) words += words.empty() ? "word" : " word";
        return Text(words.substr(0, std::size_t(characters))).font(kSmall).accessibilityIdentifier(id);
    };
    struct Case {
        const char* name;
        View stack;
        double a, b, c;
    };
    Case cases[] = {
        // 5 pt a character: 40 characters are 200 pt, 9 are 45 pt.
        {"both fit", HStack({.spacing = 0}, {text(40, "a"), Spacer().accessibilityIdentifier("b"), text(9, "c")}), 200, 55, 45},
        // A title column whose subtitle is wider than the row wraps; the
        // action beside the spacer keeps its one line.
        {"a wide column wraps",
         HStack({.spacing = 0}, {VStack({.alignment = HorizontalAlignment::leading}, {text(10, "title"), text(80, "subtitle")})
                                     .accessibilityIdentifier("a"),
                                 Spacer().accessibilityIdentifier("b"), text(9, "c")}),
         255, 0, 45},
        {"a spacer's minimum is kept",
         HStack({.spacing = 0}, {text(80, "a"), Spacer(20).accessibilityIdentifier("b"), text(9, "c")}), 235, 20, 45},
        {"fixed frames first",
         HStack({.spacing = 0}, {box(50, 10, "a"), Spacer().accessibilityIdentifier("b"), text(9, "c")}), 50, 205, 45},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui(c.stack.frame({.width = 300}), {400, 400});
        EXPECT_LE(frameOf(ui, "a").width, c.a);
        EXPECT_GT(frameOf(ui, "a").width, c.a - 25) << "wrapped within its share, not far below it";
        EXPECT_EQ(frameOf(ui, "c").width, c.c);
        EXPECT_EQ(frameOf(ui, "c").height, 12) << "one line";
        EXPECT_NEAR(frameOf(ui, "b").width, 300 - frameOf(ui, "a").width - c.c, 0.001);
        EXPECT_GE(frameOf(ui, "b").width, c.b);
    }
}

// A child that is less flexible than a text beside it but wider than an
// even share still gets its ideal width when the others leave room for it:
// its own text is not wrapped beside room left empty.
TEST(Layout, StackGivesAWideButLessFlexibleChildItsIdealWidthWhenItFits) {
    VirtualRuntime rt;
    // The column: a 130 pt picture beside a 6-character badge (30 pt), so
    // 160 pt at most and 130 pt at least; the text beside it is 130 pt wide.
    auto row = [] {
        View column = VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                             {Text("Morgan").font(kSmall),
                              HStack({.spacing = 0}, {box(130, 10, "picture"), Text("Badged").font(kSmall).accessibilityIdentifier("badge")})})
                          .accessibilityIdentifier("column");
        return HStack({.spacing = 0}, {column, Spacer(), Text(std::string(26, 'x')).font(kSmall).accessibilityIdentifier("date")});
    };
    struct Case {
        const char* name;
        std::optional<double> width;  // none: the row at its own ideal width
        double column;
        bool badgeOnOneLine;
    };
    const Case cases[] = {
        {"room to spare", 300, 160, true},
        {"an exact fit", 290, 160, true},
        {"at its ideal width", std::nullopt, 160, true},
        {"too narrow for both: the column takes what the text leaves", 280, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View stack = c.width ? row().frame({.width = *c.width}) : row().fixedSize();
        ScreenDriver ui(std::move(stack), {400, 400});
        EXPECT_EQ(frameOf(ui, "column").width, c.column);
        EXPECT_EQ(frameOf(ui, "badge").height == 12, c.badgeOnOneLine) << frameOf(ui, "badge").height;
        EXPECT_EQ(frameOf(ui, "date").width, 130);
        EXPECT_EQ(frameOf(ui, "date").height, 12);
    }
}

TEST(Layout, FramesAndPadding) {
    VirtualRuntime rt;
    struct Case {
        const char* name;
        View view;
        Rect expected;  // of the node itself, in a 300 x 300 window
    };
    Case cases[] = {
        {"fixed frame centres", box(20, 10, "x").frame({.width = 100, .height = 100}), {140, 145, 20, 10}},
        {"fixed frame aligns", box(20, 10, "x").frame({.width = 100, .height = 100, .alignment = Alignment::bottomTrailing}),
         {180, 190, 20, 10}},
        {"infinite max width fills", View(Color::red).frame({.height = 10}).accessibilityIdentifier("x").frame({.maxWidth = infinity}),
         {0, 145, 300, 10}},
        {"max width caps", View(Color::red).frame({.height = 10}).frame({.maxWidth = 100}).accessibilityIdentifier("x"), {100, 145, 100, 10}},
        {"min size grows", box(20, 10, "x").frame({.minWidth = 44, .minHeight = 44}), {140, 145, 20, 10}},
        {"padding insets", box(20, 10, "x").padding(Edges::horizontal, 16).padding(Edges::top, 4), {140, 147, 20, 10}},
    };
    for (auto& c : cases) {
        ScreenDriver ui(c.view, {300, 300});
        EXPECT_EQ(ui.find(withIdentifier("x")).contentFrame(), c.expected) << c.name << "\n" << ui.dump();
    }
}

TEST(Layout, OffsetMovesWithoutChangingLayout) {
    VirtualRuntime rt;
    ScreenDriver ui(HStack({.spacing = 0}, {box(50, 50, "panel").offset(-300), box(50, 50, "next")}), {300, 100});
    EXPECT_EQ(frameOf(ui, "panel"), (Rect{-200, 25, 50, 50}));
    EXPECT_EQ(frameOf(ui, "next"), (Rect{150, 25, 50, 50}));
    EXPECT_FALSE(ui.find(withIdentifier("panel")).isVisible());
}

TEST(Layout, ZStackAlignsItsLayers) {
    VirtualRuntime rt;
    ScreenDriver ui(ZStack(Alignment::topLeading, {box(100, 80, "back"), box(30, 20, "front")}), {200, 200});
    EXPECT_EQ(frameOf(ui, "back"), (Rect{50, 60, 100, 80}));
    EXPECT_EQ(frameOf(ui, "front"), (Rect{50, 60, 30, 20}));
}

TEST(Layout, BackgroundAndOverlayTakeTheContentSize) {
    VirtualRuntime rt;
    ScreenDriver ui(Text("abcd").font(kSmall).padding(6).background(fill("bg")).overlay(box(4, 4, "dot"), Alignment::topTrailing),
                    {200, 200});
    Rect text = ui.find(withText("abcd")).frame();
    EXPECT_EQ(text, (Rect{84, 88, 32, 24}));
    EXPECT_EQ(frameOf(ui, "bg"), text);
    EXPECT_EQ(frameOf(ui, "dot"), (Rect{112, 88, 4, 4}));
}

TEST(Layout, TextWrapsTruncatesAndHugs) {
    VirtualRuntime rt;
    struct Case {
        const char* name;
        View view;
        Size size;
    };
    Case cases[] = {
        {"one line", Text("aaaa bbbb").font(kSmall), {45, 12}},
        {"wraps at spaces", Text("aaaa bbbb cccc").font(kSmall).frame({.width = 50}), {45, 24}},
        {"long word breaks", Text("aaaaaaaaaaaa").font(kSmall).frame({.width = 20}), {20, 36}},
        {"line limit", Text("aaaa bbbb cccc").font(kSmall).lineLimit(1).frame({.width = 50}), {45, 12}},
        {"newline", Text("ab\ncdef").font(kSmall), {20, 24}},
        // A fixed frame keeps the lines that fit, at least one, inside it.
        {"fixed frame", Text("aaaaaaaaaaaa").font(kSmall).frame({.width = 20, .height = 30}), {20, 24}},
        {"frame below a line", Text("aaaaaaaaaaaa").font(kSmall).frame({.width = 20, .height = 5}), {20, 12}},
        {"frame tall enough", Text("aaaaaaaaaaaa").font(kSmall).frame({.width = 20, .height = 36}), {20, 36}},
    };
    for (auto& c : cases) {
        ScreenDriver ui(c.view, {300, 300});
        auto texts = ui.findAll(ofKind(ViewKind::text));
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0].contentFrame().size(), c.size) << c.name;
    }
}

TEST(Layout, GridColumns) {
    VirtualRuntime rt;
    auto cells = [](int n) {
        return ForEach(n, [](int i) { return View(Color::red).frame({.height = 30}).accessibilityIdentifier("c" + std::to_string(i)); });
    };
    {
        ScreenDriver ui(LazyVGrid({GridItem::flexible().withSpacing(10), GridItem::flexible(), GridItem::flexible()}, {.spacing = 5},
                                  {cells(4)})
                            .frame({.width = 320}),
                        {320, 400});
        EXPECT_EQ(frameOf(ui, "c0").width, 100);
        EXPECT_EQ(frameOf(ui, "c1").x - frameOf(ui, "c0").x, 110);
        EXPECT_EQ(frameOf(ui, "c3").x, frameOf(ui, "c0").x);
        EXPECT_EQ(frameOf(ui, "c3").y - frameOf(ui, "c0").y, 35);
    }
    {
        // Adaptive: as many columns of at least 100 as fit in 330 with 10 between.
        ScreenDriver ui(LazyVGrid({GridItem::adaptive(100).withSpacing(10)}, {}, {cells(4)}).frame({.width = 330}), {330, 400});
        EXPECT_NEAR(frameOf(ui, "c0").width, 310.0 / 3, 1e-9);
        EXPECT_EQ(frameOf(ui, "c3").y > frameOf(ui, "c2").y, true);
    }
}

namespace {

// A wrapping flow layout through the custom-layout hook.
class FlowLayout final : public Layout {
public:
    explicit FlowLayout(double spacing) : spacing_(spacing) {}
    Size sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const override {
        double available = proposal.width.value_or(infinity);
        double x = 0, y = 0, line = 0;
        for (auto* s : subviews) {
            Size size = s->sizeThatFits({});
            if (x + size.width > available) {
                y += line + spacing_;
                x = 0;
                line = 0;
            }
            x += size.width + spacing_;
            line = std::max(line, size.height);
        }
        return {proposal.width.value_or(x), y + line};
    }
    void placeSubviews(const Rect& bounds, const ProposedSize&, const LayoutSubviews& subviews) const override {
        double x = bounds.minX(), y = bounds.minY(), line = 0;
        for (auto* s : subviews) {
            Size size = s->sizeThatFits({});
            if (x + size.width > bounds.maxX()) {
                x = bounds.minX();
                y += line + spacing_;
                line = 0;
            }
            s->place({x, y}, UnitPoint::topLeading, {size.width, size.height});
            x += size.width + spacing_;
            line = std::max(line, size.height);
        }
    }

private:
    double spacing_;
};

View flow(std::vector<View> children, double width) {
    return CustomLayout(std::make_shared<FlowLayout>(8), std::move(children))
        .accessibilityIdentifier("flow")
        .frame({.width = width, .alignment = Alignment::topLeading})
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

} // namespace

TEST(Layout, CustomFlowLayoutWrapsRows) {
    VirtualRuntime rt;
    {
        ScreenDriver ui(flow({box(50, 20, "a"), box(50, 20, "b"), box(50, 20, "c")}, 200), {400, 400});
        EXPECT_EQ(frameOf(ui, "a").x, 0);
        EXPECT_EQ(frameOf(ui, "b").x, 58);
        EXPECT_EQ(frameOf(ui, "c").x, 116);
        EXPECT_EQ(ui.find(withIdentifier("flow")).contentFrame().size(), (Size{200, 20}));
    }
    {
        ScreenDriver ui(flow({box(50, 20, "a"), box(50, 20, "b"), box(50, 20, "c")}, 150), {400, 400});
        EXPECT_EQ(frameOf(ui, "c"), (Rect{0, 28, 50, 20}));
        EXPECT_EQ(ui.find(withIdentifier("flow")).contentFrame().height, 48);
    }
    {
        // A child wider than the row starts a new row even when first.
        ScreenDriver ui(flow({box(180, 20, "wide"), box(50, 20, "b")}, 150), {400, 400});
        EXPECT_EQ(frameOf(ui, "wide").y, 8);
        EXPECT_EQ(frameOf(ui, "b").y, 36);
    }
}

TEST(Layout, GeometryReaderBuildsForItsSize) {
    VirtualRuntime rt;
    // Week columns: max((W - 44) / 7, 64), scrolling sideways when they do not fit.
    auto week = GeometryReader([](const GeometryProxy& g) {
        double column = std::max((g.size.width - 44) / 7, 64.0);
        std::vector<View> days{View(Color::clear).frame({.width = 44, .height = 36})};
        for (int d = 0; d < 7; ++d)
            days.push_back(View(Color::gray).frame({.width = column, .height = 36}).accessibilityIdentifier("day" + std::to_string(d)));
        return ScrollView(Axis::both, HStack({.spacing = 0}, days));
    });
    {
        ScreenDriver ui(week, {375, 600});
        EXPECT_EQ(frameOf(ui, "day0").width, 64);
        EXPECT_FALSE(ui.find(withIdentifier("day6")).isVisible());
    }
    {
        ScreenDriver ui(week, {600, 600});
        EXPECT_NEAR(frameOf(ui, "day0").width, (600.0 - 44) / 7, 1e-9);
        EXPECT_TRUE(ui.find(withIdentifier("day6")).isVisible());
        EXPECT_NEAR(frameOf(ui, "day6").maxX(), 600, 1e-9);
    }
}

TEST(Layout, TimelineBlocksSitAtTheirMinutes) {
    VirtualRuntime rt;
    // 60 pt per hour; a booking from 09:30 to 11:00 is 90 tall, 570 down.
    auto hours = ForEach(24, [](int h) { return View(Color::clear).frame({.height = 60}).accessibilityIdentifier("h" + std::to_string(h)); });
    auto block = View(Color::blue).frame({.height = 90}).padding(EdgeInsets{0, 60, 0, 8}).offset(0, 570).accessibilityIdentifier("booking");
    ScreenDriver ui(ScrollView(ZStack(Alignment::topLeading, {VStack({.spacing = 0}, {hours}), block}).frame({.height = 1440, .alignment = Alignment::topLeading})),
                    {390, 700});
    Rect top = frameOf(ui, "h0");
    EXPECT_EQ(frameOf(ui, "h9").y - top.y, 540);
    Rect booking = ui.find(withIdentifier("booking")).contentFrame();
    EXPECT_EQ(booking.y - top.y, 570);
    EXPECT_EQ(booking.height, 90);
    EXPECT_EQ(booking.x, 60);
    EXPECT_EQ(booking.width, 390 - 68);
    EXPECT_FALSE(ui.find(withIdentifier("h23")).isVisible());
    ui.scrollToEnd();
    EXPECT_TRUE(ui.find(withIdentifier("h23")).isVisible());
    EXPECT_EQ(frameOf(ui, "h23").maxY(), 700);
}

TEST(Layout, DrawListFollowsTheTree) {
    VirtualRuntime rt;
    ScreenDriver ui(Text("hi").font(kSmall).padding(4).background(Color::yellow, RoundedRectangle(6)).clipShape(Capsule()), {100, 100});
    auto list = ui.drawList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::pushClip);
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::fill);
    EXPECT_EQ(list[1].shape, RoundedRectangle(6));
    EXPECT_EQ(list[1].rect, (Rect{41, 40, 18, 20}));
    EXPECT_EQ(list[2].kind, DrawCommand::Kind::text);
    EXPECT_EQ(list[2].text, "hi");
    EXPECT_EQ(list[3].kind, DrawCommand::Kind::popClip);
    EXPECT_NE(ui.dump().find("Text \"hi\""), std::string::npos);
}

// A one-line field draws its text inside its padding, cut at the end while
// idle and at the start (showing what is being typed) while focused, with a
// caret after the text.
TEST(Layout, ATextFieldDrawsItsTextInsideItsPaddingAndACaretWhileFocused) {
    VirtualRuntime rt;
    auto text = std::make_shared<std::string>("a very long address that cannot fit");
    ScreenDriver ui(TextField(L("field.address", "Address"),
                              Binding<std::string>([text] { return *text; }, [text](const std::string& v) { *text = v; }))
                        .textFieldStyle(TextFieldStyle::roundedBorder)
                        .font(kSmall)
                        .frame({.width = 100}),
                    {200, 100});
    auto textOf = [&] {
        for (const auto& c : ui.drawList())
            if (c.kind == DrawCommand::Kind::text) return c;
        ADD_FAILURE() << "no text drawn";
        return DrawCommand{};
    };
    auto carets = [&] {
        int n = 0;
        for (const auto& c : ui.drawList())
            if (c.kind == DrawCommand::Kind::fill && c.rect.width == 2) ++n;
        return n;
    };
    Rect field = ui.find(withKey("field.address")).frame();
    DrawCommand idle = textOf();
    EXPECT_EQ(idle.rect.x, field.x + 6);
    EXPECT_EQ(idle.rect.y, field.y + 7);
    EXPECT_EQ(idle.rect.width, field.width - 12);
    EXPECT_EQ(idle.lineLimit, 1);
    EXPECT_EQ(idle.truncation, TruncationMode::tail);
    EXPECT_EQ(carets(), 0);
    ASSERT_TRUE(ui.tap(withKey("field.address")));
    // While edited the whole line is drawn, scrolled so its end (the caret) shows.
    DrawCommand editing = textOf();
    EXPECT_EQ(editing.text, *text);
    EXPECT_LT(editing.rect.x, field.x + 6);
    EXPECT_EQ(carets(), 1);
}

namespace {

// Shows `content` in a sheet over a screen that asks for room after its
// scrolling content's end.
struct SheetOverRoom : Component {
    View content;
    double margin = 0;
    State<bool> shown{true};
    SheetOverRoom(View c, double m) : content(std::move(c)), margin(m) {}
    View body() override {
        return View(Text("under")).sheet(shown.binding(), [c = content] { return c; }).scrollContentBottomMargin(margin);
    }
};

} // namespace

TEST(Layout, ABottomMarginIsRoomAfterTheEndOfVerticallyScrollingContent) {
    VirtualRuntime rt;
    const auto tall = [] { return VStack({.spacing = 0}, {box(100, 900, "top"), box(100, 40, "last")}); };
    const auto rows = [] {
        std::vector<View> r;
        for (int i = 0; i < 30; ++i) r.push_back(box(100, 30, i == 29 ? "last" : "row"));
        return List(std::move(r));
    };
    // Where the last row ends once scrolled to the end, with and without the margin.
    const auto end = [](const View& v) {
        ScreenDriver ui(v, {390, 500});
        ui.scrollToEnd(withIdentifier("last"));
        return frameOf(ui, "last").maxY();
    };
    struct Case {
        const char* name;
        std::function<View(double margin)> build;
        double room;
    };
    const Case cases[] = {
        {"scroll view", [&](double m) { return ScrollView(tall()).scrollContentBottomMargin(m); }, 80},
        {"list", [&](double m) { return rows().scrollContentBottomMargin(m); }, 80},
        // Nothing to scroll past along the other axis.
        {"horizontal scroll view", [&](double m) {
             return ScrollView(Axis::horizontal, HStack({box(900, 40, "top"), box(100, 40, "last")})).scrollContentBottomMargin(m);
         }, 0},
        // A sheet covers what asked for the room.
        {"sheet", [&](double m) { return View(SheetOverRoom(ScrollView(tall()), m)); }, 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(end(c.build(0)) - end(c.build(80)), c.room) << c.name;
}

// A frame with no upper bound grows as far as its stack lets it: the other
// children keep their natural sizes and it takes the rest, as an empty
// thread's placeholder above a message bar does.
TEST(Layout, AFrameWithoutBoundTakesWhatItsSiblingsLeave) {
    VirtualRuntime rt;
    auto placeholder = [] {
        return VStack({.spacing = 12}, {box(40, 40, "icon"), Text("No messages yet").font(kSmall)})
            .padding(32)
            .frame({.maxWidth = infinity, .maxHeight = infinity})
            .accessibilityIdentifier("a");
    };
    auto bar = [] { return HStack({box(20, 20, "photo"), Text("Message").font(kSmall), box(20, 20, "send")}).padding(12).accessibilityIdentifier("b"); };
    struct Case {
        const char* name;
        View stack;
        bool vertical;
        double a, b;
    };
    Case cases[] = {
        {"placeholder over a bar", VStack({.spacing = 0}, {placeholder(), bar()}), true, 400 - 44, 44},
        {"bar over a placeholder", VStack({.spacing = 0}, {bar(), placeholder()}), true, 400 - 44, 44},
        // 5 pt a character: the badge keeps its 25 pt beside a title that fills.
        {"title beside a badge",
         HStack({.spacing = 0}, {Text("Title").font(kSmall).frame({.maxWidth = infinity}).accessibilityIdentifier("a"),
                                 Text("badge").font(kSmall).accessibilityIdentifier("b")}),
         false, 275, 25},
        {"a bounded frame stops at its bound",
         VStack({.spacing = 0}, {View(Color::red).frame({.maxHeight = 100}).accessibilityIdentifier("a"), bar()}), true, 100, 44},
        // Scrollers grow along their axis as such a frame does, however
        // little they hold: a short thread's messages over its composer.
        {"a short scroll view over a bar",
         VStack({.spacing = 0}, {ScrollView(box(100, 40, "message")).accessibilityIdentifier("a"), bar()}), true, 400 - 44, 44},
        {"a short list over a bar", VStack({.spacing = 0}, {List({box(100, 40, "row")}).accessibilityIdentifier("a"), bar()}), true,
         400 - 44, 44},
        {"a sideways scroll view beside a badge",
         HStack({.spacing = 0}, {ScrollView(Axis::horizontal, box(60, 20, "chip")).accessibilityIdentifier("a"),
                                 Text("badge").font(kSmall).accessibilityIdentifier("b")}),
         false, 275, 25},
    };
    for (auto& c : cases) {
        ScreenDriver ui(c.stack.frame({.width = 300, .height = 400}), {400, 500});
        const Rect a = frameOf(ui, "a"), b = frameOf(ui, "b");
        EXPECT_EQ(c.vertical ? a.height : a.width, c.a) << c.name;
        EXPECT_EQ(c.vertical ? b.height : b.width, c.b) << c.name;
    }
}

// A scroll view anchored at its bottom: content shorter than it sits at
// the bottom; longer content opens at its end and stays there as it grows,
// until the person scrolls up, and follows it again once scrolled back down.
TEST(Layout, AScrollViewAnchoredAtTheBottomRestsThere) {
    VirtualRuntime rt;
    auto thread = [](int rows) {
        std::vector<View> messages;
        for (int i = 0; i < rows; ++i) messages.push_back(box(100, 100, i + 1 == rows ? "newest" : "message"));
        return VStack({.spacing = 0}, {ScrollView(VStack({.spacing = 0}, std::move(messages))).defaultScrollAnchor(UnitPoint::bottom),
                                       box(300, 50, "composer")});
    };
    ScreenDriver ui(thread(2), {300, 500});
    EXPECT_EQ(frameOf(ui, "newest").maxY(), 450) << "two messages: at the bottom, just above the composer";
    auto grow = [&](int rows) {
        ui.host().setRoot(thread(rows));
        ui.settle();
    };
    grow(8);
    EXPECT_EQ(frameOf(ui, "newest").maxY(), 450) << "longer: at its end";
    ui.scroll(withIdentifier("newest"), -150);
    grow(9);
    EXPECT_EQ(frameOf(ui, "newest").maxY(), 700) << "scrolled up by the person: kept where it was as the content grew";
    ui.scrollToEnd(withIdentifier("newest"));
    grow(10);
    EXPECT_EQ(frameOf(ui, "newest").maxY(), 450) << "back at the end: follows it again";
}

// Wheel steps from the top to the end and back, at scales with a fraction
// of a pixel left over at the end: each step moves whole device pixels
// (so the window moves them rather than painting them), the last one too,
// and at the end the last row is wholly in view with less than a pixel
// after it; a thread anchored at its end rests there.
TEST(Layout, EveryScrollStepToEitherEndMovesWholeDevicePixels) {
    VirtualRuntime rt;
    const auto rows = [](double height, int count) {
        std::vector<View> r;
        for (int i = 0; i < count; ++i)
            r.push_back(box(100, height, i == 0 ? "first" : i + 1 == count ? "last" : "row").listRowInsets(EdgeInsets{}));
        return r;
    };
    struct Case {
        const char* name;
        View view;
        double viewport, scale;
        bool anchoredAtEnd = false;
        // The room the content leaves after its last row.
        double after = 0;
    };
    const auto scrollView = [&](double height, int count) {
        return ScrollView(VStack({.spacing = 0}, rows(height, count))).accessibilityIdentifier("scroller");
    };
    const Case cases[] = {
        {"scroll view at 1x", scrollView(37.3, 17), 500, 1},
        {"scroll view at 1.5x", scrollView(37.3, 17), 500, 1.5},
        {"scroll view at 2x", scrollView(37.3, 17), 500, 2},
        {"scroll view in a fractional viewport at 1.5x", scrollView(41, 23), 433.7, 1.5},
        {"scroll view in a fractional viewport at 2x", scrollView(41, 23), 433.7, 2},
        // A grouped list leaves a section's gap after its last section.
        {"list at 1.5x", List(rows(44.3, 30)).accessibilityIdentifier("scroller"), 600, 1.5, false, 20},
        {"list at 2x", List(rows(44.3, 30)).accessibilityIdentifier("scroller"), 600.2, 2, false, 20},
        {"thread anchored at its end at 1.5x", scrollView(37.3, 17).defaultScrollAnchor(UnitPoint::bottom), 500, 1.5, true},
        {"thread anchored at its end at 2x", scrollView(33.35, 40).defaultScrollAnchor(UnitPoint::bottom), 600.3, 2, true},
    };
    const auto whole = [](double pixels) { return std::abs(pixels - std::round(pixels)) < 1e-6; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui(c.view, {300, c.viewport});
        ui.host().environment<DisplayScaleKey>(c.scale);
        ui.settle();
        const Rect view = ui.find(withIdentifier("scroller")).frame();
        const auto atEnd = [&] {
            const Rect last = frameOf(ui, "last");
            EXPECT_LE(last.maxY() + c.after, view.maxY() + 1e-9) << "the content's end is in view";
            EXPECT_GT(last.maxY() + c.after, view.maxY() - 1 / c.scale) << "with less than a pixel after it";
        };
        if (c.anchoredAtEnd) {
            atEnd();
            ui.scroll(withIdentifier("last"), -1000);
        }
        const double top = frameOf(ui, "first").y;
        // Steps of a wheel's notch until the view stops moving.
        const auto stepAll = [&](double by) {
            for (int step = 0; step < 100; ++step) {
                const double before = frameOf(ui, "first").y;
                ui.scroll(withIdentifier("last"), by);
                const double moved = (before - frameOf(ui, "first").y) * c.scale;
                if (moved == 0) return;
                EXPECT_TRUE(whole(moved)) << "step " << step << " moved " << moved << " pixels";
            }
            ADD_FAILURE() << "the view never stopped";
        };
        stepAll(40);
        atEnd();
        EXPECT_TRUE(whole((top - frameOf(ui, "first").y) * c.scale)) << "the end is a whole number of pixels from the top";
        stepAll(-40);
        EXPECT_EQ(frameOf(ui, "first").y, top);
    }
}

TEST(Layout, AnInsetAtAnEdgeTakesItsRoomFromWhatItIsSetOn) {
    VirtualRuntime rt;
    const View content = fill("content"), inset = box(100, 40, "inset");
    struct Case {
        const char* name;
        View view;
        Rect inset, content;
        std::optional<Rect> outer{};
    };
    const Case cases[] = {
        {"top, centred, default spacing", content.safeAreaInset(VerticalEdge::top, inset), {100, 0, 100, 40}, {0, 48, 300, 552}},
        {"bottom", content.safeAreaInset(VerticalEdge::bottom, inset), {100, 560, 100, 40}, {0, 0, 300, 552}},
        {"leading, no spacing",
         content.safeAreaInset(VerticalEdge::top, inset, {.alignment = HorizontalAlignment::leading, .spacing = 0}),
         {0, 0, 100, 40}, {0, 40, 300, 560}},
        // The outer inset keeps the edge; the inner one stands inside it.
        {"two at the top",
         content.safeAreaInset(VerticalEdge::top, inset).safeAreaInset(VerticalEdge::top, box(300, 20, "outer")),
         {100, 28, 100, 40}, {0, 76, 300, 524}, Rect{0, 0, 300, 20}},
        // A view of no height takes no room, nor the spacing.
        {"empty", content.safeAreaInset(VerticalEdge::top, box(100, 0, "inset")), {100, 0, 100, 0}, {0, 0, 300, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui(c.view, {300, 600});
        EXPECT_EQ(frameOf(ui, "inset"), c.inset);
        EXPECT_EQ(ui.find(withIdentifier("content")).contentFrame(), c.content);
        if (c.outer) EXPECT_EQ(frameOf(ui, "outer"), *c.outer);
    }
}

// Where the first row starts and the last one ends, at the top and at the
// end of the scrolling, under an inset of 40 (48 with its spacing) at an
// edge, against the same view without it: the same whether the scroller
// fills the view (and scrolls under the inset) or is laid out beside it.
TEST(Layout, AScrollerUnderAnInsetKeepsItsRoomAndScrollsItsEndsClearOfIt) {
    VirtualRuntime rt;
    const auto rows = [] {
        std::vector<View> r;
        for (int i = 0; i < 30; ++i)
            r.push_back(box(100, 44, i == 0 ? "first" : i == 29 ? "last" : "row").listRowInsets(EdgeInsets{}));
        return r;
    };
    struct ShowsForm : Component {
        std::function<View()> form;
        explicit ShowsForm(std::function<View()> f) : form(std::move(f)) {}
        View body() override { return form(); }
    };
    const auto form = [&] { return Form({Section(rows())}).accessibilityIdentifier("scroller"); };
    struct Case {
        const char* name;
        std::function<View()> build;
        double height;  // the scroller's
    };
    const Case cases[] = {
        {"form", form, 600},
        {"list", [&] { return List(rows()).accessibilityIdentifier("scroller"); }, 600},
        {"scroll view", [&] { return ScrollView(VStack({.spacing = 0}, rows())).accessibilityIdentifier("scroller"); }, 600},
        {"form a component shows", [&] { return View(ShowsForm(form)); }, 600},
        // Padded, it no longer fills the view: it is laid out beside the inset.
        {"padded form", [&] { return form().padding(0); }, 552},
    };
    for (VerticalEdge edge : {VerticalEdge::top, VerticalEdge::bottom})
        for (const Case& c : cases) {
            const bool top = edge == VerticalEdge::top;
            SCOPED_TRACE(std::string(c.name) + (top ? " under a top inset" : " over a bottom inset"));
            ScreenDriver plain(c.build(), {300, 600});
            ScreenDriver inset(c.build().safeAreaInset(edge, box(300, 40, "inset")), {300, 600});
            EXPECT_EQ(inset.find(withIdentifier("scroller")).contentFrame().height, c.height);
            EXPECT_EQ(frameOf(inset, "first").y - frameOf(plain, "first").y, top ? 48 : 0);
            plain.scrollToEnd(withIdentifier("last"));
            inset.scrollToEnd(withIdentifier("last"));
            EXPECT_EQ(frameOf(plain, "last").maxY() - frameOf(inset, "last").maxY(), top ? 0 : 48);
        }
}

// A row brought into view, as a field being edited or by a scroll to its
// id, stops clear of the insets the form scrolls under.
TEST(Layout, ARowScrolledToStopsClearOfTheInsets) {
    VirtualRuntime rt;
    struct Screen : Component {
        State<bool> jump{false};
        View body() override {
            return ScrollViewReader([this](ScrollViewProxy proxy) {
                std::vector<View> rows;
                for (int i = 0; i < 30; ++i)
                    rows.push_back(TextField(LocalizedString{"f" + std::to_string(i), "Field " + std::to_string(i), {}},
                                             Binding<std::string>::constant(""))
                                       .frame({.height = 44})
                                       .listRowInsets(EdgeInsets{})
                                       .id(i));
                return Form({Section(rows)})
                    .onChange(*jump, [proxy] { proxy.scrollTo(10, UnitPoint::top); })
                    .safeAreaInset(VerticalEdge::top, box(300, 40, "top"))
                    .safeAreaInset(VerticalEdge::bottom, Button("jump", [this] { jump = true; }).frame({.height = 40}));
            });
        }
    };
    ScreenDriver ui{Screen{}, {300, 600}};
    // Rows start below the top inset and the section's gap: the twelfth
    // lies under the bottom inset (which with its spacing starts at 552).
    const Rect hidden = ui.find(withKey("f11")).frame();
    ASSERT_EQ(hidden, (Rect{16, 48 + 20 + 11 * 44, 268, 44}));
    ASSERT_TRUE(ui.focus(withKey("f11")));
    EXPECT_EQ(ui.find(withKey("f11")).frame().maxY(), 552);
    ui.tap(withText("jump"));
    EXPECT_EQ(ui.find(withKey("f10")).frame().y, 48);
}

TEST(Layout, AGroupedListLeavesAsMuchRoomAfterItsLastSectionAsBetweenSections) {
    VirtualRuntime rt;
    const auto rows = [] {
        std::vector<View> r;
        for (int i = 0; i < 30; ++i) r.push_back(box(100, 44, i == 29 ? "last" : "row").listRowInsets(EdgeInsets{}));
        return r;
    };
    struct Case {
        const char* name;
        View list;
        double room;
    };
    const Case cases[] = {
        {"form", Form({Section(rows())}), 20},
        {"inset grouped list", List(rows()).listStyle(ListStyle::insetGrouped), 20},
        {"list of no style", List(rows()), 20},
        {"plain list", List(rows()).listStyle(ListStyle::plain), 0},
    };
    for (const Case& c : cases) {
        ScreenDriver ui(c.list, {390, 500});
        ui.scrollToEnd(withIdentifier("last"));
        EXPECT_EQ(500 - frameOf(ui, "last").maxY(), c.room) << c.name;
    }
}

// Rows outside any section are, in a grouped list, a section of their own:
// the room before a section comes before them, and after a section they
// stand in a card of their own. A plain list runs them all together.
TEST(Layout, AGroupedListsRowsOutsideSectionsAreASectionOfTheirOwn) {
    VirtualRuntime rt;
    const auto row = [](const char* id) { return box(100, 44, id).listRowInsets(EdgeInsets{}); };
    struct Case {
        const char* name;
        View list;
        double x, a, b, c;  // where the rows stand
    };
    const Case cases[] = {
        {"list of no style", List({row("a"), Section({row("b")}), row("c")}), 16, 20, 84, 148},
        {"form", Form({row("a"), Section({row("b")}), row("c")}), 16, 20, 84, 148},
        {"plain list", List({row("a"), Section({row("b")}), row("c")}).listStyle(ListStyle::plain), 0, 0, 44, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui(c.list, {390, 500});
        EXPECT_EQ(frameOf(ui, "a"), (Rect{c.x, c.a, 100, 44}));
        EXPECT_EQ(frameOf(ui, "b").y, c.b);
        EXPECT_EQ(frameOf(ui, "c").y, c.c);
    }

    // Scrolled into a long run of them, the rows above left unbuilt, the
    // rows in view still lie in the one card that starts above the view.
    ScreenDriver ui(List({ForEach(200, [](int i) { return box(100, 44, "r" + std::to_string(i)).listRowInsets(EdgeInsets{}); })})
                        .accessibilityIdentifier("list"),
                    {390, 500});
    ui.scroll(withIdentifier("list"), 4000);
    const Rect shown = ui.find(withIdentifier("r100")).frame();
    ASSERT_GT(shown.y, 0);
    ASSERT_LT(shown.maxY(), 500);
    const ShapeValue card = RoundedRectangle(10, RoundedCornerStyle::continuous);
    int cards = 0;
    for (const auto& d : ui.host().drawList())
        // Filled whole, or a clip around the fills of the rows built.
        if ((d.kind == DrawCommand::Kind::fill || d.kind == DrawCommand::Kind::pushClip) && d.shape == card &&
            d.rect.contains({shown.midX(), shown.midY()})) {
            ++cards;
            EXPECT_EQ(d.rect.y, -4000 + 20) << "the room before it, scrolled away";
            EXPECT_EQ(shown.y - d.rect.y, 100 * 44) << "the hundred rows above in it";
        }
    EXPECT_EQ(cards, 1);
}

// A field beside a button in a row takes the room the button leaves,
// whatever it holds: typing a short text must not shrink it to the text.
TEST(Layout, AFieldInARowTakesTheRoomItsNeighboursLeaveWhateverItsText) {
    for (std::string text : {std::string(""), std::string("ladder"), std::string(200, 'w')}) {
        SCOPED_TRACE(text.size());
        VirtualRuntime rt;
        auto q = std::make_shared<std::string>(text);
        Binding<std::string> b([q] { return *q; }, [q](const std::string& v) { *q = v; });
        ScreenDriver ui(VStack({HStack({TextField(L("k", "Search posts..."), b).textFieldStyle(TextFieldStyle::roundedBorder).accessibilityIdentifier("f"),
                                        Button("Search", [] {}).accessibilityIdentifier("b")})
                                    .padding(Edges::horizontal),
                                fill("rest")}),
                        {390, 844});
        const Rect field = frameOf(ui, "f"), button = frameOf(ui, "b");
        EXPECT_NEAR(field.x, 16, 0.5);
        EXPECT_NEAR(button.maxX(), 390 - 16, 0.5);
        EXPECT_NEAR(field.maxX() + 8, button.x, 0.5) << "the field reaches the button";
    }
}

// A group, a ForEach or a section given a modifier of its own is laid out
// as a view of its own: its children one under another inside it.
TEST(Layout, AContainerWithAModifierOfItsOwnStacksItsChildren) {
    VirtualRuntime rt;
    struct Case {
        const char* name;
        View container;
        double gap;
    };
    auto rows = [] { return std::vector<View>{box(40, 20, "a"), box(60, 30, "b")}; };
    Case cases[] = {
        {"group", Group(rows()).padding(5), 8},
        {"ForEach", ForEach(2, [](int i) { return i == 0 ? box(40, 20, "a") : box(60, 30, "b"); }).padding(5), 8},
        {"section", Section(rows()).padding(5), 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui(VStack({c.container}), {200, 200});
        const Rect a = frameOf(ui, "a"), b = frameOf(ui, "b");
        EXPECT_EQ(b.y, a.maxY() + c.gap);
        EXPECT_EQ(a.midX(), b.midX());
        EXPECT_EQ(a.midX(), 100);
    }
}

namespace {

struct Tally : Component {
    State<int> taps{0};
    View body() override {
        return VStack(
            {Text("taps " + std::string(std::size_t(*taps + 1), 'x')).font(kSmall),
             Button("Tap", [this] { taps = *taps + 1; }),
             VStack({Text("aaaa bbbb cccc").font(kSmall), Spacer()}).frame({.width = 50, .height = 200}),
             HStack({Text("aaaa bbbb").font(kSmall), Text("cc dd").font(kSmall)}).frame({.width = 60, .height = 40}),
             Text("dddddddddddd").font(kSmall).frame({.width = 20, .height = 30})});
    }
};

} // namespace

// Stacks offer their children several heights at one width (their ideal,
// their least, their share); a text answers all of them from one
// measurement of its lines at that width, and measures again only to cut
// the lines a height has no room for. A render that changes one text
// measures that text alone.
TEST(Layout, ATextIsMeasuredOnceForEachWidthAndNotAgainWhileUnchanged) {
    VirtualRuntime rt;
    ScreenDriver ui(Tally(), {300, 500});
    auto measurer = std::make_shared<CountingMeasurer>();
    ui.host().setTextMeasurer(measurer);
    ui.settle();
    for (const auto& [ask, n] : measurer->byWidth)
        EXPECT_EQ(n, 1) << std::get<0>(ask) << " at width " << std::get<1>(ask) << ", line limit " << std::get<2>(ask);
    // Cut to the two lines its frame holds, of the three it takes.
    EXPECT_EQ(ui.find(withText("dddddddddddd")).contentFrame().size(), (Size{20, 24}));
    EXPECT_EQ(ui.find(withText("aaaa bbbb cccc")).contentFrame().size(), (Size{45, 24}));

    measurer->clear();
    ui.host().invalidate();
    ui.settle();
    EXPECT_TRUE(measurer->counts.empty());
    ASSERT_TRUE(ui.tap(withText("Tap")));
    for (const auto& [text, n] : measurer->counts) EXPECT_EQ(text.rfind("taps", 0), 0u) << text << " measured again";
    EXPECT_EQ(measurer->counts.count("taps xx"), 1u);
}
