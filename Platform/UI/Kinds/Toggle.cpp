// Toggles: a label beside a switch, or (the button style) a label that
// reads as pressed while on.

#include "Platform/UI/Kinds/Toggle.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/detail/Focus.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

namespace tundo::platform::ui {

using namespace detail;

// Builds a toggle node over a Boolean binding and shows it as a switch or, in the button style,
// through its label. The binding is the only state: drawing, the drawn-values key, accessibility
// and the test value read it afresh, and a tap writes back its opposite. Measuring, placing and
// drawing share the switch's 51 points at the right edge, so a new width has to be changed in all
// three.
View Toggle(const LocalizedString& label, Binding<bool> isOn) { return Toggle(Text(label), std::move(isOn)); }
View Toggle(View label, Binding<bool> isOn) { return makeNode(NodeKind::toggle, ToggleData{std::move(isOn)}, {std::move(label)}); }

namespace detail {

namespace {

// The switch is 51 points wide; the button style is its label alone.
Size measureToggle(LayoutEngine& engine, Record& r, ProposedSize p) {
    const Env& env = *r.env;
    // 59 is the switch's 51 points and a gap of 8: offered 200, the label is measured against 141.
    Size label = env.labelsHidden ? Size{} : engine.labelSize(&r, shrink(p.width, 59));
    if (env.toggleStyle == ToggleStyle::button) return label;
    double w = env.labelsHidden ? 51 : finiteOr(p.width, label.width + 8 + 51);
    return {w, std::max(label.height, 31.0)};
}
void placeToggle(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    if (!r.env->labelsHidden && r.env->toggleStyle == ToggleStyle::button) {
        // In the button style the label gets the whole rectangle, as no room is kept for a switch;
        // without any content nothing is placed.
        if (Record* c = engine.firstContent(&r)) engine.placeContentIn(c, rect, ctx);
        return;
    }
    placeLabelBeside(engine, r, rect, ctx, 51);
}

void drawToggle(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    p.children(r);
    if (env.labelsHidden || env.toggleStyle != ToggleStyle::button) {
        // In a frame ending at x = 300 and centred on y = 20, the track starts at 249 and 4.5.
        Rect sw{rect.maxX() - 51, rect.midY() - 15.5, 51, 31};
        bool on = r.data<ToggleData>().isOn.get();
        p.fill(sw, on ? ShapeStyle(env.tint.value_or(Color::green)) : ShapeStyle(Color::gray.opacity(0.3)), Capsule());
        // Off, its pale track is edged in grey, so the switch shows at 3:1 on any row.
        if (!on) p.stroke({sw.x + 0.5, sw.y + 0.5, sw.width - 1, sw.height - 1}, Color::gray, Capsule(), 1);
        // The knob is 27 across and keeps 2 points from the track's edge: 2 + 27 + 2 fills the
        // height of 31. On, it starts 29 from the right end; off, 2 from the left.
        p.fill({on ? sw.maxX() - 29 : sw.x + 2, sw.y + 2, 27, 27}, Color::white, Circle());
    }
}
void toggleDrawnValues(const ViewHost::Impl&, const Record& r, std::string& key) { keyOf(key, r.data<ToggleData>().isOn.get()); }

// The tap's point is ignored, so a tap on the label flips the value just as one on the switch
// does.
void tapToggle(Tap&, Record& r) {
    auto& b = r.data<ToggleData>().isOn;
    b.set(!b.get());
}

void toggleAccessible(const ViewHost::Impl&, const Record& r, AccessibleNode& n) {
    n.role = AccessibleRole::toggleButton;
    if (r.data<ToggleData>().isOn.get()) n.states |= AccessibleState::checked;
    // Offered whether on or off, since unlike a stepper a toggle has no bound to stop at.
    n.actions |= AccessibleAction::toggle;
}

std::string toggleTestValue(const Record& r) { return r.data<ToggleData>().isOn.get() ? "1" : "0"; }

// Toggling it, or pressing it, is a tap at its centre.
bool toggleAccessibleAction(ViewHost::Impl& im, Record& r, AccessibleAction action) {
    if (action != AccessibleAction::toggle && action != AccessibleAction::press) return false;
    // Goes through HostInput instead of setting the binding here, and the result is true without
    // checking that the value changed.
    HostInput(*im.host).activate(r, hitArea(r).center());
    return true;
}

} // namespace

// Names no key handlers of its own, where the stepper's table has both a press and an arrow entry.
constinit const KindEntries toggleKind{.control = true,
                                       .rebuild = rebuildLabel,
                                       .measure = measureToggle,
                                       .place = placeToggle,
                                       .draw = drawToggle,
                                       .drawsLive = true,
                                       .drawnValues = toggleDrawnValues,
                                       .drawsPlacesOfItsOwn = always,
                                       .tap = tapToggle,
                                       .accessible = toggleAccessible,
                                       .accessibleAction = toggleAccessibleAction,
                                       .label = combinedLabel,
                                       .testValue = toggleTestValue};

} // namespace detail

} // namespace tundo::platform::ui
