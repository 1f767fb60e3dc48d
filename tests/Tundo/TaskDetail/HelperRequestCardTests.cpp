// The helper's request card: which section a detail shows, the composer's
// fields, the sent request with its offer editor, and what isActing locks.

#include "Tundo/TaskDetail/HelperRequestCard.h"

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/ModelHost.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::modelHost;
using tundo::testing::ThemeScope;
using CardSection = HelperRequestCard::Section;

namespace {

// Plays the screen that owns the card. The card is built from the published fields, and its
// callbacks leave their traces in the plain members below, so a test sets a field, settles, taps,
// and then reads what was called. The detail starts empty until show() fills it.
struct Screen : ObservableObject {
    Published<TaskDetailDocument> detail{this, TaskDetailDocument{}};
    Published<std::string> message{this, ""};
    Published<std::string> amount{this, ""};
    Published<bool> isActing{this, false};
    // Not published, so recording a call announces no change to the card; what a test sees redrawn
    // comes from the four fields above.
    int requests = 0, withdrawals = 0;
    std::vector<std::pair<double, std::string>> adjustments;
};

// Everything but the status stays at its default: no terms, no team, no agreement, no ids. The
// status is optional because a missing one is a case of its own.
TaskDetailDocument detailWith(std::optional<std::string> status) {
    TaskDetailDocument d{};
    d.task.status = std::move(status);
    return d;
}

// A null argument stays absent instead of turning into zero or an empty text, since the tests tell
// these apart: no amount hides the offer line, and no currency ends in "$20 CAD" for an amount of
// 20.
TaskRequestDocument myRequest(std::optional<double> amount, std::optional<std::string> message,
                              std::optional<std::string> currency = std::nullopt) {
    TaskRequestDocument r{};
    r.id = "req-1";
    r.requestedAmount = amount;
    r.message = std::move(message);
    r.requestedCurrency = std::move(currency);
    return r;
}

// Members are built top to bottom and destroyed in reverse, so the runtime is there before the
// theme and the screen and outlives both. A driver returned by show() belongs to the test body and
// is gone before any of them.
class HelperRequestCardTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    ThemeScope theme;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();

    // Puts the detail on the shared screen and hosts a card that reads it from there. Typed text
    // goes back through the two bindings, while isActing is passed as a plain value, so a change
    // to it reaches the card only when the builder runs again. Calling show() twice in one test
    // keeps the message, amount and counters of the first round.
    std::unique_ptr<ScreenDriver> show(TaskDetailDocument detail) {
        screen->detail = std::move(detail);
        return std::make_unique<ScreenDriver>(modelHost(screen, [](const std::shared_ptr<Screen>& s) {
            return View(HelperRequestCard(
                *s->detail, bind(s, &Screen::message), bind(s, &Screen::amount), *s->isActing, [s] { ++s->requests; },
                [s] { ++s->withdrawals; },
                [s](double amount, const std::string& message) { s->adjustments.emplace_back(amount, message); }));
        }));
    }

    // An open task with hasRequested set is what selects the sent section; myRequest supplies the
    // offer, the quote and the editor's starting texts. The test without a request sets only the
    // flag.
    static TaskDetailDocument sent(TaskRequestDocument request) {
        auto d = detailWith("open");
        d.hasRequested = true;
        d.myRequest = std::move(request);
        return d;
    }
};

} // namespace

