// The rows of lazy containers: what the rows a ForEach left unbuilt take.

#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/Kinds/Grid.h"
#include "Platform/UI/Kinds/ScrollView.h"
#include "Platform/UI/Kinds/Stacks.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tundo::platform::ui::detail {

ForEachRows& lazyRows(Record& forEach) {
    if (forEach.kind() != NodeKind::forEach) throw std::logic_error("only a ForEach keeps rows");
    return forEach.state<ForEachRows>();
}

const ForEachRows& lazyRows(const Record& forEach) {
    static const ForEachRows none;
    const auto* rows = forEach.stateIf<ForEachRows>();
    return rows ? *rows : none;
}

bool hasWindowedRows(const Record* r) {
    for (auto& c : r->children) {
        if (c->role == Role::content && c->kind() == NodeKind::forEach && lazyRows(*c).lazyWindowed) return true;
        if (isPlainGroup(c.get()) && hasWindowedRows(c.get())) return true;
    }
    return false;
}

double unbuiltExtent(const Record* f, std::size_t from, std::size_t to, bool vertical, double spacing, std::size_t across,
                     double* crossOut) {
    across = std::max<std::size_t>(1, across);
    const auto& lines = rowLines(*f, vertical, spacing, across);
    double total = 0, cross = 0;
    if (from % across == 0 && (to % across == 0 || to == lines.ids.size()) && to > from) {
        // Whole lines: what they take is the difference of their ends.
        const std::size_t a = from / across, b = (to + across - 1) / across;
        total = wholeLinesExtent(lines, a, b, &cross);
    } else {
        const auto& ids = f->node().ids;
        const double estimate = lines.estimate;
        for (std::size_t i = from; i < to; i += across) {
            double line = 0;
            for (std::size_t j = i; j < std::min(to, i + across); ++j) {
                double e = estimate;
                if (auto it = lazyRows(*f).rowSizes.find(ids[j]); it != lazyRows(*f).rowSizes.end()) {
                    e = vertical ? it->second.height : it->second.width;
                    cross = std::max(cross, vertical ? it->second.width : it->second.height);
                }
                line = std::max(line, e);
            }
            total += line + spacing;
        }
    }
    if (crossOut) *crossOut = cross;
    return total;
}

double wholeLinesExtent(const ForEachRows::RowLines& lines, std::size_t a, std::size_t b, double* crossOut) {
    if (b <= a) return 0;
    if (crossOut)
        for (std::size_t k = a; k < b; ++k) *crossOut = std::max(*crossOut, lines.widest[k]);
    return lines.ends[b - 1] - (a ? lines.ends[a - 1] : 0);
}

std::optional<std::pair<Record*, std::size_t>> anchoredRow(const ViewHost::Impl& host, Record& container) {
    const auto& anchor = container.state<RowAnchor>();
    Record* f = anchor.forEach ? host.record(anchor.forEach) : nullptr;
    if (!f || f->kind() != NodeKind::forEach || !lazyRows(*f).lazyWindowed || scrollTargetPendingAround(&container)) return std::nullopt;
    const auto& ids = f->node().ids;
    std::size_t k = anchor.index;
    if (k >= ids.size() || ids[k] != anchor.id) {
        const auto& all = ids.all();
        k = std::size_t(std::find(all.begin(), all.end(), anchor.id) - all.begin());
    }
    if (k >= ids.size()) return std::nullopt;
    return std::pair{f, k};
}

void noteUnbuiltInView(ViewHost::Impl& host, const Record* f, double top, double bottom) {
    const ForEachRows& rows = lazyRows(*f);
    if (!rows.lazyWindowed) return;
    bool above = rows.lazyFirst > 0 && rows.builtStart > top + 0.5;
    bool below = rows.lazyLast < rows.lazyCount && rows.builtEnd < bottom - 0.5;
    double view = bottom - top;
    // Beyond its margin (half a view) by more than a view.
    const double far = view * 1.5;
    bool overBuilt = (rows.lazyLast < rows.lazyCount && rows.builtEnd > bottom + far) ||
                     (rows.lazyFirst > 0 && rows.builtStart < top - far);
    if (above || below || overBuilt) host.lazyRowsMissing = true;
}

