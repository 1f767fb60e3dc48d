// The safety alert of the emergency page: raising it after a confirmation,
// its one location fix, its status line and retry, and resolving it.

#include "Tundo/Help/EmergencyView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/People/OneShotLocation.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// Works only on its own arguments: services and id arrive by value and the method is static, so
// triggerAlert can spawn it and the send still completes after the page has gone. The position is
// awaited first, and the server hears of it only once there is one.
Task<void> EmergencyView::attachLocation(std::shared_ptr<AppServices> services, std::string alertId) {
    OneShotLocation location;
    // Declared outside the try because the send below reads it; the try covers the wait for the
    // position alone.
    LocationCoordinate coordinate;
    try {
        coordinate = co_await location.requestOnce();
    } catch (const std::exception&) {
        co_return;  // no permission, no fix: the alert stays sent without a position
    }
    // No busy flag and no failure target are passed, so this call changes nothing on the page,
    // whether it succeeds or fails.
    co_await screenCall(services->emergencyApi->updateAlertLocation(alertId, coordinate.latitude, coordinate.longitude),
                        {.whenCancelled = WhenCancelled::carryOn});
}


Task<void> EmergencyView::triggerAlert() {
    // The dialog's Send and the Retry button both end here. Their disabled state dates from the
    // last render, so the check is made again: one send at a time, and no new alert while one is
    // active.
    if (*isTriggeringAlert || activeAlertId->has_value()) co_return;
    // An empty message field is sent as absent, not as "": "" gives nullopt, "help" gives "help".
    // Latitude and longitude stay absent because the alert must not wait for a position;
    // attachLocation adds it later.
    EmergencyAlertTriggerRequest request{
        .alertType = "panic",
        .message = alertMessage->empty() ? std::nullopt : std::optional<std::string>(*alertMessage),
        .lat = std::nullopt,
        .lng = std::nullopt,
        .agreementId = std::nullopt,
    };
    // Held as a shared pointer across the wait, then handed on to attachLocation, which needs the
    // services for as long as it runs.
    auto shared = services.shared();
    auto alert = co_await screenCall(shared->emergencyApi->triggerAlert(std::move(request)),
                                     {.busy = isTriggeringAlert, .failure = alertError, .whenCancelled = WhenCancelled::carryOn});
    // On failure the status goes, so an earlier "Alert resolved." does not stand beside the new
    // error. alertMessage is left alone, so Retry sends the text the user already typed.
    if (!alert) {
        alertStatus = std::nullopt;
        co_return;
    }
    // The answer may carry no id. activeAlertId then stays empty, the resolve button does not
    // appear and no position is sent.
    activeAlertId = alert->alertId;
    alertError = std::nullopt;
    alertStatus = L("emergency.alert_sent", "Alert sent — your contacts are being notified").resolve();
    // Emptied only after a successful send, so the next alert starts with a blank message.
    alertMessage = std::string();
    // The fix goes on its own, independent of the page and of this send.
    if (alert->alertId) spawn(attachLocation(shared, *alert->alertId));
}


// Reached from the confirmation dialog. Without an active alert, or while a resolve is already
// running, it does nothing.
Task<void> EmergencyView::resolveActiveAlert() {
    if (!activeAlertId->has_value() || *isResolvingAlert) co_return;
    // Copied before the wait, because a reload started by followAlerts can replace activeAlertId
    // in the meantime.
    const std::string alertId = **activeAlertId;
    // The failure goes to alertStatus rather than alertError: alertError brings up the box whose
    // button sends an alert again. activeAlertId is kept, so the resolve button remains for
    // another try.
    if (!co_await screenCall(services->emergencyApi->resolveAlert(alertId, StringMapBody{{"resolution_note", "resolved via app"}}),
                             {.busy = isResolvingAlert, .failure = alertStatus, .whenCancelled = WhenCancelled::carryOn}))
        co_return;
    // Clearing the id hides the resolve button and enables the trigger button again.
    activeAlertId = std::nullopt;
    alertError = std::nullopt;
    alertStatus = L("emergency.alert_resolved", "Alert resolved.").resolve();
}


