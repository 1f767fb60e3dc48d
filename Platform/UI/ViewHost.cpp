// Rendering: turning a new tree of views into the kept tree of records by
// identity, and the life cycle that follows from the differences.

#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/Kinds/Buttons.h"
#include "Platform/UI/Kinds/Component.h"
#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/Kinds/GeometryReader.h"
#include "Platform/UI/Kinds/Grid.h"
#include "Platform/UI/Kinds/Images.h"
#include "Platform/UI/Kinds/NavigationStack.h"
#include "Platform/UI/Kinds/ScrollView.h"
#include "Platform/UI/Kinds/Stacks.h"
#include "Platform/UI/Kinds/Text.h"
#include "Platform/Text/CaseMapping.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <unordered_map>

namespace tundo::platform::ui {

using namespace detail;

namespace {

std::vector<ViewHost*>& liveHosts() {
    static std::vector<ViewHost*> hosts;
    return hosts;
}

// Where each kept component instance lives, so that its environment members
// find their record by address.
struct ComponentRange {
    const char* end;
    Record* record;
};
std::map<const char*, ComponentRange>& componentRanges() {
    static std::map<const char*, ComponentRange> ranges;
    return ranges;
}

thread_local Record* gRenderingComponent = nullptr;
// Set while a change names the component it concerns.
thread_local bool gComponentChange = false;

// The record of the kept component instance whose storage holds `address`.
Record* componentAt(const void* address) {
    const char* a = static_cast<const char*>(address);
    auto& ranges = componentRanges();
    auto it = ranges.upper_bound(a);
    if (it == ranges.begin()) return nullptr;
    --it;
    return a < it->second.end ? it->second.record : nullptr;
}

void registerComponent(Record& r) {
    auto& data = r.data<ComponentData>();
    // The storage of the whole (most-derived) instance, wherever its
    // ComponentBase part sits in it.
    const char* begin = static_cast<const char*>(dynamic_cast<const void*>(r.component.get()));
    componentRanges()[begin] = ComponentRange{begin + data.size, &r};
}

void unregisterComponent(Record& r) {
    if (!r.component) return;
    const char* begin = static_cast<const char*>(dynamic_cast<const void*>(r.component.get()));
    auto it = componentRanges().find(begin);
    if (it != componentRanges().end() && it->second.record == &r) componentRanges().erase(it);
}

const void* componentType(const View& v) {
    if (v.node().kind != NodeKind::component) return nullptr;
    return nodeData<ComponentData>(v.node()).type;
}

bool sameType(const Record& r, const View& v) {
    if (r.kind() != v.node().kind) return false;
    if (r.kind() == NodeKind::component) return r.data<ComponentData>().type == componentType(v);
    return true;
}

std::vector<const Mod*> flattenMods(const View& v) {
    std::vector<const Mod*> out;
    for (const ModLink* l = v.modifiers().get(); l; l = l->inner.get()) out.push_back(&l->mod);
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<std::string> explicitIdOf(const View& v) {
    for (const ModLink* l = v.modifiers().get(); l; l = l->inner.get())
        if (l->mod.kind == ModKind::explicitId) return std::any_cast<const std::string&>(l->mod.data);
    return std::nullopt;
}

// Applies the environment edits of mods[from..] from the outermost in, so that
// inner settings win.
EnvPtr envWithEdits(const EnvPtr& base, const std::vector<const Mod*>& mods, std::size_t from) {
    bool any = false;
    for (std::size_t i = from; i < mods.size(); ++i)
        if (mods[i]->kind == ModKind::environment) any = true;
    if (!any) return base;
    auto env = std::make_shared<Env>(*base);
    for (std::size_t i = mods.size(); i-- > from;)
        if (mods[i]->kind == ModKind::environment) std::any_cast<const EnvEdit&>(mods[i]->data)(*env);
    return env;
}

// How many modifiers of each kind came before, per kind.
using ModOrdinals = std::array<int, std::size_t(ModKind::transition) + 1>;

struct ChildPlan {
    std::string slot;
    Role role = Role::content;
    int modIndex = -1;
    int itemIndex = -1;
    View view;
    EnvPtr env;
    // Starts a layer right before this child is rebuilt.
    std::optional<LayerKind> layer;
    const void* layerData = nullptr;
};

std::shared_ptr<ComponentBase> nearestComponent(Record* r) {
    for (; r; r = r->parent)
        if (r->component) return r->component;
    return nullptr;
}

} // namespace

// ---- hooks used by the public headers ----------------------------------------------

namespace detail {

void stateDidChange() {
    for (ViewHost* host : liveHosts()) host->invalidate();
}

void stateDidChange(const void* member) {
    Record* r = componentAt(member);
    if (r && r->host && HostAccess::impl(*r->host).rebuildsChangedComponentsAlone) {
        HostAccess::impl(*r->host).componentChanged(*r);
        return;
    }
    stateDidChange();
}

bool isRendering() { return gRenderingComponent != nullptr; }

void trackObservation(const void* key, const std::function<Subscription(std::function<void()>)>& subscribe) {
    Record* r = gRenderingComponent;
    if (!r || !r->observedKeys.insert(key).second) return;
    std::weak_ptr<Record*> recordAlive = r->alive;
    r->observations.push_back(subscribe([recordAlive] {
        if (auto live = recordAlive.lock(); live && *live) HostAccess::impl(*(*live)->host).componentChanged(**live);
    }));
}

const std::any* environmentEntry(const void* memberAddress, const void* key, bool& mounted) {
    const char* address = static_cast<const char*>(memberAddress);
    auto& ranges = componentRanges();
    auto it = ranges.upper_bound(address);
    mounted = false;
    if (it == ranges.begin()) return nullptr;
    --it;
    if (address >= it->second.end) return nullptr;
    mounted = true;
    const Record* r = it->second.record;
    return r->env ? r->env->find(key) : nullptr;
}

void missingEnvironmentObject(const char* typeName, bool mounted) {
    if (!mounted)
        throw std::logic_error(std::string("environment object ") + typeName +
                               " read by a view that is not shown (read it in body(), an action or a task)");
    throw std::logic_error(std::string("no environment object of type ") + typeName +
                           " here: an ancestor must provide it with .environmentObject(...)");
}

} // namespace detail

namespace {
std::atomic<double> mainScale{2.0};
}
double mainDisplayScale() { return mainScale.load(std::memory_order_relaxed); }
void setMainDisplayScale(double scale) {
    if (scale > 0 && std::isfinite(scale)) mainScale.store(scale, std::memory_order_relaxed);
}

LocaleKey::Value LocaleKey::defaultValue() { return Locale{Localizer::shared().currentLanguage()}; }

Signal<std::string>& accessibilityAnnouncements() {
    static Signal<std::string> signal;
    return signal;
}

void postAccessibilityAnnouncement(const std::string& message) { accessibilityAnnouncements().emit(message); }

void endEditing() {
    for (ViewHost* host : liveHosts()) host->endEditing();
}

// ---- the host -------------------------------------------------------------------------

ViewHost::ViewHost(View root, Size viewport)
    : impl_(std::make_unique<Impl>()), rootView_(std::move(root)), viewport_(viewport),
      measurer_(std::make_shared<FixedTextMeasurer>()), alive_(std::make_shared<ViewHost*>(this)) {
    impl_->host = this;
    OpenURLAction open;
    open.handler = [this](const std::string& url) { openedURLs_.push_back(url); };
    impl_->rootEnv.set(typeKey<OpenURLKey>(), open);
    ShareAction share;
    share.subjectHandler = [this](const std::vector<std::string>& items, const std::optional<std::string>& subject) {
        sharedItems_.insert(sharedItems_.end(), items.begin(), items.end());
        shares_.push_back(SharedContent{items, subject});
    };
    impl_->rootEnv.set(typeKey<ShareKey>(), share);
    liveHosts().push_back(this);
}

ViewHost::~ViewHost() {
    *alive_ = nullptr;
    std::erase(liveHosts(), this);
    if (impl_->root) impl_->unmount(std::move(impl_->root));
    impl_->callbacks.clear();
}

void ViewHost::setEnvironmentEntry(const void* key, std::any value) {
    impl_->rootEnv.set(key, std::move(value));
    invalidate();
}

void ViewHost::setRoot(View root) {
    rootView_ = std::move(root);
    invalidate();
}

void ViewHost::setViewport(Size size) {
    viewport_ = size;
    invalidate();
}

void ViewHost::setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    if (!measurer) throw std::invalid_argument("a host needs a text measurer");
    measurer_ = std::move(measurer);
    invalidate();
}

void ViewHost::invalidate() {
    if (!gComponentChange) impl_->fullRenderPending = true;
    // A change made inside withAnimation animates in the render it causes.
    if (const Animation* a = currentTransaction()) pendingTransaction_ = *a;
    dirty_ = true;
    if (scheduled_ || impl_->rendering || !hasMainLoop()) {
        if (impl_->rendering) impl_->needsAnotherRender = true;
        return;
    }
    scheduled_ = true;
    std::weak_ptr<ViewHost*> alive = alive_;
    mainLoop().post([alive] {
        auto live = alive.lock();
        if (!live || !*live) return;
        ViewHost* host = *live;
        host->scheduled_ = false;
        if (host->dirty_) host->render();
    });
}

std::uint64_t ViewHost::renderCount() const { return impl_->stamp; }

void ViewHost::endEditing() {
    impl_->endEditing();
    invalidate();
}

void ViewHost::render() {
    Impl& im = *impl_;
    if (im.rendering) {
        im.needsAnotherRender = true;
        return;
    }
    im.rendering = true;
    dirty_ = false;
    im.needsAnotherRender = false;
    ++im.stamp;
    try {
        std::uint64_t firstNew = im.nextSerial;
        im.transaction = std::exchange(pendingTransaction_, std::nullopt);
        bool alone = im.rebuildsChangedComponentsAlone && !im.fullRenderPending && im.root && !im.layers.empty();
        im.fullRenderPending = false;
        im.seenPreferredScheme.reset();
        bool fromRoot = false;
        if (!alone || !im.rebuildChangedComponents()) {
            fromRoot = true;
            im.changedComponents.clear();
            im.layers.clear();
            im.navigations.clear();
            auto rootLayer = std::make_unique<Layer>();
            rootLayer->kind = LayerKind::root;
            Layer* layer = rootLayer.get();
            im.layers.push_back(std::move(rootLayer));
            if (!im.root) im.root = im.makeRecord(nullptr, "root", Role::content, -1);
            im.root->layer = layer;
            layer->content = im.root.get();
            auto env = std::make_shared<Env>(im.rootEnv);
            if (im.windowScheme && !im.rootEnv.find(typeKey<ColorSchemeKey>())) env->set(typeKey<ColorSchemeKey>(), *im.windowScheme);
            im.hasUnbuiltRows = false;
            im.reconcile(*im.root, rootView_, env);
        }
        // A preference newly seen (or, from the root, gone) is the window's
        // from the next render, built from the root with it.
        if ((im.seenPreferredScheme || fromRoot) && im.seenPreferredScheme != im.windowScheme) {
            im.windowScheme = im.seenPreferredScheme;
            im.fullRenderPending = true;
            im.needsAnotherRender = true;
        }
        im.updateFocus();
        im.animator.beginLayout(hasMainLoop() ? mainLoop().now() : MainLoop::TimePoint{}, im.transaction, true, firstNew);
        im.lazyRowsMissing = false;
        im.layoutAll();
        im.updateAppearance();
        // Rows in view that were not built (estimates off, or a scroll):
        // the next render builds them; a few rounds at most.
        if (im.lazyRowsMissing && im.lazyCatchUps < 4) {
            ++im.lazyCatchUps;
            im.needsAnotherRender = true;
        } else {
            im.lazyCatchUps = 0;
        }
        im.transaction.reset();
    } catch (...) {
        im.abandonPass();
        throw;
    }
    if (im.endPass()) {
        dirty_ = true;
        invalidate();
    }
    scheduleAnimationFrame();
}

void ViewHost::scheduleAnimationFrame() {
    if (frameScheduled_ || !impl_->animator.running() || !hasMainLoop()) return;
    frameScheduled_ = true;
    std::weak_ptr<ViewHost*> alive = alive_;
    mainLoop().postAfter(detail::Animator::frameInterval, [alive] {
        auto live = alive.lock();
        if (!live || !*live) return;
        (*live)->animationFrame();
    });
}

void ViewHost::animationFrame() {
    frameScheduled_ = false;
    Impl& im = *impl_;
    if (im.rendering) return;
    if (dirty_) {
        // A render lays out anyway (and schedules the next frame).
        render();
        return;
    }
    // Only layout and painting: nothing is rebuilt while values move.
    im.rendering = true;
    ++im.stamp;
    try {
        im.animator.beginLayout(mainLoop().now(), std::nullopt, false, im.nextSerial);
        im.lazyRowsMissing = false;
        im.layoutAll();
        im.updateAppearance();
        if (im.lazyRowsMissing) im.needsAnotherRender = true;
    } catch (...) {
        im.abandonPass();
        throw;
    }
    if (im.endPass()) {
        dirty_ = true;
        invalidate();
    }
    scheduleAnimationFrame();
}

void ViewHost::setAnimationsEnabled(bool enabled) {
    impl_->animator.setEnabled(enabled);
    invalidate();
}

bool ViewHost::animationsEnabled() const { return impl_->animator.enabled(); }

bool ViewHost::isAnimating() const { return impl_->animator.running(); }

void ViewHost::finishAnimations() {
    impl_->animator.finishAll();
    invalidate();
}

// ---- rebuilding changed components alone ------------------------------------------------

void ViewHost::Impl::componentChanged(Record& r) {
    if (!rebuildsChangedComponentsAlone) {
        host->invalidate();
        return;
    }
    r.needsBody = true;
    changedComponents.push_back(r.alive);
    gComponentChange = true;
    host->invalidate();
    gComponentChange = false;
}

void ViewHost::Impl::fieldTextSet() {
    if (!host->dirty_) host->invalidate();
}

bool ViewHost::Impl::canRebuildAlone(const Record& r) const {
    // Layers and navigation bookkeeping are made by renders from the root.
    for (auto& l : layers)
        if (l->kind != LayerKind::root)
            for (const Record* p = l->presenter; p; p = p->parent)
                if (p == &r) return false;
    std::function<bool(const Record&)> plain = [&](const Record& x) {
        if (x.kind() == NodeKind::navigationStack ||
            ((x.kind() == NodeKind::menu || x.kind() == NodeKind::picker || x.kind() == NodeKind::datePicker) && x.menuOpen) ||
            (x.kind() == NodeKind::navigationLink && x.linkActive))
            return false;
        for (const Mod* m : x.mods)
            if (m->kind == ModKind::destinationFlag) return false;
        for (auto& c : x.children)
            if (!plain(*c)) return false;
        return true;
    };
    return plain(r);
}

bool ViewHost::Impl::rebuildChangedComponents() {
    auto changed = std::move(changedComponents);
    changedComponents.clear();
    auto depth = [](const Record* r) {
        int d = 0;
        for (; r; r = r->parent) ++d;
        return d;
    };
    std::vector<std::pair<int, std::weak_ptr<Record*>>> order;
    for (auto& w : changed)
        if (auto live = w.lock(); live && *live && (*live)->needsBody) {
            if (!canRebuildAlone(**live)) return false;
            order.emplace_back(depth(*live), w);
        }
    // Outermost first: rebuilding one rebuilds the changed ones inside it.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::size_t layerCount = layers.size();
    for (auto& [d, w] : order) {
        auto live = w.lock();
        if (!live || !*live || !(*live)->needsBody) continue;
        Record& r = **live;
        rebuildingAlone = &r;
        try {
            reconcile(r, r.view, r.inheritedEnv);
        } catch (...) {
            rebuildingAlone = nullptr;
            throw;
        }
        rebuildingAlone = nullptr;
        // It started presenting, or now holds what only a render from the
        // root sets up.
        if (layers.size() != layerCount || !canRebuildAlone(r)) return false;
    }
    return true;
}

// ---- removed views fade out ------------------------------------------------------------

const Animation* ViewHost::Impl::animationOf(const Record& r, const Animation* inherited) const {
    if (!animator.isRenderLayout()) return nullptr;
    const Animation* chosen = inherited;
    int ordinal = 0;
    // Outermost first, so the innermost changed one wins.
    for (auto it = r.mods.rbegin(); it != r.mods.rend(); ++it) {
        if ((*it)->kind != ModKind::animation) continue;
        ++ordinal;
    }
    for (int i = int(r.mods.size()) - 1, k = ordinal - 1; i >= 0; --i) {
        if (r.mods[std::size_t(i)]->kind != ModKind::animation) continue;
        auto st = r.modStates.find({ModKind::animation, k--});
        if (st != r.modStates.end() && st->second.animationChanged && st->second.animationStamp == stamp)
            chosen = &std::any_cast<const AnimationData&>(r.mods[std::size_t(i)]->data).animation;
    }
    return chosen;
}

void ViewHost::Impl::retire(std::unique_ptr<Record> r) {
    if (animator.enabled() && r->laidOut && r->displayed && !r->hiddenByModifier) {
        // The animation of this render as the removed view's parent sees it.
        std::vector<const Record*> chain;
        for (const Record* x = r->parent; x; x = x->parent) chain.push_back(x);
        const Animation* animation = transaction ? &*transaction : nullptr;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            int ordinal = 0;
            for (const Mod* m : (*it)->mods) {
                if (m->kind != ModKind::animation) continue;
                auto st = (*it)->modStates.find({ModKind::animation, ordinal++});
                if (st != (*it)->modStates.end() && st->second.animationChanged && st->second.animationStamp == stamp)
                    animation = &std::any_cast<const AnimationData&>(m->data).animation;
            }
        }
        const Transition* transition = r->modData<Transition>(ModKind::transition);
        if (animation && (!transition || *transition != Transition::identity) && r->parent) {
            // This render's navigation bookkeeping has been dropped: the
            // stacks inside draw their screens without their bars.
            std::function<void(Record&)> unhook = [&](Record& x) {
                x.navigation = nullptr;
                for (auto& c : x.children) unhook(*c);
            };
            unhook(*r);
            detail::Animator::Ghost ghost;
            ghost.parent = r->parent->serial;
            ghost.slot = r->slot;
            ghost.commands = drawRecordTree(*this, *r);
            for (auto& c : ghost.commands)
                if (c.bitmap) {
                    ghost.bitmaps.push_back(*c.bitmap);
                    c.bitmap = &ghost.bitmaps.back();
                }
            ghost.animation = *animation;
            ghost.start = hasMainLoop() ? mainLoop().now() : MainLoop::TimePoint{};
            animator.addGhost(std::move(ghost));
        }
    }
    unmount(std::move(r));
}

