#include "TundoCoreNetwork/TundoScheduleApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(CheckinHistoryLocation, CheckinHistoryRecord, CheckinHistoryResponse)

using platform::Task;
using Impl = TundoScheduleApiImpl;

Task<ScheduleDayResponse> Impl::getMyDaySchedule(std::string date, std::string tz) {
    return client->getEnvelope<ScheduleDayResponse>("/api/schedule/my/day",
                                                    makeQuery({{"date", std::move(date)}, {"tz", std::move(tz)}}));
}

Task<ScheduleWeekResponse> Impl::getMyWeekSchedule(std::string startDate, std::string tz) {
    return client->getEnvelope<ScheduleWeekResponse>(
        "/api/schedule/my/week", makeQuery({{"start_date", std::move(startDate)}, {"tz", std::move(tz)}}));
}

Task<HelperScheduleResponse> Impl::getHelperSchedule(std::string helperId, std::string date, std::string view,
                                                     std::string tz) {
    return client->getEnvelope<HelperScheduleResponse>(
        apiPath("/api/schedule/helper/{}", helperId),
        makeQuery({{"date", std::move(date)}, {"view", std::move(view)}, {"tz", std::move(tz)}}));
}

Task<BookSlotResponse> Impl::bookHelperSlot(std::string helperId, BookSlotRequest body) {
    return client->postEnvelope<BookSlotResponse>(apiPath("/api/schedule/helper/{}/book", helperId), std::move(body));
}

Task<AiSuggestResponse> Impl::aiSuggestSlots(AiSuggestRequest request) {
    return client->postEnvelope<AiSuggestResponse>("/api/schedule/ai/suggest", std::move(request));
}

Task<BlockSlotResponse> Impl::blockSlot(BlockSlotRequest request) {
    return client->postEnvelope<BlockSlotResponse>("/api/schedule/my/block", std::move(request));
}

Task<UnblockSlotResponse> Impl::unblockSlot(BlockSlotRequest request) {
    return client->deleteEnvelope<UnblockSlotResponse>("/api/schedule/my/block", std::move(request));
}

Task<HourToggleResponse> Impl::toggleHour(HourToggleRequest request) {
    return client->postEnvelope<HourToggleResponse>("/api/schedule/my/hour", std::move(request));
}

Task<CheckinHistoryResponse> Impl::getCheckinHistory() {
    return client->getEnvelope<CheckinHistoryResponse>("/api/checkins/history");
}

}  // namespace tundo
