/*
 * Wraps a view so that dragging its scroll content lowers the keyboard and a button above the
 * keyboard ends editing.
 */
#include "Tundo/Shell/TundoKeyboardDismiss.h"

namespace tundo {

using namespace platform::ui;

View TundoKeyboardDismiss::body(const View& content) const {
    // The spacer takes the free width and pushes the button to the trailing edge.
    View bar = HStack({Spacer(), Button(L("keyboard.done", "Done"), [] { TundoKeyboardDismiss::resignFirstResponder(); })});
    return content.scrollDismissesKeyboard(ScrollDismissesKeyboardMode::interactively)
        .toolbar({ToolbarItem{ToolbarPlacement::keyboard, bar}});
}

void TundoKeyboardDismiss::resignFirstResponder() { endEditing(); }

View tundoDismissKeyboardOnScroll(const View& content) { return TundoKeyboardDismiss{}.body(content); }

} // namespace tundo
