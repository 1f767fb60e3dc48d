// Scroll views: content larger than the view, moved by an offset along
// their axes; and scroll view readers, whose proxy scrolls them to an id.

#include "Platform/UI/Kinds/ScrollView.h"
#include "Platform/UI/detail/Painter.h"

namespace tundo::platform::ui {

using namespace detail;

View ScrollView(View content) { return ScrollView(Axis::vertical, std::move(content)); }
View ScrollView(Axis axes, View content, bool showsIndicators) {
    return makeNode(NodeKind::scrollView, ScrollData{axes, showsIndicators}, {std::move(content)});
}
View ScrollViewReader(std::function<View(ScrollViewProxy)> content) {
    return makeNode(NodeKind::scrollViewReader, ReaderData{std::move(content)});
}

namespace detail {

namespace {

void drawScrollView(Painter& p, const Record& r) {
    p.clip(r.contentFrame, Rectangle());
    p.children(r);
    p.unclip();
}

Axis scrollViewAxes(const Record& r) { return r.data<ScrollData>().axes; }

} // namespace

constinit const KindEntries scrollViewKind{.draw = drawScrollView, .scrollAxes = scrollViewAxes};
constinit const KindEntries scrollViewReaderKind{};

} // namespace detail

} // namespace tundo::platform::ui
