#pragma once

// The one shared state of the assistant hub: whether its sheet is shown, the
// active tab, a conversation open inside it, the unread chat count of the
// floating button and a one-line notice. No data of the tabs, no I/O; main
// loop only. Every assignment is announced, also of an unchanged value.

#include "Platform/Runtime/Published.h"
#include "Platform/UI/Localization.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

class AssistantTab {
public:
    enum Value { chats, schedule, jobs, bids, requests };

    constexpr AssistantTab(Value value = chats) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The tab bar's order.
    static const std::array<AssistantTab, 5>& allCases();
    // Exactly the five raw values, letter case included.
    static std::optional<AssistantTab> fromRawValue(std::string_view raw);

    std::string rawValue() const;
    // Looked up anew on every read, in the current language.
    platform::ui::LocalizedString title() const;
    std::string systemImage() const;

private:
    Value value_;
};

struct AssistantDrill {
    std::string conversationId;
    // The sheet's title while the conversation is shown; absent keeps its own.
    std::optional<std::string> otherName;

    friend bool operator==(const AssistantDrill&, const AssistantDrill&) = default;
};

class AssistantController : public platform::ObservableObject {
public:
    platform::Published<bool> isOpen{this, false};
    platform::Published<AssistantTab> activeTab{this, AssistantTab::chats};
    platform::Published<std::optional<AssistantDrill>> drill{this, std::nullopt};
    platform::Published<std::int64_t> unreadCount{this, 0};
    platform::Published<std::optional<std::string>> flashMessage{this, std::nullopt};

    // Opens on `tab`, or on the tab active last when none is given.
    void open(std::optional<AssistantTab> tab = std::nullopt);
    void close();
    void setTab(AssistantTab tab);
    void openThread(std::string conversationId, std::optional<std::string> otherName);
    void popThread();
    // Sign-out: closed, on the chats tab, no badge.
    void reset();
};

} // namespace tundo

template <>
struct std::hash<tundo::AssistantTab> {
    std::size_t operator()(tundo::AssistantTab tab) const noexcept { return std::hash<int>{}(int(tab)); }
};

template <>
struct std::hash<tundo::AssistantDrill> {
    std::size_t operator()(const tundo::AssistantDrill& drill) const noexcept;
};
