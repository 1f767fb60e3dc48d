/*
 * Holds the assistant hub's tab table and the transitions between its states. Each transition
 * writes the published fields directly, and each one clears or replaces the drill, so a
 * conversation does not stay open across a change of tab or a closing of the hub.
 */
#include "Tundo/Assistant/AssistantController.h"

namespace tundo {

namespace {

struct TabInfo {
    const char* raw;
    const char* key;
    const char* english;
    const char* image;
};

// Indexed by AssistantTab::Value, so the rows have to keep the enum's order: jobs is 2 and reads
// the third row. A new tab needs its enum value, a row here and a place in allCases, whose size is
// fixed at 5.
constexpr TabInfo tabInfo[] = {
    {"chats", "assistant.tab_chats", "Chats", "bubble.left.and.bubble.right"},
    {"schedule", "assistant.tab_schedule", "Schedule", "calendar"},
    {"jobs", "assistant.tab_jobs", "Jobs", "briefcase"},
    {"bids", "assistant.tab_bids", "Bids", "paperplane"},
    {"requests", "assistant.tab_requests", "Requests", "tray.and.arrow.down"},
};

} // namespace

const std::array<AssistantTab, 5>& AssistantTab::allCases() {
    static const std::array<AssistantTab, 5> cases{chats, schedule, jobs, bids, requests};
    return cases;
}

std::optional<AssistantTab> AssistantTab::fromRawValue(std::string_view raw) {
    for (AssistantTab tab : allCases())
        if (raw == tabInfo[tab].raw) return tab;
    return std::nullopt;
}

std::string AssistantTab::rawValue() const { return tabInfo[value_].raw; }

platform::ui::LocalizedString AssistantTab::title() const {
    return platform::ui::L(tabInfo[value_].key, tabInfo[value_].english);
}

std::string AssistantTab::systemImage() const { return tabInfo[value_].image; }

void AssistantController::open(std::optional<AssistantTab> tab) {
    if (tab) activeTab = *tab;
    drill = std::nullopt;
    // Set last, so that whatever reacts to the opening finds the tab and the drill already
    // settled.
    isOpen = true;
}

void AssistantController::close() {
    isOpen = false;
    drill = std::nullopt;
    flashMessage = std::nullopt;
}

void AssistantController::setTab(AssistantTab tab) {
    activeTab = tab;
    drill = std::nullopt;
    flashMessage = std::nullopt;
}

void AssistantController::openThread(std::string conversationId, std::optional<std::string> otherName) {
    // A drill is a conversation, so the chats tab has to be the one beneath it when the thread is
    // popped.
    activeTab = AssistantTab::chats;
    drill = AssistantDrill{std::move(conversationId), std::move(otherName)};
    isOpen = true;
}

void AssistantController::popThread() {
    drill = std::nullopt;
    flashMessage = std::nullopt;
}

void AssistantController::reset() {
    isOpen = false;
    activeTab = AssistantTab::chats;
    drill = std::nullopt;
    unreadCount = 0;
    flashMessage = std::nullopt;
}

} // namespace tundo

std::size_t std::hash<tundo::AssistantDrill>::operator()(const tundo::AssistantDrill& drill) const noexcept {
    std::size_t h = std::hash<std::string>{}(drill.conversationId);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    // Mixed in on its own so that an absent name and an empty one feed the hash differently, as
    // equality tells them apart too.
    mix(drill.otherName.has_value());
    if (drill.otherName) mix(std::hash<std::string>{}(*drill.otherName));
    return h;
}
