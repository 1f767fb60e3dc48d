#pragma once

// The client of the server's recurring-task domain: series that repeat a
// posted task at a frequency.

#include "Platform/Runtime/Task.h"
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

class TundoRecurringTasksApi {
public:
    virtual ~TundoRecurringTasksApi() = default;

    virtual platform::Task<RecurringTasksListEnvelope> listRecurringTasks(bool activeOnly) = 0;
    // "task_id" and "frequency"; "preferred_time" ("HH:mm"), "preferred_day"
    // ("monday") and "end_date" ("yyyy-MM-dd") when chosen.
    virtual platform::Task<RecurringTaskEnvelope> createRecurringTask(StringMapBody body) = 0;
    virtual platform::Task<RecurringTaskEnvelope> getRecurringTask(std::string recurringTaskId) = 0;
    virtual platform::Task<RecurringTaskEnvelope> updateRecurringTask(std::string recurringTaskId,
                                                                      StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> deleteRecurringTask(std::string recurringTaskId) = 0;
    virtual platform::Task<MutationStatus> pauseRecurringTask(std::string recurringTaskId) = 0;
    virtual platform::Task<MutationStatus> resumeRecurringTask(std::string recurringTaskId) = 0;
    virtual platform::Task<RecurringTaskHistoryResponse> recurringTaskHistory(std::string recurringTaskId) = 0;
};

class TundoRecurringTasksApiImpl final : public TundoRecurringTasksApi {
public:
    explicit TundoRecurringTasksApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<RecurringTasksListEnvelope> listRecurringTasks(bool activeOnly) override;
    platform::Task<RecurringTaskEnvelope> createRecurringTask(StringMapBody body) override;
    platform::Task<RecurringTaskEnvelope> getRecurringTask(std::string recurringTaskId) override;
    platform::Task<RecurringTaskEnvelope> updateRecurringTask(std::string recurringTaskId,
                                                              StringMapBody body) override;
    platform::Task<MutationStatus> deleteRecurringTask(std::string recurringTaskId) override;
    platform::Task<MutationStatus> pauseRecurringTask(std::string recurringTaskId) override;
    platform::Task<MutationStatus> resumeRecurringTask(std::string recurringTaskId) override;
    platform::Task<RecurringTaskHistoryResponse> recurringTaskHistory(std::string recurringTaskId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
