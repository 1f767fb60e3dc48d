// The helper profile builder: the form a load fills, the request a save
// builds (insurance, numbers that do not read), the display states, the
// sections with their item sheets, and save outcomes.

#include "Tundo/HelperProfile/HelperProfileBuilderView.h"

#include "Tundo/HelperProfile/HelperProfileItemSheets.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The same path is read with GET and written with PATCH, so stubs and counts have to name the
// method as well.
constexpr const char* kProfile = "/api/helper-profiles/my-profile";
constexpr const char* kMe = "/api/users/me";

// The gaps matter to the tests: there is no policy number and no minimum of billable minutes, and
// the ladder has neither category nor ownership. What is absent here must not turn up in a saved
// body as an invented value.
constexpr const char* kStored = R"({"bio": "Handy", "insurance": {"provider": "Acme", "coverage_amount": 1000000},
    "completeness": {"percentage": 87.9, "level": "intermediate", "missing_fields": ["photo", "languages"]},
    "helper": {"languages": ["English"], "hourly_rate": 25.5, "response_time_minutes": 30, "availability_note": "Weekends",
               "portfolio": [{"title": "Deck", "description": "Cedar", "category": ""}, {"title": "Shed"}],
               "advanced_skills": [{"category": "Carpentry", "skill": "Framing", "proficiency": "expert", "years_experience": 7}],
               "equipment": [{"name": "Drill", "category": "Tools", "owned": false}, {"name": "Ladder"}],
               "billing": {"rounding_minutes": 30}}})";

HelperEnhancedProfile profile(const std::string& json) { return TundoCoders::decode<HelperEnhancedProfile>(json); }

// Compares requests in their encoded form, so the order of the fields and the absence of optional
// ones are part of what is checked.
std::string requestJson(const HelperProfileForm& form) { return TundoCoders::encode(HelperProfileBuilderView::request(form)); }

// Gives each test its own signed-in app with working answers for the profile, the user and a save.
// A test changes an answer by stubbing the same method and path again, which has to happen before
// the request it is meant for.
class HelperProfileBuilderViewTest : public ::testing::Test {
protected:
    HelperProfileBuilderViewTest() {
        app.signIn();
        app.server->onData("GET", kProfile, kStored);
        app.server->onData("GET", kMe, R"({"user": {"id": "u1", "preferred_currency": "CAD"}})");
        app.server->onData("PATCH", kProfile, R"({"completeness": {"percentage": 100, "level": "expert"}})");
    }

    // Returns once the first load has settled. If a test holds the profile request beforehand, the
    // screen comes back still loading.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(HelperProfileBuilderView{}));
        ui->settle();
        return ui;
    }

    void save(ScreenDriver& ui) { ui.tap(withKey("common_save")); }
    // Scrolls the form to the view, then taps it.
    static void tapInForm(ScreenDriver& ui, const platform::ui::testing::Query& what) {
        ui.scrollTo(what);
        ui.tap(what);
    }

    // Finds the field by the label key used when the user's currency is known. When the user fails
    // to load the label has another key, and this query does not apply.
    const platform::ui::testing::Query rateField = withKey("helper_profile.hourly_rate_currency");
    // Dereferences the last PATCH and its body, so it may be called only after a save has sent
    // one.
    std::string savedBody() const { return *app.server->last("PATCH", kProfile).body; }

    AppHarness app;
};

} // namespace

