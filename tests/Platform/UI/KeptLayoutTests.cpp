// Layout that keeps what unchanged records answered, and where they went
// (shifting what only moved), lays out exactly what a layout of the whole
// tree does, and a draw list made from the last one's kept pieces is the one
// drawn anew: the same screen in hosts keeping each combination, through a
// run of changes, with the same frames and draw lists after each (to the bit
// between kept and new drawing over the same layout).

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/detail/HostImpl.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <tuple>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The id is what ForEach tells rows apart by. After an insertion the rows below stand at new
// indexes but keep their ids, which is what lets them count as moved and not as new.
struct BoardEntry {
    std::string id;
    std::string name;
};

// One model is shared by all the hosts of a TwinHosts, so a single assignment reaches every one of
// them. KeptSlider uses the same fields for other purposes, so a change of meaning here touches
// both screens.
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
    // This state belongs to the card as built in one host, so opening a row takes a tap in each
    // host, unlike a change to the shared model.
    State<bool> open{false};
    explicit BoardCard(BoardEntry e) : entry(std::move(e)) {}
    View body() override {
        // The button's text carries the entry's id, which gives the tests a unique text to tap:
        // "More c3" while closed, "Less c3" once open.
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
        // One flag makes changes of several sorts in a single render: the padding goes from 16 to
        // 4 and moves what is below, the opacity and offset of "Right" change without changing its
        // size, and the footer both hides its text and shrinks from 44 to 30.
        bool compact = *m->compact;
        // The note stands above the scroll view, so when it wraps onto more lines it takes room
        // from the list and moves everything under it.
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

// For n of 3 this gives c0, c1 and c2 with the names "Card number 0" to "Card number 2". Zero
// gives an empty list.
std::vector<BoardEntry> boardEntries(int n) {
    std::vector<BoardEntry> out;
    for (int i = 0; i < n; ++i) out.push_back({"c" + std::to_string(i), "Card number " + std::to_string(i)});
    return out;
}

// A stream prints six significant digits by default, so 33.33333 and 33.333333 both read 33.3333.
// Comparing these strings forgives rounding that differs between two ways of adding up positions;
// comparison to the bit is left to sameCommand.
std::string keptTestRect(const Rect& r) {
    std::ostringstream s;
    s << "{" << r.x << "," << r.y << " " << r.width << "x" << r.height << "}";
    return s.str();
}

// Where the two trees differ in what layout gave them.
void compareRecords(const ui::detail::Record& a, const ui::detail::Record& b, const std::string& path, std::vector<std::string>& diffs) {
    // The path is made of the slots from the root down, so a reported difference names where in
    // the tree it stands.
    std::string at = path + "/" + a.slot;
    // Records in different slots or of different kinds have nothing comparable below them, so the
    // walk stops here with one message in place of one for every descendant.
    if (a.slot != b.slot || a.kind() != b.kind()) {
        diffs.push_back(at + ": another record (" + b.slot + ")");
        return;
    }
    auto differ = [&](const std::string& what, const std::string& x, const std::string& y) {
        if (x != y) diffs.push_back(at + " " + what + ": " + x + " kept, " + y + " laid out anew");
    };
    differ("laid out", a.laidOut ? "yes" : "no", b.laidOut ? "yes" : "no");
    // Frames are compared only where both records were laid out. A record laid out in just one of
    // the trees has already been reported by the line above.
    if (a.laidOut && b.laidOut) {
        differ("frame", keptTestRect(a.frame), keptTestRect(b.frame));
        differ("content frame", keptTestRect(a.contentFrame), keptTestRect(b.contentFrame));
        differ("visible clip", keptTestRect(a.visibleClip), keptTestRect(b.visibleClip));
        differ("opacity", std::to_string(a.opacity), std::to_string(b.opacity));
        differ("hidden", a.hiddenByModifier ? "yes" : "no", b.hiddenByModifier ? "yes" : "no");
        // Joining the rects into one string makes a difference in their number show up too, with
        // no separate check of the sizes.
        std::string la, lb, da, db;
        for (auto& r : a.levelRects) la += keptTestRect(r);
        for (auto& r : b.levelRects) lb += keptTestRect(r);
        for (auto& r : a.decorations) da += keptTestRect(r);
        for (auto& r : b.decorations) db += keptTestRect(r);
        differ("levels", la, lb);
        differ("decorations", da, db);
    }
    // A Rect is borrowed here just to print the offset and content size together. This is checked
    // whether or not the records were laid out.
    differ("scroll", keptTestRect({a.scrollOffset.x, a.scrollOffset.y, a.scrollContentSize.width, a.scrollContentSize.height}),
           keptTestRect({b.scrollOffset.x, b.scrollOffset.y, b.scrollContentSize.width, b.scrollContentSize.height}));
    // The return also guards the loop below, which walks both lists of children by one index.
    if (a.children.size() != b.children.size()) {
        diffs.push_back(at + ": " + std::to_string(a.children.size()) + " children kept, " + std::to_string(b.children.size()));
        return;
    }
    for (std::size_t i = 0; i < a.children.size(); ++i) compareRecords(*a.children[i], *b.children[i], at, diffs);
}

// This is the readable form, used for failure messages and for the comparison with the host that
// does everything anew. An absent line limit or shadow prints as -1, which keeps no shadow apart
// from a shadow of radius 0. Fields left out here, such as the shape, the alignment and the
// truncation, are covered by sameCommand.
std::string keptTestCommand(const DrawCommand& c) {
    std::ostringstream s;
    s << int(c.kind) << " " << keptTestRect(c.rect) << " '" << c.text << "' " << c.imageName << " o" << c.opacity << " f"
      << c.font.size << " w" << c.lineWidth << " l" << c.lineLimit.value_or(-1) << " s" << (c.shadow ? c.shadow->radius : -1)
      << " " << describe(c.style);
    return s.str();
}

std::vector<std::string> keptTestDrawList(const std::vector<DrawCommand>& list) {
    std::vector<std::string> out;
    for (const DrawCommand& c : list) out.push_back(keptTestCommand(c));
    return out;
}

// Every field the same, to the bit (a picture by what it shows: each host
// points at its own views).
bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
    // A missing picture gets a tuple of its own with the description "-". The pixel data is
    // compared by address, so two pictures match when they share their bytes, not when they hold
    // equal copies.
    auto bitmap = [](const Bitmap* m) {
        return m ? std::make_tuple(m->width, m->height, m->scale, m->data.get(), m->description)
                 : std::make_tuple(0.0, 0.0, 0.0, static_cast<const std::vector<std::uint8_t>*>(nullptr), std::string("-"));
    };
    // A field added to DrawCommand has to be added here as well, or a kept piece that is out of
    // date in that field would pass.
    return a.kind == b.kind && a.rect == b.rect && a.shape == b.shape && a.style == b.style &&
           a.secondaryStyle == b.secondaryStyle && a.lineWidth == b.lineWidth && a.text == b.text && a.font == b.font &&
           a.alignment == b.alignment && a.lineLimit == b.lineLimit && a.truncation == b.truncation &&
           a.strikethrough == b.strikethrough && a.strikethroughColor == b.strikethroughColor && a.imageName == b.imageName &&
           a.imageKind == b.imageKind && bitmap(a.bitmap) == bitmap(b.bitmap) && a.interpolation == b.interpolation &&
           a.opacity == b.opacity && a.shadow == b.shadow;
}

