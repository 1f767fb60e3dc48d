/*
 * Turns elapsed seconds into the finished fraction of a change, and holds the animation that
 * withAnimation puts in force on the current thread while its callback runs. Timed curves go
 * through a Bézier solver; springs use the closed form of a damped swing. For a spring, progress
 * stops at the time totalDuration gives, so both agree on when it ends.
 */
#include "Platform/UI/Animation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tundo::platform::ui {

namespace {

thread_local std::optional<Animation> gTransaction;

// A cubic Bézier timing curve from (0,0) to (1,1): the y at a given x.
double bezier(double x1, double y1, double x2, double y2, double x) {
    auto at = [](double a, double b, double t) {
        double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    auto slope = [](double a, double b, double t) {
        double u = 1 - t;
        return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
    };
    double t = x;
    for (int i = 0; i < 8; ++i) {
        double dx = at(x1, x2, t) - x;
        if (std::abs(dx) < 1e-7) break;
        double d = slope(x1, x2, t);
        // Dividing by a nearly flat slope would throw the next guess far off, so the rest is left
        // to bisection.
        if (std::abs(d) < 1e-6) break;
        t = std::clamp(t - dx / d, 0.0, 1.0);
    }
    // Newton may stall near flat ends: bisect what is left.
    double lo = 0, hi = 1;
    // Runs no rounds if Newton came within 1e-6. Halving works because x never falls as t grows
    // while x1 and x2 lie in 0 to 1.
    for (int i = 0; i < 30 && std::abs(at(x1, x2, t) - x) > 1e-6; ++i) {
        t = (lo + hi) / 2;
        if (at(x1, x2, t) < x) lo = t;
        else hi = t;
    }
    return at(y1, y2, t);
}

double omega(const Animation& a) { return 2 * std::numbers::pi / std::max(a.duration, 1e-3); }

} // namespace

double Animation::progress(double elapsed) const {
    double t = elapsed - delay;
    if (t <= 0) return 0;
    if (curve == Curve::spring) {
        double w = omega(*this);
        double z = std::clamp(dampingFraction, 0.0, 1.0);
        if (t >= totalDuration() - delay) return 1;
        // Full damping needs its own formula: wd below would be 0 and be divided by.
        if (z >= 1) return 1 - std::exp(-w * t) * (1 + w * t);
        double wd = w * std::sqrt(1 - z * z);
        return 1 - std::exp(-z * w * t) * (std::cos(wd * t) + z * w / wd * std::sin(wd * t));
    }
    if (duration <= 0 || t >= duration) return 1;
    double x = t / duration;
    switch (curve) {
    case Curve::linear: return x;
    case Curve::easeIn: return bezier(0.42, 0, 1, 1, x);
    case Curve::easeOut: return bezier(0, 0, 0.58, 1, x);
    case Curve::easeInOut: return bezier(0.42, 0, 0.58, 1, x);
    case Curve::spring: break;
    }
    return x;
}

double Animation::totalDuration() const {
    if (curve != Curve::spring) return delay + std::max(0.0, duration);
    double w = omega(*this);
    // The floor of 0.05 keeps the settling time finite at zero damping. A response of 0.55 with
    // damping 0.825 gives w of about 11.4 and rests after about 0.73 s.
    double z = std::clamp(dampingFraction, 0.05, 1.0);
    // The envelope e^(-z w t) (times 1 + w t when critically damped) below 1/1000.
    double settle = std::log(1000.0) / (z * w);
    if (z >= 1) settle *= 1.6;
    return delay + settle;
}

void withAnimation(const Animation& animation, const std::function<void()>& change) {
    auto saved = gTransaction;
    gTransaction = animation;
    // The destructor puts the outer animation back even when change throws, so nested calls unwind
    // in order.
    struct Restore {
        std::optional<Animation>& slot;
        std::optional<Animation> value;
        ~Restore() { slot = value; }
    } restore{gTransaction, saved};
    change();
}

void withAnimation(const std::function<void()>& change) { withAnimation(Animation::defaultAnimation(), change); }

const Animation* detail::currentTransaction() { return gTransaction ? &*gTransaction : nullptr; }

} // namespace tundo::platform::ui
