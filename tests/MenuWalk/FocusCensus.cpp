#include "tests/MenuWalk/FocusCensus.h"

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/HostInput.h"

#include <map>

namespace tundo::testing {

using namespace platform::ui;

namespace {

std::string said(const AccessibleNode& n) { return std::string(roleName(n.role)) + " \"" + n.name + "\""; }

bool isItemList(AccessibleRole role) {
    return role == AccessibleRole::list || role == AccessibleRole::pageTabList || role == AccessibleRole::comboBox;
}

} // namespace

std::vector<std::string> focusCensus(platform::ui::testing::ScreenDriver& ui, int maxPresses) {
    std::vector<std::string> out;
    // Every row built, as the reader's whole screen.
    ui.count(platform::ui::testing::anything());
    const AccessibilitySnapshot all = accessibilitySnapshot(ui.host());
    std::vector<std::size_t> parent(all.nodes.size(), 0);
    for (std::size_t i = 0; i < all.nodes.size(); ++i)
        for (std::size_t c : all.nodes[i].children) parent[c] = i;
    std::map<std::string, int> actionable;
    for (std::size_t i = 1; i < all.nodes.size(); ++i) {
        const AccessibleNode& n = all.nodes[i];
        if (!has(n.states, AccessibleState::enabled) || (n.actions == AccessibleAction::none && !n.text)) continue;
        // A list's, tab list's or menu picker's items are its control's: the arrows choose among them.
        if (has(n.states, AccessibleState::selectable) && isItemList(all.nodes[parent[i]].role)) continue;
        ++actionable[said(n)];
    }
    // Selections: what is selected says it can be, and so do its peers.
    for (const AccessibleNode& n : all.nodes) {
        bool selection = false;
        for (std::size_t c : n.children) selection = selection || has(all.nodes[c].states, AccessibleState::selected);
        if (!selection) continue;
        for (std::size_t c : n.children) {
            const AccessibleNode& peer = all.nodes[c];
            if (peer.actions != AccessibleAction::none && !has(peer.states, AccessibleState::selectable))
                out.push_back("a choice that does not say it can be selected: " + said(peer));
        }
    }

    // Tab round the screen.
    std::map<std::string, int> reached;
    std::uint64_t first = 0;
    int silent = 0;
    std::string silentAt;
    for (int press = 0; press < maxPresses; ++press) {
        if (!ui.pressKey(HostInput::Key::tab)) break;
        const AccessibilitySnapshot now = accessibilitySnapshot(ui.host());
        const AccessibleNode* focused = now.focused ? now.find(now.focused) : nullptr;
        if (!focused) {
            if (!silent++) {
                const auto control = ui.focusedControl();
                silentAt = control ? control->identifier().value_or(control->text()) : "the bar's back button";
            }
            continue;
        }
        if (focused->id == first) break;
        if (!first) first = focused->id;
        if (focused->name.find_first_not_of(" \t\n") == std::string::npos) out.push_back("a focus stop without a name: " + said(*focused));
        ++reached[said(*focused)];
        // A stop whose items are chosen with the arrows reaches them too.
        if (isItemList(focused->role))
            for (std::size_t c : focused->children) ++reached[said(now.nodes[c])];
    }
    if (silent) out.push_back(std::to_string(silent) + " Tab stops the reader does not see focused (the first: \"" + silentAt + "\")");
    for (const auto& [element, count] : actionable) {
        const int got = reached.count(element) ? reached.at(element) : 0;
        if (got < count)
            out.push_back("Tab never reaches " + element + (count > 1 ? " (" + std::to_string(count - got) + " of " + std::to_string(count) + ")" : ""));
    }
    return out;
}

} // namespace tundo::testing
