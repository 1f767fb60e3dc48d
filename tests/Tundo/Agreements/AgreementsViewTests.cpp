// The agreements list and its rows: the filters as the server gets them, the
// loading, error and empty states, the rows' swipe actions with their
// confirmation, and what one row shows.

#include "Tundo/Agreements/AgreementRow.h"
#include "Tundo/Agreements/AgreementsView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Shell/Route.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// This path keys the scripted answers as well as the recorded requests. The filters travel apart
// from it, in the query, so one answer serves whatever chips are chosen.
constexpr const char* listPath = "/api/agreements";
constexpr const char* mePath = "/api/auth/me";

// Rows are written as JSON and decoded with the app's own coder, so a field left out of the text
// reaches the code under test as a missing field, not as a default set by the test.
AgreementDocument agreement(const std::string& json) { return TundoCoders::decode<AgreementDocument>(json); }

// Runs the list screen against a scripted server with a signed-in user. A test scripts its answers
// first and then calls show(), because the first load starts there.
class AgreementsViewTest : public ::testing::Test {
protected:
    AppHarness app;
    // Stays null until show() runs. It is declared after the harness, so it is destroyed before
    // the app it drives.
    std::unique_ptr<ScreenDriver> ui;

    // The locale override outlives a single test, which is why TearDown takes it back. The user id
    // "me" is what the rows' requester_id is compared with: a row with that id belongs to the
    // requester's side.
    void SetUp() override {
        platform::setCurrentLocaleOverride("en_US");
        app.signIn();
        app.server->onData("GET", mePath, R"({"user_id": "me"})");
    }
    void TearDown() override { platform::setCurrentLocaleOverride(std::nullopt); }
    void show() {
        ui = app.showInStack(AgreementsView{}, {390, 3000});
        ui->settle();
    }
    // Takes the rows as comma-separated JSON objects without the surrounding brackets. Calling it
    // again scripts a new answer for later loads, and what is already on the screen stays until
    // one happens.
    void answer(const std::string& agreements) { app.server->onData("GET", listPath, R"({"agreements": [)" + agreements + "]}"); }
    // Gives the query of the latest list request. Comparing the whole map also proves that no
    // further parameter was sent, while at() checks a single one and throws if it is absent.
    std::map<std::string, std::string> lastQuery() { return app.server->last("GET", listPath).query; }
};

} // namespace

TEST_F(AgreementsViewTest, TheFirstLoadAsksForActiveAgreementsOfBothSides) {
    answer(R"({"id": "a1", "task_title": "Mow the lawn"})");
    // The hold has to be in place before show(), otherwise the answer would arrive while the
    // screen settles and the progress view would be gone before it could be checked.
    app.server->hold("GET", listPath);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(ui->navigation().title, "Agreements");
    // For both sides the role is left out altogether instead of being sent with a value of its
    // own. The two statuses go as one comma-separated parameter.
    EXPECT_EQ(lastQuery(), (std::map<std::string, std::string>{{"status", "scheduled,in_progress"}, {"limit", "100"}}));
    app.server->release("GET", listPath);
    // Releasing the answer is not enough; the screen has to settle again before the row replaces
    // the progress view.
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Mow the lawn")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(AgreementsViewTest, ChipsSendTheServersNamesForTheFilters) {
    answer("");
    show();
    ui->tap(withText("Posted"));
    // Choosing a side leaves the status filter at its starting value, so both are sent together.
    EXPECT_EQ(lastQuery(), (std::map<std::string, std::string>{{"role", "requester"}, {"status", "scheduled,in_progress"}, {"limit", "100"}}));
    ui->tap(withText("Needs attention"));
    // One chip can stand for several server statuses, here four. A status missing from this text
    // would leave its agreements out of the filter.
    EXPECT_EQ(lastQuery().at("status"), "pending_payment,completion_payment_pending,disputed,refunded");
    ui->tap(withText("Doing"));
    EXPECT_EQ(lastQuery().at("role"), "helper");
    ui->tap(withText("Cancelled"));
    EXPECT_EQ(lastQuery().at("status"), "cancelled,no_show");
    ui->tap(withText("Done"));
    EXPECT_EQ(lastQuery().at("status"), "completed");
    // Taken after the first tap on "Done", so that the second tap on the same chip can be shown to
    // send no request.
    const int loads = app.server->count("GET", listPath);
    ui->tap(withText("Done"));
    EXPECT_EQ(app.server->count("GET", listPath), loads) << "the selected chip changes nothing";
    // Both filter rows have an "All" chip and the index counts from zero, so this is the second
    // one, for the status. The result confirms it: status disappears from the query while role
    // stays "helper".
    ui->tap(withText("All").nth(1));
    EXPECT_EQ(lastQuery(), (std::map<std::string, std::string>{{"role", "helper"}, {"limit", "100"}}));
}

