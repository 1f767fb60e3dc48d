// Offers, task requests, helper cards, bundle suggestions and saved searches.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/OfferRecords.h"
#include "TundoCoreModel/SavedSearchRecords.h"
#include "TundoCoreModel/TaskRequestRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

// ---- Offers -----------------------------------------------------------------

TEST(OfferDocument, AnEmptyProposalDiffersFromNone) {
    // The sender can include a proposal with nothing in it, and that must not collapse into no
    // proposal at all.
    auto empty = TundoCoders::decode<OfferDocument>(R"({"id":"o1","proposal":{}})");
    auto none = TundoCoders::decode<OfferDocument>(R"({"id":"o1"})");
    // Must be fatal, because the next line dereferences the proposal.
    ASSERT_TRUE(empty.proposal);
    EXPECT_FALSE(empty.proposal->comp);
    EXPECT_NE(empty, none);
    // The hash has to take in whether the proposal is present, since the empty one has no field
    // values to tell the two records apart.
    EXPECT_NE(hashValue(empty), hashValue(none));
}

// Equality covers the whole record: a status change makes two offers unequal even though they
// share an id. Code that wants to know whether two records are the same offer has to compare ids.
TEST(OfferDocument, SameIdentityDifferentRecords) {
    auto pending = TundoCoders::decode<OfferDocument>(R"({"_id":"o1","status":"pending"})");
    auto accepted = TundoCoders::decode<OfferDocument>(R"({"_id":"o1","status":"accepted"})");
    EXPECT_EQ(pending.id, accepted.id);
    EXPECT_NE(pending, accepted);
}

// Follows one fully populated offer down through its nested records, then checks how the list as a
// whole behaves on null and on a bad element.
TEST(OffersEnvelope, DecodesAnInboxAndFailsOnOneBadOffer) {
    auto inbox = TundoCoders::decode<OffersEnvelope>(
        R"({"offers":[{"_id":"o1","task_id":"t1","from_user_id":"u1","to_user_id":"u2","status":"countered",)"
        R"("proposal":{"comp":{"mode":"fixed","amount":55,"currency":"CAD"}},"task":{"id":"t1","title":"Lawn","urgent":true},)"
        R"("requester":{"id":"u1"},"helper":{"id":"u2"},"task_title":"Lawn","other_user_name":"Kim"}]})");
    // Fatal on a wrong size, because the lines below call front(), which is undefined on an empty
    // list.
    ASSERT_EQ(inbox.offers->size(), 1u);
    EXPECT_EQ(inbox.offers->front().proposal->comp->amount, 55.0);
    EXPECT_EQ(inbox.offers->front().task->urgent, true);
    EXPECT_EQ(faultOf<OffersEnvelope>(R"({"offers":null})"), "ok");
    // The first offer is an empty object and decodes, since its fields are optional; the numeric
    // status in the second then fails the complete inbox, giving index 1 in the path.
    EXPECT_EQ(faultOf<OffersEnvelope>(R"({"offers":[{},{"status":3}]})"), "type mismatch at offers[1].status");
}

TEST(OfferBodies, EncodeOnlyWhatIsPresent) {
    EXPECT_EQ(TundoCoders::encode(CreateOfferRequest{}), "{}");
    // A default TaskComp is still a present one, so it is written as an empty object. Compare the
    // line above, where an offer request with nothing set yields no keys.
    BuyerOfferCreateRequest buyer{.helperId = "h1", .comp = TaskComp{}};
    EXPECT_EQ(TundoCoders::encode(buyer), R"({"helper_id":"h1","comp":{}})");
    // Both fields of the buyer's body are required, but they fail differently: a missing key is
    // "key not found", and an explicit null is "value not found".
    EXPECT_EQ(faultOf<BuyerOfferCreateRequest>(R"({"comp":{}})"), "key not found at helperId");
    EXPECT_EQ(faultOf<BuyerOfferCreateRequest>(R"({"helper_id":"h","comp":null})"), "value not found at comp");
}

