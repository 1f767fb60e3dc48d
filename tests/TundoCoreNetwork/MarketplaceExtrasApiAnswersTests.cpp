// Packages, categories, recurring tasks, saved searches, search
// recommendations, task templates and helper profiles: the answers that need
// more than the common envelope rule (the saved search and the completeness
// picked out of the data, the top helpers as a bare list, the category reads
// kept to MutationStatus).

// Records name only the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoCategoriesApi.h"
#include "TundoCoreNetwork/TundoHelperProfilesApi.h"
#include "TundoCoreNetwork/TundoSavedSearchesApi.h"
#include "tests/TundoCoreNetwork/Support/ApiAnswersTest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tundo;
using namespace tundo::platform;

namespace {

class MarketplaceExtrasApiAnswers : public tundo::testing::ApiAnswersTest {
protected:
    TundoCategoriesApi categories{api.client};
    TundoSavedSearchesApi savedSearches{api.client};
    TundoHelperProfilesApi helperProfiles{api.client};

    void answerData(const std::string& data) { api.answerAlways(200, R"({"ok":true,"data":)" + data + "}"); }
};

} // namespace

TEST_F(MarketplaceExtrasApiAnswers, TheOperationsAnsweringOneSavedSearchReturnTheSearchOrFailWithoutIt) {
    const std::vector<std::pair<const char*, std::function<Task<SavedSearchDocument>()>>> operations = {
        {"saveSearch", [&] { return savedSearches.saveSearch({"Lawn", "tasks", {}, std::nullopt, std::nullopt}); }},
        {"getSaved", [&] { return savedSearches.getSaved("s1"); }},
        {"updateSaved", [&] { return savedSearches.updateSaved("s1", {}); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        answerData(R"({"saved_search":{"_id":"s1","name":"Lawn","params":{"query":"lawn"},"alert_enabled":true}})");
        const SavedSearchDocument search = run(operation());
        EXPECT_EQ(search.id, "s1");
        EXPECT_EQ(search.name, "Lawn");
        EXPECT_EQ(search.params->query, "lawn");
        EXPECT_EQ(search.alertEnabled, true);

        // An answer that reports success without the search is still a failure.
        for (const char* data : {"{}", R"({"saved_search":null})", R"({"savedSearches":[{"id":"s1"}]})"}) {
            SCOPED_TRACE(data);
            answerData(data);
            EXPECT_EQ(refusalOf(operation()), "decoding: Missing saved_search in response");
        }

        // The wrapper's own failures come first.
        api.answerAlways(200, R"({"ok":true})");
        EXPECT_EQ(refusalOf(operation()), "unknown: Unknown error");
        api.answerAlways(200, R"({"ok":false,"error":{"code":"limit_reached","message":"Ten saved searches at most"}})");
        EXPECT_EQ(refusalOf(operation()), "limit_reached: Ten saved searches at most");
        answerData(R"({"saved_search":{"id":7}})");
        const std::string refusal = refusalOf(operation());
        EXPECT_TRUE(refusal.starts_with("decoding: ")) << refusal;
        EXPECT_NE(refusal, "decoding: Missing saved_search in response");
    }
}

TEST_F(MarketplaceExtrasApiAnswers, AProfileUpdateAnswersItsCompletenessOrAnEmptyOne) {
    answerData(R"({"completeness":{"score":7,"max_score":10,"percentage":70.0,"level":"good",)"
               R"("missing_fields":["bio","insurance"]},"profile":{"bio":"x"}})");
    EXPECT_EQ(run(helperProfiles.updateMyProfile({})),
              (HelperProfileCompleteness{7, 10, 70.0, "good", std::vector<std::string>{"bio", "insurance"}}));

    for (const char* data : {"{}", R"({"completeness":null})", R"({"updated":true})"}) {
        SCOPED_TRACE(data);
        answerData(data);
        EXPECT_EQ(run(helperProfiles.updateMyProfile({})), HelperProfileCompleteness{});
    }

    api.answerAlways(200, R"({"ok":true})");
    EXPECT_EQ(refusalOf(helperProfiles.updateMyProfile({})), "unknown: Unknown error");
    answerData(R"({"completeness":{"score":"7"}})");
    EXPECT_TRUE(refusalOf(helperProfiles.updateMyProfile({})).starts_with("decoding: "));
}

TEST_F(MarketplaceExtrasApiAnswers, TheTopHelpersAreTheDatasListOfProfiles) {
    answerData(R"([{"user_id":"u1","display_name":"Ann"},{"username":"bo"}])");
    const auto helpers = run(helperProfiles.getTopHelpers(10, std::nullopt));
    ASSERT_EQ(helpers.size(), 2u);
    EXPECT_EQ(helpers[0].userId, "u1");
    EXPECT_EQ(helpers[0].displayName, "Ann");
    EXPECT_EQ(helpers[1].username, "bo");

    answerData("[]");
    EXPECT_TRUE(run(helperProfiles.getTopHelpers(10, std::nullopt)).empty());

    for (const char* data : {R"({"helpers":[]})", R"([{"user_id":1}])", R"(["u1"])"}) {
        SCOPED_TRACE(data);
        answerData(data);
        EXPECT_TRUE(refusalOf(helperProfiles.getTopHelpers(10, std::nullopt)).starts_with("decoding: "));
    }
}

TEST_F(MarketplaceExtrasApiAnswers, CategoryReadsKeepOnlyWhatMutationStatusKnows) {
    const std::vector<std::pair<const char*, std::function<Task<MutationStatus>()>>> reads = {
        {"listCategories", [&] { return categories.listCategories(); }},
        {"popular", [&] { return categories.popular(); }},
        {"search", [&] { return categories.search("lawn"); }},
        {"tree", [&] { return categories.tree(); }},
        {"getBySlug", [&] { return categories.getBySlug("garden"); }},
        {"getById", [&] { return categories.getById("c1"); }},
        {"getHelpers", [&] { return categories.getHelpers("c1"); }},
        {"getPath", [&] { return categories.getPath("c1"); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        answerData(R"({"categories":[{"slug":"garden"}],"category":{"name":"Garden"},"helpers":[]})");
        EXPECT_EQ(run(read()), MutationStatus{});
        answerData(R"({"status":"ok","changed":false})");
        EXPECT_EQ(run(read()), (MutationStatus{.changed = false, .status = "ok"}));

        for (const char* data : {R"([{"slug":"garden"}])", R"("garden")", R"({"status":3})"}) {
            SCOPED_TRACE(data);
            answerData(data);
            EXPECT_TRUE(refusalOf(read()).starts_with("decoding: "));
        }
        api.answerAlways(200, R"({"ok":true})");
        EXPECT_EQ(refusalOf(read()), "unknown: Unknown error");
    }
}

TEST_F(MarketplaceExtrasApiAnswers, SuggestionsKeepNamelessEntriesAndFailWithoutTheList) {
    answerData(R"({"suggestions":[{"name":"Plumbing","score":0.9},{}]})");
    const auto suggestions = run(categories.suggest("Fix sink", "", 5)).suggestions;
    ASSERT_EQ(suggestions.size(), 2u);
    EXPECT_EQ(suggestions[0].name, "Plumbing");
    EXPECT_EQ(suggestions[1].name, std::nullopt);

    answerData(R"({"suggestions":[]})");
    EXPECT_TRUE(run(categories.suggest("x", "", 5)).suggestions.empty());

    for (const char* data : {"{}", R"({"suggestions":["Plumbing"]})", R"({"suggestions":null})"}) {
        SCOPED_TRACE(data);
        answerData(data);
        EXPECT_TRUE(refusalOf(categories.suggest("x", "", 5)).starts_with("decoding: "));
    }
}