// Reads each state once at the top, so the four parts of a render agree with each other. The
// button actions capture this instead of these locals, since they run on a tap, long after the
// function has returned.
View EmergencyView::alertSection() {
    const bool triggering = *isTriggeringAlert;
    const bool resolving = *isResolvingAlert;
    const bool active = activeAlertId->has_value();
    const std::optional<std::string> status = *alertStatus;
    const std::optional<std::string> failure = *alertError;

    // A tap only opens the confirmation; the send starts from the dialog in withDialogs. The
    // disabled condition mirrors the check at the top of triggerAlert.
    View trigger = Button(Label(L("emergency.trigger_alert", "Trigger emergency alert"), "exclamationmark.triangle.fill")
                              .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                          [this] { showAlertConfirm = true; }, ButtonRole::destructive)
                       .disabled(triggering || active);
    View statusLine =
        when(status.has_value(), [&] { return Text(*status).font(Font::callout).foregroundStyle(tundoInkMuted()); });
    // Retry calls triggerAlert directly, without asking for confirmation a second time.
    View errorBox = when(failure.has_value(), [&] {
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                      {Label(Text(*failure), SystemImage("exclamationmark.triangle.fill"))
                           .font(Font::callout)
                           .foregroundStyle(tundoError()),
                       Button(Label(L("emergency.alert_retry", "Retry sending alert"), "arrow.clockwise"),
                              [this] { runTask([this] { return triggerAlert(); }); }, ButtonRole::destructive)
                           .disabled(triggering)});
    });
    // Present only while an alert id is known, because resolveActiveAlert needs one. The spinner
    // takes the label's place during the call.
    View resolve = when(active, [&] {
        View label = resolving ? ProgressView()
                               : Label(L("emergency.alert_resolve_button", "Resolve this alert"), "checkmark.shield");
        return Button(label.frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                      [this] { showResolveConfirm = true; }, ButtonRole::destructive)
            .disabled(resolving);
    });
    return Section({trigger, statusLine, errorBox, resolve});
}

View EmergencyView::withDialogs(View page) {
    // A copy from this render. The Remove action captures it, so the contact is still known after
    // contactToRemove has been cleared.
    const std::optional<EmergencyContact> pending = *contactToRemove;
    const bool triggering = *isTriggeringAlert;
    const bool resolving = *isResolvingAlert;
    // The removal dialog has no flag of its own: it is shown exactly while contactToRemove holds a
    // contact. Closing it clears the contact; a write of true is ignored, as there would be no
    // contact to name.
    Binding<bool> removalShown([this] { return contactToRemove->has_value(); },
                               [this](bool shown) {
                                   if (!shown) contactToRemove = std::nullopt;
                               });
    return page
        .alert(Text(L("emergency.send_alert_title", "Send emergency alert?")), showAlertConfirm.binding(),
               {TextField(L("emergency.optional_message", "Optional message"), alertMessage.binding()),
                Button(L("common.send", "Send"), [this] { runTask([this] { return triggerAlert(); }); }, ButtonRole::destructive)
                    .disabled(triggering),
                Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)},
               Text(L("emergency.send_alert_message",
                      "All your emergency contacts and platform admins will be notified immediately by email.")))
        .confirmationDialog(
            Text(L("emergency.alert_resolve_button", "Resolve this alert")), showResolveConfirm.binding(), Visibility::visible,
            {Button(L("emergency.alert_resolve_button", "Resolve this alert"),
                    [this] { runTask([this] { return resolveActiveAlert(); }); }, ButtonRole::destructive)
                 .disabled(resolving),
             Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)},
            Text(L("emergency.alert_resolve_confirmation",
                   "Resolve this alert only if the emergency has ended. Your contacts and responders will be notified.")))
        .alert(Text(L("emergency.remove_title", "Remove emergency contact?")), removalShown,
               {Button(L("common.remove", "Remove"),
                       [this, pending] {
                           // Clearing comes first and closes the dialog; the id is then taken from
                           // the captured copy. With a contact of id "c1", contactToRemove is
                           // already empty when remove("c1") starts.
                           contactToRemove = std::nullopt;
                           if (pending && pending->id) runTask([this, id = *pending->id] { return remove(id); });
                       },
                       ButtonRole::destructive)
                    .disabled(*isRemoving),
                Button(L("common.cancel", "Cancel"), [this] { contactToRemove = std::nullopt; }, ButtonRole::cancel)},
               Text(L("emergency.remove_message",
                      "%@ will no longer receive your safety alerts. You'll need to re-add them to restore this notification path.",
                      pending ? pending->name : std::string())));
}

} // namespace tundo
