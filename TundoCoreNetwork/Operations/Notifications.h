// The operations of TundoNotificationsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Notifications, listNotifications, (bool unreadOnly, std::int64_t limit),
                ENVELOPE(NotificationsListEnvelope), GET("/api/notifications"), QUERY("unread_only", unreadOnly),
                QUERY("limit", limit))
TUNDO_OPERATION(Notifications, unreadCount, (), ENVELOPE(UnreadCountEnvelope), GET("/api/notifications/unread-count"))
TUNDO_OPERATION(Notifications, markRead, (std::string notificationId), ENVELOPE(MutationStatus),
                POST("/api/notifications/{}/read", notificationId))
TUNDO_OPERATION(Notifications, markAllRead, (), ENVELOPE(MutationStatus), POST("/api/notifications/mark-read"),
                BODY(MarkAllReadRequest, std::nullopt))
TUNDO_OPERATION(Notifications, archive, (std::string notificationId), ENVELOPE(MutationStatus),
                POST("/api/notifications/{}/archive", notificationId))
TUNDO_OPERATION(Notifications, cleanup, (), ENVELOPE(MutationStatus), DELETE("/api/notifications/cleanup"))
TUNDO_OPERATION(Notifications, getPreferences, (), ENVELOPE(MutationStatus), GET("/api/notifications/preferences"))
// Preference name to on or off; the names travel as given.
TUNDO_OPERATION(Notifications, updatePreferences, (std::map<std::string, bool> body), ENVELOPE(MutationStatus),
                PATCH("/api/notifications/preferences"), BODY(FlagsBody, std::move(body)))
