#pragma once

// A lazy vertical grid: rows of cells in columns.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct GridData {
    std::vector<GridItem> columns;
    GridOptions options;
};
// A grid's column widths in `width`, and the spacing between columns.
std::vector<double> gridColumnWidths(const GridData& grid, double width, double& columnSpacing);

} // namespace tundo::platform::ui::detail
