/*
 * Measures and places children in wrapping rows. Both methods walk the subviews in the same way,
 * asking each for its ideal size, so the wrap test, spacing and row height must change together or
 * the reported height no longer matches the rows drawn.
 */
#include "Tundo/HelperProfile/FlowLayout.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;

Size FlowLayout::sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const {
    // No proposed width means an infinite edge, so nothing wraps.
    const double available = proposal.width.value_or(infinity);
    double x = 0, y = 0, lineHeight = 0;
    for (const auto* child : subviews) {
        const Size size = child->sizeThatFits(ProposedSize::unspecified());
        // Strictly past the edge; also when the row is still empty.
        if (x + size.width > available) {
            y += lineHeight + spacing_;
            x = 0;
            lineHeight = 0;
        }
        x += size.width + spacing_;
        lineHeight = std::max(lineHeight, size.height);
    }
    return {proposal.width.value_or(x), y + lineHeight};
}

void FlowLayout::placeSubviews(const Rect& bounds, const ProposedSize&, const LayoutSubviews& subviews) const {
    double x = bounds.minX(), y = bounds.minY(), lineHeight = 0;
    for (const auto* child : subviews) {
        const Size size = child->sizeThatFits(ProposedSize::unspecified());
        // With spacing 8 and bounds from 0 to 100, children 40, 40 and 30 wide: the first two
        // start at 0 and 48, the third would end at 96 + 30 = 126 and opens a new row.
        if (x + size.width > bounds.maxX()) {
            x = bounds.minX();
            y += lineHeight + spacing_;
            lineHeight = 0;
        }
        child->place({x, y}, UnitPoint::topLeading, {size.width, size.height});
        x += size.width + spacing_;
        lineHeight = std::max(lineHeight, size.height);
    }
}

} // namespace tundo
