// The host: a render rebuilds the tree of records from the root or the
// changed components alone (Reconcile.cpp), lays it out (LayoutEngine.cpp),
// runs the life cycle (Appearance.cpp) and moves the focus; and the hooks
// the public headers use (state changes, observations, the environment).

#include "Platform/UI/detail/Focus.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/Kinds/Component.h"
#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/Kinds/ScrollView.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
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

void unregisterComponent(Record& r) {
    if (!r.component) return;
    const char* begin = static_cast<const char*>(dynamic_cast<const void*>(r.component.get()));
    auto it = componentRanges().find(begin);
    if (it != componentRanges().end() && it->second.record == &r) componentRanges().erase(it);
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

Record*& renderingComponent() { return gRenderingComponent; }

void registerComponent(Record& r) {
    auto& data = r.data<ComponentData>();
    // The storage of the whole (most-derived) instance, wherever its
    // ComponentBase part sits in it.
    const char* begin = static_cast<const char*>(dynamic_cast<const void*>(r.component.get()));
    componentRanges()[begin] = ComponentRange{begin + data.size, &r};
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

void postAccessibilityAnnouncement(const std::string& message) {
    detail::countAnnouncementPosted();
    accessibilityAnnouncements().emit(message);
}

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
    // The screens disappear with the host (the window closing): what they
    // cancel on disappearing unwinds, instead of waiting for ever.
    impl_->teardown();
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
    mainLoop().postWhenIdle([alive] {
        auto live = alive.lock();
        if (!live || !*live) return;
        ViewHost* host = *live;
        host->scheduled_ = false;
        const auto& waits = host->impl_->scheduledRenderWaits;
        if (host->dirty_ && !(waits && waits())) host->render();
    });
}

std::uint64_t ViewHost::renderCount() const { return impl_->stamp; }

void ViewHost::endEditing() {
    impl_->endEditing();
    invalidate();
}

namespace {

// Adds a pass's time to the host's totals when timing is on: the layout
// apart, the rest as rebuilding.
class PassClock {
public:
    using Clock = std::chrono::steady_clock;
    PassClock(bool on, ViewHost::PassTimes& times) : on_(on), times_(times) {
        if (on_) start_ = Clock::now();
    }
    ~PassClock() {
        if (!on_) return;
        auto total = Clock::now() - start_;
        auto layout = layoutEnd_ - layoutStart_;
        times_.layout += layout;
        times_.rebuild += total - layout;
    }
    void layoutStarts() {
        if (on_) layoutStart_ = layoutEnd_ = Clock::now();
    }
    void layoutEnds() {
        if (on_) layoutEnd_ = Clock::now();
    }

private:
    bool on_;
    ViewHost::PassTimes& times_;
    Clock::time_point start_, layoutStart_, layoutEnd_;
};

} // namespace

bool ViewHost::useIdleTurn() {
    Impl& im = *impl_;
    if (im.rendering) return false;
    if (im.lazyMarginsHeld) {
        // The margins the new lazy stacks left out: built as a scroll builds
        // rows, by those ForEaches alone.
        im.lazyMarginsHeld = false;
        for (std::uint64_t serial : im.forEachRecords)
            if (detail::Record* r = im.record(serial); r && r->kind() == detail::NodeKind::forEach)
                detail::lazyRows(*r).marginHeld = false;
        im.scrolled();
        return true;
    }
    if (!im.coveredChanges.empty()) {
        // What changed under a cover while it stayed covered: rebuilt now,
        // each alone where it can be, though still covered.
        auto waiting = std::move(im.coveredChanges);
        im.coveredChanges.clear();
        bool any = false;
        for (auto& w : waiting)
            if (auto live = w.lock(); live && *live && (*live)->needsBody) {
                for (detail::Record* x = *live; x; x = x->parent) x->keptAsBuilt = false;
                im.changedComponents.push_back(w);
                any = true;
            }
        if (any) {
            im.catchingUpCovered = true;
            im.scrolled();
            return true;
        }
    }
    return detail::tidyLayout(im);
}

void ViewHost::setDefersLazyMargins(bool defers) { impl_->defersLazyMargins = defers; }

void ViewHost::setDefersCoveredChanges(bool defers) { impl_->defersCoveredChanges = defers; }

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
    PassClock clock(timesPasses_, passTimes_);
    bool catchUp = false;
    std::vector<std::unique_ptr<Layer>> retiredLayers;
    try {
        std::uint64_t firstNew = im.nextSerial;
        im.transaction = std::exchange(pendingTransaction_, std::nullopt);
        bool alone = im.rebuildsChangedComponentsAlone && !im.fullRenderPending && im.root && !im.layers.empty();
        im.fullRenderPending = false;
        im.seenPreferredScheme.reset();
        im.seenPreferredRoles.reset();
        bool fromRoot = false;
        if (!alone || !im.rebuildChangedComponents() || !im.rewindowLazyRows()) {
            fromRoot = true;
            im.changedComponents.clear();
            // The layers of the last render stay until this one is built:
            // the kept parts of hidden screens move over from them.
            retiredLayers = std::move(im.layers);
            im.layers.clear();
            auto rootLayer = std::make_unique<Layer>();
            rootLayer->kind = LayerKind::root;
            Layer* layer = rootLayer.get();
            im.layers.push_back(std::move(rootLayer));
            if (!im.root) im.root = im.makeRecord(nullptr, "root", Role::content, -1);
            im.root->layer = layer;
            layer->content = im.root.get();
            auto env = std::make_shared<Env>(im.rootEnv);
            if (im.windowScheme && !im.rootEnv.find(typeKey<ColorSchemeKey>()))
                env->set(typeKey<ColorSchemeKey>(), *im.windowScheme, &anyEquals<ColorScheme>);
            im.hasUnbuiltRows = false;
            im.reconcile(*im.root, rootView_, env);
        }
        // A preference newly seen (or, from the root, gone) is the window's
        // from the next render, built from the root with it.
        if (im.seenPreferredScheme || fromRoot) im.windowRoles = im.seenPreferredRoles;
        if ((im.seenPreferredScheme || fromRoot) && im.seenPreferredScheme != im.windowScheme) {
            im.windowScheme = im.seenPreferredScheme;
            im.fullRenderPending = true;
            im.needsAnotherRender = true;
        }
        im.catchingUpCovered = false;
        im.updateFocus();
        im.animator.beginLayout(hasMainLoop() ? mainLoop().now() : MainLoop::TimePoint{}, im.transaction, true, firstNew);
        im.lazyRowsMissing = false;
        clock.layoutStarts();
        im.layoutAll();
        // A new lazy ForEach built the half of its view by its anchor alone
        // (its rows' sizes unknown): measured now, it builds the rows its
        // window wants by those sizes and is laid out again in this render,
        // so its frame shows them and no row was built only to be taken down.
        if (std::exchange(im.lazyRowsProbed, false))
            for (int round = 0; round < 3 && (round == 0 || im.lazyRowsMissing) && !im.scrollTargetsPending &&
                                im.rewindowLazyRows(true);
                 ++round)
                im.layoutAll();
        im.lazyRowsProbed = false;
        clock.layoutEnds();
        im.updateAppearance();
        placeFocus(im);
        im.tellOutcome();
        // Rows in view that were not built (estimates off, or a scroll):
        // the next render builds them; a few rounds at most.
        if (im.lazyRowsMissing && im.lazyCatchUps < 4) {
            ++im.lazyCatchUps;
            catchUp = true;
        } else {
            im.lazyCatchUps = 0;
            // A scroll to an id that has not settled by now stays where it went.
            if (std::exchange(im.scrollTargetsPending, false) && im.root) forgetScrollTargets(*im.root);
        }
        im.transaction.reset();
    } catch (...) {
        im.abandonPass();
        throw;
    }
    if (im.endPass()) {
        dirty_ = true;
        invalidate();
    } else if (catchUp) {
        // Only the rows near the view are missing: their ForEach builds them.
        im.scrolled();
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
    PassClock clock(timesPasses_, passTimes_);
    try {
        im.animator.beginLayout(mainLoop().now(), std::nullopt, false, im.nextSerial);
        im.lazyRowsMissing = false;
        clock.layoutStarts();
        im.layoutAll();
        clock.layoutEnds();
        im.updateAppearance();
        // The focus waiting for what slides in to come in reach.
        if (im.focusRetries) placeFocus(im);
    } catch (...) {
        im.abandonPass();
        throw;
    }
    if (im.endPass()) {
        dirty_ = true;
        invalidate();
    } else if (im.lazyRowsMissing) {
        im.scrolled();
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
    // A hidden screen holding it is checked again before it is kept.
    for (Record* x = &r; x; x = x->parent) x->keptAsBuilt = false;
    if (!rebuildsChangedComponentsAlone) {
        host->invalidate();
        return;
    }
    r.needsBody = true;
    // Covered, it waits (asking for no render); in a render the tree is
    // half made, and the next render sees what covers it.
    if (defersCovered() && !rendering && waitsWhileCovered(r)) {
        waitCovered(r);
        return;
    }
    changedComponents.push_back(r.alive);
    gComponentChange = true;
    host->invalidate();
    gComponentChange = false;
}

void ViewHost::Impl::scrolled() {
    if (!rebuildsChangedComponentsAlone) {
        host->invalidate();
        return;
    }
    gComponentChange = true;
    host->invalidate();
    gComponentChange = false;
}

bool ViewHost::Impl::rewindowLazyRows(bool again) {
    auto depth = [](const Record* r) {
        int d = 0;
        for (; r; r = r->parent) ++d;
        return d;
    };
    std::vector<std::pair<int, std::uint64_t>> moved;
    for (auto it = forEachRecords.begin(); it != forEachRecords.end();) {
        Record* r = record(*it);
        if (!r || r->kind() != NodeKind::forEach) {
            it = forEachRecords.erase(it);
            continue;
        }
        ++it;
        if (r->stamp == stamp && !again) continue; // built in this render
        std::size_t first = 0, last = r->node().ids.size();
        bool windowed = lazyWindow(*this, *r, first, last);
        if (windowed == lazyRows(*r).lazyWindowed && first == lazyRows(*r).lazyFirst && last == lazyRows(*r).lazyLast) continue;
        if (again && (!nodeDataIf<RowBuilder>(r->node()) || !canRebuildAlone(*r))) return false;
        moved.emplace_back(depth(r), r->serial);
    }
    if (again && moved.empty()) return false;
    // Outermost first: a ForEach of sections builds the ForEaches in them.
    std::sort(moved.begin(), moved.end());
    std::size_t layerCount = layers.size();
    std::unordered_set<std::uint64_t> done;
    for (auto& [d, serial] : moved) {
        Record* r = record(serial);
        if (!r || (r->stamp == stamp && (!again || done.count(serial)))) continue;
        done.insert(serial);
        // A kept row builder makes its rows alone; rows the body made are
        // made again by that body (a row that comes back gets a fresh view).
        Record* target = r;
        if (!nodeDataIf<RowBuilder>(r->node())) {
            target = r->parent;
            while (target && !target->component) target = target->parent;
            if (!target) return false;
            if (target->stamp == stamp) continue;
        }
        if (!canRebuildAlone(*target)) return false;
        for (Record* x = target; x; x = x->parent) x->keptAsBuilt = false;
        ++rowsRewindowed;
        rebuildingAlone = target;
        rewindowing = target;
        keepsUnchangedComponents = true;
        try {
            reconcile(*target, target->view, target->inheritedEnv);
        } catch (...) {
            rebuildingAlone = nullptr;
            rewindowing = nullptr;
            keepsUnchangedComponents = false;
            throw;
        }
        rebuildingAlone = nullptr;
        rewindowing = nullptr;
        keepsUnchangedComponents = false;
        if (layers.size() != layerCount || !canRebuildAlone(*target)) {
            // Within a render, what it now presents waits for the next, from the root.
            if (again) fullRenderPending = true;
            return false;
        }
    }
    return true;
}

void ViewHost::Impl::fieldTextSet() {
    if (!host->dirty_) host->invalidate();
}

bool ViewHost::Impl::canRebuildAlone(const Record& r) const {
    // Layers are made by renders from the root. A navigation stack's
    // screens are not: rebuilt with it, its path pushes and pops, the
    // screens under its top keeping their bodies as a render from the root
    // would (what they present is a layer, and so from the root).
    for (auto& l : layers)
        if (l->kind != LayerKind::root)
            for (const Record* p = l->presenter; p; p = p->parent)
                if (p == &r) return false;
    std::function<bool(const Record&)> plain = [&](const Record& x) {
        if (auto fromRoot = kindOf(x.kind()).needsRenderFromRoot;
            fromRoot && x.kind() != NodeKind::navigationStack && fromRoot(x))
            return false;
        for (const Mod* m : x.mods)
            if (m->kind == ModKind::destinationFlag) return false;
        for (auto& c : x.children)
            if (!plain(*c)) return false;
        return true;
    };
    return plain(r);
}

bool ViewHost::Impl::waitsWhileCovered(const Record& r) const {
    bool covered = false;
    for (const Record* x = &r; x && !covered; x = x->parent)
        if (x->role == Role::screen && x->parent && x->parent->navigation) {
            const auto& screens = x->parent->navigation->screens;
            covered = !screens.empty() && screens.back() != x;
        }
    bool below = false;
    for (const auto& l : layers) {
        if (covered) break;
        if (l.get() == r.layer) below = true;
        else if (below && (l->kind == LayerKind::sheet || l->kind == LayerKind::fullScreenCover)) covered = true;
    }
    if (!covered) return false;
    // What covers it may be made by it: a layer it presents, a screen its
    // link pushed or the destinations its body declares build (those on
    // its own view come from its parent).
    if (!canRebuildAlone(r)) return false;
    std::function<bool(const Record&)> declares = [&](const Record& x) {
        for (const auto& c : x.children) {
            for (const Mod* m : c->mods)
                if (m->kind == ModKind::destination) return true;
            if (declares(*c)) return true;
        }
        return false;
    };
    return !declares(r);
}

void ViewHost::Impl::waitCovered(Record& r) {
    for (auto& w : coveredChanges)
        if (auto live = w.lock(); live && *live == &r) return;
    coveredChanges.push_back(r.alive);
}

bool ViewHost::Impl::rebuildChangedComponents() {
    auto changed = std::move(changedComponents);
    changedComponents.clear();
    // What waited under a cover is rebuilt once it shows.
    if (!coveredChanges.empty() && defersCovered()) {
        auto waiting = std::move(coveredChanges);
        coveredChanges.clear();
        for (auto& w : waiting)
            if (auto live = w.lock(); live && *live && (*live)->needsBody) {
                if (waitsWhileCovered(**live)) coveredChanges.push_back(w);
                else changed.push_back(w);
            }
    }
    auto depth = [](const Record* r) {
        int d = 0;
        for (; r; r = r->parent) ++d;
        return d;
    };
    std::vector<std::pair<int, std::weak_ptr<Record*>>> order;
    for (auto& w : changed)
        if (auto live = w.lock(); live && *live && (*live)->needsBody) {
            if (defersCovered() && waitsWhileCovered(**live)) {
                waitCovered(**live);
                continue;
            }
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
        keepsUnchangedComponents = true;
        try {
            reconcile(r, r.view, r.inheritedEnv);
        } catch (...) {
            rebuildingAlone = nullptr;
            keepsUnchangedComponents = false;
            throw;
        }
        rebuildingAlone = nullptr;
        keepsUnchangedComponents = false;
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
            chosen = &r.mods[std::size_t(i)]->as<AnimationData>().animation;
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
                    animation = &m->as<AnimationData>().animation;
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
    if (auto gone = kindOf(r->kind()).disappeared) gone(*r);
    if (r->appeared) {
        for (const Mod* m : r->mods)
            if (m->kind == ModKind::onDisappear) callbacks.push_back(m->as<std::function<void()>>());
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
    auto pending = std::move(callbacks);
    callbacks.clear();
    for (auto& cb : pending) cb();
}

// ---- focus ------------------------------------------------------------------------------

std::vector<const FocusData*> ViewHost::Impl::focusBindings(const Record* field) const {
    std::vector<const FocusData*> out;
    for (const Record* x = field; x; x = x->parent) {
        for (const Mod* m : x->mods)
            if (m->kind == ModKind::focused) out.push_back(m->dataIf<FocusData>());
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
    userActed();
    for (Record* x = field; x; x = x->parent)
        for (auto it = x->mods.begin(); it != x->mods.end(); ++it)
            if ((*it)->kind == ModKind::onSubmit) {
                auto action = (*it)->as<std::function<void()>>();
                if (action) action();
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

} // namespace tundo::platform::ui
