/*
 * Loads the emergency contacts and alerts, draws them, and keeps them current from socket events.
 * The page's task runs followAlerts, which loads once and then reloads on each alert event; adding
 * or removing a contact ends in the same load. Methods write their results into the component's
 * state, and body draws the page from it: a spinner while isLoading, otherwise the list.
 * activeAlertId is shared with the alert section, which sets it on a send and clears it on a
 * resolve, while load overwrites it with the server's answer.
 */
#include "Tundo/Help/EmergencyView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Help/AddEmergencyContactSheet.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoSocketClient.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

std::optional<std::string> EmergencyView::firstActiveAlertId(const std::vector<EmergencyAlertRef>& alerts) {
    for (const auto& alert : alerts)
        if (alert.status != "resolved") return alert.alertId;
    return std::nullopt;
}

Task<void> EmergencyView::load(bool showSpinner) {
    // Cleared before the call, because contactsList shows the error in place of the contacts for
    // as long as one is set.
    error = std::nullopt;
    auto api = services->emergencyApi;
    // The contacts, then the alerts: what the first gave stays when the second fails.
    auto read = [this, api]() -> Task<void> {
        auto answer = co_await api->listContacts();
        contacts = std::move(answer.contacts);
        auto alerts = co_await api->listAlerts();
        // The server's list replaces whatever triggerAlert or resolveActiveAlert left here, so an
        // alert resolved elsewhere disappears on the next load.
        activeAlertId = firstActiveAlertId(alerts.alerts);
    };
    // With showSpinner false an empty flag is passed, isLoading stays untouched and the list
    // remains on screen. The lambda has to stay a named local until this wait ends: a coroutine
    // lambda's captures live in the lambda object, not in the coroutine's frame.
    co_await screenCall(read(), {.busy = showSpinner ? CallFlag(isLoading) : CallFlag(), .failure = error});
}



Task<void> EmergencyView::remove(std::string contactId) {
    // Set by hand rather than passed as the busy flag, so that the Remove button stays disabled
    // through the reload as well as the call.
    isRemoving = true;
    if (co_await screenCall(services->emergencyApi->removeContact(contactId),
                            {.failure = error, .whenCancelled = WhenCancelled::carryOn}))
        co_await load(true);
    isRemoving = false;
}


// The unnamed first parameter is never read. It sits in the coroutine's frame and keeps the
// component alive across the waits, after which load still writes to its state.
Task<std::optional<std::string>> EmergencyView::addContact(std::shared_ptr<ComponentBase>, std::string name, std::string email,
                                                            std::optional<std::string> phone,
                                                            std::optional<std::string> relationship) {
    // Cancelled, the call throws on: no success to report, the sheet stays as it is.
    std::optional<std::string> failure;
    // The message lands in a local, not in the page's error, so it goes back to the sheet and the
    // list behind stays as it was.
    if (!co_await screenCall(services->emergencyApi->addContact(EmergencyContactCreateRequest{
                                 std::move(name), std::move(email), std::move(phone), std::move(relationship)}),
                             {.failure = failure}))
        co_return failure;
    // The reload ends before success is reported, so the new contact is fetched by the time the
    // sheet closes. Should the reload itself fail, that shows on the page; the contact was stored,
    // so the answer is still success.
    co_await load(true);
    co_return std::nullopt;
}


// Runs as the page's task. The first load comes before the socket, and the loop then runs until
// the stream yields an empty value.
Task<void> EmergencyView::followAlerts() {
    co_await load(true);
    auto shared = services.shared();
    shared->socketClient.connect();
    auto stream = shared->socketClient.events();
    // One event at a time: the next waits in the stream until the reload ends.
    while (auto event = co_await stream.next()) {
        // Events with other names are passed over. For the two handled ones the status line is set
        // before the reload, which does not touch it, and the reload runs without the spinner so
        // the list stays visible.
        if (event->name == "emergency_alert") {
            alertStatus = L("emergency.alert_received", "Emergency alert received").resolve();
            co_await load(false);
        } else if (event->name == "emergency_alert_resolved") {
            alertStatus = L("emergency.alert_resolved", "Alert resolved.").resolve();
            co_await load(false);
        }
    }
}

