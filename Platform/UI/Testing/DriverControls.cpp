// The driver's steps on controls, swipe actions, alerts, menus, sheets,
// navigation, scroll views and the system pickers, and what it reads of them.

#include "Platform/UI/Testing/DriverSupport.h"

#include "Platform/UI/HostInput.h"
#include "Platform/UI/Kinds/Buttons.h"
#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/Kinds/Menu.h"
#include "Platform/UI/Kinds/PhotosPicker.h"
#include "Platform/UI/Kinds/Picker.h"
#include "Platform/UI/Kinds/Slider.h"
#include "Platform/UI/Kinds/Stepper.h"
#include "Platform/UI/Kinds/Toggle.h"

#include <algorithm>
#include <cmath>

namespace tundo::platform::ui::testing {

using namespace detail;

// ---- controls ------------------------------------------------------------------------------

bool ScreenDriver::toggle(const Query& query) {
    // A disabled toggle returns false and keeps its value. The flip goes through the binding, so
    // the new state is the opposite of what get() returns now, wherever that value is stored.
    Record* r = controlOf(resolve(query), NodeKind::toggle, "a toggle");
    if (!impl().isEnabled(r)) return false;
    auto& b = r->data<ToggleData>().isOn;
    b.set(!b.get());
    settle();
    return true;
}

// Options are compared in child order by shown text, accessibility label or text key, and the
// first match wins, so of two options with the same text the earlier is chosen. False means only
// that the picker is disabled; a missing option, a missing tag or a refused tag ends in fail.
bool ScreenDriver::pick(const Query& query, const std::string& optionText) {
    Record* r = controlOf(resolve(query), NodeKind::picker, "a picker");
    if (!impl().isEnabled(r)) return false;
    for (auto& c : r->children) {
        // The child in slot "l" is passed over so that its text cannot be picked as an option;
        // Element::isSelected leaves it out in the same way.
        if (c->role != Role::content || c->slot == "l") continue;
        if (shownText(*c) == optionText || accessibilityLabelOf(*c) == optionText || hasTextKey(*c, optionText)) {
            const std::any* tag = pickerTag(*c);
            if (!tag) fail("the picker option \"" + optionText + "\" has no tag");
            // The tag travels as std::any with its own type, so select can refuse it, and the
            // refusal is reported instead of passing as a pick that changed nothing.
            if (!r->data<PickerData>().access.select(*tag)) fail("the tag of \"" + optionText + "\" is not of the picker's type");
            settle();
            return true;
        }
    }
    fail("the picker has no option \"" + optionText + "\"");
}

// A date outside the picker's limits is moved to the nearer limit before it is stored: with a
// minimum of 10 June, asking for 1 June selects 10 June. The maximum is applied second, so it wins
// should the two limits ever cross.
bool ScreenDriver::setDate(const Query& query, std::chrono::system_clock::time_point date) {
    Record* r = controlOf(resolve(query), NodeKind::datePicker, "a date picker");
    if (!impl().isEnabled(r)) return false;
    auto& d = r->data<DatePickerData>();
    if (d.options.minimum && date < *d.options.minimum) date = *d.options.minimum;
    if (d.options.maximum && date > *d.options.maximum) date = *d.options.maximum;
    d.selection.set(date);
    settle();
    return true;
}

namespace {

// One step of a stepper up or down, if it can take it.
bool step(ViewHost::Impl& host, Record* r, bool up) {
    // Only the check for the wanted direction is asked, so a stepper that cannot go up may still
    // go down. Settling is left to increment and decrement, which do it only after a step was
    // really taken.
    auto& d = r->data<StepperData>();
    if (!host.isEnabled(r) || !(up ? d.canIncrement() : d.canDecrement())) return false;
    up ? d.increment() : d.decrement();
    return true;
}

} // namespace

bool ScreenDriver::increment(const Query& query) {
    // False covers both a disabled stepper and one that cannot go further, and in neither case is
    // anything changed or settled.
    if (!step(impl(), controlOf(resolve(query), NodeKind::stepper, "a stepper"), true)) return false;
    settle();
    return true;
}

bool ScreenDriver::decrement(const Query& query) {
    if (!step(impl(), controlOf(resolve(query), NodeKind::stepper, "a stepper"), false)) return false;
    settle();
    return true;
}

// The value is brought into range, snapped to the step and brought into range again before the
// binding gets it. A disabled slider returns false and is not written to.
bool ScreenDriver::slide(const Query& query, double value) {
    Record* r = controlOf(resolve(query), NodeKind::slider, "a slider");
    if (!impl().isEnabled(r)) return false;
    auto& d = r->data<SliderData>();
    // std::clamp requires that minimum is not greater than maximum, so the slider's range has to
    // keep that order.
    value = std::clamp(value, d.minimum, d.maximum);
    // Steps are counted from the minimum, not from zero: with minimum 1, step 2 and value 4, (4 -
    // 1) / 2 = 1.5 rounds to 2 and gives 1 + 2 * 2 = 5. A step of zero or less is ignored, which
    // also avoids dividing by zero.
    if (d.step && *d.step > 0) value = d.minimum + std::round((value - d.minimum) / *d.step) * *d.step;
    // Snapping can overshoot when the range is not a whole number of steps: from 0 to 10 with step
    // 4, the value 10 rounds to 3 steps, or 12, and is cut back to 10 here.
    d.value.set(std::clamp(value, d.minimum, d.maximum));
    settle();
    return true;
}

// ---- swipe actions ------------------------------------------------------------------------

namespace {
// The search goes upward first, from the record itself, so a query that found a text inside a row
// still reaches the row's modifier, and the nearest one wins. A modifier for the other edge does
// not count. Null means that neither direction had one.
Record* swipeOwner(Record* r, HorizontalEdge edge) {
    for (Record* x = r; x; x = x->parent)
        for (const Mod* m : x->mods)
            if (m->kind == ModKind::swipeActions && m->as<SwipeData>().edge == edge) return x;
    // The row may be a wrapper whose content carries the actions.
    std::function<Record*(Record*)> down = [&](Record* x) -> Record* {
        for (const Mod* m : x->mods)
            if (m->kind == ModKind::swipeActions && m->as<SwipeData>().edge == edge) return x;
        // Depth first and in child order, through content children only, so the action buttons
        // hanging on a row are never searched as if they were part of it.
        for (auto& c : x->children)
            if (c->role == Role::content)
                if (Record* f = down(c.get())) return f;
        return nullptr;
    };
    return down(r);
}
// A button does not know its edge; its modIndex leads to the owner's modifier that made it, and
// the edge is read there. Child order is kept, because fullSwipe takes the first button as the one
// to run.
std::vector<Record*> swipeButtons(Record* owner, HorizontalEdge edge) {
    std::vector<Record*> out;
    for (auto& c : owner->children)
        if (c->role == Role::swipeAction && owner->mods[c->modIndex]->as<SwipeData>().edge == edge)
            out.push_back(c.get());
    return out;
}
} // namespace

std::vector<std::string> ScreenDriver::swipeActions(const Query& row, HorizontalEdge edge) {
    Record* owner = swipeOwner(resolve(row), edge);
    std::vector<std::string> out;
    // A row without actions on this edge gives an empty list, whereas chooseSwipeAction fails for
    // it, so a test can check that there are none.
    if (!owner) return out;
    for (Record* b : swipeButtons(owner, edge)) out.push_back(accessibilityLabelOf(*b));
    return out;
}

bool ScreenDriver::chooseSwipeAction(const Query& row, const std::string& text, HorizontalEdge edge) {
    Record* owner = swipeOwner(resolve(row), edge);
    if (!owner) fail("the row has no swipe actions: " + row.describe());
    for (Record* b : swipeButtons(owner, edge)) {
        if (accessibilityLabelOf(*b) != text && shownText(*b) != text) continue;
        Record* button = controlOf(b, NodeKind::button, "a button");
        // The first button whose label or text matches decides the result: if it is disabled the
        // answer is false, and later buttons with the same text are not tried.
        if (!impl().isEnabled(button)) return false;
        // The action is copied before the call, since running it may remove the row together with
        // the button that holds the original.
        auto action = button->data<ButtonData>().action;
        if (action) action();
        settle();
        return true;
    }
    fail("the row has no swipe action \"" + text + "\"");
}

// Runs the first button of the edge, the one a swipe across the whole row triggers. No actions, a
// full swipe that is not allowed and a disabled button all return false instead of failing.
bool ScreenDriver::fullSwipe(const Query& row, HorizontalEdge edge) {
    Record* owner = swipeOwner(resolve(row), edge);
    if (!owner) return false;
    auto buttons = swipeButtons(owner, edge);
    if (buttons.empty()) return false;
    // The setting is read from the modifier that made the first button, so where several modifiers
    // serve the same edge, this one decides.
    auto& d = owner->mods[buttons.front()->modIndex]->as<SwipeData>();
    if (!d.allowsFullSwipe) return false;
    Record* button = controlOf(buttons.front(), NodeKind::button, "a button");
    if (!impl().isEnabled(button)) return false;
    auto action = button->data<ButtonData>().action;
    if (action) action();
    settle();
    return true;
}

// ---- alerts, menus, sheets ---------------------------------------------------------------

std::optional<AlertInfo> ScreenDriver::alert() {
    // Only the topmost layer is looked at, so an alert with another layer above it yields nullopt,
    // just as when there is none.
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || (layer->kind != LayerKind::alert && layer->kind != LayerKind::confirmationDialog)) return std::nullopt;
    AlertInfo info;
    info.isDialog = layer->kind == LayerKind::confirmationDialog;
    // The title, message and actions are children of the presenting record, next to its other
    // children, so each child's layer is compared to keep only the parts of this alert.
    for (auto& c : layer->presenter->children) {
        if (c->layer != layer) continue;
        if (c->role == Role::alertTitle) info.title = shownText(*c);
        if (c->role == Role::alertMessage) info.message = shownText(*c);
        if (c->role == Role::alertAction) {
            Record* b = c.get();
            // An action may be a wrapper around its button, so the first button below it through
            // content children is taken. An action without any button is left out of the list.
            std::function<Record*(Record*)> down = [&](Record* x) -> Record* {
                if (x->kind() == NodeKind::button) return x;
                for (auto& k : x->children)
                    if (k->role == Role::content)
                        if (Record* f = down(k.get())) return f;
                return nullptr;
            };
            if (Record* button = down(b))
                info.actions.push_back({shownText(*button), button->data<ButtonData>().role, impl().isEnabled(button)});
        }
    }
    return info;
}

