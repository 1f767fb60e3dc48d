// Hit testing and the user's actions on a hosted screen.

#include "Platform/UI/HostInput.h"

#include "Platform/UI/detail/Focus.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/Kinds/Buttons.h"
#include "Platform/UI/Kinds/NavigationStack.h"
#include "Platform/UI/Kinds/Picker.h"
#include "Platform/UI/Kinds/TextField.h"
#include "Platform/Runtime/Spawn.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace tundo::platform::ui {

using namespace detail;

namespace {

bool hitTestingOff(const Record& r) {
    for (const Mod* m : r.mods)
        if (m->kind == ModKind::allowsHitTesting && !m->as<bool>()) return true;
    return false;
}

// A label with words in it (not a symbol with a badge laid over it).
bool showsText(const Record& r) {
    if (r.kind() == NodeKind::text) return true;
    for (auto& c : r.children)
        if (c->role == Role::content && c->displayed && showsText(*c)) return true;
    return false;
}

// The deepest view at `p` for which `accept` holds, front to back.
Record* hitTest(Record& r, Point p, Layer* layer, const std::function<bool(const Record&)>& accept,
               const TapBounds* bounds = nullptr) {
    if (!r.displayed || r.hiddenByModifier || hitTestingOff(r)) return nullptr;
    // Whether anything under `x` could answer at `p` (always, without bounds).
    auto reaches = [&](const Record& x) { return !bounds || bounds->reaches(x, p); };
    if (!reaches(r)) return nullptr;
    std::vector<Record*> order;
    for (auto& c : r.children)
        if ((c->role == Role::background || c->role == Role::rowBackground) && reaches(*c)) order.push_back(c.get());
    std::vector<Record*> content;
    for (auto& c : r.children)
        // An alert's actions (buttons, fields) hang off its presenter.
        if ((c->role == Role::content || c->role == Role::screen || c->role == Role::toolbarItem || c->role == Role::swipeAction ||
             c->role == Role::alertAction) &&
            reaches(*c))
            content.push_back(c.get());
    std::stable_sort(content.begin(), content.end(), [](Record* a, Record* b) {
        auto* za = a->modData<double>(ModKind::zIndex);
        auto* zb = b->modData<double>(ModKind::zIndex);
        return (za ? *za : 0) < (zb ? *zb : 0);
    });
    order.insert(order.end(), content.begin(), content.end());
    for (auto& c : r.children)
        if (c->role == Role::overlay && reaches(*c)) order.push_back(c.get());
    // A bar's buttons reach past their labels, into one another's room: the
    // one whose own frame holds the point takes it, else a text button (its
    // reach is the padding around its word, a symbol's only the 44 points'
    // least size), else the nearer.
    Record* nearestItem = nullptr;
    std::pair<int, double> nearest;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->layer != layer) continue;
        Record* hit = hitTest(**it, p, layer, accept, bounds);
        if (!hit) continue;
        if ((*it)->role != Role::toolbarItem) {
            if (!nearestItem) return hit;
            continue;
        }
        const Rect f = (*it)->frame;
        const double d = std::hypot(std::max({f.x - p.x, 0.0, p.x - f.maxX()}), std::max({f.y - p.y, 0.0, p.y - f.maxY()}));
        const bool within = p.x >= f.x && p.x < f.maxX();
        const std::pair<int, double> rank{within ? 0 : showsText(**it) ? 1 : 2, d};
        if (!nearestItem || rank < nearest) {
            nearestItem = hit;
            nearest = rank;
        }
    }
    if (nearestItem) return nearestItem;
    if (r.laidOut && r.layer == layer && accept(r) && r.visibleClip.contains(p) && hitArea(r).contains(p)) return &r;
    return nullptr;
}

Record* layerRoot(Layer* layer) {
    if (layer->content) return layer->content;
    return layer->presenter;
}