TEST_F(AgreementsViewTest, AFilterChangeDuringALoadReplacesItWithoutAnError) {
    answer("");
    // Keeps the first load unanswered, so the chip is tapped while that load is still running.
    app.server->hold("GET", listPath);
    show();
    ui->tap(withText("Done"));
    // A held request counts as soon as it is made: one from show() and one from the new filter.
    EXPECT_EQ(app.server->count("GET", listPath), 2);
    app.server->release("GET", listPath);
    ui->settle();
    // Giving up the first load ends it with a cancellation, which must not be taken for a failed
    // load. If it were, its text and the "Retry" button would stand where the second load's result
    // belongs.
    EXPECT_FALSE(ui->exists(withText("the task was cancelled")));
    EXPECT_FALSE(ui->exists(withText("Retry")));
    EXPECT_TRUE(ui->exists(withText("No agreements yet")));
}

TEST_F(AgreementsViewTest, EmptyAndFailedLoads) {
    // An answer without the agreements key is read as an empty list and leads to the empty state,
    // not to an error.
    app.server->onData("GET", listPath, "{}");
    show();
    EXPECT_TRUE(ui->exists(withText("No agreements yet")));
    EXPECT_TRUE(ui->exists(withText("Agreements show up once an offer has been accepted.")));
    EXPECT_TRUE(ui->exists(withLabel("No agreements")));

    app.server->onError("GET", listPath, 500, "server_error", "Agreements are down", 1);
    // The chip is tapped to cause another load. No rows are on the screen at this point, so the
    // failure gets the space to show its message and the "Retry" button.
    ui->tap(withText("Done"));
    EXPECT_TRUE(ui->exists(withText("Agreements are down")));
    answer(R"({"id": "a1", "task_title": "Mow the lawn"})");
    ui->tap(withText("Retry"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Mow the lawn")));
    EXPECT_FALSE(ui->exists(withText("Agreements are down")));

    app.server->onError("GET", listPath, 500, "server_error", "Agreements are down", 1);
    // The same server failure as above, but now a row is already shown. That difference decides
    // between the error state and keeping the list as it was.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Mow the lawn")));
    EXPECT_FALSE(ui->exists(withText("Agreements are down"))) << "a failed reload over rows shows nothing";
}

TEST_F(AgreementsViewTest, SwipeActionsFollowTheStatusTheSideAndTheBilling) {
    // Each row tests a different combination. "Four" and "Five" are both scheduled hourly jobs of
    // the requester and differ in billing mode: post-completion billing takes "Complete" away,
    // upfront billing keeps it. The mixed case in "Four" shows that both terms are compared
    // without regard to case.
    answer(R"({"id": "a1", "status": "completion_payment_pending", "requester_id": "me", "task_title": "One"},
              {"id": "a2", "status": "in_progress", "requester_id": "me", "task_title": "Two"},
              {"id": "a3", "status": "in_progress", "requester_id": "other", "task_title": "Three"},
              {"id": "a4", "status": "scheduled", "requester_id": "me", "task_title": "Four",
               "terms": {"comp": {"pricing_type": "HOURLY", "billing_mode": "Post_Completion"}}},
              {"id": "a5", "status": "scheduled", "requester_id": "me", "task_title": "Five",
               "terms": {"comp": {"pricing_type": "hourly", "billing_mode": "upfront"}}},
              {"id": "a6", "status": "completed", "requester_id": "me", "task_title": "Six"})");
    show();
    // A row that is not on the screen yields "<missing>", so the comparison fails with a readable
    // value and is not mistaken for a row without actions.
    auto actions = [&](const char* title) {
        return ui->exists(withText(title)) ? ui->swipeActions(withText(title)) : std::vector<std::string>{"<missing>"};
    };
    using Actions = std::vector<std::string>;
    // A pending completion payment can still be cancelled but not completed a second time, even by
    // the requester.
    EXPECT_EQ(actions("One"), (Actions{"Cancel"}));
    EXPECT_EQ(actions("Two"), (Actions{"Complete"}));
    EXPECT_EQ(actions("Four"), (Actions{"Cancel"}));
    // The order is compared too: "Complete" comes before "Cancel".
    EXPECT_EQ(actions("Five"), (Actions{"Complete", "Cancel"}));
    // "Three" has the same status as "Two" but another requester, so completing is not offered;
    // "Six" is already completed and leaves nothing to do.
    EXPECT_TRUE(ui->swipeActions(withText("Three")).empty());
    EXPECT_TRUE(ui->swipeActions(withText("Six")).empty());
}

TEST_F(AgreementsViewTest, WithoutTheCurrentUserNoRowOffersComplete) {
    // Replaces the answer from SetUp and so has to come before show(). The list must still load
    // when the user's id cannot be fetched.
    app.server->onError("GET", mePath, 500, "server_error", "down");
    answer(R"({"id": "a2", "status": "in_progress", "requester_id": "me", "task_title": "Two"})");
    show();
    EXPECT_TRUE(ui->exists(withText("Two")));
    // The same agreement is asked about twice and just the user id differs. An unknown user is not
    // treated as the requester.
    EXPECT_FALSE(AgreementsView::offersComplete(agreement(R"({"status": "in_progress", "requester_id": "me"})"), std::nullopt));
    EXPECT_TRUE(AgreementsView::offersComplete(agreement(R"({"status": "in_progress", "requester_id": "me"})"), "me"));
}

TEST_F(AgreementsViewTest, ConfirmedActionsCallTheServerAndReload) {
    // "Two" can be completed by the user and "Seven" can be cancelled, so a full swipe on either
    // leads to a different confirmation.
    answer(R"({"id": "a2", "status": "in_progress", "requester_id": "me", "task_title": "Two"},
              {"id": "a7", "status": "scheduled", "requester_id": "other", "task_title": "Seven"})");
    show();
    ui->fullSwipe(withText("Seven"));
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Cancel agreement?");
    EXPECT_EQ(ui->alert()->message, "The other party will be notified. You can't undo this.");
    // "Keep" closes the question without sending anything; the request waits for "Confirm".
    ui->chooseAlertAction("Keep");
    EXPECT_FALSE(ui->alert());
    EXPECT_EQ(app.server->count("POST", "/api/agreements/a7/cancel"), 0);

    app.server->onError("POST", "/api/agreements/a7/cancel", 409, "too_late", "Too late to cancel", 1);
    const int loads = app.server->count("GET", listPath);
    // Choosing the action by name leads to the same confirmation as the full swipe above.
    ui->chooseSwipeAction(withText("Seven"), "Cancel");
    ui->chooseAlertAction("Confirm");
    ui->settle();
    EXPECT_EQ(ui->alert()->title, "Error");
    EXPECT_EQ(ui->alert()->message, "Too late to cancel");
    EXPECT_EQ(app.server->count("GET", listPath), loads) << "a failed action does not reload";
    // The error has to be dismissed before the cases below can open their own confirmation.
    ui->chooseAlertAction("OK");

    struct Case {
        std::string answer;
        // Without a value, no alert may remain after the action.
        std::optional<std::string> alert;
    };
    // An accepted request can still leave the payment open, so the status in the answer chooses
    // the alert: pending with a decline code names the code, pending without one asks for
    // confirmation, and completed shows nothing.
    for (const Case& c : std::vector<Case>{
             {R"({"status": "completion_payment_pending", "decline_code": "card_declined"})",
              "Payment declined (card_declined). Open the task to retry."},
             {R"({"status": "completion_payment_pending"})", "Payment needs confirmation. Open the task to complete it."},
             {R"({"status": "completed"})", std::nullopt}}) {
        // The list answer is left alone and still says in_progress after each reload, so "Two"
        // offers "Complete" again for the next case.
        app.server->onData("POST", "/api/agreements/a2/complete", c.answer, 1);
        const int before = app.server->count("GET", listPath);
        ui->fullSwipe(withText("Two"));
        EXPECT_EQ(ui->alert()->title, "Mark complete?");
        ui->chooseAlertAction("Confirm");
        ui->settle();
        // The list reloads once in all three cases, also when an alert about the payment follows.
        EXPECT_EQ(app.server->count("GET", listPath), before + 1) << c.answer;
        if (c.alert) {
            ASSERT_TRUE(ui->alert()) << c.answer;
            EXPECT_EQ(ui->alert()->message, *c.alert);
            ui->chooseAlertAction("OK");
        } else {
            EXPECT_FALSE(ui->alert()) << c.answer;
        }
    }
}

TEST_F(AgreementsViewTest, ARowOpensItsAgreementEvenWithoutAnId) {
    answer(R"({"id": "a1", "task_title": "One"}, {"task_title": "Nameless", "status": "scheduled"})");
    show();
    // The status alone makes the row offer "Cancel"; the missing id matters once the action is
    // chosen, and then not even the confirmation opens.
    ui->chooseSwipeAction(withText("Nameless"), "Cancel");
    EXPECT_FALSE(ui->alert()) << "without an id the action does nothing";
    ui->tap(withText("One"));
    ASSERT_EQ(app.navigationPath->path->size(), 1u);
    EXPECT_EQ(app.navigationPath->path->back(), Route::agreementDetail("a1"));
    ui->back();
    ui->tap(withText("Nameless"));
    // A missing id becomes an empty one in the route, so the tap still navigates.
    EXPECT_EQ(app.navigationPath->path->back(), Route::agreementDetail(""));
}

// ---- one row ------------------------------------------------------------------

TEST(AgreementRow, TitlePlaceAndName) {
    // These tests run without the fixture, so the locale is set here and has to be cleared at the
    // end.
    platform::setCurrentLocaleOverride("en_US");
    EXPECT_EQ(AgreementRow(agreement("{}")).title(), "Agreement");
    // The nested task's title comes first, then task_title, then the word "Agreement". Just a
    // missing title passes the choice on: one that is present but empty is used as it is.
    EXPECT_EQ(AgreementRow(agreement(R"({"task_title": "Fallback", "task": {"title": ""}})")).title(), "");
    EXPECT_EQ(AgreementRow(agreement(R"({"task_title": "Fallback", "task": {}})")).title(), "Fallback");

    EXPECT_EQ(AgreementRow(agreement(R"({"task_city": "Laval"})")).placeLine(), "Laval");
    // The bullet joins two parts and is left out when there is one. As with the title, empty
    // values in the nested task win over the outer fields.
    EXPECT_EQ(AgreementRow(agreement(R"({"task_category": "Gardening", "task_city": "Laval"})")).placeLine(), "Gardening \u2022 Laval");
    EXPECT_EQ(AgreementRow(agreement(R"({"task_category": "x", "task_city": "Laval", "task": {"category": "", "city": ""}})")).placeLine(), "");

    // Names follow another rule than titles: empty ones are skipped. Here both other_user_name and
    // display_name are empty, so the search goes on to the username "cli".
    EXPECT_EQ(AgreementRow(agreement(R"({"other_user_name": "", "client": {"display_name": "", "username": "cli"}})")).nameLine(), "cli");
    EXPECT_EQ(AgreementRow(agreement(R"({"helper": {"username": "hel"}})")).nameLine(), "hel");
    EXPECT_FALSE(AgreementRow(agreement(R"({"client": {"display_name": ""}})")).nameLine());
    platform::setCurrentLocaleOverride(std::nullopt);
}

TEST(AgreementRow, KnownCategoriesReadTheirLocalisedName) {
    auto& localizer = Localizer::shared();
    // The table goes into the shared localizer, which later tests use as well, hence the reset at
    // the end.
    localizer.setTable("en", {{"category_pet_care", "Pet care"}});
    // The stored text is trimmed, lower-cased and joined with underscores to build the key: "  Pet
    // Care " becomes category_pet_care. Text that finds no translation is returned untouched, with
    // its spaces.
    EXPECT_EQ(AgreementRow::localizedCategory("  Pet Care "), "Pet care");
    EXPECT_EQ(AgreementRow::localizedCategory("Gardening Help"), "Gardening Help");
    EXPECT_EQ(AgreementRow::localizedCategory(" cleaning "), " cleaning ") << "a known key without a text stays as stored";
    localizer.reset();
}

TEST(AgreementRow, ThePriceFollowsTheFirstRuleThatApplies) {
    platform::setCurrentLocaleOverride("en_US");
    struct Case {
        std::string json;
        std::optional<std::string> price;
    };
    // A final price of 0 still counts as a price and beats credits. A budget uses its own currency
    // and otherwise CAD, so the EUR beside it is ignored. A budget with neither end does not stop
    // the search, which goes on to the trade and shows the word "Trade", not what is traded.
    for (const Case& c : std::vector<Case>{
             {R"({"final_price": 0, "final_credits": 3, "terms": {"comp": {"amount": 50, "currency": "EUR"}}})", "€0 EUR"},
             {R"({"terms": {"comp": {"amount": 50}}})", "$50 CAD"},
             {R"({"final_credits": 3})", "3 credits"},
             {R"({})", std::nullopt},
             {R"({"terms": {"comp": {"credits": 7}}})", "7 credits"},
             {R"({"terms": {"comp": {"currency": "EUR", "budget": {"min": 20, "max": 40}}}})", "$20 CAD\u2013$40 CAD"},
             {R"({"terms": {"comp": {"budget": {"min": 20, "currency": "GBP"}}}})", "£20 GBP+"},
             {R"({"terms": {"comp": {"budget": {"max": 40}}}})", "Up to $40 CAD"},
             {R"({"terms": {"comp": {"budget": {}, "trade": "Bread"}}})", "Trade"},
             {R"({"terms": {"comp": {"trade": ""}}})", std::nullopt},
             {R"({"terms": {}})", std::nullopt},
         })
        EXPECT_EQ(AgreementRow(agreement(c.json)).compensation(), c.price) << c.json;
    platform::setCurrentLocaleOverride(std::nullopt);
}

TEST_F(AgreementsViewTest, TheRowShowsItsPillOnlyForAStatus) {
    // A status the app has no wording for is shown in capitals with spaces for underscores, so
    // mystery_state reads "MYSTERY STATE".
    answer(R"({"id": "a1", "task_title": "One", "status": "mystery_state"}, {"id": "a2", "task_title": "Two", "status": ""})");
    show();
    EXPECT_TRUE(ui->exists(withText("MYSTERY STATE")));
    EXPECT_EQ(ui->count(containingText("MYSTERY")), 1u);
}