bool ScreenDriver::chooseAlertAction(const std::string& text) {
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || (layer->kind != LayerKind::alert && layer->kind != LayerKind::confirmationDialog)) fail("no alert or dialog is shown");
    for (auto& c : layer->presenter->children) {
        if (c->layer != layer || c->role != Role::alertAction) continue;
        Record* b = c.get();
        // The same unwrapping as in alert(), so whatever that lists can also be chosen here by its
        // text.
        if (b->kind() != NodeKind::button) {
            std::function<Record*(Record*)> down = [&](Record* x) -> Record* {
                if (x->kind() == NodeKind::button) return x;
                for (auto& k : x->children)
                    if (k->role == Role::content)
                        if (Record* f = down(k.get())) return f;
                return nullptr;
            };
            b = down(b);
        }
        if (!b || (shownText(*b) != text && accessibilityLabelOf(*b) != text)) continue;
        if (!impl().isEnabled(b)) return false;
        // The button is activated at the centre of its frame, not by calling its action directly
        // as the swipe actions do, so the press takes the control's own path.
        activate(b, b->frame.center());
        settle();
        return true;
    }
    fail("the alert has no action \"" + text + "\"");
}

bool ScreenDriver::dismissDialog() {
    ensureShown();
    Layer* layer = impl().topLayer();
    // An alert on top returns false and stays open; it is left through chooseAlertAction.
    if (!layer || layer->kind != LayerKind::confirmationDialog) return false;
    layer->dismiss();
    settle();
    return true;
}

