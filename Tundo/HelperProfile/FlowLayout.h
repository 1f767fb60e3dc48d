#pragma once

// Children left to right in rows, in order, a new row whenever the next child
// would pass the right edge. Every child keeps its ideal size; rows are
// left-aligned, children top-aligned, each row as tall as its tallest child.
// `spacing` is both the gap in a row and the gap between rows.
//
//   CustomLayout(std::make_shared<FlowLayout>(8), chips)

#include "Platform/UI/Layout.h"

namespace tundo {

class FlowLayout final : public platform::ui::Layout {
public:
    explicit FlowLayout(double spacing) : spacing_(spacing) {}

    double spacing() const { return spacing_; }

    platform::ui::Size sizeThatFits(const platform::ui::ProposedSize& proposal,
                                    const platform::ui::LayoutSubviews& subviews) const override;
    void placeSubviews(const platform::ui::Rect& bounds, const platform::ui::ProposedSize& proposal,
                       const platform::ui::LayoutSubviews& subviews) const override;

private:
    double spacing_;
};

} // namespace tundo
