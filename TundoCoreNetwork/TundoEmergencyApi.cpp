/*
 * Generates the emergency records' coding and expands the operation list into definitions, with
 * small coroutines that unwrap an answer's envelope to the record inside.
 */
#include "TundoCoreNetwork/TundoEmergencyApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(EmergencyContact, EmergencyContactCreateRequest, EmergencyContactsEnvelope,
                     EmergencyContactEnvelope, EmergencyAlertTriggerRequest, EmergencyAlertRef,
                     EmergencyAlertTriggerResponse, EmergencyAlertsEnvelope)

using platform::Task;

namespace {
// The task is taken by value, so the coroutine's own frame keeps it alive while suspended.
Task<EmergencyContact> addedContact(Task<EmergencyContactEnvelope> answer) {
    co_return (co_await std::move(answer)).contact;
}
}  // namespace

namespace {
Task<EmergencyAlertRef> raisedAlert(Task<EmergencyAlertTriggerResponse> answer) {
    // An answer without an alert gives a record with every field absent, so a missing alertId has
    // to be expected.
    co_return (co_await std::move(answer)).alert.value_or(EmergencyAlertRef{});
}
}  // namespace

namespace {

// A flat JSON object of the row's values.
using NumbersBody = std::map<std::string, double>;

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Emergency.h"
#undef TUNDO_OPERATION

}  // namespace tundo