bool ScreenDriver::chooseMenuItem(const Query& menu, const std::string& itemText) {
    Record* m = controlOf(resolve(menu), NodeKind::menu, "a menu");
    if (!impl().isEnabled(m)) return false;
    // The menu has to be open and settled before its item is looked up, because the item query is
    // limited to the top layer.
    showMenuOf<MenuState>(*m);
    host_.invalidate();
    settle();
    // Matching the label as well as the text finds items that show only an image.
    const Query item = (withText(itemText) || withLabel(itemText)).inTopLayer();
    // A menu taller than its room is scrolled to the item first, as a user would.
    if (Layer* layer = impl().topLayer(); layer && layer->kind == LayerKind::menu) {
        Rect at = resolve(item)->frame;
        // How far the item sticks out of the menu. With the menu from 100 to 400, an item from 420
        // to 460 gives 60, one starting at 80 gives -20, and one that fits gives 0 and no
        // scrolling.
        double by = at.maxY() > layer->frame.maxY() ? at.maxY() - layer->frame.maxY() : std::min(0.0, at.y - layer->frame.y);
        if (by != 0) {
            m->scrollOffset.y += by;
            host_.invalidate();
            settle();
        }
    }
    // The query is handed on, not the frame measured above, which is out of date once the menu has
    // scrolled.
    return tap(item);
}

