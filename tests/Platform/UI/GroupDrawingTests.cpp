// Views inside a group that its parent lays out directly are drawn too.

#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/UI.h"
#include "Platform/UI/ViewHost.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;

namespace {

struct GroupBody : Component {
    View body() override { return Group({Text("first"), Text("second")}).onAppear([] {}); }
};

std::vector<std::string> drawnTexts(View root) {
    ViewHost host(std::move(root));
    host.render();
    std::vector<std::string> texts;
    for (const auto& c : host.drawList())
        if (c.kind == DrawCommand::Kind::text) texts.push_back(c.text);
    return texts;
}

} // namespace

TEST(GroupDrawing, AComponentWhoseBodyIsAGroupDrawsItsViews) {
    VirtualRuntime runtime;
    EXPECT_EQ(drawnTexts(VStack({GroupBody{}, Text("third")})),
              (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(drawnTexts(VStack({Group({Text("a"), Group({Text("b")})})})), (std::vector<std::string>{"a", "b"}));
}

TEST(GroupDrawing, TheRowsOfAListsSectionsAreDrawn) {
    VirtualRuntime runtime;
    EXPECT_EQ(drawnTexts(List({Section(LocalizedString{"h", std::string("Header"), {}}, {Text("row one")}), Section({Text("row two")})})),
              (std::vector<std::string>{"Header", "row one", "row two"}));
    EXPECT_EQ(drawnTexts(Form({Section({Text("field")})})), (std::vector<std::string>{"field"}));
}

namespace {

struct RowFill {
    std::string text;  // the row's text drawn after it
    Rect fill, textRect;
};

// Each fill of `colour`, with the first text drawn after it.
std::vector<RowFill> rowFills(View root, Color colour) {
    ViewHost host(std::move(root));
    host.setViewport({390, 800});
    host.render();
    std::vector<RowFill> fills;
    std::optional<Rect> pending;
    for (const auto& c : host.drawList()) {
        if (c.kind == DrawCommand::Kind::fill && c.style == ShapeStyle(colour)) pending = c.rect;
        if (c.kind == DrawCommand::Kind::text && pending) {
            fills.push_back({c.text, *pending, c.rect});
            pending.reset();
        }
    }
    return fills;
}

LocalizedString plain(const char* text) { return LocalizedString{text, std::string(text), {}}; }

} // namespace

TEST(GroupDrawing, ARowOfEveryKindDrawsItsRowBackgroundBeneathIt) {
    VirtualRuntime runtime;
    const Color cream = Color::red;
    auto styled = [&](View row) { return row.listRowBackground(View(cream)); };
    std::vector<View> rows{styled(Text("a text")),
                           styled(TextField(plain("a field"), Binding<std::string>::constant(""))),
                           styled(Picker(plain("a picker"), Binding<std::string>::constant("x"), {Text("x").tag(std::string("x"))})),
                           styled(Toggle(plain("a toggle"), Binding<bool>::constant(false))),
                           styled(Menu(plain("a menu"), {Button("an item", [] {})})),
                           styled(HStack({Text("a stack")}))};
    auto fills = rowFills(Form({Section(std::move(rows))}), cream);
    ASSERT_EQ(fills.size(), 6u);
    const std::vector<std::string> texts{"a text", "a field", "a picker", "a toggle", "a menu", "a stack"};
    for (std::size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(fills[i].text, texts[i]);
        // The whole row, not the view's own frame.
        EXPECT_EQ(fills[i].fill.width, 390 - 2 * 16);
        EXPECT_LT(fills[i].fill.x, fills[i].textRect.x);
        EXPECT_LE(fills[i].fill.y, fills[i].textRect.y);
        EXPECT_GE(fills[i].fill.maxY(), fills[i].textRect.maxY());
    }
}

TEST(GroupDrawing, AnAbsentRowGivenTheSectionsRowStyleTakesNoRow) {
    VirtualRuntime runtime;
    const Color cream = Color::red;
    auto section = [&](bool withAbsentRow) {
        std::vector<View> rows{Text("first"), when(false, Text("absent")), Text("second")};
        if (!withAbsentRow) rows.erase(rows.begin() + 1);
        for (auto& row : rows) row = row.listRowBackground(View(cream)).listRowInsets(EdgeInsets{});
        return Form({Section(std::move(rows))});
    };
    auto with = rowFills(section(true), cream);
    auto without = rowFills(section(false), cream);
    ASSERT_EQ(with.size(), 2u);
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(with[1].fill, without[1].fill);
}

namespace {

const ShapeValue kSection = RoundedRectangle(10, RoundedCornerStyle::continuous);

struct Drawn {
    std::vector<DrawCommand> commands;
    Rect textRect(const std::string& text) const {
        for (const auto& c : commands)
            if (c.kind == DrawCommand::Kind::text && c.text == text) return c.rect;
        ADD_FAILURE() << "no text " << text;
        return {};
    }
    // The rounded sections drawn: filled whole, or clips that rows' fills lie in.
    std::vector<Rect> of(DrawCommand::Kind kind, std::optional<Color> colour = {}) const {
        std::vector<Rect> out;
        for (const auto& c : commands)
            if (c.kind == kind && c.shape == kSection && (!colour || c.style == ShapeStyle(*colour))) out.push_back(c.rect);
        return out;
    }
};

Drawn drawn(View root) {
    ViewHost host(std::move(root));
    host.setViewport({390, 800});
    host.render();
    return {host.drawList()};
}

bool inside(Rect inner, Rect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.maxX() <= outer.maxX() && inner.maxY() <= outer.maxY();
}

} // namespace

TEST(GroupDrawing, TheSectionsOfAGroupedListAreRoundedRectanglesInsetFromItsSides) {
    VirtualRuntime runtime;
    const Color red = Color::red;
    auto sections = [&] {
        return std::vector<View>{Section({Text("a1"), Text("a2")}),
                                 Section({Text("b1").listRowBackground(View(Color::clear))}),
                                 Section({Text("c1").listRowBackground(View(red)), Text("c2")})};
    };
    const Drawn form = drawn(Form(sections()));
    // Plain rows: one rounded rectangle, filled, inset 16 from either side.
    const auto whole = form.of(DrawCommand::Kind::fill, Color::secondarySystemGroupedBackground);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].x, 16);
    EXPECT_EQ(whole[0].width, 390 - 2 * 16);
    EXPECT_TRUE(inside(form.textRect("a1"), whole[0]) && inside(form.textRect("a2"), whole[0]));
    // A row of its own background takes the section's corners: its fill, and
    // the default fill of the plain row beside it, are clipped to it.
    std::vector<Rect> clips;
    for (const Rect& clip : form.of(DrawCommand::Kind::pushClip))
        if (inside(form.textRect("c1"), clip)) clips.push_back(clip);
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0], clips[1]);
    EXPECT_TRUE(inside(form.textRect("c2"), clips[0]));
    EXPECT_EQ(clips[0].x, 16);
    // A clear row shows nothing of a section: no white under it.
    for (const auto& c : form.commands)
        if (c.kind == DrawCommand::Kind::fill && c.style == ShapeStyle(Color::secondarySystemGroupedBackground))
            EXPECT_FALSE(inside(form.textRect("b1"), c.rect));
    // A plain list has no sections to draw.
    const Drawn list = drawn(List(sections()).listStyle(ListStyle::plain));
    EXPECT_TRUE(list.of(DrawCommand::Kind::fill).empty());
    EXPECT_TRUE(list.of(DrawCommand::Kind::pushClip).empty());
}

