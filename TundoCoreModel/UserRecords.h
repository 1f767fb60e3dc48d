#pragma once
// The full record of a user and the records it carries: location and contact,
// availability, rates, verification, payment and payout preferences, the
// guarantee balance, and the privacy and notification settings.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// The neighbourhood that the user's local feeds are filtered to.
struct UserLocalContext {
    std::optional<std::string> neighborhoodId;
    std::optional<std::string> neighborhoodName;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> country;
    std::optional<std::string> label;
    std::optional<std::string> source;

    TUNDO_RECORD(UserLocalContext, neighborhoodId, neighborhoodName, city, region, country, label, source)
};

// A GeoJSON Point: `coordinates` holds longitude first, then latitude, taken as sent.
struct GeoPoint {
    std::optional<std::string> type;
    std::optional<std::vector<double>> coordinates;

    TUNDO_RECORD(GeoPoint, type, coordinates)
};

// The billing address saved for card payments.
struct BillingAddress {
    std::optional<std::string> line1;
    std::optional<std::string> line2;
    std::optional<std::string> city;
    std::optional<std::string> state;
    std::optional<std::string> postalCode;
    std::optional<std::string> country;

    TUNDO_RECORD(BillingAddress, line1, line2, city, state, postalCode, country)
};

// The contact e-mail address and the verification marks of e-mail and phone.
struct UserContact {
    std::optional<std::string> email;
    std::optional<bool> emailVerified;
    std::optional<bool> phoneVerified;

    TUNDO_RECORD(UserContact, email, emailVerified, phoneVerified)
};

// The user's vouch count, average rating and review count.
struct UserTrustSummary {
    std::optional<std::int64_t> vouchCount;
    std::optional<double> avgRating;
    std::optional<std::int64_t> reviewCount;

    TUNDO_RECORD(UserTrustSummary, vouchCount, avgRating, reviewCount)
};

// One date's change of the weekly hours: hours added and removed (0 to 23,
// kept in the order and with the repetitions sent).
struct DayOverride {
    std::vector<std::int64_t> add;
    std::vector<std::int64_t> remove;

    TUNDO_RECORD(DayOverride, add, remove)
};

// When and how a helper takes work. The keys of `weeklyHours` ("Mon" ... "Sun")
// and of `dateOverrides` ("yyyy-MM-dd") are data and travel unchanged.
struct UserAvailability {
    std::optional<std::string> status;
    std::optional<std::map<std::string, std::vector<std::int64_t>>> weeklyHours;
    std::optional<std::map<std::string, DayOverride>> dateOverrides;
    std::optional<std::string> timezone;
    std::optional<std::int64_t> maxDistance;
    std::optional<std::vector<std::string>> neighborhoods;
    std::optional<std::string> responseTime;
    std::optional<bool> instantBook;

    TUNDO_RECORD(UserAvailability, status, weeklyHours, dateOverrides, timezone, maxDistance, neighborhoods,
                 responseTime, instantBook)
};

// The helper's rates in currency units, nested form.
struct UserRates {
    std::optional<double> hourly;
    std::optional<double> fixed;
    std::optional<double> minimum;
    std::optional<bool> negotiable;

    TUNDO_RECORD(UserRates, hourly, fixed, minimum, negotiable)
};

// The state of the identity and background checks.
struct UserVerification {
    std::optional<bool> idVerified;
    std::optional<bool> idVerificationRequested;
    std::optional<bool> idDocumentUploaded;
    std::optional<bool> backgroundCheckRequested;
    std::optional<bool> backgroundCheckCompleted;

    TUNDO_RECORD(UserVerification, idVerified, idVerificationRequested, idDocumentUploaded,
                 backgroundCheckRequested, backgroundCheckCompleted)
};

// The user's payment preferences.
struct UserPaymentPrefs {
    std::optional<bool> autoPay;
    std::optional<bool> saveMethods;

    TUNDO_RECORD(UserPaymentPrefs, autoPay, saveMethods)
};

// Automatic payouts: "off", "weekly", "biweekly" or "monthly", from a least balance.
struct UserPayoutSettings {
    std::optional<std::string> autoPayout;
    std::optional<double> autoPayoutMin;

    TUNDO_RECORD(UserPayoutSettings, autoPayout, autoPayoutMin)
};

// The user's balance of guarantee credits.
struct UserGuarantee {
    std::optional<std::int64_t> creditsBalance;