// Filling works on an existing form, and absent values are treated differently: a helper section
// without languages empties the list, absent billing minutes keep the form's value, and without
// any helper section the languages stay as they were.
TEST_F(HelperProfileBuilderViewTest, ALoadFillsTheFormAndKeepsWhatItLacks) {
    HelperProfileForm form;
    HelperProfileBuilderView::fill(form, profile(kStored));
    // A fractional rate is written with two decimals, 25.5 as "25.50", while the whole rate 25
    // further down stays "25".
    EXPECT_EQ(form.hourlyRate, "25.50");
    EXPECT_EQ(form.responseMinutes, "30");
    EXPECT_EQ(form.insuranceCoverage, "1000000");
    EXPECT_EQ(form.insurancePolicy, "");
    EXPECT_TRUE(form.insuranceWasSet);
    EXPECT_EQ(form.billingMinBillableMinutes, 60);  // absent: kept
    EXPECT_EQ(form.billingRoundingMinutes, 30);
    EXPECT_EQ(form.portfolio.size(), 2u);

    HelperProfileForm bare;
    // The value put in beforehand makes the difference visible: here it is wiped, in the form
    // without a helper section it survives.
    bare.languages = {"kept"};
    HelperProfileBuilderView::fill(bare, profile(R"({"helper": {"hourly_rate": 25}})"));
    EXPECT_EQ(bare.hourlyRate, "25");
    EXPECT_TRUE(bare.languages.empty());
    HelperProfileForm noHelper;
    noHelper.languages = {"kept"};
    HelperProfileBuilderView::fill(noHelper, profile("{}"));
    EXPECT_EQ(noHelper.languages, (std::vector<std::string>{"kept"}));
    EXPECT_FALSE(noHelper.insuranceWasSet);

    // A minimum outside the options is kept and sent back as it came.
    HelperProfileForm odd;
    HelperProfileBuilderView::fill(odd, profile(R"({"helper": {"billing": {"min_billable_minutes": 45}}})"));
    EXPECT_EQ(HelperProfileBuilderView::request(odd).billingMinBillableMinutes, 45);
    // The answer carries no rounding, so the form keeps its own default of 15.
    EXPECT_EQ(odd.billingRoundingMinutes, 15);
}

TEST_F(HelperProfileBuilderViewTest, TheRequestSendsEverythingButUnreadableNumbers) {
    HelperProfileForm form;
    // An untouched form still sends its empty texts and lists and its billing defaults. Insurance,
    // hourly rate and response time are left out altogether.
    EXPECT_EQ(requestJson(form), R"({"bio":"","portfolio":[],"advanced_skills":[],"equipment":[],"languages":[],)"
                                 R"("availability_note":"","billing_min_billable_minutes":60,"billing_rounding_minutes":15})");
    struct Case {
        const char* hourly;
        const char* response;
        // An empty string means that neither number may appear in the request.
        const char* expected;  // the numbers part
    };
    // "$25,50" reads as 25.5: the currency sign is dropped and the comma taken as the decimal
    // point. The response time must be a whole number from the first character to the last, so
    // "+30" and "-5" pass, while "30 min", "1.5" and " 30" leave the field out.
    const Case cases[] = {
        {"25", "+30", R"("hourly_rate":25,"response_time_minutes":30)"},
        {"$25,50", "-5", R"("hourly_rate":25.5,"response_time_minutes":-5)"},
        {"", "30 min", ""},
        {"abc", "1.5", ""},
        {"", " 30", ""},
    };
    // One form serves all cases, which works because both number fields are overwritten on every
    // round.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hourly) + "|" + c.response);
        form.hourlyRate = c.hourly;
        form.responseMinutes = c.response;
        const std::string json = requestJson(form);
        if (*c.expected) EXPECT_NE(json.find(c.expected), std::string::npos) << json;
        else {
            EXPECT_EQ(json.find("hourly_rate"), std::string::npos) << json;
            EXPECT_EQ(json.find("response_time"), std::string::npos) << json;
        }
    }
}

