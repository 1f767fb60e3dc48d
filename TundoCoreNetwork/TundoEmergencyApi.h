#pragma once

// The client of the server's emergency domain: the user's emergency contacts
// and alerts, with their records. The records hold what the server sends and
// check nothing; times stay the server's text.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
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

class TundoEmergencyApi final {
public:
    explicit TundoEmergencyApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Emergency.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
