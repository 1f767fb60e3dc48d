// Skills and rates: the form made from the user record, the rate check, the
// tags and the years filter, the request a save sends and the screen's load,
// save and close.

#include "Tundo/HelperProfile/MySkillsView.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The screen loads from the first path and saves to the second, so a test can hold, fail or count
// either one without touching the other.
constexpr const char* kMe = "/api/users/me";
constexpr const char* kSkills = "/api/users/me/skills";

// Goes through the decoder instead of setting fields, so a case can show a stored record with
// absent or null keys, down to a bare "{}".
UserDocument user(const std::string& json) { return TundoCoders::decode<UserDocument>(json); }

// A pushed screen, so that closing it shows: the root is a link to it.
View pushedSkills() {
    // The root is depth 0 and the skills screen depth 1, so the close tests read the navigation
    // depth to see whether the screen is still open.
    return NavigationStack(NavigationLink(1, Text("open"))
                               .navigationDestination<int>([](const int&) { return View(MySkillsView{}); }));
}

class MySkillsViewTest : public ::testing::Test {
protected:
    MySkillsViewTest() {
        app.signIn();
        // The record overlaps on purpose: "Piano tuning" is in both lists, "moving" differs from
        // "Moving" only in case, and the hourly rate is nested under rates while the minimum is a
        // top-level key. Expected texts and request bodies below are derived from it, so changing
        // a value here changes them too.
        app.server->onData("GET", kMe, R"({"user": {"id": "u1", "skills": ["Moving", "Piano tuning", "moving"],
            "custom_skills": ["Baking", "Piano tuning"], "rates": {"hourly": 35}, "rate_minimum": 35.5,
            "preferred_currency": "EUR", "experience_years": 4, "certifications": "WHMIS", "bio": "Hi",
            "instant_offers_enabled": true}})");
        // The standing answer to a save. A test that scripts an error for one reply falls back to
        // this one on the next try.
        app.server->onData("POST", kSkills, R"({"success": true})");
    }

    // The load starts once the link is tapped, so a test that wants a held or failing reply must
    // script it before calling this.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(pushedSkills());
        ui->tap(withText("open"));
        return ui;
    }

    AppHarness app;
};

} // namespace

TEST_F(MySkillsViewTest, FormSplitsStoredSkillsIntoChipsAndSortedTags) {
    auto form = MySkillsView::formValues(user(R"({"skills": ["Moving", "Piano tuning", "moving"],
        "custom_skills": ["Baking", "Piano tuning"], "rates": {"hourly": 35, "minimum": null}, "rate_minimum": 35.5,
        "rate_negotiable": true, "experience_years": 4})"));
    // A stored skill selects a chip only when its spelling matches exactly: "Moving" does, while
    // "moving" and "Piano tuning" go to the free tags.
    EXPECT_EQ(form.selectedSkills, (std::set<std::string>{"Moving"}));
    // The tags from both lists are merged without repeats, so "Piano tuning" appears once. They
    // sort by character code, which puts capitals first; ignoring case would place "moving" before
    // "Piano tuning".
    EXPECT_EQ(form.customSkillsText, "Baking, Piano tuning, moving");
    EXPECT_EQ(form.rateHourly, "35");
    // Whole amounts print without decimals and others with two, so 35 gives "35" and 35.5 gives
    // "35.50". The null minimum inside rates does not hide the top-level rate_minimum.
    EXPECT_EQ(form.rateMinimum, "35.50");
    EXPECT_TRUE(form.rateNegotiable);
    EXPECT_EQ(form.experienceYears, "4");
    EXPECT_EQ(form.currencySymbol, "$");

    // Values absent from the record become empty text, not "0", so the form does not claim a rate
    // the user never set.
    auto empty = MySkillsView::formValues(user("{}"));
    EXPECT_TRUE(empty.selectedSkills.empty());
    EXPECT_EQ(empty.customSkillsText, "");
    EXPECT_EQ(empty.rateHourly, "");
    EXPECT_FALSE(empty.instantOffersEnabled);
    EXPECT_EQ(MySkillsView::formValues(user(R"({"preferred_currency": "GBP"})")).currencySymbol, "£");
}

TEST_F(MySkillsViewTest, MinimumBelowAPositiveHourlyRateIsTheOnlyRateError) {
    // Each case holds the hourly text, the minimum text and whether an error is due. An empty,
    // negative or unreadable amount raises none, and neither does an hourly rate of 0. In the last
    // case the symbol is ignored and the comma read as a decimal point, so 39.5 is below 40; read
    // as 395 it would pass.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"40", "30", true}, {"40", "40", false}, {"40", "45", false}, {"40", "", false},
        {"0", "30", false}, {"", "30", false},   {"40", "-5", false}, {"abc", "1", false},
        {"$40", "39,5", true},
    };
    for (const auto& [hourly, minimum, failing] : cases) {
        SCOPED_TRACE(std::string(hourly) + " / " + minimum);
        EXPECT_EQ(MySkillsView::rateError(hourly, minimum).has_value(), failing);
    }
}

