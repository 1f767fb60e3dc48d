// The operations of TundoTaskRequestsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(TaskRequests, listMyRequests, (), ENVELOPE(MyRequestsEnvelope), GET("/api/task-requests/mine"))
TUNDO_OPERATION(TaskRequests, acceptTaskRequest, (std::string requestId), ENVELOPE(MutationStatus),
                POST("/api/task-requests/{}/accept", requestId))
TUNDO_OPERATION(TaskRequests, declineTaskRequest, (std::string requestId), ENVELOPE(MutationStatus),
                POST("/api/task-requests/{}/decline", requestId))
TUNDO_OPERATION(TaskRequests, updateTaskRequest, (std::string requestId, UpdateTaskRequestBody body),
                ENVELOPE(TaskRequestEnvelope), PATCH("/api/task-requests/{}", requestId),
                BODY(UpdateTaskRequestBody, std::move(body)))
