// Lazy grids and the sections of lists and forms build only what is near the
// view: a grid's rows of cells, a ForEach of sections and the rows inside
// each section. Cells and rows appear and disappear as they scroll in and
// out, and a scroll to an id never built still lands on it.

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Platform/UI/LoggedRows.h"

#include <gtest/gtest.h>

#include <set>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

std::vector<int> appearedCells(const RowLog& log) {
    std::vector<int> out;
    for (auto& e : log.events)
        if (e[0] == '+') out.push_back(std::stoi(e.substr(1)));
    return out;
}
bool hasEvent(const RowLog& log, const std::string& e) {
    return std::find(log.events.begin(), log.events.end(), e) != log.events.end();
}

// 1,000 cells in three columns, rows of 100 points 8 apart.
struct LongGrid : Component {
    std::shared_ptr<RowLog> log;
    explicit LongGrid(std::shared_ptr<RowLog> l) : log(std::move(l)) {}
    View body() override {
        auto l = log;
        return ScrollViewReader([l](ScrollViewProxy proxy) {
            return VStack({.spacing = 0},
                          {Button("to 500", [proxy] { proxy.scrollTo(std::int64_t(500), UnitPoint::top); }).frame({.height = 50}),
                           ScrollView(LazyVGrid({GridItem::flexible(), GridItem::flexible(), GridItem::flexible()}, {.spacing = 8},
                                                {ForEach(1000, keptRows([l](int i) {
                                                             ++l->made;
                                                             return View(LoggedRow(i, l, "cell"));
                                                         }))}))
                               .accessibilityIdentifier("grid")});
        });
    }
};

} // namespace

TEST(LazyGrid, OnlyTheRowsOfCellsNearTheViewAreBuiltAndThoseInViewAppear) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(LongGrid(log), {390, 450});
    ui.settle();
    // Rows of 108 points in a 400-point view: about 1.5 views of rows.
    EXPECT_GE(log->built.size(), 12u);
    EXPECT_LE(log->built.size(), 45u);
    EXPECT_LE(log->made, 90);
    // Rows 0 to 3 (cells 0 to 11) are in view, the fifth starts below it.
    auto shown = appearedCells(*log);
    std::sort(shown.begin(), shown.end());
    std::vector<int> expected;
    for (int i = 0; i < 12; ++i) expected.push_back(i);
    EXPECT_EQ(shown, expected);
    // The grid is as tall as all its rows.
    ui.scroll(withIdentifier("grid"), 1e6);
    EXPECT_TRUE(ui.find(withText("cell 999")).isVisible());
    EXPECT_LE(log->built.size(), 90u);
}

TEST(LazyGrid, ScrollingBuildsTheCellsComingIntoViewAndTakesDownTheOnesLeftBehind) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(LongGrid(log), {390, 450});
    ui.settle();
    log->events.clear();
    ui.scroll(withIdentifier("grid"), 108 * 50);
    // Row 50 (cells 150 to 152) is at the top of the view now.
    for (int i = 150; i <= 152; ++i) {
        EXPECT_TRUE(hasEvent(*log, "+" + std::to_string(i))) << i;
        EXPECT_TRUE(ui.find(withText("cell " + std::to_string(i))).isVisible()) << i;
    }
    EXPECT_NEAR(ui.find(withText("cell 150")).frame().y, ui.find(withIdentifier("grid")).frame().y, 0.01);
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(hasEvent(*log, "-" + std::to_string(i))) << i;
    EXPECT_FALSE(hasEvent(*log, "+100"));
    EXPECT_LE(log->built.size(), 90u);
}

TEST(LazyGrid, AScrollToACellNeverBuiltLandsOnItsRow) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(LongGrid(log), {390, 450});
    ui.settle();
    ui.tap(withText("to 500"));
    Element cell = ui.find(withText("cell 500"));
    EXPECT_TRUE(cell.isVisible());
    // Cell 500 is in row 166: at the top, as if every row above were built.
    EXPECT_NEAR(cell.frame().y, ui.find(withIdentifier("grid")).frame().y, 0.01);
    EXPECT_TRUE(hasEvent(*log, "+500"));
    EXPECT_TRUE(hasEvent(*log, "+498"));
}

