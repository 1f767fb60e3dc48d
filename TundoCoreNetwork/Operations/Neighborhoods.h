// The operations of TundoNeighborhoodsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Neighborhoods, listNeighborhoods, (std::int64_t limit), ENVELOPE(NeighborhoodsEnvelope),
                GET("/api/neighborhoods"), QUERY("limit", limit))
// Every key is sent, an empty text as an empty value ("city=").
TUNDO_OPERATION(Neighborhoods, searchNeighborhoods, (std::string q, std::string city, std::int64_t limit),
                ENVELOPE(NeighborhoodsEnvelope), GET("/api/neighborhoods/search"), QUERY("q", q), QUERY("city", city),
                QUERY("limit", limit))
// Degrees.
TUNDO_OPERATION(Neighborhoods, nearbyNeighborhoods, (double lat, double lng, std::int64_t limit),
                ENVELOPE(NeighborhoodsEnvelope), GET("/api/neighborhoods/nearby"), QUERY("lat", lat), QUERY("lng", lng),
                QUERY("limit", limit))
TUNDO_OPERATION(Neighborhoods, listCities, (), ENVELOPE(CitiesEnvelope), GET("/api/neighborhoods/cities"))
TUNDO_OPERATION(Neighborhoods, getNeighborhood, (std::string id), ENVELOPE(NeighborhoodEnvelope),
                GET("/api/neighborhoods/{}", id))
TUNDO_OPERATION(Neighborhoods, getNeighborhoodStats, (std::string id), ENVELOPE(NeighborhoodStatsDoc),
                GET("/api/neighborhoods/{}/stats", id))
TUNDO_OPERATION(Neighborhoods, getNeighborhoodLeaders, (std::string id), ENVELOPE(NeighborhoodLeadersEnvelope),
                GET("/api/neighborhoods/{}/leaders", id))
// The postal code as given, spaces included.
TUNDO_OPERATION(Neighborhoods, byPostalCode, (std::string postalCode), ENVELOPE(MutationStatus),
                GET("/api/neighborhoods/by-postal-code"), QUERY("code", postalCode))