TEST_F(HelperProfileBuilderViewTest, InsuranceIsSentWhenTypedOrOnceLoaded) {
    struct Case {
        const char* provider;
        const char* policy;
        const char* coverage;
        bool wasSet;
        std::optional<std::string> insurance;
    };
    // A provider or a policy number brings the section in, and even two spaces count as typed;
    // coverage alone does not. Insurance that was loaded earlier is sent even when all its fields
    // are empty. "1,000,000" reads as 1000000, and "lots" drops only the coverage.
    const Case cases[] = {
        {"", "", "1000", false, std::nullopt},
        {"", "", "", true, R"({"verified":false})"},
        {"  ", "", "", false, R"({"provider":"  ","verified":false})"},
        {"Acme", "P-1", "1,000,000", false, R"({"provider":"Acme","policy_number":"P-1","coverage_amount":1000000,"verified":false})"},
        {"", "P-1", "lots", false, R"({"policy_number":"P-1","verified":false})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.provider) + "|" + c.policy + "|" + c.coverage);
        HelperProfileForm form;
        form.insuranceProvider = c.provider;
        form.insurancePolicy = c.policy;
        form.insuranceCoverage = c.coverage;
        form.insuranceWasSet = c.wasSet;
        auto request = HelperProfileBuilderView::request(form);
        // Without an expected text the section itself must be missing, which is not the same as
        // being sent with nothing but the verified flag.
        if (!c.insurance) EXPECT_FALSE(request.insurance.has_value());
        else EXPECT_EQ(TundoCoders::encode(*request.insurance), *c.insurance);
    }
}

TEST_F(HelperProfileBuilderViewTest, LanguagesAreTrimmedOfSpacesAndTabsOnly) {
    EXPECT_EQ(HelperProfileBuilderView::languageToAdd("  French\t"), "French");
    // If nothing is left after trimming there is no language to add, which is reported as no value
    // and not as an empty string.
    EXPECT_EQ(HelperProfileBuilderView::languageToAdd(" \t "), std::nullopt);
    // The line break stays in front and only the space at the end goes.
    EXPECT_EQ(HelperProfileBuilderView::languageToAdd("\nCree "), "\nCree");
}

TEST_F(HelperProfileBuilderViewTest, ItemSheetsBuildTheirRecords) {
    EXPECT_FALSE(AddPortfolioItemSheet::canAdd(" \t "));
    EXPECT_TRUE(AddPortfolioItemSheet::canAdd(" Deck "));
    auto item = AddPortfolioItemSheet::item(" Deck ", " ", "");
    // Trimming serves only the check in canAdd; the record keeps the title as it was typed.
    EXPECT_EQ(item.title, " Deck ");
    EXPECT_EQ(item.description, " ");
    // An empty category becomes absent, whereas the description above keeps its single space.
    EXPECT_FALSE(item.category.has_value());

    // This check is looser than the one for portfolio titles: a single space is enough for a
    // category, and only an empty one is refused.
    EXPECT_TRUE(AddAdvancedSkillSheet::canAdd(" ", "Framing"));
    EXPECT_FALSE(AddAdvancedSkillSheet::canAdd("", "Framing"));
    // The whole text must read as a 64-bit integer. "7y" fails on what follows the digit, " 7" on
    // the space before it, and twenty nines exceed the largest value, about 9.2e18. Unreadable
    // years are left out of the record.
    const std::pair<const char*, std::optional<std::int64_t>> years[] = {
        {"7", 7}, {"+3", 3}, {"", std::nullopt}, {"7.5", std::nullopt}, {" 7", std::nullopt}, {"7y", std::nullopt},
        {"99999999999999999999", std::nullopt}};
    for (const auto& [typed, read] : years) EXPECT_EQ(AddAdvancedSkillSheet::item("c", "s", "expert", typed).yearsExperience, read) << typed;

    auto equipment = AddEquipmentSheet::item("Drill", "");
    EXPECT_FALSE(equipment.category.has_value());
    // Equipment added by hand counts as owned, while a loaded record may say false or nothing.
    EXPECT_EQ(equipment.owned, true);
}

TEST_F(HelperProfileBuilderViewTest, FirstLoadShowsTheSpinnerThenTheFormWithCompleteness) {
    // The hold has to come before show(), which would otherwise settle with the form already
    // loaded and the spinner gone.
    app.server->hold("GET", kProfile);
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // Saving stays disabled until a profile has loaded, so the form's blank defaults cannot be
    // sent over a stored profile.
    EXPECT_FALSE(ui->find(withKey("common_save")).isEnabled());
    app.server->release("GET", kProfile);
    ui->settle();

    EXPECT_TRUE(ui->find(withKey("common_save")).isEnabled());
    // The stored 87.9 is cut to 87, not rounded up to 88.
    EXPECT_TRUE(ui->exists(withText("87%")));
    EXPECT_TRUE(ui->exists(withText("Level: Intermediate")));
    EXPECT_TRUE(ui->exists(withText("Still missing: photo, languages")));
    EXPECT_EQ(ui->find(rateField).value(), "25.50");
    EXPECT_EQ(ui->find(rateField).text(), "25.50");
    EXPECT_TRUE(ui->exists(withText("Framing (expert)")));
    EXPECT_TRUE(ui->exists(withText("7 years")));
    EXPECT_TRUE(ui->exists(withText("Cedar")));
    EXPECT_TRUE(ui->exists(withText("Drill")));
    EXPECT_TRUE(ui->exists(withText("English")));
    // The pickers show the loaded rounding and the default minimum.
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).nth(0)).value(), "1 hour");
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).nth(1)).value(), "30 min");
}

