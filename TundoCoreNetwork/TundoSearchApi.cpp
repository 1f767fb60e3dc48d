#include "TundoCoreNetwork/TundoSearchApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

namespace {

// The score beside a recommended task's own keys.
struct MatchScoreOnly {
    std::optional<std::int64_t> matchScore;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(MatchScoreOnly, matchScore)
};

TUNDO_DEFINE_RECORDS(MatchScoreOnly)

}  // namespace

TUNDO_DEFINE_RECORDS(RecommendedHelper, RecommendedHelpersResponse, RecommendedTask, RecommendedTasksResponse)

void RecommendedTask::CodingValue::decode(const coding::JsonValue& value, RecommendedTask& out) {
    out.task = value.decode<TaskDocument>();
    out.matchScore = value.decode<MatchScoreOnly>().matchScore;
}

void RecommendedTask::CodingValue::encode(const RecommendedTask&, coding::JsonWriter&) {
    // Never reached: the coders refuse to encode a record that only decodes.
    throw EncodingError(EncodingError::Kind::notEncodable, "RecommendedTask only decodes");
}

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Search.h"
#undef TUNDO_OPERATION

}  // namespace tundo
