// A geometry reader: its content is built for the size it was given at the
// last layout (the viewport before the first).

#include "Platform/UI/Kinds/GeometryReader.h"

namespace tundo::platform::ui {

using namespace detail;

View GeometryReader(std::function<View(const GeometryProxy&)> content) {
    return makeNode(NodeKind::geometryReader, GeometryData{std::move(content)});
}

namespace detail {

constinit const KindEntries geometryReaderKind{};

} // namespace detail

} // namespace tundo::platform::ui