TEST_F(HelperProfileBuilderViewTest, WithoutTheUserTheRateLabelNamesTheAccountCurrency) {
    // A failed user request costs only the currency in the label: its message is not shown and the
    // form still appears.
    app.server->onError("GET", kMe, 500, "server_error", "Users down");
    // A completeness object with neither percentage nor level shows no score section.
    app.server->onData("GET", kProfile, R"({"completeness": {"score": 3}})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("helper_profile.hourly_rate_account_currency")));
    EXPECT_FALSE(ui->exists(withText("Users down")));
    EXPECT_FALSE(ui->exists(withKey("helper_profile.completeness")));
}

TEST_F(HelperProfileBuilderViewTest, AFailedFirstLoadOffersRetryAndNoSave) {
    // The last argument limits the failure to one answer, so the retry below gets the stored
    // profile from the fixture.
    app.server->onError("GET", kProfile, 503, "unavailable", "Profile is resting", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Profile is resting")));
    EXPECT_FALSE(ui->find(withKey("common_save")).isEnabled());
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Deck")));
    EXPECT_TRUE(ui->find(withKey("common_save")).isEnabled());
}

TEST_F(HelperProfileBuilderViewTest, EditsAndAddedItemsAreSentOnSave) {
    auto ui = show();
    tapInForm(*ui, withKey("helper_profile.add_equipment"));
    // Only the name is typed, so the saved record has no category and is marked as owned.
    ui->typeText(withKey("helper_profile.equipment_name"), "Saw");
    ui->tap(withKey("common_add"));
    tapInForm(*ui, withKey("helper_profile.add_advanced_skill"));
    EXPECT_FALSE(ui->find(withKey("common_add")).isEnabled());
    // The single space is enough for the category check and is sent unchanged as " ".
    ui->typeText(withKey("helper_profile.skill_category"), " ");
    ui->typeText(withKey("helper_profile.skill_name"), "Tiling");
    // Years that do not read do not block adding: the skill is saved without years_experience.
    ui->typeText(withKey("helper_profile.years_field"), "7.5");
    ui->tap(withKey("common_add"));
    ui->scrollTo(withText("Shed"));
    ui->chooseSwipeAction(withText("Shed"), "Delete");
    ui->scrollTo(withKey("helper_profile.add_language"));
    const auto addLanguage = ofKind(ViewKind::button) && withLabel("Add language");
    // The field is still empty here, so there is nothing to add.
    EXPECT_FALSE(ui->find(addLanguage).isEnabled());
    ui->typeText(withKey("helper_profile.add_language"), "  French ");
    tapInForm(*ui, addLanguage);
    // Adding cleared the field, so this types into an empty one. The first entry was trimmed to
    // the same word, and a language already in the list is added again.
    ui->typeText(withKey("helper_profile.add_language"), "French");
    tapInForm(*ui, addLanguage);
    EXPECT_EQ(ui->count(withText("French")), 2u);
    EXPECT_EQ(ui->find(withKey("helper_profile.add_language")).value(), "");
    // Both loaded insurance values are emptied. Because insurance came with the load, the section
    // is still sent, holding only the verified flag.
    ui->replaceText(withKey("helper_profile.insurance_provider"), "");
    ui->replaceText(withKey("helper_profile.insurance_coverage"), "");
    // The first picker is the minimum and the second the rounding: "2 hours" is sent as 120, and
    // the rounding stays at the loaded 30.
    ui->pick(ofKind(ViewKind::picker).nth(0), "2 hours");
    save(*ui);

    // The whole body is compared, so untouched values are covered too: the rate shown as "25.50"
    // goes back as 25.5, and the ladder still has no ownership. Only the deck remains after the
    // shed was swiped away.
    EXPECT_EQ(savedBody(),
              R"({"bio":"Handy","portfolio":[{"title":"Deck","description":"Cedar","category":""}],)"
              R"("advanced_skills":[{"category":"Carpentry","skill":"Framing","proficiency":"expert","years_experience":7},)"
              R"({"category":" ","skill":"Tiling","proficiency":"intermediate"}],)"
              R"("equipment":[{"name":"Drill","category":"Tools","owned":false},{"name":"Ladder"},{"name":"Saw","owned":true}],)"
              R"("languages":["English","French","French"],"insurance":{"verified":false},"hourly_rate":25.5,)"
              R"("response_time_minutes":30,"availability_note":"Weekends","billing_min_billable_minutes":120,)"
              R"("billing_rounding_minutes":30})");
}

TEST_F(HelperProfileBuilderViewTest, ACancelledSheetAddsNothingAndStartsAfreshNextTime) {
    auto ui = show();
    tapInForm(*ui, withKey("helper_profile.add_portfolio_item"));
    ui->typeText(withKey("helper_profile.portfolio_title"), "Patio");
    ui->tap(withKey("common_cancel"));
    EXPECT_FALSE(ui->exists(withText("Patio")));
    tapInForm(*ui, withKey("helper_profile.add_portfolio_item"));
    // The sheet builds its fields anew each time it opens, so the title typed before the cancel is
    // gone.
    EXPECT_EQ(ui->find(withKey("helper_profile.portfolio_title")).value(), "");
    ui->dismissSheet();
    tapInForm(*ui, withKey("helper_profile.add_advanced_skill"));
    // The form underneath has pickers of its own, so the search is limited to the sheet on top.
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).inTopLayer()).value(), "Intermediate");
    // Presenting and closing a sheet does not reload the screen.
    ui->dismissSheet();
    EXPECT_EQ(app.server->count("GET", kProfile), 1);
}

