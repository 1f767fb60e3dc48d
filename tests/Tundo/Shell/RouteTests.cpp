// Routes as navigation stack elements and destination keys: which values are
// the same screen, and what each case hands to its screen.

#include "Tundo/Shell/Route.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

using namespace tundo;

namespace {

// Checks Route as a value: equality and hashing, the case list, the data accessors and the text
// form, plus the parsing of FriendsTab raw values. Equality is table-driven: a row holds two
// routes and the expected verdict, and one parameterized test runs over the table. The other tests
// build routes through the static factories and read them back through kind(), the accessors or
// describe(). No state passes from one test to another, so they can run in any order.
struct EqualityCase {
    const char* name;
    Route a;
    Route b;
    bool equal;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EqualityCase; without it a failure would show the row in a generic form instead of its name.
void PrintTo(const EqualityCase& c, std::ostream* os) { *os << c.name; }

class RouteEqualityTest : public ::testing::TestWithParam<EqualityCase> {};

} // namespace

// Each pair is compared in both directions, so an operator== that treats its two sides differently
// fails here.
TEST_P(RouteEqualityTest, EqualityAndHashAgree) {
    const EqualityCase& c = GetParam();
    EXPECT_EQ(c.a == c.b, c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(c.b == c.a, c.equal);
    // The lookup goes through the hash first and equality second, as a navigation key would; a set
    // holds a key at most once, so the count is 0 or 1.
    std::unordered_set<Route> set{c.a};
    EXPECT_EQ(set.count(c.b), c.equal ? 1u : 0u);
    // Only equal routes must share a hash. Different routes may collide, so the reverse is not
    // asserted.
    if (c.equal) EXPECT_EQ(std::hash<Route>{}(c.a), std::hash<Route>{}(c.b));
}

// Rows with std::nullopt against "" pin down that an absent value differs from an empty one. The
// row's name ends the test's name, as in
// Routes/RouteEqualityTest.EqualityAndHashAgree/bootstrapSame, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Routes, RouteEqualityTest,
    ::testing::Values(
        EqualityCase{"sameCaseNoData", Route::wallet(), Route::wallet(), true},
        EqualityCase{"differentCasesNoData", Route::wallet(), Route::earnings(), false},
        EqualityCase{"tasksSameTabAndCategory", Route::tasks(2, "x"), Route::tasks(2, "x"), true},
        EqualityCase{"tasksCategoryVsNone", Route::tasks(2, "x"), Route::tasks(2, std::nullopt), false},
        EqualityCase{"tasksNoneVsEmptyCategory", Route::tasks(2, std::nullopt), Route::tasks(2, ""), false},
        EqualityCase{"tasksDifferentTab", Route::tasks(0, std::nullopt), Route::tasks(1, std::nullopt), false},
        EqualityCase{"friendsDefaultTab", Route::friends(), Route::friends(FriendsTab::friends), true},
        EqualityCase{"friendsOtherTab", Route::friends(), Route::friends(FriendsTab::requests), false},
        EqualityCase{"emailVsEmptyEmailDetail", Route::email(), Route::emailDetail(""), false},
        EqualityCase{"emptyTaskIdIsARoute", Route::taskDetail(""), Route::taskDetail(""), true},
        EqualityCase{"idsAreCaseSensitive", Route::taskDetail("ab"), Route::taskDetail("AB"), false},
        EqualityCase{"sameIdOtherCase", Route::taskDetail("7"), Route::editTask("7"), false},
        EqualityCase{"agreementIdAcrossScreens", Route::agreementDetail("a"), Route::openDispute("a"), false},
        EqualityCase{"bootstrapWithoutVsWithTask", Route::conversationBootstrap("u", std::nullopt),
                     Route::conversationBootstrap("u", "t"), false},
        EqualityCase{"bootstrapSame", Route::conversationBootstrap("u", "t"),
                     Route::conversationBootstrap("u", "t"), true},
        EqualityCase{"showSkipDiffers", Route::neighborhoodSelector(true), Route::neighborhoodSelector(false), false},
        EqualityCase{"composerNoIntentVsEmpty", Route::communityComposer(std::nullopt), Route::communityComposer(""),
                     false},
        EqualityCase{"tagVsPost", Route::communityTagFeed("p"), Route::communityPostDetail("p"), false}),
    [](const ::testing::TestParamInfo<EqualityCase>& info) { return std::string(info.param.name); });

// The routes come from the TUNDO_ROUTE_CASES list itself, so a new case without data is picked up
// here and the expected count of 83 must be raised with it.
TEST(Route, EveryCaseWithoutDataIsItsOwnDistinctRoute) {
    std::vector<Route> plain;
    std::vector<std::string> names;
// One entry fills both vectors, which keeps them parallel: PLAIN(wallet) pushes Route::wallet()
// and the text "wallet".
#define PLAIN(name)                 \
    plain.push_back(Route::name()); \
    names.push_back(#name);
// Expands to nothing, so cases listed with data leave no entry in either vector.
#define DATA(name)
    TUNDO_ROUTE_CASES(PLAIN, DATA)
#undef PLAIN
#undef DATA
    ASSERT_EQ(plain.size(), 83u);
    // Two routes that compare equal would collapse into one element and leave the set smaller than
    // the vector.
    std::unordered_set<Route> set(plain.begin(), plain.end());
    EXPECT_EQ(set.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(caseName(plain[i].kind()), names[i]);
}

// Pins the number behind five cases spread over the list. One case inserted between welcome and
// tasks would move tasks from 26 to 27 and fail the test.
TEST(Route, CasesKeepTheirOrder) {
    EXPECT_EQ(static_cast<int>(Route::welcome().kind()), 0);
    EXPECT_EQ(static_cast<int>(Route::tasks(0, std::nullopt).kind()), 26);
    EXPECT_EQ(static_cast<int>(Route::chat("c").kind()), 62);
    EXPECT_EQ(static_cast<int>(Route::friends().kind()), 82);
    EXPECT_EQ(static_cast<int>(Route::communityAdmin().kind()), 106);
}

TEST(Route, DataComesBackUnderItsLabels) {
    Route tasks = Route::tasks(2, "garden");
    EXPECT_EQ(tasks.tab(), 2);
    EXPECT_EQ(tasks.category(), "garden");
    Route bootstrap = Route::conversationBootstrap("u1", "t1");
    EXPECT_EQ(bootstrap.otherUserId(), "u1");
    EXPECT_EQ(bootstrap.conversationTaskId(), "t1");
    EXPECT_EQ(Route::requestRefund(" a9 ").agreementId(), " a9 ");  // neither trimmed nor checked
    // Called without an argument, the factory still stores a tab.
    EXPECT_EQ(Route::friends().initialTab(), FriendsTab::friends);
    EXPECT_TRUE(Route::neighborhoodSelector(true).showSkip());
    // A case that carries an optional value returns nullopt when it is absent; the accessor throws
    // only for a case without that value.
    EXPECT_EQ(Route::communityComposer(std::nullopt).intent(), std::nullopt);
    EXPECT_EQ(Route::emailDetail("e1").emailId(), "e1");
}

TEST(Route, AskingForDataTheCaseDoesNotCarryThrows) {
    EXPECT_THROW((void)Route::wallet().taskId(), std::logic_error);
    EXPECT_THROW((void)Route::chat("c").taskId(), std::logic_error);
    // The route does hold a task id, "t", but under conversationTaskId(), so taskId() still
    // throws.
    EXPECT_THROW((void)Route::conversationBootstrap("u", "t").taskId(), std::logic_error);
    EXPECT_THROW((void)Route::taskDetail("t").agreementId(), std::logic_error);
}

// Strings are quoted, an absent optional reads nil, and a case without data has no parentheses.
TEST(Route, DescribesCaseAndData) {
    EXPECT_EQ(describe(Route::taskDetail("42")), "taskDetail(\"42\")");
    EXPECT_EQ(describe(Route::tasks(1, std::nullopt)), "tasks(tab: 1, category: nil)");
    EXPECT_EQ(describe(Route::friends(FriendsTab::find)), "friends(initialTab: find)");
    EXPECT_EQ(describe(Route::register_()), "register_");
}

TEST(FriendsTab, RawValuesMatchExactly) {
    struct Row {
        const char* raw;
        std::optional<FriendsTab> tab;
    };
    for (const Row& row : std::vector<Row>{{"friends", FriendsTab::friends},
                                           {"requests", FriendsTab::requests},
                                           {"find", FriendsTab::find},
                                           {"Friends", std::nullopt},
                                           {"friends ", std::nullopt},
                                           {"", std::nullopt}}) {
        EXPECT_EQ(friendsTabFromRawValue(row.raw), row.tab) << '"' << row.raw << '"';
        // Only rows that parsed make the round trip back to text; dereferencing an empty optional
        // would be undefined.
        if (row.tab) EXPECT_EQ(rawValue(*row.tab), row.raw);
    }
}
