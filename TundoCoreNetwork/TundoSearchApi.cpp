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

using platform::Task;

Task<RecommendedHelpersResponse> TundoSearchApiImpl::recommendedHelpers(std::string taskId, std::int64_t limit) {
    return client->getEnvelope<RecommendedHelpersResponse>(apiPath("/api/search/recommended-helpers/{}", taskId),
                                                           makeQuery({{"limit", limit}}));
}

Task<RecommendedTasksResponse> TundoSearchApiImpl::recommendedTasks(std::int64_t limit) {
    return client->getEnvelope<RecommendedTasksResponse>("/api/search/recommended-tasks",
                                                         makeQuery({{"limit", limit}}));
}

}  // namespace tundo
