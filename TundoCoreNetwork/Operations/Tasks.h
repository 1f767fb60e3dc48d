// The operations of TundoTasksApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// `status`: one status, "all" or a comma-separated list, sent as given.
TUNDO_OPERATION(Tasks, listTasks,
                (std::string status, std::optional<std::string> category, std::optional<std::string> city,
                 std::optional<double> lat, std::optional<double> lng, std::optional<double> radiusKm,
                 std::optional<std::string> q, std::int64_t limit),
                ENVELOPE(TasksEnvelope), GET("/api/tasks"), QUERY("status", status), QUERY("category", category),
                QUERY("city", city), QUERY("lat", lat), QUERY("lng", lng), QUERY("radius_km", radiusKm), QUERY("q", q),
                QUERY("limit", limit))
TUNDO_OPERATION(Tasks, listMyTasks, (std::string status), ENVELOPE(TasksEnvelope), GET("/api/tasks/mine"),
                QUERY("status", status))
TUNDO_OPERATION(Tasks, getTask, (std::string taskId), ENVELOPE(TaskEnvelope), GET("/api/tasks/{}", taskId))
// An empty agreement id is sent as none.
TUNDO_OPERATION(Tasks, getTaskDetail, (std::string taskId, std::optional<std::string> agreementId),
                ENVELOPE(TaskDetailDocument), GET("/api/tasks/{}/detail", taskId),
                QUERY("agreement_id", absentIfEmpty(agreementId)))
// The caller makes a fresh key for every press of submit.
TUNDO_OPERATION(Tasks, createTask, (CreateTaskRequest request, std::string idempotencyKey), ENVELOPE(TaskIdResponse),
                POST("/api/tasks"), BODY(CreateTaskRequest, std::move(request)), IDEMPOTENCY_KEY(idempotencyKey))
TUNDO_OPERATION(Tasks, patchTask, (std::string taskId, TaskEditPayload body), ENVELOPE(MutationStatus),
                PATCH("/api/tasks/{}", taskId), BODY(TaskEditPayload, std::move(body)))
TUNDO_OPERATION(Tasks, deleteTask, (std::string taskId), ENVELOPE(MutationStatus), DELETE("/api/tasks/{}", taskId))
TUNDO_OPERATION(Tasks, closeTask, (std::string taskId), ENVELOPE(MutationStatus), POST("/api/tasks/{}/close", taskId))
TUNDO_OPERATION(Tasks, createBuyerOffer, (std::string taskId, BuyerOfferCreateRequest body), ENVELOPE(MutationStatus),
                POST("/api/tasks/{}/buyer-offers", taskId), BODY(BuyerOfferCreateRequest, std::move(body)))
TUNDO_OPERATION(Tasks, repostTask, (std::string taskId), ENVELOPE(MutationStatus), POST("/api/tasks/{}/repost", taskId))
// "message" and "amount" (a number as text).
TUNDO_OPERATION(Tasks, requestTask, (std::string taskId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/tasks/{}/request", taskId), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Tasks, withdrawTaskRequest, (std::string taskId), ENVELOPE(MutationStatus),
                DELETE("/api/tasks/{}/request", taskId))
TUNDO_OPERATION(Tasks, requestTaskCompletion, (std::string taskId), ENVELOPE(MutationStatus),
                POST("/api/tasks/{}/request-completion", taskId))
TUNDO_OPERATION(Tasks, getMatchingTasks, (), ENVELOPE(TasksEnvelope), GET("/api/matching-tasks"))
TUNDO_OPERATION(Tasks, listTaskConversations, (std::string taskId), ENVELOPE(ConversationsEnvelope),
                GET("/api/tasks/{}/conversations", taskId))
TUNDO_OPERATION(Tasks, listTaskOffers, (std::string taskId), ENVELOPE(OffersEnvelope),
                GET("/api/tasks/{}/offers", taskId))
// One file part named "photo"; the name, type and bytes go as given.
TUNDO_OPERATION(Tasks, uploadTaskPhoto, (std::string filename, std::string mimeType, std::string data),
                ENVELOPE(PhotoUploadResponse), POST("/api/tasks/upload-photo"),
                FILE_PART("photo", filename, mimeType, data))
TUNDO_OPERATION(Tasks, getBundleSuggestions, (std::string taskId, std::int64_t limit),
                ENVELOPE(BundleSuggestionsEnvelope), GET("/api/search/bundle-suggestions/{}", taskId),
                QUERY("limit", limit))
TUNDO_OPERATION(Tasks, claimTaskSlot, (std::string taskId, std::string slotId), ENVELOPE(MutationStatus),
                POST("/api/tasks/{}/slots/{}/claim", taskId, slotId))
TUNDO_OPERATION(Tasks, unclaimTaskSlot, (std::string taskId, std::string slotId), ENVELOPE(MutationStatus),
                POST("/api/tasks/{}/slots/{}/unclaim", taskId, slotId))