namespace {

enum class SectionLayout { listOfSections, formOfSections, formWithOneSection };

// 2,000 rows of 100 points: 100 sections of 20 rows, each section and each
// row made by a kept builder; or one section of a form holding them all.
struct Sectioned : Component {
    SectionLayout shape;
    std::shared_ptr<RowLog> log;
    Sectioned(SectionLayout s, std::shared_ptr<RowLog> l) : shape(s), log(std::move(l)) {}
    static View rows(const std::shared_ptr<RowLog>& l, int from, int count) {
        std::vector<int> numbers(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) numbers[std::size_t(i)] = from + i;
        return ForEach(numbers, [](int n) { return "r" + std::to_string(n); }, keptRows([l](int n) {
                           ++l->made;
                           return View(LoggedRow(n, l, "cell"));
                       }));
    }
    View body() override {
        auto l = log;
        std::vector<int> sectionNumbers(100);
        for (int s = 0; s < 100; ++s) sectionNumbers[std::size_t(s)] = s;
        View sections = ForEach(sectionNumbers, [](int s) { return "s" + std::to_string(s); }, keptRows([l](int s) {
                                    return Section(Text("Section " + std::to_string(s)), {rows(l, s * 20, 20)});
                                }));
        View content;
        switch (shape) {
        case SectionLayout::listOfSections: content = List({sections}); break;
        case SectionLayout::formOfSections: content = Form({sections}); break;
        case SectionLayout::formWithOneSection: content = Form({Section({rows(l, 0, 2000)})}); break;
        }
        return ScrollViewReader([content](ScrollViewProxy proxy) {
            return VStack({.spacing = 0}, {Button("to r1234", [proxy] { proxy.scrollTo(std::string("r1234"), UnitPoint::top); })
                                               .frame({.height = 50}),
                                           View(content).accessibilityIdentifier("list")});
        });
    }
};

const char* shapeName(SectionLayout s) {
    switch (s) {
    case SectionLayout::listOfSections: return "list of sections";
    case SectionLayout::formOfSections: return "form of sections";
    case SectionLayout::formWithOneSection: return "form with one section";
    }
    return "";
}

} // namespace

TEST(LazySections, ListsAndFormsBuildOnlyTheSectionsAndRowsNearTheView) {
    for (SectionLayout shape : {SectionLayout::listOfSections, SectionLayout::formOfSections, SectionLayout::formWithOneSection}) {
        SCOPED_TRACE(shapeName(shape));
        VirtualRuntime rt;
        auto log = std::make_shared<RowLog>();
        ScreenDriver ui(Sectioned(shape, log), {390, 450});
        ui.settle();
        EXPECT_GE(log->built.size(), 3u);
        EXPECT_LE(log->built.size(), 30u);
        EXPECT_LE(log->made, 80);
        // The rows that appeared are the ones in view, from the first on.
        auto shown = appearedCells(*log);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), 0);
        for (int n : shown) EXPECT_TRUE(ui.find(withText("cell " + std::to_string(n))).isVisible()) << n;
        EXPECT_FALSE(ui.find(withText("cell " + std::to_string(shown.back() + 1))).isVisible());

        // Far down: the rows there appear, the first ones went.
        log->events.clear();
        ui.scroll(withIdentifier("list"), 122 * 700);
        shown = appearedCells(*log);
        ASSERT_FALSE(shown.empty());
        EXPECT_GT(shown.front(), 600);
        for (int n : shown) EXPECT_TRUE(ui.find(withText("cell " + std::to_string(n))).isVisible()) << n;
        EXPECT_TRUE(hasEvent(*log, "-0"));
        EXPECT_LE(log->built.size(), 80u);

        // A scroll to a row never built puts it at the top.
        ui.tap(withText("to r1234"));
        Element row = ui.find(withText("cell 1234"));
        EXPECT_TRUE(row.isVisible());
        EXPECT_TRUE(hasEvent(*log, "+1234"));
        EXPECT_NEAR(row.frame().y, ui.find(withIdentifier("list")).frame().y, 0.01);
        // The driver's look-ups still see every row.
        EXPECT_TRUE(ui.exists(withText("cell 1999")));
    }
}