// ---- rebuilding ------------------------------------------------------------------------

std::unique_ptr<Record> ViewHost::Impl::makeRecord(Record* parent, std::string slot, Role role, int modIndex) {
    auto r = std::make_unique<Record>();
    r->parent = parent;
    r->host = host;
    r->serial = nextSerial++;
    r->slot = std::move(slot);
    r->role = role;
    r->modIndex = modIndex;
    bySerial[r->serial] = r.get();
    return r;
}

void ViewHost::Impl::unmount(std::unique_ptr<Record> r) {
    for (auto& c : r->children) unmount(std::move(c));
    r->children.clear();
    for (auto& [key, state] : r->modStates) {
        state.task.cancel();
        if (state.timer) state.timer->stop();
        state.subscription.reset();
    }
    r->imageTask.cancel();
    if (r->appeared) {
        for (const Mod* m : r->mods)
            if (m->kind == ModKind::onDisappear) callbacks.push_back(std::any_cast<const std::function<void()>&>(m->data));
    }
    r->observations.clear();
    unregisterComponent(*r);
    bySerial.erase(r->serial);
    animator.forget(r->serial);
    if (responder == r->serial) responder = 0;
    *r->alive = nullptr;
    // The view (and the component instance) may be needed by queued callbacks;
    // keep them alive until those ran.
    if (r->component) {
        auto keep = r->component;
        callbacks.push_back([keep] {});
    }
}

