// A lazy vertical grid: its children in rows of cells across columns that
// are fixed, flexible or as many as fit (adaptive).

#include "Platform/UI/Kinds/Grid.h"
#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/detail/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tundo::platform::ui {

using namespace detail;

View LazyVGrid(std::vector<GridItem> columns, GridOptions options, std::vector<View> children) {
    // grid() steps through the children by the number of columns, so with no columns its loop
    // would never advance. An adaptive column always yields at least one, so rejecting an empty
    // list here is enough.
    if (columns.empty()) throw std::invalid_argument("a grid needs at least one column");
    return makeNode(NodeKind::lazyVGrid, GridData{std::move(columns), options}, std::move(children));
}

namespace detail {

// Returns one width per resulting column and overwrites `columnSpacing`: there is one gap for the
// whole grid, 8 unless a column names its own, and the last column that does wins. The first pass
// over the columns must finish before the second, because the adaptive count needs the final gap
// and the sum of all fixed widths.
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
            // A gap is added to the space left because n columns have only n - 1 gaps. With 320
            // left, a minimum of 100 and a gap of 8, 328 / 108 gives 3 columns, which later share
            // 320 - 16 as about 101.3 each. Too little room still gives one column.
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
    // The upper bound is raised to the minimum because std::clamp is undefined when its bounds
    // cross. The minimum also holds when the share is smaller or negative, so the columns together
    // can be wider than `width`.
    for (auto& c : cols)
        widths.push_back(c.kind == GridItem::Kind::fixed ? c.minimum : std::clamp(flexWidth, c.minimum, std::max(c.minimum, c.maximum)));
    return widths;
}

