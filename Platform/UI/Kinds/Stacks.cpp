// Stacks: children one after another down or across, or one over another;
// lazy ones make their rows only near what is in view. And groups, which
// add nothing to layout of their own.

#include "Platform/UI/Kinds/Stacks.h"
#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/Kinds/ScrollView.h"
#include "Platform/UI/detail/LayoutEngine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <functional>

namespace tundo::platform::ui {

using namespace detail;

View VStack(std::vector<View> children) { return VStack(StackOptions{}, std::move(children)); }
View VStack(StackOptions o, std::vector<View> children) {
    return makeNode(NodeKind::vstack, StackData{o.alignment, VerticalAlignment::center, o.spacing}, std::move(children));
}
View HStack(std::vector<View> children) { return HStack(HStackOptions{}, std::move(children)); }
View HStack(HStackOptions o, std::vector<View> children) {
    return makeNode(NodeKind::hstack, StackData{HorizontalAlignment::center, o.alignment, o.spacing}, std::move(children));
}
View ZStack(std::vector<View> children) { return ZStack(Alignment::center, std::move(children)); }
View ZStack(Alignment a, std::vector<View> children) {
    return makeNode(NodeKind::zstack, StackData{a.horizontal, a.vertical, std::nullopt}, std::move(children));
}
View LazyVStack(std::vector<View> children) { return LazyVStack(StackOptions{}, std::move(children)); }
View LazyVStack(StackOptions o, std::vector<View> children) {
    return makeNode(NodeKind::lazyVStack, StackData{o.alignment, VerticalAlignment::center, o.spacing}, std::move(children));
}
View LazyHStack(HStackOptions o, std::vector<View> children) {
    return makeNode(NodeKind::lazyHStack, StackData{HorizontalAlignment::center, o.alignment, o.spacing}, std::move(children));
}
View Group(std::vector<View> children) { return makeNode(NodeKind::group, std::move(children)); }

namespace detail {

namespace {

// A lazy stack with rows left unbuilt, in a scroll view along its axis:
// the rows not built take their last laid-out size, or the average.
struct LazyItem {
    Record* record = nullptr;   // null: a run of rows not built
    Record* forEach = nullptr;  // the row's ForEach, to remember its size
    const std::string* id = nullptr;
    double gap = 0;             // a run's extent, its spacing included
    double cross = 0;
    std::size_t from = 0, to = 0;  // a run's rows
};
// Its rows and runs of unbuilt rows, once per pass.
struct LazyItems final : LayoutEngine::Scratch {
    explicit LazyItems(std::vector<LazyItem> items) : items(std::move(items)) {}
    std::vector<LazyItem> items;
};

// Where row `index` of `f` starts from the stack's start, as this layout
// places it (`settled`: as the next places it, the runs of unbuilt rows
// taking what the rows measured in this one make of their estimate): after
// the items before it, within a run of unbuilt rows after those of the run
// before it; none when `f` holds no such row.
std::optional<double> rowStart(const std::vector<LazyItem>& items, const std::vector<Size>& sizes, const Record* f,
                               std::size_t index, bool vertical, double spacing, bool settled) {
    double along = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LazyItem& item = items[i];
        if (item.forEach == f && item.record && item.id && rowIndex(*f, item.id) == index) return along;
        if (item.forEach == f && !item.record && item.from <= index && index < item.to)
            return along + (index > item.from ? unbuiltExtent(f, item.from, index, vertical, spacing) : 0);
        if (item.record) along += (vertical ? sizes[i].height : sizes[i].width) + spacing;
        else along += settled ? unbuiltExtent(item.forEach, item.from, item.to, vertical, spacing) : item.gap;
    }
    return std::nullopt;
}

std::vector<LazyItem> lazyItems(Record* r, bool vertical, double spacing) {
    std::vector<LazyItem> items;
    walkRows(
        r, [&](Record* x, Record* f, const std::string* id) { items.push_back(LazyItem{x, f, id, 0, 0}); },
        [&](Record* f, std::size_t from, std::size_t to) {
            LazyItem gap;
            gap.forEach = f;
            gap.gap = unbuiltExtent(f, from, to, vertical, spacing, 1, &gap.cross);
            gap.from = from;
            gap.to = to;
            items.push_back(gap);
        });
    return items;
}

Size lazyStack(LayoutEngine& engine, Record* r, ProposedSize p, bool vertical, const Rect* placeIn, const PlaceContext* ctx) {
    auto& d = r->data<StackData>();
    double spacing = d.spacing.value_or(kDefaultSpacing);
    auto* kept = engine.scratch<LazyItems>(r);
    if (!kept) kept = &engine.keepScratch(r, std::make_unique<LazyItems>(lazyItems(r, vertical, spacing)));
    const std::vector<LazyItem>& items = kept->items;
    std::optional<double> cross = vertical ? p.width : p.height;
    ProposedSize prop = vertical ? ProposedSize{cross, std::nullopt} : ProposedSize{std::nullopt, cross};
    std::vector<Size> sizes(items.size());
    double along = 0, across = 0;
    bool any = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        any = true;
        if (!items[i].record) {
            along += items[i].gap;
            across = std::max(across, items[i].cross);
            continue;
        }
        sizes[i] = engine.measure(items[i].record, prop);
        if (items[i].id) rememberRowSize(items[i].forEach, *items[i].id, sizes[i], vertical);
        along += (vertical ? sizes[i].height : sizes[i].width) + spacing;
        across = std::max(across, vertical ? sizes[i].width : sizes[i].height);
    }
    if (any) along -= spacing;
    along = std::max(0.0, along);
    Size total = vertical ? Size{across, along} : Size{along, across};
    if (!placeIn) return total;

