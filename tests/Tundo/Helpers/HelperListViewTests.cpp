// The helper directory over the scripted server: the role lists and the
// location they are asked for, paging, failures, the search bar, the filter
// sheet, and the narrowing and ordering done on the device.

#include "Tundo/Helpers/HelperListView.h"

#include "Tundo/Shell/NavigationPathHolder.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Captains and mentors have lists of their own. The opening list and the Helpers role both use the
// available path.
const char* mePath = "/api/users/me";
const char* availablePath = "/api/helpers/available";
const char* captainsPath = "/api/helpers/captains";
const char* mentorsPath = "/api/helpers/mentors";

// The texts are pasted in without escaping, so they must not contain quotes or backslashes. The
// extra part is one or more ready JSON members, without braces or a leading comma.
std::string helperJson(const std::string& id, const std::string& name, const std::string& extra = "") {
    return R"({"id": ")" + id + R"(", "display_name": ")" + name + R"(")" + (extra.empty() ? "" : ", " + extra) + "}";
}

// The key varies because the captains and mentors replies name their array after the role.
std::string helpersJson(const std::vector<std::string>& helpers, const char* key = "helpers") {
    std::string list;
    for (const auto& h : helpers) list += (list.empty() ? "" : ", ") + h;
    return std::string(R"({")") + key + R"(": [)" + list + "]}";
}

// Numbering starts at the same helper each time, so a longer list begins with the shorter one, as
// a reply to a larger limit does.
std::vector<std::string> manyHelpers(int count, int from = 0) {
    std::vector<std::string> out;
    for (int i = from; i < from + count; ++i) out.push_back(helperJson("h" + std::to_string(i), "Helper" + std::to_string(i)));
    return out;
}

UserDocument user(const std::string& json) { return TundoCoders::decode<UserDocument>(json); }

// Falls back to the id, which lets the sorting cases below use records without names and compare
// plain letters.
std::vector<std::string> names(const std::vector<UserDocument>& helpers) {
    std::vector<std::string> out;
    for (const auto& h : helpers) out.push_back(h.displayName.value_or(h.id.value_or("?")));
    return out;
}

class HelperListViewTest : public ::testing::Test {
protected:
    AppHarness app;
    LocaleScope locale{"en_US", "UTC"};
    // Kept in the fixture so that the small helpers below can share it. Calling show again
    // replaces the screen with a fresh one that loads anew.
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        // Each value has a trap: the city needs trimming, the active neighbourhood is blank so the
        // home one must step in, and the coordinates are stored with longitude first.
        app.server->onData("GET", mePath, R"({"user": {"id": "me", "city": " Toronto ", "active_neighborhood_id": "  ",)"
                                          R"( "home_neighborhood_id": "n-home", "current_location": {"coordinates": [-79.38, 43.65]}}})");
    }
    void serve(const std::vector<std::string>& helpers) { app.server->onData("GET", availablePath, helpersJson(helpers)); }
    void show() {
        ui = app.showInStack(View(HelperListView{}), {390, 1400});
        ui->settle();
    }
    std::map<std::string, std::string> lastQuery() { return app.server->last("GET", availablePath).query; }
    void openFilters() { ui->tap(withIdentifier("helpers.filters")); }
    // Reaching the end of the list is what asks for the next page; settling lets the reply land
    // before the test counts requests.
    void scrollListToEnd() {
        ui->scrollToEnd(withIdentifier("helpers.list"));
        ui->settle();
    }
};

} // namespace