// ---- Task requests ----------------------------------------------------------

TEST(TaskRequestDocument, EmptyObjectsDecodeAndEncodeBack) {
    // An empty object must survive the cycle without gaining nulls or default values.
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<TaskRequestDocument>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<TaskSummaryInRequest>("{}")), "{}");
    auto withEmptyTask = TundoCoders::decode<TaskRequestDocument>(R"({"task":{}})");
    EXPECT_NE(withEmptyTask, TaskRequestDocument{});
    // Status text is kept exactly as sent, capital letter included, so callers that compare it
    // must allow for case.
    EXPECT_EQ(TundoCoders::decode<TaskRequestDocument>(R"({"status":"Pending"})").status, "Pending");
}

// Takes JsonCase, which needs no helper in its rows because the test body below fixes the record
// type.
class RequestLists : public testing::TestWithParam<JsonCase> {};

TEST_P(RequestLists, FailAsAWhole) { EXPECT_EQ(faultOf<MyRequestsEnvelope>(GetParam().json), GetParam().outcome); }

// A missing, null or empty list is acceptable, but a wrong type at any tested depth rejects the
// whole envelope. The path grows with the nesting, so a boolean amount is located as
// requests[0].task.comp.amount.
INSTANTIATE_TEST_SUITE_P(
    Lists, RequestLists,
    testing::Values(JsonCase{"{}", "ok"}, JsonCase{R"({"requests":null})", "ok"}, JsonCase{R"({"requests":[]})", "ok"},
                    JsonCase{R"({"requests":[{"requested_amount":"60"}]})", "type mismatch at requests[0].requestedAmount"},
                    JsonCase{R"({"requests":[{"helper":[]}]})", "type mismatch at requests[0].helper"},
                    JsonCase{R"({"requests":[{"task":{"comp":{"amount":true}}}]})",
                             "type mismatch at requests[0].task.comp.amount"}));

// ---- Helper cards and bundle suggestions ------------------------------------

TEST(HelperDetailEnvelope, NeedsItsHelper) {
    // The helper itself is mandatory although its own fields are not: leaving it out or sending
    // null fails, while an empty object is enough.
    EXPECT_EQ(faultOf<HelperDetailEnvelope>("{}"), "key not found at helper");
    EXPECT_EQ(faultOf<HelperDetailEnvelope>(R"({"helper":null})"), "value not found at helper");
    EXPECT_EQ(TundoCoders::decode<HelperDetailEnvelope>(R"({"helper":{}})").helper, HelperDocument{});
    // The required member is written even when nothing in it is set, so a default envelope gives
    // text that decodes again, unlike a bare empty object.
    EXPECT_EQ(TundoCoders::encode(HelperDetailEnvelope{}), R"({"helper":{}})");
    EXPECT_EQ(faultOf<HelperDetailEnvelope>(R"({"helper":{"completed_jobs":"4"}})"), "type mismatch at helper.completedJobs");
    // Lists of plain strings are checked element by element too; the number at index 1 spoils the
    // otherwise valid skills.
    EXPECT_EQ(faultOf<HelperDetailEnvelope>(R"({"helper":{"skills":["a",1]}})"), "type mismatch at helper.skills[1]");
}

// The count of 4 arrives with a single suggestion, and both must be kept as sent; count is not
// derived from the length of the list.
TEST(BundleSuggestionsEnvelope, KeepsTheServersCount) {
    auto s = TundoCoders::decode<BundleSuggestionsEnvelope>(
        R"({"suggestions":[{"id":"t2","title":"Rake","posted_by":{"display_name":"Jo"}}],"count":4,"category":"yard"})");
    EXPECT_EQ(s.count, 4);
    EXPECT_EQ(s.suggestions->size(), 1u);
    EXPECT_EQ(s.suggestions->front().postedBy->displayName, "Jo");
    EXPECT_EQ(TundoCoders::decode<BundleSuggestionsEnvelope>("{}"), BundleSuggestionsEnvelope{});
    EXPECT_EQ(faultOf<BundleSuggestionsEnvelope>(R"({"suggestions":[{"posted_by":"u1"}]})"),
              "type mismatch at suggestions[0].postedBy");
    EXPECT_TRUE(roundTrips<BundleSuggestionsEnvelope>(R"({"suggestions":[],"message":"none nearby"})"));
}