    // Where this stack sits in its scroll view's content, and what of it
    // is in view.
    // A copy: a scroll view inside a row pushes onto the scroll frames
    // while the rows are placed.
    std::optional<LayoutEngine::ScrollFrame> frame;
    if (!engine.scrollFrames().empty()) frame = engine.scrollFrames().back();
    const LayoutEngine::ScrollFrame* sf = frame ? &*frame : nullptr;
    auto contentPos = [&](double screen) {
        if (!sf) return screen;
        return screen - (vertical ? sf->origin.y : sf->origin.x);
    };
    double pos = vertical ? placeIn->y : placeIn->x;
    r->offsetInScroll = contentPos(pos);
    auto& anchor = r->state<RowAnchor>();
    if (const auto row = sf ? anchoredRow(engine.host(), *r) : std::nullopt) {
        const auto [f, k] = *row;
        // Where the next pass puts it, so that one pass more settles it.
        const auto along = rowStart(items, sizes, f, k, vertical, spacing, true);
        const auto placed = rowStart(items, sizes, f, k, vertical, spacing, false);
        if (along && placed) {
            const double moved = *along - anchor.along;
            anchor.index = k;
            anchor.along = *along;
            if (std::abs(moved) > 0.01) {
                // Laid out again from the offset asked for, moved (this pass
                // placed the old one, kept within the content as it is now).
                if (vertical) sf->scroll->scrollOffset.y = sf->requested.y + moved;
                else sf->scroll->scrollOffset.x = sf->requested.x + moved;
                engine.host().anchorsMoved = true;
            } else if (std::abs(*placed - *along) > 0.01) {
                // Where it stays, but not where this pass placed it.
                engine.host().anchorsMoved = true;
            }
        }
    }
    std::vector<Record*> started;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Record* f = items[i].forEach;
        bool firstOfF = f && std::find(started.begin(), started.end(), f) == started.end();
        if (firstOfF) {
            started.push_back(f);
            f->offsetInScroll = contentPos(pos);
            lazyRows(*f).builtStart = lazyRows(*f).builtEnd = contentPos(pos);
        }
        if (!items[i].record) {
            pos += items[i].gap;
            // No row built yet: the built part starts after this run.
            if (firstOfF && lazyRows(*f).lazyFirst > 0) lazyRows(*f).builtStart = lazyRows(*f).builtEnd = contentPos(pos);
            continue;
        }
        Size s = sizes[i];
        Rect cr = vertical ? Rect{placeIn->x + alignOffset(d.horizontal, placeIn->width, s.width), pos, s.width, s.height}
                           : Rect{pos, placeIn->y + alignOffset(d.vertical, placeIn->height, s.height), s.width, s.height};
        engine.place(items[i].record, cr, *ctx);
        pos += (vertical ? s.height : s.width) + spacing;
        if (f) lazyRows(*f).builtEnd = contentPos(pos - spacing);
    }
    if (sf) {
        double top = vertical ? sf->scroll->scrollOffset.y : sf->scroll->scrollOffset.x;
        double bottom = top + (vertical ? sf->view.height : sf->view.width);
        for (Record* f : started) noteUnbuiltInView(engine.host(), f, top, bottom);
        if (!engine.host().anchorsMoved) {
            // The first built row that ends in view anchors the next layout
            // (none built in view: the last one still does).
            double at = r->offsetInScroll.value_or(0);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const double extent = items[i].record ? (vertical ? sizes[i].height : sizes[i].width) : items[i].gap;
                if (items[i].record && items[i].id && at + extent > top) {
                    anchor.set(*items[i].forEach, items[i].id, at - r->offsetInScroll.value_or(0));
                    break;
                }
                at += extent + (items[i].record ? spacing : 0);
            }
        }
    }
    return total;
}

