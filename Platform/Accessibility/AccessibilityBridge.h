#pragma once

// The window's screen on the desktop's accessibility bus (AT-SPI): screen
// readers and other assistive tools read and operate it as they do a
// toolkit's window. Made only when the bus is there (`start` answers null
// otherwise, having cost one look-up). See README.md for how it runs.

#include "Platform/UI/Geometry.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tundo::platform::ui {
class ViewHost;
struct AccessibilitySnapshot;
}

namespace tundo::platform::accessibility {

// Where the window is on the screen: its corner and the screen's units per
// point (the snapshot's extents are in points).
struct WindowPlace {
    double x = 0, y = 0, scale = 1;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Whether the desktop's accessibility bus runs (NO_AT_BRIDGE set: never).
bool accessibilityBusPresent();

// Watches for an assistive tool wanting the window on the bus. The desktop's
// bus runs in most sessions, but is only used once one turns accessibility
// on (org.a11y.Status's IsEnabled or ScreenReaderEnabled, which Orca sets as
// it starts), as the toolkits that start their bridge then do.
class AccessibilityWatch {
public:
    ~AccessibilityWatch();
    AccessibilityWatch(const AccessibilityWatch&) = delete;
    AccessibilityWatch& operator=(const AccessibilityWatch&) = delete;
    struct Impl;
    explicit AccessibilityWatch(std::shared_ptr<Impl> impl);

private:
    std::shared_ptr<Impl> impl_;
};

// On the window's thread: runs `wanted` at once when AT_SPI_BUS_ADDRESS names
// a bus or accessibility is on, else once (posted to the main loop) when it
// is turned on, while the returned watch lives. Null when nothing is watched:
// `wanted` ran, or there is no bus (NO_AT_BRIDGE set: never).
std::unique_ptr<AccessibilityWatch> whenAccessibilityWanted(std::function<void()> wanted);

class AccessibilityBridge {
public:
    // On the window's thread, whose main loop runs the actions asked for;
    // `host` outlives the bridge. Null when there is no bus. ATK is loaded
    // and the app offered to the bus on a thread of their own: what is
    // handed over before that waits for it (nothing, when ATK cannot be
    // loaded, which is said on standard error).
    static std::unique_ptr<AccessibilityBridge> start(ui::ViewHost& host, std::string title);
    ~AccessibilityBridge();
    AccessibilityBridge(const AccessibilityBridge&) = delete;
    AccessibilityBridge& operator=(const AccessibilityBridge&) = delete;

    // After a render (or a move of the window): hands what it shows over.
    // Costs nothing when neither changed since the last call.
    void update(const WindowPlace& place);
    void setTitle(std::string title);
    // The window gained or lost the desktop's focus.
    void setActive(bool active);

    // A key pressed or released in the window, before the screen handles
    // it: the key listeners of the bus's clients (a screen reader's echo and
    // its own commands) hear it, and true when one of them took it. Waits
    // for them (at most `keyWait`) only while any listens.
    struct KeyEvent {
        bool pressed = true;
        unsigned keysym = 0, keycode = 0, modifiers = 0;  // X's
        std::string text;  // the character, else the key's name
        std::uint32_t time = 0;
    };
    bool snoopKey(const KeyEvent& event);
    static constexpr std::chrono::milliseconds keyWait{500};

    // For tests: snapshots handed over, and whether the bus took the app.
    std::uint64_t updates() const;
    bool registered() const;
    // For tests: the last snapshot handed over, and waiting (at most
    // `timeout`) until the bridge thread has told the bus all of them.
    std::shared_ptr<const ui::AccessibilitySnapshot> handed() const;
    bool settle(std::chrono::milliseconds timeout);

    struct Impl;

private:
    AccessibilityBridge(ui::ViewHost& host, std::string title);
    std::shared_ptr<Impl> impl_;
};

} // namespace tundo::platform::accessibility
