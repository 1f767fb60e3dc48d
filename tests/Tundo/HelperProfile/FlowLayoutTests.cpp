// The flow layout of the skill chips: rows break strictly past the edge, an
// empty first row is kept for an over-wide child, and measuring and placing
// agree.

#include "Tundo/HelperProfile/FlowLayout.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tundo;
using namespace tundo::platform::ui;

namespace {

// A child of a fixed ideal size that remembers where it was put.
class FixedChild final : public LayoutSubview {
public:
    FixedChild(double width, double height) : size_{width, height} {}
    // The answer ignores the proposal, so row breaks depend only on the given sizes, the spacing
    // and the layout's width.
    Size sizeThatFits(const ProposedSize&) const override { return size_; }
    // The method is const, so it can record the call only in mutable members. The anchor is not
    // recorded; the tests compare the raw position.
    void place(Point position, UnitPoint, const ProposedSize& proposal) const override {
        placed = position;
        offered = proposal;
    }
    double layoutPriority() const override { return 0; }

    // No case expects (-1, -1), so a child that was never placed fails its comparison instead of
    // passing as one placed at the origin.
    mutable Point placed{-1, -1};
    mutable ProposedSize offered;

private:
    Size size_;
};

struct Flow {
    std::vector<FixedChild> children;
    // The views point into children, so they hold only while this Flow lives and its vector is not
    // resized.
    LayoutSubviews views() const {
        LayoutSubviews all;
        for (const auto& child : children) all.push_back(&child);
        return all;
    }
};

Flow threeOf(double width, double height) { return {{{width, height}, {width, height}, {width, height}}}; }

} // namespace

// Without children the height is 0 and the width is the proposed one, or 0 when none is proposed.
// Placing nothing only has to return.
TEST(FlowLayoutTest, NoChildren) {
    FlowLayout layout(8);
    EXPECT_EQ(layout.sizeThatFits({200.0, std::nullopt}, {}), (Size{200, 0}));
    EXPECT_EQ(layout.sizeThatFits({}, {}), (Size{0, 0}));
    layout.placeSubviews({0, 0, 200, 0}, {}, {});
}

TEST(FlowLayoutTest, RowsBreakOnlyStrictlyPastTheEdge) {
    struct Case {
        double width;
        Size measured;
        std::vector<Point> placed;
    };
    // Each child advances the row by 50 + 8 = 58. At width 150 the third would end at 116 + 50 =
    // 166, so it moves to y = 20 + 8 = 28 and the height becomes 28 + 20 = 48.
    const Case cases[] = {
        {200, {200, 20}, {{0, 0}, {58, 0}, {116, 0}}},
        {150, {150, 48}, {{0, 0}, {58, 0}, {0, 28}}},
        // The second child ends exactly at the edge (58 + 50 = 108): it stays.
        {108, {108, 48}, {{0, 0}, {58, 0}, {0, 28}}},
    };
    FlowLayout layout(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto flow = threeOf(50, 20);
        auto size = layout.sizeThatFits({c.width, 500.0}, flow.views());
        EXPECT_EQ(size, c.measured);
        layout.placeSubviews({0, 0, c.width, size.height}, {}, flow.views());
        for (std::size_t i = 0; i < flow.children.size(); ++i) EXPECT_EQ(flow.children[i].placed, c.placed[i]) << i;
        // A child is offered its own ideal size, not the width of the row.
        EXPECT_EQ(flow.children[0].offered, (ProposedSize{50.0, 20.0}));
    }
}

TEST(FlowLayoutTest, WithoutAProposedWidthEverythingIsOneRowWithATrailingSpacing) {
    FlowLayout layout(8);
    auto flow = threeOf(50, 20);
    // Three times 50 + 8 is 174: the spacing after the last child counts here, where the children
    // alone end at 166.
    EXPECT_EQ(layout.sizeThatFits({}, flow.views()), (Size{174, 20}));
}

TEST(FlowLayoutTest, AnOverWideFirstChildLeavesAnEmptyFirstRow) {
    FlowLayout layout(8);
    Flow flow{{{180, 20}, {50, 20}}};
    // The 180 wide child breaks the row although nothing is in it yet. The empty row adds 0 + 8,
    // the next 20 + 8 and the last 20, which makes 56.
    EXPECT_EQ(layout.sizeThatFits({150.0, std::nullopt}, flow.views()), (Size{150, 56}));
    layout.placeSubviews({10, 5, 150, 56}, {}, flow.views());
    // Positions include the origin of the bounds: 5 + 8 = 13 for the first child, then 13 + 20 + 8
    // = 41 for the second.
    EXPECT_EQ(flow.children[0].placed, (Point{10, 13}));
    EXPECT_EQ(flow.children[1].placed, (Point{10, 41}));
}

TEST(FlowLayoutTest, RowsAreAsTallAsTheirTallestChildAndTopAligned) {
    FlowLayout layout(4);
    Flow flow{{{40, 10}, {40, 30}, {40, 12}}};
    // Two children end at 40 + 4 + 40 = 84 and fit in 90; the third would end at 128 and wraps.
    // The first row is 30 tall, so the third sits at 34 and the total is 34 + 12 = 46.
    EXPECT_EQ(layout.sizeThatFits({90.0, std::nullopt}, flow.views()), (Size{90, 46}));
    layout.placeSubviews({0, 0, 90, 46}, {}, flow.views());
    EXPECT_EQ(flow.children[0].placed, (Point{0, 0}));
    EXPECT_EQ(flow.children[1].placed, (Point{44, 0}));
    EXPECT_EQ(flow.children[2].placed, (Point{0, 34}));
}