TEST_F(MySkillsViewTest, TagsSplitAtCommasAndTrimSpacesAndTabsOnly) {
    // The pieces between commas are trimmed and empty ones dropped, but repeats stay and case is
    // kept, so five pieces with two blanks among them give three tags.
    EXPECT_EQ(MySkillsView::tags(" , piano ,, Piano ,piano "), (std::vector<std::string>{"piano", "Piano", "piano"}));
    EXPECT_TRUE(MySkillsView::tags("").empty());
    // A newline is not trimmed: the second piece is a space and a newline, and it survives as a
    // tag of one newline.
    EXPECT_EQ(MySkillsView::tags("a\nb, \n"), (std::vector<std::string>{"a\nb", "\n"}));
}

TEST_F(MySkillsViewTest, YearsKeepNumericCharactersButOnlyAsciiDigitsAreSent) {
    EXPECT_EQ(MySkillsView::numericCharacters("12a"), "12");
    // Both kept characters take two bytes in UTF-8, so the filter must judge whole characters; a
    // test of single bytes for 0 to 9 would drop them. The space and the plus sign go.
    EXPECT_EQ(MySkillsView::numericCharacters("\xD9\xA3 \xC2\xBD+"), "\xD9\xA3\xC2\xBD");  // Arabic-Indic three, one half
    MySkillsView::FormValues form;
    form.experienceYears = "\xD9\xA3";
    // The field may hold a numeral that cannot be sent as a plain number. The request then leaves
    // the years out and does not guess a value.
    EXPECT_FALSE(MySkillsView::request(form).experienceYears.has_value());
    form.experienceYears = "12";
    EXPECT_EQ(MySkillsView::request(form).experienceYears, 12);
}

TEST_F(MySkillsViewTest, LoadsTheFormAndSavesItWhole) {
    // Holding the reply before the screen opens keeps it in its loading state, where a spinner
    // shows and there is no save button yet.
    app.server->hold("GET", kMe);
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withKey("common.save")));
    app.server->release("GET", kMe);
    ui->settle();

    EXPECT_TRUE(ui->find(withText("Moving")).isSelected());
    EXPECT_FALSE(ui->find(withText("Cleaning")).isSelected());
    EXPECT_EQ(ui->find(withKey("my_skills.other_tags_placeholder")).value(), "Baking, Piano tuning, moving");
    // The first tap clears a chip that was selected and the second selects one that was not, so
    // only "Tutoring" is left in the saved skills.
    ui->tap(withText("Moving"));
    ui->tap(withText("Tutoring"));
    // Typing appends to the text already there, so the field ends as four tags in the order shown,
    // and the save keeps that order.
    ui->typeText(withKey("my_skills.other_tags_placeholder"), ", Knitting");
    // The years field is found by the key "0". The x is filtered out, so the request carries 12.
    ui->replaceText(withKey("0"), "1x2");
    ui->toggle(withKey("my_skills.rate_negotiable"));
    ui->tap(withKey("common.save"));

    // The body is compared as text, so the order of its keys counts too. Fields nobody touched,
    // such as the bio and certifications, are sent as well, and the text "35.50" goes back as the
    // number 35.5.
    EXPECT_EQ(*app.server->last("POST", kSkills).body,
              R"({"skills":["Tutoring"],"custom_skills":["Baking","Piano tuning","moving","Knitting"],"rate_hourly":35,)"
              R"("rate_minimum":35.5,"rate_negotiable":true,"experience_years":12,"certifications":"WHMIS","bio":"Hi",)"
              R"("instant_offers_enabled":true})");
}

TEST_F(MySkillsViewTest, ASavedFormShowsItsNoticeAndClosesAfterAPause) {
    auto ui = show();
    ui->tap(withKey("common.save"));
    EXPECT_TRUE(ui->exists(withText("Skills saved")));
    EXPECT_EQ(ui->navigation().depth, 1u);
    // Stepping 699 ms and then 1 ms fixes the pause at 700 ms: the screen is still open just
    // before and closed right at the end.
    ui->advance(699ms);
    EXPECT_EQ(ui->navigation().depth, 1u);
    ui->advance(1ms);
    EXPECT_EQ(ui->navigation().depth, 0u);
    EXPECT_EQ(app.server->count("POST", kSkills), 1);
}

