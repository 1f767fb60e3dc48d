// Posting: the checks in their order, the request each form sends, the
// recurring series after it, and the verification resend.

#include "tests/Tundo/TaskPosting/CreateTaskFixture.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Every test starts on an open, empty form. It fills controls by their keys, calls post(), then
// reads the request from the server or checks the refusal on screen. Tests that need another user
// or a fresh form call show() again and repeat the viewport call after it.
class CreateTaskSubmissionTest : public CreateTaskFixture {
public:
    void SetUp() override {
        CreateTaskFixture::SetUp();
        show();
        ui->setViewport({390, 3000});  // every control in view
    }
    // A local refusal has three signs: the message, no task request, and a screen that stays open.
    // The request count covers the whole test, so this fits only tests in which nothing has been
    // posted yet.
    void refused(const std::string& message) {
        EXPECT_TRUE(shows(message)) << message;
        EXPECT_EQ(posts(), 0);
        EXPECT_TRUE(onScreen());
    }
    void pick(const char* key, const char* option) { ui->pick(withKey(key), option); }
};

} // namespace

// Several cases break two rules at once; the message shown then proves which check runs first. No
// case may reach the server, because refused() expects a total of zero posts across the loop.
TEST_F(CreateTaskSubmissionTest, ChecksRunInOrderAndStopAtTheFirst) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument, so the steps run later, on the form opened for that
        // case.
        std::function<void(CreateTaskSubmissionTest&)> fill;
        const char* message;
    };
    const Case cases[] = {
        {"area of spaces", [](auto& t) { t.type("task.create.field.title", "Fix"); t.type("task.create.field.area", "  "); },
         "Location / Area is required."},
        {"hourly team before the rate",
         [](auto& t) {
             t.type("task.create.field.title", "Fix");
             t.type("task.create.field.area", "Downtown");
             // The hourly rate is still blank here, so the rate check would fail as well; the team
             // message has to win.
             t.toggle("task_create.team_task");
         },
         "Team tasks aren't available with hourly pricing. Switch to fixed pricing or turn off Team task."},
        {"no rate", [](auto& t) { t.type("task.create.field.title", "Fix"); t.type("task.create.field.area", "Downtown"); },
         "Hourly rate is required for hourly tasks."},
        {"no maximum spend",
         [](auto& t) {
             t.fillValidForm();
             // Zero counts as no maximum at all. It gets the "required" message, not the one about
             // being below the rate.
             t.type("task_edit.max_spend", "0");
         },
         "Maximum spend is required for hourly tasks."},
        {"spend below the rate",
         [](auto& t) {
             t.fillValidForm();
             // The valid form has a rate of 30, so 20 does not cover one hour.
             t.type("task_edit.max_spend", "20");
         },
         "Maximum spend must be at least the hourly rate (one hour minimum)."},
        {"auto-accept without a maximum, before the rate",
         [](auto& t) {
             t.type("task.create.field.title", "Fix");
             t.type("task.create.field.area", "Downtown");
             // Both the auto-accept maximum and the hourly rate are missing, and the auto-accept
             // message must come first.
             t.toggle("task_create.auto_accept_first");
         },
         "Enter a maximum auto-accept amount, or turn off auto-accept."},
        {"budget minimum unreadable",
         [](auto& t) {
             t.fillValidForm();
             // Switching hourly pay off turns the paid task into a budget, so the minimum and
             // maximum fields apply from here on.
             t.toggle("task_edit.pay_hourly_title");
             t.type("task_create.budget_min_short", "abc");
         },
         "Budget minimum is required for paid tasks."},
        {"budget minimum above the maximum",
         [](auto& t) {
             t.fillValidForm();
             t.toggle("task_edit.pay_hourly_title");
             t.type("task_create.budget_min_short", "80");
             t.type("task_create.budget_max_optional", "50");
         },
         "Budget minimum can't be greater than the maximum."},
        {"budget maximum typed but not an amount",
         [](auto& t) {
             t.fillValidForm();
             t.toggle("task_edit.pay_hourly_title");
             t.type("task_create.budget_min_short", "60");
             // The maximum may be left blank, but text that cannot be read as an amount is refused
             // instead of being treated as blank.
             t.type("task_create.budget_max_optional", "ninety");
         },
         "Enter the budget maximum as an amount, or leave it empty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case, so nothing typed for the previous one carries over.
        show();
        ui->setViewport({390, 3000});
        c.fill(*this);
        post();
        refused(c.message);
    }
}

