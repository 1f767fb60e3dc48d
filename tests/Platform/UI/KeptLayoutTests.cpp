// Layout that keeps what unchanged records answered, and where they went,
// lays out exactly what a layout of the whole tree does: the same screen in
// two hosts, one keeping and one not, through a run of changes, with the
// same frames and the same draw list after each.

#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/detail/HostImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

struct BoardEntry {
    std::string id;
    std::string name;
};

struct BoardModel : ObservableObject {
    Published<std::vector<BoardEntry>> entries{this};
    Published<std::string> note{this, "A short note"};
    Published<bool> large{this, false};
    Published<bool> compact{this, false};
    Published<std::string> draft{this, ""};
};

// A row with state of its own: opening it shows a wrapped text.
struct BoardCard : Component {
    BoardEntry entry;
    State<bool> open{false};
    explicit BoardCard(BoardEntry e) : entry(std::move(e)) {}
    View body() override {
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                      {HStack({Text(entry.name).bold(), Spacer(),
                               Button((*open ? "Less " : "More ") + entry.id, [this] { open = !*open; })}),
                       when(*open, [this] {
                           return Text("Details of " + entry.name + ", long enough to wrap onto another line or two")
                               .font(Font::caption);
                       })})
            .padding(10)
            .background(Color::white, RoundedRectangle(8));
    }
};

struct Board : Component {
    std::shared_ptr<BoardModel> model;
    explicit Board(std::shared_ptr<BoardModel> m) : model(std::move(m)) {}
    View body() override {
        auto m = model;
        observe(*m);
        bool compact = *m->compact;
        return NavigationStack(
            VStack({.spacing = 0},
                   {Text(*m->note).padding().frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                    HStack({Text("Left"), Spacer(), Text("Right").opacity(compact ? 0.5 : 1).offset(compact ? 6 : 0)})
                        .padding(compact ? 4 : 16),
                    ScrollView(LazyVStack({.spacing = 6},
                                          {ForEach(*m->entries, &BoardEntry::id, [](const BoardEntry& e) { return View(BoardCard(e)); })})
                                   .padding(8))
                        .accessibilityIdentifier("cards"),
                    ZStack({Color::gray, Text("Footer").hidden(compact)}).frame({.height = compact ? 30.0 : 44.0}),
                    TextField(L("board.field", "Type here"), bind(m, &BoardModel::draft), Axis::vertical).lineLimit(1, 3).padding(8)})
                .font(*m->large ? Font::title : Font::body)
                .navigationTitle("Board"));
    }
};

std::vector<BoardEntry> boardEntries(int n) {
    std::vector<BoardEntry> out;
    for (int i = 0; i < n; ++i) out.push_back({"c" + std::to_string(i), "Card number " + std::to_string(i)});
    return out;
}

std::string keptTestRect(const Rect& r) {
    std::ostringstream s;
    s << "{" << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
    return s.str();
}

// Where the two trees differ in what layout gave them.
void compareRecords(const ui::detail::Record& a, const ui::detail::Record& b, const std::string& path, std::vector<std::string>& diffs) {
    std::string at = path + "/" + a.slot;
    if (a.slot != b.slot || a.kind() != b.kind()) {
        diffs.push_back(at + ": another record (" + b.slot + ")");
        return;
    }
    auto differ = [&](const std::string& what, const std::string& x, const std::string& y) {
        if (x != y) diffs.push_back(at + " " + what + ": " + x + " kept, " + y + " laid out anew");
    };
    differ("laid out", a.laidOut ? "yes" : "no", b.laidOut ? "yes" : "no");
    if (a.laidOut && b.laidOut) {
        differ("frame", keptTestRect(a.frame), keptTestRect(b.frame));
        differ("content frame", keptTestRect(a.contentFrame), keptTestRect(b.contentFrame));
        differ("visible clip", keptTestRect(a.visibleClip), keptTestRect(b.visibleClip));
        differ("opacity", std::to_string(a.opacity), std::to_string(b.opacity));
        differ("hidden", a.hiddenByModifier ? "yes" : "no", b.hiddenByModifier ? "yes" : "no");
        std::string la, lb, da, db;
        for (auto& r : a.levelRects) la += keptTestRect(r);
        for (auto& r : b.levelRects) lb += keptTestRect(r);
        for (auto& r : a.decorations) da += keptTestRect(r);
        for (auto& r : b.decorations) db += keptTestRect(r);
        differ("levels", la, lb);
        differ("decorations", da, db);
    }
    differ("scroll", keptTestRect({a.scrollOffset.x, a.scrollOffset.y, a.scrollContentSize.width, a.scrollContentSize.height}),
           keptTestRect({b.scrollOffset.x, b.scrollOffset.y, b.scrollContentSize.width, b.scrollContentSize.height}));
    if (a.children.size() != b.children.size()) {
        diffs.push_back(at + ": " + std::to_string(a.children.size()) + " children kept, " + std::to_string(b.children.size()));
        return;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i) compareRecords(*a.children[i], *b.children[i], at, diffs);
}

