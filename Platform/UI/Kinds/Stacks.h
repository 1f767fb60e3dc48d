#pragma once

// Stacks: vertical, horizontal and overlaid children, eager or lazy.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct StackData {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;
    std::optional<double> spacing;
};

// A vertical stack's layout, which groups, ForEaches and sections take
// too: its children one under another.
Size measureColumn(LayoutEngine& engine, Record& r, ProposedSize p);
void placeColumn(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx);

} // namespace tundo::platform::ui::detail
