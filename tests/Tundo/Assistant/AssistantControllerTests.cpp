// The assistant hub's shared state: what each operation leaves behind.

#include "Tundo/Assistant/AssistantController.h"

#include <gtest/gtest.h>

using namespace tundo;

namespace {

// Checks the hub's controller by copying five of its fields into one value and comparing whole
// values, so an operation that disturbs a field it should leave alone fails just like one that
// misses its target. The table test brings a fresh controller into the same busy state for each
// row, runs one operation and compares the result with the row's full expectation. The other tests
// cover the starting state, sequences of calls, the order in which a subscriber sees fields
// change, and the tab's raw values.
struct Snapshot {
    bool isOpen;
    AssistantTab::Value tab;
    std::optional<AssistantDrill> drill;
    std::int64_t unread;
    std::optional<std::string> flash;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const AssistantController& c) {
    return {*c.isOpen, AssistantTab::Value(*c.activeTab), *c.drill, *c.unreadCount, *c.flashMessage};
}

// A hub open in a conversation, on the bids tab before it, with a badge and a notice.
void busy(AssistantController& c) {
    c.setTab(AssistantTab::bids);
    c.open();
    // Comes after open(), which clears the drill. It also moves the hub from bids to chats, so the
    // rows below start on chats.
    c.openThread("c1", "Mia");
    c.unreadCount = 4;
    // Set after setTab(), which would clear it again.
    c.flashMessage = "Booking has no reference";
}

// The expected snapshot lists untouched fields too: close, for example, must still show an unread
// count of 4.
struct Case {
    const char* name;
    std::function<void(AssistantController&)> act;
    Snapshot expected;
};

} // namespace

TEST(AssistantController, StartsClosedOnTheChatsTab) {
    AssistantController c;
    EXPECT_EQ(snapshot(c), (Snapshot{false, AssistantTab::chats, std::nullopt, 0, std::nullopt}));
}

TEST(AssistantController, EachOperationFromABusyHub) {
    const AssistantDrill drill{"c1", "Mia"};
    const std::string notice = "Booking has no reference";
    const std::vector<Case> cases = {
        {"open without a tab keeps the tab and leaves the conversation", [](auto& c) { c.open(); },
         {true, AssistantTab::chats, std::nullopt, 4, notice}},
        {"open on a tab", [](auto& c) { c.open(AssistantTab::jobs); }, {true, AssistantTab::jobs, std::nullopt, 4, notice}},
        {"close keeps the tab and the badge", [](auto& c) { c.close(); },
         {false, AssistantTab::chats, std::nullopt, 4, std::nullopt}},
        {"setTab to the active tab still leaves the conversation", [](auto& c) { c.setTab(AssistantTab::chats); },
         {true, AssistantTab::chats, std::nullopt, 4, std::nullopt}},
        {"openThread replaces the conversation", [](auto& c) { c.openThread("c2", std::nullopt); },
         {true, AssistantTab::chats, AssistantDrill{"c2", std::nullopt}, 4, notice}},
        {"popThread", [](auto& c) { c.popThread(); }, {true, AssistantTab::chats, std::nullopt, 4, std::nullopt}},
        {"reset", [](auto& c) { c.reset(); }, {false, AssistantTab::chats, std::nullopt, 0, std::nullopt}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        AssistantController c;
        busy(c);
        // Confirms the starting state first, since a row's result means nothing if busy() left
        // something else behind.
        ASSERT_EQ(snapshot(c), (Snapshot{true, AssistantTab::chats, drill, 4, notice}));
        test.act(c);
        EXPECT_EQ(snapshot(c), test.expected);
    }
}

TEST(AssistantController, ReopeningShowsTheTabActiveBeforeClosingButChatsAfterReset) {
    AssistantController c;
    c.open(AssistantTab::schedule);
    c.close();
    c.open();
    EXPECT_EQ(*c.activeTab, AssistantTab::schedule);
    c.reset();
    c.open();
    EXPECT_EQ(*c.activeTab, AssistantTab::chats);
}

TEST(AssistantController, OpeningAThreadWhileClosedOpensStraightIntoIt) {
    AssistantController c;
    c.setTab(AssistantTab::requests);
    std::vector<std::string> seen;
    // The callback reads the tab and the drill at the moment isOpen turns true. If isOpen were
    // written before them, the entry would be "requests" instead of "chats+drill".
    auto watch = c.isOpen.subscribe([&](bool open) {
        if (open) seen.push_back(c.activeTab->rawValue() + (c.drill->has_value() ? "+drill" : ""));
    });
    c.openThread("c9", std::nullopt);
    EXPECT_EQ(seen, (std::vector<std::string>{"chats+drill"}));
}

TEST(AssistantTab, RawValuesTitlesAndImages) {
    std::vector<std::string> raws;
    for (auto tab : AssistantTab::allCases()) raws.push_back(tab.rawValue());
    EXPECT_EQ(raws, (std::vector<std::string>{"chats", "schedule", "jobs", "bids", "requests"}));
    EXPECT_EQ(AssistantTab(AssistantTab::bids).title().key, "assistant.tab_bids");
    EXPECT_EQ(AssistantTab(AssistantTab::requests).systemImage(), "tray.and.arrow.down");
    for (const char* raw : {"jobs", "requests"}) EXPECT_EQ(AssistantTab::fromRawValue(raw)->rawValue(), raw);
    // Matching is exact: case counts, a prefix such as "chat" is not enough, and the trailing
    // space in "bids " is not trimmed.
    for (const char* other : {"Chats", "JOBS", "", "chat", "bids "}) EXPECT_FALSE(AssistantTab::fromRawValue(other)) << other;
}
