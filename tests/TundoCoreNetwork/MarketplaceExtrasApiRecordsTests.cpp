// The transfer records declared beside the packages, categories, recurring
// tasks, saved searches, search recommendations and task templates clients.
#include <gtest/gtest.h>

#include "TundoCoreNetwork/TundoCategoriesApi.h"
#include "TundoCoreNetwork/TundoPackagesApi.h"
#include "TundoCoreNetwork/TundoRecurringTasksApi.h"
#include "TundoCoreNetwork/TundoSavedSearchesApi.h"
#include "TundoCoreNetwork/TundoSearchApi.h"
#include "TundoCoreNetwork/TundoTaskTemplatesApi.h"
#include "tests/TundoCoreModel/RecordCases.h"

namespace tundo {
namespace {

using namespace record_cases;

// Pins down how JSON texts become records and how records become JSON again. The decode tables
// pair a function, faultOf or roundTripOf for one record type, with an input text and the outcome
// string it must give, and a single parameterised test runs them all. An outcome string cannot
// show which value was read, so separate tests after the tables look at decoded members: id keys,
// fallbacks, nesting and renamed keys. The last table works in the other direction, from filled
// records to exact JSON text.
class MarketplaceExtrasRecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

// The outcome is plain text, either "ok" or the kind of fault followed by the path to the value
// that caused it. Comparing the whole string therefore fixes both why and where decoding stopped,
// so a change to the wording of faults breaks these tables too.
TEST_P(MarketplaceExtrasRecordDecoding, DecodesOrFailsTheWholeAnswer) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Paths are spelled with member names, not JSON keys: a bad total_price is reported at totalPrice.
// The id may arrive as "_id" or "id", but when both are missing the fault names id. One bad
// element fails the list even after good ones, hence packages[1].id. A string where a number
// belongs is a type mismatch, while 2.5 for task_count is a number that does not fit the member
// and counts as corrupted data.
const DecodeCase packageDecoding[] = {
    {faultOf<PackagesListEnvelope>, R"({"packages":[]})", "ok"},
    {faultOf<PackagesListEnvelope>, R"({"packages":[{"_id":"p1"},{"id":"p2","is_public":null}]})", "ok"},
    {faultOf<PackagesListEnvelope>, "{}", "key not found at packages"},
    {faultOf<PackagesListEnvelope>, R"({"packages":[{"id":"p1"},{"name":"no id"}]})",
     "key not found at packages[1].id"},
    {faultOf<PackagesListEnvelope>, R"({"packages":[{"id":"p1","total_price":"12.00"}]})",
     "type mismatch at packages[0].totalPrice"},
    {faultOf<PackagesListEnvelope>, R"({"packages":[{"id":"p1","task_count":2.5}]})",
     "data corrupted at packages[0].taskCount"},
    {faultOf<PackageEnvelope>, R"({"package":{"id":"p1","total_price":120}})", "ok"},
    {faultOf<PackageEnvelope>, R"({"packages":[{"id":"p1"}]})", "key not found at package"},
    {faultOf<PackageEnvelope>, R"({"package":{"name":"Yard care"}})", "key not found at package.id"},
    {roundTripOf<PackageEnvelope>,
     R"({"package":{"id":"p1","name":"Yard","total_price":99.5,"currency":"CAD","task_count":2,)"
     R"("discount_percent":10,"is_public":false,"is_active":true,"bookings_count":0,"helper_id":"h1",)"
     R"("created_at":"2025-05-01T10:00:00Z"}})",
     "ok"},
};
// All the decode tables feed the same test suite, so each instantiation needs a prefix of its own.
// The generated test names end in the position of the case in its array, so a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Packages, MarketplaceExtrasRecordDecoding, ::testing::ValuesIn(packageDecoding));

// The suggestions list is required, yet nothing inside a suggestion is: an empty object and a null
// name both decode. What is present must still have the right type, so a bare string in place of
// an object fails, and so does a numeric name.
const DecodeCase categoryDecoding[] = {
    {faultOf<CategorySuggestionsEnvelope>, R"({"suggestions":[{"name":"Plumbing"},{},{"name":null,"id":"c"}]})",
     "ok"},
    {faultOf<CategorySuggestionsEnvelope>, "{}", "key not found at suggestions"},
    {faultOf<CategorySuggestionsEnvelope>, R"({"suggestions":["Plumbing"]})", "type mismatch at suggestions[0]"},
    {faultOf<CategorySuggestionsEnvelope>, R"({"suggestions":[{"name":3}]})", "type mismatch at suggestions[0].name"},
};
INSTANTIATE_TEST_SUITE_P(Categories, MarketplaceExtrasRecordDecoding, ::testing::ValuesIn(categoryDecoding));

// The list and history answers accept an empty object, whereas the single-task envelope insists on
// its recurring_task key. A null id gives "value not found", a different fault from the "key not
// found" of an id that is missing. Faults inside the nested snapshot carry the full path, as in
// recurringTasks[0].sourceTask.title.
const DecodeCase recurringDecoding[] = {
    {faultOf<RecurringTasksListEnvelope>, "{}", "ok"},
    {faultOf<RecurringTasksListEnvelope>, R"({"recurring_tasks":[{"_id":"r1"},{"id":"r2","is_paused":true}]})", "ok"},
    {faultOf<RecurringTasksListEnvelope>, R"({"recurring_tasks":[{"id":"r1"},{"title":"no id"}]})",
     "key not found at recurringTasks[1].id"},
    {faultOf<RecurringTasksListEnvelope>, R"({"recurring_tasks":[{"id":null}]})",
     "value not found at recurringTasks[0].id"},
    {faultOf<RecurringTasksListEnvelope>, R"({"recurring_tasks":[{"id":"r1","source_task":{"title":5}}]})",
     "type mismatch at recurringTasks[0].sourceTask.title"},
    {faultOf<RecurringTasksListEnvelope>, R"({"recurring_tasks":["r1"]})", "type mismatch at recurringTasks[0]"},
    {faultOf<RecurringTaskEnvelope>, "{}", "key not found at recurringTask"},
    {faultOf<RecurringTaskEnvelope>, R"({"recurring_task":{"id":"r1","is_paused":"no"}})",
     "type mismatch at recurringTask.isPaused"},
    {faultOf<RecurringTaskHistoryResponse>, "{}", "ok"},
    {faultOf<RecurringTaskHistoryResponse>, R"({"tasks":[{"id":"t1","status":"open"}],"total_created":1})", "ok"},
    {faultOf<RecurringTaskHistoryResponse>, R"({"tasks":[{"id":1}]})", "type mismatch at tasks[0].id"},
    {roundTripOf<RecurringTaskEnvelope>,
     R"({"recurring_task":{"id":"r1","frequency":"weekly","is_paused":false,"next_run_at":"2025-06-02T09:00:00Z",)"
     R"("source_task":{"title":"Mow","category":"garden"}}})",
     "ok"},
    {roundTripOf<RecurringTaskHistoryResponse>, R"({"tasks":[{"id":"t1","created_at":"x"}],"total_created":4})",
     "ok"},
};
INSTANTIATE_TEST_SUITE_P(RecurringTasks, MarketplaceExtrasRecordDecoding, ::testing::ValuesIn(recurringDecoding));

// These answers all decode from an empty object, but a key that is present with the wrong shape
// still fails, such as an object where the tasks array belongs. Match scores are whole numbers: 87
// is read, 0.5 is corrupted data and "high" is a type mismatch. The helper round trip starts from
// "_id" although helpers are written with "id", so it has to hold across that change of key.
const DecodeCase searchDecoding[] = {
    {faultOf<SavedSearchRunEnvelope>, "{}", "ok"},
    {faultOf<SavedSearchRunEnvelope>, R"({"tasks":[{"id":"t1"}],"helpers":[{"id":"u1"}],"total":2})", "ok"},
    {faultOf<SavedSearchRunEnvelope>, R"({"tasks":{}})", "type mismatch at tasks"},
    {roundTripOf<SavedSearchRunEnvelope>, R"({"tasks":[{"id":"t1","title":"Mow"}],"helpers":[{"id":"u1"}],"total":2})",
     "ok"},
    {faultOf<RecommendedHelpersResponse>, "{}", "ok"},
    {faultOf<RecommendedHelpersResponse>, R"({"recommendations":[],"count":0})", "ok"},
    {faultOf<RecommendedHelpersResponse>, R"({"recommendations":[{"match_score":0.5}]})",
     "data corrupted at recommendations[0].matchScore"},
    {roundTripOf<RecommendedHelpersResponse>,
     R"({"recommendations":[{"_id":"h1","display_name":"Ann","avatar_url":"https://x/a.png","rating":4.8,)"
     R"("completed_tasks":12,"verified":true,"available_now":false,"match_score":87}],"count":1})",
     "ok"},
    {faultOf<RecommendedTasksResponse>, "{}", "ok"},
    {faultOf<RecommendedTasksResponse>, R"({"recommendations":[{"id":"t1","match_score":90},{}],"count":2})", "ok"},
    {faultOf<RecommendedTasksResponse>, R"({"recommendations":[5]})", "type mismatch at recommendations[0]"},
    {faultOf<RecommendedTasksResponse>, R"({"recommendations":[{"id":"t1","title":5}]})",
     "type mismatch at recommendations[0].title"},
    {faultOf<RecommendedTasksResponse>, R"({"recommendations":[{"id":"t1","match_score":"high"}]})",
     "type mismatch at recommendations[0].matchScore"},
};
INSTANTIATE_TEST_SUITE_P(Searches, MarketplaceExtrasRecordDecoding, ::testing::ValuesIn(searchDecoding));

// The singular and plural envelopes are not interchangeable: an answer with "templates" given to
// the single-template record fails for want of "template". In the list, the first element passes
// through "_id", so the fault falls on the second one, at index 1.
const DecodeCase templateDecoding[] = {
    {faultOf<TaskTemplatesListEnvelope>, R"({"templates":[]})", "ok"},
    {faultOf<TaskTemplatesListEnvelope>, "{}", "key not found at templates"},
    {faultOf<TaskTemplatesListEnvelope>, R"({"templates":[{"_id":"a"},{"name":"no id"}]})",
     "key not found at templates[1].id"},
    {faultOf<TaskTemplatesListEnvelope>, R"({"templates":[{"id":"a","is_system":"yes"}]})",
     "type mismatch at templates[0].isSystem"},
    {faultOf<TaskTemplateEnvelope>, R"({"template":{"id":"a"}})", "ok"},
    {faultOf<TaskTemplateEnvelope>, R"({"templates":[{"id":"a"}]})", "key not found at template"},
    {roundTripOf<TaskTemplateEnvelope>,
     R"({"template":{"id":"a","name":"Weekly lawn","category_name":"Garden","created_at":"2025-05-01","is_system":true}})",
     "ok"},
};
INSTANTIATE_TEST_SUITE_P(Templates, MarketplaceExtrasRecordDecoding, ::testing::ValuesIn(templateDecoding));

// PackageSummary{"p1"} leaves the other members at their defaults, so equality with it shows that
// nothing else was filled in from an answer holding an id alone.
TEST(PackageSummary, ReadsAnIdAloneAndTheIdFromEitherKey) {
    EXPECT_EQ(TundoCoders::decode<PackageSummary>(R"({"id":"p1"})"), PackageSummary{"p1"});
    EXPECT_EQ(comparisonOf<PackageSummary>(R"({"_id":"p1"})", R"({"id":"p1"})"), "equal");
    // A missing is_public and an explicit false must stay distinguishable, otherwise a caller
    // could not tell "not stated" from "private".
    EXPECT_EQ(comparisonOf<PackageSummary>(R"({"id":"p1"})", R"({"id":"p1","is_public":false})"), "different");
}

// A series' title and category: its own when present and not null, else the
// source task's.
struct SeriesFallbackCase {
    // A view is enough because the cases are built from string literals, which live as long as the
    // program. A case built from a temporary string would leave it dangling.
    std::string_view json;
    // The value expected after the fallback; nullopt means that neither the series nor its source
    // task supplies one.
    std::optional<std::string> title;
    std::optional<std::string> category;
};

// GoogleTest uses this to print the parameter when a case fails, so the report shows the JSON
// instead of raw bytes. It has to stay in the namespace of the struct to be found by
// argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const SeriesFallbackCase& c) { return out << c.json; }

class RecurringTaskSummaryFallback : public ::testing::TestWithParam<SeriesFallbackCase> {};

// The two members are resolved independently of each other. In the last case the series has a
// category but no title, which gives "Src" from the source task next to its own "own".
TEST_P(RecurringTaskSummaryFallback, TakesTheSourceTasksTitleAndCategoryOnlyWhenItHasNone) {
    const auto summary = TundoCoders::decode<RecurringTaskSummary>(GetParam().json);
    EXPECT_EQ(summary.title, GetParam().title);
    EXPECT_EQ(summary.category, GetParam().category);
}

// An empty string counts as a value: a title of "" stays "" and does not become "Src", whereas
// null falls through to the source task. A source task that is null, empty or missing leaves both
// members unset without failing the decode.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecurringTaskSummaryFallback,
    ::testing::Values(
        SeriesFallbackCase{R"({"id":"r","title":"Own","category":"own","source_task":{"title":"Src","category":"src"}})",
                           "Own", "own"},
        SeriesFallbackCase{R"({"id":"r","source_task":{"title":"Src","category":"src"}})", "Src", "src"},
        SeriesFallbackCase{R"({"id":"r","title":null,"category":null,"source_task":{"title":"Src","category":"src"}})",
                           "Src", "src"},
        SeriesFallbackCase{R"({"id":"r","title":"","source_task":{"title":"Src"}})", "", std::nullopt},
        SeriesFallbackCase{R"({"id":"r","source_task":{}})", std::nullopt, std::nullopt},
        SeriesFallbackCase{R"({"id":"r","source_task":null})", std::nullopt, std::nullopt},
        SeriesFallbackCase{R"({"id":"r"})", std::nullopt, std::nullopt},
        SeriesFallbackCase{R"({"id":"r","category":"own","source_task":{"title":"Src","category":"src"}})", "Src",
                           "own"}));

// The task and its match_score are siblings in one JSON object, so the same object is read twice,
// once for the task's fields and once for the score.
TEST(RecommendedTask, IsReadFromTheRecommendationObjectItself) {
    const auto response = TundoCoders::decode<RecommendedTasksResponse>(
        R"({"recommendations":[{"id":"t1","title":"Mow","status":"open","match_score":92},)"
        R"({"_id":"t2","urgent":true},{"task":{"id":"t3","title":"Nested"},"match_score":5}],"count":3})");
    // Stops the test here if the count is off, because the checks below index elements 0 to 2.
    ASSERT_EQ(response.recommendations->size(), 3u);
    const auto& scored = (*response.recommendations)[0];
    // The expected document is decoded from the same three keys without match_score, so equality
    // also shows that the score leaves no trace in the task.
    EXPECT_EQ(scored.task, TundoCoders::decode<TaskDocument>(R"({"id":"t1","title":"Mow","status":"open"})"));
    EXPECT_EQ(scored.matchScore, 92);
    const auto& unscored = (*response.recommendations)[1];
    EXPECT_EQ(unscored.task.id, "t2");
    EXPECT_EQ(unscored.task.urgent, true);
    EXPECT_EQ(unscored.matchScore, std::nullopt);
    // A task under a key of its own is not the recommendation's task.
    const auto& nested = (*response.recommendations)[2];
    // The outer object has no task fields of its own, so the task equals a default one, while the
    // score of 5 beside the "task" key is still read.
    EXPECT_EQ(nested.task, TaskDocument{});
    EXPECT_EQ(nested.matchScore, 5);
    EXPECT_EQ(response.count, 3);
}

// The members are called title and category, but they are filled from "name" and "category_name".
// The keys that match the member names are ignored without a fault, so a mix-up would show as
// empty members and not as an error.
TEST(TaskTemplateSummary, ReadsItsNameAndCategoryNameOnlyUnderTheServersKeys) {
    const auto fromOtherKeys =
        TundoCoders::decode<TaskTemplateSummary>(R"({"id":"a","title":"Lawn","category":"Garden"})");
    EXPECT_EQ(fromOtherKeys, TaskTemplateSummary{"a"});
    EXPECT_EQ(fromOtherKeys.isSystem, std::nullopt);

    const auto named =
        TundoCoders::decode<TaskTemplateSummary>(R"({"id":"a","name":"Lawn","category_name":"Garden","is_system":false})");
    EXPECT_EQ(named.title, "Lawn");
    EXPECT_EQ(named.category, "Garden");
    EXPECT_EQ(named.isSystem, false);
}

class MarketplaceExtrasRecordEncoding : public ::testing::TestWithParam<EncodeCase> {};

// The comparison is on the exact text, so key order, spacing and number format are all part of the
// expectation.
TEST_P(MarketplaceExtrasRecordEncoding, WritesSnakeCaseKeysAndLeavesAbsentFieldsOut) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
}