View EmergencyView::contactRow(const EmergencyContact& contact) {
    // An empty string counts as absent, so a phone of "" adds no blank line to the row; the
    // relationship is treated the same way.
    const bool hasPhone = contact.phone && !contact.phone->empty();
    const bool hasRelationship = contact.relationship && !contact.relationship->empty();
    View row = VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                      {Text(contact.name).font(Font::body),
                       Text(contact.email).font(Font::callout).foregroundStyle(tundoInkMuted()),
                       when(hasPhone, [&] { return Text(*contact.phone).font(Font::callout); }),
                       when(hasRelationship,
                            [&] { return Text(*contact.relationship).font(Font::caption).foregroundStyle(tundoInkMuted()); })});
    // Removal needs an id, so a contact without one gets no swipe action.
    if (!contact.id) return row;
    // The swipe removes nothing yet: setting contactToRemove brings up the dialog in withDialogs.
    // The contact is captured by value because the action runs after the reference parameter is
    // gone.
    return row.swipeActions({Button(Label(L("common.remove", "Remove"), "trash"), [this, contact] { contactToRemove = contact; },
                                    ButtonRole::destructive)});
}

View EmergencyView::contactsList() {
    std::vector<View> sections;
    // An error replaces the introduction, the contacts and the add button together.
    if (error->has_value()) {
        sections.push_back(Section({VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                                           {Label(L("emergency.load_failed", "Couldn't load emergency contacts"),
                                                  "exclamationmark.triangle")
                                                .font(Font::callout),
                                            Text(**error).font(Font::callout).foregroundStyle(tundoInkMuted()),
                                            Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(true); }); })})}));
    } else {
        sections.push_back(Section({Text(L("emergency.intro", "People we'll reach out to if you trigger a safety alert."))
                                        .font(Font::callout)
                                        .foregroundStyle(tundoInkMuted())}));
        View rows = contacts->empty()
                        ? Text(L("emergency.no_contacts", "No emergency contacts yet.")).foregroundStyle(tundoInkMuted())
                        : ForEach(*contacts, &EmergencyContact::id, [this](const EmergencyContact& c) { return contactRow(c); });
        sections.push_back(Section(L("emergency.contacts_section", "Contacts"), {rows}));
        sections.push_back(Section({Button(Label(L("emergency.add_contact", "Add contact"), "plus.circle")
                                               .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                                           [this] { showAdd = true; })}));
    }
    // Added in both cases, so an alert can be raised or resolved even when the contacts could not
    // be loaded.
    sections.push_back(alertSection());
    // Pulling to refresh loads without the spinner, since body would otherwise take away the very
    // list being pulled.
    return List(std::move(sections)).refreshable([this] { return load(false); });
}

View EmergencyView::body() {
    View page = *isLoading ? ProgressView().frame({.maxWidth = infinity, .maxHeight = infinity}) : contactsList();
    // The task and the sheet hang on the ZStack rather than on the page inside it, which switches
    // between spinner and list. Attached to the page, they would depend on a view that the task's
    // own load replaces.
    View screen = ZStack({page})
                      .task([this] { return followAlerts(); })
                      .sheet(showAdd.binding(), [this] {
                          return View(AddEmergencyContactSheet([this](std::string name, std::string email,
                                                                      std::optional<std::string> phone,
                                                                      std::optional<std::string> relationship) {
                              // keepAlive supplies the owner that addContact holds until it has
                              // finished.
                              return addContact(keepAlive(), std::move(name), std::move(email), std::move(phone),
                                                std::move(relationship));
                          }));
                      });
    return tundoToolbar(withDialogs(screen), L("emergency.title", "Emergency contacts"));
}

} // namespace tundo