bool ScreenDriver::dismissSheet() {
    ensureShown();
    if (!HostInput(host_).dismissTopSheet()) return false;
    settle();
    return true;
}

Record* ScreenDriver::topStack() {
    ensureShown();
    Layer* layer = impl().topLayer();
    Record* found = nullptr;
    // Walks parents before children and lets later finds replace earlier ones, so a nested stack
    // wins over the one around it. A record that is not displayed hides its whole subtree from the
    // search, and stacks in layers below the top one are ignored.
    std::function<void(Record&)> walk = [&](Record& r) {
        if (!r.displayed) return;
        if (r.kind() == NodeKind::navigationStack && r.layer == layer) found = &r;
        for (auto& c : r.children) walk(*c);
    };
    if (impl().root) walk(*impl().root);
    return found;
}

bool ScreenDriver::back() {
    ensureShown();
    if (!HostInput(host_).goBack()) return false;
    settle();
    return true;
}

bool ScreenDriver::swipeBack() {
    Record* stack = topStack();
    // There must be a screen to return to: with only the root screen the size is 1 and the swipe
    // does nothing.
    if (!stack || !stack->navigation || stack->navigation->screens.size() < 2) return false;
    ScreenChrome chrome = chromeOf(stack->navigation->screens.back());
    if (chrome.swipeBackDisabled || chrome.backButtonHidden) return false;
    return back();
}

// ---- scrolling and refreshing ------------------------------------------------------------

namespace {
bool isScrollable(const Record& r) { return scrollAxesOf(r) != 0; }
} // namespace

void ScreenDriver::pullToRefresh(const Query& scrollable) {
    ensureShown();
    Record* target = nullptr;
    // The choice rests on the query's description: a plain anything() takes the first refreshable
    // scroll view of the top layer, while any other query starts at its match and climbs to the
    // nearest scroll view.
    if (!scrollable.describe().empty() && scrollable.describe() != "anything") {
        Record* r = resolve(scrollable);
        for (Record* x = r; x && !target; x = x->parent)
            if (isScrollable(*x)) target = x;
    } else {
        auto found = matches(Query("refreshable scroll view", [](const Record& r) { return isScrollable(r) && r.env && r.env->refresh; }).inTopLayer());
        if (!found.empty()) target = found.front();
    }
    if (!target || !target->env->refresh) fail("nothing here can be pulled to refresh");
    auto action = target->env->refresh;
    // The refresh may rebuild or remove the view, so the record is looked up again by its serial
    // afterwards and the old pointer is not used past driveUntil.
    std::uint64_t serial = target->serial;
    // Set before the task starts, so that isRefreshing is already true while the action runs.
    target->refreshing = true;
    auto handle = spawn([action]() -> Task<void> { co_await action(); });
    driveUntil([&] { return handle.isDone(); });
    if (Record* r = impl().record(serial)) r->refreshing = false;
    host_.invalidate();
    settle();
    // Rethrown last, so a refresh that ends in an error has still cleared its flag and settled the
    // screen.
    if (auto error = handle.error()) std::rethrow_exception(error);
}

