// Date pickers: the date in a box beside the label; tapped, a menu with the
// month's calendar and the time typed or stepped (DatePickerSteps.cpp,
// DatePickerCalendar.cpp).

#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/Kinds/Menu.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

#include "Platform/Text/Formatting.h"

#include <algorithm>
#include <cmath>

namespace tundo::platform::ui {

using namespace detail;

// Shows the bound date as text in a box at the right of its row, and opens a menu of rows when
// tapped. The text comes from datePickerText, and measuring, placing and drawing all take the
// box's width from datePickerControlWidth, so they agree on it. A tap resets the picker's state,
// marks its menu open and invalidates the host. While the menu is open, a rebuild adds its rows as
// content next to the label.
View DatePicker(const LocalizedString& label, Binding<std::chrono::system_clock::time_point> selection, DatePickerOptions options) {
    return makeNode(NodeKind::datePicker, DatePickerData{std::move(selection), options}, {Text(label)});
}

namespace detail {

namespace {

// The room around its value in the box.
constexpr double kDatePickerPadding = 12;

// Its label, and while its menu is open its calendar and time.
void rebuildDatePicker(Rebuild& b, Record& r) {
    b.content("l", r.node().children[0]);
    // Rows get their slots by position, o0, o1 and so on, apart from the label's slot. With the
    // menu closed, the label is the only content.
    if (menuOpenIn<DatePickerKept>(r)) {
        auto rows = datePickerMenuRows(r);
        for (std::size_t i = 0; i < rows.size(); ++i) b.content("o" + std::to_string(i), rows[i]);
    }
}

// The box is as wide as its value.
Size measureDatePicker(LayoutEngine& engine, Record& r, ProposedSize p) {
    const Env& env = *r.env;
    double control = datePickerControlWidth(r, engine.measurer());
    Size label = env.labelsHidden ? Size{} : engine.labelSize(&r, shrink(p.width, control + 8));
    // With a visible label the picker takes the whole of a finite proposed width. For a box of 120
    // and 300 proposed, the label is offered 172 and the result is 300; with no finite width and a
    // label 60 wide it is 60 + 8 + 120 = 188.
    double w = env.labelsHidden ? control : finiteOr(p.width, label.width + 8 + control);
    // 34 is the height of the box drawDatePicker paints, so a short or hidden label cannot make
    // the row lower than its box.
    return {w, std::max(label.height, 34.0)};
}
void placeDatePicker(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    placeLabelBeside(engine, r, rect, ctx, datePickerControlWidth(r, engine.measurer()));
}

void drawDatePicker(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    p.children(r);
    // Held to the row's width, so that in a narrow row the box does not start left of the row.
    double control = std::min(rect.width, datePickerControlWidth(r, p.measurer()));
    Rect box{rect.maxX() - control, rect.midY() - 17, control, 34};
    p.fill(box, Color::gray.opacity(0.15), RoundedRectangle(8));
    // Edged in grey, so it shows at 3:1 on any row.
    p.stroke({box.x + 0.5, box.y + 0.5, box.width - 1, box.height - 1}, Color::gray, RoundedRectangle(7.5), 1);
    // The line limit and centring belong to the value alone, so they are set on a copy and the
    // record's environment stays as it is.
    Env valueEnv = env;
    valueEnv.lineLimit = 1;
    valueEnv.multilineAlignment = TextAlignment::center;
    // The inset of 4 is less than the padding of 12 counted in the box's width, which leaves an
    // unclamped value 16 more than its measured width.
    p.text({box.x + 4, box.y, std::max(0.0, box.width - 8), box.height}, datePickerText(r), valueEnv);
}
void datePickerDrawnValues(const ViewHost::Impl&, const Record& r, std::string& key) {
    // The value is read through the binding each time the key is made, so a changed date changes
    // the key even if the picker was not rebuilt.
    keyOf(key, datePickerText(r));
    keyOf(key, menuOpenIn<DatePickerKept>(r));
}

void datePickerAccessible(const ViewHost::Impl&, const Record& r, AccessibleNode& n) {
    n.role = AccessibleRole::dateEditor;
    n.value = datePickerText(r);
    n.states |= AccessibleState::expandable;
    if (menuOpenIn<DatePickerKept>(r)) n.states |= AccessibleState::expanded;
    n.actions |= AccessibleAction::press;
}

// Opened, its calendar shows the month of its value.
void openDatePicker(Tap& tap, Record& r) {
    resetDatePickerState(r);
    showMenuOf<DatePickerKept>(r);
    // The menu's rows are made in rebuildDatePicker, so the host has to run again before they can
    // show.
    tap.host.host->invalidate();
}

} // namespace

std::string datePickerText(const Record& picker) {
    auto& d = picker.data<DatePickerData>();
    auto when = d.selection.get();
    switch (d.options.displayedComponents) {
    case DatePickerComponents::date: return formatDate(when, DateStyle::medium, DateStyle::none);
    case DatePickerComponents::hourAndMinute: return formatDate(when, DateStyle::none, DateStyle::shortStyle);
    // Leaves the switch for the return below, which also covers a value outside the enum.
    case DatePickerComponents::dateAndTime: break;
    }
    return formatDate(when, DateStyle::medium, DateStyle::shortStyle);
}

double datePickerControlWidth(const Record& picker, const TextMeasurer& measurer) {
    // Measured as a single line in the picker's own font. The width is rounded up before the
    // padding is added: a text of 83.2 gives 84 + 24 = 108.
    double text = measurer.measure(datePickerText(picker), picker.env->resolvedFont(), std::nullopt, 1).size.width;
    return std::ceil(text) + 2 * kDatePickerPadding;
}

// One test, whether this picker's menu is open, answers menuShown, needsRenderFromRoot and
// showsItems, so the three cannot disagree.
constinit const KindEntries datePickerKind{.control = true,
                                           .rebuild = rebuildDatePicker,
                                           .menuShown = menuOpenIn<DatePickerKept>,
                                           .closeMenu = closeMenuOf<DatePickerKept>,
                                           .needsRenderFromRoot = menuOpenIn<DatePickerKept>,
                                           .measure = measureDatePicker,
                                           .place = placeDatePicker,
                                           .layoutVolatile = true,
                                           .showsItems = menuOpenIn<DatePickerKept>,
                                           .draw = drawDatePicker,
                                           .drawsLive = true,
                                           .drawnValues = datePickerDrawnValues,
                                           .drawsPlacesOfItsOwn = always,
                                           .tap = openDatePicker,
                                           .accessible = datePickerAccessible,
                                           .label = combinedLabel};

} // namespace detail

} // namespace tundo::platform::ui
