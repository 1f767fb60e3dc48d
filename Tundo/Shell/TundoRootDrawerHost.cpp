#include "Tundo/Shell/TundoRootDrawerHost.h"

#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Shell/LeftDrawer.h"
#include "Tundo/Shell/RightDrawer.h"

namespace tundo {

using namespace platform::ui;

namespace {
// The panel's shadow, cast by a plain rectangle behind it: a shadow on the
// panel itself would be drawn under every text and button inside it.
View shadowCaster(bool open) {
    return View(Rectangle().fill(Color::white)).shadow(Color::black.opacity(0.33), open ? 8 : 0);
}
void closeAnimated(DrawerController& drawers) {
    withAnimation(Animation::easeInOut(TundoRootDrawerHost::closeDuration), [&] { drawers.close(); });
}
} // namespace

View TundoRootDrawerHost::body() {
    auto drawers = drawerController.shared();
    const bool leftOpen = *drawers->leftOpen, rightOpen = *drawers->rightOpen;

    View scrim = when(drawers->anyOpen(), [&] {
        return View(Color::black)
            .opacity(scrimOpacity)
            .ignoresSafeArea()
            .contentShape(Rectangle())
            .onTapGesture([drawers] { closeAnimated(*drawers); })
            // Escape closes the open drawer before the stack beneath goes back.
            .onExitCommand([drawers] { closeAnimated(*drawers); })
            .transition(Transition::opacity)
            .accessibilityIdentifier("drawer.scrim");
    });
    // The gesture goes on before the offset, so its area moves with the panel.
    // The panel keeps a tap that none of its rows takes (on a title, between
    // rows): it neither closes the drawer through the scrim nor reaches the
    // screen beneath.
    View left = View(LeftDrawer())
                    .frame({.width = drawerWidth})
                    .contentShape(Rectangle())
                    .onTapGesture([] {})
                    .simultaneousGesture(DragGesture{.minimumDistance = 10, .onEnded = [drawers](const DragValue& drag) {
                        if (drag.translation.width < -closingSwipe) closeAnimated(*drawers);
                    }})
                    .background(shadowCaster(leftOpen))
                    .offset(leftOpen ? 0 : -drawerWidth)
                    // Out of sight, out of a screen reader's reach; open, a
                    // panel of rows rather than one button (its tap above).
                    .accessibilityElement(AccessibilityChildBehavior::contain)
                    .accessibilityHidden(!leftOpen)
                    // Open, it is all a screen reader reads and where the focus goes: a menu.
                    .accessibilityLabel(L("toolbar.menu", "Menu"))
                    .accessibilityAddTraits(AccessibilityTraits::isMenu |
                                            (leftOpen ? AccessibilityTraits::isModal : AccessibilityTraits::none))
                    .animation(Animation::easeInOut(slideDuration), leftOpen)
                    .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::leading});
    View right = View(RightDrawer())
                     .frame({.width = drawerWidth})
                     .contentShape(Rectangle())
                     .onTapGesture([] {})
                     .simultaneousGesture(DragGesture{.minimumDistance = 10, .onEnded = [drawers](const DragValue& drag) {
                         if (drag.translation.width > closingSwipe) closeAnimated(*drawers);
                     }})
                     .background(shadowCaster(rightOpen))
                     .offset(rightOpen ? 0 : drawerWidth)
                     .accessibilityElement(AccessibilityChildBehavior::contain)
                     .accessibilityHidden(!rightOpen)
                     // Open, it is all a screen reader reads and where the focus goes: a menu.
                     .accessibilityLabel(L("toolbar.helper_menu", "Helper menu"))
                     .accessibilityAddTraits(AccessibilityTraits::isMenu |
                                             (rightOpen ? AccessibilityTraits::isModal : AccessibilityTraits::none))
                     .animation(Animation::easeInOut(slideDuration), rightOpen)
                     .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::trailing});
    // Each panel sits at its edge through an outer frame rather than beside a
    // spacer: only the panel itself takes touches, the rest reaches the layer
    // beneath (the scrim, or the content).
    return ZStack(Alignment::topLeading, {content, scrim, left, right}).environment<ShellFirstLooksKey>(*firstLooks);
}

} // namespace tundo
