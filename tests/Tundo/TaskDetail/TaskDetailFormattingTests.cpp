// Money, percent, compensation, person, timing and location texts of tasks.

#include "Tundo/TaskDetail/TaskDetailFormatting.h"

#include "Platform/Text/Formatting.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TaskRecords.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using F = TaskDetailFormatting;
using tundo::testing::LocaleScope;

namespace {

// Feeds plain values and tasks decoded from JSON to the text functions and compares the exact
// strings they return. The fixture holds an en_US locale scope, since separators and clock texts
// follow the locale; a test that needs another locale or a time zone overrides it in its own body.
// Larger sets of inputs sit in tables of input and expected text, walked by one loop that prints
// the input of a failing row.
class TaskDetailFormattingTest : public ::testing::Test {
protected:
    LocaleScope locale{"en_US"};

    // Rows are written with the JSON's own keys, such as approx_area, so a key left out reaches
    // the formatter just as the decoder leaves it.
    static TaskDocument task(const std::string& json) { return TundoCoders::decode<TaskDocument>(json); }
};

} // namespace

TEST_F(TaskDetailFormattingTest, Money) {
    struct Case {
        double amount;
        const char* currency;
        const char* expected;
    };
    // Whole amounts lose their decimals and others get two. The choice is made before rounding:
    // 19.999 becomes $20.00, not $20. The symbol is found whatever the case of the code, but the
    // code is printed as given, so eur yields € in front and eur behind. An unknown or empty code
    // falls back to $, and the empty one leaves a trailing space.
    const Case cases[] = {
        {25, "CAD", "$25 CAD"},         {1234.5, "EUR", "€1,234.50 EUR"}, {1234.5, "eur", "€1,234.50 eur"},
        {-5, "USD", "$-5 USD"},         {0, "CAD", "$0 CAD"},             {19.999, "CAD", "$20.00 CAD"},
        {1000000, "GBP", "£1,000,000 GBP"}, {3.1, "jpy", "¥3.10 jpy"},     {7, "", "$7 "},
        {12, "SEK", "kr12 SEK"},        {12, "brl", "R$12 brl"},          {12, "MXN", "MX$12 MXN"},
        {12, "CHF", "CHF12 CHF"},       {12, "XYZ", "$12 XYZ"},
    };
    for (const auto& c : cases) EXPECT_EQ(F::formatMoney(c.amount, c.currency), c.expected) << c.amount << c.currency;
}

TEST_F(TaskDetailFormattingTest, MoneyFollowsTheLocalesSeparators) {
    // Takes over from the fixture's en_US. Only the separators change; the symbol stays in front
    // and the code behind.
    platform::setCurrentLocaleOverride("de_DE");
    EXPECT_EQ(F::formatMoney(1234.5, "EUR"), "€1.234,50 EUR");
}

TEST_F(TaskDetailFormattingTest, PercentAndAmountInput) {
    // The second argument is the number of decimals shown.
    EXPECT_EQ(F::formatPercent(12.5, 1), "12.5%");
    EXPECT_EQ(F::formatPercent(3, 0), "3%");
    // No grouping here, unlike formatMoney, which would write 1,500.
    EXPECT_EQ(F::formatAmountInput(1500), "1500");
    EXPECT_EQ(F::formatAmountInput(12.5), "12.50");
    platform::setCurrentLocaleOverride("fr_FR");
    EXPECT_EQ(F::formatAmountInput(12.5), "12.50");  // input text ignores the locale
}

TEST_F(TaskDetailFormattingTest, PaidModes) {
    for (const char* paid : {"fixed", "budget", "paid"}) EXPECT_TRUE(F::isPaidMode(std::string(paid)));
    // The match is exact: a capital letter is enough to miss, and hourly is a pricing type rather
    // than a mode.
    for (const char* other : {"credits", "trade", "free", "hourly", "Fixed", ""}) EXPECT_FALSE(F::isPaidMode(std::string(other)));
    EXPECT_FALSE(F::isPaidMode(std::nullopt));
}