TEST_F(HelperProfileBuilderViewTest, SaveOutcomesShowUnderTheFormAndKeepTheTypedValues) {
    auto ui = show();
    // The new rate differs from the stored one, so a reload after the save would show up as
    // "25.50" in the field.
    ui->replaceText(rateField, "30");
    save(*ui);
    EXPECT_TRUE(ui->exists(withText("Profile updated.")));
    // The score comes from the answer to the save: 100 and expert replace the 87 and intermediate
    // of the load.
    EXPECT_TRUE(ui->exists(withText("100%")));
    EXPECT_TRUE(ui->exists(withText("Level: Expert")));
    EXPECT_EQ(app.server->count("GET", kProfile), 1);  // not reloaded
    EXPECT_EQ(ui->find(rateField).value(), "30");

    // The second save fails after a successful one. The earlier notice stays, with the error below
    // it, and saving remains possible.
    app.server->onError("PATCH", kProfile, 422, "invalid", "Bio too short");
    save(*ui);
    EXPECT_TRUE(ui->exists(withText("Bio too short")));
    EXPECT_TRUE(ui->exists(withText("Profile updated.")));
    EXPECT_LT(ui->find(withText("Profile updated.")).frame().y, ui->find(withText("Bio too short")).frame().y);
    EXPECT_TRUE(ui->find(withKey("common_save")).isEnabled());
}

TEST_F(HelperProfileBuilderViewTest, ASaveAnsweredWithoutCompletenessHidesTheScore) {
    // The load brought a score of 87, so its absence afterwards shows that the answer to a save
    // replaces the score even when it carries none.
    app.server->onData("PATCH", kProfile, "{}");
    auto ui = show();
    save(*ui);
    EXPECT_TRUE(ui->exists(withText("Profile updated.")));
    EXPECT_FALSE(ui->exists(withKey("helper_profile.completeness")));
}

TEST_F(HelperProfileBuilderViewTest, ShowingTheScreenAgainReloadsAndDropsUnsavedEdits) {
    // A link beside the screen takes the user away and back.
    auto ui = app.show(inRouteStack(VStack({NavigationLink(Route::wallet(), Text("away")), HelperProfileBuilderView{}})));
    ui->settle();
    auto rate = rateField;
    ui->replaceText(rate, "99");
    ui->tap(withText("away"));
    ui->back();
    // One load for the first showing and one for the return.
    EXPECT_EQ(app.server->count("GET", kProfile), 2);
    // The reload fills the form again, so the stored rate replaces the typed 99.
    EXPECT_EQ(ui->find(rate).value(), "25.50");

    // A failed reload changes nothing visible.
    ui->replaceText(rate, "99");
    // Stubbed after the earlier loads, so only the next reload fails. With no profile to fill in,
    // the typed 99 stays and the form remains usable.
    app.server->onError("GET", kProfile, 500, "server_error", "Profile is resting");
    ui->tap(withText("away"));
    ui->back();
    EXPECT_EQ(ui->find(rate).value(), "99");
    EXPECT_FALSE(ui->exists(withText("Profile is resting")));
    EXPECT_TRUE(ui->find(withKey("common_save")).isEnabled());
}
