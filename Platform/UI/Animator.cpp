/*
 * Keeps a track for each animated property of a serial: its target and a delta, the distance still
 * to go, which shrinks along the animation's curve. beginLayout sets the clock, and step, reached
 * through frame, offset, opacity and shadow, retargets tracks against that clock and returns what
 * to show now. The shown functions read tracks without changing them. Ghosts fade out separately,
 * and running tells whether tracks or ghosts still need time.
 */
#include "Platform/UI/detail/Animator.h"

#include <algorithm>
#include <chrono>

namespace tundo::platform::ui::detail {

namespace {

double seconds(MainLoop::Duration d) { return std::chrono::duration<double>(d).count(); }

bool isDone(const Animation& a, MainLoop::TimePoint start, MainLoop::TimePoint now) {
    return seconds(now - start) >= a.totalDuration();
}

} // namespace

void Animator::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) finishAll();
}

void Animator::beginLayout(MainLoop::TimePoint now, std::optional<Animation> transaction, bool render, std::uint64_t firstNewSerial) {
    // The clock comes first because both sweeps below read it.
    now_ = now;
    transaction_ = enabled_ ? transaction : std::nullopt;
    render_ = render;
    firstNewSerial_ = firstNewSerial;
    std::erase_if(ghosts_, [&](const Ghost& g) { return isDone(g.animation, g.start, now_); });
    std::erase_if(active_, [&](const Key& k) {
        auto it = tracks_.find(k);
        if (it == tracks_.end() || !it->second.active) return true;
        if (!isDone(it->second.animation, it->second.start, now_)) return false;
        // Cleared directly, since setActive would erase from active_ while erase_if is still
        // walking it. The track itself stays, so a later change still has a target to compare
        // with.
        it->second.active = false;
        return true;
    });
}

void Animator::setActive(const Key& key, Track& track, bool active) {
    track.active = active;
    if (active) active_.insert(key);
    else active_.erase(key);
}

Animator::Values Animator::shown(const Track& t) const {
    if (!t.active || isDone(t.animation, t.start, now_)) return t.target;
    // The delta is the start minus the target. Going from 0 to 100 it is -100, so progress 0.25
    // leaves 0.75 and shows 25; a spring at progress 1.1 shows 110.
    double left = 1 - t.animation.progress(seconds(now_ - t.start));
    Values v = t.target;
    for (std::size_t i = 0; i < v.size(); ++i) v[i] += t.delta[i] * left;
    return v;
}

const Animator::Track* Animator::find(Key key) const {
    auto it = tracks_.find(key);
    return it == tracks_.end() ? nullptr : &it->second;
}

Animator::Values Animator::step(Key key, const Values& target, const Animation* animation) {
    if (!enabled_) return target;
    auto [it, inserted] = tracks_.try_emplace(key);
    Track& t = it->second;
    // A key seen for the first time has nothing to move from, so it shows its target at once, even
    // with an animation.
    if (inserted) {
        t.target = target;
        keysOf_[key.serial].push_back(key);
        return target;
    }
    if (t.active && isDone(t.animation, t.start, now_)) setActive(key, t, false);
    // An unchanged target leaves a running curve alone, so repeated calls don't restart it.
    if (target != t.target) {
        if (animation) {
            // From wherever it is shown now, along the new animation.
            Values from = shown(t);
            // Retargeting causes no jump: if a move to 100 is shown at 40 when the target becomes
            // 200, the delta is -160 and the new curve starts at 40.
            for (std::size_t i = 0; i < from.size(); ++i) t.delta[i] = from[i] - target[i];
            t.animation = *animation;
            t.start = now_;
            setActive(key, t, t.delta != Values{});
        } else if (render_) {
            // A change without an animation shows at once.
            setActive(key, t, false);
            t.delta = {};
        }
        // Between renders a target moves only with what holds it (a parent
        // being animated): what is left of its own way stays.
        t.target = target;
    }
    return shown(t);
}

Rect Animator::frame(std::uint64_t serial, int level, Rect target, const Animation* animation) {
    Values v = step({serial, Property::frame, level}, {target.x, target.y, target.width, target.height}, animation);
    // A spring that overshoots while shrinking could make a size negative, hence the floor at 0.
    return {v[0], v[1], std::max(0.0, v[2]), std::max(0.0, v[3])};
}