void ViewHost::Impl::teardown() {
    if (root) unmount(std::move(root));
    layers.clear();
    navigations.clear();
    auto pending = std::move(callbacks);
    callbacks.clear();
    for (auto& cb : pending) cb();
}

void ViewHost::Impl::reconcile(Record& r, const View& view, const EnvPtr& env) {
    // The instance the last view gave: a view value kept and given again (a
    // component's View input, rebuilt with that component alone) has been
    // moved into the kept instance already.
    const ComponentBase* lastSource = r.kind() == NodeKind::component ? r.data<ComponentData>().instance.get() : nullptr;
    // What it was, for telling whether its layout may have changed.
    const bool fresh = r.stamp == 0;
    View before = r.view;
    EnvPtr envBefore = r.env;
    std::string textBefore;
    bool animationMoved = false;
    bool childrenMoved = false;
    r.view = view;
    r.inheritedEnv = env;
    r.stamp = stamp;
    r.mods = flattenMods(view);
    r.env = envWithEdits(env, r.mods, 0);
    if (r.env->colorSchemePreferred && !env->colorSchemePreferred && !seenPreferredScheme) seenPreferredScheme = r.env->colorScheme;
    r.navigation = nullptr;
    if (!r.layer && r.parent) r.layer = r.parent->layer;
    const Node& node = view.node();
    if (node.kind == NodeKind::text) {
        textBefore = std::move(r.resolvedText);
        r.resolvedText.clear();
        for (const TextRun& run : r.data<TextData>().runs) r.resolvedText += run.text.resolve();
        // By the Unicode rules: accented letters change case too.
        if (r.env->textCase != TextCase::none)
            r.resolvedText = r.env->textCase == TextCase::uppercase ? uppercasedText(r.resolvedText) : lowercasedText(r.resolvedText);
    }

    std::vector<ChildPlan> plans;
    auto content = [&](std::string slot, const View& v, EnvPtr e = nullptr) {
        plans.push_back(ChildPlan{std::move(slot), Role::content, -1, -1, v, e ? e : r.env, std::nullopt, nullptr});
    };

    switch (node.kind) {
    case NodeKind::component: {
        auto& data = r.data<ComponentData>();
        if (!r.component) {
            r.component = data.instance;
            if (ComponentAccess::isMounted(*r.component)) {
                // The same view value is already shown elsewhere.
                r.component = data.clone ? data.clone(*data.instance) : nullptr;
                if (!r.component)
                    throw std::logic_error(std::string("view ") + data.name + " is shown twice but cannot be copied");
            }
            ComponentAccess::setSelf(*r.component, r.component);
            registerComponent(r);
        } else if (r.component != data.instance && rebuildingAlone != &r && data.instance.get() != lastSource) {
            data.assign(*r.component, *data.instance, ComponentAccess::isMounted(*data.instance));
        }
        r.needsBody = false;
        r.observations.clear();
        r.observedKeys.clear();
        Record* previous = gRenderingComponent;
        gRenderingComponent = &r;
        View body;
        try {
            body = r.component->body();
        } catch (...) {
            gRenderingComponent = previous;
            throw;
        }
        gRenderingComponent = previous;
        content("body", body);
        break;
    }
    case NodeKind::forEach: {
        std::size_t count = node.ids.size();
        // Rows made on demand belong to the component whose body made the
        // ForEach: what they observe redraws it.
        const auto* rows = nodeDataIf<RowBuilder>(node);
        Record* owner = &r;
        while (owner && !owner->component) owner = owner->parent;
        auto rowAt = [&](std::size_t i) {
            if (!rows) return node.children[i];
            Record* previous = gRenderingComponent;
            gRenderingComponent = owner;
            View v;
            try {
                v = (*rows)(i);
            } catch (...) {
                gRenderingComponent = previous;
                throw;
            }
            gRenderingComponent = previous;
            return v;
        };
        std::size_t first = 0, last = count;
        r.lazyWindowed = lazyWindow(r, first, last);
        r.lazyFirst = first;
        r.lazyLast = last;
        r.lazyCount = count;
        if (first > 0 || last < count) hasUnbuiltRows = true;
        for (std::size_t i = first; i < last; ++i) {
            int n = node.ids.repeat(i);
            std::string id = "#" + node.ids[i];
            if (n) id += "~" + std::to_string(n);
            content(std::move(id), rowAt(i));
        }
        break;
    }
    case NodeKind::section: {
        // In a list or form a section's header and footer are captions over
        // and under its rows, not rows: small and secondary, unless they say otherwise.
        EnvPtr caption;
        if (r.env->inList) {
            auto e = std::make_shared<Env>(*r.env);
            e->font = Font::footnote;
            e->foreground = Color::secondary;
            caption = e;
        }
        content("h", node.children[0], caption);
        content("f", node.children[1], caption);
        for (std::size_t i = 2; i < node.children.size(); ++i) content(std::to_string(i - 2), node.children[i]);
        break;
    }
    case NodeKind::list:
    case NodeKind::form: {
        auto e = std::make_shared<Env>(*r.env);
        e->inList = true;
        // Lists and forms alike are inset-grouped unless a style says otherwise,
        // as on the phone the screens are written for.
        if (e->listStyle == ListStyle::automatic) e->listStyle = ListStyle::insetGrouped;
        r.env = e;
        for (std::size_t i = 0; i < node.children.size(); ++i) content(std::to_string(i), node.children[i]);
        break;
    }
    case NodeKind::scrollViewReader: {
        std::weak_ptr<Record*> alive = r.alive;
        ViewHost* h = host;
        ScrollViewProxy proxy;
        proxy.scrollToId = [alive, h](const std::string& id, std::optional<UnitPoint> anchor) {
            auto live = alive.lock();
            if (!live || !*live) return;
            (*live)->pendingScrollTargets.push_back(id);
            (*live)->pendingScrollAnchors.push_back(anchor);
            h->invalidate();
        };
        content("c", r.data<ReaderData>().content(proxy));
        break;
    }
    case NodeKind::geometryReader: {
        Size size = r.geometrySize ? *r.geometrySize : host->viewport();
        GeometryProxy proxy{size, Rect{r.frame.x, r.frame.y, size.width, size.height}};
        r.geometrySize = size;
        content("c", r.data<GeometryData>().content(proxy));
        break;
    }
    case NodeKind::asyncImage:
        content("c", r.data<AsyncImageData>().content(r.imagePhase));
        break;
    case NodeKind::navigationStack:
        break;  // below
    case NodeKind::button:
    case NodeKind::navigationLink:
    case NodeKind::link:
    case NodeKind::shareLink: {
        // A bordered button of a small size has a smaller label, unless a
        // font was chosen for it.
        const Env& be = *r.env;
        EnvPtr label;
        if ((be.buttonStyle == ButtonStyle::bordered || be.buttonStyle == ButtonStyle::borderedProminent) && !be.fontChosen &&
            (be.controlSize == ControlSize::small || be.controlSize == ControlSize::mini)) {
            auto e = std::make_shared<Env>(be);
            e->font = be.controlSize == ControlSize::small ? Font::subheadline : Font::footnote;
            label = e;
        }
        content("l", node.children[0], label);
        break;
    }
    case NodeKind::toggle:
    case NodeKind::stepper:
    case NodeKind::photosPicker:
    case NodeKind::progress:
        content("l", node.children[0]);
        break;
    case NodeKind::picker:
        content("l", node.children[0]);
        for (std::size_t i = 1; i < node.children.size(); ++i) content("o" + std::to_string(i - 1), node.children[i]);
        break;
    case NodeKind::datePicker: {
        content("l", node.children[0]);
        if (r.menuOpen) {
            auto rows = datePickerStepRows(r.data<DatePickerData>());
            for (std::size_t i = 0; i < rows.size(); ++i) content("o" + std::to_string(i), rows[i]);
        }
        break;
    }
    case NodeKind::menu: {
        auto e = std::make_shared<Env>(*r.env);
        e->inMenu = true;
        content("l", node.children[0]);
        for (std::size_t i = 1; i < node.children.size(); ++i) content("m" + std::to_string(i - 1), node.children[i], e);
        break;
    }
    default:
        for (std::size_t i = 0; i < node.children.size(); ++i) content(std::to_string(i), node.children[i]);
        break;
    }

    // Modifier children, stateful modifiers and registrations.
    ModOrdinals ordinals{};
    std::vector<std::pair<ModKind, int>> usedStates;
    for (std::size_t i = 0; i < r.mods.size(); ++i) {
        const Mod& m = *r.mods[i];
        int ordinal = ordinals[std::size_t(m.kind)]++;
        auto stateKey = std::pair{m.kind, ordinal};
        int mi = int(i);
        auto modEnv = [&] { return envWithEdits(env, r.mods, i + 1); };
        auto child = [&](std::string slot, Role role, const View& v, int item = -1, EnvPtr e = nullptr) {
            plans.push_back(ChildPlan{std::move(slot), role, mi, item, v, e ? e : modEnv(), std::nullopt, nullptr});
        };
        std::string suffix = std::to_string(i);
        switch (m.kind) {
        case ModKind::background:
            child("bg" + suffix, Role::background, std::any_cast<const BackgroundData&>(m.data).content);
            break;
        case ModKind::overlay:
            child("ov" + suffix, Role::overlay, std::any_cast<const BackgroundData&>(m.data).content);
            break;
        case ModKind::safeAreaInset:
            // Over the content, as an overlay is: drawn and hit after it.
            child("si" + suffix, Role::overlay, std::any_cast<const SafeAreaInsetData&>(m.data).content);
            break;
        case ModKind::listRowBackground:
            child("rb" + suffix, Role::rowBackground, std::any_cast<const BackgroundData&>(m.data).content);
            break;
        case ModKind::toolbar: {
            auto& items = std::any_cast<const ToolbarData&>(m.data).items;
            for (std::size_t j = 0; j < items.size(); ++j)
                child("tb" + suffix + "." + std::to_string(j), Role::toolbarItem, items[j].content, int(j));
            break;
        }
        case ModKind::swipeActions: {
            auto& d = std::any_cast<const SwipeData&>(m.data);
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
                auto& d = std::any_cast<const SheetData&>(m.data);
                presented = d.isPresented.get();
                if (presented) contentView = d.content();
                Binding<bool> b = d.isPresented;
                dismiss.action = [b] { b.set(false); };
                fullScreen = d.fullScreen;
                onDismiss = d.onDismiss;
            } else {
                auto& d = std::any_cast<const SheetItemData&>(m.data);
                auto id = d.itemId();
                presented = id.has_value();
                if (presented) {
                    slot += "#" + *id;
                    contentView = d.content();
                    // Another item while one is shown: the first is dismissed.
                    if (state.wasPresented && state.presentedItem != id && state.onDismiss) callbacks.push_back(state.onDismiss);
                    state.presentedItem = id;
                }
                dismiss.action = d.clear;
                onDismiss = d.onDismiss;
            }
            if (state.wasPresented && !presented && state.onDismiss) callbacks.push_back(state.onDismiss);
            state.wasPresented = presented;
            state.onDismiss = onDismiss;
            if (!presented) {
                state.presentedItem.reset();
                break;
            }
            auto e = std::make_shared<Env>(*modEnv());
            e->set(typeKey<DismissKey>(), dismiss);
            e->navigation = nullptr;
            e->navigationScreen = -1;
            e->enabled = true;
            e->scrollContentBottomMargin = 0;
            ChildPlan s{slot, Role::sheet, mi, -1, contentView, e, fullScreen ? LayerKind::fullScreenCover : LayerKind::sheet, nullptr};
            plans.push_back(std::move(s));
            break;
        }
        case ModKind::alert: {
            auto& d = std::any_cast<const AlertData&>(m.data);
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
            auto& d = std::any_cast<const FileImporterData&>(m.data);
            if (d.isPresented.get()) {
                auto l = std::make_unique<Layer>();
                l->kind = LayerKind::fileImporter;
                l->presenter = &r;
                l->modIndex = mi;
                l->importer = &d;
                Binding<bool> b = d.isPresented;
                l->dismiss = [b] { b.set(false); };
                layers.push_back(std::move(l));
            }
            break;
        }
        case ModKind::photosPickerSheet: {
            auto& d = std::any_cast<const PhotosPickerSheetData&>(m.data);
            if (d.isPresented.get()) {
                auto l = std::make_unique<Layer>();
                l->kind = LayerKind::photosPicker;
                l->presenter = &r;
                l->modIndex = mi;
                l->photos = &d;
                Binding<bool> b = d.isPresented;
                l->dismiss = [b] { b.set(false); };
                layers.push_back(std::move(l));
            }
            break;
        }
        case ModKind::animation: {
            usedStates.push_back(stateKey);
            auto& d = std::any_cast<const AnimationData&>(m.data);
            auto& state = r.modStates[stateKey];
            state.animationChanged = state.lastValue && !d.equals(*state.lastValue, d.value);
            animationMoved = animationMoved || state.animationChanged;
            state.animationStamp = stamp;
            state.lastValue = d.value;
            break;
        }
        case ModKind::onChange: {
            usedStates.push_back(stateKey);
            auto& d = std::any_cast<const ChangeData&>(m.data);
            auto& state = r.modStates[stateKey];
            if (state.lastValue && !d.equals(*state.lastValue, d.value)) {
                auto action = d.action;
                auto oldValue = *state.lastValue;
                auto newValue = d.value;
                callbacks.push_back([action, oldValue, newValue] { action(oldValue, newValue); });
            }
            state.lastValue = d.value;
            break;
        }
        case ModKind::task:
            usedStates.push_back(stateKey);
            r.modStates[stateKey];
            break;
        case ModKind::timer: {
            usedStates.push_back(stateKey);
            auto& d = std::any_cast<const TimerData&>(m.data);
            auto& state = r.modStates[stateKey];
            auto holder = state.lastValue ? std::any_cast<std::shared_ptr<std::function<void()>>>(*state.lastValue)
                                          : std::make_shared<std::function<void()>>();
            *holder = d.action;
            if (!state.timer) {
                std::weak_ptr<std::function<void()>> weak = holder;
                state.timer = std::make_shared<RepeatingTimer>(d.interval, [weak] {
                    if (auto h = weak.lock(); h && *h) (*h)();
                });
            }
            state.lastValue = holder;
            break;
        }
        case ModKind::notification: {
            usedStates.push_back(stateKey);
            auto& d = std::any_cast<const NotificationData&>(m.data);
            auto& state = r.modStates[stateKey];
            using Handler = std::function<void(const Notification&)>;
            auto holder = state.lastValue ? std::any_cast<std::shared_ptr<Handler>>(*state.lastValue) : std::make_shared<Handler>();
            *holder = d.action;
            if (!state.subscription.isActive()) {
                std::weak_ptr<Handler> weak = holder;
                state.subscription = NotificationCenter::defaultCenter().observe(d.name, [weak](const Notification& n) {
                    if (auto h = weak.lock(); h && *h) (*h)(n);
                });
            }
            state.lastValue = holder;
            break;
        }
        case ModKind::scrollGeometry:
        case ModKind::geometryChange:
            usedStates.push_back(stateKey);
            break;
        case ModKind::destination:
            if (env->navigation) env->navigation->destinations.push_back(std::any_cast<const DestinationData&>(m.data));
            break;
        default:
            break;
        }
    }
    for (auto it = r.modStates.begin(); it != r.modStates.end();) {
        if (std::find(usedStates.begin(), usedStates.end(), it->first) != usedStates.end()) {
            ++it;
            continue;
        }
        it->second.task.cancel();
        if (it->second.timer) it->second.timer->stop();
        if (it->second.wasPresented && it->second.onDismiss) callbacks.push_back(it->second.onDismiss);
        it = r.modStates.erase(it);
    }
    if (keepsLayoutOfUnchangedRecords) {
        if (animationMoved) layoutChanged(r);
        compareLayout(r, fresh, before, envBefore.get(), textBefore);
    }
    compareDrawing(r, fresh, before, envBefore.get(), textBefore);

    // Match the plans against the kept children: mostly the same slots in
    // the same order, else by slot.
    std::vector<std::unique_ptr<Record>> kept = std::move(r.children);
    r.children.clear();
    r.children.reserve(plans.size());
    std::size_t cursor = 0;
    std::map<std::string, std::unique_ptr<Record>> old;
    bool indexed = false;
    auto takeKept = [&](const std::string& slot) -> std::unique_ptr<Record> {
        if (!indexed && cursor < kept.size() && kept[cursor]->slot == slot) return std::move(kept[cursor++]);
        if (!indexed) {
            for (std::size_t i = cursor; i < kept.size(); ++i) old[kept[i]->slot] = std::move(kept[i]);
            kept.clear();
            indexed = true;
        }
        auto it = old.find(slot);
        if (it == old.end()) return nullptr;
        auto found = std::move(it->second);
        old.erase(it);
        return found;
    };

    auto adopt = [&](const std::string& slotBase, Role role, int modIndex, const View& v) -> Record& {
        std::string slot = slotBase;
        if (auto id = explicitIdOf(v)) slot += "@" + *id;
        std::unique_ptr<Record> child = takeKept(slot);
        // Out of order, or in another role: the parent lays out anew.
        if (indexed || (child && (child->role != role || child->modIndex != modIndex))) childrenMoved = true;
        if (child && !sameType(*child, v)) {
            retire(std::move(child));
            child = nullptr;
        }
        if (!child) child = makeRecord(&r, slot, role, modIndex);
        child->role = role;
        child->modIndex = modIndex;
        r.children.push_back(std::move(child));
        return *r.children.back();
    };

    Layer* alertLayer = nullptr;
    Layer* menuLayer = nullptr;
    // A menu, a picker of the menu style showing its choices, or a date
    // picker showing its steps.
    if ((node.kind == NodeKind::menu || (node.kind == NodeKind::picker && pickerOpensMenu(r)) || node.kind == NodeKind::datePicker) &&
        r.menuOpen) {
        auto l = std::make_unique<Layer>();
        l->kind = LayerKind::menu;
        l->presenter = &r;
        std::weak_ptr<Record*> alive = r.alive;
        ViewHost* h = host;
        l->dismiss = [alive, h] {
            if (auto live = alive.lock(); live && *live) (*live)->menuOpen = false;
            h->invalidate();
        };
        menuLayer = l.get();
        layers.push_back(std::move(l));
    }
    for (auto& s : plans) {
        Record& c = adopt(s.slot, s.role, s.modIndex, s.view);
        c.itemIndex = s.itemIndex;
        c.layer = r.layer;
        if (menuLayer && s.role == Role::content && s.slot != "l") c.layer = menuLayer;
        if (s.layer) {
            auto l = std::make_unique<Layer>();
            l->kind = *s.layer;
            l->presenter = &r;
            l->modIndex = s.modIndex;
            if (*s.layer == LayerKind::alert || *s.layer == LayerKind::confirmationDialog) {
                l->alert = static_cast<const AlertData*>(s.layerData);
                Binding<bool> b = l->alert->isPresented;
                l->dismiss = [b] { b.set(false); };
                alertLayer = l.get();
            } else {
                l->content = &c;
                const Mod& m = *r.mods[s.modIndex];
                if (m.kind == ModKind::sheet) {
                    Binding<bool> b = std::any_cast<const SheetData&>(m.data).isPresented;
                    l->dismiss = [b] { b.set(false); };
                } else {
                    l->dismiss = std::any_cast<const SheetItemData&>(m.data).clear;
                }
                alertLayer = nullptr;
            }
            c.layer = l.get();
            layers.push_back(std::move(l));
        } else if (alertLayer && (s.role == Role::alertMessage || s.role == Role::alertAction)) {
            c.layer = alertLayer;
        }
        if (s.role == Role::alertTitle) c.layer = alertLayer;
        reconcile(c, s.view, s.env);
    }

    if (node.kind == NodeKind::navigationStack) {
        auto ctxOwner = std::make_unique<NavigationContext>();
        NavigationContext* ctx = ctxOwner.get();
        navigations.push_back(std::move(ctxOwner));
        ctx->stack = &r;
        r.navigation = ctx;
        auto& data = r.data<NavigationStackData>();
        std::weak_ptr<Record*> stackAlive = r.alive;
        ViewHost* h = host;
        struct FlagRequest {
            int screen;
            Binding<bool> flag;
            std::function<View()> build;
            std::string slot;
        };
        std::vector<FlagRequest> flagRequests;

        auto buildScreen = [&](const std::string& slot, const View& v, NavigationContext::ScreenInfo info, DismissAction dismiss) {
            auto e = std::make_shared<Env>(*r.env);
            e->navigation = ctx;
            e->navigationScreen = int(ctx->screens.size());
            if (dismiss.action) e->set(typeKey<DismissKey>(), dismiss);
            Record& c = adopt(slot, Role::screen, -1, v);
            c.layer = r.layer;
            ctx->screens.push_back(&c);
            ctx->infos.push_back(info);
            reconcile(c, v, e);
            // Boolean destinations declared in this screen, and the in-place
            // destinations of its tapped links, go right above it.
            struct Flag {
                const Record* owner;
                Binding<bool> isPresented;
                std::function<View()> build;
            };
            std::vector<Flag> flags;
            std::function<void(const Record&)> collect = [&](const Record& x) {
                if (x.kind() == NodeKind::navigationStack && &x != &r) return;
                for (const Mod* m : x.mods)
                    if (m->kind == ModKind::destinationFlag) {
                        auto& f = std::any_cast<const DestinationFlagData&>(m->data);
                        flags.push_back({&x, f.isPresented, f.build});
                    }
                if (x.kind() == NodeKind::navigationLink && x.linkActive)
                    if (const auto& destination = x.data<NavigationLinkData>().destination) {
                        std::weak_ptr<Record*> linkAlive = x.alive;
                        Binding<bool> active([linkAlive] {
                                                 auto live = linkAlive.lock();
                                                 return live && *live && (*live)->linkActive;
                                             },
                                             [linkAlive, h](const bool& on) {
                                                 if (auto live = linkAlive.lock(); live && *live) (*live)->linkActive = on;
                                                 h->invalidate();
                                             });
                        View v = *destination;
                        flags.push_back({&x, active, [v] { return v; }});
                    }
                for (auto& ch : x.children)
                    if (ch->role != Role::sheet && ch->role != Role::screen) collect(*ch);
            };
            collect(c);
            // Numbered per owner, presented or not, so that one showing up
            // does not renumber (and rebuild) another.
            std::map<const Record*, int> ordinals;
            for (auto& f : flags) {
                int n = ordinals[f.owner]++;
                if (f.isPresented.get())
                    flagRequests.push_back({int(ctx->screens.size()) - 1, f.isPresented, f.build,
                                            "f" + std::to_string(f.owner->serial) + "." + std::to_string(n)});
            }
        };

        std::function<void(int)> flagsAbove = [&](int screen) {
            for (std::size_t k = 0; k < flagRequests.size(); ++k) {
                if (flagRequests[k].screen != screen) continue;
                auto req = flagRequests[k];
                flagRequests[k].screen = -2;
                NavigationContext::ScreenInfo info;
                info.kind = NavigationContext::ScreenInfo::Kind::flag;
                info.flag = req.flag;
                Binding<bool> flag = req.flag;
                buildScreen(req.slot, req.build(), info, DismissAction{[flag] { flag.set(false); }});
                flagsAbove(int(ctx->screens.size()) - 1);
            }
        };

        buildScreen("root", node.children[0], {}, {});
        flagsAbove(0);
        std::size_t count = data.path ? data.path->count() : r.ownPath.size();
        if (r.pathIds.size() > count) r.pathIds.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::any value = data.path ? data.path->element(i) : r.ownPath[i];
            bool same = i < r.pathIds.size() &&
                        (data.path ? data.path->elementEquals(i, r.pathIds[i].first) : true);
            if (!same) {
                r.pathIds.resize(i);
                r.pathIds.emplace_back(value, r.nextPathId++);
            } else {
                r.pathIds[i].first = value;
            }
            View screen;
            for (auto& d : ctx->destinations)
                if (d.type == std::type_index(value.type())) {
                    screen = d.build(value);
                    break;
                }
            NavigationContext::ScreenInfo info;
            info.kind = NavigationContext::ScreenInfo::Kind::path;
            info.pathIndex = i;
            auto access = data.path;
            DismissAction dismiss{[access, i, stackAlive, h] {
                if (access) {
                    access->truncate(i);
                } else if (auto live = stackAlive.lock(); live && *live) {
                    if ((*live)->ownPath.size() > i) (*live)->ownPath.resize(i);
                    h->invalidate();
                }
            }};
            buildScreen("p" + std::to_string(r.pathIds[i].second), screen, info, dismiss);
            flagsAbove(int(ctx->screens.size()) - 1);
        }
    }

    for (std::size_t i = cursor; i < kept.size(); ++i) old[kept[i]->slot] = std::move(kept[i]);
    if (!old.empty()) childrenMoved = true;
    for (auto& [slot, rec] : old) retire(std::move(rec));
    if (childrenMoved && keepsLayoutOfUnchangedRecords) layoutChanged(r);
    if (childrenMoved) drawChanged(r);
}

