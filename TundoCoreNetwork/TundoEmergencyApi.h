#pragma once

// The client of the server's emergency domain: the user's emergency contacts
// and alerts, with their records. The records hold what the server sends and
// check nothing; times stay the server's text.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// A person the service notifies when the user raises an alert; its identity
// in lists is `id`, which the change and removal operations take.
struct EmergencyContact {
    std::optional<std::string> id;
    std::string name;
    std::string email;
    std::optional<std::string> phone;
    std::optional<std::string> relationship;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(EmergencyContact, id, name, email, phone, relationship, createdAt)
};

// The body that adds a contact, and the one that changes one. An absent
// phone or relationship is left out, so a change cannot clear them.
struct EmergencyContactCreateRequest {
    std::string name;
    std::string email;
    std::optional<std::string> phone;
    std::optional<std::string> relationship;

    TUNDO_RECORD(EmergencyContactCreateRequest, name, email, phone, relationship)
};

struct EmergencyContactsEnvelope {
    std::vector<EmergencyContact> contacts;

    TUNDO_RECORD(EmergencyContactsEnvelope, contacts)
};

struct EmergencyContactEnvelope {
    EmergencyContact contact;

    TUNDO_RECORD(EmergencyContactEnvelope, contact)
};

// The body that raises an alert; `alertType` "panic" from the emergency
// screen. `lat` and `lng` go independently; a non-finite one cannot be sent.
struct EmergencyAlertTriggerRequest {
    std::string alertType;
    std::optional<std::string> message;
    std::optional<double> lat;
    std::optional<double> lng;
    std::optional<std::string> agreementId;

    TUNDO_RECORD(EmergencyAlertTriggerRequest, alertType, message, lat, lng, agreementId)
};

// One alert as the server reports it. `status` "resolved" marks a resolved
// alert. The identifier is read from "alert_id" only, never from "id".
struct EmergencyAlertRef {
    std::optional<std::string> alertId;
    std::optional<std::string> alertType;
    std::optional<std::string> status;
    std::optional<std::string> message;
    std::optional<std::int64_t> contactsNotified;
    std::optional<std::string> createdAt;
    std::optional<std::string> resolvedAt;

    TUNDO_RECORD(EmergencyAlertRef, alertId, alertType, status, message, contactsNotified, createdAt, resolvedAt)
};

struct EmergencyAlertTriggerResponse {
    std::optional<EmergencyAlertRef> alert;

    TUNDO_RECORD(EmergencyAlertTriggerResponse, alert)
};

struct EmergencyAlertsEnvelope {
    std::vector<EmergencyAlertRef> alerts;

    TUNDO_RECORD(EmergencyAlertsEnvelope, alerts)
};

class TundoEmergencyApi {
public:
    virtual ~TundoEmergencyApi() = default;

    virtual platform::Task<EmergencyContactsEnvelope> listContacts() = 0;
    // The added contact itself.
    virtual platform::Task<EmergencyContact> addContact(EmergencyContactCreateRequest body) = 0;
    virtual platform::Task<MutationStatus> updateContact(std::string contactId, EmergencyContactCreateRequest body) = 0;
    virtual platform::Task<MutationStatus> removeContact(std::string contactId) = 0;
    // The raised alert; one with every field absent (no `alertId`) when the
    // answer names none.
    virtual platform::Task<EmergencyAlertRef> triggerAlert(EmergencyAlertTriggerRequest body) = 0;
    virtual platform::Task<EmergencyAlertsEnvelope> listAlerts() = 0;
    // `body`: texts by key, sent as they are ("resolution_note").
    virtual platform::Task<MutationStatus> resolveAlert(std::string alertId, StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> updateAlertLocation(std::string alertId, double lat, double lng) = 0;
};

class TundoEmergencyApiImpl final : public TundoEmergencyApi {
public:
    explicit TundoEmergencyApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<EmergencyContactsEnvelope> listContacts() override;
    platform::Task<EmergencyContact> addContact(EmergencyContactCreateRequest body) override;
    platform::Task<MutationStatus> updateContact(std::string contactId, EmergencyContactCreateRequest body) override;
    platform::Task<MutationStatus> removeContact(std::string contactId) override;
    platform::Task<EmergencyAlertRef> triggerAlert(EmergencyAlertTriggerRequest body) override;
    platform::Task<EmergencyAlertsEnvelope> listAlerts() override;
    platform::Task<MutationStatus> resolveAlert(std::string alertId, StringMapBody body) override;
    platform::Task<MutationStatus> updateAlertLocation(std::string alertId, double lat, double lng) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