// ---- Saved searches ---------------------------------------------------------

TEST(SavedSearchesEnvelope, TravelsUnderSavedSearches) {
    // The list is called searches in C++ but saved_searches in JSON, so here the key does not
    // follow from the field name.
    auto found = TundoCoders::decode<SavedSearchesEnvelope>(R"({"saved_searches":[{"id":"s1","params":{}}]})");
    ASSERT_EQ(found.searches->size(), 1u);
    // Holds only if params is present and empty; a params field that had been dropped would not
    // compare equal to a default value.
    EXPECT_EQ(found.searches->front().params, SavedSearchParams{});
    // The C++ name is not accepted as an alternative key: it is ignored without a fault, and the
    // list stays absent.
    EXPECT_FALSE(TundoCoders::decode<SavedSearchesEnvelope>(R"({"searches":[{"id":"s1"}]})").searches);
    EXPECT_TRUE(TundoCoders::decode<SavedSearchesEnvelope>(R"({"saved_searches":[]})").searches->empty());
    EXPECT_EQ(TundoCoders::encode(found), R"({"saved_searches":[{"id":"s1","params":{}}]})");
    // Null clears params to absent, in contrast to the empty object above, which keeps it present.
    EXPECT_FALSE(TundoCoders::decode<SavedSearchDocument>(R"({"params":null})").params);
}

// The filter is a nested struct in C++, but its fields are written at the top level of the body,
// between search_type and the alert settings. With an empty filter there is therefore neither a
// params key nor an empty object.
TEST(CreateSavedSearchRequest, WritesTheFilterFlat) {
    CreateSavedSearchRequest bare{.name = "Gardening", .searchType = "tasks", .params = {}};
    EXPECT_EQ(TundoCoders::encode(bare), R"({"name":"Gardening","search_type":"tasks"})");
    // Sets urgentOnly to false to show that a false value is still written. The budgets show
    // number formatting: 20 comes out without a decimal point, and 80.5 keeps its fraction.
    CreateSavedSearchRequest full{.name = "Gardening",
                                  .searchType = "tasks",
                                  .params = {.query = "hedge", .neighborhoodId = "n1", .categoryId = "c1",
                                             .minBudget = 20, .maxBudget = 80.5, .urgentOnly = false},
                                  .alertEnabled = true,
                                  .alertFrequency = "daily"};
    EXPECT_EQ(TundoCoders::encode(full),
              R"({"name":"Gardening","search_type":"tasks","query":"hedge","neighborhood_id":"n1","category_id":"c1",)"
              R"("min_budget":20,"max_budget":80.5,"urgent_only":false,"alert_enabled":true,"alert_frequency":"daily"})");
    // Copies the full request and alters one field inside the filter, so equality and hash are
    // both shown to reach into the nested struct.
    CreateSavedSearchRequest other = full;
    other.params.query = "lawn";
    EXPECT_NE(full, other);
    EXPECT_NE(hashValue(full), hashValue(other));
}

// Switching alerts off has to send an explicit false; if false were treated as unset, the body
// would be empty and the change would be lost.
TEST(UpdateSavedSearchRequest, NamesOnlyWhatChanges) {
    EXPECT_EQ(TundoCoders::encode(UpdateSavedSearchRequest{.alertEnabled = false}), R"({"alert_enabled":false})");
}

}  // namespace
}  // namespace tundo
