// The operations of TundoEmergencyApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Emergency, listContacts, (), ENVELOPE(EmergencyContactsEnvelope), GET("/api/emergency/contacts"))
// The added contact itself.
TUNDO_OPERATION(Emergency, addContact, (EmergencyContactCreateRequest body),
                ENVELOPE_AS(EmergencyContactEnvelope, EmergencyContact, addedContact), POST("/api/emergency/contacts"),
                BODY(EmergencyContactCreateRequest, std::move(body)))
TUNDO_OPERATION(Emergency, updateContact, (std::string contactId, EmergencyContactCreateRequest body),
                ENVELOPE(MutationStatus), PATCH("/api/emergency/contacts/{}", contactId),
                BODY(EmergencyContactCreateRequest, std::move(body)))
TUNDO_OPERATION(Emergency, removeContact, (std::string contactId), ENVELOPE(MutationStatus),
                DELETE("/api/emergency/contacts/{}", contactId))
// The raised alert; one with every field absent (no `alertId`) when the
// answer names none.
// The singular path, unlike the other alert paths.
TUNDO_OPERATION(Emergency, triggerAlert, (EmergencyAlertTriggerRequest body),
                ENVELOPE_AS(EmergencyAlertTriggerResponse, EmergencyAlertRef, raisedAlert),
                POST("/api/emergency/alert"), BODY(EmergencyAlertTriggerRequest, std::move(body)))
TUNDO_OPERATION(Emergency, listAlerts, (), ENVELOPE(EmergencyAlertsEnvelope), GET("/api/emergency/alerts"))
// `body`: texts by key, sent as they are ("resolution_note").
TUNDO_OPERATION(Emergency, resolveAlert, (std::string alertId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/emergency/alerts/{}/resolve", alertId), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Emergency, updateAlertLocation, (std::string alertId, double lat, double lng), ENVELOPE(MutationStatus),
                POST("/api/emergency/alerts/{}/location", alertId), BODY(NumbersBody, {"lat", lat}, {"lng", lng}))
