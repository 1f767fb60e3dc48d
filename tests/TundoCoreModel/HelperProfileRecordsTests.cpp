#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/HelperProfileRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

class HelperProfileDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(HelperProfileDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// One piece that lacks a required field fails the whole profile.
const DecodeCase helperProfileDecodingRequiredPieces[] = {
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"portfolio":[{"title":"Deck"}]}})", "ok"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"portfolio":[{"title":"Deck"},{"description":"x"}]}})",
               "key not found at helper.portfolio[1].title"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"portfolio":[{"title":null}]}})",
               "value not found at helper.portfolio[0].title"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"portfolio":[{"title":"Deck"},3]}})",
               "type mismatch at helper.portfolio[1]"},
    DecodeCase{faultOf<HelperEnhancedProfile>,
               R"({"helper":{"advanced_skills":[{"skill":"Tiling","proficiency":"expert"}]}})",
               "key not found at helper.advancedSkills[0].category"},
    DecodeCase{faultOf<HelperEnhancedProfile>,
               R"({"helper":{"advanced_skills":[{"category":"home","proficiency":"expert"}]}})",
               "key not found at helper.advancedSkills[0].skill"},
    DecodeCase{faultOf<HelperEnhancedProfile>,
               R"({"helper":{"advanced_skills":[{"category":"home","skill":"Tiling"}]}})",
               "key not found at helper.advancedSkills[0].proficiency"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"service_areas":[{"radius_km":5}]}})",
               "key not found at helper.serviceAreas[0].neighborhoodId"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"equipment":[{"owned":true}]}})",
               "key not found at helper.equipment[0].name"}};
INSTANTIATE_TEST_SUITE_P(RequiredPieces, HelperProfileDecoding, testing::ValuesIn(helperProfileDecodingRequiredPieces));

const DecodeCase helperProfileDecodingValues[] = {
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"billing":{"min_billable_minutes":30.5}}})",
               "data corrupted at helper.billing.minBillableMinutes"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"billing":{"min_billable_minutes":"30"}}})",
               "type mismatch at helper.billing.minBillableMinutes"},
    DecodeCase{
        faultOf<HelperEnhancedProfile>,
        R"({"helper":{"advanced_skills":[{"category":"c","skill":"s","proficiency":"p","years_experience":"3"}]}})",
        "type mismatch at helper.advancedSkills[0].yearsExperience"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":{"available_now":"yes"}})",
               "type mismatch at helper.availableNow"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"insurance":{"coverage_amount":"1M"}})",
               "type mismatch at insurance.coverageAmount"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"trust":{"trust_score":72.5}})",
               "data corrupted at trust.trustScore"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"completeness":{"missing_fields":["bio",1]}})",
               "type mismatch at completeness.missingFields[1]"},
    DecodeCase{faultOf<HelperEnhancedProfile>, R"({"helper":"h1"})", "type mismatch at helper"},
    DecodeCase{faultOf<std::vector<HelperEnhancedProfile>>, R"([{"bio":"a"},{"stats":{"total_jobs":"9"}}])",
               "type mismatch at [1].stats.totalJobs"}};
INSTANTIATE_TEST_SUITE_P(Values, HelperProfileDecoding, testing::ValuesIn(helperProfileDecodingValues));

const DecodeCase helperProfileDecodingRolesAndProviders[] = {
    DecodeCase{faultOf<HelperRolesResponse>, R"({"captain":"true"})", "type mismatch at captain"},
    DecodeCase{faultOf<HelperRolesResponse>, R"({"captain":1})", "type mismatch at captain"},
    DecodeCase{faultOf<HelperRolesResponse>, R"({"captain_status":null})", "ok"},
    DecodeCase{faultOf<VerificationProvidersResponse>, R"({"providers":[{"types":["criminal",2]}]})",
               "type mismatch at providers[0].types[1]"},
    DecodeCase{faultOf<VerificationProvidersResponse>, R"({"insurance_partners":[{"name":3}]})",
               "type mismatch at insurancePartners[0].name"}};
