// Lists and forms: rows in sections, scrolled, grouped into rounded
// sections in the grouped styles; and sections, a header and a footer
// around rows.

#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/Kinds/ScrollView.h"
#include "Platform/UI/Kinds/Stacks.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/detail/Tree.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace tundo::platform::ui {

using namespace detail;

View List(std::vector<View> rows) { return makeNode(NodeKind::list, std::move(rows)); }
View Form(std::vector<View> rows) { return makeNode(NodeKind::form, std::move(rows)); }
View Section(std::vector<View> rows) { return Section(View(), std::move(rows), View()); }
View Section(const LocalizedString& header, std::vector<View> rows) { return Section(Text(header), std::move(rows), View()); }
View Section(View header, std::vector<View> rows, View footer) {
    std::vector<View> children{std::move(header), std::move(footer)};
    for (auto& r : rows) children.push_back(std::move(r));
    return makeNode(NodeKind::section, std::move(children));
}

namespace detail {

namespace {

// A grouped list: the room before each section, and after the last.
constexpr double kSectionGap = 20;

struct ListRow {
    Record* record = nullptr;  // null for a header/footer row
    Record* headerOf = nullptr;
    double height = 0;
    bool sectionStart = false;
    Record* forEach = nullptr;  // a lazy row, or a run of rows not built
    const std::string* id = nullptr;
    Record* sections = nullptr;  // the ForEach whose section this row is part of
    std::size_t from = 0, to = 0;  // a run's rows
};

// A list's children as rows, a ForEach whose rows are partly unbuilt
// standing in for them with runs of their last (or average) height.
void listChildren(Record* container, std::vector<ListRow>& rows, const std::function<void(Record*, Record*, const std::string*)>& add) {
    walkRows(container, add, [&](Record* f, std::size_t from, std::size_t to) {
        ListRow gap;
        gap.forEach = f;
        gap.height = unbuiltExtent(f, from, to, true, 0);
        gap.from = from;
        gap.to = to;
        rows.push_back(gap);
    });
}

// The styles whose sections stand inset from the list's sides, as
// rounded rectangles on the list's background.
bool isGroupedList(const Record* r) {
    const ListStyle style = r->env->listStyle;
    return style == ListStyle::insetGrouped || style == ListStyle::grouped || style == ListStyle::inset;
}
// After its last section a grouped list leaves the room it leaves between them.
double listEndGap(const Record* r) { return isGroupedList(r) ? kSectionGap : 0; }

// Whether an unbuilt run of a list stands for rows (of a section, or of
// the list itself) rather than for whole sections.
bool runOfRows(const ListRow& row) {
    if (!row.forEach || row.record || row.headerOf || row.sectionStart) return false;
    for (auto& c : row.forEach->children)
        if (c->role == Role::content) return c->kind() != NodeKind::section;
    return true;
}

std::vector<ListRow> listRows(LayoutEngine& engine, Record* r, double width) {
    bool grouped = isGroupedList(r);
    double margin = grouped ? 16 : 0;
    std::vector<ListRow> rows;
    auto addRow = [&](Record* row, Record* f, const std::string* id) {
        EdgeInsets insets{11, 16, 11, 16};
        if (auto* custom = row->modData<std::optional<EdgeInsets>>(ModKind::listRowInsets); custom && *custom) insets = **custom;
        Size s = engine.measure(row, {std::max(0.0, width - 2 * margin - insets.leading - insets.trailing), std::nullopt});
        double h = std::max(kRowMinHeight, s.height + insets.top + insets.bottom);
        rows.push_back({row, nullptr, h, false, f, id});
        if (f && id) rememberRowSize(f, *id, {width, h}, true);
    };
    // Rows outside any section are, in a grouped list, a section of their
    // own: the room a section leaves before it comes before them too.
    bool inBareRun = false;
    auto bareRun = [&] {
        if (grouped && !inBareRun) rows.push_back({nullptr, nullptr, kSectionGap, true});
        inBareRun = true;
    };
    walkRows(r, [&](Record* k, Record* f, const std::string* id) {
        if (k->kind() == NodeKind::section) {
            inBareRun = false;
            // A section that is a ForEach's row: its rows together are
            // what it takes, remembered as one row's height.
            std::size_t firstRow = rows.size();
            Record* header = nullptr;
            Record* footer = nullptr;
            for (auto& c : k->children) {
                if (c->slot == "h" && c->kind() != NodeKind::empty) header = c.get();
                if (c->slot == "f" && c->kind() != NodeKind::empty) footer = c.get();
            }
            double gap = grouped ? kSectionGap : 0;
            if (header) {
                Size s = engine.measure(header, {std::max(0.0, width - 2 * margin - 32), std::nullopt});
                rows.push_back({nullptr, header, s.height + 14 + gap, true});
            } else {
                rows.push_back({nullptr, nullptr, gap, true});
            }
            listChildren(k, rows, addRow);
            if (footer) {
                Size s = engine.measure(footer, {std::max(0.0, width - 2 * margin - 32), std::nullopt});
                rows.push_back({nullptr, footer, s.height + 12, false});
            }
            if (f) {
                double h = 0;
                for (std::size_t i = firstRow; i < rows.size(); ++i) {
                    h += rows[i].height;
                    rows[i].sections = f;
                }
                if (id) rememberRowSize(f, *id, {width, h}, true);
            }
        } else {
            bareRun();
            addRow(k, f, id);
        }
    }, [&](Record* f, std::size_t from, std::size_t to) {
        ListRow gap;
        gap.forEach = f;
        gap.height = unbuiltExtent(f, from, to, true, 0);
        gap.from = from;
        gap.to = to;
        if (runOfRows(gap)) bareRun();
        else inBareRun = false;
        rows.push_back(gap);
    });
    return rows;
}

double listContentHeight(LayoutEngine& engine, Record* r, double width) {
    double h = 0;
    for (auto& row : listRows(engine, r, width)) h += row.height;
    return engine.topMargin(r) + h + listEndGap(r) + engine.bottomMargin(r);
}

// A grouped list's sections: each run of rows between headers, section
// starts and footers is one rounded rectangle; `sectionOf` gives each
// row's (-1: none).
std::vector<Record::SectionShape> listSectionShapes(const std::vector<ListRow>& rows, double top, Rect rect, double margin,
                                                    std::vector<int>& sectionOf) {
    std::vector<Record::SectionShape> shapes;
    sectionOf.assign(rows.size(), -1);
    bool open = false;
    double y = top;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ListRow& row = rows[i];
        if (!row.record && !runOfRows(row)) {
            open = false;
        } else {
            if (!open) shapes.push_back({{rect.x + margin, y, rect.width - 2 * margin, 0}, {}});
            open = true;
            auto& shape = shapes.back();
            shape.rect.height = y + row.height - shape.rect.y;
            sectionOf[i] = int(shapes.size() - 1);
            // Rows without a background of their own take the default fill.
            if (row.record && !row.record->hasMod(ModKind::listRowBackground)) {
                Rect fill{shape.rect.x, y, shape.rect.width, row.height};
                if (!shape.filled.empty() && shape.filled.back().maxY() == y) shape.filled.back().height += row.height;
                else shape.filled.push_back(fill);
            }
        }
        y += row.height;
    }
    return shapes;
}

void placeSwipeActions(LayoutEngine& engine, Record* row, Rect rowRect, const std::optional<Rect>& section,
                       const PlaceContext& ctx) {
    // Swipe actions sit on the row's record or on a wrapper around it.
    for (Record* x = row; x; x = x->parent) {
        bool found = false;
        std::vector<Record*> buttons;
        for (auto& c : x->children)
            if (c->role == Role::swipeAction) buttons.push_back(c.get());
        if (!buttons.empty()) {
            double right = rowRect.maxX();
            for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
                // As wide as its label on one line, and no narrower than a thumb.
                double w = std::min(std::max(74.0, engine.measure(*it, {}).width + 24), rowRect.width / double(buttons.size()));
                engine.measure(*it, {w, rowRect.height});
                engine.place(*it, {right - w, rowRect.y, w, rowRect.height}, ctx);
                // In a grouped list the actions take their section's corners.
                (*it)->listSection = section;
                right -= w;
            }
            found = true;
        }
        if (found || x->role != Role::content || !x->parent || kindOf(x->parent->kind()).rowsAppearInView) break;
    }
}

