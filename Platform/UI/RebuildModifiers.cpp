// Rebuilding a record's modifiers: the children they add (backgrounds,
// overlays, toolbar items, swipe actions, presented sheets and alerts),
// the layers they start, and the state they keep from render to render
// (tasks, changes watched, timers, notifications, animations), which ends
// with the modifier.

#include "Platform/UI/detail/Rebuild.h"

#include <algorithm>
#include <array>

namespace tundo::platform::ui::detail {

// Turns each of a record's modifiers, innermost first, into planned children, layers or kept
// state. Rebuild::run calls it after planning the node's own content and before matching the plans
// to kept children. State lives in the record's modStates under the modifier's kind and its
// ordinal within that kind; the walk collects the keys in use, and the loop at the end winds up
// and erases the others. Actions that a render sets off, such as onDismiss and onChange, are
// queued in the host's callbacks and not called here.
void Rebuild::modifiers() {
    Record& r = record;
    ViewHost::Impl& im = host;
    ModOrdinals ordinals{};
    std::vector<std::pair<ModKind, int>> usedStates;
    for (std::size_t i = 0; i < r.mods.size(); ++i) {
        const Mod& m = *r.mods[i];
        // The ordinal counts within one kind, so modifiers of other kinds don't shift it. In
        // background, task, background, task the second task has index 3 but ordinal 1, and still
        // finds its state if a background goes.
        int ordinal = ordinals[std::size_t(m.kind)]++;
        auto stateKey = std::pair{m.kind, ordinal};
        int mi = int(i);
        // The list runs innermost first, so a modifier's child gets only the edits from i + 1 on,
        // those applied outside it. A background at 0 sees a font set at 1; a background at 1 does
        // not see a font set at 0.
        auto modEnv = [&] { return envWithEdits(inherited_, r.mods, i + 1); };
        auto child = [&](std::string slot, Role role, const View& v, int item = -1, EnvPtr e = nullptr) {
            plans.push_back(ChildPlan{std::move(slot), role, mi, item, v, e ? e : modEnv(), std::nullopt, nullptr});
        };
        // The index keeps the slots of modifiers of one kind apart, as in bg0 and bg2; the second
        // item of a toolbar at index 2 gets tb2.1.
        std::string suffix = std::to_string(i);
        switch (m.kind) {
        case ModKind::background:
            child("bg" + suffix, Role::background, m.as<BackgroundData>().content);
            break;
        case ModKind::overlay:
            child("ov" + suffix, Role::overlay, m.as<BackgroundData>().content);
            break;
        case ModKind::safeAreaInset:
            // Over the content, as an overlay is: drawn and hit after it.
            child("si" + suffix, Role::overlay, m.as<SafeAreaInsetData>().content);
            break;
        case ModKind::listRowBackground:
            child("rb" + suffix, Role::rowBackground, m.as<BackgroundData>().content);
            break;
        case ModKind::toolbar: {
            auto& items = m.as<ToolbarData>().items;
            for (std::size_t j = 0; j < items.size(); ++j)
                child("tb" + suffix + "." + std::to_string(j), Role::toolbarItem, items[j].content, int(j));
            break;
        }
        case ModKind::swipeActions: {
            auto& d = m.as<SwipeData>();
            usedStates.push_back(stateKey);
            for (std::size_t j = 0; j < d.buttons.size(); ++j)
                child("sw" + suffix + "." + std::to_string(j), Role::swipeAction, d.buttons[j], int(j));
            break;
        }
        case ModKind::sheet:
        case ModKind::sheetItem: {
            usedStates.push_back(stateKey);
            auto& state = r.modStates[stateKey];
            bool presented = false;
            std::string slot = "sh" + suffix;
            View contentView;
            DismissAction dismiss;
            bool fullScreen = false;
            std::function<void()> onDismiss;
            if (m.kind == ModKind::sheet) {
                auto& d = m.as<SheetData>();
                presented = d.isPresented.get();
                if (presented) contentView = d.content();
                Binding<bool> b = d.isPresented;
                dismiss.action = [b] { b.set(false); };
                fullScreen = d.fullScreen;
                onDismiss = d.onDismiss;
            } else {
                auto& d = m.as<SheetItemData>();
                auto id = d.itemId();
                presented = id.has_value();
                if (presented) {
                    // The id is part of the slot, so another item gets a new record instead of the
                    // old one's state: sh1#a gives way to sh1#b.
                    slot += "#" + *id;
                    contentView = d.content();
                    // Another item while one is shown: the first is dismissed.
                    if (state.wasPresented && state.presentedItem != id && state.onDismiss) im.callbacks.push_back(state.onDismiss);
                    state.presentedItem = id;
                }
                dismiss.action = d.clear;
                onDismiss = d.onDismiss;
            }
            // Shown in the last render and not in this one means dismissed, whatever closed it.
            // The action queued is the one stored last time, so this must come before the next two
            // lines overwrite it and wasPresented.
            if (state.wasPresented && !presented && state.onDismiss) im.callbacks.push_back(state.onDismiss);
            state.wasPresented = presented;
            state.onDismiss = onDismiss;
            if (!presented) {
                state.presentedItem.reset();
                break;
            }
            // With no edits, envWithEdits hands back the inherited environment itself, so a copy
            // is needed before changing it for the sheet.
            auto e = std::make_shared<Env>(*modEnv());
            e->set(typeKey<DismissKey>(), dismiss);
            e->navigation = nullptr;
            e->navigationScreen = -1;
            e->enabled = true;
            e->scrollContentBottomMargin = 0;
            e->scrollAnchorY.reset();
            // The layer kind in the plan makes adoptPlans open a layer for this child; the
            // modifier index leads it back to the sheet's dismiss action.
            ChildPlan s{slot, Role::sheet, mi, -1, contentView, e, fullScreen ? LayerKind::fullScreenCover : LayerKind::sheet, nullptr};
            plans.push_back(std::move(s));
            break;
        }
        case ModKind::alert: {
            auto& d = m.as<AlertData>();
            // An alert keeps no state here. While its binding is false nothing is planned, so the
            // records of its parts from an earlier render go unclaimed and are retired.
            if (!d.isPresented.get()) break;
            auto e = std::make_shared<Env>(*modEnv());
            Binding<bool> b = d.isPresented;
            e->set(typeKey<DismissKey>(), DismissAction{[b] { b.set(false); }});
            e->navigation = nullptr;
            e->enabled = true;
            // An alert stands apart from the screen that shows it: its texts
            // are in the primary colour and its buttons in the alert's own
            // style (tinted, a destructive one red), whatever the screen set.
            e->foreground = Color::primary;
            e->foregroundChosen = false;
            e->secondaryForeground.reset();
            e->buttonStyle = ButtonStyle::automatic;
            e->inList = e->inMenu = false;
            // An alert's title is a headline over a footnote message; both,
            // and a dialog's, are centred line by line.
            e->multilineAlignment = TextAlignment::center;
            auto titleEnv = std::make_shared<Env>(*e), messageEnv = std::make_shared<Env>(*e);
            titleEnv->font = Font::headline;
            messageEnv->font = Font::footnote;
            // The title has to be planned before the message and the actions: adoptPlans opens the
            // alert's layer on meeting it and puts the parts that follow in that layer.
            ChildPlan title{"at" + suffix, Role::alertTitle, mi, -1, d.title, d.dialog ? e : titleEnv,
                       d.dialog ? LayerKind::confirmationDialog : LayerKind::alert, &d};
            plans.push_back(std::move(title));
            if (d.message) child("am" + suffix, Role::alertMessage, *d.message, -1, d.dialog ? e : messageEnv);
            // A field among the actions is a bordered box, or it would not
            // read as a field on the alert's plain background.
            auto actionEnv = std::make_shared<Env>(*e);
            actionEnv->textFieldStyle = TextFieldStyle::roundedBorder;
            for (std::size_t j = 0; j < d.actions.size(); ++j)
                child("aa" + suffix + "." + std::to_string(j), Role::alertAction, d.actions[j], int(j), actionEnv);
            break;
        }
        case ModKind::fileImporter: {
            auto& d = m.as<FileImporterData>();
            if (d.isPresented.get()) {
                // This layer has no content record, so no child is planned and the layer goes
                // straight to the host, ahead of those adoptPlans adds for this record.
                auto l = std::make_unique<Layer>();
                l->kind = LayerKind::fileImporter;
                l->presenter = &r;
                l->modIndex = mi;
                l->importer = &d;
                Binding<bool> b = d.isPresented;
                l->dismiss = [b] { b.set(false); };
                im.layers.push_back(std::move(l));
            }
            break;
        }
        case ModKind::photosPickerSheet: {
            auto& d = m.as<PhotosPickerSheetData>();
            if (d.isPresented.get()) {
                auto l = std::make_unique<Layer>();
                l->kind = LayerKind::photosPicker;
                l->presenter = &r;
                l->modIndex = mi;
                l->photos = &d;
                Binding<bool> b = d.isPresented;
                l->dismiss = [b] { b.set(false); };
                im.layers.push_back(std::move(l));
            }
            break;
        }
        case ModKind::animation: {
            usedStates.push_back(stateKey);
            auto& d = m.as<AnimationData>();
            auto& state = r.modStates[stateKey];
            // A first render has no last value and so counts as no change. With 3 stored and 5
            // given the flag is set; the next render with 5 clears it.
            state.animationChanged = state.lastValue && !d.equals(*state.lastValue, d.value);
            animationMoved = animationMoved || state.animationChanged;
            state.animationStamp = im.stamp;
            state.lastValue = d.value;
            break;
        }
        case ModKind::onChange: {
            usedStates.push_back(stateKey);
            auto& d = m.as<ChangeData>();
            auto& state = r.modStates[stateKey];
            if (state.lastValue && !d.equals(*state.lastValue, d.value)) {
                auto action = d.action;
                auto oldValue = *state.lastValue;
                auto newValue = d.value;
                // The closure holds its own old and new values because lastValue is overwritten
                // just below. Going from 1 to 4 queues action(1, 4); a first render only stores
                // its value.
                im.callbacks.push_back([action, oldValue, newValue] { action(oldValue, newValue); });
            }
            state.lastValue = d.value;
            break;
        }
        case ModKind::task:
            usedStates.push_back(stateKey);
            // Only makes sure the entry exists; the loop at the end cancels its task when the
            // modifier goes.
            r.modStates[stateKey];
            break;
        case ModKind::timer: {
            usedStates.push_back(stateKey);
            auto& d = m.as<TimerData>();
            auto& state = r.modStates[stateKey];
            if (!state.timerAction) state.timerAction = std::make_shared<std::function<void()>>();
            // The box stays the same from rebuild to rebuild and only its content is replaced, so
            // a running timer calls the newest action without a restart.
            auto holder = state.timerAction;
            *holder = d.action;
            if (!state.timer) {
                // Held weakly, so the timer doesn't keep the action alive: once the state has let
                // go of the box, a late tick finds nothing to call.
                std::weak_ptr<std::function<void()>> weak = holder;
                state.timer = std::make_shared<RepeatingTimer>(d.interval, [weak] {
                    if (auto h = weak.lock(); h && *h) (*h)();
                });
            }
            break;
        }
        case ModKind::notification: {
            usedStates.push_back(stateKey);
            auto& d = m.as<NotificationData>();
            auto& state = r.modStates[stateKey];
            using Handler = std::function<void(const Notification&)>;
            if (!state.notificationAction) state.notificationAction = std::make_shared<Handler>();
            auto holder = state.notificationAction;
            *holder = d.action;
            if (!state.subscription.isActive()) {
                std::weak_ptr<Handler> weak = holder;
                state.subscription = NotificationCenter::defaultCenter().observe(d.name, [weak](const Notification& n) {
                    if (auto h = weak.lock(); h && *h) (*h)(n);
                });
            }
            break;
        }
        case ModKind::scrollGeometry:
        case ModKind::geometryChange:
            // Creates nothing; listing the key is enough to keep an entry stored under it from
            // being erased below.
            usedStates.push_back(stateKey);
            break;
        case ModKind::destination:
            // Registered with the navigation around this record; where there is none the modifier
            // does nothing.
            if (inherited_->navigation) inherited_->navigation->destinations.push_back(m.as<DestinationData>());
            break;
        default:
            break;
        }
    }
    // Has to follow the whole walk, when the used keys are complete. If a record had two tasks and
    // now has one, the entry with ordinal 1 is unused, so its task is cancelled and it is erased.
    for (auto it = r.modStates.begin(); it != r.modStates.end();) {
        if (std::find(usedStates.begin(), usedStates.end(), it->first) != usedStates.end()) {
            ++it;
            continue;
        }
        it->second.task.cancel();
        if (it->second.timer) it->second.timer->stop();
        // A sheet whose modifier goes while it is shown still reports its dismissal; the action is
        // queued before the erase destroys the state.
        if (it->second.wasPresented && it->second.onDismiss) im.callbacks.push_back(it->second.onDismiss);
        it = r.modStates.erase(it);
    }
}

} // namespace tundo::platform::ui::detail