void rememberRowSize(Record* f, const std::string& id, Size s, bool vertical) {
    ForEachRows& rows = lazyRows(*f);
    auto [it, added] = rows.rowSizes.try_emplace(id, s);
    if (!added && it->second.width == s.width && it->second.height == s.height) return;
    if (!added) rows.rowAlongSum -= vertical ? it->second.height : it->second.width;
    it->second = s;
    rows.rowAlongSum += vertical ? s.height : s.width;
    ++rows.rowSizesVersion;
}

double estimatedRowExtent(const Record& forEach) { return knownRowExtent(forEach).value_or(44); }

std::optional<double> knownRowExtent(const Record& forEach) {
    const ForEachRows& rows = lazyRows(forEach);
    if (!rows.rowSizes.empty()) return rows.rowAlongSum / double(rows.rowSizes.size());
    // The rows of a section new to a ForEach of sections: like those of the
    // sections built beside it (a new section's ForEach knows none yet).
    if (const Record* section = forEach.parent; section && section->kind() == NodeKind::section && section->parent &&
                                                section->parent->kind() == NodeKind::forEach) {
        double sum = 0;
        std::size_t n = 0;
        for (auto& sibling : section->parent->children)
            for (auto& c : sibling->children)
                if (c.get() != &forEach && c->kind() == NodeKind::forEach && !lazyRows(*c).rowSizes.empty()) {
                    sum += lazyRows(*c).rowAlongSum;
                    n += lazyRows(*c).rowSizes.size();
                }
        if (n) return sum / double(n);
    }
    // Rows that are not one record each: what the built ones took.
    if (rows.lazyLast > rows.lazyFirst && rows.builtEnd > rows.builtStart)
        return (rows.builtEnd - rows.builtStart) / double(rows.lazyLast - rows.lazyFirst);
    return std::nullopt;
}

const ForEachRows::RowLines& rowLines(const Record& forEach, bool vertical, double spacing, std::size_t across, std::size_t lead) {
    ForEachRows& rows = lazyRows(const_cast<Record&>(forEach));
    auto& lines = rows.rowLines;
    const auto& ids = forEach.node().ids;
    const double estimate = estimatedRowExtent(forEach);
    across = std::max<std::size_t>(1, across);
    lead %= across;
    if (lines.across == across && lines.lead == lead && lines.version == rows.rowSizesVersion && lines.estimate == estimate &&
        lines.spacing == spacing && lines.vertical == vertical && lines.ids == ids)
        return lines;
    lines.ids = ids;
    lines.across = across;
    lines.lead = lead;
    lines.version = rows.rowSizesVersion;
    lines.estimate = estimate;
    lines.spacing = spacing;
    lines.vertical = vertical;
    lines.ends.clear();
    lines.widest.clear();
    double pos = 0;
    for (std::size_t k = 0, i = 0; i < ids.size(); i = lines.lineStart(++k)) {
        double line = 0, cross = 0;
        for (std::size_t j = i; j < std::min(ids.size(), lines.lineStart(k + 1)); ++j) {
            double e = estimate;
            if (auto it = rows.rowSizes.find(ids[j]); it != rows.rowSizes.end()) {
                e = vertical ? it->second.height : it->second.width;
                cross = std::max(cross, vertical ? it->second.width : it->second.height);
            }
            line = std::max(line, e);
        }
        pos += line + spacing;
        lines.ends.push_back(pos);
        lines.widest.push_back(cross);
    }
    return lines;
}

namespace {

bool isListKind(NodeKind k) { return k == NodeKind::list || k == NodeKind::form; }

// What a built row of a ForEach took along the axis: its size when last laid
// out, else an estimate of what it holds (a section: its rows).
double builtRowExtentGuess(const Record& forEach, const Record& row) {
    std::string_view id = row.slot;
    if (id.size() > 1 && id[0] == '#') {
        if (auto it = lazyRows(forEach).rowSizes.find(std::string(id.substr(1))); it != lazyRows(forEach).rowSizes.end()) return it->second.height;
    }
    if (row.kind() != NodeKind::section) return estimatedRowExtent(forEach);
    double e = 44;  // the header
    for (auto& c : row.children) {
        if (c->role != Role::content || c->slot == "h" || c->slot == "f") continue;
        e += c->kind() == NodeKind::forEach ? double(c->node().ids.size()) * estimatedRowExtent(*c) : 44;
    }
    return e;
}

} // namespace