INSTANTIATE_TEST_SUITE_P(RolesAndProviders, HelperProfileDecoding,
                         testing::ValuesIn(helperProfileDecodingRolesAndProviders));

TEST(HelperEnhancedProfile, DecodesAWholeProfile) {
    auto profile = TundoCoders::decode<HelperEnhancedProfile>(
        R"({"user_id":"h1","displayName":"Ana","member_since":"2024-03-01",)"
        R"("helper":{"available_now":true,"skills":[],"hourly_rate":45,"response_time_minutes":30,)"
        R"("advancedSkills":[{"category":"home","skill":"Tiling","proficiency":"expert","years_experience":6}],)"
        R"("portfolio":[{"title":"Deck","mediaUrls":["https://cdn/d.jpg"],"task_id":"t1"}],)"
        R"("service_areas":[{"neighborhoodId":"n1","radius_km":5,"travel_fee":10}],)"
        R"("equipment":[{"name":"Ladder","owned":true}],"billing":{"minBillableMinutes":60,"rounding_minutes":15}},)"
        R"("trust":{"email_verified":true,"background_check_status":"clear","trust_score":80},)"
        R"("badges":{"verified":true},"insurance":{"provider":"Intact","verified":false},)"
        R"("stats":{"total_jobs":12,"total_earned":1520.5},"reviews":{"average_rating":4.8,"total_reviews":9},)"
        R"("completeness":{"score":8,"max_score":10,"percentage":80,"missing_fields":["bio"]}})");
    EXPECT_EQ(profile.userId, "h1");
    EXPECT_EQ(profile.displayName, "Ana");
    const HelperProfileHelperBlock& helper = *profile.helper;
    EXPECT_EQ(helper.skills, std::vector<std::string>{});
    EXPECT_EQ(helper.hourlyRate, 45.0);
    EXPECT_EQ(helper.advancedSkills->front().yearsExperience, 6);
    EXPECT_EQ(helper.portfolio->front().mediaUrls, std::vector<std::string>{"https://cdn/d.jpg"});
    EXPECT_EQ(helper.serviceAreas->front(), (HelperServiceArea{"n1", 5.0, 10.0}));
    EXPECT_EQ(helper.equipment->front(), (HelperEquipment{"Ladder", std::nullopt, true}));
    EXPECT_EQ(helper.billing, (HelperBilling{60, 15}));
    EXPECT_EQ(profile.trust->trustScore, 80);
    EXPECT_EQ(profile.insurance->verified, false);
    EXPECT_EQ(profile.stats->totalEarned, 1520.5);
    EXPECT_EQ(profile.completeness->percentage, 80.0);
    (void)encodedRoundTrip(profile);
}

TEST(HelperEnhancedProfile, NestedPartsArePresentOnlyWhenSent) {
    EXPECT_FALSE(TundoCoders::decode<HelperEnhancedProfile>(R"({"helper":null})").helper);
    auto empty = TundoCoders::decode<HelperEnhancedProfile>(R"({"helper":{"billing":{}}})");
    ASSERT_TRUE(empty.helper);
    EXPECT_EQ(empty.helper->billing, HelperBilling{});
    EXPECT_FALSE(empty.helper->skills);
    EXPECT_EQ(TundoCoders::decode<HelperProfileCompleteness>(R"({"percentage":80})"),
              (HelperProfileCompleteness{std::nullopt, std::nullopt, 80.0, std::nullopt, std::nullopt}));
}

