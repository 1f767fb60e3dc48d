// Stacks: children one after another down or across, or one over another;
// lazy ones make their rows only near what is in view. And groups, which
// add nothing to layout of their own.

#include "Platform/UI/Kinds/Stacks.h"

namespace tundo::platform::ui {

using namespace detail;

View VStack(std::vector<View> children) { return VStack(StackOptions{}, std::move(children)); }
View VStack(StackOptions o, std::vector<View> children) {
    return makeNode(NodeKind::vstack, StackData{o.alignment, VerticalAlignment::center, o.spacing}, std::move(children));
}
View HStack(std::vector<View> children) { return HStack(HStackOptions{}, std::move(children)); }
View HStack(HStackOptions o, std::vector<View> children) {
    return makeNode(NodeKind::hstack, StackData{HorizontalAlignment::center, o.alignment, o.spacing}, std::move(children));
}
View ZStack(std::vector<View> children) { return ZStack(Alignment::center, std::move(children)); }
View ZStack(Alignment a, std::vector<View> children) {
    return makeNode(NodeKind::zstack, StackData{a.horizontal, a.vertical, std::nullopt}, std::move(children));
}
View LazyVStack(std::vector<View> children) { return LazyVStack(StackOptions{}, std::move(children)); }
View LazyVStack(StackOptions o, std::vector<View> children) {
    return makeNode(NodeKind::lazyVStack, StackData{o.alignment, VerticalAlignment::center, o.spacing}, std::move(children));
}
View LazyHStack(HStackOptions o, std::vector<View> children) {
    return makeNode(NodeKind::lazyHStack, StackData{HorizontalAlignment::center, o.alignment, o.spacing}, std::move(children));
}
View Group(std::vector<View> children) { return makeNode(NodeKind::group, std::move(children)); }

namespace detail {

constinit const KindEntries vstackKind{};
constinit const KindEntries hstackKind{};
constinit const KindEntries zstackKind{};
constinit const KindEntries lazyVStackKind{};
constinit const KindEntries lazyHStackKind{};
constinit const KindEntries groupKind{};

} // namespace detail

} // namespace tundo::platform::ui
