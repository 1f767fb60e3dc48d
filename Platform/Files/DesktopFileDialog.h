#pragma once

// The desktop's own file dialog (with its bookmarks and recent files), asked
// through the freedesktop FileChooser portal, org.freedesktop.portal.FileChooser
// on the session bus. A request waits on a thread of its own until the dialog
// answers, and the answer reaches the awaiting task on its loop. Where no
// portal answers (none on the bus, no dialog behind it), the answer says so
// and the caller shows our own chooser instead.

#include "Platform/Files/FileChooser.h"
#include "Platform/Runtime/Task.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tundo::platform::files {

struct DialogFilter {
    std::string name;
    std::vector<std::string> mimeTypes;
    std::vector<std::string> patterns;  // "*.jpg"
    friend bool operator==(const DialogFilter&, const DialogFilter&) = default;
};

struct DialogRequest {
    ChooserMode mode = ChooserMode::open;
    std::string title;
    bool multiple = false;
    std::vector<DialogFilter> filters;  // the first is the one shown
    std::filesystem::path folder;       // where it opens, if the dialog takes it
    std::string suggestedName;          // save mode
    friend bool operator==(const DialogRequest&, const DialogRequest&) = default;
};

struct DialogAnswer {
    enum class Outcome { chosen, cancelled, unavailable };
    Outcome outcome = Outcome::unavailable;
    // Local files only; what is not one (a network location) is counted.
    std::vector<std::filesystem::path> paths;
    int notLocal = 0;
    std::string reason;  // why no dialog answered
};

// The pictures filter (the images the chooser offers), and a request as the
// portal is asked it for a chooser's request.
DialogFilter picturesFilter();
DialogRequest dialogRequest(const ChooserRequest& request, std::string title);

// Asks the portal (on the session bus, or on `busAddress` when set); the
// dialog belongs to the window `setDialogParentWindow` named. Cancelling the
// awaiting task closes the dialog.
Task<DialogAnswer> askPortalFileDialog(DialogRequest request);
// "x11:<hex window id>" as the portal takes it; empty: no parent.
void setDialogParentWindow(std::string identifier);
// A bus of the caller's (a test's) in place of the session bus.
void setPortalBusAddress(std::string address);

// What the pickers and the save panel ask before showing our own chooser:
// none (the default, and every headless test), the portal (main), or a
// stand-in of a test's.
using DesktopFileDialog = std::function<Task<DialogAnswer>(DialogRequest)>;
void setDesktopFileDialog(DesktopFileDialog dialog);
DesktopFileDialog desktopFileDialog();
// Once no desktop dialog answered, ours is shown for the rest of the run;
// setting a dialog starts over.
bool desktopFileDialogMissing();
void noteDesktopFileDialogMissing();

} // namespace tundo::platform::files
