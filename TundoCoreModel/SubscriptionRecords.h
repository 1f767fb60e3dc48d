#pragma once
// Subscriptions: the plans on offer, the caller's subscription state, the
// answer to a change of plan and the subscription schema; also the small
// record of local activity counts. Prices are in currency units.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

struct SubscriptionTier {
    std::optional<std::string> slug;  // the value other records' tier fields hold, such as "free"
    std::optional<bool> isDefault;
    std::optional<std::string> status;
    std::optional<std::string> name;
    std::optional<double> price;        // per month
    std::optional<double> yearlyPrice;  // per year
    std::optional<std::string> currency;
    std::optional<std::string> interval;
    std::optional<std::vector<std::string>> features;
    std::optional<std::string> tagline;
    std::optional<std::vector<std::string>> bullets;
    std::optional<std::string> accentColor;

    TUNDO_RECORD(SubscriptionTier, slug, isDefault, status, name, price, yearlyPrice, currency, interval, features,
                 tagline, bullets, accentColor)
};

struct SubscriptionTiersEnvelope {
    std::optional<std::vector<SubscriptionTier>> tiers;

    TUNDO_RECORD(SubscriptionTiersEnvelope, tiers)
};

struct SubscriptionDoc {
    std::optional<std::string> billingInterval;  // "month" or "year"

    TUNDO_RECORD(SubscriptionDoc, billingInterval)
};

// When paused billing resumes: the server sends either seconds since 1970
// or a text. Seconds become an ISO-8601 date-time in UTC to the whole second
// (taken toward the past); a text is kept unchanged; anything else, and
// seconds beyond the years 0001 to 9999, leave the field absent instead of
// failing the answer.
struct LenientResumeInstant {
    static void decode(const coding::JsonValue& value, std::optional<std::string>& out);
};

struct SubscriptionStatusEnvelope {
    std::optional<std::string> tierId;
    std::optional<std::string> status;
    std::optional<SubscriptionDoc> subscription;
    std::optional<std::string> renewsAt;
    std::optional<std::string> scheduledTierId;
    std::optional<std::string> scheduledBillingInterval;
    std::optional<std::string> scheduledEffectiveAt;
    std::optional<bool> billingPaused;
    std::optional<std::string> pauseResumesAt;
    std::optional<std::string> pauseBehavior;
    std::optional<std::string> requiresActionUrl;  // where a payment awaiting the user's confirmation is completed

    TUNDO_RECORD(SubscriptionStatusEnvelope, tierId, status, subscription, renewsAt, scheduledTierId,
                 scheduledBillingInterval, scheduledEffectiveAt, billingPaused,
                 (pauseResumesAt, codec<LenientResumeInstant>()), pauseBehavior, requiresActionUrl)
};

struct SubscriptionUpgradeResponse {
    std::optional<std::string> tierId;
    std::optional<std::string> status;  // such as "cancelling"
    std::optional<std::string> subscriptionId;
    std::optional<std::string> checkoutUrl;
    std::optional<std::string> approvalUrl;

    TUNDO_RECORD(SubscriptionUpgradeResponse, tierId, status, subscriptionId, checkoutUrl, approvalUrl)
};

// Counts of local activity.
struct LiveStats {
    std::optional<std::int64_t> openTasks;
    std::optional<std::int64_t> tasksThisWeek;
    std::optional<std::int64_t> localUsers;
    std::optional<std::int64_t> localHelpers;

    TUNDO_RECORD(LiveStats, openTasks, tasksThisWeek, localUsers, localHelpers)
};

// ---- The subscription schema ---------------------------------------------
// Every field is required. The server has sent the two-word keys in either
// spelling; both arrive under the camel-case name after key conversion, and
// the snake-case name is kept second for a decoder that leaves keys as they
// are. They are written in snake case. Map keys are the server's, unconverted.

struct SubscriptionSchemaSection {
    std::map<std::string, std::string> fields;

    TUNDO_RECORD(SubscriptionSchemaSection, fields)
};

struct SubscriptionSchemaStatusSection {
    std::map<std::string, std::string> fields;
    std::vector<std::string> statusValues;

    TUNDO_RECORD(SubscriptionSchemaStatusSection, fields,
                 (statusValues, decodeFirstPresent("statusValues", "status_values"), encodeKey("status_values")))
};

struct SubscriptionSchemaEnvelope {
    std::string version;
    SubscriptionSchemaSection tier;
    SubscriptionSchemaStatusSection statusResponse;
    SubscriptionSchemaSection intentResponse;

    TUNDO_RECORD(SubscriptionSchemaEnvelope, version, tier,
                 (statusResponse, decodeFirstPresent("statusResponse", "status_response"),
                  encodeKey("status_response")),
                 (intentResponse, decodeFirstPresent("intentResponse", "intent_response"),
                  encodeKey("intent_response")))
};

}  // namespace tundo