Record* hitTopLayer(ViewHost::Impl& im, Point p, const std::function<bool(const Record&)>& accept,
                    const TapBounds* bounds = nullptr) {
    Layer* layer = im.topLayer();
    if (!layer) return nullptr;
    Record* root = layerRoot(layer);
    return root ? hitTest(*root, p, layer, accept, bounds) : nullptr;
}

Rect unite(const Rect& a, const Rect& b) {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

// What hitTest can return under `r`: a record of the layer, laid out, whose
// area and clip hold the point; the walk covers every child it would visit.
Rect tapBoundsOf(const Record& r, const Layer* layer, std::uint64_t round) {
    Rect bound = r.laidOut && r.layer == layer ? hitArea(r).intersection(r.visibleClip) : Rect{};
    for (auto& c : r.children) bound = unite(bound, tapBoundsOf(*c, layer, round));
    r.tapBound = bound;
    r.tapBoundsRound = round;
    return bound;
}

// What a tap acts on: a control, or a view with a tap action.
bool takesTaps(const Record& x) {
    if (isControlKind(x.kind())) return true;
    for (const Mod* m : x.mods)
        if (m->kind == ModKind::onTap) return true;
    return false;
}

bool isScrollable(const Record& r) { return scrollAxesOf(r) != 0; }
Axis scrollAxes(const Record& r) { return Axis(scrollAxesOf(r)); }

// The innermost navigation stack shown in the top layer.
Record* topStack(ViewHost::Impl& im) {
    Layer* layer = im.topLayer();
    Record* found = nullptr;
    std::function<void(Record&)> walk = [&](Record& r) {
        if (!r.displayed) return;
        if (r.kind() == NodeKind::navigationStack && r.layer == layer) found = &r;
        for (auto& c : r.children) walk(*c);
    };
    if (im.root) walk(*im.root);
    return found;
}

// The exit command of the innermost shown view of the top layer that has one.
const std::function<void()>* exitCommandOf(ViewHost::Impl& im) {
    Layer* layer = im.topLayer();
    const std::function<void()>* found = nullptr;
    std::function<void(Record&)> walk = [&](Record& r) {
        if (!r.displayed) return;
        if (r.layer == layer)
            if (const auto* action = r.modData<std::function<void()>>(ModKind::exitCommand)) found = action;
        for (auto& c : r.children) walk(*c);
    };
    if (im.root) walk(*im.root);
    return found;
}

Record* buttonIn(Record* x) {
    if (x->kind() == NodeKind::button) return x;
    for (auto& k : x->children)
        if (k->role == Role::content)
            if (Record* f = buttonIn(k.get())) return f;
    return nullptr;
}

// The stack whose bar shows its back button under `p`: the chevron's 44-point
// column at the bar's leading edge, where the leading items leave room for it.
// The innermost such stack of the top layer wins.
Record* stackWithBackButtonAt(ViewHost::Impl& im, Point p) {
    Layer* layer = im.topLayer();
    Record* found = nullptr;
    std::function<void(Record&)> walk = [&](Record& r) {
        if (!r.displayed || r.hiddenByModifier) return;
        if (r.kind() == NodeKind::navigationStack && r.layer == layer)
            if (auto button = backButtonArea(r); button && button->contains(p) && r.visibleClip.contains(p)) found = &r;
        for (auto& c : r.children) walk(*c);
    };
    if (im.root) walk(*im.root);
    return found;
}

// Hides the actions every row of `layer` shows, but those of the row that
// `target` (a tapped view) is one of the actions of. Whether any were hidden.
bool hideShownSwipeActions(ViewHost::Impl& im, Layer* layer, const Record* target) {
    const Record* keep = nullptr;
    for (const Record* x = target; x; x = x->parent)
        if (x->role == Role::swipeAction) {
            keep = x->parent;
            break;
        }
    bool hid = false;
    std::function<void(Record&)> walk = [&](Record& r) {
        if (&r != keep && r.layer == layer)
            if (auto it = r.modStates.find({ModKind::swipeActions, 0}); it != r.modStates.end() && it->second.revealed) {
                it->second.revealed = false;
                im.layoutChanged(r);
                hid = true;
            }
        for (auto& c : r.children) walk(*c);
    };
    if (im.root) walk(*im.root);
    return hid;
}

} // namespace

