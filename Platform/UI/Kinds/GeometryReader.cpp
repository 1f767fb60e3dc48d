// A geometry reader: its content is built for the size it was given at the
// last layout (the viewport before the first).

#include "Platform/UI/Kinds/GeometryReader.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/detail/Rebuild.h"

namespace tundo::platform::ui {

using namespace detail;

View GeometryReader(std::function<View(const GeometryProxy&)> content) {
    return makeNode(NodeKind::geometryReader, GeometryData{std::move(content)});
}

namespace detail {

namespace {

// Its content is built for the size it had at the last layout (the
// viewport before the first); when that changes, another render follows.
void rebuildGeometryReader(Rebuild& b, Record& r) {
    Size size = r.state<GeometryReaderState>().builtFor ? *r.state<GeometryReaderState>().builtFor : b.host.host->viewport();
    GeometryProxy proxy{size, Rect{r.frame.x, r.frame.y, size.width, size.height}};
    r.state<GeometryReaderState>().builtFor = size;
    b.content("c", r.data<GeometryData>().content(proxy));
}
void geometryReaderShown(ViewHost::Impl& host, Record& r) {
    if (r.laidOut && r.state<GeometryReaderState>().builtFor != r.contentFrame.size()) {
        r.state<GeometryReaderState>().builtFor = r.contentFrame.size();
        host.needsAnotherRender = true;
    }
}

// It fills what it is offered; its content stands at its top leading corner.
Size measureGeometryReader(LayoutEngine&, Record&, ProposedSize p) { return {p.width.value_or(10), p.height.value_or(10)}; }
void placeGeometryReader(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    if (Record* c = engine.firstContent(&r)) {
        Size s = engine.measure(c, {rect.width, rect.height});
        engine.place(c, {rect.x, rect.y, s.width, s.height}, ctx);
    }
}

} // namespace

constinit const KindEntries geometryReaderKind{.rebuild = rebuildGeometryReader,
                                               .measure = measureGeometryReader,
                                               .place = placeGeometryReader,
                                               .layoutVolatile = true,
                                               .shown = geometryReaderShown};

} // namespace detail

} // namespace tundo::platform::ui