    TUNDO_RECORD(UserGuarantee, creditsBalance)
};

// Who may see and reach the user, and what the app shares. Also the body of
// POST /api/users/me/privacy.
struct UserPrivacySettings {
    std::optional<bool> searchable;
    std::optional<bool> showFullName;
    std::optional<bool> showNeighborhood;
    std::optional<bool> showOnline;
    std::optional<bool> showLastActive;
    std::optional<std::string> addressSharing;
    std::optional<std::string> locationPrecision;
    std::optional<std::string> profileVisibility;
    std::optional<bool> showInSearch;
    std::optional<bool> showOnlineStatus;
    std::optional<std::string> messagePermission;
    std::optional<bool> showEmail;
    std::optional<bool> showPhone;
    std::optional<bool> requireVerified;
    std::optional<bool> requireVouches;
    std::optional<bool> shareLocationActive;
    std::optional<bool> activityVisible;
    std::optional<bool> allowAnalytics;
    std::optional<bool> allowFriendRequests;

    TUNDO_RECORD(UserPrivacySettings, searchable, showFullName, showNeighborhood, showOnline, showLastActive,
                 addressSharing, locationPrecision, profileVisibility, showInSearch, showOnlineStatus,
                 messagePermission, showEmail, showPhone, requireVerified, requireVouches,
                 shareLocationActive, activityVisible, allowAnalytics, allowFriendRequests)
};

// Which events reach the user, over which channel and when. Also the body of
// POST /api/users/me/notifications.
struct UserNotificationSettings {
    std::optional<bool> newBid;
    std::optional<bool> bidAccepted;
    std::optional<bool> taskAssigned;
    std::optional<bool> taskCompleted;
    std::optional<bool> taskCancelled;
    std::optional<bool> matchingTasks;
    std::optional<bool> newMessage;
    std::optional<bool> messageRequest;
    std::optional<bool> emailReceived;
    std::optional<bool> newReview;
    std::optional<bool> newVouch;
    std::optional<bool> vouchRequest;
    std::optional<bool> paymentReceived;
    std::optional<bool> payoutProcessed;
    std::optional<bool> creditsEarned;
    std::optional<bool> neighborJoined;
    std::optional<bool> circleActivity;
    std::optional<bool> communityMention;
    std::optional<bool> communityComment;
    std::optional<bool> communityReactionMilestone;
    std::optional<bool> communityRsvp;
    std::optional<bool> communityEventReminder24h;
    std::optional<bool> communityEventStarting;
    std::optional<bool> communityPollClosing;
    std::optional<bool> communityPostPinned;
    std::optional<bool> emailMessages;
    std::optional<bool> emailQuotes;
    std::optional<bool> emailQuoteAccepted;
    std::optional<bool> emailReminders;
    std::optional<bool> emailPayments;
    std::optional<bool> emailDigest;
    std::optional<bool> pushEnabled;
    std::optional<bool> pushNewTasks;
    std::optional<std::string> emailFrequency;
    std::optional<bool> smsEnabled;
    std::optional<bool> quietHoursEnabled;
    std::optional<std::string> quietStart;
    std::optional<std::string> quietEnd;

    TUNDO_RECORD(UserNotificationSettings, newBid, bidAccepted, taskAssigned, taskCompleted, taskCancelled,
                 matchingTasks, newMessage, messageRequest, emailReceived, newReview, newVouch, vouchRequest,
                 paymentReceived, payoutProcessed, creditsEarned, neighborJoined, circleActivity,
                 communityMention, communityComment, communityReactionMilestone, communityRsvp,
                 communityEventReminder24h, communityEventStarting, communityPollClosing,
                 communityPostPinned, emailMessages, emailQuotes, emailQuoteAccepted, emailReminders,
                 emailPayments, emailDigest, pushEnabled, pushNewTasks, emailFrequency, smsEnabled,
                 quietHoursEnabled, quietStart, quietEnd)
};

