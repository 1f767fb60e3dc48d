/*
 * Resizes the driven window to three sizes in turn and takes a fresh accessibility snapshot at
 * each. Every snapshot gives a child-to-parent table, the assistant button's rectangle and then
 * one report line per node overlapping it. Node extents are first cut by their scroll panes, so
 * content scrolled out of view is not reported.
 */
#include "tests/MenuWalk/AssistantCovering.h"

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Localization.h"

#include <chrono>

namespace tundo::testing {

namespace ui = platform::ui;
using namespace std::chrono_literals;

namespace {

// Where a node shows: its extents, cut by the scroll panes around it.
ui::Rect shownExtents(const ui::AccessibilitySnapshot& snapshot, std::size_t index, const std::vector<std::size_t>& parents) {
    ui::Rect shown = snapshot.nodes[index].extents;
    // Node 0 ends the climb, so its own extents never cut anything.
    for (std::size_t at = parents[index]; at != 0; at = parents[at])
        if (snapshot.nodes[at].role == ui::AccessibleRole::scrollPane) shown = shown.intersection(snapshot.nodes[at].extents);
    return shown;
}

} // namespace

std::vector<std::string> controlsUnderTheAssistant(ui::testing::ScreenDriver& driver) {
    std::vector<std::string> covered;
    const ui::Size before = driver.host().viewport();
    const std::string assistant = ui::L("assistant.open_label", "Open assistant").resolve();
    for (const ui::Size size : {ui::Size{800, 600}, ui::Size{1280, 800}, ui::Size{1920, 1080}}) {
        driver.resizeWindow(size);
        driver.waitUntilIdle(10s);
        const ui::AccessibilitySnapshot snapshot = ui::accessibilitySnapshot(driver.host());
        // Indexes hold only within one snapshot, so the table is rebuilt for each size.
        std::vector<std::size_t> parents(snapshot.nodes.size(), 0);
        for (std::size_t i = 0; i < snapshot.nodes.size(); ++i)
            for (std::size_t child : snapshot.nodes[i].children) parents[child] = i;
        std::optional<ui::Rect> button;
        // The label is matched as resolved text; if several actionable nodes bear it, the last one
        // wins.
        for (const ui::AccessibleNode& n : snapshot.nodes)
            if (n.name == assistant && n.actions != ui::AccessibleAction::none) button = n.extents;
        const std::string at = std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
        if (!button) {
            covered.push_back(at + ": no assistant button");
            continue;
        }
        for (std::size_t i = 1; i < snapshot.nodes.size(); ++i) {
            const ui::AccessibleNode& n = snapshot.nodes[i];
            // Equal extents skip the button itself, and also any node with exactly its rectangle.
            if (n.extents == *button || (n.actions == ui::AccessibleAction::none && !n.text)) continue;
            const ui::Rect under = shownExtents(snapshot, i, parents).intersection(*button);
            // Both sides must exceed half a unit: a 40 by 0.4 overlap passes, 40 by 0.6 is
            // reported.
            if (under.width > 0.5 && under.height > 0.5)
                covered.push_back(at + ": \"" + n.name + "\" (" + ui::roleName(n.role) + ") at " + ui::describe(n.extents) +
                                  ", the button at " + ui::describe(*button));
        }
    }
    driver.resizeWindow(before);
    driver.waitUntilIdle(10s);
    return covered;
}

} // namespace tundo::testing
