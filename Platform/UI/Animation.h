#pragma once

// Changes shown over time. A change made inside withAnimation, or under a
// view's .animation(animation, value) when that value changed, is not shown
// at once: frames, offsets, opacities and shadows go from what was on screen
// to their new values along the animation's curve, on the main loop's clock,
// and views that come or go fade in or out (their transition). Hosts can
// finish every animation at once (the test driver does so unless told).

#include <functional>

namespace tundo::platform::ui {

struct Animation {
    enum class Curve { linear, easeIn, easeOut, easeInOut, spring };
    Curve curve = Curve::easeInOut;
    // Seconds; for a spring, its response (the period of its swing).
    double duration = 0.35;
    double delay = 0;
    // A spring's damping fraction: 1 comes to rest without overshooting.
    double dampingFraction = 1;

    static Animation linear(double duration = 0.35) { return {Curve::linear, duration}; }
    static Animation easeIn(double duration = 0.35) { return {Curve::easeIn, duration}; }
    static Animation easeOut(double duration = 0.35) { return {Curve::easeOut, duration}; }
    static Animation easeInOut(double duration = 0.35) { return {Curve::easeInOut, duration}; }
    static Animation spring(double response = 0.55, double dampingFraction = 0.825) {
        return {Curve::spring, response, 0, dampingFraction};
    }
    // What an animation without a stated curve is: ease-in-out, 0.35 s.
    static Animation defaultAnimation() { return easeInOut(); }
    Animation delayed(double seconds) const {
        Animation a = *this;
        a.delay = seconds;
        return a;
    }

    // How far the change is `elapsed` seconds after it began: 0 before, 1
    // once done (a spring may swing past 1 on its way).
    double progress(double elapsed) const;
    // Seconds from the change until it is done (a spring: until it rests
    // within a thousandth of its distance).
    double totalDuration() const;

    friend bool operator==(const Animation&, const Animation&) = default;
};

// Runs `change` so that what it changes on screen animates with `animation`.
void withAnimation(const Animation& animation, const std::function<void()>& change);
void withAnimation(const std::function<void()>& change);

// How a view that comes or goes in an animated change is shown doing so.
enum class Transition { opacity, identity };

namespace detail {
// The animation of the withAnimation running now, if any.
const Animation* currentTransaction();
} // namespace detail

} // namespace tundo::platform::ui