// An empty task list is written as [], unlike an unset optional, whose key is dropped. Whole
// doubles lose their fraction, so 50.0 becomes 50, while 99.5 keeps it. The records are filled by
// position, so reordering members in a record shifts the values here and may still compile. The
// first argument of encodes is the label of the case.
const EncodeCase marketplaceExtrasEncoding[] = {
    encodes("taskTitleOnly", PackageTaskItem{std::nullopt, "Mow", std::nullopt, std::nullopt}, R"({"title":"Mow"})"),
    encodes("packageBare", PackageCreateRequest{"Yard", std::nullopt, {}, 0.0, "CAD", std::nullopt, std::nullopt, false},
            R"({"name":"Yard","tasks":[],"total_price":0,"currency":"CAD","is_public":false})"),
    encodes("packageDiscount",
            PackageCreateRequest{"Yard", std::nullopt, {}, 50.0, "CAD", 10.0, std::nullopt, true},
            R"({"name":"Yard","tasks":[],"total_price":50,"currency":"CAD","discount_percent":10,"is_public":true})"),
    encodes("packageSummary", PackageSummary{"p1", "Yard", std::nullopt, 99.5},
            R"({"id":"p1","name":"Yard","total_price":99.5})"),
    encodes("seriesInOrder",
            RecurringTaskSummary{"r1", "Mow", std::nullopt, "weekly", true, std::nullopt,
                                 RecurringTaskSummary::SourceTaskSnapshot{"Mow", std::nullopt}},
            R"({"id":"r1","title":"Mow","frequency":"weekly","is_paused":true,"source_task":{"title":"Mow"}})"),
    encodes("seriesBare", RecurringTaskSummary{"r1"}, R"({"id":"r1"})"),
    encodes("helperRecommendation", RecommendedHelper{"h1", std::nullopt, std::nullopt, 4.5},
            R"({"id":"h1","rating":4.5})"),
    encodes("template", TaskTemplateSummary{"a", "Lawn", "Garden", std::nullopt, false},
            R"({"id":"a","name":"Lawn","category_name":"Garden","is_system":false})"),
    encodes("templateEnvelope", TaskTemplateEnvelope{{"a"}}, R"({"template":{"id":"a"}})"),
};
INSTANTIATE_TEST_SUITE_P(Records, MarketplaceExtrasRecordEncoding, ::testing::ValuesIn(marketplaceExtrasEncoding));

}  // namespace
}  // namespace tundo