void expectSameCommands(const std::vector<DrawCommand>& kept, const std::vector<DrawCommand>& drawn, const std::string& what) {
    // The assertion leaves just this function, and the caller goes on with its next host. It has
    // to come first, since the loop reads both lists by one index.
    ASSERT_EQ(kept.size(), drawn.size()) << what;
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!sameCommand(kept[i], drawn[i])) {
            // Reporting stops at the first difference, because a list that is out of step tends to
            // differ in every command after it.
            ADD_FAILURE() << what << ": command " << i << " is " << keptTestCommand(kept[i]) << ", drawn anew "
                          << keptTestCommand(drawn[i]);
            return;
        }
}

// What a host keeps from one render to the next.
struct Keeps {
    bool layout = false;
    bool shifting = false;
    bool drawing = false;
    // Shifting is named only along with kept layout, as no combination used here shifts moves
    // while laying out anew.
    std::string name() const {
        return std::string(layout ? (shifting ? "layout kept, moves shifted" : "layout kept") : "layout anew") +
               (drawing ? ", drawing kept" : ", drawn anew");
    }
};

// The same screen in hosts keeping each combination of what can be kept,
// and one (`full`) that lays out and draws everything anew.
class TwinHosts {
public:
    // The order matters. Index 0 keeps nothing and is the reference, index 3 is what `kept` refers
    // to, and the last is what shifting() returns. Each entry that keeps drawing stands right
    // after the one with the same layout flags that draws anew, so expectSame can compare it with
    // its neighbour to the bit.
    static inline const std::vector<Keeps> everyCombination{{false, false, false}, {false, false, true}, {true, false, false},
                                                             {true, false, true},   {true, true, false},  {true, true, true}};
    // The first of `keeps` keeps nothing; one that keeps drawing follows
    // its twin that draws anew.
    explicit TwinHosts(const View& root, const std::vector<Keeps>& keeps = everyCombination)
        : hosts(makeHosts(root, keeps)) {
        settle();
    }
    // Every host settles before anything is compared, as a change to the shared model leaves all
    // of them with a render to do.
    void settle() {
        for (auto& h : hosts) h.driver->settle();
    }
    // An ASSERT inside the action ends the action for that host only; the loop still runs it in
    // the others.
    void inEach(const std::function<void(ScreenDriver&)>& act) {
        for (auto& h : hosts) act(*h.driver);
    }
    void expectSame(const std::string& step) {
        SCOPED_TRACE(step);
        // Here `a` is a host that keeps something and `b` the one that keeps nothing, in the order
        // compareRecords words its messages.
        auto& b = ui::detail::HostAccess::impl(full.host());
        ASSERT_TRUE(b.root);
        std::vector<std::vector<DrawCommand>> lists;
        // Asking for the list also gives a host that keeps drawing the pieces it can copy into its
        // next one. Tests that count pieces therefore call expectSame once before the change they
        // measure.
        for (auto& h : hosts) lists.push_back(h.driver->host().drawList());
        const auto fullList = keptTestDrawList(lists[0]);
        const std::string fullDump = full.host().dump();
        // The reference itself is skipped. Starting at 1 is also what makes hosts[i - 1] valid at
        // the end of the loop.
        for (std::size_t i = 1; i < hosts.size(); ++i) {
            SCOPED_TRACE(hosts[i].keeps.name());
            auto& a = ui::detail::HostAccess::impl(hosts[i].driver->host());
            ASSERT_TRUE(a.root);
            std::vector<std::string> diffs;
            compareRecords(*a.root, *b.root, "", diffs);
            // Ten differences are enough to see a pattern; one wrong offset near the root would
            // otherwise report most of the tree.
            for (std::size_t j = 0; j < diffs.size() && j < 10; ++j) ADD_FAILURE() << diffs[j];
            EXPECT_EQ(keptTestDrawList(lists[i]), fullList);
            EXPECT_EQ(hosts[i].driver->host().dump(), fullDump);
            // Kept drawing against drawing anew over the same layout: every bit.
            if (hosts[i].keeps.drawing && !hosts[i - 1].keeps.drawing) expectSameCommands(lists[i], lists[i - 1], "kept drawing");
        }
    }
    // Records placed as they stood in the keeping host's last layout.
    std::uint64_t keptPlacements() { return ui::detail::HostAccess::impl(kept.host()).keptPlacements; }
    // Pieces of the keeping host's draw lists copied from the list before,
    // and records drawn anew.
    std::pair<std::uint64_t, std::uint64_t> pieces() { return piecesOf(kept); }
    // The first number is pieces copied and the second is records drawn anew. Both are running
    // totals, so callers read them before and after a change and subtract.
    static std::pair<std::uint64_t, std::uint64_t> piecesOf(ScreenDriver& d) {
        auto& im = ui::detail::HostAccess::impl(d.host());
        return {im.keptPieces, im.drawnPieces};
    }
    // The host that keeps everything and shifts what moved.
    ScreenDriver& shifting() { return *hosts.back().driver; }