TEST(HelperRolesResponse, EachRoleHasItsOwnFlagAndStatus) {
    auto roles = TundoCoders::decode<HelperRolesResponse>(
        R"({"emergency_helper":true,"emergencyHelperStatus":"active","captain":false,"captain_status":"pending"})");
    EXPECT_EQ(roles.emergencyHelper, true);
    EXPECT_EQ(roles.emergencyHelperStatus, "active");
    EXPECT_EQ(roles.captain, false);
    EXPECT_EQ(roles.captainStatus, "pending");
    EXPECT_FALSE(roles.mentor || roles.mentorStatus);
    EXPECT_FALSE(TundoCoders::decode<HelperRolesResponse>(R"({"emergency_helper":true})").emergencyHelperStatus);
}

TEST(VerificationProvidersResponse, KeepsListsAndIdsAsSent) {
    auto answer = TundoCoders::decode<VerificationProvidersResponse>(
        R"({"providers":[{},{"_id":"p1","name":"Certn","types":[]}],"insurancePartners":[{"_id":"i1"}]})");
    ASSERT_EQ(answer.providers->size(), 2u);
    EXPECT_EQ(answer.providers->at(0), VerificationProvider{});
    EXPECT_EQ(answer.providers->at(1).id, "p1");
    EXPECT_EQ(answer.providers->at(1).types, std::vector<std::string>{});
    EXPECT_EQ(answer.insurancePartners->front().id, "i1");
    EXPECT_FALSE(TundoCoders::decode<VerificationProvidersResponse>(R"({"providers":[]})").insurancePartners);
}

// ---- Encoding: the pieces and the partial update ------------------------------

class HelperProfileEncoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(HelperProfileEncoding, WritesExactlyThePresentFields) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