namespace {

// What a draw list shows, command by command: enough to tell two looks apart.
std::vector<std::string> outline(const Drawn& d) {
    std::vector<std::string> out;
    for (const auto& c : d.commands) {
        const bool rounded = c.shape == kSection;
        out.push_back(std::to_string(int(c.kind)) + (rounded ? " rounded " : " ") + std::to_string(c.rect.x) + "," +
                      std::to_string(c.rect.y) + " " + std::to_string(c.rect.width) + "x" + std::to_string(c.rect.height) +
                      " " + c.text);
    }
    return out;
}

} // namespace

// A list that sets no style is an inset-grouped one, as a form is; a style
// set around it still decides.
TEST(GroupDrawing, AListOfNoStyleIsDrawnInsetGrouped) {
    VirtualRuntime runtime;
    auto sections = [] {
        return std::vector<View>{Section(LocalizedString{"h", std::string("Header"), {}}, {Text("a1"), Text("a2")}),
                                 Section({Text("b1").listRowBackground(View(Color::clear))}),
                                 Section({Text("c1").listRowBackground(View(Color::red)), Text("c2")})};
    };
    const Drawn unstyled = drawn(List(sections()));
    ASSERT_EQ(unstyled.of(DrawCommand::Kind::fill, Color::secondarySystemGroupedBackground).size(), 1u);
    EXPECT_EQ(outline(unstyled), outline(drawn(List(sections()).listStyle(ListStyle::insetGrouped))));
    EXPECT_EQ(outline(drawn(VStack({List(sections())}).listStyle(ListStyle::plain))),
              outline(drawn(VStack({List(sections()).listStyle(ListStyle::plain)}))));
    EXPECT_NE(outline(unstyled), outline(drawn(List(sections()).listStyle(ListStyle::plain))));
}

