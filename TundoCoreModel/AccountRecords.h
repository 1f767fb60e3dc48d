#pragma once
// The bodies with which the user changes the account, and the sessions, sign-in
// history and connected apps of the account security screens.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/UserRecords.h"

namespace tundo {

// The body of POST /api/users/me/profile; only the fields present are sent.
struct ProfileUpdateRequest {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> bio;
    std::optional<std::string> phone;
    std::optional<std::string> homeNeighborhoodId;
    std::optional<std::string> neighborhoodName;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> address;
    std::optional<std::string> website;
    std::optional<std::string> linkedin;
    std::optional<std::string> preferredCurrency;
    std::optional<std::string> preferredLanguage;
    std::optional<std::string> preferredTheme;

    TUNDO_RECORD(ProfileUpdateRequest, firstName, lastName, bio, phone, homeNeighborhoodId, neighborhoodName,
                 city, region, address, website, linkedin, preferredCurrency, preferredLanguage,
                 preferredTheme)
};

// The body of POST /api/users/me/change-email.
struct ChangeEmailRequest {
    std::string currentPassword;
    std::string newEmail;

    TUNDO_RECORD(ChangeEmailRequest, currentPassword, newEmail)
};

// The body of POST /api/users/me/change-password.
struct ChangePasswordRequest {
    std::string currentPassword;
    std::string newPassword;

    TUNDO_RECORD(ChangePasswordRequest, currentPassword, newPassword)
};

// The body of deactivating and deleting the account.
struct ReauthRequest {
    std::optional<std::string> currentPassword;

    TUNDO_RECORD(ReauthRequest, currentPassword)
};

// The body of POST /api/users/me/availability: the keys of `UserAvailability`,
// with `status` required.
struct AvailabilityUpdateRequest {
    std::string status;
    std::optional<std::map<std::string, std::vector<std::int64_t>>> weeklyHours;
    std::optional<std::map<std::string, DayOverride>> dateOverrides;
    std::optional<std::string> timezone;
    std::optional<std::int64_t> maxDistance;
    std::optional<std::vector<std::string>> neighborhoods;
    std::optional<std::string> responseTime;
    std::optional<bool> instantBook;

    TUNDO_RECORD(AvailabilityUpdateRequest, status, weeklyHours, dateOverrides, timezone, maxDistance,
                 neighborhoods, responseTime, instantBook)
};

// The body of POST /api/helpers/listing-location.
struct HelperListingLocationRequest {
    std::optional<std::string> helperCity;
    std::optional<std::string> helperRegion;
    std::optional<std::string> helperNeighborhoodId;

    TUNDO_RECORD(HelperListingLocationRequest, helperCity, helperRegion, helperNeighborhoodId)
};

// The body of POST /api/users/me/skills: skills and rates (currency units).
struct SkillsUpdateRequest {
    std::optional<std::vector<std::string>> skills;
    std::optional<std::vector<std::string>> customSkills;
    std::optional<double> rateHourly;
    std::optional<double> rateFixed;
    std::optional<double> rateMinimum;
    std::optional<bool> rateNegotiable;
    std::optional<std::int64_t> experienceYears;
    std::optional<std::string> certifications;
    std::optional<std::string> bio;
    std::optional<bool> instantOffersEnabled;

    TUNDO_RECORD(SkillsUpdateRequest, skills, customSkills, rateHourly, rateFixed, rateMinimum,
                 rateNegotiable, experienceYears, certifications, bio, instantOffersEnabled)
};

// The body of POST /api/users/me/payment-prefs.
struct PaymentPrefsRequest {
    std::optional<bool> autoPay;
    std::optional<bool> saveMethods;

    TUNDO_RECORD(PaymentPrefsRequest, autoPay, saveMethods)
};

// The body of POST /api/users/me/billing-address; only `line2` is optional.
struct BillingAddressRequest {
    std::string line1;
    std::optional<std::string> line2;
    std::string city;
    std::string state;
    std::string postalCode;
    std::string country;

    TUNDO_RECORD(BillingAddressRequest, line1, line2, city, state, postalCode, country)
};

// The body of POST /api/users/me/active-neighborhood.
struct ActiveNeighborhoodRequest {
    std::string neighborhoodId;

    TUNDO_RECORD(ActiveNeighborhoodRequest, neighborhoodId)
};

// The body of PUT /api/users/me/saved-helpers/{id}/note.
struct SavedHelperNoteRequest {
    std::string note;

    TUNDO_RECORD(SavedHelperNoteRequest, note)
};

// A saved-helper change named by the helper's id.
struct SavedHelperMutation {
    std::string helperId;

    TUNDO_RECORD(SavedHelperMutation, helperId)
};

// One signed-in session of the caller.
struct SessionDoc {
    std::optional<std::string> id;
    std::optional<std::string> device;
    std::optional<std::string> ipAddress;
    std::optional<std::string> lastSeenAt;
    std::optional<bool> isCurrent;

    TUNDO_RECORD(SessionDoc, id, device, ipAddress, lastSeenAt, isCurrent)
};

// The data of GET /api/users/me/sessions.
struct SessionsEnvelope {
    std::optional<std::vector<SessionDoc>> sessions;

    TUNDO_RECORD(SessionsEnvelope, sessions)
};

// One sign-in attempt on the caller's account.
struct LoginHistoryDoc {
    std::optional<std::string> timestamp;
    std::optional<std::string> ipAddress;
    std::optional<std::string> device;
    std::optional<bool> success;
    std::optional<std::string> failureReason;

    TUNDO_RECORD(LoginHistoryDoc, timestamp, ipAddress, device, success, failureReason)
};

// The data of GET /api/users/me/login-history.
struct LoginHistoryEnvelope {
    std::optional<std::vector<LoginHistoryDoc>> loginHistory;

    TUNDO_RECORD(LoginHistoryEnvelope, loginHistory)
};

// One app with access to the caller's account.
struct ConnectedAppDoc {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> icon;
    std::optional<std::vector<std::string>> permissions;
    std::optional<std::string> connectedAt;

    TUNDO_RECORD(ConnectedAppDoc, id, name, icon, permissions, connectedAt)
};

// The data of GET /api/users/me/connected-apps.
struct ConnectedAppsEnvelope {
    std::optional<std::vector<ConnectedAppDoc>> connectedApps;

    TUNDO_RECORD(ConnectedAppsEnvelope, connectedApps)
};

}  // namespace tundo
