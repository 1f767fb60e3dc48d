// The transfer records declared beside the account API clients: two-factor,
// notification, push registration and helper category records.
#include <gtest/gtest.h>

#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoNotificationsApi.h"
#include "TundoCoreNetwork/TundoPushApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "tests/TundoCoreModel/RecordCases.h"

namespace tundo {
namespace {

using namespace record_cases;

// One suite serves every record type, because a case carries its own decoding function, such as
// faultOf<TwoFactorStatusResponse>, next to the JSON and the expected outcome.
class AccountApiRecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

// Decoding is all or nothing: one bad element in a list is reported as the fault of the entire
// answer, not skipped.
TEST_P(AccountApiRecordDecoding, DecodesOrFailsTheWholeAnswer) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// The outcome is "ok" or the kind of fault with its path. A missing key, a null and a wrong type
// are told apart for a required field like enabled. Paths use the camel case field name even when
// the JSON key was snake case, so a bad "recovery_codes_remaining" is reported at
// recoveryCodesRemaining. Indexes start at zero: in ["a",3] the fault is at recoveryCodes[1].
// Unknown keys such as "extra" are ignored.
const DecodeCase twoFactorDecoding[] = {
    {faultOf<TwoFactorStatusResponse>, R"({"enabled":true})", "ok"},
    {faultOf<TwoFactorStatusResponse>, R"({"enabled":false,"recovery_codes_remaining":3,"globally_disabled":false})",
     "ok"},
    {faultOf<TwoFactorStatusResponse>, R"({"enabled":true,"recoveryCodesRemaining":3,"extra":[1]})", "ok"},
    {faultOf<TwoFactorStatusResponse>, "{}", "key not found at enabled"},
    {faultOf<TwoFactorStatusResponse>, R"({"enabled":null})", "value not found at enabled"},
    {faultOf<TwoFactorStatusResponse>, R"({"enabled":1})", "type mismatch at enabled"},
    {faultOf<TwoFactorStatusResponse>, R"({"enabled":"true"})", "type mismatch at enabled"},
    {faultOf<TwoFactorStatusResponse>, R"({"enabled":true,"recovery_codes_remaining":"3"})",
     "type mismatch at recoveryCodesRemaining"},
    {faultOf<TwoFactorSetupResponse>, R"({"secret":"JBSWY3DP","otpauth_url":"otpauth://totp/T:a?secret=JBSWY3DP"})",
     "ok"},
    {faultOf<TwoFactorSetupResponse>, R"({"secret":"S","otpauthUrl":"otpauth://x","issuer":null})", "ok"},
    {faultOf<TwoFactorSetupResponse>, R"({"secret":"S"})", "key not found at otpauthUrl"},
    {faultOf<TwoFactorSetupResponse>, R"({"secret":7,"otpauth_url":"u"})", "type mismatch at secret"},
    {faultOf<TwoFactorEnabledResponse>, "{}", "ok"},
    {faultOf<TwoFactorEnabledResponse>, R"({"recovery_codes":["a","b"],"recovery_codes_remaining":2})", "ok"},
    {faultOf<TwoFactorEnabledResponse>, R"({"recovery_codes":["a",3]})", "type mismatch at recoveryCodes[1]"},
    {faultOf<TwoFactorEnabledResponse>, R"({"recovery_codes":["a",null]})", "value not found at recoveryCodes[1]"},
};
// The prefix keeps the tables apart within the shared suite. Cases are numbered by position, so
// inserting a row in the middle shifts the test names after it.
INSTANTIATE_TEST_SUITE_P(TwoFactor, AccountApiRecordDecoding, ::testing::ValuesIn(twoFactorDecoding));

// An entry may carry its id as "_id" or "id", but one of them is required, so the second entry
// without either fails at notifications[1].id. A count of 2.5 is a number but not a whole one,
// hence "data corrupted" and not "type mismatch".
const DecodeCase notificationDecoding[] = {
    {faultOf<NotificationsListEnvelope>, R"({"notifications":[]})", "ok"},
    {faultOf<NotificationsListEnvelope>, R"({"notifications":[{"_id":"n1"},{"id":"n2","read":null}],"total":2})",
     "ok"},
    {faultOf<NotificationsListEnvelope>, R"({"notifications":[{"id":"n1"},{"title":"no id"}]})",
     "key not found at notifications[1].id"},
    {faultOf<NotificationsListEnvelope>, R"({"total":0})", "key not found at notifications"},
    {faultOf<NotificationsListEnvelope>, R"({"notifications":[{"id":"n1","read":"yes"}]})",
     "type mismatch at notifications[0].read"},
    {faultOf<UnreadCountEnvelope>, R"({"unread_count":3})", "ok"},
    {faultOf<UnreadCountEnvelope>, "{}", "key not found at unreadCount"},
    {faultOf<UnreadCountEnvelope>, R"({"unread_count":2.5})", "data corrupted at unreadCount"},
};
INSTANTIATE_TEST_SUITE_P(Notifications, AccountApiRecordDecoding, ::testing::ValuesIn(notificationDecoding));

// Every field here is optional, down to a category with no keys at all, but a value that is
// present must still have the right type.
const DecodeCase helperCategoryDecoding[] = {
    {faultOf<HelperCategoriesEnvelope>, "{}", "ok"},
    {faultOf<HelperCategoriesEnvelope>, R"({"categories":[{}]})", "ok"},
    {faultOf<HelperCategoriesEnvelope>, R"({"categories":[]})", "ok"},
    {faultOf<HelperCategoriesEnvelope>, R"({"categories":null})", "ok"},
    {faultOf<HelperCategoriesEnvelope>, R"({"categories":{}})", "type mismatch at categories"},
    {faultOf<HelperCategoriesEnvelope>, R"({"categories":[{"slug":"garden","active":"true"}]})",
     "type mismatch at categories[0].active"},
    {faultOf<HelperCategoriesEnvelope>, R"({"categories":[{"name":5}]})", "type mismatch at categories[0].name"},
};
INSTANTIATE_TEST_SUITE_P(HelperCategories, AccountApiRecordDecoding, ::testing::ValuesIn(helperCategoryDecoding));

TEST(NotificationSummary, ReadsTheIdFromEitherKeyAndKeepsReadInThreeStates) {
    const auto list = TundoCoders::decode<NotificationsListEnvelope>(
        R"({"notifications":[{"_id":"n1","read":null,"action_url":"tundo://tasks/t1","created_at":"2025-05-01T10:00:00Z"},)"
        R"({"id":"n2","read":false}]})");
    // Asserts instead of expecting, because the lines below index both elements and would read out
    // of range on a shorter list.
    ASSERT_EQ(list.notifications.size(), 2u);
    EXPECT_EQ(list.notifications[0].id, "n1");
    // A null flag reads as absent, the same as a missing key, and neither turns into false.
    EXPECT_EQ(list.notifications[0].read, std::nullopt);
    EXPECT_EQ(list.notifications[0].actionUrl, "tundo://tasks/t1");
    EXPECT_EQ(list.notifications[0].createdAt, "2025-05-01T10:00:00Z");
    EXPECT_EQ(list.notifications[1].read, false);
    EXPECT_EQ(list.total, std::nullopt);
    EXPECT_EQ(comparisonOf<NotificationSummary>(R"({"id":"n"})", R"({"id":"n","read":false})"), "different");
}

TEST(HelperCategoryDocument, ReadsItsFieldsAndTellsAnAbsentFlagFromFalse) {
    const auto category = TundoCoders::decode<HelperCategoryDocument>(
        R"({"_id":"c1","name":"Gardening","slug":"garden","parent_id":null,"icon":"leaf","color":"#2a2"})");
    EXPECT_EQ(category.id, "c1");
    // An explicit null parent gives no value, just like a missing key.
    EXPECT_EQ(category.parentId, std::nullopt);
    EXPECT_EQ(category.slug, "garden");
    EXPECT_EQ(comparisonOf<HelperCategoryDocument>(R"({"slug":"a"})", R"({"slug":"a","active":false})"),
              "different");
    // Which spelling of a key was used leaves no trace in the record, so both forms compare equal.
    EXPECT_EQ(comparisonOf<HelperCategoryDocument>(R"({"_id":"a"})", R"({"id":"a"})"), "equal");
    EXPECT_EQ(TundoCoders::decode<HelperCategoryDocument>(R"({"parentId":"p1"})").parentId, "p1");
    EXPECT_EQ(comparisonOf<HelperCategoryDocument>(R"({"parentId":"p1"})", R"({"parent_id":"p1"})"), "equal");
    // A missing list stays absent and does not become an empty one.
    EXPECT_EQ(TundoCoders::decode<HelperCategoriesEnvelope>("{}").categories, std::nullopt);
}

class AccountApiRecordEncoding : public ::testing::TestWithParam<EncodeCase> {};

// Covers the opposite direction: reading accepts several spellings of a key, writing uses a single
// one.
TEST_P(AccountApiRecordEncoding, WritesSnakeCaseKeysAndLeavesAbsentFieldsOut) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
}

// The records are filled by position, so field order matters: TwoFactorVerifyRequest starts with
// the code, TwoFactorProofRequest with the password. An empty string is written as "", while
// std::nullopt drops the key, so MarkAllReadRequest{std::nullopt} gives {}. A category's id is
// written as "id", never as "_id".
const EncodeCase accountApiEncoding[] = {
    encodes("verify", TwoFactorVerifyRequest{"123456", "pw"}, R"({"code":"123456","password":"pw"})"),
    encodes("proof", TwoFactorProofRequest{"pw", "123456"}, R"({"password":"pw","code":"123456"})"),
    encodes("emptyProof", TwoFactorProofRequest{"", ""}, R"({"password":"","code":""})"),
    encodes("status", TwoFactorStatusResponse{true, 2, std::nullopt},
            R"({"enabled":true,"recovery_codes_remaining":2})"),
    encodes("markAll", MarkAllReadRequest{std::nullopt}, "{}"),
    encodes("markSome", MarkAllReadRequest{std::vector<std::string>{"n1"}}, R"({"notification_ids":["n1"]})"),
    encodes("tokenOnly", RegisterPushTokenRequest{"0a1b", "ios", std::nullopt, std::nullopt, std::nullopt},
            R"({"token":"0a1b","device_type":"ios"})"),
    encodes("fullToken", RegisterPushTokenRequest{"0a1b", "ios", "ID-1", "Phone", "1.0"},
            R"({"token":"0a1b","device_type":"ios","device_id":"ID-1","device_name":"Phone","app_version":"1.0"})"),
    encodes("category",
            HelperCategoryDocument{"c1", "Gardening", "garden", std::nullopt, "p1", std::nullopt, std::nullopt, true},
            R"({"id":"c1","name":"Gardening","slug":"garden","parent_id":"p1","active":true})"),
};
INSTANTIATE_TEST_SUITE_P(Bodies, AccountApiRecordEncoding, ::testing::ValuesIn(accountApiEncoding));

}  // namespace
}  // namespace tundo
