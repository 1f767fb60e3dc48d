#pragma once

// The client of the server's search recommendations: helpers recommended for
// a task and tasks recommended for the caller, each with the server's match
// score.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TaskRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

struct RecommendedHelper {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> avatarUrl;
    std::optional<double> rating;
    std::optional<std::int64_t> completedTasks;
    std::optional<bool> verified;
    std::optional<bool> availableNow;
    std::optional<std::int64_t> matchScore;

    TUNDO_RECORD(RecommendedHelper, id, displayName, avatarUrl, rating, completedTasks, verified, availableNow,
                 matchScore)
};

struct RecommendedHelpersResponse {
    std::optional<std::vector<RecommendedHelper>> recommendations;
    std::optional<std::int64_t> count;

    TUNDO_RECORD(RecommendedHelpersResponse, recommendations, count)
};

// A recommended task: the recommendation object is itself the task, with its
// score beside the task's own keys. Decodes only.
struct RecommendedTask {
    TaskDocument task;
    std::optional<std::int64_t> matchScore;

    struct CodingValue {
        static void decode(const coding::JsonValue& value, RecommendedTask& out);
        static void encode(const RecommendedTask& in, coding::JsonWriter& writer);
    };
    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(RecommendedTask, task, matchScore)
};

struct RecommendedTasksResponse {
    std::optional<std::vector<RecommendedTask>> recommendations;
    std::optional<std::int64_t> count;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(RecommendedTasksResponse, recommendations, count)
};

class TundoSearchApi final {
public:
    explicit TundoSearchApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Search.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
