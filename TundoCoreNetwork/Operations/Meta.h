// The operations of TundoMetaApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// The server's locales reach the caller only as far as MutationStatus
// reads them; the language screen uses the app's own catalogue.
TUNDO_OPERATION(Meta, listLocales, (), ENVELOPE(MutationStatus), GET("/api/meta/locales"))
