/*
 * Fills the screen with a short notice and the route's description, then gives it a top bar chosen
 * by isSignedOutRoute: a bare navigation title or the shared toolbar.
 */
#include "Tundo/Shell/RoutePlaceholderView.h"

#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

bool RoutePlaceholderView::isSignedOutRoute(Route::Case c) {
    using C = Route::Case;
    // The list is kept by hand. A new signed-out case missing from it would be given the toolbar
    // with the drawer buttons.
    return c == C::welcome || c == C::login || c == C::loginTwoFactor || c == C::register_ || c == C::forgotPassword;
}

View RoutePlaceholderView::body() {
    // caseName returns a view of text, so it is copied into a string for the title.
    std::string name(caseName(route.kind()));
    View content = VStack({.spacing = 12},
                          {SystemImage("hammer").font(Font::largeTitle).foregroundColor(tundoInkMuted()),
                           Text(L("route_placeholder.message", "This screen is not available yet."))
                               .font(Font::headline)
                               .foregroundColor(tundoInk())
                               .multilineTextAlignment(TextAlignment::center),
                           Text(describe(route))
                               .font(Font::footnote.monospacedDigit())
                               .foregroundColor(tundoInkMuted())
                               .accessibilityIdentifier("route_placeholder.route")})
                       .padding(24)
                       .frame({.maxWidth = infinity, .maxHeight = infinity})
                       .background(tundoBg())
                       .accessibilityIdentifier("route_placeholder.screen");
    // Route::login() stops here with a title only; Route::wallet() goes on to the toolbar.
    if (isSignedOutRoute(route.kind())) return content.navigationTitle(name);
    return tundoToolbar(content, name);
}

} // namespace tundo