TEST_F(HelperListViewTest, AsksForHelpersNearTheUserAndOpensTheirProfiles) {
    // The three records carry an id, only a user_id, and neither. Their profile links use the id
    // first, then the user_id, and an empty string when both are absent.
    serve({helperJson("h1", "Ada Lovelace"), R"({"user_id": "u2", "display_name": "Grace"})", R"({"display_name": "Nobody"})"});
    app.server->hold("GET", availablePath);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", availablePath);
    ui->settle();
    // The pair [-79.38, 43.65] has become lng and lat in the right roles, the city has lost its
    // spaces, and the home neighbourhood replaces the blank active one. 25 is the size of the
    // first page.
    EXPECT_EQ(lastQuery(), (std::map<std::string, std::string>{
                               {"city", "Toronto"}, {"lat", "43.65"}, {"lng", "-79.38"}, {"neighborhood_id", "n-home"}, {"limit", "25"}}));
    EXPECT_EQ(ui->navigation().titleKey, "helpers.find_title");
    EXPECT_TRUE(ui->exists(withKey("helpers.subtitle_all")));
    // A second name is cut to its initial, so "Ada Lovelace" reads "Ada L."; a single name such as
    // "Grace" is shown as it is.
    EXPECT_TRUE(ui->exists(withText("Ada L.")));

    const std::pair<const char*, Route> links[] = {{"Ada L.", Route::helperProfile("h1")},
                                                   {"Grace", Route::helperProfile("u2")},
                                                   {"Nobody", Route::helperProfile("")}};
    for (const auto& [name, route] : links) {
        ui->tap(withText(name));
        EXPECT_EQ(app.navigationPath->path->back(), route) << name;
        // Each profile is closed again so that the next link can be tapped in the list and the
        // last route in the path is the one just opened.
        ui->back();
    }
}

TEST_F(HelperListViewTest, TheLocationComesFromTheUsersOwnRecord) {
    struct Case {
        const char* me;
        std::map<std::string, std::string> query;
    };
    // Coordinates count only when there are exactly two, so lists of one or three numbers give
    // neither lat nor lng. Blank texts are left out of the query, and each part is sent on its own
    // when the others are missing.
    const Case cases[] = {
        {R"({"city": "  ", "active_neighborhood_id": " n1 ", "current_location": {"coordinates": [1.0]}})",
         {{"neighborhood_id", "n1"}, {"limit", "25"}}},
        {R"({"city": "Oslo", "current_location": {"coordinates": [10.0, 59.0, 3.0]}})", {{"city", "Oslo"}, {"limit", "25"}}},
        {R"({"current_location": {"coordinates": [10.5, 59.9]}})", {{"lat", "59.9"}, {"lng", "10.5"}, {"limit", "25"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.me);
        app.server->onData("GET", mePath, std::string(R"({"user": )") + c.me + "}");
        serve({});
        show();
        EXPECT_EQ(lastQuery(), c.query);
    }
    // Without the user's record the list is asked for without a place, silently.
    app.server->onError("GET", mePath, 500, "server_error", "Down");
    show();
    // Only the page size is left. The failed user request neither stops the list nor shows its
    // message.
    EXPECT_EQ(lastQuery(), (std::map<std::string, std::string>{{"limit", "25"}}));
    EXPECT_FALSE(ui->exists(withText("Down")));
}

TEST_F(HelperListViewTest, RolesAskForTheirOwnListsAndCaptainsNeverPage) {
    // 25 helpers fill a page exactly, so the screen must assume that more follow and keeps a
    // spinner at the end.
    serve(manyHelpers(25));
    // 30 captains are more than one page holds, so a rule based on page size alone would ask again
    // at the end of the list. The request count must stay at 1.
    app.server->onData("GET", captainsPath, helpersJson(manyHelpers(30), "captains"));
    app.server->onData("GET", mentorsPath, helpersJson({}, "mentors"));
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));  // more pages may follow
    ui->tap(withText("Captains"));
    EXPECT_EQ(app.server->count("GET", captainsPath), 1);
    EXPECT_TRUE(ui->exists(withKey("helpers.subtitle_captain")));
    EXPECT_TRUE(ui->find(ofKind(ViewKind::button) && withLabel("Captains")).isSelected());
    scrollListToEnd();
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(app.server->count("GET", captainsPath), 1);

    ui->tap(withText("Mentors"));
    EXPECT_TRUE(ui->exists(withKey("helpers.no_mentors")));
    EXPECT_TRUE(ui->exists(withKey("helpers.mentors_hint")));

    const auto before = app.server->requestsTo("GET", availablePath);
    ui->tap(withText("Helpers"));
    EXPECT_TRUE(ui->exists(withKey("helpers.subtitle_helper")));
    // Choosing Helpers repeats the query of the opening list, so the two differ on screen by the
    // subtitle and not by what is requested.
    EXPECT_EQ(app.server->last("GET", availablePath).query, before.back().query);
    // The four loads are the opening one and the switches to Captains, Mentors and Helpers.
    EXPECT_EQ(app.server->count("GET", mePath), 4);  // every load asks for the user

    ui->tap(withText("Helpers"));  // already chosen: nothing new
    EXPECT_EQ(app.server->count("GET", mePath), 4);
}

