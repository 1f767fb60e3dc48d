// Where a tap reaches a control: a segment anywhere in its segment, a list's
// or form's row anywhere in the row, a bar's button in 44 points (and 8
// either side of its label), a button in its padded frame; taps at their
// edges and just outside.

#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

using Log = std::shared_ptr<std::vector<std::string>>;

// The track starts on tag 1 and the cases tap the other two segments, so an expected log entry
// stands for a change of choice. The entry comes from the binding's setter, not from the picker
// itself.
struct Segments : Component {
    Log log;
    State<int> tab{1};
    explicit Segments(Log log) : log(std::move(log)) {}
    View body() override {
        Log l = log;
        // The getter reads the state at the time of the call, while the setter logs first and then
        // stores the value. The shared log is captured by value, so test and screen write to and
        // read from one vector.
        auto chosen = Binding<int>([this] { return *tab; }, [this, l](const int& v) {
            l->push_back("segment " + std::to_string(v));
            tab = v;
        });
        // The padding leaves 20 points beside the track, so a tap 1 point past its right edge is
        // still on the screen and can show that nothing answers there.
        return VStack({Picker(L("people", "People"), chosen, {Text("Friends").tag(1), Text("Requests").tag(2), Text("Find").tag(3)})
                           .pickerStyle(PickerStyle::segmented)
                           .accessibilityIdentifier("tabs")})
            .padding(20);
    }
};

struct Languages : Component {
    Log log;
    State<std::string> code{"en"};
    explicit Languages(Log log) : log(std::move(log)) {}
    View body() override {
        Log l = log;
        auto chosen = Binding<std::string>([this] { return *code; }, [this, l](const std::string& v) {
            l->push_back(v);
            code = v;
        });
        // The identifiers sit on the option texts, so frameOf("fr") gives the text's frame and not
        // the row's. The cases step 120 points right of it or 8 below it to land in the rest of
        // the row.
        return Form({Section({Picker(L("language", "Language"), chosen,
                                     {Text("English").tag(std::string("en")).accessibilityIdentifier("en"),
                                      Text("Français").tag(std::string("fr")).accessibilityIdentifier("fr")})
                                  .pickerStyle(PickerStyle::inlined)
                                  .labelsHidden()})});
    }
};

// The second row logs a different entry, so a tap that reaches the wrong row fails differently
// from one that reaches nothing.
View rows(Log log) {
    return List({Button("Français", [log] { log->push_back("row fr"); }).accessibilityIdentifier("row"),
                 Button("Other", [log] { log->push_back("row other"); })});
}

// As the app's bar has them: symbols, a text button between symbols.
View bar(Log log) {
    // The id is both the identifier to look up and the entry to log. It is captured as a bare
    // pointer, which holds because the callers pass string literals.
    auto item = [log](View label, const char* id) {
        return ToolbarItem{ToolbarPlacement::topBarTrailing, Button(std::move(label), [log, id] { log->push_back(id); }).accessibilityIdentifier(id)};
    };
    return NavigationStack(Text("Edit profile")
                               .navigationTitle(std::string("Edit"))
                               .toolbar({item(SystemImage("bell"), "bell"), item(SystemImage("gear"), "gear"), item(Text("Save"), "save"),
                                         item(SystemImage("briefcase"), "briefcase")}));
}

View buttons(Log log) {
    // With 40 points between the buttons, a tap at the edge of one is far from the other's frame.
    return VStack({.spacing = 40}, {Button("Plain", [log] { log->push_back("plain"); }).accessibilityIdentifier("plain"),
                                    Button("Bordered", [log] { log->push_back("bordered"); })
                                        .buttonStyle(ButtonStyle::bordered)
                                        .accessibilityIdentifier("bordered")});
}

// Both the screen and the point are functions: the screen needs its case's own log, and the point
// depends on frames that exist only after layout.
struct Case {
    const char* name;
    std::function<View(Log)> screen;
    // Where the tap goes, from what is laid out.
    std::function<Point(ScreenDriver&)> at;
    std::vector<std::string> log;  // empty: nothing answers
};

Rect frameOf(ScreenDriver& ui, const char* id) { return ui.find(withIdentifier(id)).frame(); }
// The id must belong to something that stands in a list's row, as listRow is dereferenced here.
Rect rowOf(ScreenDriver& ui, const char* id) { return *ui.find(withIdentifier(id)).record().listRow; }
// The segment `i` of three, of the track's width.
Rect segment(ScreenDriver& ui, int i) {
    // Indexes run from 0 while the picker's tags run from 1, so segment 1 logs "segment 2". For a
    // track at x 20, 300 wide, segment 1 starts at 120 and segment 2 ends at 320, the track's own
    // edge.
    const Rect t = ui.find(withIdentifier("tabs")).contentFrame();
    return {t.x + t.width / 3 * i, t.y, t.width / 3, t.height};
}

