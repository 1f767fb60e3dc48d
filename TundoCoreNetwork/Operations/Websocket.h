// The operations of TundoWebsocketApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Both answers reach the caller only as far as MutationStatus reads them.
TUNDO_OPERATION(Websocket, onlineUsers, (), ENVELOPE(MutationStatus), GET("/api/ws/online"))
TUNDO_OPERATION(Websocket, status, (), ENVELOPE(MutationStatus), GET("/api/ws/status"))
