// The operations of TundoSavedSearchesApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(SavedSearches, listSaved, (), ENVELOPE(SavedSearchesEnvelope), GET("/api/search/saved"))
// These three answer one saved search; an answer without it fails with
// ApiException "decoding", also when the server made the change.
TUNDO_OPERATION(SavedSearches, saveSearch, (CreateSavedSearchRequest request),
                ENVELOPE_AS(SavedSearchWrapper, SavedSearchDocument, unwrapped), POST("/api/search/save"),
                BODY(CreateSavedSearchRequest, std::move(request)))
TUNDO_OPERATION(SavedSearches, getSaved, (std::string searchId),
                ENVELOPE_AS(SavedSearchWrapper, SavedSearchDocument, unwrapped), GET("/api/search/saved/{}", searchId))
TUNDO_OPERATION(SavedSearches, updateSaved, (std::string searchId, UpdateSavedSearchRequest body),
                ENVELOPE_AS(SavedSearchWrapper, SavedSearchDocument, unwrapped),
                PATCH("/api/search/saved/{}", searchId), BODY(UpdateSavedSearchRequest, std::move(body)))
TUNDO_OPERATION(SavedSearches, deleteSaved, (std::string searchId), ENVELOPE(MutationStatus),
                DELETE("/api/search/saved/{}", searchId))
TUNDO_OPERATION(SavedSearches, runSaved, (std::string searchId), ENVELOPE(SavedSearchRunEnvelope),
                POST("/api/search/saved/{}/run", searchId))
