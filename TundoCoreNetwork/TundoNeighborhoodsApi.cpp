/*
 * Turns each neighbourhood lookup into one GET through the client. Filters and limits travel as
 * query values, while the id of a single neighbourhood becomes part of the path; the template
 * argument picks the record the answer is read as.
 */
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoNeighborhoodsApiImpl;

Task<NeighborhoodsEnvelope> Impl::listNeighborhoods(std::int64_t limit) {
    return client->getEnvelope<NeighborhoodsEnvelope>("/api/neighborhoods", makeQuery({{"limit", limit}}));
}

Task<NeighborhoodsEnvelope> Impl::searchNeighborhoods(std::string q, std::string city, std::int64_t limit) {
    return client->getEnvelope<NeighborhoodsEnvelope>(
        "/api/neighborhoods/search", makeQuery({{"q", std::move(q)}, {"city", std::move(city)}, {"limit", limit}}));
}

// Latitude comes before longitude; both are plain doubles, so a swapped pair still compiles. A
// call with 52.5, 13.4 and 20 sends lat 52.5, lng 13.4 and limit 20.
Task<NeighborhoodsEnvelope> Impl::nearbyNeighborhoods(double lat, double lng, std::int64_t limit) {
    return client->getEnvelope<NeighborhoodsEnvelope>("/api/neighborhoods/nearby",
                                                      makeQuery({{"lat", lat}, {"lng", lng}, {"limit", limit}}));
}

Task<CitiesEnvelope> Impl::listCities() { return client->getEnvelope<CitiesEnvelope>("/api/neighborhoods/cities"); }

Task<NeighborhoodEnvelope> Impl::getNeighborhood(std::string id) {
    return client->getEnvelope<NeighborhoodEnvelope>(apiPath("/api/neighborhoods/{}", id));
}

Task<NeighborhoodStatsDoc> Impl::getNeighborhoodStats(std::string id) {
    return client->getEnvelope<NeighborhoodStatsDoc>(apiPath("/api/neighborhoods/{}/stats", id));
}

Task<NeighborhoodLeadersEnvelope> Impl::getNeighborhoodLeaders(std::string id) {
    return client->getEnvelope<NeighborhoodLeadersEnvelope>(apiPath("/api/neighborhoods/{}/leaders", id));
}

// The server's name for this query value is "code", not the parameter's name, and the answer is
// read as a MutationStatus rather than a neighbourhood envelope.
Task<MutationStatus> Impl::byPostalCode(std::string postalCode) {
    return client->getEnvelope<MutationStatus>("/api/neighborhoods/by-postal-code",
                                               makeQuery({{"code", std::move(postalCode)}}));
}

}  // namespace tundo