// Calls section() directly, with no card on a screen, so each row checks the choice alone and not
// what is drawn for it.
TEST_F(HelperRequestCardTest, SectionFollowsStatusTeamRequestAndAgreement) {
    struct Case {
        const char* name;
        std::optional<std::string> status;
        std::optional<bool> team, hasRequested;
        std::optional<std::string> agreementHelper, currentUser;
        bool agreement;
        CardSection expected;
    };
    // The status is compared exactly, so "Open" and " open" both count as closed. A team task
    // still takes requests in progress, even with an agreement for h1 while the viewer is u1, but
    // a completed one is closed whatever else is set. With neither id known the two absent values
    // match and give assigned; once the viewer is known as u1 and there is no agreement, they
    // differ and the task counts as taken.
    const Case cases[] = {
        {"open, never asked", "open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, CardSection::composer},
        {"open, asked", "open", std::nullopt, true, std::nullopt, std::nullopt, false, CardSection::requestSent},
        {"open, request withdrawn", "open", std::nullopt, false, std::nullopt, std::nullopt, false, CardSection::composer},
        {"Open in capitals", "Open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, CardSection::closed},
        {"open with a space", " open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, CardSection::closed},
        {"team task in progress", "in_progress", true, false, "h1", "u1", true, CardSection::composer},
        {"team task, asked", "in_progress", true, true, "h1", "u1", true, CardSection::requestSent},
        {"in progress, viewer is the helper", "in_progress", false, std::nullopt, "u1", "u1", true, CardSection::assigned},
        {"in progress, another helper", "in_progress", std::nullopt, std::nullopt, "h1", "u1", true, CardSection::takenByAnotherHelper},
        {"in progress, neither id known", "in_progress", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
         CardSection::assigned},
        {"in progress, no agreement", "in_progress", std::nullopt, std::nullopt, std::nullopt, "u1", false,
         CardSection::takenByAnotherHelper},
        {"completed", "completed", true, true, "u1", "u1", true, CardSection::closed},
        {"no status", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, CardSection::closed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = detailWith(c.status);
        // A null in the table leaves the task without any team, while false gives it a team object
        // that says no. The rows in progress use both, and neither may open the composer.
        if (c.team) d.task.team = TaskTeam{c.team};
        d.hasRequested = c.hasRequested;
        d.currentUserId = c.currentUser;
        // The helper id has a place only inside an agreement. Rows without an agreement also leave
        // the id null, so no value from the table is dropped here.
        if (c.agreement) {
            d.agreement = AgreementDocument{};
            d.agreement->helperId = c.agreementHelper;
        }
        EXPECT_EQ(HelperRequestCard::section(d), c.expected);
    }
}

TEST_F(HelperRequestCardTest, EachSectionShowsItsOwnTexts) {
    // Has neither a helper id nor a viewer id, which is enough to be shown as assigned. The next
    // detail differs only in its viewer, u1, and that alone turns it into taken.
    auto assigned = detailWith("in_progress");
    auto taken = detailWith("in_progress");
    taken.currentUserId = "u1";
    const std::pair<TaskDetailDocument, std::vector<const char*>> cases[] = {
        {detailWith("open"), {"task.interested", "task.message_optional", "task.your_asking_amount", "task.request_button"}},
        {assigned, {"task.youre_assigned", "task.youre_assigned_body"}},
        {taken, {"task.in_progress", "task.in_progress_body"}},
        {detailWith("expired"), {"task.no_longer_open"}},
    };
    for (const auto& [detail, keys] : cases) {
        SCOPED_TRACE(keys.front());
        auto ui = show(detail);
        for (const char* key : keys) EXPECT_TRUE(ui->exists(withKey(key))) << key;
        // Makes the list of keys complete: a text the section should not show raises the count. A
        // button's label counts as a text, so the composer comes to two texts and two fields,
        // matching its four keys.
        EXPECT_EQ(ui->count(ofKind(ViewKind::text)) + ui->count(ofKind(ViewKind::textField)), keys.size());
    }
}

// Covers both whether the amount field is there and which currency its label names. Missing terms
// and terms without a mode both still ask for an amount; only the trade row does not.
TEST_F(HelperRequestCardTest, ComposerAsksForAnAmountOnlyForPaidWork) {
    struct Case {
        const char* name;
        std::optional<TaskComp> comp;
        std::optional<std::string> placeholder;
    };
    TaskComp trade{};
    trade.mode = "trade";
    TaskComp budget{};
    budget.mode = "budget";
    budget.currency = "EUR";
    // The budget says USD and the terms around it say EUR, so the label shows which of the two
    // wins. With equal currencies the row would pass either way.
    budget.budget = TaskBudget{10, 20, "USD"};
    TaskComp noMode{};
    noMode.currency = "SEK";
    const Case cases[] = {
        {"no terms count as fixed", std::nullopt, "Your asking amount (CAD)"},
        {"terms without a mode", noMode, "Your asking amount (SEK)"},
        {"budget currency first", budget, "Your asking amount (USD)"},
        {"trade takes no amount", trade, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = detailWith("open");
        d.task.comp = c.comp;
        auto ui = show(d);
        EXPECT_EQ(ui->exists(withKey("task.your_asking_amount")), c.placeholder.has_value());
        // The trade row ends at the check above, as it has no field whose label or keyboard could
        // be read.
        if (c.placeholder) {
            auto field = ui->find(withKey("task.your_asking_amount"));
            EXPECT_EQ(field.label(), *c.placeholder);
            EXPECT_EQ(field.keyboardType(), KeyboardType::decimalPad);
        }
    }
}

// Typing goes through the bindings, so the texts are read from the screen object and not from the
// card. The last part checks that acting locks the request button but leaves the message field
// open for editing.
TEST_F(HelperRequestCardTest, ComposerWritesTheScreensTextsAndLeavesValidationToIt) {
    auto ui = show(detailWith("open"));
    ui->typeText(withKey("task.message_optional"), "I can do it today");
    ui->typeText(withKey("task.your_asking_amount"), "abc");
    EXPECT_EQ(*screen->message, "I can do it today");
    EXPECT_EQ(*screen->amount, "abc");
    // An unreadable amount does not stop the request: the screen refuses it.
    EXPECT_TRUE(ui->find(withKey("task.request_button")).isEnabled());
    ui->tap(withKey("task.request_button"));
    EXPECT_EQ(screen->requests, 1);
    screen->isActing = true;
    // Lets the card be rebuilt with the new isActing before the button is looked up again.
    ui->settle();
    EXPECT_FALSE(ui->find(withKey("task.request_button")).isEnabled());
    EXPECT_TRUE(ui->find(withKey("task.message_optional")).isEnabled());
}

// The flag alone puts the card in the sent section, but with no request at hand there is no offer
// to adjust. The button also has another key here, task.withdraw_request, where a card with a
// request has task.withdraw.
TEST_F(HelperRequestCardTest, SentWithoutTheRequestItselfOffersOnlyWithdrawal) {
    auto d = detailWith("open");
    d.hasRequested = true;
    auto ui = show(d);
    EXPECT_TRUE(ui->exists(withKey("task.request_sent")));
    EXPECT_TRUE(ui->exists(withKey("task.waiting_review")));
    EXPECT_FALSE(ui->exists(withKey("task.adjust_offer")));
    ui->tap(withKey("task.withdraw_request"));
    EXPECT_EQ(screen->withdrawals, 1);
}

TEST_F(HelperRequestCardTest, SentRequestShowsItsOfferAndQuotedMessage) {
    struct Case {
        const char* name;
        TaskRequestDocument request;
        std::optional<std::string> offer, quote;
    };
    // The offer line reads symbol, amount, then code, as in "kr45 SEK", and falls back to CAD
    // without a currency. Only an empty message counts as none: two spaces are still shown between
    // quotation marks.
    const Case cases[] = {
        {"amount in its own currency", myRequest(45, "See you soon", "SEK"), "kr45 SEK", "\"See you soon\""},
        {"no amount", myRequest(std::nullopt, "Hi"), std::nullopt, "\"Hi\""},
        {"message of spaces", myRequest(20, "  "), "$20 CAD", "\"  \""},
        {"empty message", myRequest(20, ""), "$20 CAD", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ui = show(sent(c.request));
        EXPECT_EQ(ui->exists(withKey("task.your_offer_label")), c.offer.has_value());
        if (c.offer) EXPECT_TRUE(ui->exists(withText(*c.offer)));
        // Without a quote no quotation mark may appear anywhere, which also catches an empty pair
        // drawn around an empty message.
        if (c.quote) EXPECT_TRUE(ui->exists(withText(*c.quote)));
        else EXPECT_FALSE(ui->exists(containingText("\"")));
        EXPECT_TRUE(ui->exists(withKey("task.waiting_review")));
        EXPECT_TRUE(ui->exists(withKey("task.adjust_offer")));
        EXPECT_TRUE(ui->exists(withKey("task.withdraw")));
    }
}

TEST_F(HelperRequestCardTest, AdjustFillsTheEditorFromTheRequestAndSaveSendsWhatWasTyped) {
    auto ui = show(sent(myRequest(45, "Original", "SEK")));
    ui->tap(withKey("task.adjust_offer"));
    EXPECT_FALSE(ui->exists(withKey("task.waiting_review")));
    auto amount = ui->find(withKey("task.your_asking_amount"));
    // The editor starts with two decimals, so 45 becomes "45.00", although the offer line writes
    // the same amount as 45.
    EXPECT_EQ(amount.value(), "45.00");
    EXPECT_EQ(amount.label(), "Your asking amount (SEK)");
    EXPECT_EQ(ui->find(withKey("task.message_optional")).value(), "Original");

    // Zero and negative amounts can be read as numbers but are no valid offer, so they lock Save
    // just as an empty field does.
    ui->replaceText(withKey("task.your_asking_amount"), "0");
    EXPECT_FALSE(ui->find(withKey("common.save")).isEnabled());
    ui->replaceText(withKey("task.your_asking_amount"), "-5");
    EXPECT_FALSE(ui->find(withKey("common.save")).isEnabled());
    // A decimal comma is accepted and arrives as 52.5. The message is handed on as typed, with its
    // outer spaces, so nothing in the card trims it.
    ui->replaceText(withKey("task.your_asking_amount"), "52,5");
    ui->replaceText(withKey("task.message_optional"), "  New note ");
    ASSERT_TRUE(ui->find(withKey("common.save")).isEnabled());
    ui->tap(withKey("common.save"));
    // Stops the test here if nothing was saved, because the next two lines index the first entry.
    ASSERT_EQ(screen->adjustments.size(), 1u);
    EXPECT_DOUBLE_EQ(screen->adjustments[0].first, 52.5);
    EXPECT_EQ(screen->adjustments[0].second, "  New note ");
    // Closed at once, whatever the screen's update reports later.
    EXPECT_TRUE(ui->exists(withKey("task.adjust_offer")));
}

// The request has no amount and no message, so both fields must be empty on each opening. Anything
// found on the second one could only be the cancelled "30" or "draft".
TEST_F(HelperRequestCardTest, CancelKeepsNothingForTheNextOpening) {
    auto ui = show(sent(myRequest(std::nullopt, std::nullopt)));
    ui->tap(withKey("task.adjust_offer"));
    EXPECT_EQ(ui->find(withKey("task.your_asking_amount")).value(), "");
    EXPECT_FALSE(ui->find(withKey("common.save")).isEnabled());  // paid work needs an amount
    ui->typeText(withKey("task.your_asking_amount"), "30");
    ui->typeText(withKey("task.message_optional"), "draft");
    ui->tap(withKey("common.cancel"));
    EXPECT_TRUE(screen->adjustments.empty());
    ui->tap(withKey("task.adjust_offer"));
    EXPECT_EQ(ui->find(withKey("task.your_asking_amount")).value(), "");
    EXPECT_EQ(ui->find(withKey("task.message_optional")).value(), "");
}

// For trade the missing amount does not block Save, and the callback, which takes a plain double,
// receives 0.0. The message still comes from the request, as the test does not touch it.
TEST_F(HelperRequestCardTest, UnpaidWorkSavesWithoutAnAmountField) {
    auto d = sent(myRequest(std::nullopt, "Happy to trade"));
    d.task.comp = TaskComp{};
    d.task.comp->mode = "trade";
    auto ui = show(d);
    ui->tap(withKey("task.adjust_offer"));
    EXPECT_FALSE(ui->exists(withKey("task.your_asking_amount")));
    ASSERT_TRUE(ui->find(withKey("common.save")).isEnabled());
    ui->tap(withKey("common.save"));
    ASSERT_EQ(screen->adjustments.size(), 1u);
    EXPECT_EQ(screen->adjustments[0], std::make_pair(0.0, std::string("Happy to trade")));
}

TEST_F(HelperRequestCardTest, ActingLocksTheButtonsButNotCancelOrTheFields) {
    auto ui = show(sent(myRequest(45, "Hi")));
    screen->isActing = true;
    ui->settle();
    EXPECT_FALSE(ui->find(withKey("task.adjust_offer")).isEnabled());
    EXPECT_FALSE(ui->find(withKey("task.withdraw")).isEnabled());
    // The editor can't be opened while acting, since its button is locked too. So the lock is
    // lifted for the tap and set again with the editor already open.
    screen->isActing = false;
    ui->settle();
    ui->tap(withKey("task.adjust_offer"));
    screen->isActing = true;
    ui->settle();
    EXPECT_FALSE(ui->find(withKey("common.save")).isEnabled());
    EXPECT_TRUE(ui->find(withKey("common.cancel")).isEnabled());
    // The returned true shows that the field still takes text while Save is locked.
    EXPECT_TRUE(ui->replaceText(withKey("task.your_asking_amount"), "50"));
    // Asks the rule directly: "50" is a good amount, yet with both flags true the answer is no, so
    // the lock does not come from the amount.
    EXPECT_FALSE(HelperRequestCard::canSave(true, "50", true));
    ui->tap(withKey("common.cancel"));
    EXPECT_TRUE(ui->exists(withKey("task.adjust_offer")));
}