void Tap::acted() {
    // An alert's button closes it; a menu item closes the menu; a swipe
    // action hides the row's actions.
    Layer* layer = target.layer;
    if (layer && (layer->kind == LayerKind::alert || layer->kind == LayerKind::confirmationDialog) && layer->dismiss)
        layer->dismiss();
    // A date picker's steps stay open for the next step.
    if (layer && layer->kind == LayerKind::menu && layer->dismiss &&
        !(layer->presenter && layer->presenter->kind() == NodeKind::datePicker))
        layer->dismiss();
    for (Record* x = &target; x; x = x->parent)
        if (x->role == Role::swipeAction && x->parent) {
            for (auto& [key, state] : x->parent->modStates)
                if (key.first == ModKind::swipeActions) state.revealed = false;
            host.layoutChanged(*x->parent);
            host.host->invalidate();
            break;
        }
}

Record* detail::tapTargetAt(ViewHost::Impl& im, Point point, const TapBounds* bounds) {
    return hitTopLayer(im, point, takesTaps, bounds);
}

TapBounds detail::tapBounds(const ViewHost::Impl& im) {
    Layer* layer = im.topLayer();
    Record* root = layer ? layerRoot(layer) : nullptr;
    if (!root) return {};
    if (im.tapBoundsMade == 0 || im.tapBoundsStamp != im.stamp || im.tapBoundsLayouts != im.layouts ||
        im.tapBoundsLayer != layer) {
        tapBoundsOf(*root, layer, ++im.tapBoundsMade);
        im.tapBoundsStamp = im.stamp;
        im.tapBoundsLayouts = im.layouts;
        im.tapBoundsLayer = layer;
    }
    return {im.tapBoundsMade};
}

void HostInput::activate(Record& target, Point point) {
    auto& im = HostAccess::impl(host_);
    if (!im.isEnabled(&target)) return;
    im.userActed();
    Tap tap{im, target, point};
    if (auto kindTap = kindOf(target.kind()).tap) {
        kindTap(tap, target);
        return;
    }
    for (auto it = target.mods.begin(); it != target.mods.end(); ++it)
        if ((*it)->kind == ModKind::onTap) {
            auto& d = (*it)->as<TapData>();
            if (d.count == 1 && d.action) {
                d.action();
                tap.acted();
                return;
            }
        }
}

bool HostInput::tapAt(Point point) {
    auto& im = HostAccess::impl(host_);
    Layer* layer = im.topLayer();
    if (!layer) return false;
    // The bar's back button is drawn by the stack, not a view of the screen.
    if (Record* stack = stackWithBackButtonAt(im, point)) return popTopScreen(*stack);
    if (layer->kind == LayerKind::menu && layer->presenter && layer->presenter->kind() == NodeKind::picker &&
        layer->frame.contains(point)) {
        // A picker's options are its menu's rows, each the menu's width;
        // choosing one closes it.
        Record& picker = *layer->presenter;
        for (auto& c : picker.children)
            if (c->layer == layer && c->slot != "l" && c->displayed && c->laidOut && point.y >= c->frame.y && point.y < c->frame.maxY())
                if (const std::any* tag = pickerTag(*c)) {
                    if (im.isEnabled(&picker)) {
                        im.userActed();
                        picker.data<PickerData>().access.select(*tag);
                    }
                    break;
                }
        layer->dismiss();
        return true;
    }
    Record* target = hitTopLayer(im, point, takesTaps);
    // A tap anywhere but on a row's shown actions only hides them.
    if (hideShownSwipeActions(im, layer, target)) {
        host_.invalidate();
        return true;
    }
    if (!target) {
        // A tap outside a menu or dialog closes it, and one outside a form
        // sheet that may be dismissed.
        const bool dismissible = layer->kind == LayerKind::menu || layer->kind == LayerKind::confirmationDialog ||
                                 (layer->formSheet && !layer->interactiveDismissDisabled);
        if (dismissible && !layer->frame.contains(point) && layer->dismiss) layer->dismiss();
        return false;
    }
    notePointerFocus(im, target);
    activate(*target, point);
    return true;
}

