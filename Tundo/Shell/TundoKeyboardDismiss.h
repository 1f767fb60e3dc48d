#pragma once

// Putting the keyboard away on the form screens: a downward drag of their
// scroll views lowers it, and a "Done" button sits above it while it is up.
// The money-text helpers the form screens read typed amounts with are the
// records module's parseAmount and dollarsToCents, reached through here.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/ValueHelpers.h"

namespace tundo {

struct TundoKeyboardDismiss {
    platform::ui::View body(const platform::ui::View& content) const;

    // Ends text editing in the whole app, whichever field or editor has the
    // keyboard; nothing happens when none has.
    static void resignFirstResponder();
};

platform::ui::View tundoDismissKeyboardOnScroll(const platform::ui::View& content);

} // namespace tundo