// ---- lazy rows --------------------------------------------------------------------------

double detail::estimatedRowExtent(const Record& forEach) {
    if (!forEach.rowSizes.empty()) return forEach.rowAlongSum / double(forEach.rowSizes.size());
    // The rows of a section new to a ForEach of sections: like those of the
    // sections built beside it (a new section's ForEach knows none yet).
    if (const Record* section = forEach.parent; section && section->kind() == NodeKind::section && section->parent &&
                                                section->parent->kind() == NodeKind::forEach) {
        double sum = 0;
        std::size_t n = 0;
        for (auto& sibling : section->parent->children)
            for (auto& c : sibling->children)
                if (c.get() != &forEach && c->kind() == NodeKind::forEach && !c->rowSizes.empty()) {
                    sum += c->rowAlongSum;
                    n += c->rowSizes.size();
                }
        if (n) return sum / double(n);
    }
    // Rows that are not one record each: what the built ones took.
    if (forEach.lazyLast > forEach.lazyFirst && forEach.builtEnd > forEach.builtStart)
        return (forEach.builtEnd - forEach.builtStart) / double(forEach.lazyLast - forEach.lazyFirst);
    return 44;
}

const Record::RowLines& detail::rowLines(const Record& forEach, bool vertical, double spacing, std::size_t across, std::size_t lead) {
    auto& lines = const_cast<Record&>(forEach).rowLines;
    const auto& ids = forEach.node().ids;
    const double estimate = estimatedRowExtent(forEach);
    across = std::max<std::size_t>(1, across);
    lead %= across;
    if (lines.across == across && lines.lead == lead && lines.version == forEach.rowSizesVersion && lines.estimate == estimate &&
        lines.spacing == spacing && lines.vertical == vertical && lines.ids == ids)
        return lines;
    lines.ids = ids;
    lines.across = across;
    lines.lead = lead;
    lines.version = forEach.rowSizesVersion;
    lines.estimate = estimate;
    lines.spacing = spacing;
    lines.vertical = vertical;
    lines.ends.clear();
    lines.widest.clear();
    double pos = 0;
    for (std::size_t k = 0, i = 0; i < ids.size(); i = lines.lineStart(++k)) {
        double line = 0, cross = 0;
        for (std::size_t j = i; j < std::min(ids.size(), lines.lineStart(k + 1)); ++j) {
            double e = estimate;
            if (auto it = forEach.rowSizes.find(ids[j]); it != forEach.rowSizes.end()) {
                e = vertical ? it->second.height : it->second.width;
                cross = std::max(cross, vertical ? it->second.width : it->second.height);
            }
            line = std::max(line, e);
        }
        pos += line + spacing;
        lines.ends.push_back(pos);
        lines.widest.push_back(cross);
    }
    return lines;
}