TEST_F(CreateTaskSubmissionTest, AHalfEmptySlotIsRefusedBeforeAutoAccept) {
    fillValidForm();
    tapKey("task_create.add_slot");
    toggle("task_create.auto_accept_first");
    // A slot can lose its end only through a restored draft; reach it as one.
    ui->back();
    // The draft is written straight to the store under this user's key. Its slot has a start but
    // an end of one space, which counts as missing, and auto-accept is on without a maximum. Both
    // checks would fail, so the slot message shows which one runs first.
    platform::UserDefaults::standard().setString(
        TaskFormDraft::storageKey("u1"),
        TaskFormDraft{.title = "Fix", .approxArea = "Downtown", .autoAccept = true, .scheduleSlots = {{"2025-05-03T14:30-05:00", " ", 1}}}
            .storedJSON());
    open();
    ui->setViewport({390, 3000});
    ui->tap(withKey("task_create.resume_draft"));
    // The draft holds no rate or maximum spend, so both are typed in to keep those checks from
    // failing.
    type("task_edit.hourly_rate", "30");
    type("task_edit.max_spend", "90");
    post();
    refused("Each schedule slot needs both a start and an end time, or remove it.");
}

TEST_F(CreateTaskSubmissionTest, AnHourlyTaskSendsItsTermsAndClosesTheScreen) {
    fillValidForm();
    post();
    // Comparing the whole body pins the field order and proves that untouched optional fields are
    // left out. The 30 and 90 are the rate and maximum spend of the valid form.
    EXPECT_EQ(taskBody(),
              R"({"title":"Fix the fence","comp":{"mode":"fixed","amount":30,"currency":"CAD","pricing_type":"hourly",)"
              R"("billing_mode":"post_completion","max_spend":90},"approx_area":"Downtown","time_window":"flexible"})");
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(app.server->count("POST", "/api/recurring-tasks"), 0);
}

TEST_F(CreateTaskSubmissionTest, ABudgetWithoutAMaximumIsTheMinimumTwice) {
    fillValidForm();
    toggle("task_edit.pay_hourly_title");
    // The maximum stays blank, so 50 is sent as both ends of the range. The chosen currency
    // appears inside the budget and again beside it.
    type("task_create.budget_min_short", "50");
    pick("direct_invoice.currency", "EUR");
    post();
    EXPECT_NE(taskBody().find(R"("comp":{"mode":"budget","budget":{"min":50,"max":50,"currency":"EUR"},"currency":"EUR"})"),
              std::string::npos)
        << taskBody();
}

TEST_F(CreateTaskSubmissionTest, TradeAndPayItForwardTerms) {
    struct Case {
        const char* mode;
        const char* trade;
        const char* comp;
    };
    // An untouched or empty trade text becomes "Open to suggestions", while two spaces are sent as
    // typed. The null entry marks the mode in which no trade text is entered.
    const Case cases[] = {
        {"Trade", "", R"("comp":{"mode":"trade","trade":"Open to suggestions"})"},
        {"Trade", "  ", R"("comp":{"mode":"trade","trade":"  "})"},
        {"Pay it forward", nullptr, R"("comp":{"mode":"free"})"},
    };
    for (const auto& c : cases) {
        show();
        ui->setViewport({390, 3000});
        type("task.create.field.title", "Fix");
        type("task.create.field.area", "Downtown");
        pick("task_edit.type", c.mode);
        if (c.trade) type("task_create.trade_placeholder", c.trade);
        // Auto-accept needs no maximum outside the paid mode.
        toggle("task_create.auto_accept_first");
        post();
        // The expected text includes the closing brace, so an extra field inside "comp" would fail
        // the match.
        EXPECT_NE(taskBody().find(c.comp), std::string::npos) << taskBody();
        EXPECT_NE(taskBody().find(R"("auto_accept":{"enabled":true})"), std::string::npos) << taskBody();
    }
}

TEST_F(CreateTaskSubmissionTest, OptionalFieldsAreSentOnlyWhenTheyMatter) {
    fillValidForm();
    // Spaces alone are trimmed away, yet the field is still sent, as an empty string.
    type("task.create.field.description", "   ");
    // The trailing space keeps this from being read as a number, so the estimate is left out; the
    // next test sends "45" without it.
    type("task_edit.estimated_minutes", "45 ");
    toggle("task_create.auto_accept_first");
    type("task_create.max_auto_accept", "80");
    toggle("task_create.auto_share_address");
    type("agreement.exact_address", " 12 Elm St ");
    toggle("task_create.auto_share_address");  // off again: the address still goes
    post();
    const std::string body = taskBody();
    EXPECT_NE(body.find(R"("description":"")"), std::string::npos) << body;
    EXPECT_EQ(body.find("estimated_minutes"), std::string::npos);
    EXPECT_EQ(body.find("is_urgent"), std::string::npos);
    EXPECT_EQ(body.find("team_enabled"), std::string::npos);
    // The closing brace shows that nothing else is in the object. The address has lost its outer
    // spaces and is present although sharing was switched off again.
    EXPECT_NE(body.find(R"("auto_accept":{"enabled":true,"max_amount":80,"exact_address":"12 Elm St"})"), std::string::npos) << body;
}

