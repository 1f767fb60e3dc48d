#pragma once

// The round button that floats over every signed-in screen and opens the
// assistant hub, with the unread chat count as its badge. The count is asked
// for when the button first shows and whenever the hub opens or closes. It
// presents the hub's sheet and turns the sheet's ways out into the pending
// route of the app (task detail, agreement detail, availability).
//
// The signed-in root view lays one over its navigation stack, aligned to the
// bottom trailing corner, 16 points in from the trailing edge and 24 up
// from the bottom. In a regular width the screens' column keeps clear of
// it, a margin as wide as its clearance on either side; in a compact one
// it floats over the screens, as on a phone: their scrolling content gets
// room at its end and the bars along their bottom keep clear of it
// (AssistantClearanceKey).

#include "Platform/UI/UI.h"

#include <cstdint>
#include <string>

namespace tundo {

class AppServices;
class AssistantController;
class DeepLinkRouter;

struct AssistantFAB : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<AssistantController> controller;
    platform::ui::EnvironmentObject<DeepLinkRouter> deepLinkRouter;

    // Where the root view places it, and how far in from the trailing edge
    // it reaches: a bar along the bottom keeps its controls out of that
    // corner, or the button covers them.
    static constexpr double diameter = 56;
    static constexpr double trailingInset = 16;
    static constexpr double bottomInset = 24;
    static constexpr double trailingClearance = trailingInset + diameter;
    // The room scrolling content keeps after its end, so its last row can
    // be scrolled up clear of the button.
    static constexpr double bottomClearance = bottomInset + diameter;

    // The count below 100, else "99+".
    static std::string badgeText(std::int64_t count);

    platform::ui::View body() override;
    // No inputs: rebuilt around it, it keeps its body.
    bool operator==(const AssistantFAB&) const { return true; }

private:
    platform::Task<void> refreshUnread();
};

// How far in from the trailing edge a bar along a screen's bottom keeps its
// controls so that the assistant button covers none: the button's clearance
// where it floats over the screen, none where the screens' column stands
// clear of it.
struct AssistantClearanceKey {
    using Value = double;
    static Value defaultValue() { return AssistantFAB::trailingClearance; }
};

} // namespace tundo
