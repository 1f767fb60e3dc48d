// The offer card: which answers it offers for which offer, and its texts.

#include "Tundo/Offers/OfferCard.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::LocaleScope;

namespace {

// Decoding JSON lets a case leave a field out or give it empty, two states the card treats
// differently in places.
OfferDocument offer(const std::string& json) { return TundoCoders::decode<OfferDocument>(json); }
TaskComp comp(const std::string& json) { return TundoCoders::decode<TaskComp>(json); }

} // namespace

TEST(OfferCard, TheAnswersFollowTabStatusDirectionAndTaskId) {
    struct Case {
        const char* name;
        const char* json;
        OffersTab tab;
        bool viewTask, acceptDecline, counter;
    };
    // Accept and decline need the incoming tab and a status of exactly "pending"; the comparison
    // is case-sensitive and ignores the direction. Counter and revision also need the direction
    // helper_to_buyer and a task_id that is present, even if empty. View task looks at the id
    // alone, on both tabs, and needs it to be non-empty.
    const Case cases[] = {
        {"pending helper offer", R"({"task_id": "t1", "status": "pending", "direction": "helper_to_buyer"})", OffersTab::incoming, true, true, true},
        {"status in capitals", R"({"task_id": "t1", "status": "PENDING", "direction": "helper_to_buyer"})", OffersTab::incoming, true, false, false},
        {"outgoing pending", R"({"task_id": "t1", "status": "pending", "direction": "helper_to_buyer"})", OffersTab::outgoing, true, false, false},
        {"other direction", R"({"task_id": "t1", "status": "pending", "direction": "buyer_to_helper"})", OffersTab::incoming, true, true, false},
        {"no direction", R"({"task_id": "t1", "status": "pending"})", OffersTab::incoming, true, true, false},
        {"empty task id", R"({"task_id": "", "status": "pending", "direction": "helper_to_buyer"})", OffersTab::incoming, false, true, true},
        {"absent task id", R"({"status": "pending", "direction": "helper_to_buyer"})", OffersTab::incoming, false, true, false},
    };
    // Declared before the loop, so runtime and theme outlive each driver built inside it.
    VirtualRuntime rt;
    tundo::testing::ThemeScope theme;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenDriver ui{NavigationStack(View(OfferCard{offer(c.json), c.tab, false, {}, {}, {}, {}}))};
        EXPECT_EQ(ui.exists(withKey("receipts.view_task")), c.viewTask);
        EXPECT_EQ(ui.exists(withKey("friends.accept")), c.acceptDecline);
        EXPECT_EQ(ui.exists(withKey("friends.decline")), c.acceptDecline);
        EXPECT_EQ(ui.exists(withKey("offers.counter")), c.counter);
        EXPECT_EQ(ui.exists(withKey("offers.request_revision")), c.counter);
    }
}