TEST_F(CreateTaskSubmissionTest, FlagsSlotsAreaAndPhotosAsTheFormHoldsThem) {
    // The user is set before the form is reopened; the city, region and neighbourhood in the body
    // come from this record.
    user(R"({"id": "u1", "city": "Halifax", "region": "NS", "home_neighborhood_id": "n-home"})");
    show();
    ui->setViewport({390, 3000});
    // Team tasks are refused with hourly pricing, so the form is moved to Trade before the team
    // switch is turned on.
    ui->pick(withKey("task_edit.type"), "Trade");
    type("task.create.field.title", "Fix");
    type("task.create.field.area", "Downtown");
    type("task_edit.estimated_minutes", "45");
    toggle("task.urgent");
    toggle("task_create.team_task");
    ui->pick(withKey("task_edit.time_window"), "Today");
    tapKey("task_create.add_slot");
    // One step up gives the new slot two workers, the "required_workers":2 expected below.
    ui->increment(withKey("task_create.workers"));
    post();
    const std::string body = taskBody();
    EXPECT_NE(body.find(R"("city":"Halifax","region":"NS","neighborhood_id":"n-home","is_urgent":true)"), std::string::npos) << body;
    // The match stops at the opening quote of the start time, since its value is not fixed by the
    // test.
    EXPECT_NE(body.find(R"("time_window":"today","estimated_minutes":45,"team_enabled":true,"schedule_slots":[{"start_at":")"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find(R"("required_workers":2,"required":true}])"), std::string::npos) << body;
}

TEST_F(CreateTaskSubmissionTest, EveryPostCarriesANewIdempotencyKey) {
    // Fails only the first post; the second gets the normal answer and closes the screen.
    app.server->onError("POST", "/api/tasks", 500, "server_error", "Try again", 1);
    fillValidForm();
    post();
    EXPECT_TRUE(shows("Try again"));
    post();
    auto sent = app.server->requestsTo("POST", "/api/tasks");
    ASSERT_EQ(sent.size(), 2u);
    auto first = sent[0].headers.value("Idempotency-Key");
    auto second = sent[1].headers.value("Idempotency-Key");
    ASSERT_TRUE(first && second);
    // 36 characters is the length of a UUID in its usual text form with hyphens.
    EXPECT_EQ(first->size(), 36u);
    // The key belongs to the attempt, not to the task: posting the same form again after a failure
    // uses a new one.
    EXPECT_NE(*first, *second);
    EXPECT_FALSE(onScreen());
}

TEST_F(CreateTaskSubmissionTest, ARecurringTaskIsFollowedByItsSeries) {
    fillValidForm();
    toggle("task_create.recurring");
    ui->pick(withKey("saved_searches.frequency"), "Custom");
    // Two days are tapped, but the request names a single preferred_day, friday. The "t1" in it
    // comes from the server's answer to the task, so the task has to be posted first.
    tapKey("task_create.mon");
    tapKey("task_create.fri");
    post();
    EXPECT_EQ(*app.server->last("POST", "/api/recurring-tasks").body,
              R"({"frequency":"weekly","preferred_day":"friday","preferred_time":"09:00","task_id":"t1"})");
    EXPECT_FALSE(onScreen());
}

TEST_F(CreateTaskSubmissionTest, WeekdaysForThreeMonthsRunDailyUntilAnEndDate) {
    fillValidForm();
    toggle("task_create.recurring");
    ui->pick(withKey("saved_searches.frequency"), "Weekdays");
    ui->pick(withKey("task_create.duration"), "3 months");
    post();
    const auto body = *app.server->last("POST", "/api/recurring-tasks").body;
    // The expected date comes from the view's own function, so the test does not depend on the day
    // it runs.
    EXPECT_NE(body.find(R"("end_date":")" + *CreateTaskView::recurringEndDate("3months") + "\""), std::string::npos) << body;
    EXPECT_NE(body.find(R"("frequency":"daily")"), std::string::npos) << body;
    // Both an open-ended series and a duration the function does not know give no date.
    EXPECT_FALSE(CreateTaskView::recurringEndDate("ongoing"));
    EXPECT_FALSE(CreateTaskView::recurringEndDate("2weeks"));
}

TEST_F(CreateTaskSubmissionTest, AFailedSeriesIsRetriedAloneForTheSameTask) {
    // Only the first series request fails. The task before it has already been created, which is
    // what makes the retry delicate.
    app.server->onError("POST", "/api/recurring-tasks", 500, "server_error", "Series unavailable", 1);
    fillValidForm();
    toggle("task_create.recurring");
    post();
    EXPECT_TRUE(shows("Series unavailable"));
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(posts(), 1);
    // The screen remembers that the task exists, so this Post sends only the series, again for t1:
    // one task request and two series requests in all.
    post();
    EXPECT_EQ(posts(), 1);  // no second task
    EXPECT_EQ(app.server->count("POST", "/api/recurring-tasks"), 2);
    EXPECT_NE(app.server->last("POST", "/api/recurring-tasks").body->find(R"("task_id":"t1")"), std::string::npos);
    EXPECT_FALSE(onScreen());
}

