// The layers' layout: the root content and full-screen covers take the
// window, a sheet the height of its first detent, an alert or a dialog its
// parts one under another in a box, an open menu its items under (or
// above) its control; while a field is edited under the keyboard's bar,
// what the layer holds is laid out above the bar.

#include "Platform/UI/detail/LayoutEngine.h"

#include <algorithm>

namespace tundo::platform::ui::detail {

namespace {

// Detents and dismissal of a sheet, looked up in its content.
void sheetOptions(Record* r, Layer& layer) {
    for (const Mod* m : r->mods) {
        if (m->kind == ModKind::presentationDetents && layer.detents.empty())
            layer.detents = m->as<std::vector<PresentationDetent>>();
        if (m->kind == ModKind::interactiveDismissDisabled && m->as<bool>()) layer.interactiveDismissDisabled = true;
    }
    for (auto& c : r->children)
        if (c->role == Role::content || c->role == Role::screen) sheetOptions(c.get(), layer);
}

// Whether what presents a layer has the regular horizontal size class.
bool regularWidth(const Layer& layer) {
    const Record* presenter = layer.presenter;
    if (!presenter || !presenter->env) return false;
    const std::any* value = presenter->env->find(typeKey<HorizontalSizeClassKey>());
    auto sizeClass = value ? std::any_cast<const HorizontalSizeClassKey::Value&>(*value) : HorizontalSizeClassKey::defaultValue();
    return sizeClass == UserInterfaceSizeClass::regular;
}

// Where an open menu may show: the content area of the screen it is on
// (under that screen's bar and above its bottom bars), within its layer.
Rect menuArea(const Record& menu, Rect full) {
    Rect area = full;
    if (menu.layer && menu.layer->kind != LayerKind::root && menu.layer->frame.width > 0)
        area = area.intersection(menu.layer->frame);
    for (const Record* x = menu.parent; x; x = x->parent)
        if (x->role == Role::screen && x->layer == menu.layer && x->laidOut) {
            area = area.intersection(x->frame);
            break;
        }
    return area.height > 0 ? area : full;
}

// The layer's room for its content: all of it, or, while a field in it is
// edited under a keyboard bar, what the bar leaves above it. Scroll views
// and forms end at the bar, so what is under it can be scrolled up.
Rect aboveKeyboard(const ViewHost::Impl& im, const Layer& layer) {
    Record* stack = im.record(im.keyboardBarStack);
    if (!stack || stack->layer != &layer) return layer.frame;
    Rect area = layer.frame;
    area.height = std::max(0.0, area.height - kKeyboardBarHeight);
    return area;
}

} // namespace

void layOutLayer(LayoutEngine& engine, Layer& layer, Size viewport) {
    Rect full{0, 0, viewport.width, viewport.height};
    PlaceContext ctx{full, 1, false, engine.host().animator.transaction()};
    switch (layer.kind) {
    case LayerKind::root:
    case LayerKind::fullScreenCover:
    case LayerKind::fileImporter:
    case LayerKind::photosPicker:
        layer.frame = full;
        if (layer.kind == LayerKind::fullScreenCover) layer.interactiveDismissDisabled = true;
        if (layer.content) {
            Rect area = aboveKeyboard(engine.host(), layer);
            Size s = engine.measure(layer.content, {area.width, area.height});
            engine.place(layer.content, aligned(area, s, Alignment::center), ctx);
        }
        return;
    case LayerKind::sheet: {
        if (layer.content) sheetOptions(layer.content, layer);
        layer.formSheet = regularWidth(layer);
        double h = viewport.height;
        if (layer.formSheet) {
            // A tablet's form sheet: a card in the middle of the window, its
            // detents left for compact widths.
            const double w = std::min(kFormSheetSize.width, viewport.width - 2 * kFormSheetMargin);
            h = std::min(kFormSheetSize.height, viewport.height - 2 * kFormSheetMargin);
            layer.frame = {(viewport.width - w) / 2, (viewport.height - h) / 2, w, h};
        } else if (!layer.detents.empty()) {
            auto& d = layer.detents.front();
            switch (d.kind) {
            case PresentationDetent::Kind::medium: h = viewport.height / 2; break;
            case PresentationDetent::Kind::large: h = viewport.height; break;
            case PresentationDetent::Kind::fraction: h = viewport.height * d.value; break;
            case PresentationDetent::Kind::height: h = std::min(viewport.height, d.value); break;
            }
        }
        if (!layer.formSheet) layer.frame = {0, viewport.height - h, viewport.width, h};
        ctx.clip = layer.frame;
        if (layer.content) {
            Rect area = aboveKeyboard(engine.host(), layer);
            Size s = engine.measure(layer.content, {area.width, area.height});
            engine.place(layer.content, aligned(area, s, Alignment::center), ctx);
        }
        return;
    }
    case LayerKind::alert:
    case LayerKind::confirmationDialog: {
        bool dialog = layer.kind == LayerKind::confirmationDialog;
        // At a regular width a dialog's actions are not stretched across the
        // window: they keep a phone's width, in the middle, as an alert.
        const bool narrowDialog = dialog && regularWidth(layer);
        double width = narrowDialog ? kRegularDialogWidth : dialog ? viewport.width - 16 : 270;
        std::vector<Record*> parts;
        Record* presenter = layer.presenter;
        for (auto& c : presenter->children)
            if (c->layer == &layer && c->modIndex == layer.modIndex &&
                (c->role == Role::alertTitle || c->role == Role::alertMessage || c->role == Role::alertAction))
                parts.push_back(c.get());
        std::vector<Size> sizes;
        double total = 16;
        for (Record* p : parts) {
            bool button = p->role == Role::alertAction && p->kind() != NodeKind::textField;
            bool titleHidden = dialog && p->role == Role::alertTitle && layer.alert->titleVisibility != Visibility::visible;
            Size s = titleHidden ? Size{} : engine.measure(p, {width - 32, std::nullopt});
            if (button) s.height = std::max(s.height, 44.0);
            sizes.push_back(s);
            total += s.height + 8;
        }
        double y = dialog && !narrowDialog ? viewport.height - total - 8 : (viewport.height - total) / 2;
        layer.frame = {(viewport.width - width) / 2, y, width, total};
        ctx.clip = layer.frame;
        y += 16;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            double w = parts[i]->role == Role::alertAction ? width - 32 : sizes[i].width;
            double x = parts[i]->role == Role::alertAction ? layer.frame.x + 16 : layer.frame.x + (width - sizes[i].width) / 2;
            if (parts[i]->role == Role::alertAction) engine.measure(parts[i], {w, sizes[i].height});
            engine.place(parts[i], {x, y, w, sizes[i].height}, ctx);
            y += sizes[i].height + 8;
        }
        return;
    }
    case LayerKind::menu: {
        Record* menu = layer.presenter;
        std::vector<Record*> items;
        for (auto& c : menu->children)
            if (c->role == Role::content && c->slot != "l") items.push_back(c.get());
        // A date picker's calendar takes a week of days across.
        double width = menu->kind() == NodeKind::datePicker ? 300 : 250;
        // A picker's choices leave room for the check mark at their end.
        const double itemWidth = width - (menu->kind() == NodeKind::picker ? 56 : 32);
        double y = menu->frame.maxY() + 4;
        double h = 0;
        std::vector<Size> sizes;
        for (Record* item : items) {
            Size s = engine.measure(item, {itemWidth, std::nullopt});
            // A label that wraps keeps room above and below it, so that
            // the lines of neighbouring items do not run together.
            s.height = std::max(s.height + 20, 44.0);
            sizes.push_back(s);
            h += s.height;
        }
        // Under the control, else above it, within the screen's content
        // area (below its bar); one taller than that area scrolls in it.
        const Rect area = menuArea(*menu, full);
        const double shownHeight = std::min(h, area.height);
        if (y + h > area.maxY() && menu->frame.y - h - 4 >= area.y) y = menu->frame.y - h - 4;
        y = std::clamp(y, area.y, std::max(area.y, area.maxY() - shownHeight));
        const double scrolled = std::clamp(menu->scrollOffset.y, 0.0, h - shownHeight);
        menu->scrollOffset = {0, scrolled};
        // A picker's choices open under its value, at its trailing edge.
        double left = menu->kind() == NodeKind::picker || menu->kind() == NodeKind::datePicker ? menu->frame.maxX() - width
                                                                                               : menu->frame.x;
        // Kept clear of the window's sides, as a phone's menus are of the
        // screen's, rather than flush against one.
        constexpr double margin = 8;
        double x = std::clamp(left, margin, std::max(margin, viewport.width - width - margin));
        layer.frame = {x, y, width, shownHeight};
        ctx.clip = layer.frame;
        y -= scrolled;
        for (std::size_t i = 0; i < items.size(); ++i) {
            engine.measure(items[i], {itemWidth, sizes[i].height});
            engine.place(items[i], {x + 16, y, itemWidth, sizes[i].height}, ctx);
            y += sizes[i].height;
        }
        return;
    }
    }
}

} // namespace tundo::platform::ui::detail
