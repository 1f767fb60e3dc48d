// Steppers: a label beside a box of − and + that step a value within its
// bounds (or call the actions they were given).

#include "Platform/UI/Kinds/Stepper.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>

namespace tundo::platform::ui {

using namespace detail;

// Builds a stepper node from a binding or a pair of actions, then lays it out, draws it and steps
// it. The factories turn what they are given into closures in StepperData, so taps, arrow keys and
// a screen reader change the value through the same increment and decrement, whatever its type.
// Layout reserves 94 points at the right edge, and drawing and tapping work out their halves from
// that same edge, so these widths must change together. The can-closures are asked just before a
// step and again when the marks are drawn.
View Stepper(View label, Binding<int> value, int minimum, int maximum, int step) {
    StepperData d;
    // The sum is clamped, so a last step may be shorter than the rest: at 9 with a maximum of 10
    // and a step of 3, it lands on 10. The binding is captured by copy and read when the step
    // happens, not when the view is built.
    d.increment = [value, maximum, step] { value.set(std::min(maximum, value.get() + step)); };
    d.decrement = [value, minimum, step] { value.set(std::max(minimum, value.get() - step)); };
    d.canIncrement = [value, maximum] { return value.get() < maximum; };
    d.canDecrement = [value, minimum] { return value.get() > minimum; };
    // Widened to double so that one StepperData serves whole and fractional values alike.
    d.value = [value] { return double(value.get()); };
    d.minimum = minimum;
    d.maximum = maximum;
    d.step = step;
    return makeNode(NodeKind::stepper, std::move(d), {std::move(label)});
}
View Stepper(const LocalizedString& label, Binding<int> value, int minimum, int maximum, int step) {
    return Stepper(Text(label), std::move(value), minimum, maximum, step);
}
View Stepper(View label, Binding<double> value, double minimum, double maximum, double step) {
    StepperData d;
    d.increment = [value, maximum, step] { value.set(std::min(maximum, value.get() + step)); };
    d.decrement = [value, minimum, step] { value.set(std::max(minimum, value.get() - step)); };
    d.canIncrement = [value, maximum] { return value.get() < maximum; };
    d.canDecrement = [value, minimum] { return value.get() > minimum; };
    d.value = [value] { return value.get(); };
    d.minimum = minimum;
    d.maximum = maximum;
    d.step = step;
    return makeNode(NodeKind::stepper, std::move(d), {std::move(label)});
}
// With no binding to read, value stays empty: such a stepper reports no range or number, and
// setStepperValue refuses it. Both directions count as possible at all times, so any limit has to
// be kept inside the actions themselves.
View Stepper(View label, std::function<void()> onIncrement, std::function<void()> onDecrement) {
    StepperData d;
    d.increment = std::move(onIncrement);
    d.decrement = std::move(onDecrement);
    d.canIncrement = [] { return true; };
    d.canDecrement = [] { return true; };
    return makeNode(NodeKind::stepper, std::move(d), {std::move(label)});
}

namespace detail {

namespace {

// The box of − and + is 94 points wide.
Size measureStepper(LayoutEngine& engine, Record& r, ProposedSize p) {
    const Env& env = *r.env;
    // 102 is the box's 94 points and a gap of 8. Offered 300, the label is measured against 198
    // and the stepper takes all 300; with no finite width, a label 60 wide gives 60 + 8 + 94 =
    // 162.
    Size label = env.labelsHidden ? Size{} : engine.labelSize(&r, shrink(p.width, 102));
    double w = env.labelsHidden ? 94 : finiteOr(p.width, label.width + 8 + 94);
    return {w, std::max(label.height, 32.0)};
}
void placeStepper(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    placeLabelBeside(engine, r, rect, ctx, 94);
}

void drawStepper(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    p.children(r);
    // Flush with the right edge and centred vertically. In a frame ending at x = 300 the box
    // starts at 206, its marks are centred at 229.5 and 276.5, and the halves meet at 253.
    Rect box{rect.maxX() - 94, rect.midY() - 16, 94, 32};
    p.fill(box, Color::gray.opacity(0.15), RoundedRectangle(8));
    // Edged in grey, so it shows at 3:1 on any row.
    p.stroke({box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1}, Color::gray, RoundedRectangle(7.5), 1);
    p.fill({box.midX() - 0.5, box.midY() - 9, 1, 18}, Color::gray.opacity(0.3), Rectangle());
    // The halves match where HostInput takes the taps: − on the left, + on the right.
    auto& d = r.data<StepperData>();
    const double minusX = box.x + box.width / 4, plusX = box.x + box.width * 3 / 4;
    // Dims only the last thing painted, so it has to follow each fill directly. The plus is two
    // bars and is therefore marked twice.
    auto mark = [&](bool possible) {
        if (!possible || !env.enabled) p.last().opacity *= Painter::kUnavailableOpacity;
    };
    const bool canDecrement = !d.canDecrement || d.canDecrement();
    const bool canIncrement = !d.canIncrement || d.canIncrement();
    p.fill({minusX - 7, box.midY() - 1, 14, 2}, Color::primary, Rectangle());
    mark(canDecrement);
    p.fill({plusX - 7, box.midY() - 1, 14, 2}, Color::primary, Rectangle());
    mark(canIncrement);
    p.fill({plusX - 1, box.midY() - 7, 2, 14}, Color::primary, Rectangle());
    mark(canIncrement);
}
// The number itself isn't painted here, so the key takes just the two answers that decide which
// marks are dimmed.
void stepperDrawnValues(const ViewHost::Impl&, const Record& r, std::string& key) {
    auto& d = r.data<StepperData>();
    keyOf(key, !d.canDecrement || d.canDecrement());
    keyOf(key, !d.canIncrement || d.canIncrement());
}

// Its box's right half steps up, its left half down (where they are drawn).
void tapStepper(Tap& tap, Record& r) {
    auto& d = r.data<StepperData>();
    // The right half is tested first, so the second test only sees points left of the middle. With
    // a right edge at 300, x from 253 steps up, 206 up to 253 steps down, and anything further
    // left, on the label, does nothing.
    if (tap.point.x >= r.contentFrame.maxX() - 47) {
        if (d.canIncrement()) d.increment();
    } else if (tap.point.x >= r.contentFrame.maxX() - 94) {
        if (d.canDecrement()) d.decrement();
    }
}

// Up and right step it up, down and left down; Space and Return leave it alone.
bool stepperArrowKey(ViewHost::Impl&, Record& r, ArrowKey key) {
    auto& d = r.data<StepperData>();
    if (key == ArrowKey::up || key == ArrowKey::right) {
        if (!d.canIncrement || d.canIncrement()) d.increment();
    } else if (!d.canDecrement || d.canDecrement()) {
        d.decrement();
    }
    // True even when a bound kept the value where it was, so the result doesn't tell whether a
    // step was made.
    return true;
}
bool stepperPressKey(ViewHost::Impl&, Record&) { return false; }

void stepperAccessible(const ViewHost::Impl&, const Record& r, AccessibleNode& n) {
    const auto& d = r.data<StepperData>();
    n.role = AccessibleRole::spinButton;
    if (d.value) {
        n.range = AccessibleNode::Range{d.value(), d.minimum, d.maximum, d.step};
        // Six decimals are written, then trailing zeros and a bare point go: 2.500000 becomes 2.5
        // and 10.000000 becomes 10, the point keeping the whole number's own zero from being
        // erased. Rounding noise from repeated steps of 0.1 disappears too.
        std::string v = std::to_string(d.value());
        v.erase(v.find_last_not_of('0') + 1);
        if (!v.empty() && v.back() == '.') v.pop_back();
        n.value = v;
    }
    // Offered only while a step is possible, so at a bound that direction is missing from the
    // actions.
    if (d.canIncrement()) n.actions |= AccessibleAction::increment;
    if (d.canDecrement()) n.actions |= AccessibleAction::decrement;
}

std::optional<double> stepperValue(const Record& r) {
    auto& d = r.data<StepperData>();
    return d.value ? std::optional(d.value()) : std::nullopt;
}

// A screen reader steps it, or sets a value it steps towards, as many
// steps as a person would press.
bool stepperAccessibleAction(ViewHost::Impl& im, Record& r, AccessibleAction action) {
    auto& d = r.data<StepperData>();
    // At a bound, or for any other action, this returns false and the host isn't invalidated.
    if (action == AccessibleAction::increment && d.canIncrement()) d.increment();
    else if (action == AccessibleAction::decrement && d.canDecrement()) d.decrement();
    else return false;
    im.host->invalidate();
    return true;
}
bool setStepperValue(ViewHost::Impl& im, Record& r, double value) {
    auto& d = r.data<StepperData>();
    if (!d.value) return false;
    // Climbs until the target is reached or passed, then steps back if it overshot: from 0 by 5
    // towards 12 it goes 5, 10, 15 and back to 10. The cap of 10000 ends each loop when the
    // actions never move the value.
    for (int i = 0; i < 10000 && d.value() < value && d.canIncrement(); ++i) d.increment();
    for (int i = 0; i < 10000 && d.value() > value && d.canDecrement(); ++i) d.decrement();
    im.host->invalidate();
    return true;
}

} // namespace

// The setter is listed for action steppers too, which have no value; it turns them down itself by
// returning false.
constinit const KindEntries stepperKind{.control = true,
                                        .rebuild = rebuildLabel,
                                        .measure = measureStepper,
                                        .place = placeStepper,
                                        .draw = drawStepper,
                                        .drawsLive = true,
                                        .drawnValues = stepperDrawnValues,
                                        .drawsPlacesOfItsOwn = always,
                                        .tap = tapStepper,
                                        .pressKey = stepperPressKey,
                                        .arrowKey = stepperArrowKey,
                                        .accessible = stepperAccessible,
                                        .accessibleAction = stepperAccessibleAction,
                                        .setAccessibleValue = setStepperValue,
                                        .label = combinedLabel,
                                        .numericValue = stepperValue};

} // namespace detail

} // namespace tundo::platform::ui
