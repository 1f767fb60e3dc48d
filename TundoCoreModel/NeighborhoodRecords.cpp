/*
 * Defines the neighbourhood and location-resolution records.
 */
#include "TundoCoreModel/NeighborhoodRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

// NeighborhoodDocument is embedded in four others here, so changing its fields affects them too.
TUNDO_DEFINE_RECORDS(NeighborhoodDocument, NeighborhoodsEnvelope, NeighborhoodEnvelope, CitiesEnvelope,
                     NeighborhoodStatsDoc, NeighborhoodLeaderDoc, NeighborhoodLeadersEnvelope, GeoUpdateResponse,
                     LocationResolveRequest, LocationResolveResponse, AdjacentCodesResponse)

}  // namespace tundo