namespace {

bool isListKind(NodeKind k) { return k == NodeKind::list || k == NodeKind::form; }

// What a built row of a ForEach took along the axis: its size when last laid
// out, else an estimate of what it holds (a section: its rows).
double builtRowExtentGuess(const Record& forEach, const Record& row) {
    std::string_view id = row.slot;
    if (id.size() > 1 && id[0] == '#') {
        if (auto it = forEach.rowSizes.find(std::string(id.substr(1))); it != forEach.rowSizes.end()) return it->second.height;
    }
    if (row.kind() != NodeKind::section) return estimatedRowExtent(forEach);
    double e = 44;  // the header
    for (auto& c : row.children) {
        if (c->role != Role::content || c->slot == "h" || c->slot == "f") continue;
        e += c->kind() == NodeKind::forEach ? double(c->node().ids.size()) * estimatedRowExtent(*c) : 44;
    }
    return e;
}

} // namespace

bool ViewHost::Impl::lazyWindow(const Record& r, std::size_t& first, std::size_t& last) const {
    if (buildAllRows || !r.parent || r.role != Role::content || !r.mods.empty()) return false;
    // A group adds nothing to layout: its rows are its container's.
    const Record* parent = r.parent;
    bool alone = parent->node().children.size() == 1;
    while (parent->kind() == NodeKind::group && parent->role == Role::content && parent->mods.empty() && parent->parent) {
        parent = parent->parent;
        alone = alone && parent->node().children.size() == 1;
    }
    if (parent->kind() == NodeKind::group) return false;
    NodeKind pk = parent->kind();
    // A list or form scrolls its own rows: directly, in a section, or in a
    // section that is a row of a ForEach of sections.
    const Record* list = nullptr;
    const Record* sections = nullptr;
    if (isListKind(pk)) {
        list = parent;
    } else if (pk == NodeKind::section && parent->role == Role::content && parent->parent) {
        const Record* above = parent->parent;
        if (above->kind() == NodeKind::forEach && above->role == Role::content && above->mods.empty() && above->parent) {
            sections = above;
            above = above->parent;
        }
        if (isListKind(above->kind())) list = above;
    }
    const bool grid = pk == NodeKind::lazyVGrid;
    // A grid places its cells in rows by their position: a ForEach beside
    // other cells is windowed in its rows of cells, the first of which it may
    // share with the cells before it (built, as are those after it). With
    // another ForEach beside it, where its cells fall is not known.
    std::size_t cellsBefore = 0;
    if (grid && !alone) {
        if (r.parent != parent) return false;
        for (const View& v : parent->node().children)
            if (v.node().kind == NodeKind::forEach && &v.node() != &r.node()) return false;
        std::vector<Record*> flat;
        for (auto& c : parent->children) {
            if (c.get() == &r) break;
            layoutChild(*parent, c.get(), flat);
        }
        cellsBefore = flat.size();
    }
    if (pk != NodeKind::lazyVStack && pk != NodeKind::lazyHStack && !grid && !list) return false;
    bool vertical = pk != NodeKind::lazyHStack;
    const Record* scroll = list;
    for (const Record* x = list ? list : parent->parent; x; x = x->parent) {
        NodeKind k = x->kind();
        // A pending scroll to an id needs every row where it really is.
        if (k == NodeKind::scrollViewReader && !x->pendingScrollTargets.empty()) return false;
        if (scroll) continue;
        if (k == NodeKind::scrollView) scroll = x;
        else if (isListKind(k) || isLazyContainer(k)) return false;
    }
    if (!scroll) return false;
    if (!list) {
        Axis axes = scroll->data<ScrollData>().axes;
        if (!(unsigned(axes) & unsigned(vertical ? Axis::vertical : Axis::horizontal))) return false;
    }
    const Node& node = r.node();
    std::size_t count = node.ids.size();
    double extent = scroll->laidOut ? (vertical ? scroll->contentFrame.height : scroll->contentFrame.width)
                                    : (vertical ? host->viewport().height : host->viewport().width);
    double offset = vertical ? scroll->scrollOffset.y : scroll->scrollOffset.x;
    double start = r.offsetInScroll ? *r.offsetInScroll : parent->offsetInScroll.value_or(0);
    if (!r.offsetInScroll && sections) {
        // A section never laid out: after what the sections built before it
        // take (they are its ForEach's children so far, itself the last).
        start = sections->offsetInScroll.value_or(0);
        const auto& ids = sections->node().ids;
        double estimate = estimatedRowExtent(*sections);
        for (std::size_t i = 0; i < sections->lazyFirst && i < ids.size(); ++i) {
            auto it = sections->rowSizes.find(ids[i]);
            start += it == sections->rowSizes.end() ? estimate : it->second.height;
        }
        for (std::size_t i = 0; i + 1 < sections->children.size(); ++i)
            start += builtRowExtentGuess(*sections, *sections->children[i]);
        start += 44;  // its header
    }
    double margin = extent / 2;
    double from = offset - margin - start;
    double to = offset + extent + margin - start;
    double spacing = list ? 0 : 8;
    std::size_t across = 1;
    if (grid) {
        const auto& d = parent->data<GridData>();
        spacing = d.options.spacing.value_or(8);
        across = r.lazyAcross;
        if (!across) {
            double columnSpacing = 0;
            double width = scroll->laidOut ? scroll->contentFrame.width : host->viewport().width;
            across = gridColumnWidths(d, width, columnSpacing).size();
        }
        across = std::max<std::size_t>(1, across);
    } else if (!list) {
        spacing = parent->data<StackData>().spacing.value_or(8);
    }
    // Line by line (in a grid a row of cells, as tall as its tallest): the
    // first that ends after `from`, and the first that starts at `to` or on.
    const auto& lines = rowLines(r, vertical, spacing, across, cellsBefore);
    const auto& ends = lines.ends;
    std::size_t firstLine = std::upper_bound(ends.begin(), ends.end(), from) - ends.begin();
    std::size_t lastLine = ends.size();
    if (to <= 0) lastLine = 0;
    else lastLine = std::lower_bound(ends.begin(), ends.end(), to) - ends.begin() + 1;
    first = std::min(count, lines.lineStart(firstLine));
    last = std::min(count, lines.lineStart(lastLine));
    if (first > last) first = last;
    return true;
}