std::optional<HostInput::LongPressTarget> HostInput::longPressTargetAt(Point point) {
    auto& im = HostAccess::impl(host_);
    Record* target = hitTopLayer(im, point, [](const Record& x) { return x.hasMod(ModKind::onLongPress); });
    if (!target || !im.isEnabled(target)) return std::nullopt;
    auto* d = target->modData<LongPressData>(ModKind::onLongPress);
    return LongPressTarget{d->minimumDuration, d->maximumDistance};
}

bool HostInput::longPressAt(Point point, double seconds) {
    auto& im = HostAccess::impl(host_);
    Record* target = hitTopLayer(im, point, [](const Record& x) { return x.hasMod(ModKind::onLongPress); });
    if (!target || !im.isEnabled(target)) return false;
    auto* d = target->modData<LongPressData>(ModKind::onLongPress);
    if (seconds < d->minimumDuration) return false;
    im.userActed();
    if (d->action) d->action();
    return true;
}

bool HostInput::pressInField(Point point, int clicks, bool extend) {
    auto& im = HostAccess::impl(host_);
    // The front-most control takes the press: a field behind a button (a
    // drawer's row over the screen) is not reached through it.
    Record* field = hitTopLayer(im, point, takesTaps);
    if (!field || field->kind() != NodeKind::textField || !im.isEnabled(field)) return false;
    notePointerFocus(im, field);
    return placeCaretInField(im, *field, point, clicks, extend);
}

bool HostInput::dragSelection(Point point) { return dragCaretInField(HostAccess::impl(host_), point); }

void HostInput::endDragSelection() { endCaretDrag(HostAccess::impl(host_)); }

bool HostInput::scrollAt(Point point, double dx, double dy) {
    auto& im = HostAccess::impl(host_);
    Layer* layer = im.topLayer();
    // An open menu taller than the room it has scrolls its items (the
    // layout keeps the offset within them).
    if (layer && layer->kind == LayerKind::menu && layer->presenter && layer->frame.contains(point)) {
        if (dy != 0) {
            layer->presenter->scrollOffset.y += dy;
            im.scrolled();
        }
        return true;
    }
    Record* deepest = hitTopLayer(im, point, [](const Record&) { return true; });
    for (Record* x = deepest; x && x->layer == layer; x = x->parent) {
        if (auto wheel = kindOf(x->kind()).wheel; wheel && dy != 0 && wheel(im, *x, dy)) return true;
        if (!isScrollable(*x)) continue;
        unsigned axes = unsigned(scrollAxes(*x));
        double mx = (axes & unsigned(Axis::horizontal)) ? dx : 0;
        double my = (axes & unsigned(Axis::vertical)) ? dy : 0;
        if (mx == 0 && my == 0) continue;  // an outer scroll view may take this direction
        x->scrollOffset.x += mx;
        x->scrollOffset.y += my;
        if (scrollDismissesKeyboard(*x, -my)) {
            im.endEditing();
            host_.invalidate();
        } else {
            im.scrolled();
        }
        return true;
    }
    return false;
}

Record* detail::alertDefaultButton(const ViewHost::Impl& im, const Layer& alert) {
    if (!alert.presenter) return nullptr;
    Record *plain = nullptr, *cancel = nullptr, *first = nullptr;
    int plainCount = 0;
    for (auto& c : alert.presenter->children) {
        if (c->layer != &alert || c->role != Role::alertAction) continue;
        Record* b = buttonIn(c.get());
        if (!b || !im.isEnabled(b)) continue;
        if (!first) first = b;
        const ButtonRole role = b->data<ButtonData>().role;
        if (role == ButtonRole::cancel) {
            if (!cancel) cancel = b;
        } else {
            ++plainCount;
            if (role != ButtonRole::destructive) plain = b;
        }
    }
    if (plainCount == 1 && plain) return plain;
    return cancel ? cancel : first;
}