bool ScreenDriver::isRefreshing(const Query& scrollable) {
    // Without a particular query any record with the flag counts; otherwise each match and its
    // ancestors are checked, so a row reports the refresh of its list. No match gives false
    // instead of failing.
    auto found = matches(scrollable.describe() == "anything" ? Query("refreshing", [](const Record& r) { return r.refreshing; })
                                                              : scrollable);
    for (Record* r : found)
        for (Record* x = r; x; x = x->parent)
            if (x->refreshing) return true;
    return false;
}

void ScreenDriver::scrollTo(const Query& query) {
    Record* r = resolve(query);
    std::uint64_t serial = r->serial;
    // Scrolling can change the layout and with it the target's frame, so the position is measured
    // again, at most four times. The record is looked up by serial in each round because settle
    // may have replaced it.
    for (int round = 0; round < 4; ++round) {
        r = impl().record(serial);
        if (!r) fail("the view went away while scrolling to it");
        bool moved = false;
        for (Record* s = r->parent; s; s = s->parent) {
            if (!isScrollable(*s)) continue;
            Rect view = unobscuredFrame(*s);
            Rect f = r->frame;
            double dy = 0, dx = 0;
            // The shift is the smallest that shows the view. With a visible area from 100 to 500,
            // a row from 560 to 600 moves by min(100, 460) = 100. One from 560 to 1060 moves by
            // min(560, 460) = 460, so a view taller than the area ends with its top showing.
            if (f.y < view.y) dy = f.y - view.y;
            else if (f.maxY() > view.maxY()) dy = std::min(f.maxY() - view.maxY(), f.y - view.y);
            if (f.x < view.x) dx = f.x - view.x;
            else if (f.maxX() > view.maxX()) dx = std::min(f.maxX() - view.maxX(), f.x - view.x);
            if (dx || dy) {
                s->scrollOffset.x += dx;
                s->scrollOffset.y += dy;
                moved = true;
            }
            // Only the nearest enclosing scroll view is moved; those further out keep their
            // offsets.
            break;
        }
        if (!moved) break;
        impl().scrolled();
        settle();
    }
}

void ScreenDriver::scroll(const Query& scrollable, double dy, double dx) {
    Record* r = resolve(scrollable);
    Record* s = nullptr;
    for (Record* x = r; x && !s; x = x->parent)
        if (isScrollable(*x)) s = x;
    if (!s) fail("not inside a scroll view: " + scrollable.describe());
    s->scrollOffset.y += dy;
    s->scrollOffset.x += dx;
    // Content moves against the offset: adding 50 to it shifts the content up by 50, so the
    // keyboard check gets -50.
    if (scrollDismissesKeyboard(*s, -dy)) {
        impl().endEditing();
        host_.invalidate();
    } else {
        impl().scrolled();
    }
    settle();
}

void ScreenDriver::scrollToEnd(const Query& scrollable) {
    ensureShown();
    Record* s = nullptr;
    if (scrollable.describe() == "anything") {
        auto found = matches(Query("scroll view", [](const Record& r) { return isScrollable(r); }).inTopLayer());
        if (found.empty()) fail("nothing here scrolls");
        s = found.front();
    } else {
        for (Record* x = resolve(scrollable); x && !s; x = x->parent)
            if (isScrollable(*x)) s = x;
    }
    if (!s) fail("not inside a scroll view: " + scrollable.describe());
    s->scrollOffset.y = s->scrollContentSize.height;
    s->scrollOffset.x = 0;
    impl().scrolled();
    settle();
}

// ---- system pickers ----------------------------------------------------------------------

void ScreenDriver::importFiles(std::vector<std::string> paths) {
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || layer->kind != LayerKind::fileImporter) fail("the file importer is not shown");
    // Copied because clearing isPresented may take the layer away along with its importer data,
    // and onCompletion is still needed after that.
    auto data = *layer->importer;
    // Cleared before onCompletion runs, so the handler already finds the importer closed and may
    // present something else.
    data.isPresented.set(false);
    if (data.onCompletion) data.onCompletion(FileImportResult{std::move(paths), std::nullopt});
    settle();
}