// Measures (and with `placeIn`, places) a stack's children along its axis.
Size stack(LayoutEngine& engine, Record* r, ProposedSize p, bool vertical, const Rect* placeIn, const PlaceContext* ctx) {
    if ((r->kind() == NodeKind::lazyVStack || r->kind() == NodeKind::lazyHStack) && hasWindowedRows(r))
        return lazyStack(engine, r, p, vertical, placeIn, ctx);
    std::vector<Record*> kids;
    layoutChildren(*r, kids);
    if (kids.empty()) return {};
    double spacing = kDefaultSpacing;
    HorizontalAlignment ha = HorizontalAlignment::center;
    VerticalAlignment va = VerticalAlignment::center;
    if (r->kind() == NodeKind::vstack || r->kind() == NodeKind::lazyVStack || r->kind() == NodeKind::hstack ||
        r->kind() == NodeKind::lazyHStack) {
        auto& d = r->data<StackData>();
        spacing = d.spacing.value_or(kDefaultSpacing);
        ha = d.horizontal;
        va = d.vertical;
    } else if (r->kind() == NodeKind::section) {
        spacing = 0;
    }
    std::size_t n = kids.size();
    double totalSpacing = spacing * double(n - 1);
    std::optional<double> along = vertical ? p.height : p.width;
    std::optional<double> cross = vertical ? p.width : p.height;
    auto prop = [&](std::optional<double> a) { return vertical ? ProposedSize{cross, a} : ProposedSize{a, cross}; };
    auto alongOf = [&](Size s) { return vertical ? s.height : s.width; };
    std::vector<Size> sizes(n);
    if (!along || !std::isfinite(*along)) {
        for (std::size_t i = 0; i < n; ++i) sizes[i] = engine.measure(kids[i], prop(along));
    } else {
        double remaining = std::max(0.0, *along - totalSpacing);
        std::vector<double> prio(n), ideal(n);
        for (std::size_t i = 0; i < n; ++i) {
            ideal[i] = alongOf(engine.measure(kids[i], prop(infinity)));
            prio[i] = 0;
            if (auto* lp = kids[i]->modData<double>(ModKind::layoutPriority)) prio[i] = *lp;
        }
        // A child's least size only where it counts: a text offered no room
        // at all is laid out a letter to a line, which costs more than the
        // rest of its layout together.
        std::vector<std::optional<double>> minsKnown(n);
        auto mins = [&](std::size_t i) {
            if (!minsKnown[i]) minsKnown[i] = alongOf(engine.measure(kids[i], prop(0.0)));
            return *minsKnown[i];
        };
        auto flex = [&](std::size_t i) { return ideal[i] - mins(i); };
        std::vector<double> priorities(prio.begin(), prio.end());
        std::sort(priorities.begin(), priorities.end(), std::greater<>());
        priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());
        for (double level : priorities) {
            std::vector<std::size_t> group;
            double lowerMins = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (prio[i] == level) group.push_back(i);
                else if (prio[i] < level) lowerMins += mins(i);
            }
            // Children with a natural size (texts, fixed frames) are
            // offered the space first, the least flexible first; those
            // that grow without bound (spacers, infinite frames) share
            // what is left, so a spacer never squeezes a text beside it.
            std::vector<std::size_t> sized, growing;
            double growingMins = 0;
            for (std::size_t i : group) {
                if (ideal[i] < kUnbounded) {
                    sized.push_back(i);
                } else {
                    growing.push_back(i);
                    growingMins += mins(i);
                }
            }
            auto leastFlexibleFirst = [&](std::vector<std::size_t>& v) {
                if (v.size() > 1) std::stable_sort(v.begin(), v.end(), [&](std::size_t a, std::size_t b) { return flex(a) < flex(b); });
            };
            double forGroup = std::max(0.0, remaining - lowerMins);
            double forSized = std::max(0.0, forGroup - growingMins);
            // Where all of them fit at their ideal sizes, each is offered
            // at least its own whichever comes first: no order to find.
            double sizedIdeals = 0;
            for (std::size_t i : sized) sizedIdeals += ideal[i];
            if (sizedIdeals > forSized) leastFlexibleFirst(sized);
            leastFlexibleFirst(growing);
            // An even share may be less than a child's ideal size while
            // those after it need less than theirs: then it is offered
            // its ideal size, so long as theirs still fit after it (a
            // text is not wrapped beside room left empty).
            std::vector<double> laterIdeals(sized.size() + 1, 0.0);
            for (std::size_t k = sized.size(); k-- > 0;) laterIdeals[k] = laterIdeals[k + 1] + ideal[sized[k]];
            std::size_t left = sized.size();
            for (std::size_t k = 0; k < sized.size(); ++k) {
                std::size_t i = sized[k];
                double share = forSized / double(left);
                double offer = std::max(0.0, std::max(share, std::min(ideal[i], forSized - laterIdeals[k + 1])));
                sizes[i] = engine.measure(kids[i], prop(offer));
                forSized -= alongOf(sizes[i]);
                forGroup -= alongOf(sizes[i]);
                remaining -= alongOf(sizes[i]);
                --left;
            }
            left = growing.size();
            for (std::size_t i : growing) {
                double offer = std::max(0.0, forGroup / double(left));
                sizes[i] = engine.measure(kids[i], prop(offer));
                forGroup -= alongOf(sizes[i]);
                remaining -= alongOf(sizes[i]);
                --left;
            }
        }
    }
    // A lazy stack building every row (for a scroll to an id, or the
    // driver) still learns their sizes, for when it builds fewer again.
    if ((r->kind() == NodeKind::lazyVStack || r->kind() == NodeKind::lazyHStack) && (!along || !std::isfinite(*along)))
        for (std::size_t i = 0; i < n; ++i) {
            Record* f = kids[i]->parent;
            if (f != r && f->kind() == NodeKind::forEach && f->parent == r && f->mods.empty() && kids[i]->slot.size() > 1 &&
                kids[i]->slot[0] == '#')
                rememberRowSize(f, kids[i]->slot.substr(1), sizes[i], vertical);
        }
    Size total;
    for (std::size_t i = 0; i < n; ++i) {
        if (vertical) {
            total.height += sizes[i].height;
            total.width = std::max(total.width, sizes[i].width);
        } else {
            total.width += sizes[i].width;
            total.height = std::max(total.height, sizes[i].height);
        }
    }
    if (vertical) total.height += totalSpacing;
    else total.width += totalSpacing;
    if (placeIn) {
        double pos = vertical ? placeIn->y : placeIn->x;
        for (std::size_t i = 0; i < n; ++i) {
            Rect cr;
            if (vertical) {
                cr = {placeIn->x + alignOffset(ha, placeIn->width, sizes[i].width), pos, sizes[i].width, sizes[i].height};
                pos += sizes[i].height + spacing;
            } else {
                cr = {pos, placeIn->y + alignOffset(va, placeIn->height, sizes[i].height), sizes[i].width, sizes[i].height};
                pos += sizes[i].width + spacing;
            }
            engine.place(kids[i], cr, *ctx);
        }
    }
    return total;
}

