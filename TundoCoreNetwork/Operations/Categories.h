// The operations of TundoCategoriesApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// The reads reach the caller only as far as MutationStatus reads them;
// the category data itself is dropped.
TUNDO_OPERATION(Categories, listCategories, (), ENVELOPE(MutationStatus), GET("/api/categories"))
TUNDO_OPERATION(Categories, popular, (), ENVELOPE(MutationStatus), GET("/api/categories/popular"))
TUNDO_OPERATION(Categories, search, (std::string query), ENVELOPE(MutationStatus), GET("/api/categories/search"),
                QUERY("q", query))
TUNDO_OPERATION(Categories, tree, (), ENVELOPE(MutationStatus), GET("/api/categories/tree"))
TUNDO_OPERATION(Categories, getBySlug, (std::string slug), ENVELOPE(MutationStatus),
                GET("/api/categories/slug/{}", slug))
TUNDO_OPERATION(Categories, getById, (std::string categoryId), ENVELOPE(MutationStatus),
                GET("/api/categories/{}", categoryId))
TUNDO_OPERATION(Categories, getHelpers, (std::string categoryId), ENVELOPE(MutationStatus),
                GET("/api/categories/{}/helpers", categoryId))
TUNDO_OPERATION(Categories, getPath, (std::string categoryId), ENVELOPE(MutationStatus),
                GET("/api/categories/{}/path", categoryId))
// A POST whose arguments travel only in the query.
TUNDO_OPERATION(Categories, suggest, (std::string title, std::string description, std::int64_t limit),
                ENVELOPE(CategorySuggestionsEnvelope), POST("/api/categories/suggest"), QUERY("title", title),
                QUERY("description", description), QUERY("limit", limit))
