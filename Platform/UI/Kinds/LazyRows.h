#pragma once

// The rows of lazy containers (lazy stacks, lazy grids, lists and forms):
// the rows a ForEach in one built, and what those it left unbuilt take,
// their last laid-out sizes or the average, as its layout walks them.

#include "Platform/UI/detail/HostImpl.h"

#include <string>
#include <vector>

namespace tundo::platform::ui::detail {

// Which rows [first, last) a ForEach directly in a lazy stack or grid
// inside a scroll view, or in a list or form (or their sections), builds:
// those in view at the last layout plus half a viewport either side;
// false when it builds all.
bool lazyWindow(const ViewHost::Impl& host, const Record& forEach, std::size_t& first, std::size_t& last);
// The estimate of a lazy row not laid out yet, along the stack's axis.
double estimatedRowExtent(const Record& forEach);
// The lines of a lazy ForEach's rows (`across` rows to a line, as tall as the
// tallest; in a grid whose first row of cells holds `lead` other cells before
// them, the first line has `across - lead`), each with its end along the
// axis; kept until a size, the ids or the estimate change.
const Record::RowLines& rowLines(const Record& forEach, bool vertical, double spacing, std::size_t across, std::size_t lead = 0);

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
            if (f->lazyFirst > 0) unbuilt(f, std::size_t(0), f->lazyFirst);
            std::size_t index = f->lazyFirst;
            for (auto& built : f->children) {
                flat.clear();
                layoutChild(*f, built.get(), flat);
                for (Record* x : flat) row(x, f, x == built.get() && index < f->lazyCount ? &f->node().ids[index] : nullptr);
                ++index;
            }
            if (f->lazyLast < f->lazyCount) unbuilt(f, f->lazyLast, f->lazyCount);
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
double wholeLinesExtent(const Record::RowLines& lines, std::size_t a, std::size_t b, double* crossOut = nullptr);
// A ForEach placed in a scroll view's content: did any part of it come
// into view that was not built (the estimates were off, or a scroll
// moved far), or far more than the window wants (the next render takes
// the extra rows down)? Then the host lays out again with the rows near
// the view (lazyRowsMissing).
void noteUnbuiltInView(ViewHost::Impl& host, const Record* f, double top, double bottom);
// The size row `id` of `f` was laid out at, for when it is not built.
void rememberRowSize(Record* f, const std::string& id, Size s, bool vertical);

} // namespace tundo::platform::ui::detail