bool HostInput::pressAlertDefault() {
    auto& im = HostAccess::impl(host_);
    Layer* layer = im.topLayer();
    if (!layer || layer->kind != LayerKind::alert || !layer->presenter) return false;
    Record* only = nullptr;
    for (auto& c : layer->presenter->children) {
        if (c->layer != layer || c->role != Role::alertAction) continue;
        Record* b = buttonIn(c.get());
        if (!b || b->data<ButtonData>().role == ButtonRole::cancel) continue;
        if (only) return true;  // two choices: neither is the default
        only = b;
    }
    if (only && only->data<ButtonData>().role != ButtonRole::destructive && im.isEnabled(only)) activate(*only, only->frame.center());
    return true;
}

bool HostInput::submitFocusedField(bool lineBreak) {
    auto& im = HostAccess::impl(host_);
    Record* field = im.record(im.focusedField);
    if (!field || field->kind() != NodeKind::textField || field->layer != im.topLayer()) return false;
    // A field that grows over several lines takes the key as a line break,
    // as an editor does, unless it says Return sends (a chat's composer:
    // Shift+Return breaks the line there).
    auto& d = field->data<TextFieldData>();
    const bool grows = d.editor || d.vertical;
    const bool sends = !d.editor && field->env && field->env->submitLabel == SubmitLabel::send;
    if (grows && (lineBreak || !sends)) return insertText("\n");
    im.submit(field);
    return true;
}

bool HostInput::refresh() {
    auto& im = HostAccess::impl(host_);
    Layer* layer = im.topLayer();
    Record* found = nullptr;
    std::function<void(Record&)> walk = [&](Record& r) {
        if (found || !r.displayed || r.hiddenByModifier) return;
        if (r.layer == layer && isScrollable(r) && r.env && r.env->refresh && r.laidOut &&
            !r.frame.intersection(r.visibleClip).isEmpty()) {
            found = &r;
            return;
        }
        for (auto& c : r.children) walk(*c);
    };
    if (im.root) walk(*im.root);
    if (!found) return false;
    if (found->refreshing) return true;
    found->refreshing = true;
    im.userActed();
    auto action = found->env->refresh;
    std::weak_ptr<Record*> alive = found->alive;
    spawn([action, alive]() -> Task<void> {
        // The pull ends however the action does.
        struct Ended {
            std::weak_ptr<Record*> alive;
            ~Ended() {
                if (auto r = alive.lock(); r && *r) (*r)->refreshing = false;
            }
        } ended{alive};
        co_await action();
    });
    return true;
}

bool HostInput::goBack() {
    auto& im = HostAccess::impl(host_);
    Record* stack = topStack(im);
    if (!stack || !stack->navigation || stack->navigation->screens.size() < 2) return false;
    ScreenChrome chrome = chromeOf(stack->navigation->screens.back());
    if (chrome.backButtonHidden || chrome.barHidden) return false;
    return popTopScreen(*stack);
}

bool HostInput::popTopScreen(Record& stack) {
    auto& info = stack.navigation->infos.back();
    if (info.kind == NavigationContext::ScreenInfo::Kind::flag) {
        info.flag.set(false);
    } else {
        auto& d = stack.data<NavigationStackData>();
        if (d.path) d.path->truncate(info.pathIndex);
        else {
            stack.state<NavigationStackState>().ownPath.resize(info.pathIndex);
            host_.invalidate();
        }
    }
    return true;
}

bool HostInput::dismissTopSheet() {
    auto& im = HostAccess::impl(host_);
    Layer* layer = im.topLayer();
    if (!layer) return false;
    if (layer->kind == LayerKind::menu) {
        layer->dismiss();
        return true;
    }
    if (layer->kind != LayerKind::sheet || layer->interactiveDismissDisabled) return false;
    layer->dismiss();
    return true;
}