    struct Host {
        Keeps keeps;
        // Held by pointer so that a driver keeps its address when the vector grows or is moved;
        // `full` and `kept` are references to the drivers themselves.
        std::unique_ptr<ScreenDriver> driver;
    };
    // Static because it runs in the constructor's initializer list, before the rest of the object
    // exists.
    static std::vector<Host> makeHosts(const View& root, const std::vector<Keeps>& keeps) {
        std::vector<Host> hosts;
        for (Keeps k : keeps) {
            auto d = std::make_unique<ScreenDriver>(root);
            // The switches are set before the first settle in the constructor, so each host's
            // first settled layout already follows its own combination.
            auto& im = ui::detail::HostAccess::impl(d->host());
            im.keepsLayoutOfUnchangedRecords = k.layout;
            im.shiftsMovedRecords = k.shifting;
            im.keepsDrawingOfUnchangedRecords = k.drawing;
            hosts.push_back({k, std::move(d)});
        }
        return hosts;
    }
    // This must stay declared above `full` and `kept`: members are initialized in the order of
    // declaration, and both are bound to drivers found in it.
    std::vector<Host> hosts;
    // An empty list of combinations throws here, from at(0). With six hosts `kept` is index 3,
    // which does not shift; a list of three falls back to index 2, its last, so there `kept` and
    // shifting() are the same host and moves are shifted.
    ScreenDriver& full = *hosts.at(0).driver;
    // Keeps layout (moves placed again, not shifted) and drawing.
    ScreenDriver& kept = *hosts.at(std::min<std::size_t>(3, hosts.size() - 1)).driver;
};

struct Step {
    const char* what;
    // For what a host holds itself, such as a tap, a scroll or its viewport. It may be null.
    std::function<void(ScreenDriver&)> inEach;  // done in each host
    // For what the hosts share, such as the model. Put in inEach it would run once for each host.
    // It may be null too, and a step may have both.
    std::function<void()> once;                 // a change both hosts see
};

void runSteps(TwinHosts& twins, const std::vector<Step>& steps) {
    twins.expectSame("first render");
    for (auto& step : steps) {
        // The shared change comes before the action in each host, so the render that the action
        // causes already sees it. The steps that change a value nobody publishes and then tap or
        // type depend on this order.
        if (step.once) step.once();
        if (step.inEach) twins.inEach(step.inEach);
        twins.settle();
        twins.expectSame(step.what);
    }
}

// The members build on one another in the order of declaration: the runtime first, then the model,
// then the hosts that show it. They are destroyed in reverse, so the runtime outlives the hosts.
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
    // Makes a step's shared change out of an edit of the list. The entries are copied, edited and
    // assigned back as a whole, so the hosts see one change and not a list half edited.
    auto edit = [this](auto change) {
        return [this, change] {
            auto entries = *model->entries;
            change(entries);
            model->entries = entries;
        };
    };
    // The steps run on one screen, each from where the last left it. The insertion at index 2
    // gives c0, c1, new, c2, c3, so erasing index 4 takes out c3, the row that was just opened and
    // closed. A later step that taps by id has to pick a row that is still there, as "More c6"
    // does.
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
    // The hosts have settled once in their constructor, so this total already covers the first
    // layout and only what the tap adds is measured.
    std::uint64_t before = twins.keptPlacements();
    twins.inEach([](ScreenDriver& d) { ASSERT_TRUE(d.tap(withText("More c3"))); });
    twins.settle();
    // The note, the bar of texts and the rows other than the opened one.
    EXPECT_GT(twins.keptPlacements(), before);
    twins.expectSame("a row opened");
}

TEST_F(KeptLayoutTest, AnUnchangedPartOfTheScreenIsDrawnAsItStood) {
    // The first list has nothing to copy from. Without this call the list after the tap would be
    // the first one, and no piece could be kept.
    twins.expectSame("first render");
    auto [keptBefore, drawnBefore] = twins.pieces();
    twins.inEach([](ScreenDriver& d) { ASSERT_TRUE(d.tap(withText("More c3"))); });
    twins.settle();
    twins.expectSame("a row opened");
    auto [kept, drawn] = twins.pieces();
    // The rows above the opened one are copied whole; it, the path down to
    // it and what it pushed down are drawn anew.
    EXPECT_GE(kept - keptBefore, 3u);
    // drawnBefore is what the first list took, when everything had to be drawn, so this says that
    // the second list drew fewer records than a whole screen.
    EXPECT_LT(drawn - drawnBefore, drawnBefore);
}

