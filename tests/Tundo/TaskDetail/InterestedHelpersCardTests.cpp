// The poster's list of requests: rows in order with dividers between them,
// the asked amount in the request's or the task's currency, and the two
// buttons handing the request id on.

#include "Tundo/TaskDetail/InterestedHelpersCard.h"

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::ThemeScope;

namespace {

// The id may be absent, as one test needs a row whose buttons have nothing to hand on. Amount,
// currency and message stay unset until a test fills them, and the helper is created before the
// name is written through it.
TaskRequestDocument request(std::optional<std::string> id, std::string name) {
    TaskRequestDocument r{};
    r.id = std::move(id);
    r.helper = TaskPersonSummary{};
    r.helper->displayName = std::move(name);
    return r;
}

// Builds only as much as the arguments need: with both null the task has no terms at all, and with
// only the second it has terms but no budget. Each step of the currency fallback can thus be
// reached alone.
TaskDocument taskIn(std::optional<std::string> budgetCurrency, std::optional<std::string> compCurrency) {
    TaskDocument t{};
    if (budgetCurrency || compCurrency) {
        t.comp = TaskComp{};
        t.comp->currency = compCurrency;
        if (budgetCurrency) {
            t.comp->budget = TaskBudget{};
            t.comp->budget->currency = budgetCurrency;
        }
    }
    return t;
}

// Unlike a card in a model host, this one is built once from fixed values, so isActing holds for
// the whole life of a driver. The callbacks write into the fixture's two lists, which outlive the
// drivers made in the test bodies.
class InterestedHelpersCardTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    ThemeScope theme;
    std::vector<std::string> accepted, declined;

    View card(std::vector<TaskRequestDocument> requests, bool isActing = false, TaskDocument task = {}) {
        return InterestedHelpersCard(
            std::move(requests), std::move(task), isActing, [this](const std::string& id) { accepted.push_back(id); },
            [this](const std::string& id) { declined.push_back(id); });
    }
};

} // namespace

TEST_F(InterestedHelpersCardTest, RowsComeInOrderWithADividerBetweenEachPair) {
    // Zero, one and three rows give 0, 0 and 2 dividers. The heading is expected even for the
    // empty list, next to the text that says there are no helpers yet.
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        std::vector<TaskRequestDocument> requests;
        for (int i = 0; i < n; ++i) requests.push_back(request("r" + std::to_string(i), "Helper " + std::to_string(i)));
        ScreenDriver ui{card(requests)};
        EXPECT_TRUE(ui.exists(withKey("task.interested_helpers")));
        EXPECT_EQ(ui.exists(withKey("task.no_helpers_yet")), n == 0);
        // The check for zero comes before the subtraction, because -1 converted to an unsigned
        // size would be a huge count.
        EXPECT_EQ(ui.count(ofKind(ViewKind::divider)), std::size_t(n > 0 ? n - 1 : 0));
        EXPECT_EQ(ui.count(withKey("friends.accept")), std::size_t(n));
        for (int i = 1; i < n; ++i)
            EXPECT_LT(ui.find(withText("Helper " + std::to_string(i - 1))).frame().y,
                      ui.find(withText("Helper " + std::to_string(i))).frame().y);
    }
}

TEST_F(InterestedHelpersCardTest, AskedAmountUsesTheRequestsCurrencyElseTheTasks) {
    struct Case {
        const char* name;
        std::optional<double> amount;
        std::optional<std::string> requestCurrency;
        TaskDocument task;
        std::optional<std::string> expected;
    };
    // The currency is looked for in the request, then the budget, then the terms, and ends at CAD.
    // Rows with several currencies give each a different value, so the text tells which was used.
    // Whole amounts drop their decimals, 40 as "$40", while 12.5 is written "$12.50".
    const Case cases[] = {
        {"no currency anywhere", 40, std::nullopt, taskIn(std::nullopt, std::nullopt), "Asking $40 CAD"},
        {"the request's own", 40, "EUR", taskIn("USD", "SEK"), "Asking €40 EUR"},
        {"the budget's before the terms'", 12.5, std::nullopt, taskIn("USD", "EUR"), "Asking $12.50 USD"},
        {"the terms'", 40, std::nullopt, taskIn(std::nullopt, "SEK"), "Asking kr40 SEK"},
        {"no amount", std::nullopt, "EUR", taskIn(std::nullopt, std::nullopt), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = request("r1", "Ada");
        r.requestedAmount = c.amount;
        r.requestedCurrency = c.requestCurrency;
        ScreenDriver ui{card({r}, false, c.task)};
        // A currency without an amount is not enough: the last row has EUR but must show no asking
        // line.
        EXPECT_EQ(ui.exists(withKey("task.asking_amount")), c.expected.has_value());
        if (c.expected) EXPECT_EQ(ui.find(withKey("task.asking_amount")).text(), *c.expected);
    }
}

TEST_F(InterestedHelpersCardTest, MessageShowsOnlyWhenNotEmpty) {
    auto withMessage = request("r1", "Ada");
    withMessage.message = "I have a van.";
    auto empty = request("r2", "Bo");
    // Set but empty, which must look the same as no message. The total below is 1 + 4 + 1 + 4 = 10
    // texts; a line drawn for this message would make it 11.
    empty.message = "";
    ScreenDriver ui{card({withMessage, empty})};
    EXPECT_TRUE(ui.exists(withText("I have a van.")));
    // The heading, two initials and names, one message and four button labels.
    EXPECT_EQ(ui.count(ofKind(ViewKind::text)), 1u + 2 * 2 + 1 + 4);
}

TEST_F(InterestedHelpersCardTest, ButtonsHandOnTheRequestIdAndDoNothingWithoutOne) {
    ScreenDriver ui{card({request("r1", "Ada"), request(std::nullopt, "Bo"), request("r3", "Cy")})};
    // Rows count from zero, so this accepts r3 and the next line declines r1. The two taps after
    // them hit Bo's row, which has buttons but no id, and must leave both lists as they are.
    ui.tap(withKey("friends.accept").nth(2));
    ui.tap(withKey("friends.decline").nth(0));
    ui.tap(withKey("friends.accept").nth(1));
    ui.tap(withKey("friends.decline").nth(1));
    EXPECT_EQ(accepted, (std::vector<std::string>{"r3"}));
    EXPECT_EQ(declined, (std::vector<std::string>{"r1"}));
    // Both halves of a row share its width.
    EXPECT_EQ(ui.find(withKey("friends.accept").nth(0)).frame().width, ui.find(withKey("friends.decline").nth(0)).frame().width);
}

TEST_F(InterestedHelpersCardTest, EveryButtonIsDisabledWhileActing) {
    ScreenDriver ui{card({request("r1", "Ada"), request("r2", "Bo")}, true)};
    for (auto& button : ui.findAll(ofKind(ViewKind::button))) EXPECT_FALSE(button.isEnabled());
    // Taps the locked buttons as well, one of each kind and in different rows, to show that being
    // disabled also keeps the callbacks from running.
    ui.tap(withKey("friends.accept").nth(0));
    ui.tap(withKey("friends.decline").nth(1));
    EXPECT_TRUE(accepted.empty());
    EXPECT_TRUE(declined.empty());
}
