// The operations of TundoScheduleApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Schedule, getMyDaySchedule, (std::string date, std::string tz), ENVELOPE(ScheduleDayResponse),
                GET("/api/schedule/my/day"), QUERY("date", date), QUERY("tz", tz))
TUNDO_OPERATION(Schedule, getMyWeekSchedule, (std::string startDate, std::string tz), ENVELOPE(ScheduleWeekResponse),
                GET("/api/schedule/my/week"), QUERY("start_date", startDate), QUERY("tz", tz))
// `view`: "day" or "week".
TUNDO_OPERATION(Schedule, getHelperSchedule, (std::string helperId, std::string date, std::string view, std::string tz),
                ENVELOPE(HelperScheduleResponse), GET("/api/schedule/helper/{}", helperId), QUERY("date", date),
                QUERY("view", view), QUERY("tz", tz))
TUNDO_OPERATION(Schedule, bookHelperSlot, (std::string helperId, BookSlotRequest body), ENVELOPE(BookSlotResponse),
                POST("/api/schedule/helper/{}/book", helperId), BODY(BookSlotRequest, std::move(body)))
TUNDO_OPERATION(Schedule, aiSuggestSlots, (AiSuggestRequest request), ENVELOPE(AiSuggestResponse),
                POST("/api/schedule/ai/suggest"), BODY(AiSuggestRequest, std::move(request)))
TUNDO_OPERATION(Schedule, blockSlot, (BlockSlotRequest request), ENVELOPE(BlockSlotResponse),
                POST("/api/schedule/my/block"), BODY(BlockSlotRequest, std::move(request)))
TUNDO_OPERATION(Schedule, unblockSlot, (BlockSlotRequest request), ENVELOPE(UnblockSlotResponse),
                DELETE("/api/schedule/my/block"), BODY(BlockSlotRequest, std::move(request)))
TUNDO_OPERATION(Schedule, toggleHour, (HourToggleRequest request), ENVELOPE(HourToggleResponse),
                POST("/api/schedule/my/hour"), BODY(HourToggleRequest, std::move(request)))
TUNDO_OPERATION(Schedule, getCheckinHistory, (), ENVELOPE(CheckinHistoryResponse), GET("/api/checkins/history"))