bool HostInput::cancel() {
    auto& im = HostAccess::impl(host_);
    Layer* layer = im.topLayer();
    if (!layer) return false;
    switch (layer->kind) {
    case LayerKind::menu:
    case LayerKind::confirmationDialog:
    case LayerKind::fileImporter:
    case LayerKind::photosPicker:
        if (!layer->dismiss) return false;
        layer->dismiss();
        return true;
    case LayerKind::alert:
        for (auto& c : layer->presenter->children) {
            if (c->layer != layer || c->role != Role::alertAction) continue;
            Record* b = buttonIn(c.get());
            if (b && b->data<ButtonData>().role == ButtonRole::cancel && im.isEnabled(b)) {
                activate(*b, b->frame.center());
                return true;
            }
        }
        if (!layer->dismiss) return false;
        layer->dismiss();
        return true;
    case LayerKind::root:
    case LayerKind::sheet:
    case LayerKind::fullScreenCover:
        break;
    }
    if (const auto* exit = exitCommandOf(im)) {
        const std::function<void()> action = *exit;
        if (action) action();
        return true;
    }
    if (goBack()) return true;
    return dismissTopSheet();
}

// ---- dragging ---------------------------------------------------------------------------

DragSession::DragSession(ViewHost& host, Point start) : host_(host), start_(start), last_(start) {
    auto& im = HostAccess::impl(host_);
    if (Record* r = hitTopLayer(im, start, [](const Record&) { return true; })) deepest_ = r->serial;
}

namespace {

// The row with swipe actions under `point` in a list: a row's record is as
// big as its content, its row reaches the list's row insets beyond it.
Record* swipeRowAt(Record& list, Point point) {
    Record* found = nullptr;
    std::function<void(Record&)> walk = [&](Record& r) {
        for (auto& c : r.children) {
            // Sections and groups are not laid out themselves; their rows are.
            if (found || c->role != Role::content || !c->displayed) continue;
            bool swipes = std::any_of(c->mods.begin(), c->mods.end(), [](const Mod* m) { return m->kind == ModKind::swipeActions; });
            if (swipes && c->laidOut && point.y >= c->frame.y - 11 && point.y <= c->frame.maxY() + 11) {
                found = c.get();
                return;
            }
            walk(*c);
        }
    };
    walk(list);
    return found;
}

} // namespace

