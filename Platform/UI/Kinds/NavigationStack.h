#pragma once

// Navigation stacks: screens pushed on a path, under a bar.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct NavigationStackData {
    std::optional<PathAccess> path;
};
// A stack's own: the path of one without a bound path (route values of any
// type, as the screen gave them), and the identity given each element.
struct NavigationStackState final : KindState {
    // Its bookkeeping, made again at each render from the root but kept as
    // one object, which the environments of screens kept as built name.
    NavigationContext context;
    std::vector<std::any> ownPath;
    std::vector<std::pair<std::any, std::uint64_t>> pathIds;
    std::uint64_t nextPathId = 1;
};
// A navigation link whose in-place destination is pushed.
struct NavigationLinkState final : KindState {
    bool active = false;
};
inline bool linkPushed(const Record& link) {
    auto* s = link.stateIf<NavigationLinkState>();
    return s && s->active;
}

} // namespace tundo::platform::ui::detail
