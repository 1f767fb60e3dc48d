#pragma once

// A host's running animations, kept apart from rebuilding and layout: the
// layout asks it what to show for each animatable value it lays out (a
// record's frame, its offsets, opacities and shadows, its fade-in), and it
// answers the target, or the target plus what is left of the way from where
// the value was shown when the target changed under an animation. Views
// removed in an animated change leave their last drawing here to fade out.

#include "Platform/Runtime/MainLoop.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewHost.h"

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tundo::platform::ui::detail {

class Animator {
public:
    // How often a running animation is laid out and painted again.
    static constexpr MainLoop::Duration frameInterval = std::chrono::microseconds(16'667);

    // Off: every change shows at once and nothing is kept (the test driver's
    // default).
    void setEnabled(bool enabled);
    bool enabled() const { return enabled_; }

    // Each layout begins here. A render's layout carries the render's
    // transaction (none: changes show at once unless a view's .animation
    // says otherwise); an animation frame's layout starts nothing and only
    // moves what runs. Records made from `firstNewSerial` on are new in it.
    void beginLayout(MainLoop::TimePoint now, std::optional<Animation> transaction, bool render, std::uint64_t firstNewSerial);
    const Animation* transaction() const { return transaction_ ? &*transaction_ : nullptr; }
    bool isRenderLayout() const { return render_; }
    bool isNew(std::uint64_t serial) const { return render_ && serial >= firstNewSerial_; }

    // What to show for a value laid out at `target` now.
    // A record's rectangle at one of its modifier levels (0: the node).
    Rect frame(std::uint64_t serial, int level, Rect target, const Animation* animation);
    Point offset(std::uint64_t serial, int mod, Point target, const Animation* animation);
    double opacity(std::uint64_t serial, int mod, double target, const Animation* animation);
    Shadow shadow(std::uint64_t serial, int mod, const Shadow& target, const Animation* animation);
    // A view new in an animated render fades in: its opacity factor.
    double appear(std::uint64_t serial, const Animation* animation);

    // The same, as last laid out, for drawing.
    double shownOpacity(std::uint64_t serial, int mod, double target) const;
    Shadow shownShadow(std::uint64_t serial, int mod, const Shadow& target) const;
    double shownAppear(std::uint64_t serial) const;

    // The last drawing of a view removed in an animated change, drawn where
    // it was among its parent's children while it fades out.
    struct Ghost {
        std::uint64_t parent = 0;
        std::string slot;
        std::vector<DrawCommand> commands;
        std::deque<Bitmap> bitmaps;  // what its picture commands point at
        Animation animation;
        MainLoop::TimePoint start;
    };
    void addGhost(Ghost ghost);
    const std::vector<Ghost>& ghosts() const { return ghosts_; }
    double ghostOpacity(const Ghost& ghost) const;

    // A record that is gone.
    void forget(std::uint64_t serial);
    // Something still moves after the last layout.
    bool running() const;
    // Everything jumps to its end.
    void finishAll();

private:
    enum class Property : std::uint8_t { frame, offset, opacity, shadow, appear };
    struct Key {
        std::uint64_t serial;
        Property property;
        int mod;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<std::uint64_t>()(k.serial * 1315423911u ^ (std::uint64_t(k.property) << 56) ^ std::uint64_t(k.mod) << 40);
        }
    };
    using Values = std::array<double, 4>;
    struct Track {
        Values target{};
        Values delta{};
        Animation animation;
        MainLoop::TimePoint start;
        bool active = false;
    };

    Values step(Key key, const Values& target, const Animation* animation);
    // A track starts or stops moving: the moving ones are kept apart, so
    // that `running` looks at them alone, not at every value laid out.
    void setActive(const Key& key, Track& track, bool active);
    Values shown(const Track& track) const;
    const Track* find(Key key) const;

    bool enabled_ = true;
    MainLoop::TimePoint now_{};
    std::optional<Animation> transaction_;
    bool render_ = false;
    std::uint64_t firstNewSerial_ = 0;
    std::unordered_map<Key, Track, KeyHash> tracks_;
    // The keys of the tracks whose `active` is set (some may have ended
    // since: dropped at the next layout).
    std::unordered_set<Key, KeyHash> active_;
    std::unordered_map<std::uint64_t, std::vector<Key>> keysOf_;
    std::vector<Ghost> ghosts_;
};

} // namespace tundo::platform::ui::detail
