// Lists and forms: rows in sections, scrolled, grouped into rounded
// sections in the grouped styles; and sections, a header and a footer
// around rows.

#include "Platform/UI/detail/Tree.h"
#include "Platform/UI/detail/Painter.h"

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

} // namespace

constinit const KindEntries listKind{.draw = drawListOrForm, .scrollAxes = verticalAxis};
constinit const KindEntries formKind{.draw = drawListOrForm, .scrollAxes = verticalAxis};
constinit const KindEntries sectionKind{};

} // namespace detail

} // namespace tundo::platform::ui
