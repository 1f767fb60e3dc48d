// The operations of TundoPushApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Push, registerToken, (RegisterPushTokenRequest request), ENVELOPE(MutationStatus),
                POST("/api/push/register"), BODY(RegisterPushTokenRequest, std::move(request)))
TUNDO_OPERATION(Push, unregisterToken, (std::string token), ENVELOPE(MutationStatus), POST("/api/push/unregister"),
                BODY(UnregisterBody, std::move(token)))
// `bodyText` goes out as "body".
TUNDO_OPERATION(Push, sendTest, (std::string title, std::string bodyText), ENVELOPE(MutationStatus),
                POST("/api/push/test"), BODY(TestPushBody, std::move(title), std::move(bodyText)))
TUNDO_OPERATION(Push, getSettings, (), ENVELOPE(PushFlags), GET("/api/push/settings"))
TUNDO_OPERATION(Push, updateSettings, (PushFlags flags), ENVELOPE(MutationStatus), PATCH("/api/push/settings"),
                BODY(PushFlags, std::move(flags)))
// The device list and the statistics reach the caller only as far as
// MutationStatus reads them.
TUNDO_OPERATION(Push, listDevices, (), ENVELOPE(MutationStatus), GET("/api/push/list"))
TUNDO_OPERATION(Push, getStats, (), ENVELOPE(MutationStatus), GET("/api/push/stats"))