namespace {

// The grid of LongGrid with two cells before its ForEach and one after:
// cell i is at position i + 2, so cell 0 shares the first row with them.
struct GridWithOtherCells : Component {
    std::shared_ptr<RowLog> log;
    explicit GridWithOtherCells(std::shared_ptr<RowLog> l) : log(std::move(l)) {}
    View body() override {
        auto l = log;
        return ScrollViewReader([l](ScrollViewProxy proxy) {
            return VStack({.spacing = 0},
                          {Button("to 500", [proxy] { proxy.scrollTo(std::int64_t(500), UnitPoint::top); }).frame({.height = 50}),
                           ScrollView(LazyVGrid({GridItem::flexible(), GridItem::flexible(), GridItem::flexible()}, {.spacing = 8},
                                                {Text("first").frame({.height = 100}), Text("second").frame({.height = 100}),
                                                 ForEach(1000, keptRows([l](int i) { return View(LoggedRow(i, l, "cell")); })),
                                                 Text("last").frame({.height = 100})}))
                               .accessibilityIdentifier("grid")});
        });
    }
};

} // namespace

TEST(LazyGrid, AForEachBesideOtherCellsBuildsOnlyItsRowsNearTheViewInTheirPlaces) {
    VirtualRuntime rt;
    auto log = std::make_shared<RowLog>();
    ScreenDriver ui(GridWithOtherCells(log), {390, 450});
    ui.settle();
    EXPECT_LE(log->built.size(), 45u);
    // Rows 0 to 3 are in view: cell 0 beside the two cells before it, then cells 1 to 9.
    auto shown = appearedCells(*log);
    std::sort(shown.begin(), shown.end());
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) expected.push_back(i);
    EXPECT_EQ(shown, expected);
    // Cells are centred in their columns.
    auto centre = [&](const std::string& text) { return ui.find(withText(text)).frame().midX(); };
    const Rect first = ui.find(withText("first")).frame();
    const Rect grid = ui.find(withIdentifier("grid")).frame();
    const double column0 = centre("first"), column1 = centre("second"), column2 = centre("cell 0");
    EXPECT_NEAR(ui.find(withText("cell 0")).frame().y, first.y, 0.01);
    EXPECT_GT(column2, column1);
    EXPECT_NEAR(centre("cell 1"), column0, 0.01);
    EXPECT_NEAR(ui.find(withText("cell 1")).frame().y, first.y + 108, 0.01);

    // Row 50 (cells 148 to 150) at the top of the view.
    log->events.clear();
    ui.scroll(withIdentifier("grid"), 108 * 50);
    for (int i = 148; i <= 150; ++i) EXPECT_TRUE(hasEvent(*log, "+" + std::to_string(i))) << i;
    EXPECT_NEAR(ui.find(withText("cell 148")).frame().y, grid.y, 0.01);
    EXPECT_NEAR(centre("cell 148"), column0, 0.01);
    EXPECT_NEAR(centre("cell 150"), column2, 0.01);
    EXPECT_TRUE(hasEvent(*log, "-0"));
    // The cells beside the ForEach stay built.
    EXPECT_TRUE(ui.exists(withText("first")));
    EXPECT_LE(log->built.size(), 90u);

    // Cell 500 is at position 502: row 167, the second column.
    ui.tap(withText("to 500"));
    Element cell = ui.find(withText("cell 500"));
    EXPECT_TRUE(cell.isVisible());
    EXPECT_NEAR(cell.frame().y, grid.y, 0.01);
    EXPECT_NEAR(cell.frame().midX(), column1, 0.01);

    // The last cell follows cell 999 (position 1001) in a row of its own.
    ui.scroll(withIdentifier("grid"), 1e6);
    Element last = ui.find(withText("last"));
    EXPECT_TRUE(last.isVisible());
    EXPECT_NEAR(last.frame().y, ui.find(withText("cell 999")).frame().y + 108, 0.01);
    EXPECT_NEAR(last.frame().midX(), column0, 0.01);
}