// Where row `index` of `f` starts, as this layout has the rows.
std::optional<double> rowStart(const std::vector<ListRow>& rows, const Record* f, std::size_t index) {
    double along = 0;
    for (const ListRow& row : rows) {
        if (row.forEach == f && row.record && row.id && rowIndex(*f, row.id) == index) return along;
        if (row.forEach == f && !row.record && !row.headerOf && row.from <= index && index < row.to)
            return along + (index > row.from ? unbuiltExtent(f, row.from, index, true, 0) : 0);
        along += row.height;
    }
    return std::nullopt;
}

// The row the list is anchored to (`RowAnchor`) stays where it was shown.
void keepAnchoredRowInPlace(LayoutEngine& engine, Record& r, const std::vector<ListRow>& rows) {
    const auto row = anchoredRow(engine.host(), r);
    if (!row) return;
    const auto [f, k] = *row;
    if (const auto along = rowStart(rows, f, k)) {
        auto& anchor = r.state<RowAnchor>();
        r.scrollOffset.y += *along - anchor.along;
        anchor.index = k;
        anchor.along = *along;
    }
}

// The first windowed row that ends below `top` anchors the next layout.
void anchorFirstRowInView(Record& r, const std::vector<ListRow>& rows, double top) {
    double along = 0;
    for (const ListRow& row : rows) {
        if (row.record && row.id && row.forEach && lazyRows(*row.forEach).lazyWindowed && along + row.height > top) {
            r.state<RowAnchor>().set(*row.forEach, row.id, along);
            return;
        }
        along += row.height;
    }
}

