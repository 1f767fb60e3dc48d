#pragma once
// The helper's enhanced public profile with its working part, the body that
// updates it, the helper's roles, and the verification providers and
// insurance partners a helper chooses from. Amounts are in currency units;
// dates are kept as the server's text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// ---- Pieces the profile builder also sends ---------------------------------

struct HelperPortfolioItem {
    std::string title;
    std::optional<std::string> description;
    std::optional<std::vector<std::string>> mediaUrls;
    std::optional<std::string> completedAt;
    std::optional<std::string> taskId;
    std::optional<std::string> category;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(HelperPortfolioItem, title, description, mediaUrls, completedAt, taskId, category, createdAt)
};

// A skill with its level ("beginner", "intermediate", "expert", "master").
struct HelperAdvancedSkill {
    std::string category;
    std::string skill;
    std::string proficiency;
    std::optional<std::int64_t> yearsExperience;
    std::optional<std::vector<std::string>> certifications;

    TUNDO_RECORD(HelperAdvancedSkill, category, skill, proficiency, yearsExperience, certifications)
};

struct HelperServiceArea {
    std::string neighborhoodId;
    std::optional<double> radiusKm;
    std::optional<double> travelFee;

    TUNDO_RECORD(HelperServiceArea, neighborhoodId, radiusKm, travelFee)
};

struct HelperEquipment {
    std::string name;
    std::optional<std::string> category;
    std::optional<bool> owned;

    TUNDO_RECORD(HelperEquipment, name, category, owned)
};

struct HelperInsurance {
    std::optional<std::string> provider;
    std::optional<std::string> policyNumber;
    std::optional<double> coverageAmount;
    std::optional<std::string> expiresAt;
    std::optional<bool> verified;

    TUNDO_RECORD(HelperInsurance, provider, policyNumber, coverageAmount, expiresAt, verified)
};

// How complete the profile is; also the answer of a profile update.
struct HelperProfileCompleteness {
    std::optional<std::int64_t> score;
    std::optional<std::int64_t> maxScore;
    std::optional<double> percentage;  // 0 to 100
    std::optional<std::string> level;
    std::optional<std::vector<std::string>> missingFields;

    TUNDO_RECORD(HelperProfileCompleteness, score, maxScore, percentage, level, missingFields)
};

// ---- The rest of the profile -------------------------------------------------

struct HelperReviewSummary {
    std::optional<double> averageRating;
    std::optional<std::int64_t> totalReviews;
    std::optional<double> communication;
    std::optional<double> punctuality;
    std::optional<double> quality;
    std::optional<double> value;

    TUNDO_RECORD(HelperReviewSummary, averageRating, totalReviews, communication, punctuality, quality, value)
};

struct HelperTrustSummaryDto {
    std::optional<bool> emailVerified;
    std::optional<bool> phoneVerified;
    std::optional<bool> identityVerified;
    std::optional<std::string> backgroundCheckStatus;
    std::optional<std::int64_t> trustScore;

    TUNDO_RECORD(HelperTrustSummaryDto, emailVerified, phoneVerified, identityVerified, backgroundCheckStatus,
                 trustScore)
};

struct HelperProfileBadges {
    std::optional<bool> verified;
    std::optional<bool> pro;

    TUNDO_RECORD(HelperProfileBadges, verified, pro)
};

struct HelperProfileStats {
    std::optional<std::int64_t> totalJobs;
    std::optional<double> totalEarned;

    TUNDO_RECORD(HelperProfileStats, totalJobs, totalEarned)
};

// The rules for billing hourly work, in minutes; a rounding of 1 means none.
struct HelperBilling {
    std::optional<std::int64_t> minBillableMinutes;
    std::optional<std::int64_t> roundingMinutes;

    TUNDO_RECORD(HelperBilling, minBillableMinutes, roundingMinutes)
};