UpdateHelperProfileRequest nothingChanged() {
    return UpdateHelperProfileRequest{std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}

UpdateHelperProfileRequest with(auto change) {
    UpdateHelperProfileRequest body = nothingChanged();
    change(body);
    return body;
}

const EncodeCase helperProfileEncodingPieces[] = {
    encodes("equipmentName", HelperEquipment{"Ladder", std::nullopt, std::nullopt}, R"({"name":"Ladder"})"),
    encodes("emptyInsurance", HelperInsurance{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
            "{}"),
    encodes("portfolioWithEmptyMedia",
            HelperPortfolioItem{"Deck", std::nullopt, std::vector<std::string>{}, std::nullopt, std::nullopt,
                                std::nullopt, std::nullopt},
            R"({"title":"Deck","media_urls":[]})"),
    encodes("skillWithoutExtras", HelperAdvancedSkill{"home", "Tiling", "intermediate", std::nullopt, std::nullopt},
            R"({"category":"home","skill":"Tiling","proficiency":"intermediate"})"),
    encodes("serviceArea", HelperServiceArea{"n1", 2.5, std::nullopt}, R"({"neighborhood_id":"n1","radius_km":2.5})"),
    encodes("billing", HelperBilling{30, 1}, R"({"min_billable_minutes":30,"rounding_minutes":1})"),
    encodes("completeness", HelperProfileCompleteness{8, 10, 80, "gold", std::vector<std::string>{"bio"}},
            R"({"score":8,"max_score":10,"percentage":80,"level":"gold","missing_fields":["bio"]})"),
    encodes("noProviders", VerificationProvidersResponse{std::nullopt, std::nullopt}, "{}"),
    encodes("emptyProviders", VerificationProvidersResponse{std::vector<VerificationProvider>{}, std::nullopt},
            R"({"providers":[]})")};
INSTANTIATE_TEST_SUITE_P(Pieces, HelperProfileEncoding, testing::ValuesIn(helperProfileEncodingPieces),
                         [](const auto& info) { return std::string(info.param.name); });

const EncodeCase helperProfileEncodingUpdate[] = {
    encodes("nothing", nothingChanged(), "{}"),
    encodes("hourlyRate", with([](auto& b) { b.hourlyRate = 42.5; }), R"({"hourly_rate":42.5})"),
    encodes("emptyPortfolio", with([](auto& b) { b.portfolio.emplace(); }), R"({"portfolio":[]})"),
    encodes("emptyInsurance", with([](auto& b) { b.insurance.emplace(); }), R"({"insurance":{}})"),
    encodes("billingRulesFlat", with([](auto& b) {
                b.billingMinBillableMinutes = 60;
                b.billingRoundingMinutes = 15;
            }),
            R"({"billing_min_billable_minutes":60,"billing_rounding_minutes":15})"),
    encodes(
        "everyList", with([](auto& b) {
            b.bio = "Handy";
            b.portfolio = {{"Deck", "Cedar", {}, "2024-06-01", {}, "outdoor", {}}};
            b.advancedSkills = {{"home", "Tiling", "master", 6, std::vector<std::string>{"RBQ"}}};
            b.serviceAreas = {{"n1", {}, 10}};
            b.equipment = {{"Ladder", "tools", true}};
            b.languages = std::vector<std::string>{"fr", "en"};
            b.responseTimeMinutes = 30;
            b.availabilityNote = "Evenings";
        }),
        R"({"bio":"Handy","portfolio":[{"title":"Deck","description":"Cedar","completed_at":"2024-06-01",)"
        R"("category":"outdoor"}],"advanced_skills":[{"category":"home","skill":"Tiling","proficiency":"master",)"
        R"("years_experience":6,"certifications":["RBQ"]}],"service_areas":[{"neighborhood_id":"n1","travel_fee":10}],)"
        R"("equipment":[{"name":"Ladder","category":"tools","owned":true}],"languages":["fr","en"],)"
        R"("response_time_minutes":30,"availability_note":"Evenings"})")};
INSTANTIATE_TEST_SUITE_P(Update, HelperProfileEncoding, testing::ValuesIn(helperProfileEncodingUpdate),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateHelperProfileRequest, ReadsTheFlatBillingRulesOnly) {
    auto flat = TundoCoders::decode<UpdateHelperProfileRequest>(R"({"billing_min_billable_minutes":60})");
    EXPECT_EQ(flat, with([](auto& b) { b.billingMinBillableMinutes = 60; }));
    auto nested = TundoCoders::decode<UpdateHelperProfileRequest>(R"({"billing":{"min_billable_minutes":60}})");
    EXPECT_EQ(nested, nothingChanged());
    auto camel = TundoCoders::decode<UpdateHelperProfileRequest>(
        R"({"advancedSkills":[{"category":"home","skill":"Tiling","proficiency":"expert"}]})");
    ASSERT_TRUE(camel.advancedSkills);
    EXPECT_EQ(camel.advancedSkills->front().skill, "Tiling");
    EXPECT_EQ(faultOf<UpdateHelperProfileRequest>(R"({"portfolio":[{"description":"x"}]})"),
              "key not found at portfolio[0].title");
}

class HelperProfileComparing : public testing::TestWithParam<CompareCase> {};

TEST_P(HelperProfileComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

const CompareCase helperProfileComparingPairs[] = {
    CompareCase{comparisonOf<HelperProfileHelperBlock>, R"({"skills":[]})", R"({})", "different"},
    CompareCase{comparisonOf<HelperProfileHelperBlock>, R"({"service_areas":[{"neighborhood_id":"n","radius_km":5}]})",
                R"({"serviceAreas":[{"neighborhoodId":"n","radiusKm":5.0}]})", "equal"},
    CompareCase{comparisonOf<UpdateHelperProfileRequest>, R"({"portfolio":[]})", R"({})", "different"},
    CompareCase{comparisonOf<HelperRolesResponse>, R"({"captain":false})", R"({})", "different"},
    CompareCase{comparisonOf<VerificationProvidersResponse>, R"({"insurance_partners":[]})", R"({})", "different"}};
INSTANTIATE_TEST_SUITE_P(Pairs, HelperProfileComparing, testing::ValuesIn(helperProfileComparingPairs));

}  // namespace
}  // namespace tundo