std::vector<std::string> keptTestDrawList(ViewHost& host) {
    std::vector<std::string> out;
    for (const DrawCommand& c : host.drawList()) {
        std::ostringstream s;
        s << int(c.kind) << " " << keptTestRect(c.rect) << " '" << c.text << "' " << c.imageName << " o" << c.opacity << " f"
          << c.font.size << " w" << c.lineWidth << " l" << c.lineLimit.value_or(-1) << " s" << (c.shadow ? c.shadow->radius : -1);
        out.push_back(s.str());
    }
    return out;
}

// The same screen in two hosts: one keeps layout, one lays out everything.
class TwinHosts {
public:
    explicit TwinHosts(const View& root) : kept(root), full(root) {
        ui::detail::HostAccess::impl(full.host()).keepsLayoutOfUnchangedRecords = false;
        settle();
    }
    void settle() {
        kept.settle();
        full.settle();
    }
    void inEach(const std::function<void(ScreenDriver&)>& act) {
        act(kept);
        act(full);
    }
    void expectSame(const std::string& step) {
        SCOPED_TRACE(step);
        auto& a = ui::detail::HostAccess::impl(kept.host());
        auto& b = ui::detail::HostAccess::impl(full.host());
        ASSERT_TRUE(a.root && b.root);
        std::vector<std::string> diffs;
        compareRecords(*a.root, *b.root, "", diffs);
        for (std::size_t i = 0; i < diffs.size() && i < 10; ++i) ADD_FAILURE() << diffs[i];
        EXPECT_EQ(keptTestDrawList(kept.host()), keptTestDrawList(full.host()));
        EXPECT_EQ(kept.host().dump(), full.host().dump());
    }
    // Records placed as they stood in the keeping host's last layout.
    std::uint64_t keptPlacements() { return ui::detail::HostAccess::impl(kept.host()).keptPlacements; }

    ScreenDriver kept;
    ScreenDriver full;
};

struct Step {
    const char* what;
    std::function<void(ScreenDriver&)> inEach;  // done in each host
    std::function<void()> once;                 // a change both hosts see
};

void runSteps(TwinHosts& twins, const std::vector<Step>& steps) {
    twins.expectSame("first render");
    for (auto& step : steps) {
        if (step.once) step.once();
        if (step.inEach) twins.inEach(step.inEach);
        twins.settle();
        twins.expectSame(step.what);
    }
}

class KeptLayoutTest : public ::testing::Test {
protected:
    static std::shared_ptr<BoardModel> boardModel() {
        auto m = std::make_shared<BoardModel>();
        m->entries = boardEntries(30);
        return m;
    }
    VirtualRuntime rt;
    std::shared_ptr<BoardModel> model = boardModel();
    TwinHosts twins{Board(model)};
};

TEST_F(KeptLayoutTest, ChangesLayOutAsALayoutOfEverything) {
    auto edit = [this](auto change) {
        return [this, change] {
            auto entries = *model->entries;
            change(entries);
            model->entries = entries;
        };
    };
    runSteps(twins, {
        {"a row opened", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("More c3"))); }, nullptr},
        {"the row closed", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("Less c3"))); }, nullptr},
        {"a row inserted", nullptr, edit([](auto& e) { e.insert(e.begin() + 2, BoardEntry{"new", "A new card"}); })},
        {"a row removed", nullptr, edit([](auto& e) { e.erase(e.begin() + 4); })},
        {"a text grown", nullptr, [this] { model->note = "A note that has grown long enough to take three lines of the screen, or more"; }},
        {"a font for everything", nullptr, [this] { model->large = true; }},
        {"padding, offset, hidden and a frame", nullptr, [this] { model->compact = true; }},
        {"a scroll", [](ScreenDriver& d) { d.scroll(withIdentifier("cards"), 260); }, nullptr},
        {"a row opened after the scroll", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("More c6"))); }, nullptr},
        {"typing that grows the field",
         [](ScreenDriver& d) { EXPECT_TRUE(d.typeText(withKey("board.field"), "a draft long enough to wrap in the field")); }, nullptr},
        {"a scroll back", [](ScreenDriver& d) { d.scroll(withIdentifier("cards"), -200); }, nullptr},
        {"the font back", nullptr, [this] { model->large = false; }},
        {"another viewport", [](ScreenDriver& d) { d.setViewport({320, 600}); }, nullptr},
        {"a render with nothing changed", [](ScreenDriver& d) { d.host().invalidate(); }, nullptr},
        {"spacing back", nullptr, [this] { model->compact = false; }},
    });
}

TEST_F(KeptLayoutTest, AnUnchangedPartOfTheScreenIsPlacedAsItStood) {
    std::uint64_t before = twins.keptPlacements();
    twins.inEach([](ScreenDriver& d) { ASSERT_TRUE(d.tap(withText("More c3"))); });
    twins.settle();
    // The note, the bar of texts and the rows other than the opened one.
    EXPECT_GT(twins.keptPlacements(), before);
    twins.expectSame("a row opened");
}

