#include "TundoCoreNetwork/TundoEmergencyApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(EmergencyContact, EmergencyContactCreateRequest, EmergencyContactsEnvelope,
                     EmergencyContactEnvelope, EmergencyAlertTriggerRequest, EmergencyAlertRef,
                     EmergencyAlertTriggerResponse, EmergencyAlertsEnvelope)

using platform::Task;
using Impl = TundoEmergencyApiImpl;

Task<EmergencyContactsEnvelope> Impl::listContacts() {
    return client->getEnvelope<EmergencyContactsEnvelope>("/api/emergency/contacts");
}

namespace {
Task<EmergencyContact> addedContact(Task<EmergencyContactEnvelope> answer) {
    co_return (co_await std::move(answer)).contact;
}
}  // namespace

Task<EmergencyContact> Impl::addContact(EmergencyContactCreateRequest body) {
    return addedContact(client->postEnvelope<EmergencyContactEnvelope>("/api/emergency/contacts", std::move(body)));
}

Task<MutationStatus> Impl::updateContact(std::string contactId, EmergencyContactCreateRequest body) {
    return client->patchEnvelope<MutationStatus>(apiPath("/api/emergency/contacts/{}", contactId), std::move(body));
}

Task<MutationStatus> Impl::removeContact(std::string contactId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/emergency/contacts/{}", contactId));
}

namespace {
Task<EmergencyAlertRef> raisedAlert(Task<EmergencyAlertTriggerResponse> answer) {
    co_return (co_await std::move(answer)).alert.value_or(EmergencyAlertRef{});
}
}  // namespace

Task<EmergencyAlertRef> Impl::triggerAlert(EmergencyAlertTriggerRequest body) {
    // The singular path, unlike the other alert paths.
    return raisedAlert(client->postEnvelope<EmergencyAlertTriggerResponse>("/api/emergency/alert", std::move(body)));
}

Task<EmergencyAlertsEnvelope> Impl::listAlerts() {
    return client->getEnvelope<EmergencyAlertsEnvelope>("/api/emergency/alerts");
}

Task<MutationStatus> Impl::resolveAlert(std::string alertId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/emergency/alerts/{}/resolve", alertId), std::move(body));
}

Task<MutationStatus> Impl::updateAlertLocation(std::string alertId, double lat, double lng) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/emergency/alerts/{}/location", alertId),
                                                std::map<std::string, double>{{"lat", lat}, {"lng", lng}});
}

}  // namespace tundo
