// Progress views: a spinner over an optional label, or a bar filled to a
// value of a total.

#include "Platform/UI/Kinds/Progress.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>

namespace tundo::platform::ui {

using namespace detail;

View ProgressView() { return makeNode(NodeKind::progress, ProgressData{}, {View()}); }
View ProgressView(const LocalizedString& label) { return makeNode(NodeKind::progress, ProgressData{}, {Text(label)}); }
View ProgressView(double value, double total) { return makeNode(NodeKind::progress, ProgressData{value, total}, {View()}); }

namespace detail {

namespace {

void drawProgress(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    auto& d = r.data<ProgressData>();
    if (d.value) {
        Rect track{rect.x, rect.y, rect.width, 4};
        p.fill(track, Color::gray.opacity(0.3), Capsule());
        double f = d.total > 0 ? std::clamp(*d.value / d.total, 0.0, 1.0) : 0;
        p.fill({track.x, track.y, track.width * f, 4}, env.tint.value_or(Color::accentColor), Capsule());
    } else {
        p.stroke({rect.midX() - 10, rect.y, 20, 20}, env.tint.value_or(Color::gray), Circle(), 2);
    }
    p.children(r);
}
bool sameProgressDrawing(const Node& a, const Node& b) {
    auto& x = nodeData<ProgressData>(a);
    auto& y = nodeData<ProgressData>(b);
    return x.value == y.value && x.total == y.total;
}

} // namespace

constinit const KindEntries progressKind{.draw = drawProgress, .sameDrawing = sameProgressDrawing, .drawsPlacesOfItsOwn = always};

} // namespace detail

} // namespace tundo::platform::ui
