// The operations of TundoLocationApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// A postal code or a position to a place.
TUNDO_OPERATION(Location, resolveLocation, (LocationResolveRequest request), ENVELOPE(LocationResolveResponse),
                POST("/api/location/resolve"), BODY(LocationResolveRequest, std::move(request)))
TUNDO_OPERATION(Location, getAdjacentCodes, (std::string postalCode), ENVELOPE(AdjacentCodesResponse),
                GET("/api/location/adjacent/{}", postalCode))
// The place found reaches the caller only as far as MutationStatus reads it.
TUNDO_OPERATION(Location, lookupLocation, (std::string query), ENVELOPE(MutationStatus),
                GET("/api/location/lookup/{}", query))