Point Animator::offset(std::uint64_t serial, int mod, Point target, const Animation* animation) {
    Values v = step({serial, Property::offset, mod}, {target.x, target.y, 0, 0}, animation);
    return {v[0], v[1]};
}

double Animator::opacity(std::uint64_t serial, int mod, double target, const Animation* animation) {
    return std::clamp(step({serial, Property::opacity, mod}, {target, 0, 0, 0}, animation)[0], 0.0, 1.0);
}

Shadow Animator::shadow(std::uint64_t serial, int mod, const Shadow& target, const Animation* animation) {
    // Of the colour only the alpha is animated; the other parts take the target's value at once.
    Values v = step({serial, Property::shadow, mod}, {target.radius, target.x, target.y, target.color.a}, animation);
    Shadow s = target;
    s.radius = std::max(0.0, v[0]);
    s.x = v[1];
    s.y = v[2];
    s.color.a = std::clamp(v[3], 0.0, 1.0);
    return s;
}

double Animator::appear(std::uint64_t serial, const Animation* animation) {
    if (!enabled_) return 1;
    Key key{serial, Property::appear, -1};
    // The fade starts once per serial: later calls find the track and only read it. Without a
    // track the view shows at full opacity.
    if (animation && isNew(serial) && !find(key)) {
        Track t;
        t.target = {1, 0, 0, 0};
        t.delta = {-1, 0, 0, 0};
        t.animation = *animation;
        t.start = now_;
        t.active = true;
        tracks_.emplace(key, t);
        active_.insert(key);
        keysOf_[serial].push_back(key);
    }
    return shownAppear(serial);
}

// Once a track exists its own value wins, and the target passed in is only the fallback.
double Animator::shownOpacity(std::uint64_t serial, int mod, double target) const {
    const Track* t = find({serial, Property::opacity, mod});
    return t ? std::clamp(shown(*t)[0], 0.0, 1.0) : target;
}

Shadow Animator::shownShadow(std::uint64_t serial, int mod, const Shadow& target) const {
    const Track* t = find({serial, Property::shadow, mod});
    if (!t) return target;
    Values v = shown(*t);
    Shadow s = target;
    s.radius = std::max(0.0, v[0]);
    s.x = v[1];
    s.y = v[2];
    s.color.a = std::clamp(v[3], 0.0, 1.0);
    return s;
}

double Animator::shownAppear(std::uint64_t serial) const {
    const Track* t = find({serial, Property::appear, -1});
    return t ? std::clamp(shown(*t)[0], 0.0, 1.0) : 1;
}

void Animator::addGhost(Ghost ghost) {
    if (!enabled_ || ghost.commands.empty()) return;
    ghosts_.push_back(std::move(ghost));
}

double Animator::ghostOpacity(const Ghost& g) const {
    if (isDone(g.animation, g.start, now_)) return 0;
    // A spring may pass 1, which would make the opacity negative without the clamp.
    return std::clamp(1 - g.animation.progress(seconds(now_ - g.start)), 0.0, 1.0);
}

// keysOf_ lists the serial's keys, which saves a search through all tracks. It is erased last
// because the loop reads from it.
void Animator::forget(std::uint64_t serial) {
    auto it = keysOf_.find(serial);
    if (it == keysOf_.end()) return;
    for (const Key& k : it->second) {
        tracks_.erase(k);
        active_.erase(k);
    }
    keysOf_.erase(it);
}

bool Animator::running() const {
    // A ghost counts until beginLayout removes it, even if its time is up.
    if (!ghosts_.empty()) return true;
    return std::any_of(active_.begin(), active_.end(), [&](const Key& k) {
        const Track* t = find(k);
        return t && t->active && !isDone(t->animation, t->start, now_);
    });
}

// Tracks keep their targets, so each property shows its end value from here on and later changes
// still animate from there.
void Animator::finishAll() {
    for (auto& [key, t] : tracks_) {
        t.active = false;
        t.delta = {};
    }
    active_.clear();
    ghosts_.clear();
}

} // namespace tundo::platform::ui::detail