void placeList(LayoutEngine& engine, Record& list, Rect rect, const PlaceContext& ctx) {
    Record* r = &list;
    bool grouped = isGroupedList(r);
    double margin = grouped ? 16 : 0;
    auto rows = listRows(engine, r, rect.width);
    double contentH = 0;
    for (auto& row : rows) contentH += row.height;
    const double before = engine.topMargin(r);
    r->scrollContentSize = {rect.width, before + contentH + listEndGap(r) + engine.bottomMargin(r)};
    r->contentInsets = engine.scrollerInsets(r);
    keepAnchoredRowInPlace(engine, *r, rows);
    clampScrollOffset(*r, rect.size());
    anchorFirstRowInView(*r, rows, r->scrollOffset.y - before);
    PlaceContext inner = ctx;
    inner.clip = ctx.clip.intersection(rect);
    double y = rect.y - r->scrollOffset.y;
    double origin = y;
    y += before;
    std::vector<int> sectionOf;
    r->listSections.clear();
    if (grouped) r->listSections = listSectionShapes(rows, y, rect, margin, sectionOf);
    else sectionOf.assign(rows.size(), -1);
    std::vector<Record*> started;
    std::vector<Record*> withRows;
    // Where each ForEach starts and which part of it was built.
    auto track = [&](Record* f, bool built, double h) {
        if (std::find(started.begin(), started.end(), f) == started.end()) {
            started.push_back(f);
            f->offsetInScroll = y - origin;
            lazyRows(*f).builtStart = lazyRows(*f).builtEnd = y - origin;
        }
        bool hasRows = std::find(withRows.begin(), withRows.end(), f) != withRows.end();
        if (!built) {
            // The built part starts after a leading run.
            if (!hasRows) lazyRows(*f).builtStart = lazyRows(*f).builtEnd = y + h - origin;
        } else {
            if (!hasRows) {
                withRows.push_back(f);
                lazyRows(*f).builtStart = y - origin;
            }
            lazyRows(*f).builtEnd = y + h - origin;
        }
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto& row = rows[i];
        if (row.sections) track(row.sections, true, row.height);
        if (row.forEach) track(row.forEach, row.record != nullptr, row.height);
        Rect rowRect{rect.x + margin, y, rect.width - 2 * margin, row.height};
        if (row.headerOf) {
            Size s = engine.measure(row.headerOf, {std::max(0.0, rowRect.width - 32), std::nullopt});
            engine.place(row.headerOf, {rowRect.x + 16, rowRect.maxY() - s.height - 6, s.width, s.height}, inner);
        } else if (row.record) {
            EdgeInsets insets{11, 16, 11, 16};
            if (auto* custom = row.record->modData<std::optional<EdgeInsets>>(ModKind::listRowInsets); custom && *custom)
                insets = **custom;
            double innerW = std::max(0.0, rowRect.width - insets.leading - insets.trailing);
            Size s = engine.measure(row.record, {innerW, std::nullopt});
            double innerH = rowRect.height - insets.top - insets.bottom;
            // Its background is drawn inside its section's rounded
            // rectangle: a copy of its drawing holds only while that lies
            // where it did around the row.
            std::optional<Rect> section;
            if (sectionOf[i] >= 0) section = r->listSections[std::size_t(sectionOf[i])].rect;
            auto relative = [](const std::optional<Rect>& s, const std::optional<Rect>& row) {
                return s && row ? std::optional<Rect>(s->offsetBy(-row->x, -row->y)) : std::nullopt;
            };
            if (relative(section, rowRect) != relative(row.record->listSection, row.record->listRow))
                engine.host().drawChanged(*row.record);
            row.record->listSection = section;
            row.record->listRow = rowRect;
            engine.place(row.record, {rowRect.x + insets.leading, rowRect.y + insets.top + (innerH - s.height) / 2, s.width, s.height},
                  inner);
            for (auto& c : row.record->children)
                if (c->role == Role::rowBackground) {
                    engine.measure(c.get(), {rowRect.width, rowRect.height});
                    engine.place(c.get(), rowRect, inner);
                }
            placeSwipeActions(engine, row.record, rowRect, section, inner);
            bool nextIsRow = i + 1 < rows.size() && rows[i + 1].record;
            bool hiddenSeparator = false;
            if (auto* v = row.record->modData<Visibility>(ModKind::listRowSeparator)) hiddenSeparator = *v == Visibility::hidden;
            if (nextIsRow && !hiddenSeparator) r->decorations.push_back({rowRect.x + insets.leading, rowRect.maxY() - 0.5,
                                                                         rowRect.width - insets.leading, 0.5});
        }
        y += row.height;
    }
    double top = r->scrollOffset.y;
    for (Record* f : started) noteUnbuiltInView(engine.host(), f, top, top + rect.height);
}

