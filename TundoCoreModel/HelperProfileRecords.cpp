/*
 * Defines the helper profile, role and verification records declared in the header.
 */
#include "TundoCoreModel/HelperProfileRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

// Nested records are listed by name beside their containers, as HelperBilling is beside
// HelperProfileHelperBlock.
TUNDO_DEFINE_RECORDS(HelperPortfolioItem, HelperAdvancedSkill, HelperServiceArea, HelperEquipment, HelperInsurance,
                     HelperProfileCompleteness, HelperReviewSummary, HelperTrustSummaryDto, HelperProfileBadges,
                     HelperProfileStats, HelperBilling, HelperProfileHelperBlock, HelperEnhancedProfile,
                     UpdateHelperProfileRequest, HelperRolesResponse, VerificationProvider, InsurancePartner,
                     VerificationProvidersResponse)

}  // namespace tundo
