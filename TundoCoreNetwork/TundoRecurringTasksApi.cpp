/*
 * Maps recurring-task records to and from JSON and expands the operation list into the client's
 * methods. A series passes through SeriesOnTheWire in both directions, which leaves
 * RecurringTaskSummary's own coder free to add the fallbacks.
 */
#include "TundoCoreNetwork/TundoRecurringTasksApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

namespace {

// A series exactly as it travels, before the fallbacks to the source task.
struct SeriesOnTheWire {
    std::string id;
    std::optional<std::string> title;
    std::optional<std::string> category;
    std::optional<std::string> frequency;
    std::optional<bool> isPaused;
    std::optional<std::string> nextRunAt;
    std::optional<RecurringTaskSummary::SourceTaskSnapshot> sourceTask;

    TUNDO_RECORD(SeriesOnTheWire, id, title, category, frequency, isPaused, nextRunAt, sourceTask)
};

TUNDO_DEFINE_RECORDS(SeriesOnTheWire)

}  // namespace

TUNDO_DEFINE_RECORDS(RecurringTaskSummary::SourceTaskSnapshot, RecurringTaskSummary, RecurringTasksListEnvelope,
                     RecurringTaskEnvelope, RecurringTaskHistoryRecord, RecurringTaskHistoryResponse)

void RecurringTaskSummary::CodingValue::decode(const coding::JsonValue& value, RecurringTaskSummary& out) {
    // With title absent and a source task titled "Mow lawn", the summary's title becomes "Mow
    // lawn". An empty string counts as present and stays.
    auto wire = value.decode<SeriesOnTheWire>();
    if (!wire.title && wire.sourceTask) wire.title = wire.sourceTask->title;
    if (!wire.category && wire.sourceTask) wire.category = wire.sourceTask->category;
    // The values follow the declaration order of the fields, so a reordered field must be moved
    // here too.
    out = {std::move(wire.id),        std::move(wire.title),     std::move(wire.category),  std::move(wire.frequency),
           wire.isPaused,             std::move(wire.nextRunAt), std::move(wire.sourceTask)};
}

void RecurringTaskSummary::CodingValue::encode(const RecurringTaskSummary& in, coding::JsonWriter& writer) {
    // A title or category filled in by decode is written as the series' own.
    writer.write(SeriesOnTheWire{in.id, in.title, in.category, in.frequency, in.isPaused, in.nextRunAt, in.sourceTask});
}

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/RecurringTasks.h"
#undef TUNDO_OPERATION

}  // namespace tundo
