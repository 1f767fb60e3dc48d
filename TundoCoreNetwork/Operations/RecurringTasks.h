// The operations of TundoRecurringTasksApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(RecurringTasks, listRecurringTasks, (bool activeOnly), ENVELOPE(RecurringTasksListEnvelope),
                GET("/api/recurring-tasks"), QUERY("active_only", activeOnly))
// "task_id" and "frequency"; "preferred_time" ("HH:mm"), "preferred_day"
// ("monday") and "end_date" ("yyyy-MM-dd") when chosen.
TUNDO_OPERATION(RecurringTasks, createRecurringTask, (StringMapBody body), ENVELOPE(RecurringTaskEnvelope),
                POST("/api/recurring-tasks"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(RecurringTasks, getRecurringTask, (std::string recurringTaskId), ENVELOPE(RecurringTaskEnvelope),
                GET("/api/recurring-tasks/{}", recurringTaskId))
TUNDO_OPERATION(RecurringTasks, updateRecurringTask, (std::string recurringTaskId, StringMapBody body),
                ENVELOPE(RecurringTaskEnvelope), PATCH("/api/recurring-tasks/{}", recurringTaskId),
                BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(RecurringTasks, deleteRecurringTask, (std::string recurringTaskId), ENVELOPE(MutationStatus),
                DELETE("/api/recurring-tasks/{}", recurringTaskId))
TUNDO_OPERATION(RecurringTasks, pauseRecurringTask, (std::string recurringTaskId), ENVELOPE(MutationStatus),
                POST("/api/recurring-tasks/{}/pause", recurringTaskId))
TUNDO_OPERATION(RecurringTasks, resumeRecurringTask, (std::string recurringTaskId), ENVELOPE(MutationStatus),
                POST("/api/recurring-tasks/{}/resume", recurringTaskId))
TUNDO_OPERATION(RecurringTasks, recurringTaskHistory, (std::string recurringTaskId),
                ENVELOPE(RecurringTaskHistoryResponse), GET("/api/recurring-tasks/{}/history", recurringTaskId))