// Many renders: the answers of epochs gone by are dropped now and then, by
// a pass or in the turns a window has nothing else to do, and what is kept
// still answers right.
TEST_F(KeptLayoutTest, ManyRendersLayOutAsALayoutOfEverything) {
    for (bool idleTurns : {false, true}) {
        // Both rounds make the same changes; only the second offers idle turns, so the first
        // leaves any tidying to the layout passes.
        SCOPED_TRACE(idleTurns ? "tidied in idle turns" : "tidied by passes");
        // Every host types into the one model's draft: fewer hosts keep it short.
        auto own = boardModel();
        // This hides the fixture's member of the same name, whose hosts take no part in this test.
        // The three combinations keep nothing, keep without shifting, and keep everything.
        TwinHosts twins{Board(own), {{false, false, false}, {true, false, true}, {true, true, true}}};
        int tidied = 0;
        for (int i = 0; i < 120; ++i) {
            twins.inEach([i](ScreenDriver& d) {
                // Each row is opened and closed again on the next turn, moving through three rows:
                // i of 0 and 1 give "More c2" and "Less c2", 2 and 3 take c3, 4 and 5 take c4, and
                // 6 is back at c2. After an even number of turns every row is closed.
                ASSERT_TRUE(d.tap(withText((i % 2 ? "Less c" : "More c") + std::to_string(2 + (i / 2) % 3))));
                ASSERT_TRUE(d.typeText(withKey("board.field"), "x"));
            });
            twins.settle();
            if (idleTurns)
                twins.inEach([&](ScreenDriver& d) {
                    // A false result means that there was nothing to do, which is common and no
                    // failure. After a true one the next call must return false, or a window with
                    // nothing else to do would go on tidying.
                    if (!d.host().useIdleTurn()) return;
                    ++tidied;
                    EXPECT_FALSE(d.host().useIdleTurn()) << "tidied, nothing is left to do";
                });
            // The comparison runs after turns 20, 40 and so on up to 120. The turns between pile
            // up renders without a draw list being asked for.
            if (i % 20 == 19) twins.expectSame("after " + std::to_string(i + 1) + " changes");
        }
        // Guards the test itself: if no host ever tidied, the comparisons above would say nothing
        // about idle turns.
        if (idleTurns) EXPECT_GT(tidied, 0);
    }
}

// Animated changes: what is shown is on its way to what was laid out, in
// each frame and in the layout after the last.
struct KeptSlider : Component {
    std::shared_ptr<BoardModel> model;
    explicit KeptSlider(std::shared_ptr<BoardModel> m) : model(std::move(m)) {}
    View body() override {
        observe(*model);
        // The model's fields are given other uses here. `compact` moves, widens and fades the red
        // view, `large` moves the blue one through its own animation modifier, and a draft that is
        // not empty makes the red view 40 high in place of 20, which pushes down what follows.
        bool moved = *model->compact, watched = *model->large, tall = !model->draft->empty();
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                      {View(Color::red).frame({.width = moved ? 200.0 : 100.0, .height = tall ? 40.0 : 20.0}).opacity(moved ? 0.3 : 1.0).offset(moved ? 80 : 0),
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
    // Switched on in every host, since a host that jumped to the end while the others were on
    // their way would differ in each frame.
    twins.inEach([](ScreenDriver& d) { d.setAnimationsEnabled(true); });
    twins.settle();
    auto frames = [&](const std::string& what) {
        // Four frames of 150 ms make 600 ms against an animation of 500. The first three, at 150,
        // 300 and 450, fall on the way, and the fourth shows the layout after the end.
        for (int i = 1; i <= 4; ++i) {
            // The hosts run on one virtual runtime, so advancing through one driver moves the
            // clock for all of them.
            twins.kept.advance(150ms);
            twins.expectSame(what + ", frame " + std::to_string(i));
        }
    };
    withAnimation(Animation::linear(0.5), [&] { model->compact = true; });
    twins.settle();
    twins.expectSame("an animated change");
    frames("moving");
    // Assigned outside withAnimation on purpose: what moves the blue view gradually is the
    // modifier that watches this value.
    model->large = true;
    twins.settle();
    twins.expectSame("a value the animation modifier watches");
    frames("the watched one moving");
    withAnimation(Animation::linear(0.5), [&] { model->compact = false; });
    // A fifth of the way back: a width going evenly from 200 to 100 in 500 ms stands at about 180
    // after 100 ms. The next line then sets the target to 200 again with no animation of its own.
    twins.kept.advance(100ms);
    model->compact = true;  // at once, midway
    twins.settle();
    twins.expectSame("interrupted");
    frames("after the interruption");
    // What is below a view that grew at once moves, then moves back under
    // an animation from where it was shown.
    model->draft = "taller";
    twins.settle();
    twins.expectSame("pushed down at once");
    withAnimation(Animation::linear(0.5), [&] { model->draft = ""; });
    twins.settle();
    twins.expectSame("moving back up");
    frames("moving back up");
}

// A list of sections with controls reading their bindings, a sheet and a
// pushed screen: layers and navigation around the kept parts.
struct SettingsForm : Component {
    // All of the screen's state is its own, with no model behind it, so the test drives it
    // entirely by actions in each host.
    State<bool> alerts{true};
    State<std::string> size{std::string("Medium")};
    State<bool> sheetShown{false};
    State<bool> more{false};
    View body() override {
        // The last text of the second section reads the state that the toggle in the first one
        // writes, so one tap changes two rows that lie apart.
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
    // The row shown by "More" stays through the sheet and the push, so both come and go over a
    // list that has already changed. The last step hides it again and the rows below move back up.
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

// A grouped form whose rows draw their backgrounds in their section's
// rounded corners: a row added at a section's end or above it changes the
// corners of rows that stay or only move.
struct RoundedSections : Component {
    State<bool> last{false};
    State<bool> first{false};
    View body() override {
        // Gives a row a background of its own, which is the part that has to follow the section's
        // corners.
        auto cream = [](View row) { return row.listRowBackground(View(Color::yellow)); };
        // The lambdas passed to `when` borrow `cream` by reference, so they must run before body
        // returns.
        return Form({Section({when(*first, [&] { return cream(Text("Shown first")); }), cream(Text("Middle")),
                              cream(Button(*last ? "Fewer" : "More", [this] { last = !*last; })),
                              when(*last, [&] { return cream(Text("Shown last")); })}),
                     Section({Button("Top", [this] { first = !*first; }), Text("Plain")})});
    }
};

TEST(KeptLayoutListTest, RoundedSectionsDrawAsDrawingEverything) {
    VirtualRuntime rt;
    TwinHosts twins{RoundedSections()};
    // The first step takes the bottom corners from the button's row, which itself does not move.
    // The second takes the top corners from "Middle" and pushes every row below it down. The last
    // two steps undo these in the same order, so each corner is also given back.
    runSteps(twins, {
        {"a row added at the section's end", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("More"))); }, nullptr},
        {"a row added at its start", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("Top"))); }, nullptr},
        {"the last row gone", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("Fewer"))); }, nullptr},
        {"the first row gone", [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("Top"))); }, nullptr},
    });
}

} // namespace