TEST_F(CreateTaskSubmissionTest, AnUnverifiedEmailOffersTheResend) {
    app.server->onError("POST", "/api/tasks", 403, "email_not_verified", "Please verify your email");
    app.server->onData("POST", "/api/auth/resend-verification", R"({"queued": true})");
    fillValidForm();
    post();
    EXPECT_TRUE(shows("Please verify your email"));
    EXPECT_TRUE(ui->exists(withKey("task.create.verify_email_hint")));
    // Holding the answer keeps the resend in flight, so the disabled "sending" button can be
    // observed before it is replaced.
    app.server->hold("POST", "/api/auth/resend-verification");
    ui->tap(withKey("task.create.resend_verification"));
    EXPECT_FALSE(ui->find(withKey("profile.edit.sending")).isEnabled());
    app.server->release("POST", "/api/auth/resend-verification");
    ui->settle();
    EXPECT_TRUE(shows("Verification email sent. Check your inbox."));
    // Guards against the resend going out more than once for a single tap.
    EXPECT_EQ(app.server->count("POST", "/api/auth/resend-verification"), 1);
}

TEST_F(CreateTaskSubmissionTest, OtherRefusalsOfferTheResendOnlyToAKnownUnverifiedUser) {
    for (const char* verified : {"true", "false"}) {
        // The closing braces end the contact object and then the user, so the flag is the only
        // thing that differs between the two rounds.
        user(std::string(R"({"id": "u1", "contact": {"email_verified": )") + verified + "}}");
        app.server->onError("POST", "/api/tasks", 402, "payment_required", "Add a card first");
        show();
        ui->setViewport({390, 3000});
        fillValidForm();
        post();
        EXPECT_TRUE(shows("Add a card first"));
        // The refusal itself says nothing about the email, so the hint depends on the user record
        // alone: shown for false, hidden for true.
        EXPECT_EQ(ui->exists(withKey("task.create.verify_email_hint")), std::string(verified) == "false") << verified;
    }
}

TEST_F(CreateTaskSubmissionTest, AFailedResendShowsItsTextAndCanBeTriedAgain) {
    app.server->onError("POST", "/api/tasks", 403, "email_not_verified", "Please verify your email");
    app.server->onData("POST", "/api/auth/resend-verification", R"({"queued": true})");
    // Registered last and limited to one use, so the first tap meets this 429 and the second gets
    // the success above.
    app.server->onError("POST", "/api/auth/resend-verification", 429, "rate_limited", "Too many requests", 1);
    fillValidForm();
    post();
    ui->tap(withKey("task.create.resend_verification"));
    EXPECT_TRUE(shows("Too many requests"));
    // The button must be usable again after the failure, or this tap would find nothing to press.
    ui->tap(withKey("task.create.resend_verification"));
    EXPECT_TRUE(shows("Verification email sent. Check your inbox."));
}

// The problem Post finds is shown at the form's end, far below Post: the form
// scrolls to it, for a check and for a refusal alike, and again each time.
TEST_F(CreateTaskFixture, PostScrollsTheFormToItsProblem) {
    show();
    // A short window is essential here. At the height of 3000 used by the other submission tests,
    // the message would be in view without any scrolling.
    ui->setViewport({390, 700});
    // Finds the element anew on each call, so isVisible() is judged by the current scroll
    // position.
    const auto message = [&](const std::string& text) { return ui->find(withText(text)); };
    type("task.create.field.title", "Fix");
    post();
    ASSERT_TRUE(shows("Location / Area is required."));
    EXPECT_TRUE(message("Location / Area is required.").isVisible());

    // Scrolled back up, the next Post brings it back into view.
    ui->scrollTo(withKey("task.create.field.title"));
    // Confirms that the message really is out of view; without this, the check after the next Post
    // could pass with no scrolling done.
    ASSERT_FALSE(message("Location / Area is required.").isVisible());
    // The same problem gives the same text, so the scroll must follow each Post and not a change
    // of message.
    post();
    EXPECT_TRUE(message("Location / Area is required.").isVisible());

    // Fills in what was missing, so the local checks pass and the refusal comes from the server
    // this time.
    fillValidForm();
    app.server->onError("POST", "/api/tasks", 422, "validation_error", "The title must be 1 to 200 characters");
    ui->scrollTo(withKey("task.create.field.title"));
    post();
    ui->settle();
    EXPECT_TRUE(message("The title must be 1 to 200 characters").isVisible());
}
