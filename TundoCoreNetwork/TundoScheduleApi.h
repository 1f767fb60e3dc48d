#pragma once

// The client of the server's schedule domain: the caller's day and week, a
// helper's bookable schedule, booking a span of a helper's time, suggested
// slots, blocking and marking hours, and the check-in history of hourly work.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/ScheduleRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

struct CheckinHistoryLocation {
    std::optional<double> lat;
    std::optional<double> lng;

    TUNDO_RECORD(CheckinHistoryLocation, lat, lng)
};

// One recorded check-in or check-out; `type` and `role` are the server's words.
struct CheckinHistoryRecord {
    std::optional<std::string> id;
    std::optional<std::string> agreementId;
    std::optional<std::string> type;
    std::optional<std::string> role;
    std::optional<CheckinHistoryLocation> location;
    std::optional<bool> locationVerified;
    std::optional<double> distanceMeters;
    // May carry a fraction.
    std::optional<double> durationMinutes;
    std::optional<std::string> sessionId;
    // Set on the last check-out of a session.
    std::optional<bool> final;
    // As the server writes it; never parsed.
    std::optional<std::string> createdAt;

    TUNDO_RECORD(CheckinHistoryRecord, id, agreementId, type, role, location, locationVerified, distanceMeters,
                 durationMinutes, sessionId, final, createdAt)
};

struct CheckinHistoryResponse {
    std::optional<std::vector<CheckinHistoryRecord>> history;

    TUNDO_RECORD(CheckinHistoryResponse, history)
};

// Dates are "yyyy-MM-dd" and `tz` a time-zone identifier, both sent as given.
class TundoScheduleApi final {
public:
    explicit TundoScheduleApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Schedule.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
