// A container whose children a Layout of the screen's own sizes and places.

#include "Platform/UI/Kinds/CustomLayout.h"

#include <stdexcept>

namespace tundo::platform::ui {

using namespace detail;

View CustomLayout(std::shared_ptr<const Layout> layout, std::vector<View> children) {
    if (!layout) throw std::invalid_argument("CustomLayout needs a layout");
    return makeNode(NodeKind::customLayout, CustomLayoutData{std::move(layout)}, std::move(children));
}

namespace detail {

constinit const KindEntries customLayoutKind{};

} // namespace detail

} // namespace tundo::platform::ui