// Left with Cancel while its save pauses, the screen does not close what
// was opened after it at its place.
TEST_F(MySkillsViewTest, CancelledDuringTheSavedPauseItLeavesTheNextScreenOpen) {
    // This root needs two links, so it is built here and not with pushedSkills. Both destinations
    // open at depth 1, the same place in the stack.
    auto ui = app.show(NavigationStack(VStack({NavigationLink(1, Text("open")), NavigationLink(2, Text("wallet"))})
                                           .navigationDestination<int>([](const int& which) {
                                               return which == 1 ? View(MySkillsView{}) : View(Text("the wallet"));
                                           })));
    ui->tap(withText("open"));
    ui->tap(withKey("common.save"));
    EXPECT_TRUE(ui->exists(withText("Skills saved")));
    ui->tap(withKey("common.cancel"));
    EXPECT_EQ(ui->navigation().depth, 0u);
    ui->tap(withText("wallet"));
    EXPECT_EQ(ui->navigation().depth, 1u);
    // The whole pause has now run out. A pending close that simply popped the top screen would
    // remove the wallet here and bring the depth to 0.
    ui->advance(700ms);
    EXPECT_EQ(ui->navigation().depth, 1u);
    EXPECT_TRUE(ui->exists(withText("the wallet")));
}

TEST_F(MySkillsViewTest, TheRateErrorBlocksSaving) {
    auto ui = show();
    // Both rate fields show the account currency's symbol as placeholder.
    auto minimum = withKey("\u20AC").nth(1);
    // nth counts from zero, so 1 is the second euro field. Its value confirms that this is the
    // minimum, since the hourly field would read "35".
    EXPECT_EQ(ui->find(minimum).value(), "35.50");
    // 30 is under the stored hourly rate of 35. Clearing the field afterwards means no minimum at
    // all, which lifts the error and enables the button again.
    ui->replaceText(minimum, "30");
    EXPECT_TRUE(ui->exists(withText("Minimum charge must be at least your hourly rate")));
    EXPECT_FALSE(ui->find(withKey("common.save")).isEnabled());
    ui->replaceText(minimum, "");
    EXPECT_FALSE(ui->exists(withText("Minimum charge must be at least your hourly rate")));
    EXPECT_TRUE(ui->find(withKey("common.save")).isEnabled());
}

TEST_F(MySkillsViewTest, AFailedSaveKeepsTheFormAndAllowsAnotherTry) {
    // The last argument limits the error to one reply, so the second save gets the fixture's
    // success.
    app.server->onError("POST", kSkills, 422, "invalid", "Rates look wrong", 1);
    auto ui = show();
    ui->tap(withKey("common.save"));
    EXPECT_TRUE(ui->exists(withText("Rates look wrong")));
    EXPECT_TRUE(ui->find(withKey("common.save")).isEnabled());
    // One second is longer than the pause after a good save, so a failed save that still scheduled
    // a close would show up here.
    ui->advance(1s);
    EXPECT_EQ(ui->navigation().depth, 1u);
    ui->tap(withKey("common.save"));
    EXPECT_FALSE(ui->exists(withText("Rates look wrong")));
    EXPECT_TRUE(ui->exists(withText("Skills saved")));
}

TEST_F(MySkillsViewTest, TappingSaveTwiceSendsOneRequest) {
    // With the reply held the save stays in flight, which lets the test look at the button in its
    // busy state.
    app.server->hold("POST", kSkills);
    auto ui = show();
    ui->tap(withKey("common.save"));
    // While saving the button shows a spinner in place of its label.
    EXPECT_FALSE(ui->exists(withKey("common.save")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("POST", kSkills);
    ui->settle();
    EXPECT_EQ(app.server->count("POST", kSkills), 1);
}

// The load fails once and the retry succeeds. Cancel belongs to the loaded form, so it appears
// only after the retry, and using it sends no save.
TEST_F(MySkillsViewTest, AFailedFirstLoadShowsTheErrorWithoutTheBar) {
    app.server->onError("GET", kMe, 503, "unavailable", "Profile is resting", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Profile is resting")));
    EXPECT_FALSE(ui->exists(withKey("common.cancel")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withKey("common.cancel")));
    ui->tap(withKey("common.cancel"));
    EXPECT_EQ(ui->navigation().depth, 0u);
    EXPECT_EQ(app.server->count("POST", kSkills), 0);
}

TEST_F(MySkillsViewTest, TheBioIsCutAtFiveThousandCharacters) {
    auto ui = show();
    ui->replaceText(withKey("my_skills.helper_bio_placeholder"), std::string(6000, 'b'));
    // The thousand letters past the limit are removed from the field itself, not just from what a
    // save would send.
    EXPECT_EQ(ui->find(withKey("my_skills.helper_bio_placeholder")).value(), std::string(5000, 'b'));
}