// ---- focus ------------------------------------------------------------------------------

std::vector<const FocusData*> ViewHost::Impl::focusBindings(const Record* field) const {
    std::vector<const FocusData*> out;
    for (const Record* x = field; x; x = x->parent) {
        for (const Mod* m : x->mods)
            if (m->kind == ModKind::focused) out.push_back(std::any_cast<const FocusData>(&m->data));
        const Record* p = x->parent;
        if (!p) break;
        int contentChildren = 0;
        for (auto& c : p->children)
            if (c->role == Role::content || c->role == Role::screen) ++contentChildren;
        if (contentChildren != 1 || x->role != Role::content) break;
    }
    return out;
}

void ViewHost::Impl::updateFocus() {
    focusedField = 0;
    // An alert that opens with a field gives it the keyboard, as a phone's
    // does, so what is typed goes there and not to a field beneath; that
    // field gets the keyboard back when the alert closes.
    std::vector<std::pair<std::uint64_t, int>> alerts;
    for (auto& l : layers) {
        if (l->kind != LayerKind::alert || !l->presenter) continue;
        std::pair<std::uint64_t, int> key{l->presenter->serial, l->modIndex};
        alerts.push_back(key);
        if (std::find(alertsShown.begin(), alertsShown.end(), key) != alertsShown.end()) continue;
        std::function<Record*(Record&)> fieldIn = [&](Record& r) -> Record* {
            if (r.kind() == NodeKind::textField) return &r;
            for (auto& c : r.children)
                if (Record* f = fieldIn(*c)) return f;
            return nullptr;
        };
        for (auto& c : l->presenter->children) {
            if (c->layer != l.get() || c->role != Role::alertAction) continue;
            if (Record* field = fieldIn(*c)) {
                if (record(responder)) responderBeforeAlert = responder;
                responder = field->serial;
                break;
            }
        }
    }
    alertsShown = std::move(alerts);
    // A field on a screen under a pushed one, or in a layer below a sheet or
    // a cover, is covered: it keeps its focus binding but not the keyboard.
    // Of the others, the topmost layer's wins; in one layer the first field
    // in the tree, one with a focus binding before the one being edited
    // without.
    std::unordered_map<const Layer*, int> layerIndex;
    int coveredBelow = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layerIndex[layers[i].get()] = int(i);
        LayerKind k = layers[i]->kind;
        if (k == LayerKind::sheet || k == LayerKind::fullScreenCover || k == LayerKind::fileImporter || k == LayerKind::photosPicker)
            coveredBelow = int(i);
    }
    auto uncoveredLayer = [&](const Record& r) -> int {
        auto it = layerIndex.find(r.layer);
        if (it == layerIndex.end() || it->second < coveredBelow) return -1;
        return it->second;
    };
    int bestLayer = -1;
    bool responderVisible = false;
    std::function<void(const Record&)> walk = [&](const Record& r) {
        if (r.kind() == NodeKind::textField) {
            int layer = uncoveredLayer(r);
            if (r.serial == responder) responderVisible = layer >= 0;
            if (layer > bestLayer)
                for (auto* f : focusBindings(&r))
                    if (f->isFocused()) {
                        focusedField = r.serial;
                        bestLayer = layer;
                        break;
                    }
        }
        int topScreen = r.navigation ? int(r.navigation->screens.size()) - 1 : -1;
        for (auto& c : r.children) {
            if (c->role == Role::screen && (topScreen < 0 || r.navigation->screens[std::size_t(topScreen)] != c.get())) continue;
            walk(*c);
        }
    };
    if (responderBeforeAlert && !record(responder)) {
        responder = record(responderBeforeAlert) ? responderBeforeAlert : 0;
        responderBeforeAlert = 0;
    }
    if (root) walk(*root);
    if (responder) {
        Record* r = record(responder);
        if (!r || !focusBindings(r).empty()) {
            responder = 0;
        } else if (responderVisible) {
            int layer = uncoveredLayer(*r);
            if (layer > bestLayer) focusedField = responder;
        }
    }
}