bool DragSession::moveTo(Point location) {
    if (ended_ || !deepest_) return false;
    auto& im = HostAccess::impl(host_);
    Size translation{location.x - start_.x, location.y - start_.y};
    Size step{location.x - last_.x, location.y - last_.y};
    last_ = location;
    double distance = std::hypot(translation.width, translation.height);
    DragValue value{start_, location, translation};
    bool took = false;
    auto isActive = [&](std::uint64_t serial, std::size_t mod) {
        return std::any_of(gestures_.begin(), gestures_.end(), [&](const Active& a) { return a.record == serial && a.mod == mod; });
    };
    Record* deepest = im.record(deepest_);
    Layer* layer = deepest ? deepest->layer : nullptr;
    // Beside a row's content (on the row or the list's background, not on the
    // row's views) the row still swipes.
    if (deepest && !claimed_) {
        Record* list = nullptr;
        bool owned = false;
        for (Record* x = deepest; x && x->layer == layer && !owned; x = x->parent) {
            owned = std::any_of(x->mods.begin(), x->mods.end(), [](const Mod* m) { return m->kind == ModKind::swipeActions; });
            if (!list && (x->kind() == NodeKind::list || x->kind() == NodeKind::form)) list = x;
        }
        if (!owned && list)
            if (Record* row = swipeRowAt(*list, start_)) deepest = row;
    }
    // Gestures and scroll views along the views under the start point,
    // innermost first, as they are now.
    for (Record* x = deepest; x; x = x->parent) {
        if (x->layer != layer) break;
        // A slider follows the pointer along its track once the drag runs
        // more across than down; a drag down scrolls what holds it.
        if (auto slide = kindOf(x->kind()).slide; slide && im.isEnabled(x)) {
            constexpr std::size_t kSlide = std::size_t(-1);
            bool sliding = isActive(x->serial, kSlide);
            if (!sliding && !claimed_ && distance >= 3 && std::abs(translation.width) >= std::abs(translation.height)) {
                claimed_ = true;
                gestures_.push_back({x->serial, kSlide});
                sliding = true;
            }
            if (sliding) {
                slide(*x, location.x);
                host_.invalidate();
                took = true;
                break;
            }
        }
        if (!claimed_ && distance >= 10 && std::abs(translation.width) > std::abs(translation.height)) {
            // A row dragged across towards its actions' edge shows them; the
            // other way hides them again.
            auto swipe = std::find_if(x->mods.begin(), x->mods.end(), [](const Mod* m) { return m->kind == ModKind::swipeActions; });
            if (swipe != x->mods.end()) {
                auto& d = (*swipe)->as<SwipeData>();
                bool towards = d.edge == HorizontalEdge::trailing ? translation.width < 0 : translation.width > 0;
                x->modStates[{ModKind::swipeActions, 0}].revealed = towards && !d.buttons.empty();
                // Kept layout would not place the buttons it did not show.
                im.layoutChanged(*x);
                claimed_ = true;
                host_.invalidate();
                took = true;
                break;
            }
        }
        for (std::size_t i = 0; i < x->mods.size(); ++i) {
            const Mod* m = x->mods[i];
            if (m->kind != ModKind::drag) continue;
            auto& d = m->as<DragData>();
            if (!isActive(x->serial, i)) {
                if (distance < d.gesture.minimumDistance) continue;
                if (!d.simultaneous && claimed_) continue;
                if (!d.simultaneous) claimed_ = true;
                gestures_.push_back({x->serial, i});
            }
            if (d.gesture.onChanged) d.gesture.onChanged(value);
            took = true;
        }
        if (!isScrollable(*x)) continue;
        bool active = std::find(scrolls_.begin(), scrolls_.end(), x->serial) != scrolls_.end();
        Size move = step;
        if (!active) {
            if (claimed_ || distance < 10) continue;
            Axis axes = scrollAxes(*x);
            bool vertical = (unsigned(axes) & unsigned(Axis::vertical)) && std::abs(translation.height) >= std::abs(translation.width);
            bool horizontal = (unsigned(axes) & unsigned(Axis::horizontal)) && std::abs(translation.width) > std::abs(translation.height);
            if (!vertical && !horizontal && axes != Axis::both) continue;
            claimed_ = true;
            scrolls_.push_back(x->serial);
            move = translation;
        }
        Axis axes = scrollAxes(*x);
        const bool endsEditing = scrollDismissesKeyboard(*x, (unsigned(axes) & unsigned(Axis::vertical)) ? translation.height : 0);
        if (endsEditing) im.endEditing();
        if (unsigned(axes) & unsigned(Axis::vertical)) x->scrollOffset.y -= move.height;
        if (unsigned(axes) & unsigned(Axis::horizontal)) x->scrollOffset.x -= move.width;
        if (endsEditing) host_.invalidate();
        else im.scrolled();
        took = true;
    }
    acted_ = acted_ || took;
    return took;
}

bool DragSession::end(Point location) {
    if (ended_) return acted_;
    if (location != last_) moveTo(location);
    ended_ = true;
    auto& im = HostAccess::impl(host_);
    DragValue value{start_, location, {location.x - start_.x, location.y - start_.y}};
    for (const Active& a : gestures_) {
        Record* r = im.record(a.record);
        if (!r || a.mod >= r->mods.size() || r->mods[a.mod]->kind != ModKind::drag) continue;
        auto& d = r->mods[a.mod]->as<DragData>();
        if (d.gesture.onEnded) d.gesture.onEnded(value);
    }
    return acted_;
}

} // namespace tundo::platform::ui
