// Authentication bodies and answers, account request bodies, sessions,
// sign-in history and connected apps.
#include <gtest/gtest.h>

#include "RecordTestSupport.h"
#include "TundoCoreModel/AccountRecords.h"
#include "TundoCoreModel/AuthRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

// The encoded strings fix the wire names and their order, and show that a slash is not escaped. On
// decoding, a missing key and a null are separate faults: the first gives "key not found", the
// second "value not found".
TEST(AuthBodies, EncodeTheirFieldsAndNeedThemToDecode) {
    EXPECT_EQ(TundoCoders::encode(LoginRequest{"amelie", "pw/1"}), R"({"username":"amelie","password":"pw/1"})");
    EXPECT_EQ(TundoCoders::encode(LoginTwoFactorRequest{"ch", "123456"}), R"({"challenge":"ch","code":"123456"})");
    EXPECT_EQ(faultOf<LoginRequest>(R"({"username":"a"})"), "key not found at password");
    EXPECT_EQ(faultOf<LoginTwoFactorRequest>(R"({"challenge":"c","code":null})"), "value not found at code");
    EXPECT_EQ(faultOf<PasswordResetRequest>("{}"), "key not found at username");
    EXPECT_EQ(faultOf<PasswordResetConfirmRequest>(R"({"token":"t"})"), "key not found at password");
}

TEST(RegisterRequest, LeavesOutTheAbsentOptionalsAndAlwaysWritesIsHelper) {
    // Every optional after the currency is nullopt, while isHelper is a plain bool that is false.
    RegisterRequest body{.email = "a@b.ca", .password = "p", .username = "u", .firstName = "F", .lastName = "L",
                         .city = "Montréal", .region = "QC", .preferredCurrency = "CAD", .country = std::nullopt,
                         .homeNeighborhoodId = std::nullopt, .referralCode = std::nullopt, .isHelper = false,
                         .hourlyRate = std::nullopt};
    // An absent optional leaves no key behind, not even a null. False is a value like any other,
    // so is_helper is written.
    EXPECT_EQ(TundoCoders::encode(body),
              R"({"email":"a@b.ca","password":"p","username":"u","first_name":"F","last_name":"L","city":"Montréal",)"
              R"("region":"QC","preferred_currency":"CAD","is_helper":false})");
    body.hourlyRate = 42.5;
    body.referralCode = "FRIEND";
    // Decoding what was encoded must give an equal record, now with two of the optionals set and
    // the others still absent.
    EXPECT_EQ(TundoCoders::decode<RegisterRequest>(TundoCoders::encode(body)), body);
}

// A record equal to a default-built one means that no field of these answers is required. Only the
// current user insists on its id.
TEST(AuthAnswers, DecodeFromEmptyObjectsExceptTheCurrentUser) {
    EXPECT_EQ(TundoCoders::decode<AuthSessionSummary>("{}"), AuthSessionSummary{});
    EXPECT_EQ(TundoCoders::decode<LogoutStatus>("{}"), LogoutStatus{});
    EXPECT_EQ(TundoCoders::decode<ResetPasswordStatus>("{}"), ResetPasswordStatus{});
    EXPECT_EQ(TundoCoders::decode<VerifyEmailStatus>("{}"), VerifyEmailStatus{});
    // Faults name the member, userId, although the key in the JSON is user_id.
    EXPECT_EQ(faultOf<AuthCurrentUser>("{}"), "key not found at userId");
    EXPECT_EQ(faultOf<AuthCurrentUser>(R"({"user_id":null})"), "value not found at userId");
    EXPECT_EQ(TundoCoders::decode<AuthCurrentUser>(R"({"user_id":"u1"})").userId, "u1");
    auto session = TundoCoders::decode<AuthSessionSummary>(
        R"({"user_id":"u1","two_factor_required":true,"two_factor_challenge":"c","expires_in_seconds":3600})");
    EXPECT_EQ(session.expiresInSeconds, 3600);
    // The number has a fraction and the field is a whole number. That is reported as corrupted
    // data, not as a type mismatch, and the value is not rounded.
    EXPECT_EQ(faultOf<AuthSessionSummary>(R"({"expires_in_seconds":3600.5})"), "data corrupted at expiresInSeconds");
}

