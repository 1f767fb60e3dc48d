// The life cycle after layout: which records are displayed (the top
// screen of each stack, the layers shown, a lazy container's rows in view)
// and appear, the events and tasks that follow from the differences, and
// the geometry callbacks.

#include "Platform/UI/detail/Rebuild.h"

#include <algorithm>
#include <functional>

namespace tundo::platform::ui {

using namespace detail;

namespace {

std::shared_ptr<ComponentBase> nearestComponent(Record* r) {
    for (; r; r = r->parent)
        if (r->component) return r->component;
    return nullptr;
}

} // namespace

// ---- appearance -------------------------------------------------------------------------

void ViewHost::Impl::updateAppearance() {
    std::vector<Record*> appearing;
    std::vector<Record*> disappearing;
    std::vector<Record*> shown;
    using Rows = std::vector<Record*>;
    std::function<void(Record&, bool, bool, const Rows*)> walk = [&](Record& r, bool displayed, bool appear, const Rows* lazyRows) {
        // Rows of lazy containers appear only while in view. A section is no
        // row of its own (layout places its rows, not it): its rows are.
        const bool lazyRow = lazyRows && std::binary_search(lazyRows->begin(), lazyRows->end(), &r);
        const bool rowsSection = lazyRow && r.kind() == NodeKind::section;
        if (lazyRow && !rowsSection) appear = appear && r.laidOut && r.frame.intersects(r.visibleClip);
        if (r.displayed != displayed) drawChanged(r);
        r.displayed = displayed;
        bool nowAppeared = displayed && appear;
        if (nowAppeared != r.appeared) (nowAppeared ? appearing : disappearing).push_back(&r);
        r.appeared = nowAppeared;
        if (nowAppeared) shown.push_back(&r);

        Rows rows;
        const Rows* childRows = nullptr;
        if (kindOf(r.kind()).rowsAppearInView || rowsSection) {
            layoutChildren(r, rows);
            std::sort(rows.begin(), rows.end());
            childRows = &rows;
        } else if (kindOf(r.kind()).transparent) {
            childRows = lazyRows;
        }
        int topScreen = r.navigation ? int(r.navigation->screens.size()) - 1 : -1;
        auto showsItems = kindOf(r.kind()).showsItems;
        for (auto& c : r.children) {
            bool d = displayed;
            switch (c->role) {
            case Role::screen:
                d = displayed && r.navigation && !r.navigation->screens.empty() && r.navigation->screens[topScreen] == c.get();
                break;
            case Role::swipeAction:
                d = displayed && r.modStates[{ModKind::swipeActions, 0}].revealed;
                break;
            case Role::toolbarItem:
                d = displayed && (r.env->navigation != nullptr || r.kind() == NodeKind::navigationStack);
                if (d && placementOf(*c) == ToolbarPlacement::keyboard)
                    d = std::find(keyboardBarItems.begin(), keyboardBarItems.end(), c->serial) != keyboardBarItems.end();
                break;
            default:
                break;
            }
            // A menu's items and a picker's choices; not what the modifiers
            // around them add (a row background).
            if (showsItems && c->role == Role::content && c->slot != "l") d = displayed && showsItems(r);
            // Only this walk displays a record, and new ones start hidden:
            // what was walked hidden stays so until walked displayed.
            if (!d && c->walkedHidden) continue;
            walk(*c, d, appear, c->role == Role::content ? childRows : nullptr);
            c->walkedHidden = !d;
        }
    };
    if (root) walk(*root, true, true, nullptr);

    for (Record* r : disappearing) {
        for (auto& [key, state] : r->modStates)
            if (key.first == ModKind::task) {
                state.task.cancel();
                state.taskStarted = false;
            }
        if (auto gone = kindOf(r->kind()).disappeared) gone(*r);
        for (const Mod* m : r->mods)
            if (m->kind == ModKind::onDisappear) callbacks.push_back(m->as<std::function<void()>>());
    }
    for (Record* r : appearing)
        for (const Mod* m : r->mods)
            if (m->kind == ModKind::onAppear) callbacks.push_back(m->as<std::function<void()>>());

    // Tasks: start on appearance, restart when their id changed.
    for (Record* r : shown) {
        ModOrdinals ordinals{};
        for (const Mod* m : r->mods) {
            int ordinal = ordinals[std::size_t(m->kind)]++;
            if (m->kind != ModKind::task) continue;
            auto& d = m->as<TaskData>();
            auto& state = r->modStates[{ModKind::task, ordinal}];
            bool restart = state.taskStarted && d.id && state.taskId && !d.equals(*state.taskId, *d.id);
            if (state.taskStarted && !restart) continue;
            if (restart) state.task.cancel();
            auto action = d.action;
            auto keep = nearestComponent(r);
            state.taskId = d.id;
            state.taskStarted = true;
            auto* statePtr = &state;
            callbacks.push_back([statePtr, action, keep, alive = std::weak_ptr<Record*>(r->alive)] {
                auto live = alive.lock();
                if (!live || !*live) return;
                statePtr->task = spawn([action, keep]() -> Task<void> { co_await action(); });
            });
        }
        // What its kind runs while it is shown (a picture loading).
        if (auto shown = kindOf(r->kind()).shown) shown(*this, *r);
    }

    // Geometry callbacks.
    for (Record* r : shown) {
        bool any = false;
        for (const Mod* m : r->mods)
            if (m->kind == ModKind::geometryChange || m->kind == ModKind::scrollGeometry) any = true;
        if (!any) continue;
        ModOrdinals ordinals{};
        for (std::size_t i = 0; i < r->mods.size(); ++i) {
            const Mod* m = r->mods[i];
            int ordinal = ordinals[std::size_t(m->kind)]++;
            if (m->kind == ModKind::geometryChange) {
                auto& state = r->modStates[{m->kind, ordinal}];
                Rect rect = i < r->levelRects.size() ? r->levelRects[i] : r->frame;
                if (state.lastGeometry != rect) {
                    state.lastGeometry = rect;
                    auto action = m->as<std::function<void(const Rect&)>>();
                    callbacks.push_back([action, rect] { action(rect); });
                }
            } else if (m->kind == ModKind::scrollGeometry) {
                auto& state = r->modStates[{m->kind, ordinal}];
                // The scroll view is this record or the first one inside it.
                std::function<Record*(Record*)> findScroll = [&](Record* x) -> Record* {
                    if (scrollAxesOf(*x)) return x;
                    for (auto& c : x->children)
                        if (c->role == Role::content)
                            if (Record* s = findScroll(c.get())) return s;
                    return nullptr;
                };
                Record* scroll = findScroll(r);
                if (!scroll) continue;
                ScrollGeometry g{scroll->scrollOffset, scroll->scrollContentSize, scroll->contentFrame.size()};
                if (state.lastScroll != g) {
                    state.lastScroll = g;
                    auto action = m->as<std::function<void(const ScrollGeometry&)>>();
                    callbacks.push_back([action, g] { action(g); });
                }
            }
        }
    }
}

} // namespace tundo::platform::ui
