#pragma once

// ATK and atk-bridge (and libatspi, which atk-bridge brings) are a module of
// their own, tundo-accessibility.so among the program's modules
// (AppResources::modulesDirectory), loaded by AccessibilityBridge::start once
// the window shows and only when accessibility is on: the program starts
// without them. The module runs the bridge thread and its ATK
// objects from the snapshots it is handed; what a reader asks to be done
// comes back as requests, done on the window's thread by the program.

#include "Platform/Accessibility/AccessibilityBridge.h"
#include "Platform/UI/Accessibility.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace tundo::platform::accessibility::detail {

struct Bridge;

// What a reader asks of one element (by its id).
struct Request {
    enum class Kind { focus, action, text, selection, value };
    Kind kind = Kind::focus;
    std::uint64_t id = 0;
    ui::AccessibleAction action = ui::AccessibleAction::none;
    std::string text;
    std::size_t start = 0, end = 0;  // bytes of the shown text
    double value = 0;
};

// The program's side, called on the bridge thread.
struct BridgeHost {
    void* context = nullptr;
    void (*request)(void* context, Request request) = nullptr;
    // The sentence around byte `i` (ui::editing::sentenceAround).
    std::pair<std::size_t, std::size_t> (*sentenceAround)(const std::string& text, std::size_t i) = nullptr;
};

struct AtkBridge {
    // The layout of this table: a module built from other sources is refused.
    static constexpr unsigned currentLayout = 1;
    unsigned layout = currentLayout;
    // The bridge thread started and the app offered to the bus; null when a
    // bridge runs already. `host` outlives the bridge.
    Bridge* (*start)(const BridgeHost* host, const std::string& appName) = nullptr;
    // Ends the thread; no request comes after.
    void (*stop)(Bridge* bridge) = nullptr;
    bool (*registered)(const Bridge* bridge) = nullptr;
    // Handed to the bridge thread, which tells the bus what changed.
    void (*apply)(Bridge* bridge, std::shared_ptr<const ui::AccessibilitySnapshot> snapshot, WindowPlace place) = nullptr;
    void (*announce)(Bridge* bridge, std::string message) = nullptr;
    void (*activate)(Bridge* bridge, bool active) = nullptr;
    // Whether a client listens to keys, and whether one took this key
    // (false when none answered within `wait`).
    bool (*listensToKeys)(const Bridge* bridge) = nullptr;
    bool (*snoopKey)(Bridge* bridge, const AccessibilityBridge::KeyEvent& key, std::chrono::milliseconds wait) = nullptr;
    // Waits (at most `timeout`) until the bus has been told all handed over.
    bool (*settle)(Bridge* bridge, std::chrono::milliseconds timeout) = nullptr;
};

inline constexpr const char* atkBridgeEntry = "tundo_atk_bridge";
inline constexpr const char* atkBridgeModule = "tundo-accessibility.so";

} // namespace tundo::platform::accessibility::detail