TEST(AccountBodies, WriteExactlyWhatIsSet) {
    // With nothing set the body is an empty object, so an update touches only the fields it names.
    EXPECT_EQ(TundoCoders::encode(ReauthRequest{}), "{}");
    ProfileUpdateRequest bio;
    bio.bio = "Hi";
    EXPECT_EQ(TundoCoders::encode(bio), R"({"bio":"Hi"})");
    // An empty state is still a set value and is written as "", unlike an absent one, which would
    // have no key.
    EXPECT_EQ(TundoCoders::encode(BillingAddressRequest{.line1 = "1", .city = "c", .state = "", .postalCode = "H2X",
                                                        .country = "CA"}),
              R"({"line1":"1","city":"c","state":"","postal_code":"H2X","country":"CA"})");
    EXPECT_EQ(TundoCoders::encode(SavedHelperNoteRequest{""}), R"({"note":""})");
    // An empty list and false both count as set. Were they dropped, a user could not clear all
    // skills or turn negotiation off.
    SkillsUpdateRequest skills{.skills = std::vector<std::string>{}, .rateNegotiable = false};
    EXPECT_EQ(TundoCoders::encode(skills), R"({"skills":[],"rate_negotiable":false})");
    EXPECT_EQ(TundoCoders::encode(PaymentPrefsRequest{.autoPay = false}), R"({"auto_pay":false})");
    EXPECT_EQ(TundoCoders::encode(ActiveNeighborhoodRequest{"n1"}), R"({"neighborhood_id":"n1"})");
    EXPECT_EQ(TundoCoders::encode(HelperListingLocationRequest{.helperCity = "Laval"}), R"({"helper_city":"Laval"})");
    EXPECT_EQ(TundoCoders::encode(SavedHelperMutation{"h1"}), R"({"helper_id":"h1"})");
    EXPECT_EQ(TundoCoders::encode(ChangeEmailRequest{"pw", "n@e.ca"}), R"({"current_password":"pw","new_email":"n@e.ca"})");
}

TEST(AvailabilityUpdateRequest, CarriesTheAvailabilityKeys) {
    // Covers the nested shapes: hours by weekday, with an empty Tuesday kept, and an override by
    // date. In the override {{18}, {9}} the first list is the hours to add and the second the
    // hours to remove.
    AvailabilityUpdateRequest body{.status = "available",
                                   .weeklyHours = std::map<std::string, std::vector<std::int64_t>>{{"Mon", {9, 10}}, {"Tue", {}}},
                                   .dateOverrides = std::map<std::string, DayOverride>{{"2025-03-14", {{18}, {9}}}},
                                   .timezone = "America/Toronto",
                                   .maxDistance = 10,
                                   .neighborhoods = std::vector<std::string>{},
                                   .responseTime = "asap",
                                   .instantBook = false};
    EXPECT_EQ(TundoCoders::encode(body),
              R"({"status":"available","weekly_hours":{"Mon":[9,10],"Tue":[]},"date_overrides":{"2025-03-14":{"add":[18],"remove":[9]}},)"
              R"("timezone":"America/Toronto","max_distance":10,"neighborhoods":[],"response_time":"asap","instant_book":false})");
    EXPECT_EQ(TundoCoders::decode<AvailabilityUpdateRequest>(TundoCoders::encode(body)), body);
    // The status is required even when other fields are there; the hours alone don't make a valid
    // update.
    EXPECT_EQ(faultOf<AvailabilityUpdateRequest>(R"({"weekly_hours":{}})"), "key not found at status");
    EXPECT_EQ(faultOf<ChangePasswordRequest>(R"({"current_password":"a"})"), "key not found at newPassword");
}

// Runs one JSON text through the three list envelopes and compares their results in one line.
class SecurityLists : public testing::TestWithParam<JsonCase> {};

TEST_P(SecurityLists, DecodeAsTheyCome) {
    std::string_view json = GetParam().json;
    // Each envelope looks only for its own key in the shared object and passes over the others, so
    // a single text can test all three. The order here must match the order in the expected
    // outcomes.
    std::string outcome = faultOf<SessionsEnvelope>(json) + " | " + faultOf<LoginHistoryEnvelope>(json) + " | " +
                          faultOf<ConnectedAppsEnvelope>(json);
    EXPECT_EQ(outcome, GetParam().outcome);
}

// In the second case "not a time" passes, so connected_at isn't checked as a time on decoding. In
// the third, neither "yes" nor 1 is taken for a bool. The fault path counts list items from zero:
// "read" is fine at permissions[0], and the number 2 fails at permissions[1].
INSTANTIATE_TEST_SUITE_P(
    Lists, SecurityLists,
    testing::Values(JsonCase{"{}", "ok | ok | ok"},
                    JsonCase{R"({"sessions":[{"device":"iPhone"}],"login_history":[{"success":true,"failure_reason":"x"}],)"
                             R"("connected_apps":[{"permissions":["read"],"connected_at":"not a time"}]})",
                             "ok | ok | ok"},
                    JsonCase{R"({"sessions":[{"is_current":"yes"}],"login_history":[{"success":1}],)"
                             R"("connected_apps":[{"permissions":["read",2]}]})",
                             "type mismatch at sessions[0].isCurrent | type mismatch at loginHistory[0].success | "
                             "type mismatch at connectedApps[0].permissions[1]"}));

// An empty list and a missing one must stay distinct: the first says there are no sessions, the
// second that the answer said nothing about them.
TEST(SecurityLists, AnEmptyListIsPresent) {
    auto sessions = TundoCoders::decode<SessionsEnvelope>(R"({"sessions":[]})");
    ASSERT_TRUE(sessions.sessions);
    EXPECT_NE(sessions, SessionsEnvelope{});
    auto history = TundoCoders::decode<LoginHistoryEnvelope>(R"({"login_history":[{"ip_address":"::1"}]})");
    // A history entry with a single field decodes, so the rest of the entry is optional.
    EXPECT_EQ(history.loginHistory->front().ipAddress, "::1");
}

}  // namespace
}  // namespace tundo