namespace {

// A form under a banner that comes and goes, with fields the focus moves
// between, a picture that arrives, and colours from the tint and the scheme.
struct ProfileModel : ObservableObject {
    Published<bool> banner{this, false};
    Published<bool> dark{this, false};
    Published<bool> accent{this, false};
    Published<bool> tinted{this, false};
    Published<std::string> name{this, "Ada"};
    Published<std::string> city{this, ""};
};

class SlowPictures : public ImageLoader {
public:
    // The url is taken by value, so the coroutine still owns it after the wait. The second passes
    // on the virtual clock, which lets a test compare the screen before and after the picture
    // arrives. The bitmap has no pixel data and is told apart by its size, scale and description.
    Task<Bitmap> load(std::string url, Size) override {
        co_await sleepFor(std::chrono::seconds(1));
        co_return Bitmap{40, 40, 2, nullptr, url};
    }
};

View picturePhase(const ImagePhase& phase) {
    // Any phase other than success shows the progress view, a failed load included.
    if (phase.kind == ImagePhase::Kind::success) return BitmapImage(phase.image).resizable();
    return ProgressView();
}

struct ProfileCard : Component {
    // Read from the environment that ProfileScreen sets, so a change of scheme alters this card's
    // colours though nothing was passed to it.
    Environment<ColorSchemeKey> scheme;
    // Gives the tests a change that belongs to this component alone: tapping "Edit" needs no
    // change to the model.
    State<bool> editing{false};
    View body() override {
        bool dark = *scheme == ColorScheme::dark;
        return HStack({AsyncImage("https://img.test/me.jpg", picturePhase).frame({.width = 40, .height = 40}),
                       Text(*editing ? "Editing" : "Profile").foregroundStyle(dark ? Color::white : Color::black), Spacer(),
                       Button("Edit", [this] { editing = !*editing; }).buttonStyle(ButtonStyle::borderedProminent)})
            .padding(8)
            .background(dark ? Color::black : Color::white, RoundedRectangle(6));
    }
};

// A switch over a value nobody publishes: what it shows changes with no
// rebuild to say so.
struct RememberRow : Component {
    std::shared_ptr<bool> remembered;
    explicit RememberRow(std::shared_ptr<bool> r) : remembered(std::move(r)) {}
    View body() override {
        // The closures hold the shared value itself and not the component, so they go on working
        // whichever instance of the row built them.
        auto r = remembered;
        // Writing through this binding touches no State and no Published value. A host therefore
        // cannot tell from rebuilt components that the switch looks different; it has to read the
        // binding again when it renders.
        return Toggle(L("profile.remember", "Remember me"), Binding<bool>([r] { return *r; }, [r](bool v) { *r = v; }));
    }
};

struct ProfileScreen : Component {
    std::shared_ptr<ProfileModel> model;
    std::shared_ptr<bool> remembered;
    ProfileScreen(std::shared_ptr<ProfileModel> m, std::shared_ptr<bool> r) : model(std::move(m)), remembered(std::move(r)) {}
    View body() override {
        auto m = model;
        observe(*m);
        std::vector<View> settings;
        // Fourteen rows alike, whose one dependence on the model is the strength of their
        // background. Changing `accent` redraws them without moving or resizing anything.
        for (int i = 0; i < 14; ++i)
            settings.push_back(HStack({SystemImage("gear"), Text("Setting " + std::to_string(i)), Spacer(), Divider()})
                                   .padding(6)
                                   .background(Color::gray.opacity(*m->accent ? 0.2 : 0.1)));
        // Two routes for colour: `accent` is passed straight to the views below, while `tinted`
        // and `dark` reach them through the tint and the environment of the whole stack.
        Color accent = *m->accent ? Color::orange : Color::blue;
        return VStack({.spacing = 0},
                      {when(*m->banner, [] { return Text("Saved").padding().frame({.maxWidth = infinity}).background(Color::green); }),
                       ProfileCard(),
                       TextField(L("profile.name", "Name"), bind(m, &ProfileModel::name)).textFieldStyle(TextFieldStyle::roundedBorder).padding(4),
                       TextField(L("profile.city", "City"), bind(m, &ProfileModel::city)).padding(4),
                       RememberRow(remembered),
                       HStack({Circle().fill(accent).frame({.width = 10, .height = 10}), View(accent).frame({.height = 2})}),
                       VStack({.spacing = 2}, settings), Spacer()})
            .tint(*m->tinted ? Color::orange : Color::blue)
            .environment<ColorSchemeKey>(*m->dark ? ColorScheme::dark : ColorScheme::light);
    }
};

TEST(KeptDrawingTest, FocusColoursPicturesAndABannerDrawAsDrawingEverything) {
    using namespace std::chrono_literals;
    VirtualRuntime rt;
    auto model = std::make_shared<ProfileModel>();
    auto pictures = std::make_shared<SlowPictures>();
    auto remembered = std::make_shared<bool>(false);
    TwinHosts twins{ProfileScreen(model, remembered)};
    // All the hosts share one loader, but it makes a new bitmap for each load, so the pictures are
    // compared by what they show and not by address.
    twins.inEach([&](ScreenDriver& d) { d.environment<ImageLoaderKey>(pictures); });
    twins.settle();
    // The first comparison comes before any time has passed, so it still has the progress view;
    // the first step then advances by exactly the loader's one second. In the second step the
    // remembered value is changed before "Edit" is tapped, so the card's render has to show the
    // switch in its new position too.
    runSteps(twins, {
        {"the picture arrived", [](ScreenDriver&) {}, [&] { twins.full.advance(1s); }},
        {"a switch read anew in another component's render",
         [](ScreenDriver& d) { EXPECT_TRUE(d.tap(withText("Edit"))); }, [&] { *remembered = true; }},
        {"a banner above the form", nullptr, [&] { model->banner = true; }},
        {"typing with the caret", [](ScreenDriver& d) { EXPECT_TRUE(d.typeText(withKey("profile.name"), " Lovelace")); }, nullptr},
        {"the caret moved back", [](ScreenDriver& d) { EXPECT_TRUE(d.deleteBackward(withKey("profile.name"), 3)); }, nullptr},
        {"the focus moved", [](ScreenDriver& d) { EXPECT_TRUE(d.focus(withKey("profile.city"))); }, nullptr},
        {"typing in the other field", [](ScreenDriver& d) { EXPECT_TRUE(d.typeText(withKey("profile.city"), "London")); }, nullptr},
        {"colours of some views", nullptr, [&] { model->accent = true; }},
        {"a tint", nullptr, [&] { model->tinted = true; }},
        {"a dark scheme", nullptr, [&] { model->dark = true; }},
        {"editing ended", [](ScreenDriver& d) { d.endEditing(); }, nullptr},
        {"the banner gone", nullptr, [&] { model->banner = false; }},
        {"a light scheme", nullptr, [&] { model->dark = false; }},
    });
}

} // namespace

