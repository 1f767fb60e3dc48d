#pragma once

// The keyboard alone and a screen reader over the screen on top, as the
// reader meets it: the walk's screens are put on an accessibility bus of
// the census's own (its daemon and registry, so no other program's events
// reach it) by the desktop's bridge, and an AT-SPI client in a process of
// its own (AtspiReader.cpp) reads the tree there and hears where the focus
// goes as Tab is pressed until it comes round again.

#include "Platform/UI/Testing/ScreenDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace tundo::testing {

class FocusCensus {
public:
    // Starts the bus, its registry, the reader and the bridge over `ui`'s
    // host (which outlives the census). Throws when the bus cannot start.
    explicit FocusCensus(platform::ui::testing::ScreenDriver& ui);
    ~FocusCensus();
    FocusCensus(const FocusCensus&) = delete;
    FocusCensus& operator=(const FocusCensus&) = delete;

    // What is wrong with the screen on top, as read over the bus: an
    // actionable element Tab never reaches (a chosen item of a list, tab
    // list or menu picker counts as reached with its control), a focus stop
    // the reader is not told is focused, an actionable element without a
    // name, and a selected element (or one of its group's peers) not
    // telling that it can be selected; and where the reader's tree differs
    // from what the UI layer handed the bridge (a name, role, state or
    // interface lost on the way). Presses Tab (at most `maxPresses` times);
    // the focus is left where the cycle ended.
    std::vector<std::string> operator()(int maxPresses = 300);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace tundo::testing