// One user in full: the caller's own profile or any other user as the caller
// sees them. Every field is optional and nothing is filled from elsewhere;
// the rates exist nested (`rates`) and flat (`rateHourly`, ...), and the
// resolved values choose between them.
struct UserDocument {
    std::optional<std::string> userId;
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> username;
    std::optional<std::string> email;
    std::optional<std::string> photoUrl;
    std::optional<std::string> bio;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> helperCity;
    std::optional<std::string> helperRegion;
    std::optional<std::string> helperNeighborhoodId;
    std::optional<std::string> effectiveCity;
    std::optional<std::string> effectiveRegion;
    std::optional<std::string> effectiveLocationLabel;
    std::optional<std::vector<std::string>> skills;
    std::optional<std::vector<std::string>> customSkills;
    std::optional<std::string> phone;
    std::optional<std::string> website;
    std::optional<std::string> linkedin;
    std::optional<UserPrivacySettings> privacySettings;
    std::optional<UserNotificationSettings> notificationSettings;
    std::optional<UserAvailability> availability;
    std::optional<std::string> activeNeighborhoodId;
    std::optional<std::string> activeNeighborhoodName;
    std::optional<std::string> activeNeighborhoodCity;
    std::optional<std::string> neighborhoodName;
    std::optional<std::string> address;
    std::optional<std::string> homeNeighborhoodId;
    std::optional<std::string> homeNeighborhoodName;
    std::optional<std::string> homeNeighborhoodCity;
    std::optional<UserLocalContext> localContext;
    std::optional<UserContact> contact;
    std::optional<UserTrustSummary> trust;
    std::optional<std::string> role;
    std::optional<bool> isHelper;
    std::optional<UserVerification> verification;
    std::optional<UserRates> rates;
    std::optional<double> rateHourly;
    std::optional<double> rateMinimum;
    std::optional<bool> rateNegotiable;
    std::optional<std::int64_t> experienceYears;
    std::optional<std::string> certifications;
    std::optional<bool> instantOffersEnabled;
    std::optional<std::int64_t> jobsCompleted;
    std::optional<std::int64_t> tasksPosted;
    std::optional<std::int64_t> activeRequests;
    std::optional<std::int64_t> tasksCompletedAsBuyer;
    std::optional<std::int64_t> vouchCount;
    std::optional<GeoPoint> currentLocation;
    std::optional<BillingAddress> billingAddress;
    std::optional<UserPaymentPrefs> paymentPrefs;
    std::optional<UserGuarantee> guarantee;
    std::optional<UserPayoutSettings> payoutSettings;
    std::optional<std::string> preferredCurrency;
    std::optional<std::string> preferredLanguage;
    std::optional<std::string> preferredTheme;
    std::optional<bool> canModerateCommunity;
    std::optional<std::string> note;

    // Derived on every read, never coded: the nested rate when present
    // (whatever it holds), else the flat one, each chosen on its own.
    std::optional<double> resolvedRateHourly() const;
    std::optional<double> resolvedRateMinimum() const;
    std::optional<bool> resolvedRateNegotiable() const;
    // The hours the minimum charge buys at the hourly rate, rounded up to the
    // next half hour; absent unless both are present and above zero.
    std::optional<double> resolvedMinHours() const;

    TUNDO_RECORD(UserDocument, userId, id, displayName, firstName, lastName, username, email, photoUrl, bio,
                 city, region, helperCity, helperRegion, helperNeighborhoodId, effectiveCity,
                 effectiveRegion, effectiveLocationLabel, skills, customSkills, phone, website, linkedin,
                 privacySettings, notificationSettings, availability, activeNeighborhoodId,
                 activeNeighborhoodName, activeNeighborhoodCity, neighborhoodName, address,
                 homeNeighborhoodId, homeNeighborhoodName, homeNeighborhoodCity, localContext, contact,
                 trust, role, isHelper, verification, rates, rateHourly, rateMinimum, rateNegotiable,
                 experienceYears, certifications, instantOffersEnabled, jobsCompleted, tasksPosted,
                 activeRequests, tasksCompletedAsBuyer, vouchCount, currentLocation, billingAddress,
                 paymentPrefs, guarantee, payoutSettings, preferredCurrency, preferredLanguage,
                 preferredTheme, canModerateCommunity, note)
};

// One user: the data of the profile answers.
struct UserEnvelope {
    UserDocument user;

    TUNDO_RECORD(UserEnvelope, user)
};

// The data of the user search answer.
struct UsersEnvelope {
    std::optional<std::vector<UserDocument>> users;

    TUNDO_RECORD(UsersEnvelope, users)
};

// The data of the helper list answers.
struct HelpersEnvelope {
    std::optional<std::vector<UserDocument>> helpers;

    TUNDO_RECORD(HelpersEnvelope, helpers)
};

}  // namespace tundo
