// Pickers: options tagged with the values they choose, shown by style as a
// menu of them, segments, rows in place or a wheel.

#include "Platform/UI/Kinds/Picker.h"
#include "Platform/UI/Kinds/Menu.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>
#include <numeric>

namespace tundo::platform::ui::detail {

View pickerNode(View label, PickerAccess access, std::vector<View> content) {
    std::vector<View> children{std::move(label)};
    for (auto& c : content) children.push_back(std::move(c));
    return makeNode(NodeKind::picker, PickerData{std::move(access)}, std::move(children));
}

std::string pickerSelectionText(const Record& r) {
    auto& d = r.data<PickerData>();
    for (auto& c : r.children) {
        if (c->role != Role::content || c->slot == "l") continue;
        if (const std::any* tag = pickerTag(*c); tag && d.access.isSelected(*tag)) return shownText(*c);
    }
    return "";
}
const std::any* pickerTag(const Record& option) {
    for (const Record* x = &option;;) {
        for (const Mod* m : x->mods)
            if (m->kind == ModKind::tag) return &m->as<std::any>();
        // A component or group around the tagged view.
        const Record* inner = nullptr;
        for (auto& c : x->children)
            if (c->role == Role::content) {
                inner = c.get();
                break;
            }
        if (!inner) return nullptr;
        x = inner;
    }
}

bool pickerOpensMenu(const Record& picker) {
    if (picker.kind() != NodeKind::picker || !picker.env) return false;
    switch (picker.env->pickerStyle) {
    case PickerStyle::automatic:
    case PickerStyle::menu:
    case PickerStyle::navigationLink: return true;
    default: return false;
    }
}

namespace {

// Its label, then its options. A segment's text keeps to one line and,
// where the segments are too wide for the track, shrinks to fit (the track
// is shared so that they shrink alike), as the platform's segmented controls
// fit their titles.
constexpr double kSegmentLeastScale = 0.6;
constexpr double kSegmentPadding = 16;
void rebuildPicker(Rebuild& b, Record& r) {
    const Node& node = r.node();
    b.content("l", node.children[0]);
    EnvPtr segment;
    if (r.env->pickerStyle == PickerStyle::segmented || r.env->pickerStyle == PickerStyle::palette) {
        auto e = std::make_shared<Env>(*r.env);
        e->lineLimit = 1;
        e->minimumScaleFactor = std::min(e->minimumScaleFactor, kSegmentLeastScale);
        e->multilineAlignment = TextAlignment::center;
        segment = e;
    }
    for (std::size_t i = 1; i < node.children.size(); ++i) b.content("o" + std::to_string(i - 1), node.children[i], segment);
}

// The segments' widths in a track `width` wide (unbounded: each its own): as
// wide as one another while each one's text fits its share, else each its
// own with the room to spare shared out, else their texts' widths in one
// proportion, so that every text shrinks by the same factor.
std::vector<double> segmentWidths(LayoutEngine& engine, const std::vector<Record*>& options, std::optional<double> width) {
    std::vector<double> texts;
    for (Record* o : options) texts.push_back(engine.measure(o, {}).width);
    if (texts.empty() || !width || !std::isfinite(*width)) {
        for (double& w : texts) w += kSegmentPadding;
        return texts;
    }
    const double n = double(texts.size());
    const double share = *width / n;
    if (std::all_of(texts.begin(), texts.end(), [&](double w) { return w + kSegmentPadding <= share + 1e-6; }))
        return std::vector<double>(texts.size(), share);
    const double total = std::accumulate(texts.begin(), texts.end(), 0.0);
    const double room = std::max(0.0, *width - kSegmentPadding * n);
    const double scale = total > room && total > 0 ? room / total : 1;
    const double spare = total > room ? 0 : (room - total) / n;
    std::vector<double> out;
    for (double w : texts) out.push_back(w * scale + kSegmentPadding + spare);
    return out;
}
bool menuOpenNow(const Record& r) { return menuOpenIn<MenuState>(r); }
bool pickerMenuShown(const Record& r) { return pickerOpensMenu(r) && menuOpenNow(r); }
// Its options are shown in place by the styles that lay them out, else in
// its menu while open.
bool showsOptions(const Record& r) {
    switch (r.env ? r.env->pickerStyle : PickerStyle::automatic) {
    case PickerStyle::segmented:
    case PickerStyle::inlined:
    case PickerStyle::wheel:
    case PickerStyle::palette: return true;
    default: return pickerMenuShown(r);
    }
}

// A menu picker's row: its choice keeps its whole text where it can (up to
// 55 % of the row, shrunk to fit beyond that), and the label wraps in what
// is left rather than push the choice out.
constexpr double kChoiceShare = 0.55;
constexpr double kChoiceLeastScale = 0.7;
double labelRoom(double width, double label, double choice) {
    const double gap = label > 0 ? 8 : 0;
    if (label + gap + choice <= width) return label;
    return std::max(0.0, width - std::min(choice, width * kChoiceShare) - gap);
}

// Segments share its width; rows in place stand one under another; the
// menu styles show the label and the choice.
Size measurePicker(LayoutEngine& engine, Record& picker, ProposedSize p) {
    Record* r = &picker;
    const Env& env = *r->env;
    std::vector<Record*> options;
    for (auto& c : r->children)
        if (c->role == Role::content && c->slot != "l") options.push_back(c.get());
    switch (env.pickerStyle) {
    case PickerStyle::segmented:
    case PickerStyle::palette: {
        const auto widths = segmentWidths(engine, options, p.width);
        double w = 0, h = 0;
        for (std::size_t i = 0; i < options.size(); ++i) {
            Size s = engine.measure(options[i], {std::max(0.0, widths[i] - kSegmentPadding), std::nullopt});
            w += widths[i];
            h = std::max(h, s.height);
        }
        return {finiteOr(p.width, w), std::max(32.0, h + 8)};
    }
    case PickerStyle::inlined: {
        double w = finiteOr(p.width, 0), h = 0;
        for (Record* o : options) {
            Size s = engine.measure(o, {shrink(p.width, 40), std::nullopt});
            if (!p.width) w = std::max(w, s.width + 40);
            h += std::max(kRowMinHeight, s.height + 22);
        }
        return {w, h};
    }
    case PickerStyle::wheel: return {finiteOr(p.width, 200), 216};
    default: {
        Size label = env.labelsHidden ? Size{} : engine.labelSize(r, std::nullopt);
        Size value = engine.measureText(pickerSelectionText(*r), env, std::nullopt).size;
        double w = label.width + (label.width > 0 ? 8 : 0) + value.width + 20;
        // In a list it spans the row; elsewhere a long choice is cut to
        // the room offered rather than pushing its container wider.
        if (p.width && std::isfinite(*p.width)) {
            w = env.inList ? *p.width : std::min(w, *p.width);
            if (!env.labelsHidden && label.width > 0) label = engine.labelSize(r, labelRoom(w, label.width, value.width));
        }
        return {w, std::max({label.height, value.height, 22.0})};
    }
    }
}

void placePicker(LayoutEngine& engine, Record& picker, Rect rect, const PlaceContext& ctx) {
    const Env& env = *picker.env;
    Record* r = &picker;
    std::vector<Record*> options;
    Record* label = nullptr;
    for (auto& c : r->children) {
        if (c->role != Role::content) continue;
        if (c->slot == "l") label = c.get();
        else options.push_back(c.get());
    }
    if (env.pickerStyle == PickerStyle::segmented || env.pickerStyle == PickerStyle::palette) {
        if (label) engine.place(label, {rect.x, rect.y, 0, 0}, ctx);
        // Each segment's cell is kept: the thumb, the separators and taps follow them.
        const auto widths = segmentWidths(engine, options, rect.width);
        double x = rect.x;
        for (std::size_t i = 0; i < options.size(); ++i) {
            const Rect cell{x, rect.y, widths[i], rect.height};
            picker.decorations.push_back(cell);
            engine.placeContentIn(options[i], {cell.x + kSegmentPadding / 2, cell.y, std::max(0.0, cell.width - kSegmentPadding), cell.height}, ctx);
            x += widths[i];
        }
    } else if (env.pickerStyle == PickerStyle::inlined) {
        if (label) engine.place(label, {rect.x, rect.y, 0, 0}, ctx);
        double y = rect.y;
        for (Record* o : options) {
            Size s = engine.measure(o, {std::max(0.0, rect.width - 40), std::nullopt});
            double h = std::max(kRowMinHeight, s.height + 22);
            engine.place(o, {rect.x, y + (h - s.height) / 2, s.width, s.height}, ctx);
            y += h;
        }
    } else if (label) {
        Size s = env.labelsHidden ? Size{} : engine.measure(label, {});
        if (!env.labelsHidden && s.width > 0) {
            const double value = engine.measureText(pickerSelectionText(*r), env, std::nullopt).size.width;
            const double room = labelRoom(rect.width, s.width, value);
            if (room < s.width) s = engine.measure(label, {room, std::nullopt});
        }
        engine.place(label, {rect.x, rect.y + (rect.height - s.height) / 2, s.width, s.height}, ctx);
    }
}

// The check mark beside a picker's chosen option, in a list of them.
void pickerSelectionMark(Painter& p, const Record& picker, const Record& option, double x) {
    const std::any* tag = pickerTag(option);
    if (!tag || !picker.data<PickerData>().access.isSelected(*tag)) return;
    p.image({x, option.frame.midY() - 9, 18, 18}, "checkmark", picker.env->tint.value_or(Color::accentColor),
            DrawCommand::ImageKind::systemSymbol);
}
// In an open menu, in the room the layout leaves after the choice, not over its text.
void pickerMenuItemMark(Painter& p, const Record& picker, const Record& option) {
    pickerSelectionMark(p, picker, option, option.frame.maxX() + 8);
}

// The cell of each segment, as its layout placed them.
std::vector<Rect> segmentCells(const Record& r, Rect rect, std::size_t count) {
    if (r.decorations.size() == count) return r.decorations;
    std::vector<Rect> cells;
    const double w = count == 0 ? 0 : rect.width / double(count);
    for (std::size_t i = 0; i < count; ++i) cells.push_back({rect.x + w * double(i), rect.y, w, rect.height});
    return cells;
}

// A segmented control: a grey track edged in grey (so it shows at 3:1),
// the chosen segment raised on a white thumb (a lighter grey in the dark
// scheme, the app's card colour where it gives its own), thin separators
// between the others.
void drawSegments(Painter& p, const Record& r, Rect rect) {
    p.fill(rect, Color::tertiarySystemFill, RoundedRectangle(8));
    p.stroke({rect.x + 0.5, rect.y + 0.5, std::max(0.0, rect.width - 1), std::max(0.0, rect.height - 1)}, Color::gray,
             RoundedRectangle(7.5), 1);
    std::vector<const Record*> options;
    for (auto& c : r.children)
        if (c->role == Role::content && c->slot != "l" && c->laidOut) options.push_back(c.get());
    auto& access = r.data<PickerData>().access;
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (const std::any* tag = pickerTag(*options[i]); tag && access.isSelected(*tag)) chosen = i;
    const auto cells = segmentCells(r, rect, options.size());
    for (std::size_t i = 1; i < options.size(); ++i) {
        if (chosen && (*chosen == i || *chosen + 1 == i)) continue;
        p.fill({cells[i].x - 0.5, rect.midY() - 8, 1, 16}, Color::gray.opacity(0.3), Rectangle());
    }
    if (chosen) {
        DrawCommand thumb;
        thumb.kind = DrawCommand::Kind::fill;
        const Rect cell = cells[*chosen];
        thumb.rect = {cell.x + 2, rect.y + 2, std::max(0.0, cell.width - 4), std::max(0.0, rect.height - 4)};
        const bool dark = p.scheme() == ColorScheme::dark;
        const RoleColors* roles = p.roles();
        const std::optional<Color> own =
            roles ? (*roles)[dark ? ColorRole::tertiarySystemBackground : ColorRole::secondarySystemBackground] : std::nullopt;
        thumb.style = own ? *own : dark ? Color::hex(0x636366) : Color::white;
        thumb.shape = RoundedRectangle(7);
        thumb.shadow = Shadow{Color::black.opacity(0.12), 2, 0, 1};
        p.push(std::move(thumb));
    }
    // The label is not drawn: the segments say what they choose.
    for (const Record* o : options) p.record(*o);
}

void drawPicker(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    if (env.pickerStyle == PickerStyle::automatic || env.pickerStyle == PickerStyle::menu) {
        p.children(r);
        // The choice sits at the trailing edge, on one line, after the label.
        double after = rect.x;
        for (auto& c : r.children)
            if (c->role == Role::content && c->slot == "l" && !env.labelsHidden && c->frame.width > 0) after = c->frame.maxX() + 8;
        Env valueEnv = env;
        valueEnv.multilineAlignment = TextAlignment::trailing;
        valueEnv.lineLimit = 1;
        valueEnv.minimumScaleFactor = std::min(valueEnv.minimumScaleFactor, kChoiceLeastScale);
        const Rect room{after, rect.y, std::max(0.0, rect.maxX() - after), rect.height};
        p.text(room, pickerSelectionText(r), valueEnv, ShapeStyle(env.tint.value_or(Color::accentColor)));
        p.last().font = fitText(p.measurer(), pickerSelectionText(r), valueEnv, room.width).font;
        return;
    }
    if (env.pickerStyle == PickerStyle::segmented || env.pickerStyle == PickerStyle::palette) {
        drawSegments(p, r, rect);
        return;
    }
    p.children(r);
    if (env.pickerStyle == PickerStyle::inlined)
        for (auto& c : r.children)
            if (c->role == Role::content && c->slot != "l" && c->laidOut) pickerSelectionMark(p, r, *c, rect.maxX() - 22);
}

// Which options are chosen, and which are in its layer (shown in place, not in an open menu).
void pickerDrawnValues(const ViewHost::Impl&, const Record& r, std::string& key) {
    auto& access = r.data<PickerData>().access;
    for (auto& c : r.children) {
        if (c->role != Role::content || c->slot == "l") continue;
        const std::any* tag = pickerTag(*c);
        keyOf(key, tag && access.isSelected(*tag));
        keyOf(key, c->layer == r.layer);
    }
}

// The menu styles open their menu; the others choose the option tapped.
void tapPicker(Tap& tap, Record& r) {
    if (pickerOpensMenu(r)) {
        openMenu(tap, r);
        return;
    }
    if (const Record* option = pickerOptionAt(r, tap.point)) r.data<PickerData>().access.select(*pickerTag(*option));
}

std::vector<const Record*> shownOptions(const Record& picker) {
    std::vector<const Record*> options;
    for (auto& c : picker.children)
        if (c->role == Role::content && c->slot != "l" && c->displayed && c->laidOut && pickerTag(*c)) options.push_back(c.get());
    return options;
}

// Space and Return open a picker's menu; the choices it shows in place are
// the arrows' to move through.
bool pickerPressKey(ViewHost::Impl& im, Record& r) {
    if (!pickerOpensMenu(r)) return false;
    showMenuOf<MenuState>(r);
    im.host->invalidate();
    return true;
}

// Left and up choose the option before the chosen one, right and down the
// one after, stopping at either end.
bool pickerArrowKey(ViewHost::Impl&, Record& r, ArrowKey key) {
    if (pickerOpensMenu(r)) return false;
    const auto options = shownOptions(r);
    if (options.empty()) return false;
    auto& access = r.data<PickerData>().access;
    std::size_t chosen = 0;
    bool any = false;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (access.isSelected(*pickerTag(*options[i]))) {
            chosen = i;
            any = true;
        }
    const bool back = key == ArrowKey::left || key == ArrowKey::up;
    std::size_t next = !any ? (back ? options.size() - 1 : 0) : back ? (chosen > 0 ? chosen - 1 : 0)
                                                                     : std::min(chosen + 1, options.size() - 1);
    if (!any || next != chosen) access.select(*pickerTag(*options[next]));
    return true;
}

// A picker opening a menu is a combo box showing its choice; one laying
// out its options in place is their list (segments: tabs).
bool segmentedStyle(const Record& r) { return r.env->pickerStyle == PickerStyle::segmented || r.env->pickerStyle == PickerStyle::palette; }
void pickerAccessible(const ViewHost::Impl&, const Record& r, AccessibleNode& n) {
    for (auto& c : r.children)
        if (c->slot == "l" && n.name.empty()) n.name = accessibilityLabelOf(*c).empty() ? shownText(*c) : accessibilityLabelOf(*c);
    if (pickerOpensMenu(r)) {
        n.role = AccessibleRole::comboBox;
        n.value = pickerSelectionText(r);
        n.states |= AccessibleState::expandable;
        if (menuOpenNow(r)) n.states |= AccessibleState::expanded;
        n.actions |= AccessibleAction::press;
        return;
    }
    n.role = segmentedStyle(r) ? AccessibleRole::pageTabList : AccessibleRole::list;
}
bool pickerAccessibleItem(const ViewHost::Impl&, const Record& r, const Record& option, AccessibleNode& n) {
    if (!pickerTag(option)) return false;
    n.role = option.layer && option.layer->kind == LayerKind::menu ? AccessibleRole::menuItem
             : segmentedStyle(r)                                        ? AccessibleRole::pageTab
                                                                   : AccessibleRole::listItem;
    n.states |= AccessibleState::selectable;
    if (const std::any* tag = pickerTag(option); tag && r.data<PickerData>().access.isSelected(*tag)) n.states |= AccessibleState::selected;
    n.actions |= AccessibleAction::press;
    if (r.env->enabled) n.states |= AccessibleState::focusable;
    return true;
}
// An option pressed is chosen; an open menu of them closes.
bool pickerItemAction(ViewHost::Impl& im, Record& r, Record& option, AccessibleAction action) {
    const std::any* tag = pickerTag(option);
    if (!tag || action != AccessibleAction::press) return false;
    r.data<PickerData>().access.select(*tag);
    if (option.layer && option.layer->kind == LayerKind::menu && option.layer->dismiss) option.layer->dismiss();
    im.host->invalidate();
    return true;
}

} // namespace

const Record* pickerOptionAt(const Record& picker, Point point) {
    const auto options = shownOptions(picker);
    if (options.empty()) return nullptr;
    const Env& env = *picker.env;
    const Rect rect = picker.contentFrame;
    if (env.pickerStyle == PickerStyle::segmented || env.pickerStyle == PickerStyle::palette) {
        // The cells the layout gave them, across the track's height.
        if (point.x < rect.x || point.x >= rect.maxX() || rect.width <= 0) return nullptr;
        const auto cells = segmentCells(picker, rect, options.size());
        for (std::size_t i = 0; i < options.size(); ++i)
            if (point.x < cells[i].maxX()) return options[i];
        return options.back();
    }
    if (env.pickerStyle == PickerStyle::inlined) {
        // Rows one under another, each reaching half way to its neighbours.
        for (std::size_t i = 0; i + 1 < options.size(); ++i)
            if (point.y < (options[i]->frame.maxY() + options[i + 1]->frame.y) / 2) return options[i];
        return options.back();
    }
    for (const Record* o : options)
        if (o->frame.contains(point)) return o;
    return nullptr;
}

constinit const KindEntries pickerKind{.control = true,
                                       .rebuild = rebuildPicker,
                                       .menuShown = pickerMenuShown,
                                       .closeMenu = closeMenuOf<MenuState>,
                                       .needsRenderFromRoot = menuOpenNow,
                                       .measure = measurePicker,
                                       .place = placePicker,
                                       .layoutVolatile = true,
                                       .showsItems = showsOptions,
                                       .draw = drawPicker,
                                       .drawsLive = true,
                                       .drawnValues = pickerDrawnValues,
                                       .drawsPlacesOfItsOwn = always,
                                       .drawMenuItem = pickerMenuItemMark,
                                       .tap = tapPicker,
                                       .pressKey = pickerPressKey,
                                       .arrowKey = pickerArrowKey,
                                       .accessible = pickerAccessible,
                                       .accessibleItem = pickerAccessibleItem,
                                       .accessibleItemAction = pickerItemAction,
                                       .label = combinedLabel,
                                       .testValue = pickerSelectionText};

} // namespace tundo::platform::ui::detail