void ViewHost::Impl::focus(Record* field) {
    if (Record* current = record(focusedField); current && current != field)
        for (auto* f : focusBindings(current)) f->setFocused(false);
    responder = field ? field->serial : 0;
    if (field)
        for (auto* f : focusBindings(field)) f->setFocused(true);
    focusedField = responder;
    host->invalidate();
}

void ViewHost::Impl::endEditing() {
    if (Record* current = record(focusedField))
        for (auto* f : focusBindings(current)) f->setFocused(false);
    responder = 0;
    focusedField = 0;
}

void ViewHost::Impl::submit(Record* field) {
    for (Record* x = field; x; x = x->parent)
        for (auto it = x->mods.begin(); it != x->mods.end(); ++it)
            if ((*it)->kind == ModKind::onSubmit) {
                auto action = std::any_cast<const std::function<void()>&>((*it)->data);
                if (action) action();
            }
}

// ---- appearance -------------------------------------------------------------------------

bool detail::isLazyContainer(NodeKind kind) {
    return kind == NodeKind::lazyVStack || kind == NodeKind::lazyHStack || kind == NodeKind::lazyVGrid ||
           kind == NodeKind::list || kind == NodeKind::form;
}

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
        if (isLazyContainer(r.kind()) || rowsSection) {
            layoutChildren(r, rows);
            std::sort(rows.begin(), rows.end());
            childRows = &rows;
        } else if (r.kind() == NodeKind::forEach || r.kind() == NodeKind::group || r.kind() == NodeKind::component ||
                   r.kind() == NodeKind::section) {
            childRows = lazyRows;
        }
        int topScreen = r.navigation ? int(r.navigation->screens.size()) - 1 : -1;
        PickerStyle pickerStyle = r.env ? r.env->pickerStyle : PickerStyle::automatic;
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
            if ((r.kind() == NodeKind::menu || r.kind() == NodeKind::datePicker) && c->role == Role::content && c->slot != "l")
                d = displayed && r.menuOpen;
            if (r.kind() == NodeKind::picker && c->role == Role::content && c->slot != "l")
                d = displayed && (pickerStyle == PickerStyle::segmented || pickerStyle == PickerStyle::inlined ||
                                  pickerStyle == PickerStyle::wheel || pickerStyle == PickerStyle::palette ||
                                  (pickerOpensMenu(r) && r.menuOpen));
            walk(*c, d, appear, c->role == Role::content ? childRows : nullptr);
        }
    };
    if (root) walk(*root, true, true, nullptr);

    for (Record* r : disappearing) {
        for (auto& [key, state] : r->modStates)
            if (key.first == ModKind::task) {
                state.task.cancel();
                state.taskStarted = false;
            }
        if (r->imageTask && !r->imageTask.isDone()) r->imageRequested = false;
        r->imageTask.cancel();
        for (const Mod* m : r->mods)
            if (m->kind == ModKind::onDisappear) callbacks.push_back(std::any_cast<const std::function<void()>&>(m->data));
    }
    for (Record* r : appearing)
        for (const Mod* m : r->mods)
            if (m->kind == ModKind::onAppear) callbacks.push_back(std::any_cast<const std::function<void()>&>(m->data));

    // Tasks: start on appearance, restart when their id changed.
    for (Record* r : shown) {
        ModOrdinals ordinals{};
        for (const Mod* m : r->mods) {
            int ordinal = ordinals[std::size_t(m->kind)]++;
            if (m->kind != ModKind::task) continue;
            auto& d = std::any_cast<const TaskData&>(m->data);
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
        // Remote images load while shown.
        if (r->kind() == NodeKind::asyncImage) {
            auto& d = r->data<AsyncImageData>();
            if (!r->imageRequested || r->imageUrlLoaded != d.url) {
                r->imageTask.cancel();
                r->imageRequested = true;
                r->imageUrlLoaded = d.url;
                r->imagePhase = ImagePhase{};
                auto loaderEntry = r->env->find(typeKey<ImageLoaderKey>());
                auto loader = loaderEntry ? std::any_cast<std::shared_ptr<ImageLoader>>(*loaderEntry) : nullptr;
                if (!d.url || !loader) {
                    if (d.url) r->imagePhase = ImagePhase{ImagePhase::Kind::failure, {}, "no image loader"};
                    else r->imagePhase = ImagePhase{ImagePhase::Kind::failure, {}, "no URL"};
                    host->invalidate();
                    continue;
                }
                std::weak_ptr<Record*> alive = r->alive;
                std::string url = *d.url;
                Size target = d.targetSize ? *d.targetSize : r->frame.size();
                ViewHost* h = host;
                r->imageTask = spawn([alive, url, target, loader, h]() -> Task<void> {
                    ImagePhase phase;
                    try {
                        phase.image = co_await loader->load(url, target);
                        phase.kind = ImagePhase::Kind::success;
                    } catch (const CancellationError&) {
                        throw;
                    } catch (const std::exception& e) {
                        phase.kind = ImagePhase::Kind::failure;
                        phase.error = e.what();
                    }
                    if (auto live = alive.lock(); live && *live) {
                        (*live)->imagePhase = phase;
                        h->invalidate();
                    }
                });
            }
        }
    }

    // Geometry callbacks.
    for (Record* r : shown) {
        bool any = false;
        for (const Mod* m : r->mods)
            if (m->kind == ModKind::geometryChange || m->kind == ModKind::scrollGeometry) any = true;
        if (!any) {
            if (r->kind() == NodeKind::geometryReader && r->laidOut && r->geometrySize != r->contentFrame.size()) {
                r->geometrySize = r->contentFrame.size();
                needsAnotherRender = true;
            }
            continue;
        }
        ModOrdinals ordinals{};
        for (std::size_t i = 0; i < r->mods.size(); ++i) {
            const Mod* m = r->mods[i];
            int ordinal = ordinals[std::size_t(m->kind)]++;
            if (m->kind == ModKind::geometryChange) {
                auto& state = r->modStates[{m->kind, ordinal}];
                Rect rect = i < r->levelRects.size() ? r->levelRects[i] : r->frame;
                if (state.lastGeometry != rect) {
                    state.lastGeometry = rect;
                    auto action = std::any_cast<const std::function<void(const Rect&)>&>(m->data);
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
                    auto action = std::any_cast<const std::function<void(const ScrollGeometry&)>&>(m->data);
                    callbacks.push_back([action, g] { action(g); });
                }
            }
        }
        if (r->kind() == NodeKind::geometryReader && r->laidOut && r->geometrySize != r->contentFrame.size()) {
            r->geometrySize = r->contentFrame.size();
            needsAnotherRender = true;
        }
    }
}