// There is no offset: the limit grows by 25 and the list is fetched again from the start. 25 of 25
// and 50 of 50 are full pages, so each leads to another request; 74 of 75 is short and ends the
// paging.
TEST_F(HelperListViewTest, PagesAskAgainFromTheStartUntilAShortPage) {
    serve(manyHelpers(25));
    show();
    // The longer list is scripted before the scroll, because the scroll itself sends the next
    // request.
    serve(manyHelpers(50));
    scrollListToEnd();
    EXPECT_EQ(lastQuery().at("limit"), "50");
    serve(manyHelpers(74));
    scrollListToEnd();
    EXPECT_EQ(lastQuery().at("limit"), "75");
    // The third scroll must send nothing: two pages after the opening one make three requests in
    // total.
    scrollListToEnd();
    EXPECT_EQ(app.server->count("GET", availablePath), 3);
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(HelperListViewTest, AFailureEmptiesTheListUntilRetry) {
    serve(manyHelpers(25));
    show();
    // Only the request for the second page fails, and the first 25 helpers are still removed in
    // favour of the error.
    app.server->onError("GET", availablePath, 500, "server_error", "Helpers are resting", 1);
    scrollListToEnd();
    EXPECT_TRUE(ui->exists(withText("Helpers are resting")));
    EXPECT_FALSE(ui->exists(withText("Helper0")));
    ui->tap(withKey("common.retry"));
    // The retry starts over with the first page and does not repeat the limit of 50 that failed.
    EXPECT_EQ(lastQuery().at("limit"), "25");
    EXPECT_TRUE(ui->exists(withText("Helper0")));
}

TEST_F(HelperListViewTest, TheSearchNarrowsOnTheDeviceAndOnlySubmittingReloads) {
    // Each record can be found by a different field: a skill, a city or a username. Ada's custom
    // skill is there to show that it is not matched.
    serve({helperJson("1", "Ada Lovelace", R"("skills": ["Plumbing"], "custom_skills": ["Baking"])"),
           helperJson("2", "Grace", R"("city": "Toronto")"), helperJson("3", "Linus", R"("username": "lin us")")});
    show();
    // Case is ignored both ways: "ADA" finds "Ada" here and "toRONTO" finds the city next.
    ui->typeText(withKey("helpers.search_placeholder"), "ADA");
    EXPECT_TRUE(ui->exists(withText("Ada L.")));
    EXPECT_FALSE(ui->exists(withText("Grace")));
    ui->replaceText(withKey("helpers.search_placeholder"), "toRONTO");
    EXPECT_TRUE(ui->exists(withText("Grace")));
    // With its space, " us" occurs only in the username "lin us"; the display name "Linus"
    // contains just the "us".
    ui->replaceText(withKey("helpers.search_placeholder"), " us");
    EXPECT_TRUE(ui->exists(withText("Linus")));
    EXPECT_FALSE(ui->exists(withText("Grace")));
    ui->replaceText(withKey("helpers.search_placeholder"), "baking");  // custom skills are not searched
    EXPECT_TRUE(ui->exists(withKey("helpers.no_search_results")));
    // Four different searches so far and still only the opening request, since typing works on the
    // helpers already loaded.
    EXPECT_EQ(app.server->count("GET", availablePath), 1);

    ui->tap(withLabel("Clear search"));
    EXPECT_TRUE(ui->exists(withText("Grace")));
    EXPECT_EQ(app.server->count("GET", availablePath), 1);
    ui->typeText(withKey("helpers.search_placeholder"), "plumb");
    // Submitting loads again from the first page. The text goes on narrowing the result: "plumb"
    // keeps Ada through her skill "Plumbing".
    ui->submit();
    EXPECT_EQ(app.server->count("GET", availablePath), 2);
    EXPECT_EQ(lastQuery().at("limit"), "25");
    EXPECT_TRUE(ui->exists(withText("Ada L.")));
}

TEST_F(HelperListViewTest, FiltersThatHideEveryHelperFetchPageAfterPage) {
    serve(manyHelpers(25));
    show();
    // This reply is used once, for the limit of 50; the list of 61 scripted next answers the limit
    // of 75.
    app.server->onData("GET", availablePath, helpersJson(manyHelpers(50)), 1);
    serve([] {
        auto list = manyHelpers(60);
        list.push_back(helperJson("top", "Top Rated", R"("trust": {"avg_rating": 4.5})"));
        return list;
    }());
    openFilters();
    // No loaded helper has a rating, so a minimum of 4 hides all 25. The screen then asks for 50,
    // still finds nothing to show, and asks for 75, where the last record has 4.5.
    ui->slide(withIdentifier("helpers.rating_slider"), 4);
    ui->dismissSheet();
    ui->settle();
    EXPECT_EQ(lastQuery().at("limit"), "75");
    EXPECT_TRUE(ui->exists(withText("Top R.")));
    EXPECT_EQ(app.server->count("GET", availablePath), 3);

    // With no page left, the empty state names the search.
    openFilters();
    ui->slide(withIdentifier("helpers.rating_slider"), 5);
    ui->dismissSheet();
    EXPECT_TRUE(ui->exists(withKey("helpers.no_search_results")));
    // A minimum of 5 hides the 4.5 as well, but 61 helpers for a limit of 75 was a short page, so
    // there is nothing more to fetch.
    EXPECT_EQ(app.server->count("GET", availablePath), 3);
}

TEST_F(HelperListViewTest, TheFilterSheetEditsTheListAtOnceAndApplyReloads) {
    // The hourly rate is nested in one record and a top-level key in another, and the skills are
    // in different lists, so the filter and the sort must read both forms.
    serve({helperJson("1", "Ada", R"("skills": ["Moving"], "rates": {"hourly": 40})"), helperJson("2", "Bo", R"("custom_skills": ["Cleaning"], "rate_hourly": 20)"),
           helperJson("3", "Cy", R"("skills": ["moving"])")});
    show();
    openFilters();
    EXPECT_EQ(ui->navigation().titleKey, "helpers.filters_title");
    // Limiting the query to the top layer looks at the sheet only and leaves out the list behind
    // it.
    EXPECT_FALSE(ui->exists(withSystemImage("checkmark").inTopLayer()));
    EXPECT_TRUE(ui->exists(withKey("common.any").inTopLayer()));
    ui->tap(withIdentifier("Moving"));
    // Two chosen skills widen the result: Ada has only the first and Bo only the second, and both
    // stay.
    ui->tap(withIdentifier("Cleaning"));
    EXPECT_EQ(ui->count(withSystemImage("checkmark").inTopLayer()), 2u);
    ui->slide(withIdentifier("helpers.rating_slider"), 2.5);
    EXPECT_TRUE(ui->exists(withText("2.5 stars")));
    // Back at 0 the rating no longer filters, so it is not part of the active count checked below.
    ui->slide(withIdentifier("helpers.rating_slider"), 0);
    ui->pick(withKey("helpers.sort"), "Lowest rate");
    ui->pick(withKey("helpers.distance"), "10 km");
    ui->dismissSheet();
    EXPECT_EQ(app.server->count("GET", availablePath), 1);  // swiping away does not reload
    EXPECT_TRUE(ui->exists(withText("Bo")));
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_FALSE(ui->exists(withText("Cy")));  // skills match letter case exactly
    // Rows are compared by position: Bo at 20 must be above Ada at 40, the reverse of the order in
    // the reply.
    EXPECT_LT(ui->find(withText("Bo")).frame().y, ui->find(withText("Ada")).frame().y);
    // The three are skills, sort and distance; two chosen skills count as one filter.
    EXPECT_TRUE(ui->exists(withLabel("Filters (3 active)")));
    EXPECT_TRUE(ui->exists(withSystemImage("line.3.horizontal.decrease.circle.fill")));

    ui->pullToRefresh();
    // The distance does not hide loaded helpers. It is sent as part of the query, so it takes
    // effect with the next load.
    EXPECT_EQ(lastQuery().at("max_distance_km"), "10");

    openFilters();
    // Reset clears the choices without closing the sheet or loading. The two requests so far are
    // the opening one and the pull to refresh.
    ui->tap(withKey("common.reset"));
    EXPECT_FALSE(ui->exists(withSystemImage("checkmark").inTopLayer()));
    EXPECT_TRUE(ui->exists(withKey("helpers.filters_title")));  // still open
    EXPECT_EQ(app.server->count("GET", availablePath), 2);
    ui->pick(withKey("helpers.distance"), "1 km");
    ui->tap(withKey("common.apply"));
    EXPECT_FALSE(ui->exists(withKey("helpers.filter_skills")));
    EXPECT_EQ(lastQuery().at("max_distance_km"), "1");
    // Cy is back because the reset removed the skill filter; the new distance is the one filter
    // left.
    EXPECT_TRUE(ui->exists(withText("Cy")));
    EXPECT_TRUE(ui->exists(withLabel("Filters (1 active)")));
}

TEST(HelperDirectoryNarrowing, FiltersAndStableSortOrders) {
    HelperListViewModel m;
    // The records are chosen for their gaps: a rate of 0 next to no rate at all, a fixed rate
    // beside a top-level hourly one, and ratings and years that are absent, empty or 0.
    m.helpers = std::vector<UserDocument>{
        user(R"({"id": "a", "trust": {"avg_rating": 4.0}, "rates": {"hourly": 0}, "experience_years": 2})"),
        user(R"({"id": "b", "rates": {"fixed": 10}, "rate_hourly": 25})"),
        user(R"({"id": "c", "trust": {}, "experience_years": 0})"),
        user(R"({"id": "d", "trust": {"avg_rating": 4.8}, "rate_hourly": 30, "experience_years": 7})"),
        user(R"({"id": "e", "trust": {"avg_rating": 0}})"),
    };
    struct Case {
        HelperSortOption sort;
        double minRating;
        std::vector<std::string> order;
    };
    // Ties keep the order of the input. A missing rating or experience ranks with 0, so b, c and e
    // stay in sequence after d and a. A missing rate goes last, yet a rate of 0 is a real value
    // and comes first. The minimum rating includes its bound, so a with 4.0 passes a minimum of 4.
    const Case cases[] = {
        {HelperSortOption::distance, 0, {"a", "b", "c", "d", "e"}},
        {HelperSortOption::rating, 0, {"d", "a", "b", "c", "e"}},
        {HelperSortOption::rate, 0, {"a", "b", "d", "c", "e"}},
        {HelperSortOption::experience, 0, {"d", "a", "b", "c", "e"}},
        {HelperSortOption::distance, 4, {"a", "d"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(HelperListViewModel::rawValue(c.sort) + " " + std::to_string(c.minRating));
        m.sortBy = c.sort;
        m.minRating = c.minRating;
        EXPECT_EQ(names(m.filteredSorted()), c.order);
        // Sorting by distance is the default and does not count; another order and a minimum above
        // 0 add one each.
        EXPECT_EQ(m.activeFilterCount(), int(c.sort != HelperSortOption::distance) + int(c.minRating > 0));
    }
    m.minRating = 0;
    m.sortBy = HelperSortOption::distance;
    // The distance limit counts as active even though the sorting and filtering above never use
    // it.
    m.maxDistanceKm = 5;
    EXPECT_EQ(m.activeFilterCount(), 1);
}

TEST(HelperDirectoryNarrowing, RawValuesAndTitles) {
    // Turning a role into its raw text and back must give the same role, and the loop covers each
    // role in the list.
    for (auto role : HelperListViewModel::allRoles) EXPECT_EQ(HelperListViewModel::roleFromRaw(HelperListViewModel::rawValue(role)), role);
    // Unknown text gives no value instead of a default. The match is exact: the plural is refused
    // here, and below "rate" is accepted while "Rate" is not.
    EXPECT_EQ(HelperListViewModel::roleFromRaw("captains"), std::nullopt);
    EXPECT_EQ(HelperListViewModel::sortFromRaw("rate"), HelperSortOption::rate);
    EXPECT_EQ(HelperListViewModel::sortFromRaw("Rate"), std::nullopt);
    EXPECT_EQ(HelperListViewModel::title(HelperSortOption::experience), "Most experienced");
    EXPECT_EQ(HelperListViewModel::filterSkills.size(), 12u);
}
