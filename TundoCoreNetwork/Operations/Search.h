// The operations of TundoSearchApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Search, recommendedHelpers, (std::string taskId, std::int64_t limit),
                ENVELOPE(RecommendedHelpersResponse), GET("/api/search/recommended-helpers/{}", taskId),
                QUERY("limit", limit))
TUNDO_OPERATION(Search, recommendedTasks, (std::int64_t limit), ENVELOPE(RecommendedTasksResponse),
                GET("/api/search/recommended-tasks"), QUERY("limit", limit))
