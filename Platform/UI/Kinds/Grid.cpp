// A lazy vertical grid: its children in rows of cells across columns that
// are fixed, flexible or as many as fit (adaptive).

#include "Platform/UI/Kinds/Grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tundo::platform::ui {

using namespace detail;

View LazyVGrid(std::vector<GridItem> columns, GridOptions options, std::vector<View> children) {
    if (columns.empty()) throw std::invalid_argument("a grid needs at least one column");
    return makeNode(NodeKind::lazyVGrid, GridData{std::move(columns), options}, std::move(children));
}

namespace detail {

std::vector<double> gridColumnWidths(const GridData& d, double width, double& columnSpacing) {
    std::vector<GridItem> cols;
    columnSpacing = 8;
    double fixedSum = 0;
    int flexCount = 0;
    for (auto& c : d.columns) {
        if (c.spacing) columnSpacing = *c.spacing;
        if (c.kind == GridItem::Kind::fixed) fixedSum += c.minimum;
    }
    for (auto& c : d.columns) {
        if (c.kind == GridItem::Kind::adaptive) {
            double left = width - fixedSum;
            int k = std::max(1, int(std::floor((left + columnSpacing) / (c.minimum + columnSpacing))));
            for (int i = 0; i < k; ++i) cols.push_back(GridItem::flexible(c.minimum, c.maximum));
        } else {
            cols.push_back(c);
        }
    }
    for (auto& c : cols)
        if (c.kind != GridItem::Kind::fixed) ++flexCount;
    double flexWidth = flexCount ? (width - fixedSum - columnSpacing * double(cols.size() - 1)) / double(flexCount) : 0;
    std::vector<double> widths;
    for (auto& c : cols)
        widths.push_back(c.kind == GridItem::Kind::fixed ? c.minimum : std::clamp(flexWidth, c.minimum, std::max(c.minimum, c.maximum)));
    return widths;
}

constinit const KindEntries lazyVGridKind{};

} // namespace detail

} // namespace tundo::platform::ui
