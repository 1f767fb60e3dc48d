#pragma once

// The client of the server's recurring-task domain: series that repeat a
// posted task at a frequency.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// One series. Its title and category fall back to those of the source task
// when the series itself carries none (or null); it is written back with the
// values it holds.
struct RecurringTaskSummary {
    // The source task as the series knows it.
    struct SourceTaskSnapshot {
        std::optional<std::string> title;
        std::optional<std::string> category;

        TUNDO_RECORD(SourceTaskSnapshot, title, category)
    };

    std::string id;
    std::optional<std::string> title;
    std::optional<std::string> category;
    // "daily", "weekly", "biweekly" or "monthly".
    std::optional<std::string> frequency;
    std::optional<bool> isPaused;
    std::optional<std::string> nextRunAt;
    std::optional<SourceTaskSnapshot> sourceTask;

    struct CodingValue {
        static void decode(const coding::JsonValue& value, RecurringTaskSummary& out);
        static void encode(const RecurringTaskSummary& in, coding::JsonWriter& writer);
    };
    TUNDO_RECORD(RecurringTaskSummary, id, title, category, frequency, isPaused, nextRunAt, sourceTask)
};

struct RecurringTasksListEnvelope {
    std::optional<std::vector<RecurringTaskSummary>> recurringTasks;

    TUNDO_RECORD(RecurringTasksListEnvelope, recurringTasks)
};

struct RecurringTaskEnvelope {
    RecurringTaskSummary recurringTask;

    TUNDO_RECORD(RecurringTaskEnvelope, recurringTask)
};

// One task a series has created.
struct RecurringTaskHistoryRecord {
    std::optional<std::string> id;
    std::optional<std::string> title;
    std::optional<std::string> status;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(RecurringTaskHistoryRecord, id, title, status, createdAt)
};

struct RecurringTaskHistoryResponse {
    std::optional<std::vector<RecurringTaskHistoryRecord>> tasks;
    std::optional<std::int64_t> totalCreated;

    TUNDO_RECORD(RecurringTaskHistoryResponse, tasks, totalCreated)
};

class TundoRecurringTasksApi final {
public:
    explicit TundoRecurringTasksApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/RecurringTasks.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
