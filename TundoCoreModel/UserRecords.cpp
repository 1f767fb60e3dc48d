/*
 * Instantiates the record definitions for users and resolves a user's rates from the nested and
 * flat forms. The minimum hours build on the resolved rates, so they can combine a nested rate
 * with a flat one.
 */
#include "TundoCoreModel/UserRecords.h"

#include <cmath>

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(UserLocalContext, GeoPoint, BillingAddress, UserContact, UserTrustSummary, DayOverride,
                     UserAvailability, UserRates, UserVerification, UserPaymentPrefs, UserPayoutSettings,
                     UserGuarantee, UserPrivacySettings, UserNotificationSettings, UserDocument,
                     UserEnvelope, UsersEnvelope, HelpersEnvelope)

std::optional<double> UserDocument::resolvedRateHourly() const {
    // A nested zero still wins over a flat 25, which then leaves resolvedMinHours absent.
    if (rates && rates->hourly) return rates->hourly;
    return rateHourly;
}

std::optional<double> UserDocument::resolvedRateMinimum() const {
    if (rates && rates->minimum) return rates->minimum;
    return rateMinimum;
}

std::optional<bool> UserDocument::resolvedRateNegotiable() const {
    if (rates && rates->negotiable) return rates->negotiable;
    return rateNegotiable;
}

std::optional<double> UserDocument::resolvedMinHours() const {
    std::optional<double> hourly = resolvedRateHourly();
    std::optional<double> minimum = resolvedRateMinimum();
    if (!hourly || !minimum) return std::nullopt;
    // Written so that NaN fails the test as well.
    if (!(*hourly > 0) || !(*minimum > 0)) return std::nullopt;
    // Doubling before the ceiling makes the step half an hour: 45 at 20 an hour is 2.25, doubled
    // 4.5, raised to 5, halved 2.5.
    return std::ceil(*minimum / *hourly * 2) / 2;
}

}  // namespace tundo
