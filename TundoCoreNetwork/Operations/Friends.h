// The operations of TundoFriendsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Only friends marked as family when `familyOnly`.
TUNDO_OPERATION(Friends, listFriends, (bool familyOnly), ENVELOPE(FriendListEnvelope), GET("/api/friends"),
                QUERY("family", trueOrAbsent(familyOnly)))
TUNDO_OPERATION(Friends, listRequests, (), ENVELOPE(FriendRequestsEnvelope), GET("/api/friends/requests"))
TUNDO_OPERATION(Friends, sendRequest, (std::string targetUserId, std::optional<std::string> message),
                ENVELOPE(FriendRequestCreated), POST("/api/friends/requests"),
                BODY(FriendRequestCreate, std::move(targetUserId), std::move(message)))
// Accepts or declines a received request.
TUNDO_OPERATION(Friends, respond, (std::string requestId, bool accept), ENVELOPE(MutationStatus),
                PATCH("/api/friends/requests/{}", requestId), BODY(FriendRequestAction, accept ? "accept" : "decline"))
// Withdraws a sent request.
TUNDO_OPERATION(Friends, cancel, (std::string requestId), ENVELOPE(MutationStatus),
                DELETE("/api/friends/requests/{}", requestId))
TUNDO_OPERATION(Friends, setFamily, (std::string userId, bool isFamily), ENVELOPE(MutationStatus),
                PATCH("/api/friends/{}", userId), BODY(FriendFlagsUpdate, isFamily))
TUNDO_OPERATION(Friends, remove, (std::string userId), ENVELOPE(MutationStatus), DELETE("/api/friends/{}", userId))
TUNDO_OPERATION(Friends, status, (std::string userId), ENVELOPE(FriendStatusEnvelope),
                GET("/api/friends/status/{}", userId))