// A navigation link that is a list's row ends in a disclosure chevron at the
// row's trailing edge, its label kept clear of it; links in the plain style,
// outside lists, and buttons show none.
TEST(GroupDrawing, NavigationLinkRowsEndInADisclosureChevron) {
    VirtualRuntime runtime;
    const std::string longTitle(120, 'w');
    struct Case {
        const char* name;
        View view;
        bool chevron;
    };
    const Case cases[] = {
        {"link row", List({NavigationLink(Text("next"), Text(longTitle))}), true},
        {"link row in a section of a form", Form({Section({NavigationLink(Text("next"), Text(longTitle))})}), true},
        {"plain link row", List({NavigationLink(Text("next"), Text(longTitle)).buttonStyle(ButtonStyle::plain)}), false},
        {"link outside a list", VStack({NavigationLink(Text("next"), Text(longTitle))}), false},
        {"button row", List({Button(Text(longTitle), [] {})}), false},
    };
    for (const Case& c : cases) {
        const Drawn d = drawn(NavigationStack(c.view));
        std::vector<Rect> chevrons;
        for (const auto& cmd : d.commands)
            if (cmd.kind == DrawCommand::Kind::image && cmd.imageName == "chevron.right") chevrons.push_back(cmd.rect);
        ASSERT_EQ(chevrons.size(), c.chevron ? 1u : 0u) << c.name;
        if (!c.chevron) continue;
        const Rect label = d.textRect(longTitle);
        EXPECT_LE(label.maxX(), chevrons[0].x) << c.name << ": the label stops before the chevron";
        const Rect shortLabel = drawn(NavigationStack(List({NavigationLink(Text("next"), Text("Privacy"))}))).textRect("Privacy");
        EXPECT_NEAR(shortLabel.x, label.x, 0.5) << c.name << ": a short label reads from the leading edge";
        // At the trailing edge of the row's section, less its inset.
        const std::vector<Rect> sections = d.of(DrawCommand::Kind::fill);
        ASSERT_FALSE(sections.empty()) << c.name;
        EXPECT_NEAR(chevrons[0].maxX(), sections[0].maxX() - 16, 4) << c.name;
        EXPECT_NEAR(chevrons[0].midY(), label.midY(), 2) << c.name;
    }
}

// A link placed among a row's other views (a label, a spacer, then the link)
// is no wider than its label and chevron: the spacer puts both at the row's
// trailing edge, the label just before the chevron, not adrift mid-row.
TEST(GroupDrawing, ALinkBesideOtherViewsInARowKeepsItsLabelByTheChevron) {
    VirtualRuntime runtime;
    const Drawn d = drawn(NavigationStack(
        Form({Section({HStack({Text("Recovery email"), Spacer(), NavigationLink(Text("next"), Text("Change"))})})})));
    std::vector<Rect> chevrons;
    for (const auto& cmd : d.commands)
        if (cmd.kind == DrawCommand::Kind::image && cmd.imageName == "chevron.right") chevrons.push_back(cmd.rect);
    ASSERT_EQ(chevrons.size(), 1u);
    const std::vector<Rect> sections = d.of(DrawCommand::Kind::fill);
    ASSERT_FALSE(sections.empty());
    EXPECT_NEAR(chevrons[0].maxX(), sections[0].maxX() - 16, 4) << "at the row's trailing edge";
    const Rect label = d.textRect("Change");
    EXPECT_LE(label.maxX(), chevrons[0].x);
    EXPECT_GT(label.maxX(), chevrons[0].x - 12) << "the label sits just before the chevron";
    EXPECT_LT(d.textRect("Recovery email").maxX(), label.x);
}