// Many renders: the answers of epochs gone by are dropped now and then, and
// what is kept still answers right.
TEST_F(KeptLayoutTest, ManyRendersLayOutAsALayoutOfEverything) {
    for (int i = 0; i < 120; ++i) {
        twins.inEach([i](ScreenDriver& d) {
            ASSERT_TRUE(d.tap(withText((i % 2 ? "Less c" : "More c") + std::to_string(2 + (i / 2) % 3))));
            ASSERT_TRUE(d.typeText(withKey("board.field"), "x"));
        });
        twins.settle();
        if (i % 20 == 19) twins.expectSame("after " + std::to_string(i + 1) + " changes");
    }
}

// Animated changes: what is shown is on its way to what was laid out, in
// each frame and in the layout after the last.
struct KeptSlider : Component {
    std::shared_ptr<BoardModel> model;
    explicit KeptSlider(std::shared_ptr<BoardModel> m) : model(std::move(m)) {}
    View body() override {
        observe(*model);
        bool moved = *model->compact, watched = *model->large;
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                      {View(Color::red).frame({.width = moved ? 200.0 : 100.0, .height = 20}).opacity(moved ? 0.3 : 1.0).offset(moved ? 80 : 0),
                       Text("Still").padding(4),
                       View(Color::blue).frame({.width = 40, .height = 20}).offset(watched ? 120 : 0).animation(Animation::linear(0.5), watched),
                       when(moved, [] { return Text("Comes and goes"); }), Spacer()})
            .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    }
};

TEST(KeptLayoutAnimationTest, AnimatedChangesLayOutAsALayoutOfEverything) {
    using namespace std::chrono_literals;
    VirtualRuntime rt;
    auto model = std::make_shared<BoardModel>();
    TwinHosts twins{KeptSlider(model)};
    twins.inEach([](ScreenDriver& d) { d.setAnimationsEnabled(true); });
    twins.settle();
    auto frames = [&](const std::string& what) {
        for (int i = 1; i <= 4; ++i) {
            twins.kept.advance(150ms);
            twins.expectSame(what + ", frame " + std::to_string(i));
        }
    };
    withAnimation(Animation::linear(0.5), [&] { model->compact = true; });
    twins.settle();
    twins.expectSame("an animated change");
    frames("moving");
    model->large = true;
    twins.settle();
    twins.expectSame("a value the animation modifier watches");
    frames("the watched one moving");
    withAnimation(Animation::linear(0.5), [&] { model->compact = false; });
    twins.kept.advance(100ms);
    model->compact = true;  // at once, midway
    twins.settle();
    twins.expectSame("interrupted");
    frames("after the interruption");
}

// A list of sections with controls reading their bindings, a sheet and a
// pushed screen: layers and navigation around the kept parts.
struct SettingsForm : Component {
    State<bool> alerts{true};
    State<std::string> size{std::string("Medium")};
    State<bool> sheetShown{false};
    State<bool> more{false};
    View body() override {
        return NavigationStack(
            List({Section(L("kept.general", "General"),
                          {Toggle(L("kept.alerts", "Alerts"), alerts.binding()),
                           Picker(Text("Size"), size.binding(),
                                  {Text("Small").tag(std::string("Small")), Text("Medium").tag(std::string("Medium")),
                                   Text("Extra large").tag(std::string("Extra large"))}),
                           Button("Details", [this] { sheetShown = true; }),
                           when(*more, [] { return Text("More settings show here, on a line long enough to wrap in its row"); }),
                           Button(*more ? "Fewer" : "More", [this] { more = !*more; }),
                           NavigationLink(Text("Pushed screen").padding(), Text("Open"))}),
                  Section(L("kept.about", "About"), {Text("Version 1"), Text(*alerts ? "Alerts on" : "Alerts off")})})
                .sheet(sheetShown.binding(), [] { return VStack({Text("Sheet"), Text("Its details")}).padding(); })
                .navigationTitle("Settings"));
    }
};

TEST(KeptLayoutListTest, ControlsLayersAndPushesLayOutAsALayoutOfEverything) {
    VirtualRuntime rt;
    TwinHosts twins{SettingsForm()};
    runSteps(twins, {
        {"a toggle", [](ScreenDriver& d) { EXPECT_TRUE(d.toggle(withKey("kept.alerts"))); }, nullptr},
        {"a pick", [](ScreenDriver& d) { EXPECT_TRUE(d.pick(withText("Size"), "Extra large")); }, nullptr},
        {"a row shown", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("More"))); }, nullptr},
        {"a sheet", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("Details"))); }, nullptr},
        {"the sheet dismissed", [](ScreenDriver& d) { EXPECT_TRUE(d.dismissSheet()); }, nullptr},
        {"a push", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("Open"))); }, nullptr},
        {"back", [](ScreenDriver& d) { EXPECT_TRUE(d.back()); }, nullptr},
        {"the row hidden", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("Fewer"))); }, nullptr},
    });
}

} // namespace
