#pragma once

// The rows of lazy containers (lazy stacks, lazy grids, lists and forms):
// the rows a ForEach in one built, and what those it left unbuilt take,
// their last laid-out sizes or the average, as its layout walks them.

#include "Platform/UI/detail/HostImpl.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tundo::platform::ui::detail {

// What a ForEach keeps of its rows across renders, as its kind's state.
struct ForEachRows final : KindState {
    // A ForEach in a lazy stack inside a scroll view builds only the rows in
    // [lazyFirst, lazyLast) of its lazyCount; the sizes its rows had when
    // last laid out, by slot, stand in for the rows not built.
    bool lazyWindowed = false;
    std::size_t lazyFirst = 0;
    std::size_t lazyLast = 0;
    std::size_t lazyCount = 0;
    // First windowed while the host defers margins: until its idle turn,
    // the rows in view alone.
    bool marginHeld = false;
    // In a grid: how many of its rows make one row of cells (the columns at
    // the last layout); the rows of one row of cells share its height.
    std::size_t lazyAcross = 0;
    std::unordered_map<std::string, Size> rowSizes;
    double rowAlongSum = 0;  // of rowSizes along the stack's axis
    std::uint64_t rowSizesVersion = 0;  // moves when a remembered size changes
    // Where each line of rows ends along the axis (a line: `across` rows),
    // made from the sizes above for the ids, estimate and spacing it names.
    struct RowLines {
        RowIds ids;  // as they were (a rebuilt ForEach usually has the very same)
        std::size_t across = 0;
        std::size_t lead = 0;  // a grid's cells before the ForEach in its first row of cells
        // Where line `k` starts, as an index into the ids.
        std::size_t lineStart(std::size_t k) const { return k == 0 || !lead ? k * across : k * across - lead; }
        std::size_t lineOf(std::size_t index) const { return lead ? (index + lead) / across : index / across; }
        std::uint64_t version = 0;
        double estimate = 0, spacing = 0;
        bool vertical = true;
        std::vector<double> ends;    // spacing after each line included
        std::vector<double> widest;  // the widest known row of each line, across the axis
    };
    RowLines rowLines;
    // Where the built rows began and ended in the scroll content.
    double builtStart = 0;
    double builtEnd = 0;
};
// A ForEach's rows (made when first asked for); read only, one never
// asked for reads as the defaults above.
ForEachRows& lazyRows(Record& forEach);
const ForEachRows& lazyRows(const Record& forEach);

// The index of a ForEach's row from its id's place among its ids.
inline std::size_t rowIndex(const Record& forEach, const std::string* id) { return std::size_t(id - &forEach.node().ids[0]); }

// The row a lazy stack's or a list's view is anchored to (its kind's
// state): the first windowed row in view at its last placement, and where
// it started from the container's start, built or not. When rows above it
// take other sizes (measured in place of estimates), the offset moves by
// as much, so what is shown stays.
struct RowAnchor final : KindState {
    std::uint64_t forEach = 0;  // 0: none yet
    std::string id;
    std::size_t index = 0;  // where the id was
    double along = 0;
    void set(const Record& f, const std::string* rowId, double start) {
        forEach = f.serial;
        id = *rowId;
        index = rowIndex(f, rowId);
        along = start;
    }
};
// The ForEach `container`'s anchor names and its anchored row's index now;
// none while the ForEach is gone or not windowed, the row is gone, or a
// reader scrolls `container` to an id (that places the view itself).
std::optional<std::pair<Record*, std::size_t>> anchoredRow(const ViewHost::Impl& host, Record& container);

// Which rows [first, last) a ForEach directly in a lazy stack or grid
// inside a scroll view, or in a list or form (or their sections), builds:
// those in view at the last layout plus half a viewport either side;
// false when it builds all.
bool lazyWindow(const ViewHost::Impl& host, const Record& forEach, std::size_t& first, std::size_t& last);
// The estimate of a lazy row not laid out yet, along the stack's axis.
double estimatedRowExtent(const Record& forEach);
// The same, none while nothing of its rows was measured.
std::optional<double> knownRowExtent(const Record& forEach);
// The lines of a lazy ForEach's rows (`across` rows to a line, as tall as the
// tallest; in a grid whose first row of cells holds `lead` other cells before
// them, the first line has `across - lead`), each with its end along the
// axis; kept until a size, the ids or the estimate change.
const ForEachRows::RowLines& rowLines(const Record& forEach, bool vertical, double spacing, std::size_t across, std::size_t lead = 0);

// A group without modifiers adds nothing to layout: its rows are its
// container's, as lazyWindow treats them.
inline bool isPlainGroup(const Record* c) { return c->role == Role::content && c->kind() == NodeKind::group && c->mods.empty(); }

// Whether a ForEach in `r` (or in its plain groups) left rows unbuilt.
bool hasWindowedRows(const Record* r);

// A container's children as they are laid out, in order: `row(x, f, id)`
// for each (with a ForEach's rows their ForEach and id, so that their
// sizes are remembered), `unbuilt(f, from, to)` for each run of a
// ForEach's rows that were not built.
template <class Row, class Unbuilt>
void walkRows(Record* container, Row&& row, Unbuilt&& unbuilt) {
    std::vector<Record*> flat;
    for (auto& c : container->children) {
        if (isPlainGroup(c.get())) {
            walkRows(c.get(), row, unbuilt);
            continue;
        }
        if (c->role == Role::content && c->kind() == NodeKind::forEach && c->mods.empty()) {
            Record* f = c.get();
            if (lazyRows(*f).lazyFirst > 0) unbuilt(f, std::size_t(0), lazyRows(*f).lazyFirst);
            std::size_t index = lazyRows(*f).lazyFirst;
            for (auto& built : f->children) {
                flat.clear();
                layoutChild(*f, built.get(), flat);
                for (Record* x : flat) row(x, f, x == built.get() && index < lazyRows(*f).lazyCount ? &f->node().ids[index] : nullptr);
                ++index;
            }
            if (lazyRows(*f).lazyLast < lazyRows(*f).lazyCount) unbuilt(f, lazyRows(*f).lazyLast, lazyRows(*f).lazyCount);
            continue;
        }
        flat.clear();
        layoutChild(*container, c.get(), flat);
        for (Record* x : flat) row(x, static_cast<Record*>(nullptr), static_cast<const std::string*>(nullptr));
    }
}

// What rows [from, to) of `f` not built take along the axis: their last
// laid-out size, else the average; in a grid (`across` > 1) a row of
// cells at a time, each as tall as its tallest, with `spacing` after each.
double unbuiltExtent(const Record* f, std::size_t from, std::size_t to, bool vertical, double spacing, std::size_t across = 1,
                     double* crossOut = nullptr);
// Lines [a, b) together, the spacing after each included.
double wholeLinesExtent(const ForEachRows::RowLines& lines, std::size_t a, std::size_t b, double* crossOut = nullptr);
// A ForEach placed in a scroll view's content: did any part of it come
// into view that was not built (the estimates were off, or a scroll
// moved far), or far more than the window wants (the next render takes
// the extra rows down)? Then the host lays out again with the rows near
// the view (lazyRowsMissing).
void noteUnbuiltInView(ViewHost::Impl& host, const Record* f, double top, double bottom);
// The size row `id` of `f` was laid out at, for when it is not built.
void rememberRowSize(Record* f, const std::string& id, Size s, bool vertical);

} // namespace tundo::platform::ui::detail
