// Pickers: options tagged with the values they choose, shown by style as a
// menu of them, segments, rows in place or a wheel.

#include "Platform/UI/Kinds/Picker.h"
#include "Platform/UI/Kinds/Menu.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>

namespace tundo::platform::ui::detail {

View pickerNode(View label, PickerAccess access, std::vector<View> content) {
    std::vector<View> children{std::move(label)};
    for (auto& c : content) children.push_back(std::move(c));
    return makeNode(NodeKind::picker, PickerData{std::move(access)}, std::move(children));
}

namespace {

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

// A segmented control: a grey track, the chosen segment raised on a
// white thumb, thin separators between the others.
void drawSegments(Painter& p, const Record& r, Rect rect) {
    p.fill(rect, Color::rgb(0.46, 0.46, 0.5, 0.12), RoundedRectangle(8));
    std::vector<const Record*> options;
    for (auto& c : r.children)
        if (c->role == Role::content && c->slot != "l" && c->laidOut) options.push_back(c.get());
    auto& access = r.data<PickerData>().access;
    std::optional<std::size_t> chosen;
    for (std::size_t i = 0; i < options.size(); ++i)
        if (const std::any* tag = pickerTag(*options[i]); tag && access.isSelected(*tag)) chosen = i;
    double w = options.empty() ? 0 : rect.width / double(options.size());
    for (std::size_t i = 1; i < options.size(); ++i) {
        if (chosen && (*chosen == i || *chosen + 1 == i)) continue;
        p.fill({rect.x + w * double(i) - 0.5, rect.midY() - 8, 1, 16}, Color::gray.opacity(0.3), Rectangle());
    }
    if (chosen) {
        DrawCommand thumb;
        thumb.kind = DrawCommand::Kind::fill;
        thumb.rect = {rect.x + w * double(*chosen) + 2, rect.y + 2, std::max(0.0, w - 4), std::max(0.0, rect.height - 4)};
        thumb.style = Color::white;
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
        p.text({after, rect.y, std::max(0.0, rect.maxX() - after), rect.height}, pickerSelectionText(r), valueEnv,
               ShapeStyle(env.tint.value_or(Color::accentColor)));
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
    for (auto& c : r.children)
        if (c->role == Role::content && c->slot != "l" && c->displayed && c->frame.contains(tap.point))
            if (const std::any* tag = pickerTag(*c)) r.data<PickerData>().access.select(*tag);
}

} // namespace

constinit const KindEntries pickerKind{.control = true,
                                       .draw = drawPicker,
                                       .drawsLive = true,
                                       .drawnValues = pickerDrawnValues,
                                       .drawsPlacesOfItsOwn = always,
                                       .drawMenuItem = pickerMenuItemMark,
                                       .tap = tapPicker};

} // namespace tundo::platform::ui::detail
