/*
 * Decodes JSON answers into user records and checks the fields, the encoded text and the exact
 * fault wording. Accepted answers go through TundoCoders::decode and, in several tests, back
 * through encode, so both directions are pinned. Refused ones go through faultOf, which yields a
 * fault text with the path of the offending value, or "ok". A further table checks the rates that
 * UserDocument works out from its nested and flat fields. The last tests apply the same decoding
 * rules to MutationStatus, which can carry a whole user. Much here rests on telling an absent
 * field from one that is present but empty, zero or false.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RecordTestSupport.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/UserRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

// One full profile is decoded, and fields that are easily confused with each other are read back
// separately. The expected values are tied to the contents of user.json, so the two must be
// changed together.
TEST(UserDocument, DecodesTheCallersProfile) {
    auto user = TundoCoders::decode<UserDocument>(fixture("user.json"));
    EXPECT_EQ(user.id, "u1");
    EXPECT_EQ(user.contact->email, "other@example.ca");  // kept apart from the user's own e-mail
    EXPECT_EQ(user.email, "amelie@example.ca");
    // The trust record says 12 and the user itself says 11. The differing numbers make a mix-up or
    // a fallback between the two fields visible.
    EXPECT_EQ(user.trust->vouchCount, 12);
    EXPECT_EQ(user.vouchCount, 11);  // neither filled from the other
    EXPECT_EQ(user.trust->avgRating, 5.0);
    EXPECT_EQ(user.availability->weeklyHours->at("Mon"), (std::vector<std::int64_t>{9, 10, 11}));
    // at() throws for a missing key, so this also proves that a day sent with no hours stays in
    // the map as an empty list instead of being dropped.
    EXPECT_TRUE(user.availability->weeklyHours->at("Sat").empty());
    EXPECT_EQ(user.availability->dateOverrides->at("2025-03-14").add, std::vector<std::int64_t>{18});
    // Comparing the optional itself with false fails when the setting is absent, which a plain
    // truth test would not notice.
    EXPECT_EQ(user.notificationSettings->communityEventReminder24h, false);
    EXPECT_EQ(user.notificationSettings->emailFrequency, "realtime");
    EXPECT_EQ(user.notificationSettings->quietStart, "7:00");
    EXPECT_EQ(user.currentLocation->coordinates, (std::vector<double>{-73.58, 45.52}));
    // Members not named in the initializer keep their defaults, so equality also requires the rest
    // of the address to be as unset as in a fresh BillingAddress.
    EXPECT_EQ(user.billingAddress, (BillingAddress{.line1 = "12 Rue Rachel"}));
    EXPECT_TRUE(roundTrips<UserDocument>(fixture("user.json")));
}

// No field of a user is required: an empty object decodes to the same value as a default-built
// record and encodes back to an empty object.
TEST(UserDocument, AnEmptyUserHasAllFieldsAbsent) {
    auto envelope = TundoCoders::decode<UserEnvelope>(R"({"user":{}})");
    EXPECT_EQ(envelope.user, UserDocument{});
    EXPECT_EQ(TundoCoders::encode(envelope.user), "{}");
    // The text decodes without a fault, yet "user_id" is not taken as another spelling of the
    // user's id.
    auto onlyUserId = TundoCoders::decode<UserDocument>(R"({"user_id":"u1"})");
    EXPECT_FALSE(onlyUserId.id);
}

// Field names are rewritten to snake case, while map keys such as "Mon" are data and pass
// unchanged. The digits in communityEventReminder24h get no underscore before them, giving
// community_event_reminder24h. The settings come out before the availability although they were
// sent after it, so the output order does not depend on the input.
TEST(UserDocument, WritesMapKeysAndSettingsKeysAsTheyMustTravel) {
    auto user = TundoCoders::decode<UserDocument>(
        R"({"availability":{"weekly_hours":{"Mon":[9]}},"notification_settings":{"communityEventReminder24h":true}})");
    EXPECT_EQ(TundoCoders::encode(user),
              R"({"notification_settings":{"community_event_reminder24h":true},"availability":{"weekly_hours":{"Mon":[9]}}})");
}

// Each case pairs a JSON text with the outcome expected from decoding it as a UserEnvelope.
class UserFaults : public testing::TestWithParam<JsonCase> {};

// One bad value deep inside the user fails the decoding of the envelope as a whole; no partly
// filled user is returned.
TEST_P(UserFaults, FailTheWholeAnswer) { EXPECT_EQ(faultOf<UserEnvelope>(GetParam().json), GetParam().outcome); }

// A missing required key is "key not found", while a null in its place is "value not found". A
// value of the wrong JSON type is a "type mismatch", but a fraction where an integer is needed,
// such as 2.5, is "data corrupted". Paths use the member names (rateHourly for rate_hourly),
// indexes from zero and map keys as sent. The "ok" rows show what is not checked: three
// coordinates, an hour of 25 and repeated hours all pass.
INSTANTIATE_TEST_SUITE_P(
    Types, UserFaults,
    testing::Values(JsonCase{"{}", "key not found at user"}, JsonCase{R"({"user":null})", "value not found at user"},
                    JsonCase{R"({"user":{"skills":["a",3]}})", "type mismatch at user.skills[1]"},
                    JsonCase{R"({"user":{"rate_hourly":"40"}})", "type mismatch at user.rateHourly"},
                    JsonCase{R"({"user":{"trust":{"vouch_count":2.5}}})", "data corrupted at user.trust.vouchCount"},
                    JsonCase{R"({"user":{"current_location":{"coordinates":["a"]}}})",
                             "type mismatch at user.currentLocation.coordinates[0]"},
                    JsonCase{R"({"user":{"current_location":{"coordinates":[1,2,3]}}})", "ok"},
                    JsonCase{R"({"user":{"availability":{"date_overrides":{"2025-03-14":{"add":[18]}}}}})",
                             "key not found at user.availability.dateOverrides.2025-03-14.remove"},
                    JsonCase{R"({"user":{"availability":{"date_overrides":{"2025-03-14":{"add":[18],"remove":null}}}}})",
                             "value not found at user.availability.dateOverrides.2025-03-14.remove"},
                    JsonCase{R"({"user":{"availability":{"weekly_hours":{"Mon":[9.5]}}}})",
                             "data corrupted at user.availability.weeklyHours.Mon[0]"},
                    JsonCase{R"({"user":{"availability":{"weekly_hours":{"Mon":[25,9,9]},"status":"on_leave"}}})", "ok"},
                    JsonCase{R"({"user":{"availability":{"max_distance":2.5}}})",
                             "data corrupted at user.availability.maxDistance"},
                    JsonCase{R"({"user":{"guarantee":{"credits_balance":1.5}}})",
                             "data corrupted at user.guarantee.creditsBalance"},
                    JsonCase{R"({"user":{"privacy_settings":{"show_email":1}}})",
                             "type mismatch at user.privacySettings.showEmail"},
                    JsonCase{R"({"user":{"notification_settings":{"new_bid":"true"}}})",
                             "type mismatch at user.notificationSettings.newBid"}));

TEST(UserLists, TellApartAbsentAndEmpty) {
    // A null list counts as absent, so the optional is empty; the next line shows that "[]" gives
    // a list that is present and has no elements.
    EXPECT_FALSE(TundoCoders::decode<UsersEnvelope>(R"({"users":null})").users);
    EXPECT_TRUE(TundoCoders::decode<HelpersEnvelope>(R"({"helpers":[]})").helpers->empty());
    // The first helper is an empty object and is accepted, so the fault names index 1, the second
    // element.
    EXPECT_EQ(faultOf<HelpersEnvelope>(R"({"helpers":[{},{"is_helper":"yes"}]})"), "type mismatch at helpers[1].isHelper");
}

// The hour lists are compared element by element, so {9, 10} and {10, 9} are different overrides
// even though they name the same hours.
TEST(DayOverride, ComparesInOrder) {
    EXPECT_NE((DayOverride{{9, 10}, {}}), (DayOverride{{10, 9}, {}}));
    // Both lists are written even when empty. Decoding requires "remove", so leaving out an empty
    // list would produce text that could not be read back.
    EXPECT_EQ(TundoCoders::encode(DayOverride{{18}, {}}), R"({"add":[18],"remove":[]})");
}

TEST(UserPrivacySettings, LeavesAbsentSettingsOut) {
    // Designated initializers must follow the declaration order of the members. The two booleans
    // differ on purpose: false is a chosen setting and must be written, while settings left unset
    // leave no key behind.
    UserPrivacySettings settings{.showFullName = true, .addressSharing = "never", .showInSearch = false};
    EXPECT_EQ(TundoCoders::encode(settings), R"({"show_full_name":true,"address_sharing":"never","show_in_search":false})");
}

// The two records differ in a single field, and there false stands against absent. Equality that
// treated the two alike would miss the change.
TEST(UserNotificationSettings, EveryFieldCounts) {
    UserNotificationSettings a, b;
    b.emailReceived = false;
    EXPECT_NE(a, b);
    EXPECT_EQ(TundoCoders::encode(b), R"({"email_received":false})");
}

// ---- Resolved rates ---------------------------------------------------------

struct RateCase {
    std::string_view json;
    // An empty optional here means that the getter must return nothing, which is a different
    // expectation from 0.
    std::optional<double> hourly, minimum, minHours;
    std::optional<bool> negotiable;
};

class ResolvedRates : public testing::TestWithParam<RateCase> {};

// Each of the four values is resolved by itself, so one user can take the hourly rate from "rates"
// and the minimum from the flat field.
TEST_P(ResolvedRates, PreferTheNestedFormFieldByField) {
    auto user = TundoCoders::decode<UserDocument>(GetParam().json);
    EXPECT_EQ(user.resolvedRateHourly(), GetParam().hourly);
    EXPECT_EQ(user.resolvedRateMinimum(), GetParam().minimum);
    EXPECT_EQ(user.resolvedMinHours(), GetParam().minHours);
    EXPECT_EQ(user.resolvedRateNegotiable(), GetParam().negotiable);
}

// A nested value wins whenever it is present, even 0 or false; a missing one falls back to its
// flat field. In the first row hourly is 0 despite the flat 50, and the minimum comes from the
// flat 100. Minimum hours are the minimum divided by the hourly rate, brought to a half hour: 100
// / 40 = 2.5, 100 / 30 = 3.33 gives 3.5, and 45 / 60 = 0.75 gives 1.0. There is no result when
// either rate is missing or negative, or when the hourly rate is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvedRates,
    testing::Values(RateCase{R"({"rates":{"hourly":0},"rate_hourly":50,"rate_minimum":100})", 0.0, 100.0, {}, {}},
                    RateCase{R"({"rates":{"minimum":80},"rate_hourly":40})", 40.0, 80.0, 2.0, {}},
                    RateCase{R"({"rate_hourly":40})", 40.0, {}, {}, {}},
                    RateCase{R"({"rates":{"negotiable":false},"rate_negotiable":true})", {}, {}, {}, false},
                    RateCase{R"({"rates":{},"rate_negotiable":true})", {}, {}, {}, true},
                    RateCase{R"({"rate_hourly":40,"rate_minimum":100})", 40.0, 100.0, 2.5, {}},
                    RateCase{R"({"rate_hourly":30,"rate_minimum":100})", 30.0, 100.0, 3.5, {}},
                    RateCase{R"({"rate_hourly":60,"rate_minimum":45})", 60.0, 45.0, 1.0, {}},
                    RateCase{R"({"rate_hourly":35,"rate_minimum":70})", 35.0, 70.0, 2.0, {}},
                    RateCase{R"({"rate_hourly":-40,"rate_minimum":100})", -40.0, 100.0, {}, {}},
                    RateCase{R"({"rate_hourly":40,"rate_minimum":-1})", 40.0, -1.0, {}, {}}));

// Resolved values are computed on demand and must not leak into the encoded user: this one
// resolves to 2.5 minimum hours, yet just the two stored rates are written.
TEST(ResolvedRates, AreNeverCoded) {
    auto user = TundoCoders::decode<UserDocument>(R"({"rate_hourly":40,"rate_minimum":100})");
    EXPECT_EQ(TundoCoders::encode(user), R"({"rate_hourly":40,"rate_minimum":100})");
    UserDocument nan;
    // NaN makes every ordered comparison false, so a guard of the form "rate <= 0" would let it
    // through to the division.
    nan.rateHourly = std::nan("");
    nan.rateMinimum = 10;
    EXPECT_FALSE(nan.resolvedMinHours());
}

// ---- Mutation status --------------------------------------------------------

TEST(MutationStatus, EveryFieldIsOptional) {
    auto empty = TundoCoders::decode<MutationStatus>("{}");
    EXPECT_EQ(empty, MutationStatus{});
    auto saved = TundoCoders::decode<MutationStatus>(R"({"saved":false,"id":"x","message":"ok"})");
    // The answer said false, and that must stay distinguishable from not having said anything.
    EXPECT_EQ(saved.saved, false);
    EXPECT_NE(saved, empty);
    // A null user is absent, whereas the empty object on the next line is a user that is present
    // with every field unset.
    EXPECT_FALSE(TundoCoders::decode<MutationStatus>(R"({"user":null})").user);
    EXPECT_EQ(TundoCoders::decode<MutationStatus>(R"({"user":{}})").user, UserDocument{});
    auto pending = TundoCoders::decode<MutationStatus>(
        R"({"status":"completion_payment_pending","payment_action":{},"booking_conflicts":{"cancelled_agreements":2}})");
    // An empty payment action still counts as sent, so the optional holds a default record.
    EXPECT_EQ(pending.paymentAction, PaymentActionResponse{});
    EXPECT_EQ(pending.bookingConflicts->cancelledAgreements, 2);
}

class MutationFaults : public testing::TestWithParam<JsonCase> {};

// The outer record accepts an empty object, but a wrongly typed member still fails all of it,
// including one inside the nested user.
TEST_P(MutationFaults, FailTheWholeAnswer) { EXPECT_EQ(faultOf<MutationStatus>(GetParam().json), GetParam().outcome); }

// When the outermost value itself is wrong the path is empty, so the expected text ends in "at "
// with its trailing space. Trimming that space would break the first two cases.
INSTANTIATE_TEST_SUITE_P(Types, MutationFaults,
                         testing::Values(JsonCase{"[]", "type mismatch at "}, JsonCase{"true", "type mismatch at "},
                                         JsonCase{R"({"user":[]})", "type mismatch at user"},
                                         JsonCase{R"({"user":{"is_helper":1}})", "type mismatch at user.isHelper"},
                                         JsonCase{R"({"payment_action":"pi_1"})", "type mismatch at paymentAction"},
                                         JsonCase{R"({"booking_conflicts":{"needs_review":"1"}})",
                                                  "type mismatch at bookingConflicts.needsReview"}));

}  // namespace
}  // namespace tundo
