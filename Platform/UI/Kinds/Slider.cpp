// Sliders: a value between bounds (on steps, if given), set along a track
// by a tap or a drag across it.

#include "Platform/UI/Kinds/Slider.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tundo::platform::ui {

using namespace detail;

View Slider(Binding<double> value, double minimum, double maximum, std::optional<double> step) {
    if (!(minimum <= maximum)) throw std::invalid_argument("slider range is empty");
    return makeNode(NodeKind::slider, SliderData{std::move(value), minimum, maximum, step});
}

namespace detail {

namespace {

Size measureSlider(LayoutEngine&, Record&, ProposedSize p) { return {finiteOr(p.width, 100), 28}; }

void drawSlider(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    auto& d = r.data<SliderData>();
    double f = d.maximum > d.minimum ? (d.value.get() - d.minimum) / (d.maximum - d.minimum) : 0;
    p.fill({rect.x, rect.midY() - 2, rect.width, 4}, Color::gray.opacity(0.3), Capsule());
    // The track up to the thumb in the tint; the white thumb outlined in
    // grey, so it shows at 3:1 on any row.
    constexpr double size = kSliderThumbSize;
    const double thumbX = rect.x + f * (rect.width - size);
    p.fill({rect.x, rect.midY() - 2, thumbX + size / 2 - rect.x, 4}, env.tint.value_or(Color::accentColor), Capsule());
    const Rect thumb{thumbX, rect.midY() - size / 2, size, size};
    p.fill(thumb, Color::white, Circle());
    p.stroke({thumb.x + 0.5, thumb.y + 0.5, size - 1, size - 1}, Color::gray, Circle(), 1);
}
bool sameSliderDrawing(const Node& a, const Node& b) {
    auto& x = nodeData<SliderData>(a);
    auto& y = nodeData<SliderData>(b);
    return x.minimum == y.minimum && x.maximum == y.maximum;
}
void sliderDrawnValues(const ViewHost::Impl&, const Record& r, std::string& key) { keyOf(key, r.data<SliderData>().value.get()); }

// Sets a slider to the value under `x` on its track, on its steps, where
// the thumb's centre would be drawn.
void slideTo(Record& slider, double x) {
    auto& d = slider.data<SliderData>();
    const Rect& track = slider.contentFrame;
    constexpr double thumb = kSliderThumbSize;
    const double f = track.width > thumb ? std::clamp((x - track.x - thumb / 2) / (track.width - thumb), 0.0, 1.0) : 0.0;
    double value = d.minimum + f * (d.maximum - d.minimum);
    if (d.step && *d.step > 0) value = d.minimum + std::round((value - d.minimum) / *d.step) * *d.step;
    value = std::clamp(value, d.minimum, d.maximum);
    if (value != d.value.get()) d.value.set(value);
}
void tapSlider(Tap& tap, Record& r) {
    slideTo(r, tap.point.x);
    tap.host.host->invalidate();
}

// The arrows move the value by its step (a tenth of the range without one);
// Space and Return leave it alone.
bool sliderArrowKey(ViewHost::Impl&, Record& r, ArrowKey key) {
    auto& d = r.data<SliderData>();
    const double step = d.step && *d.step > 0 ? *d.step : (d.maximum - d.minimum) / 10;
    const double by = key == ArrowKey::left || key == ArrowKey::down ? -step : step;
    const double value = std::clamp(d.value.get() + by, d.minimum, d.maximum);
    if (value != d.value.get()) d.value.set(value);
    return true;
}
bool sliderPressKey(ViewHost::Impl&, Record&) { return false; }

void sliderAccessible(const ViewHost::Impl&, const Record& r, AccessibleNode& n) {
    const auto& d = r.data<SliderData>();
    n.role = AccessibleRole::slider;
    n.range = AccessibleNode::Range{d.value.get(), d.minimum, d.maximum, d.step.value_or(0)};
    if (d.maximum > d.minimum)
        n.value = std::to_string(int(std::lround(100 * (d.value.get() - d.minimum) / (d.maximum - d.minimum)))) + "%";
    n.actions |= AccessibleAction::increment | AccessibleAction::decrement;
}

std::optional<double> sliderValue(const Record& r) { return r.data<SliderData>().value.get(); }

// A screen reader steps it by its step (a tenth of its range without one),
// or sets it to the nearest step.
bool sliderAccessibleAction(ViewHost::Impl& im, Record& r, AccessibleAction action) {
    auto& d = r.data<SliderData>();
    if (action != AccessibleAction::increment && action != AccessibleAction::decrement) return false;
    const double step = d.step && *d.step > 0 ? *d.step : (d.maximum - d.minimum) / 10;
    const double v = std::clamp(d.value.get() + (action == AccessibleAction::increment ? step : -step), d.minimum, d.maximum);
    if (v == d.value.get()) return false;
    d.value.set(v);
    im.host->invalidate();
    return true;
}
bool setSliderValue(ViewHost::Impl& im, Record& r, double value) {
    auto& d = r.data<SliderData>();
    double v = std::clamp(value, d.minimum, d.maximum);
    if (d.step && *d.step > 0) v = d.minimum + std::round((v - d.minimum) / *d.step) * *d.step;
    d.value.set(std::clamp(v, d.minimum, d.maximum));
    im.host->invalidate();
    return true;
}

} // namespace

constinit const KindEntries sliderKind{.control = true,
                                       .measure = measureSlider,
                                       .draw = drawSlider,
                                       .sameDrawing = sameSliderDrawing,
                                       .drawsLive = true,
                                       .drawnValues = sliderDrawnValues,
                                       .drawsPlacesOfItsOwn = always,
                                       .tap = tapSlider,
                                       .slide = slideTo,
                                       .pressKey = sliderPressKey,
                                       .arrowKey = sliderArrowKey,
                                       .accessible = sliderAccessible,
                                       .accessibleAction = sliderAccessibleAction,
                                       .setAccessibleValue = setSliderValue,
                                       .numericValue = sliderValue};

} // namespace detail

} // namespace tundo::platform::ui