Size measureRow(LayoutEngine& engine, Record& r, ProposedSize p) { return stack(engine, &r, p, false, nullptr, nullptr); }
void placeRow(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    stack(engine, &r, {rect.width, rect.height}, false, &rect, &ctx);
}

// Overlaid: as big as the biggest, each aligned in it.
Size measureZStack(LayoutEngine& engine, Record& r, ProposedSize p) {
    std::vector<Record*> kids;
    layoutChildren(r, kids);
    Size s;
    for (Record* c : kids) {
        Size cs = engine.measure(c, p);
        s.width = std::max(s.width, cs.width);
        s.height = std::max(s.height, cs.height);
    }
    return s;
}
void placeZStack(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    auto& d = r.data<StackData>();
    std::vector<Record*> kids;
    layoutChildren(r, kids);
    for (Record* c : kids) {
        Size s = engine.measure(c, {rect.width, rect.height});
        engine.place(c, aligned(rect, s, Alignment{d.horizontal, d.vertical}), ctx);
    }
}

bool sameStackLayout(const Node& a, const Node& b) {
    auto& x = nodeData<StackData>(a);
    auto& y = nodeData<StackData>(b);
    return x.horizontal == y.horizontal && x.vertical == y.vertical && x.spacing == y.spacing;
}

} // namespace

Size measureColumn(LayoutEngine& engine, Record& r, ProposedSize p) { return stack(engine, &r, p, true, nullptr, nullptr); }
void placeColumn(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    stack(engine, &r, {rect.width, rect.height}, true, &rect, &ctx);
}

constinit const KindEntries vstackKind{.measure = measureColumn, .place = placeColumn, .sameLayout = sameStackLayout};
constinit const KindEntries hstackKind{.measure = measureRow, .place = placeRow, .sameLayout = sameStackLayout};
constinit const KindEntries zstackKind{.measure = measureZStack, .place = placeZStack, .sameLayout = sameStackLayout};
constinit const KindEntries lazyVStackKind{.measure = measureColumn, .place = placeColumn, .layoutVolatile = true, .rowsAppearInView = true};
constinit const KindEntries lazyHStackKind{.measure = measureRow, .place = placeRow, .layoutVolatile = true, .rowsAppearInView = true};
constinit const KindEntries groupKind{.transparent = true, .measure = measureColumn, .place = placeColumn};

} // namespace detail

} // namespace tundo::platform::ui