Layer* ViewHost::Impl::layerOf(const Record* r) const { return r ? r->layer : nullptr; }

bool ViewHost::Impl::isEnabled(const Record* r) const { return !r->env || r->env->enabled; }

bool ViewHost::Impl::isInteractive(const Record* r) const {
    if (isControlKind(r->kind())) return true;
    for (const Mod* m : r->mods)
        if (m->kind == ModKind::onTap || m->kind == ModKind::onLongPress || m->kind == ModKind::drag) return true;
    return false;
}

NavigationContext* ViewHost::Impl::navigationOf(const Record* stack) const { return stack ? stack->navigation : nullptr; }

// ---- queries shared with drawing and the driver --------------------------------------

void detail::layoutChild(const Record& r, Record* c, std::vector<Record*>& out) {
    if (c->role != Role::content) return;
    if (r.kind() == NodeKind::section && (c->slot == "h" || c->slot == "f")) return;
    bool hasLayoutMods = false;
    for (const Mod* m : c->mods)
        if (m->kind == ModKind::padding || m->kind == ModKind::frame || m->kind == ModKind::flexFrame ||
            m->kind == ModKind::background || m->kind == ModKind::backgroundStyle || m->kind == ModKind::overlay ||
            m->kind == ModKind::safeAreaInset)
            hasLayoutMods = true;
    NodeKind k = c->kind();
    if (!hasLayoutMods && (k == NodeKind::forEach || k == NodeKind::group)) {
        layoutChildren(*c, out);
        return;
    }
    if (!hasLayoutMods && k == NodeKind::component && !c->children.empty()) {
        NodeKind bodyKind = c->children.front()->kind();
        if (bodyKind == NodeKind::forEach || bodyKind == NodeKind::group) {
            layoutChildren(*c->children.front(), out);
            return;
        }
    }
    if (k == NodeKind::empty) {
        // Styling a row that is not there (a `when` row given the section's
        // row background) makes no row.
        bool onlyRowStyle = true;
        for (const Mod* m : c->mods)
            if (m->kind != ModKind::listRowBackground && m->kind != ModKind::listRowInsets &&
                m->kind != ModKind::listRowSeparator && m->kind != ModKind::listRowSeparatorTint)
                onlyRowStyle = false;
        if (onlyRowStyle) return;
    }
    out.push_back(c);
}

void detail::layoutChildren(const Record& r, std::vector<Record*>& out) {
    for (auto& c : r.children) layoutChild(r, c.get(), out);
}

ToolbarPlacement detail::placementOf(const Record& item) {
    if (!item.parent || item.modIndex < 0) return ToolbarPlacement::automatic;
    auto& d = std::any_cast<const ToolbarData&>(item.parent->mods[item.modIndex]->data);
    return d.items.at(item.itemIndex).placement;
}

bool detail::scrollDismissesKeyboard(const Record& scroller, double pulledDown) {
    switch (scroller.env->scrollDismissesKeyboard) {
    case ScrollDismissesKeyboardMode::immediately: return true;
    case ScrollDismissesKeyboardMode::interactively: return pulledDown > 0;
    default: return false;
    }
}

void detail::findKeyboardBar(ViewHost::Impl& im) {
    im.keyboardBarStack = 0;
    im.keyboardBarItems.clear();
    Record* field = im.record(im.focusedField);
    for (Record* x = field ? field->parent : nullptr; x && x->layer == field->layer; x = x->parent) {
        if (x->kind() != NodeKind::navigationStack || !x->navigation || x->navigation->screens.empty()) continue;
        for (Record* item : chromeOf(x->navigation->screens.back()).items)
            if (placementOf(*item) == ToolbarPlacement::keyboard) im.keyboardBarItems.push_back(item->serial);
        if (im.keyboardBarItems.empty()) continue;
        im.keyboardBarStack = x->serial;
        return;
    }
}

ScreenChrome detail::chromeOf(Record* screen) {
    ScreenChrome chrome;
    std::function<void(Record*)> walk = [&](Record* r) {
        for (auto it = r->mods.rbegin(); it != r->mods.rend(); ++it) {
            const Mod& m = **it;
            switch (m.kind) {
            case ModKind::navigationTitle:
                if (!chrome.title) chrome.title = std::any_cast<const TextValue&>(m.data);
                break;
            case ModKind::titleDisplayMode:
                if (chrome.displayMode == TitleDisplayMode::automatic) chrome.displayMode = std::any_cast<TitleDisplayMode>(m.data);
                break;
            case ModKind::backButtonHidden:
                chrome.backButtonHidden = chrome.backButtonHidden || std::any_cast<bool>(m.data);
                break;
            case ModKind::swipeBackDisabled:
                chrome.swipeBackDisabled = chrome.swipeBackDisabled || std::any_cast<bool>(m.data);
                break;
            case ModKind::toolbarVisibility:
                if (std::any_cast<Visibility>(m.data) == Visibility::hidden) chrome.barHidden = true;
                break;
            case ModKind::toolbarBackground:
                if (std::any_cast<Visibility>(m.data) == Visibility::hidden) chrome.barBackgroundHidden = true;
                break;
            case ModKind::toolbarColorScheme:
                if (!chrome.barColorScheme) chrome.barColorScheme = std::any_cast<ColorScheme>(m.data);
                break;
            default:
                break;
            }
        }
        for (auto& c : r->children) {
            if (c->role == Role::toolbarItem) chrome.items.push_back(c.get());
            if (c->role == Role::sheet || c->role == Role::screen || c->kind() == NodeKind::navigationStack) continue;
            if (c->role == Role::alertTitle || c->role == Role::alertAction || c->role == Role::alertMessage) continue;
            if (c->role == Role::toolbarItem) continue;
            walk(c.get());
        }
    };
    walk(screen);
    if (chrome.barColorScheme) {
        chrome.barScheme = *chrome.barColorScheme;
    } else if (screen->env) {
        if (const std::any* scheme = screen->env->find(typeKey<ColorSchemeKey>())) chrome.barScheme = std::any_cast<ColorScheme>(*scheme);
    }
    return chrome;
}

} // namespace tundo::platform::ui