TEST(OfferCard, WhileActingOnlyViewTaskStaysEnabled) {
    VirtualRuntime rt;
    tundo::testing::ThemeScope theme;
    int taps = 0;
    auto count = [&taps] { ++taps; };
    // The `true` is the acting flag, which the other tests here pass as false. The offer meets the
    // conditions for all five buttons, so each one is present and its enabled state can be read.
    ScreenDriver ui{NavigationStack(View(OfferCard{offer(R"({"task_id": "t1", "status": "pending", "direction": "helper_to_buyer"})"),
                                                   OffersTab::incoming, true, count, count, count, count}))};
    for (const char* key : {"friends.accept", "friends.decline", "offers.counter", "offers.request_revision"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(ui.find(withKey(key)).isEnabled());
    }
    EXPECT_TRUE(ui.find(withKey("receipts.view_task")).isEnabled());
    // No button is tapped in this test, so zero shows that building the card and looking up its
    // buttons runs none of the handlers.
    EXPECT_EQ(taps, 0);
}

TEST(OfferCard, TitleNameAndPlaceFallBackFieldByField) {
    struct Case {
        const char* json;
        const char* title;
        std::optional<std::string> name;
        const char* place;
    };
    // An empty title or name counts as missing and the next source is tried. The category behaves
    // differently: an empty task_category is not replaced by the embedded task's "Garden", so that
    // line shows just "Leeds", while the absent task_city does fall back to the task's city. With
    // no source left, the title is "Direct offer", the name is nullopt and the place is an empty
    // string.
    const Case cases[] = {
        {R"({"task": {"title": ""}, "task_title": "Own title"})", "Own title", std::nullopt, ""},
        {R"({})", "Direct offer", std::nullopt, ""},
        {R"({"other_user_name": "", "requester": {"display_name": "Ann"}})", "Direct offer", "Ann", ""},
        {R"({"helper": {"username": "bo"}})", "Direct offer", "bo", ""},
        {R"({"task_category": "", "task": {"category": "Garden", "city": "Leeds"}})", "Direct offer", std::nullopt, "Leeds"},
        {R"({"task_category": "Garden", "task_city": "York"})", "Direct offer", std::nullopt, "Garden \u2022 York"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // These texts are computed from the offer alone, so the card is asked directly, without a
        // driver, runtime or theme.
        OfferCard card{offer(c.json), OffersTab::incoming, false, {}, {}, {}, {}};
        EXPECT_EQ(card.displayTitle(), c.title);
        EXPECT_EQ(card.counterpartName(), c.name);
        EXPECT_EQ(card.placeLine(), c.place);
    }
}

TEST(OfferCard, TermsTextOfEachKindOfComp) {
    LocaleScope locale{"en_US"};  // money texts in one known locale
    // A currency inside the budget wins over the comp's own, even for a plain amount, and CAD is
    // used when neither is given. Whole amounts show no decimals, while 80.5 shows as 80.50.
    // Hourly pricing works without a mode but not without an amount. An unknown or absent mode
    // otherwise gives no text, which differs from an empty one.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {R"({"pricing_type": "hourly", "amount": 45, "max_spend": 300})", "$45 CAD/hr \u00B7 max $300 CAD"},
        {R"({"mode": "budget", "budget": {"min": 50, "max": 120}})", "$50 CAD-$120 CAD"},
        {R"({"mode": "budget", "budget": {"max": 80.5}})", "Up to $80.50 CAD"},
        {R"({"mode": "budget", "budget": {"min": 50}})", "$50 CAD+"},
        {R"({"mode": "budget"})", std::nullopt},
        {R"({"mode": "credits", "credits": 3})", "3 credits"},
        {R"({"mode": "fixed", "amount": 1250, "currency": "USD"})", "$1,250 USD"},
        {R"({"mode": "fixed", "pricing_type": "hourly"})", std::nullopt},
        {R"({"mode": "paid", "amount": 12, "currency": "USD", "budget": {"currency": "EUR"}})", "\u20AC12 EUR"},
        {R"({"pricing_type": "hourly", "amount": 20, "currency": "USD", "budget": {"currency": "EUR"}})", "\u20AC20 EUR/hr"},
        {R"({"mode": "trade", "trade": "Jam"})", "Trade"},
        {R"({"mode": "payitforward"})", "Pay it forward"},
        {R"({"mode": "free"})", "Pay it forward"},
        {R"({"mode": "barter", "amount": 3})", std::nullopt},
        {R"({"amount": 3})", std::nullopt},
    };
    for (const auto& [json, text] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(OfferCard::formatComp(comp(json)), text);
    }
}

TEST(OfferCard, TheProposalsTermsWinEvenWhenTheyGiveNoText) {
    LocaleScope locale{"en_US"};  // money texts in one known locale
    // The choice depends on whether the proposal has a comp, not on whether that comp can be put
    // into words. The first case therefore shows nothing, although the task's $40 could be shown;
    // a proposal without a comp leaves the task's terms in use.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {R"({"proposal": {"comp": {"mode": "budget"}}, "task": {"comp": {"mode": "fixed", "amount": 40}}})", std::nullopt},
        {R"({"task": {"comp": {"mode": "fixed", "amount": 40}}})", "$40 CAD"},
        {R"({"proposal": {}, "task": {"comp": {"mode": "fixed", "amount": 40}}})", "$40 CAD"},
    };
    for (const auto& [json, text] : cases) {
        SCOPED_TRACE(json);
        // The extra parentheses are needed: the preprocessor splits macro arguments at commas
        // inside braces, but not at commas inside parentheses.
        EXPECT_EQ((OfferCard{offer(json), OffersTab::incoming, false, {}, {}, {}, {}}.termsText()), text);
    }
}

TEST(OfferCard, StatusChipLabelAndColour) {
    tundo::testing::ThemeScope theme;
    // The colours are read while this table is built, so the theme scope has to exist first. Label
    // and colour treat the status differently: "PENDING" is shown as "Pending", but gets the muted
    // colour because the colour goes by the exact lower-case word.
    const std::tuple<const char*, const char*, Color> cases[] = {
        {R"({"status": "pending"})", "Pending", tundoWarning()},
        {R"({"status": "PENDING"})", "Pending", tundoInkMuted()},
        {R"({"status": "countered"})", "Countered", tundoWarning()},
        {R"({"status": "accepted"})", "Accepted", tundoSuccess()},
        {R"({"status": "cancelled"})", "Cancelled", tundoError()},
        {R"({})", "Unknown", tundoInkMuted()},
    };
    for (const auto& [json, label, color] : cases) {
        SCOPED_TRACE(json);
        OfferCard card{offer(json), OffersTab::incoming, false, {}, {}, {}, {}};
        EXPECT_EQ(card.statusForeground(), color);
        VirtualRuntime rt;
        ScreenDriver ui{View(card)};
        EXPECT_TRUE(ui.exists(withText(label)));
    }
}
