#pragma once
// A helper's short public card and the bundle suggestions of a task.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TaskRecords.h"

namespace tundo {

// One helper's public card.
struct HelperDocument {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;
    std::optional<std::vector<std::string>> skills;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> helperCity;
    std::optional<std::string> helperRegion;
    std::optional<std::string> helperNeighborhoodId;
    std::optional<std::string> effectiveCity;
    std::optional<std::string> effectiveRegion;
    std::optional<std::string> effectiveLocationLabel;
    std::optional<std::int64_t> completedJobs;
    std::optional<std::string> preferredCurrency;

    TUNDO_RECORD(HelperDocument, id, displayName, username, photoUrl, skills, city, region, helperCity,
                 helperRegion, helperNeighborhoodId, effectiveCity, effectiveRegion, effectiveLocationLabel,
                 completedJobs, preferredCurrency)
};

// The data of the answer for one helper.
struct HelperDetailEnvelope {
    HelperDocument helper;

    TUNDO_RECORD(HelperDetailEnvelope, helper)
};

// One task that could be done together with another; `postedBy` is a card.
struct BundleSuggestionItem {
    std::optional<std::string> id;
    std::optional<std::string> title;
    std::optional<TaskComp> comp;
    std::optional<TaskPersonSummary> postedBy;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(BundleSuggestionItem, id, title, comp, postedBy, createdAt)
};

// The data of the bundle suggestions answer; `count` is the server's own.
struct BundleSuggestionsEnvelope {
    std::optional<std::vector<BundleSuggestionItem>> suggestions;
    std::optional<std::int64_t> count;
    std::optional<std::string> category;
    std::optional<std::string> message;

    TUNDO_RECORD(BundleSuggestionsEnvelope, suggestions, count, category, message)
};

}  // namespace tundo