// The working part of the profile.
struct HelperProfileHelperBlock {
    std::optional<bool> availableNow;
    std::optional<std::vector<std::string>> skills;  // plain tags
    std::optional<std::vector<HelperAdvancedSkill>> advancedSkills;
    std::optional<std::vector<HelperPortfolioItem>> portfolio;
    std::optional<std::vector<HelperServiceArea>> serviceAreas;
    std::optional<std::vector<HelperEquipment>> equipment;
    std::optional<std::vector<std::string>> languages;
    std::optional<double> hourlyRate;
    std::optional<std::int64_t> responseTimeMinutes;
    std::optional<std::string> availabilityNote;
    std::optional<HelperBilling> billing;

    TUNDO_RECORD(HelperProfileHelperBlock, availableNow, skills, advancedSkills, portfolio, serviceAreas, equipment,
                 languages, hourlyRate, responseTimeMinutes, availabilityNote, billing)
};

// The whole profile; the insurance and the completeness sit beside the
// working part, not inside it.
struct HelperEnhancedProfile {
    std::optional<std::string> userId;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;
    std::optional<std::string> bio;
    std::optional<std::string> memberSince;
    std::optional<std::string> lastActive;
    std::optional<HelperProfileHelperBlock> helper;
    std::optional<HelperTrustSummaryDto> trust;
    std::optional<HelperProfileBadges> badges;
    std::optional<HelperInsurance> insurance;
    std::optional<HelperProfileStats> stats;
    std::optional<HelperReviewSummary> reviews;
    std::optional<HelperProfileCompleteness> completeness;

    TUNDO_RECORD(HelperEnhancedProfile, userId, displayName, username, photoUrl, bio, memberSince, lastActive, helper,
                 trust, badges, insurance, stats, reviews, completeness)
};

// The helper's own changes to the profile, a partial update: only present
// fields are sent. The billing rules travel flat at the top level here,
// while the profile nests them under the working part's "billing".
struct UpdateHelperProfileRequest {
    std::optional<std::string> bio;
    std::optional<std::vector<HelperPortfolioItem>> portfolio;
    std::optional<std::vector<HelperAdvancedSkill>> advancedSkills;
    std::optional<std::vector<HelperServiceArea>> serviceAreas;
    std::optional<std::vector<HelperEquipment>> equipment;
    std::optional<std::vector<std::string>> languages;
    std::optional<HelperInsurance> insurance;
    std::optional<double> hourlyRate;
    std::optional<std::int64_t> responseTimeMinutes;
    std::optional<std::string> availabilityNote;
    std::optional<std::int64_t> billingMinBillableMinutes;
    std::optional<std::int64_t> billingRoundingMinutes;

    TUNDO_RECORD(UpdateHelperProfileRequest, bio, portfolio, advancedSkills, serviceAreas, equipment, languages,
                 insurance, hourlyRate, responseTimeMinutes, availabilityNote, billingMinBillableMinutes,
                 billingRoundingMinutes)
};

// ---- Roles and verification --------------------------------------------------

// The caller's helper roles, a flag and a status each.
struct HelperRolesResponse {
    std::optional<bool> emergencyHelper;
    std::optional<std::string> emergencyHelperStatus;
    std::optional<bool> captain;
    std::optional<std::string> captainStatus;
    std::optional<bool> mentor;
    std::optional<std::string> mentorStatus;

    TUNDO_RECORD(HelperRolesResponse, emergencyHelper, emergencyHelperStatus, captain, captainStatus, mentor,
                 mentorStatus)
};

// A background-check provider and the verification types it offers.
struct VerificationProvider {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::vector<std::string>> types;

    TUNDO_RECORD(VerificationProvider, id, name, types)
};

struct InsurancePartner {
    std::optional<std::string> id;
    std::optional<std::string> name;

    TUNDO_RECORD(InsurancePartner, id, name)
};

struct VerificationProvidersResponse {
    std::optional<std::vector<VerificationProvider>> providers;
    std::optional<std::vector<InsurancePartner>> insurancePartners;

    TUNDO_RECORD(VerificationProvidersResponse, providers, insurancePartners)
};

}  // namespace tundo