void ScreenDriver::cancelFileImporter() {
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || layer->kind != LayerKind::fileImporter) fail("the file importer is not shown");
    // Closes the layer without calling onCompletion here, unlike importFiles.
    layer->dismiss();
    settle();
}

void ScreenDriver::pickPhotos(std::vector<PhotoPickerItem> items) {
    ensureShown();
    Layer* layer = impl().topLayer();
    // Filtering comes before the limit, so refused items use up no places: of A, B, C and D with B
    // refused and a limit of 2, A and C remain.
    auto offered = [&items](PhotosPickerFilter filter) {
        std::erase_if(items, [filter](const PhotoPickerItem& item) { return !photosPickerOffers(filter, item); });
    };
    if (layer && layer->kind == LayerKind::photosPicker) {
        auto data = *layer->photos;
        offered(data.filter);
        // A limit of zero or less means no limit, and the items are then left uncut.
        if (int(items.size()) > data.maxSelectionCount && data.maxSelectionCount > 0) items.resize(std::size_t(data.maxSelectionCount));
        data.isPresented.set(false);
        data.selection.set(items);
        settle();
        return;
    }
    // With no picker open, the selection goes straight to the one picker button of the top layer,
    // under the same filter and limit. With none or several it would be unclear whose selection is
    // meant, so that fails.
    auto pickers = matches(ofKind(ViewKind::photosPicker).inTopLayer());
    if (pickers.size() != 1) fail("expected one photo picker button, found " + std::to_string(pickers.size()));
    auto& d = pickers.front()->data<PhotosPickerData>();
    offered(d.filter);
    if (int(items.size()) > d.maxSelectionCount && d.maxSelectionCount > 0) items.resize(std::size_t(d.maxSelectionCount));
    d.selection.set(items);
    settle();
}

// ---- inspecting ---------------------------------------------------------------------------

NavigationInfo ScreenDriver::navigation() {
    NavigationInfo info;
    Record* stack = topStack();
    if (!stack || !stack->navigation || stack->navigation->screens.empty()) return info;
    // Counts the screens above the root: three screens give 2, the root alone 0. The check for an
    // empty list above keeps the subtraction from wrapping.
    info.depth = stack->navigation->screens.size() - 1;
    ScreenChrome chrome = chromeOf(stack->navigation->screens.back());
    if (chrome.title) {
        info.title = chrome.title->resolve();
        info.titleKey = chrome.title->key();
    }
    info.displayMode = chrome.displayMode;
    // Depends on the depth and on both the button and the bar being shown. The swipe flag below
    // builds on it, so at the root both are false.
    info.backButtonVisible = info.depth > 0 && !chrome.backButtonHidden && !chrome.barHidden;
    info.swipeBackEnabled = info.backButtonVisible && !chrome.swipeBackDisabled;
    info.barBackgroundVisible = !chrome.barBackgroundHidden;
    info.barColorScheme = chrome.barScheme;
    return info;
}

std::vector<PresentationInfo> ScreenDriver::presentations() {
    ensureShown();
    std::vector<PresentationInfo> out;
    for (auto& l : impl().layers)
        if (l->kind != LayerKind::root) out.push_back({l->kind, l->frame, l->interactiveDismissDisabled, l->detents});
    return out;
}

std::vector<ToolbarItemInfo> ScreenDriver::toolbarItems() {
    std::vector<ToolbarItemInfo> out;
    Record* stack = topStack();
    if (!stack || !stack->navigation || stack->navigation->screens.empty()) return out;
    // The items come from the chrome of the top screen only. Each is returned by its serial, so
    // the element looks its record up anew whenever it is read.
    for (Record* item : chromeOf(stack->navigation->screens.back()).items)
        if (item->displayed) out.push_back({placementOf(*item), Element(this, item->serial)});
    return out;
}

std::string ScreenDriver::dump() {
    ensureShown();
    return host_.dump();
}

std::vector<DrawCommand> ScreenDriver::drawList() {
    ensureShown();
    // Lazy rows that are not built yet would be absent from the list, so they are built first. The
    // host stays in that mode, which is why this is asked for only once.
    if (impl().hasUnbuiltRows && !impl().buildAllRows) buildEveryRow(*this);
    return host_.drawList();
}

} // namespace tundo::platform::ui::testing