bool lazyWindow(const ViewHost::Impl& host, const Record& r, std::size_t& first, std::size_t& last) {
    if (host.buildAllRows || !r.parent || r.role != Role::content || !r.mods.empty()) return false;
    // A group adds nothing to layout: its rows are its container's.
    const Record* parent = r.parent;
    bool alone = parent->node().children.size() == 1;
    while (parent->kind() == NodeKind::group && parent->role == Role::content && parent->mods.empty() && parent->parent) {
        parent = parent->parent;
        alone = alone && parent->node().children.size() == 1;
    }
    if (parent->kind() == NodeKind::group) return false;
    NodeKind pk = parent->kind();
    // A list or form scrolls its own rows: directly, in a section, or in a
    // section that is a row of a ForEach of sections.
    const Record* list = nullptr;
    const Record* sections = nullptr;
    if (isListKind(pk)) {
        list = parent;
    } else if (pk == NodeKind::section && parent->role == Role::content && parent->parent) {
        const Record* above = parent->parent;
        if (above->kind() == NodeKind::forEach && above->role == Role::content && above->mods.empty() && above->parent) {
            sections = above;
            above = above->parent;
        }
        if (isListKind(above->kind())) list = above;
    }
    const bool grid = pk == NodeKind::lazyVGrid;
    // A grid places its cells in rows by their position: a ForEach beside
    // other cells is windowed in its rows of cells, the first of which it may
    // share with the cells before it (built, as are those after it). With
    // another ForEach beside it, where its cells fall is not known.
    std::size_t cellsBefore = 0;
    if (grid && !alone) {
        if (r.parent != parent) return false;
        for (const View& v : parent->node().children)
            if (v.node().kind == NodeKind::forEach && &v.node() != &r.node()) return false;
        std::vector<Record*> flat;
        for (auto& c : parent->children) {
            if (c.get() == &r) break;
            layoutChild(*parent, c.get(), flat);
        }
        cellsBefore = flat.size();
    }
    if (pk != NodeKind::lazyVStack && pk != NodeKind::lazyHStack && !grid && !list) return false;
    bool vertical = pk != NodeKind::lazyHStack;
    const Record* scroll = list;
    // A pending scroll to one of these rows: the rows near it are built, the
    // ones before it estimated; to any other id, every row where it really is.
    std::optional<std::size_t> target;
    std::optional<UnitPoint> targetAnchor;
    for (const Record* x = list ? list : parent->parent; x; x = x->parent) {
        NodeKind k = x->kind();
        if (const ScrollTarget* pending = k == NodeKind::scrollViewReader ? pendingScrollTarget(*x) : nullptr) {
            if (target) return false;
            const auto& ids = r.node().ids.all();
            auto at = std::find(ids.begin(), ids.end(), pending->id);
            if (at == ids.end()) return false;
            target = std::size_t(at - ids.begin());
            targetAnchor = pending->anchor;
        }
        if (scroll) continue;
        if (k == NodeKind::scrollView) scroll = x;
        else if (isListKind(k) || kindOf(k).rowsAppearInView) return false;
    }
    if (!scroll) return false;
    if (!list) {
        Axis axes = scroll->data<ScrollData>().axes;
        if (!(unsigned(axes) & unsigned(vertical ? Axis::vertical : Axis::horizontal))) return false;
    }
    const Node& node = r.node();
    std::size_t count = node.ids.size();
    double extent = scroll->laidOut ? (vertical ? scroll->contentFrame.height : scroll->contentFrame.width)
                                    : (vertical ? host.host->viewport().height : host.host->viewport().width);
    double offset = vertical ? scroll->scrollOffset.y : scroll->scrollOffset.x;
    double start = r.offsetInScroll ? *r.offsetInScroll : parent->offsetInScroll.value_or(0);
    if (!r.offsetInScroll && sections) {
        // A section never laid out: after what the sections built before it
        // take (they are its ForEach's children so far, itself the last).
        start = sections->offsetInScroll.value_or(0);
        const auto& ids = sections->node().ids;
        double estimate = estimatedRowExtent(*sections);
        for (std::size_t i = 0; i < lazyRows(*sections).lazyFirst && i < ids.size(); ++i) {
            auto it = lazyRows(*sections).rowSizes.find(ids[i]);
            start += it == lazyRows(*sections).rowSizes.end() ? estimate : it->second.height;
        }
        for (std::size_t i = 0; i + 1 < sections->children.size(); ++i)
            start += builtRowExtentGuess(*sections, *sections->children[i]);
        start += 44;  // its header
    }
    double spacing = list ? 0 : 8;
    std::size_t across = 1;
    if (grid) {
        const auto& d = parent->data<GridData>();
        spacing = d.options.spacing.value_or(8);
        across = lazyRows(r).lazyAcross;
        if (!across) {
            double columnSpacing = 0;
            double width = scroll->laidOut ? scroll->contentFrame.width : host.host->viewport().width;
            across = gridColumnWidths(d, width, columnSpacing).size();
        }
        across = std::max<std::size_t>(1, across);
    } else if (!list) {
        spacing = parent->data<StackData>().spacing.value_or(8);
    }
    const auto& lines = rowLines(r, vertical, spacing, across, cellsBefore);
    const auto& ends = lines.ends;
    std::optional<double> restingAnchor;
    if (target && !ends.empty()) {
        // Where the scroll will put it, with what is known of the rows before.
        const std::size_t line = std::min(lines.lineOf(*target), ends.size() - 1);
        const double top = start + (line ? ends[line - 1] : 0);
        const double along = std::max(0.0, ends[line] - (line ? ends[line - 1] : 0) - spacing);
        if (targetAnchor) offset = top - (vertical ? targetAnchor->y : targetAnchor->x) * (extent - along);
        else if (top < offset) offset = top;
        else if (top + along > offset + extent) offset = top + along - extent;
        offset = std::max(0.0, offset);
    } else if (!list && vertical && scroll->kind() == NodeKind::scrollView && scroll->env && scroll->env->scrollAnchorY && !ends.empty()) {
        // A scroll view resting at its anchor (a new one does) is placed
        // there by the layout to come, over the content as far as it is
        // known: its rows there are the ones to build, not those where it
        // was (a thread's first messages show its end, not its top).
        const auto* rest = scroll->stateIf<ScrollAnchorState>();
        if (!rest || rest->resting) {
            offset = std::max(0.0, *scroll->env->scrollAnchorY * (start + ends.back() - extent));
            restingAnchor = *scroll->env->scrollAnchorY;
        }
    }
    // Line by line (in a grid a row of cells, as tall as its tallest): the
    // first that ends after `from`, and the first that starts at `to` or on.
    double margin = extent / 2;
    if (lazyRows(r).marginHeld) {
        margin = 0;
        host.lazyMarginsHeld = true;
    }
    double from = offset - margin - start;
    double to = offset + extent + margin - start;
    if (!target && !knownRowExtent(r) && nodeDataIf<RowBuilder>(node)) {
        // Rows never measured, whose 44 points are most rows' least: what
        // they take of the view is not known until some are laid out. With
        // its row builder kept, the half of the view by its anchor is built
        // first; the layout measures it, and the rows it then finds missing
        // are built by those sizes in the same render
        // (rewindowLazyRows again), not rows for a window twice as long as
        // the view wants, taken down in the next.
        const double anchor = restingAnchor.value_or(0);
        from = offset + anchor * extent / 2 - start;
        to = from + extent / 2;
        host.lazyRowsProbed = true;
    }
    std::size_t firstLine = std::upper_bound(ends.begin(), ends.end(), from) - ends.begin();
    std::size_t lastLine = ends.size();
    if (to <= 0) lastLine = 0;
    else lastLine = std::lower_bound(ends.begin(), ends.end(), to) - ends.begin() + 1;
    first = std::min(count, lines.lineStart(firstLine));
    last = std::min(count, lines.lineStart(lastLine));
    if (first > last) first = last;
    return true;
}

} // namespace tundo::platform::ui::detail
