#pragma once
// Neighbourhoods, their cities, activity counts and top helpers, and the
// resolution of a place (a postal code or a position) into a neighbourhood.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// One neighbourhood; lists of them are keyed by `id`, and a picker does
// nothing with one that has none.
struct NeighborhoodDocument {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> country;

    TUNDO_RECORD(NeighborhoodDocument, id, name, city, region, country)
};

// Callers treat an absent list as an empty one.
struct NeighborhoodsEnvelope {
    std::optional<std::vector<NeighborhoodDocument>> neighborhoods;

    TUNDO_RECORD(NeighborhoodsEnvelope, neighborhoods)
};

// Exactly one neighbourhood; it hashes as its neighbourhood does.
struct NeighborhoodEnvelope {
    NeighborhoodDocument neighborhood;

    TUNDO_RECORD(NeighborhoodEnvelope, neighborhood)
};

struct CitiesEnvelope {
    std::optional<std::vector<std::string>> cities;

    TUNDO_RECORD(CitiesEnvelope, cities)
};

struct NeighborhoodStatsDoc {
    std::optional<std::int64_t> members;
    std::optional<std::int64_t> openTasks;
    std::optional<std::int64_t> completedTasks;

    TUNDO_RECORD(NeighborhoodStatsDoc, members, openTasks, completedTasks)
};

// One top helper of a neighbourhood; `id` is the user's.
struct NeighborhoodLeaderDoc {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;
    std::optional<std::int64_t> jobsCompleted;

    TUNDO_RECORD(NeighborhoodLeaderDoc, id, displayName, username, photoUrl, jobsCompleted)
};

// The leaders in rank order.
struct NeighborhoodLeadersEnvelope {
    std::optional<std::vector<NeighborhoodLeaderDoc>> leaders;

    TUNDO_RECORD(NeighborhoodLeadersEnvelope, leaders)
};

// What the server derived from a reported position.
struct GeoUpdateResponse {
    std::optional<bool> stored;
    std::optional<NeighborhoodDocument> neighborhood;
    std::optional<std::string> postalCode;
    std::optional<std::string> city;
    std::optional<std::vector<std::string>> adjacentCodes;

    TUNDO_RECORD(GeoUpdateResponse, stored, neighborhood, postalCode, city, adjacentCodes)
};

// A place to resolve: a postal code (with its country), or a position.
struct LocationResolveRequest {
    std::optional<std::string> postalCode;
    std::optional<std::string> country;
    std::optional<double> lat;
    std::optional<double> lng;

    TUNDO_RECORD(LocationResolveRequest, postalCode, country, lat, lng)
};

struct LocationResolveResponse {
    std::optional<std::string> postalCode;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> country;
    std::optional<std::string> neighborhoodName;
    std::optional<std::vector<std::string>> adjacentCodes;
    std::optional<std::string> neighborhoodId;
    std::optional<NeighborhoodDocument> neighborhood;

    TUNDO_RECORD(LocationResolveResponse, postalCode, city, region, country, neighborhoodName, adjacentCodes,
                 neighborhoodId, neighborhood)
};

struct AdjacentCodesResponse {
    std::optional<std::string> postalCode;
    std::optional<std::vector<std::string>> adjacentCodes;

    TUNDO_RECORD(AdjacentCodesResponse, postalCode, adjacentCodes)
};

}  // namespace tundo
