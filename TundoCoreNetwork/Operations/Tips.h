// The operations of TundoTipsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Read as the general write answer: only the keys MutationStatus knows
// reach the result.
TUNDO_OPERATION(Tips, randomTip, (), ENVELOPE(MutationStatus), GET("/api/tips/random"))