View segments(Log log) { return View(Segments(std::move(log))); }
View languages(Log log) { return View(Languages(std::move(log))); }

} // namespace

TEST(HitArea, EachControlAnswersAnywhereInItsWholeArea) {
    // The bar's cases rest on a height of 44 points from the top of the screen: y 1 is just inside
    // it and y 46 is 2 points under it. The tap 6 points past the text of "save" and the one half
    // a point into "briefcase" pin where one button gives way to the next, and the pair around the
    // middle of "bell" and "gear" does so for two symbols.
    const Case cases[] = {
        {"a segment, beside its label", segments, [](ScreenDriver& ui) { return Point{segment(ui, 1).x + 2, segment(ui, 1).midY()}; },
         {"segment 2"}},
        {"a segment, at its top corner", segments, [](ScreenDriver& ui) { return Point{segment(ui, 2).maxX() - 1, segment(ui, 2).y + 1}; },
         {"segment 3"}},
        {"just past the track", segments, [](ScreenDriver& ui) { return Point{segment(ui, 2).maxX() + 1, segment(ui, 2).midY()}; }, {}},
        {"a row, past its text at the row's end", rows, [](ScreenDriver& ui) { return Point{rowOf(ui, "row").maxX() - 2, rowOf(ui, "row").midY()}; },
         {"row fr"}},
        {"a row, in its inset above the text", rows, [](ScreenDriver& ui) { return Point{rowOf(ui, "row").midX(), rowOf(ui, "row").y + 1}; },
         {"row fr"}},
        {"beside the row, in the list's margin", rows, [](ScreenDriver& ui) { return Point{rowOf(ui, "row").x - 2, rowOf(ui, "row").midY()}; }, {}},
        {"an inline picker's row, past its option's text", languages,
         [](ScreenDriver& ui) { return Point{frameOf(ui, "fr").maxX() + 120, frameOf(ui, "fr").midY()}; }, {"fr"}},
        {"an inline picker's row, below its option's text", languages,
         [](ScreenDriver& ui) { return Point{frameOf(ui, "fr").x, frameOf(ui, "fr").maxY() + 8}; }, {"fr"}},
        {"a bar's button, at the bar's top edge", bar, [](ScreenDriver& ui) { return Point{frameOf(ui, "save").midX(), 1}; }, {"save"}},
        {"a bar's text button, 6 points past its text, before a symbol", bar,
         [](ScreenDriver& ui) { return Point{frameOf(ui, "save").maxX() + 6, frameOf(ui, "save").midY()}; }, {"save"}},
        {"the symbol after it, at its own edge", bar,
         [](ScreenDriver& ui) { return Point{frameOf(ui, "briefcase").x + 0.5, frameOf(ui, "briefcase").midY()}; }, {"briefcase"}},
        {"between two symbols, nearer the first", bar,
         [](ScreenDriver& ui) { return Point{(frameOf(ui, "bell").maxX() + frameOf(ui, "gear").x) / 2 - 1, frameOf(ui, "gear").midY()}; },
         {"bell"}},
        {"between two symbols, nearer the second", bar,
         [](ScreenDriver& ui) { return Point{(frameOf(ui, "bell").maxX() + frameOf(ui, "gear").x) / 2 + 1, frameOf(ui, "gear").midY()}; },
         {"gear"}},
        {"a symbol, 10 points above its frame", bar,
         [](ScreenDriver& ui) { return Point{frameOf(ui, "bell").midX(), frameOf(ui, "bell").y - 10}; }, {"bell"}},
        {"under the bar", bar, [](ScreenDriver& ui) { return Point{frameOf(ui, "save").midX(), 46}; }, {}},
        {"a button, at its frame's corner", buttons, [](ScreenDriver& ui) { return Point{frameOf(ui, "plain").maxX() - 0.5, frameOf(ui, "plain").y + 0.5}; },
         {"plain"}},
        {"just outside a button", buttons, [](ScreenDriver& ui) { return Point{frameOf(ui, "plain").maxX() + 1, frameOf(ui, "plain").midY()}; }, {}},
        {"a bordered button, in its padding", buttons,
         [](ScreenDriver& ui) { return Point{frameOf(ui, "bordered").x + 2, frameOf(ui, "bordered").maxY() - 2}; }, {"bordered"}},
    };
    for (const Case& c : cases) {
        // A new runtime, log and screen for each case keep one tap's effects out of the next. The
        // runtime is declared before the driver, so it is also destroyed after it.
        VirtualRuntime rt;
        Log log = std::make_shared<std::vector<std::string>>();
        ScreenDriver ui(c.screen(log));
        // Frames are read by c.at, so the screen has to be laid out first.
        ui.settle();
        const Point at = c.at(ui);
        ui.tapAt(at);
        // The whole log is compared, so an action that runs twice fails as well as one that does
        // not run.
        EXPECT_EQ(*log, c.log) << c.name << " at " << at.x << "," << at.y << "\n" << ui.dump();
    }
}