// Its rows are a list's: inset-grouped unless a style says otherwise, as
// on the phone the screens are written for.
void rebuildList(Rebuild& b, Record& r) {
    auto e = std::make_shared<Env>(*r.env);
    e->inList = true;
    if (e->listStyle == ListStyle::automatic) e->listStyle = ListStyle::insetGrouped;
    r.env = e;
    const Node& node = r.node();
    for (std::size_t i = 0; i < node.children.size(); ++i) b.content(std::to_string(i), node.children[i]);
}

// In a list or form a section's header and footer are captions over and
// under its rows, not rows: small and secondary, unless they say otherwise.
void rebuildSection(Rebuild& b, Record& r) {
    const Node& node = r.node();
    EnvPtr caption;
    if (r.env->inList) {
        auto e = std::make_shared<Env>(*r.env);
        e->font = Font::footnote;
        e->foreground = Color::secondary;
        caption = e;
    }
    b.content("h", node.children[0], caption);
    b.content("f", node.children[1], caption);
    for (std::size_t i = 2; i < node.children.size(); ++i) b.content(std::to_string(i - 2), node.children[i]);
}

Size measureList(LayoutEngine& engine, Record& r, ProposedSize p) {
    // It scrolls: offered unbounded room along it, it takes it all, as a
    // scroll view does, so it fills what its siblings in a stack leave.
    if (p.height && std::isinf(*p.height)) return {finiteOr(p.width, 320), kUnbounded};
    double h = listContentHeight(engine, &r, finiteOr(p.width, 320));
    return {finiteOr(p.width, 320), finiteOr(p.height, h)};
}

void drawListOrForm(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    bool hiddenBackground = false;
    if (auto* v = r.modData<Visibility>(ModKind::scrollContentBackground)) hiddenBackground = *v == Visibility::hidden;
    if (!hiddenBackground && env.listStyle != ListStyle::plain) p.fill(rect, Color::systemGroupedBackground, Rectangle());
    p.clip(rect, Rectangle());
    // Each section of a grouped list is a rounded rectangle, filled
    // where its rows have no background of their own.
    for (const auto& section : r.listSections) {
        if (section.filled.empty()) continue;
        if (section.filled.size() == 1 && section.filled.front() == section.rect) {
            p.fill(section.rect, Color::secondarySystemGroupedBackground, RoundedRectangle(kSectionCornerRadius, RoundedCornerStyle::continuous));
            continue;
        }
        p.clip(section.rect, RoundedRectangle(kSectionCornerRadius, RoundedCornerStyle::continuous));
        for (const Rect& run : section.filled) p.fill(run, Color::secondarySystemGroupedBackground, Rectangle());
        p.unclip();
    }
    for (auto& c : r.children)
        if (c->role == Role::content) p.record(*c);
    for (const Rect& sep : r.decorations) p.fill(sep, Color::gray.opacity(0.3), Rectangle());
    p.unclip();
}

Axis verticalAxis(const Record&) { return Axis::vertical; }
void listAccessible(const ViewHost::Impl&, const Record&, AccessibleNode& n) { n.role = AccessibleRole::list; }

} // namespace

// A form is a list in its look and behaviour.
constexpr KindEntries listOrForm{.rebuild = rebuildList,
                                 .measure = measureList,
                                 .place = placeList,
                                 .layoutVolatile = true,
                                 .rowsAppearInView = true,
                                 .draw = drawListOrForm,
                                 .scrollAxes = verticalAxis,
                                 .accessible = listAccessible};
constinit const KindEntries listKind = listOrForm;
constinit const KindEntries formKind = listOrForm;
constinit const KindEntries sectionKind{.transparent = true, .rebuild = rebuildSection, .measure = measureColumn, .place = placeColumn};

} // namespace detail

} // namespace tundo::platform::ui
