// Date pickers: the date in a box beside the label; tapped, a menu of steps
// per calendar field (DatePickerSteps.cpp).

#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/Kinds/Menu.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>

namespace tundo::platform::ui {

using namespace detail;

View DatePicker(const LocalizedString& label, Binding<std::chrono::system_clock::time_point> selection, DatePickerOptions options) {
    return makeNode(NodeKind::datePicker, DatePickerData{std::move(selection), options}, {Text(label)});
}

namespace detail {

namespace {

void drawDatePicker(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    p.children(r);
    double control = std::min(rect.width, datePickerControlWidth(r, p.measurer()));
    Rect box{rect.maxX() - control, rect.midY() - 17, control, 34};
    p.fill(box, Color::gray.opacity(0.15), RoundedRectangle(8));
    Env valueEnv = env;
    valueEnv.lineLimit = 1;
    valueEnv.multilineAlignment = TextAlignment::center;
    p.text({box.x + 4, box.y, std::max(0.0, box.width - 8), box.height}, datePickerText(r), valueEnv);
}
void datePickerDrawnValues(const ViewHost::Impl&, const Record& r, std::string& key) {
    keyOf(key, datePickerText(r));
    keyOf(key, r.menuOpen);
}

} // namespace

constinit const KindEntries datePickerKind{.control = true,
                                           .draw = drawDatePicker,
                                           .drawsLive = true,
                                           .drawnValues = datePickerDrawnValues,
                                           .drawsPlacesOfItsOwn = always,
                                           .tap = openMenu};

} // namespace detail

} // namespace tundo::platform::ui