namespace {

// A grid whose ForEach built only the rows of cells near the view: the
// others take their last laid-out height (every cell of a row shares
// it), else the average. Cells beside the ForEach are all built; a row
// of cells it shares with them is as tall as the tallest of both.
Size lazyGrid(LayoutEngine& engine, Record* r, ProposedSize p, const Rect* placeIn, const PlaceContext* ctx) {
    auto& d = r->data<GridData>();
    double width = placeIn ? placeIn->width : finiteOr(p.width, 320);
    double colSpacing = kDefaultSpacing;
    auto widths = gridColumnWidths(d, width, colSpacing);
    double rowSpacing = d.options.spacing.value_or(kDefaultSpacing);
    std::size_t cols = std::max<std::size_t>(1, widths.size());
    widths.resize(cols, 0);
    struct Cell {
        Record* record;
        const std::string* id;
        std::size_t column;
    };
    // Rows of cells in order; a row with no cells stands for whole rows
    // not built (`extent`, their spacing included).
    struct GridRow {
        std::vector<Cell> cells;
        double least = 0;         // what cells not built in it take
        double extent = 0;
        bool hasF = false;        // holds cells of the ForEach, built or not
        bool builtF = false;      // holds built cells of the ForEach
    };
    // The last entry is always the open row and `filled` is the next free column in it. A row left
    // open with nothing in it has no cells, `least` or `extent`, so the height pass below skips
    // it.
    std::vector<GridRow> rows(1);
    std::size_t filled = 0;  // positions taken in the last row
    Record* f = nullptr;
    std::size_t lead = 0;
    auto closeRow = [&] {
        rows.emplace_back();
        filled = 0;
    };
    walkRows(
        r,
        [&](Record* x, Record* forEach, const std::string* id) {
            if (forEach && !f) {
                f = forEach;
                // The columns taken before the ForEach's first element shift all its rows: with 3
                // columns and 4 cells before it, `lead` is 1 and its first row holds only two of
                // its elements. rowLines needs this to group elements into the same rows as here.
                lead = filled;
            }
            rows.back().cells.push_back({x, id, filled});
            if (forEach) rows.back().hasF = rows.back().builtF = true;
            if (++filled == cols) closeRow();
        },
        [&](Record* forEach, std::size_t from, std::size_t to) {
            if (!f) {
                f = forEach;
                lead = filled;
            }
            const auto& lines = rowLines(*forEach, true, rowSpacing, cols, lead);
            // A run of unbuilt elements is split into up to three parts. With 3 columns, one
            // already taken, and elements 2 to 12 (12 excluded) unbuilt, two complete the open
            // row, six become two whole rows in a single `extent`, and the last two open a new row
            // with `filled` at 2. Counting them in `filled` keeps the cells that follow in their
            // right columns.
            if (filled > 0 && from < to) {
                // The rest of a row begun by other cells.
                std::size_t n = std::min(cols - filled, to - from);
                const std::size_t k = lines.lineOf(from);
                // The extent includes the spacing after the line, which the height pass adds again
                // for rows of this sort, so it is taken off here. The larger value is kept since
                // one row can receive several unbuilt runs.
                rows.back().least = std::max(rows.back().least, wholeLinesExtent(lines, k, k + 1) - rowSpacing);
                rows.back().hasF = true;
                from += n;
                filled += n;
                if (filled == cols) closeRow();
            }
            if (std::size_t whole = (to - from) / cols; whole > 0) {
                const std::size_t k = lines.lineOf(from);
                rows.back().extent = wholeLinesExtent(lines, k, k + whole);
                rows.back().hasF = true;
                closeRow();
                from += whole * cols;
            }
            if (from < to) {
                // A row that other cells after it complete.
                const std::size_t k = lines.lineOf(from);
                rows.back().least = wholeLinesExtent(lines, k, k + 1) - rowSpacing;
                rows.back().hasF = true;
                // Plain assignment is enough: elements remain here only if the open row was empty
                // or has just been closed.
                filled = to - from;
            }
        });
    if (!f) return {};
    lazyRows(*f).lazyAcross = cols;
    // A copy: a scroll view inside a cell pushes onto the scroll frames.
    std::optional<LayoutEngine::ScrollFrame> frame;
    if (placeIn && !engine.scrollFrames().empty()) frame = engine.scrollFrames().back();
    double top = placeIn ? placeIn->y : 0;
    double contentTop = frame ? top - frame->origin.y : top;
    if (placeIn) r->offsetInScroll = contentTop;
    double height = 0;
    bool startedF = false, builtStarted = false;
    std::vector<Size> sizes;
    for (GridRow& row : rows) {
        const double y = top + height;
        if (row.hasF && !startedF && placeIn) {
            startedF = true;
            // The built range starts out empty at the top of the ForEach's first row. Until a row
            // with built cells is placed, the end of the loop moves it below each unbuilt row;
            // after that only `builtEnd` advances. Measuring leaves these values alone.
            f->offsetInScroll = lazyRows(*f).builtStart = lazyRows(*f).builtEnd = contentTop + height;
        }
        if (row.cells.empty() && row.extent > 0) {
            // No spacing is added, as `extent` already holds it for each of its rows.
            height += row.extent;
        } else if (!row.cells.empty() || row.least > 0) {
            // Starting from `least` keeps a partly built row from shrinking below what its unbuilt
            // cells are taken to need.
            double rowH = row.least;
            sizes.clear();
            for (const Cell& c : row.cells) {
                sizes.push_back(engine.measure(c.record, {widths[c.column], std::nullopt}));
                rowH = std::max(rowH, sizes.back().height);
            }
            // This waits until every cell is measured, because what is remembered is the height of
            // the whole row, not the cell's own. Cells without an id are not remembered.
            for (std::size_t c = 0; c < sizes.size(); ++c)
                if (const std::string* id = row.cells[c].id) rememberRowSize(f, *id, {widths[row.cells[c].column], rowH}, true);
            if (placeIn) {
                for (std::size_t c = 0; c < sizes.size(); ++c) {
                    const std::size_t column = row.cells[c].column;
                    double x = placeIn->x;
                    // x is summed from the column index rather than carried from cell to cell,
                    // since unbuilt cells can leave empty columns before a built one.
                    for (std::size_t k = 0; k < column; ++k) x += widths[k] + colSpacing;
                    Rect cell{x, y, widths[column], rowH};
                    engine.place(row.cells[c].record, aligned(cell, sizes[c], Alignment{d.options.alignment, VerticalAlignment::center}), *ctx);
                }
                if (row.builtF) {
                    if (!builtStarted) lazyRows(*f).builtStart = contentTop + height;
                    builtStarted = true;
                    lazyRows(*f).builtEnd = contentTop + height + rowH;
                }
            }
            height += rowH + rowSpacing;
        }
        // No cell of the ForEach built yet: the built part starts after this row.
        if (placeIn && row.hasF && !builtStarted) lazyRows(*f).builtStart = lazyRows(*f).builtEnd = contentTop + height;
    }
    // Each row, and each `extent`, ends with a spacing; the last one has nothing below it.
    if (height > 0) height -= rowSpacing;
    if (frame) {
        // `frame` is set only while placing inside a scroll view, so measuring never reports
        // unbuilt rows as being in view.
        double viewTop = frame->scroll->scrollOffset.y;
        noteUnbuiltInView(engine.host(), f, viewTop, viewTop + frame->view.height);
    }
    double totalW = colSpacing * double(cols - 1);
    for (double w : widths) totalW += w;
    return {p.width && std::isfinite(*p.width) ? *p.width : totalW, std::max(0.0, height)};
}

// Measures when `placeIn` is null and places otherwise, so both go through the same row
// arithmetic; `ctx` is read only when placing and must then be set. Children fill the columns in
// order, and each row is as tall as its tallest cell, with shorter cells centred vertically in it.
Size grid(LayoutEngine& engine, Record* r, ProposedSize p, const Rect* placeIn, const PlaceContext* ctx) {
    if (hasWindowedRows(r)) return lazyGrid(engine, r, p, placeIn, ctx);
    auto& d = r->data<GridData>();
    std::vector<Record*> kids;
    layoutChildren(*r, kids);
    double width = placeIn ? placeIn->width : finiteOr(p.width, 320);
    double colSpacing = kDefaultSpacing;
    auto widths = gridColumnWidths(d, width, colSpacing);
    double rowSpacing = d.options.spacing.value_or(kDefaultSpacing);
    std::size_t cols = widths.size();
    double y = placeIn ? placeIn->y : 0;
    double height = 0;
    for (std::size_t start = 0; start < kids.size(); start += cols) {
        double rowH = 0;
        std::vector<Size> sizes;
        for (std::size_t c = 0; c < cols && start + c < kids.size(); ++c) {
            sizes.push_back(engine.measure(kids[start + c], {widths[c], std::nullopt}));
            rowH = std::max(rowH, sizes.back().height);
        }
        if (placeIn) {
            double x = placeIn->x;
            for (std::size_t c = 0; c < sizes.size(); ++c) {
                Rect cell{x, y, widths[c], rowH};
                engine.place(kids[start + c], aligned(cell, sizes[c], Alignment{d.options.alignment, VerticalAlignment::center}), *ctx);
                x += widths[c] + colSpacing;
            }
        }
        // Spacing goes before each row but the first, so the height has none trailing, while `y`
        // already points at the next row's top.
        if (start > 0) height += rowSpacing;
        height += rowH;
        y += rowH + rowSpacing;
    }
    double totalW = 0;
    for (double w : widths) totalW += w;
    totalW += colSpacing * double(cols > 0 ? cols - 1 : 0);
    // A finite proposed width is reported as it is, even if the columns add up to more or less;
    // their sum counts only when the width is open or infinite.
    return {p.width && std::isfinite(*p.width) ? *p.width : totalW, height};
}

Size measureGrid(LayoutEngine& engine, Record& r, ProposedSize p) { return grid(engine, &r, p, nullptr, nullptr); }
void placeGrid(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    // The cells are measured again for the final width, which can give other column widths than
    // the proposal did; the returned size is not used.
    grid(engine, &r, {rect.width, rect.height}, &rect, &ctx);
}

} // namespace

constinit const KindEntries lazyVGridKind{.measure = measureGrid,
                                          .place = placeGrid,
                                          .layoutVolatile = true,
                                          .rowsAppearInView = true};

} // namespace detail

} // namespace tundo::platform::ui
