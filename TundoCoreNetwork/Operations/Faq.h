// The operations of TundoFaqApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Both narrowings are sent only when given, as given.
TUNDO_OPERATION(Faq, getFaq, (std::optional<std::string> category, std::optional<std::string> q), ENVELOPE(FaqEnvelope),
                GET("/api/help/faq"), QUERY("category", category), QUERY("q", q))