namespace {

// Rows pushed down by a banner, and by a row inserted above them, keep their
// placements and their drawing, moved by the banner's height.
TEST(KeptShiftTest, WhatOnlyMovedIsShiftedWithItsDrawing) {
    using namespace std::chrono_literals;
    VirtualRuntime rt;
    auto model = std::make_shared<ProfileModel>();
    auto remembered = std::make_shared<bool>(false);
    TwinHosts twins{ProfileScreen(model, remembered)};
    // Besides comparing, this makes the first draw list, which the counts below are measured
    // against.
    twins.expectSame("first render");
    auto& im = ui::detail::HostAccess::impl(twins.shifting().host());
    // Read after the first list and before the banner, so the differences below belong to the
    // banner alone.
    auto shiftedBefore = im.shiftedPlacements;
    auto [keptBefore, drawnBefore] = TwinHosts::piecesOf(twins.shifting());
    model->banner = true;
    twins.settle();
    twins.expectSame("a banner above the form");
    auto [kept, drawn] = TwinHosts::piecesOf(twins.shifting());
    // The card, the switch, the swatches and the settings below the fields.
    EXPECT_GE(im.shiftedPlacements - shiftedBefore, 4u);
    EXPECT_GE(kept - keptBefore, 4u);
    // A tighter bound than merely fewer: with the banner new and most of the screen only moved,
    // less than half of what the first list drew may be drawn anew.
    EXPECT_LT(drawn - drawnBefore, drawnBefore / 2);
    // Moved back and forth before the next list, with a field's caret shown.
    twins.inEach([](ScreenDriver& d) { EXPECT_TRUE(d.focus(withKey("profile.name"))); });
    // Three layouts pass before the next draw list. For a banner of height h, what lies below it
    // moves by -h, +h and -h, so its drawing, last made with the banner shown, must end up moved
    // by -h in total. Applying just the latest move, or one counted from the wrong layout, would
    // show here.
    model->banner = false;
    twins.settle();
    model->banner = true;
    twins.settle();
    model->banner = false;
    twins.settle();
    twins.expectSame("moved three times between lists");
    model->banner = true;
    twins.settle();
    twins.expectSame("moved once more");
}

} // namespace

namespace {

// A thread whose earlier rows are taller than those at its end: rows built
// above the view measure otherwise than estimated.
struct TallerAboveThread : Component {
    View body() override {
        // The first 150 rows have a padding of 30 and the last 50 one of 6, so the padding alone
        // makes the earlier rows 48 points taller. Two rows out of three also carry a longer text,
        // so heights vary within both groups and no single estimate fits.
        View rows = ForEach(200, keptRows([](int i) {
            return View(Text("Message " + std::to_string(i) + (i % 3 ? " with a few more words, enough to wrap" : ""))
                            .padding(i < 150 ? 30 : 6));
        }));
        return ScrollView(LazyVStack({.spacing = 4}, {rows})).accessibilityIdentifier("thread");
    }
};

} // namespace

// The passes that keep the shown row in place while rows above it take
// their sizes keep what they can (answers, placements): step by step up the
// thread from its end and back, the same frames as a layout of everything.
TEST(KeptAnchorTest, StepsIntoRowsNeverMeasuredLayOutAsALayoutOfEverything) {
    VirtualRuntime rt;
    TwinHosts twins{TallerAboveThread()};
    // Starting from the end means that the rows above are reached with their heights still
    // estimated.
    twins.inEach([](ScreenDriver& d) { d.scrollToEnd(withIdentifier("thread")); });
    twins.settle();
    twins.expectSame("at the end");
    for (int step = 0; step < 40; ++step) {
        // Thirty steps up of 120 points make 3600, then ten steps back make 1200. The way up meets
        // rows that have yet to be measured, and the way back passes over rows that have been.
        const double dy = step < 30 ? -120 : 120;
        twins.inEach([dy](ScreenDriver& d) { d.scroll(withIdentifier("thread"), dy); });
        twins.settle();
        twins.expectSame("step " + std::to_string(step));
    }
}

namespace {

// Hour labels and amounts in columns too narrow for them, shrunk to fit.
struct FitModel : ObservableObject {
    Published<std::string> first{this, "9:00 AM"};
    Published<double> column{this, 40};
    // The smallest part of its font size that a text may shrink to: 0.5 allows half, and 1 allows
    // no shrinking at all.
    Published<double> factor{this, 0.5};
    Published<bool> twoLines{this, false};
    Published<bool> large{this, false};
};

struct FittedColumns : Component {
    std::shared_ptr<FitModel> model;
    explicit FittedColumns(std::shared_ptr<FitModel> m) : model(std::move(m)) {}
    View body() override {
        observe(*model);
        std::vector<View> rows;
        for (const std::string& label : {*model->first, std::string("12:00 PM"), std::string("$1,234.00 earned")})
            rows.push_back(HStack({.spacing = 0}, {Text(label).frame({.width = *model->column, .alignment = Alignment::trailing}),
                                                   View(Color::gray).frame({.height = 20})}));
        // The line limit, the scale factor and the font are set on the stack and not on the texts.
        // When one of them changes, the rows are given the same strings and widths as before, yet
        // must measure anew, so a kept answer has to depend on what a text inherits.
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 2}, std::move(rows))
            .lineLimit(*model->twoLines ? 2 : 1)
            .minimumScaleFactor(*model->factor)
            .font(*model->large ? Font::title : Font::caption2)
            .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
    }
};

