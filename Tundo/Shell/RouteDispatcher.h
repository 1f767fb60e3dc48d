#pragma once

// The one place where a route becomes its screen: the root of both
// navigation stacks and the destination of every route pushed on them.
// Stateless; every call builds a new screen value and adds nothing around it
// (titles, bars and width are the screens' and the root view's).

#include "Platform/UI/View.h"
#include "Tundo/Shell/Route.h"

namespace tundo {

struct RouteDispatcher {
    RouteDispatcher() = delete;

    static platform::ui::View view(const Route& route);

private:
    static platform::ui::View screen(const Route& route);
};

} // namespace tundo