TEST_F(TaskDetailFormattingTest, CompensationOfATask) {
    struct Case {
        const char* comp;
        const char* expected;
    };
    // An hourly pricing type with an amount wins over the mode, and even works without one. The
    // budget's currency beats the outer one, so EUR is shown over USD, and CAD stands in when
    // neither is given. A budget's bounds are not sorted (40 to 20 stays so), equal bounds
    // collapse into one price, and a lone maximum is shown as the price.
    const Case cases[] = {
        {R"({"mode": "fixed", "pricing_type": "hourly", "amount": 45, "max_spend": 300})", "$45 CAD/hr \u00B7 max $300 CAD"},
        {R"({"pricing_type": "hourly", "amount": 45})", "$45 CAD/hr"},
        {R"({"mode": "fixed", "pricing_type": "hourly"})", "Compensation TBD"},
        {R"({"mode": "fixed", "amount": 10, "currency": "USD", "budget": {"currency": "EUR"}})", "€10 EUR"},
        {R"({"mode": "paid", "amount": 10, "currency": "USD"})", "$10 USD"},
        {R"({"mode": "Fixed", "amount": 10})", "Compensation TBD"},
        {R"({"mode": "", "amount": 10})", "Compensation TBD"},
        {R"({"amount": 10})", "Compensation TBD"},
        {R"({"mode": "budget", "budget": {"min": 40, "max": 20}})", "$40 CAD - $20 CAD"},
        {R"({"mode": "budget", "budget": {"min": 20, "max": 20}})", "$20 CAD"},
        {R"({"mode": "budget", "budget": {"max": 30}})", "$30 CAD"},
        {R"({"mode": "budget"})", "Compensation TBD"},
        {R"({"mode": "credits"})", "0 credits"},
        {R"({"mode": "credits", "credits": 3})", "3 credits"},
        {R"({"mode": "trade", "trade": ""})", "Trade"},
        {R"({"mode": "trade", "trade": "Fresh eggs"})", "Trade: Fresh eggs"},
        {R"({"mode": "payitforward"})", "Pay it forward"},
        {R"({"mode": "free"})", "Pay it forward"},
        {R"({"mode": "barter"})", "Compensation TBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(F::compensationLabel(task(std::string(R"({"id": "t", "comp": )") + c.comp + "}")), c.expected) << c.comp;
    // A task with no comp at all reads like one whose mode is unknown.
    EXPECT_EQ(F::compensationLabel(task(R"({"id": "t"})")), "Compensation TBD");
}

TEST_F(TaskDetailFormattingTest, CompensationFromLooseTermsDefaultsTheCurrency) {
    // Nine loose values by position: the fifth is the currency and the eighth the pricing type, as
    // the second call shows.
    EXPECT_EQ(F::compensationLabel(std::string("fixed"), 12.5, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, std::nullopt),
              "$12.50 CAD");
    EXPECT_EQ(F::compensationLabel(std::nullopt, 30, std::nullopt, std::nullopt, std::string("GBP"), std::nullopt,
                                   std::nullopt, std::string("hourly"), std::nullopt),
              "£30 GBP/hr");
}

TEST_F(TaskDetailFormattingTest, PersonTimingAndLocation) {
    EXPECT_EQ(F::personName(TaskPersonSummary{.displayName = std::string(""), .username = std::string("sam")}), "sam");
    // Only an empty display name gives way to the username; blanks are not trimmed, so two spaces
    // count as a name.
    EXPECT_EQ(F::personName(TaskPersonSummary{.displayName = std::string("  "), .username = std::string("sam")}), "  ");
    EXPECT_EQ(F::personName(std::nullopt), "Unknown user");
    EXPECT_EQ(F::timingLabel(task(R"({"id": "t", "time": {"window": "this_week"}})")), "This week");
    EXPECT_EQ(F::timingLabel(task(R"({"id": "t", "time": {"window": "ASAP"}})")), "ASAP");
    // Underscores turn into spaces and the first letter is raised, the rest being left alone. A
    // lone underscore therefore gives one space, and only an empty window reads Flexible.
    EXPECT_EQ(F::timingLabel(task(R"({"id": "t", "time": {"window": "_"}})")), " ");
    EXPECT_EQ(F::timingLabel(task(R"({"id": "t", "time": {"window": ""}})")), "Flexible");
    EXPECT_EQ(F::locationLabel(task(R"({"id": "t", "city": "Leeds", "location": {"approx_area": ""}})")), "Leeds");
    EXPECT_EQ(F::locationLabel(task(R"({"id": "t", "city": "Leeds", "location": {"approx_area": "Hyde Park", "address": "1 Road"}})")),
              "Hyde Park");
    // The address is not used even when it is the only place known.
    EXPECT_EQ(F::locationLabel(task(R"({"id": "t", "location": {"address": "1 Road"}})")), "Location flexible");
}

// The times the poster set are the task's timing, whatever window the form
// left beside them; a slot within one day names the day once.
TEST_F(TaskDetailFormattingTest, TimingFollowsTheTasksSlotsBeforeItsWindow) {
    // Toronto is five hours behind UTC in December, so 01:45Z on the 28th is 8:45 PM on the 27th.
    platform::setCurrentTimeZoneOverride("America/Toronto");
    struct Case {
        const char* json;
        const char* timing;
    };
    // The second slot lies within one UTC day but crosses midnight in Toronto, so both dates are
    // named. A start without a zone is not converted: its text is shown cut after the minutes.
    // Several slots are only counted, and an empty list falls back to the window.
    const Case cases[] = {
        {R"({"id": "t", "time": {"window": "flexible"}, "schedule_pool": {"slots": [
             {"id": "s1", "start_at": "2026-12-28T01:45:00Z", "end_at": "2026-12-28T02:45:00Z"}]}})",
         "Dec 27, 2026, 8:45\u202FPM \u2013 9:45\u202FPM"},
        {R"({"id": "t", "schedule_pool": {"slots": [
             {"id": "s1", "start_at": "2026-12-28T04:00:00Z", "end_at": "2026-12-28T06:00:00Z"}]}})",
         "Dec 27, 2026, 11:00\u202FPM \u2013 Dec 28, 2026, 1:00\u202FAM"},
        {R"({"id": "t", "schedule_pool": {"slots": [{"id": "s1", "start_at": "2026-12-28T01:45:00"}]}})", "2026-12-28T01:45"},
        {R"({"id": "t", "schedule_pool": {"slots": [{"id": "a"}, {"id": "b"}]}, "time": {"window": "today"}})", "2 time slots"},
        {R"({"id": "t", "schedule_pool": {"slots": []}, "time": {"window": "today"}})", "Today"},
    };
    for (const auto& c : cases) EXPECT_EQ(F::timingLabel(task(c.json)), c.timing) << c.json;
    // A failed EXPECT_EQ does not leave the test, so the override is cleared even when a row is
    // wrong.
    platform::setCurrentTimeZoneOverride(std::nullopt);
}