TEST(KeptFitTest, ShrunkTextsLayOutAndDrawAsALayoutOfEverything) {
    VirtualRuntime rt;
    auto model = std::make_shared<FitModel>();
    TwinHosts twins{FittedColumns(model)};
    // The steps cover each thing that the fitted size depends on: the text, the width, the factor,
    // the number of lines and the font. The last one changes two values before the hosts settle,
    // so they arrive together.
    runSteps(twins, {
        {"a text grown past its column", nullptr, [&] { model->first = "10:00 AM, soon"; }},
        {"the columns narrowed", nullptr, [&] { model->column = 30; }},
        {"a smaller factor", nullptr, [&] { model->factor = 0.3; }},
        {"two lines", nullptr, [&] { model->twoLines = true; }},
        {"a larger font", nullptr, [&] { model->large = true; }},
        {"the columns widened", nullptr, [&] { model->column = 120; }},
        {"no shrinking", nullptr, [&] { model->factor = 1; }},
        {"the font back", nullptr, [&] { model->large = false; }},
        {"a factor again, on one line", nullptr, [&] { model->factor = 0.6; model->twoLines = false; }},
    });
}

// A screen in a navigation stack whose bar changes (its title, an item, its
// scheme), a sheet over it to type in, controls reading values nobody
// publishes, and cards with clip shapes of their own, under a clipping box
// that keeps still, pushed about (those at its bottom partly out of it).
struct KeptBarModel : ObservableObject {
    Published<std::string> title{this, "Inbox"};
    Published<bool> item{this, false};
    // Empty means that the bar is given no scheme of its own; a value applies to the bar and
    // leaves the screen's scheme as it is.
    Published<std::optional<ColorScheme>> barScheme{this, std::nullopt};
    Published<bool> darkScreen{this, false};
    Published<bool> sheet{this, false};
    Published<std::string> note{this, ""};
    Published<bool> banner{this, false};
    Published<bool> pinned{this, false};
};

struct KeptBarScreen : Component {
    std::shared_ptr<KeptBarModel> model;
    // Like `level`, a plain shared value that nothing observes, so changing it schedules no
    // render. The steps pair the change with something else that causes one.
    std::shared_ptr<bool> notify;
    std::shared_ptr<double> level;
    KeptBarScreen(std::shared_ptr<KeptBarModel> m, std::shared_ptr<bool> n, std::shared_ptr<double> l)
        : model(std::move(m)), notify(std::move(n)), level(std::move(l)) {}
    View body() override {
        // The closures below capture these local copies, so the bindings and the sheet's content
        // do not depend on this component's lifetime.
        auto m = model;
        auto n = notify;
        auto l = level;
        observe(*m);
        std::vector<View> cards;
        for (int i = 0; i < 4; ++i)
            cards.push_back(HStack({Text("Card " + std::to_string(i)), Spacer(), Text("Detail").padding(4).background(Color::gray)})
                                .padding(8)
                                .background(Color::white)
                                .clipShape(RoundedRectangle(8)));
        std::vector<ToolbarItem> items;
        // The long label leaves the title less room in the bar, so the item's appearing affects
        // more than itself.
        if (*m->item) items.push_back(ToolbarItem{ToolbarPlacement::topBarTrailing, Button("Compose a long message", [] {})});
        // The inner stack sits at the top of a box with a fixed height of 150, clipped to its
        // bounds. "Saved" moves the box with its cards, while "Pinned" moves the cards inside a
        // box that stays put, pushing the lower ones further past its edge.
        View screen =
            VStack({.spacing = 8},
                   {when(*m->banner, [] { return Text("Saved").padding().frame({.maxWidth = infinity}); }),
                    VStack({.spacing = 4}, {when(*m->pinned, [] { return Text("Pinned").padding(6); }), VStack({.spacing = 4}, cards)})
                        .frame({.height = 150, .alignment = Alignment::top})
                        .clipShape(Rectangle()),
                    Toggle(L("bar.notify", "Notify me"), Binding<bool>([n] { return *n; }, [n](bool v) { *n = v; })),
                    Slider(Binding<double>([l] { return *l; }, [l](double v) { *l = v; })),
                    // Drawn at places worked out from their frames, moved by a shift.
                    HStack({ProgressView(0.3), RoundedRectangle(6).strokeBorder(Color::gray, 0.7).frame({.width = 33.3, .height = 13.3}),
                            RoundedRectangle(6).strokeBorder(Color::gray, 0.3).frame({.width = 21.1, .height = 11.1}),
                            RoundedRectangle(6).strokeBorder(Color::gray, 0.9).frame({.width = 17.7, .height = 9.7}),
                            Circle().strokeBorder(Color::gray, 1.1).frame({.width = 7.9, .height = 7.9})})
                        .padding(0.35),
                    Spacer()})
                .navigationTitle(*m->title)
                .toolbar(items)
                .sheet(bind(m, &KeptBarModel::sheet),
                       [m] { return TextField(L("bar.note", "Note"), bind(m, &KeptBarModel::note)).padding(); });
        // The first star reads the published value and the second unwraps the optional, so the
        // test before it is needed.
        if (*m->barScheme) screen = screen.toolbarColorScheme(**m->barScheme);
        return NavigationStack(screen).environment<ColorSchemeKey>(*m->darkScreen ? ColorScheme::dark : ColorScheme::light);
    }
};

class KeptBarTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    std::shared_ptr<KeptBarModel> model = std::make_shared<KeptBarModel>();
    std::shared_ptr<bool> notify = std::make_shared<bool>(false);
    std::shared_ptr<double> level = std::make_shared<double>(0.25);
    TwinHosts twins{KeptBarScreen(model, notify, level)};
};

TEST_F(KeptBarTest, BarsControlsAndClippedCardsDrawAsDrawingEverything) {
    // Every change up to the sheet's dismissal happens on the screen beneath it, so what is kept
    // there has to stay right while covered. The later `invalidate` step renders with nothing
    // rebuilt: the toggle must still show the value that was set just before.
    runSteps(twins, {
        {"a sheet over the screen", nullptr, [this] { model->sheet = true; }},
        {"typing in the sheet", [](ScreenDriver& d) { EXPECT_TRUE(d.typeText(withKey("bar.note"), "Hello")); }, nullptr},
        {"values read anew while typing", [](ScreenDriver& d) { EXPECT_TRUE(d.typeText(withKey("bar.note"), " there")); },
         [this] {
             *notify = true;
             *level = 0.75;
         }},
        {"the title changed under the sheet", nullptr, [this] { model->title = "Inbox (3)"; }},
        {"the sheet dismissed", nullptr, [this] { model->sheet = false; }},
        {"a toolbar item appearing", nullptr, [this] { model->item = true; }},
        {"a dark screen, and its bar", nullptr, [this] { model->darkScreen = true; }},
        {"a light bar on it", nullptr, [this] { model->barScheme = ColorScheme::light; }},
        {"a dark bar", nullptr, [this] { model->barScheme = ColorScheme::dark; }},
        {"a title long enough to move aside", nullptr, [this] { model->title = "Everything that came in this week"; }},
        {"a banner above the clipping box", nullptr, [this] { model->banner = true; }},
        {"a row pinned inside the clip", nullptr, [this] { model->pinned = true; }},
        {"a value read anew with no rebuild", [](ScreenDriver& d) { d.host().invalidate(); }, [this] { *notify = false; }},
        {"the item gone and a light bar", nullptr,
         [this] {
             // Three changes in one step lead to a single comparison, with the item, the bar's
             // scheme and the screen's scheme all going back at once.
             model->item = false;
             model->barScheme = std::nullopt;
             model->darkScreen = false;
         }},
        {"the banner gone", nullptr, [this] { model->banner = false; }},
    });
}

const ui::detail::Record* recordOfKind(const ui::detail::Record& r, ui::detail::NodeKind kind) {
    // The walk goes depth first and checks a record before its children, so the outermost match
    // comes back. The result is null when there is none, and it points into the host's own tree.
    if (r.kind() == kind) return &r;
    for (auto& c : r.children)
        if (auto* found = recordOfKind(*c, kind)) return found;
    return nullptr;
}

// Typing in a sheet: the screen under it, bar and controls included, is
// copied as it stood.
TEST_F(KeptBarTest, ABarWhoseScreenDidNotChangeIsCopiedWhole) {
    model->sheet = true;
    twins.settle();
    twins.expectSame("a sheet over the screen");
    auto& im = ui::detail::HostAccess::impl(twins.kept.host());
    ASSERT_TRUE(im.root);
    // The pointer is kept across the keystroke, so the check at the end reads the same record
    // again.
    const ui::detail::Record* stack = recordOfKind(*im.root, ui::detail::NodeKind::navigationStack);
    ASSERT_TRUE(stack);
    // Taken after the sheet's list was drawn: if the number is unchanged after the keystroke, the
    // stack's piece was not drawn again.
    const auto drawnIn = stack->pieceRound;
    auto [keptBefore, drawnBefore] = twins.pieces();
    twins.inEach([](ScreenDriver& d) { EXPECT_TRUE(d.typeText(withKey("bar.note"), "a")); });
    twins.settle();
    twins.expectSame("a keystroke in the sheet");
    auto [kept, drawn] = twins.pieces();
    EXPECT_EQ(stack->pieceRound, drawnIn);
    // One is enough here, because a stack copied whole counts as a single piece however much it
    // contains.
    EXPECT_GE(kept - keptBefore, 1u);
    // The sheet's field and the path down to it.
    EXPECT_LE(drawn - drawnBefore, 6u);
}

// Cards with clip shapes of their own are shifted with their clips and
// their drawing, whether their box moved or they moved inside it: fewer
// are drawn anew than by a host that places them again.
TEST_F(KeptBarTest, ClippedCardsAreShiftedWithTheirDrawing) {
    // A further host on the same shared values, so the assignments below reach it as well. It
    // differs in the switch for clipped records, which is set before its first settle.
    ScreenDriver placing{KeptBarScreen(model, notify, level)};
    ui::detail::HostAccess::impl(placing.host()).shiftsClippedRecords = false;
    placing.settle();
    // Makes its first list, as expectSame does for the others, so both sides have pieces to copy
    // when the first change comes.
    placing.host().drawList();
    twins.expectSame("first render");
    // The banner moves the box and its cards together; pinning then moves the cards within it,
    // with the banner still shown.
    for (Published<bool> KeptBarModel::*change : {&KeptBarModel::banner, &KeptBarModel::pinned}) {
        // Read again for each change, so the second comparison does not count what the first one
        // drew.
        auto shiftedBefore = TwinHosts::piecesOf(twins.shifting()).second;
        auto placedBefore = TwinHosts::piecesOf(placing).second;
        (model.get()->*change) = true;
        twins.settle();
        placing.settle();
        twins.expectSame("moved");
        // Records are counted as they are drawn, so this host's list has to be asked for before
        // its total is read. For the other hosts expectSame has just done that.
        placing.host().drawList();
        EXPECT_LT(TwinHosts::piecesOf(twins.shifting()).second - shiftedBefore, TwinHosts::piecesOf(placing).second - placedBefore);
    }
}

} // namespace
