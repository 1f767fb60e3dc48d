/*
 * Shows the app's own settings page as a sheet over the program's content, with switches and
 * answers for notifications, camera and location. The answers are not kept in the view: rows read
 * them from the platform services, and a change writes there and then bumps a shared counter,
 * which the page observes to draw itself anew. One process-wide Page object links the opener, the
 * host that presents the sheet and the page itself. withAppSettingsPage must run first, as it
 * registers the opener and stores the function that names places.
 */
#include "Platform/Settings/AppSettingsPage.h"

#include "Platform/Camera/Camera.h"
#include "Platform/Device/Device.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/Location/LocationSetting.h"
#include "Platform/Location/PortalLocation.h"
#include "Platform/Push/DesktopPush.h"
#include "Platform/Push/PushNotificationCenter.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/Published.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/State.h"
#include "Platform/UI/UI.h"

#include <cstdint>

namespace tundo::platform {

namespace {

struct Page {
    Published<bool> shown{false};
    // Bumped on each change made on the page, so it shows the new answer.
    Published<std::uint64_t> changes;
    // May be empty; a fixed place then stays without a name.
    PlaceNamer namer;

    void changed() { changes.set(changes.get() + 1); }
};

// A function-local static, made on first use and alive until exit, so closures may hold a
// reference to it.
Page& page() {
    static Page p;
    return p;
}

ui::LocalizedString locationText(LocationAuthorizationStatus status) {
    using ui::L;
    switch (status) {
    case LocationAuthorizationStatus::notDetermined: return L("app_settings.location_ask", "Ask Next Time");
    case LocationAuthorizationStatus::restricted: return L("app_settings.location_restricted", "Restricted");
    case LocationAuthorizationStatus::denied: return L("app_settings.location_never", "Never");
    case LocationAuthorizationStatus::authorizedWhenInUse:
        return L("app_settings.location_while_using", "While Using the App");
    case LocationAuthorizationStatus::authorizedAlways: return L("app_settings.location_always", "Always");
    }
    // Reached only by a value outside the enumerators. With no default case above, compilers can
    // warn when a new enumerator is not handled.
    return L("app_settings.location_ask", "Ask Next Time");
}

ui::LocalizedString cameraText(CameraAuthorizationStatus status, bool available) {
    using ui::L;
    // A missing camera hides the other answers but not a refusal: denied with no camera still
    // reads "Not Allowed", in step with the Ask Again button that body() adds for that status.
    // Authorized with no camera reads "No Camera Found".
    if (!available && status != CameraAuthorizationStatus::denied) return L("app_settings.camera_none", "No Camera Found");
    switch (status) {
    case CameraAuthorizationStatus::notDetermined: return L("app_settings.camera_ask", "Ask Next Time");
    case CameraAuthorizationStatus::restricted: return L("app_settings.camera_restricted", "Restricted");
    case CameraAuthorizationStatus::denied: return L("app_settings.camera_denied", "Not Allowed");
    case CameraAuthorizationStatus::authorized: return L("app_settings.camera_allowed", "Allowed");
    }
    return L("app_settings.camera_ask", "Ask Next Time");
}

struct AppSettingsView : ui::Component {
    ui::State<std::string> placeDraft;
    ui::State<std::string> placeMessage;
    // True while a place is being named; it disables the Set Place button.
    ui::State<bool> naming{false};

    ui::View statusRow(const ui::LocalizedString& title, ui::View value, const char* identifier) {
        using namespace ui;
        return HStack({Text(title), Spacer(), value.foregroundStyle(Color::secondary)}).accessibilityIdentifier(identifier);
    }

    // A refusal the desktop gave this run is asked again at the next use.
    ui::View askAgainButton(std::function<void()> forget, const char* identifier) {
        using namespace ui;
        return Button(L("app_settings.ask_again", "Ask Again"), [forget = std::move(forget)] {
                   forget();
                   // The refusal is kept outside the page, so forgetting it would not redraw
                   // anything by itself.
                   page().changed();
               })
            .accessibilityIdentifier(identifier);
    }

    // Stores the typed coordinates at once and looks for a name afterwards, so the place counts
    // even if naming is slow or fails. Text that does not parse leaves the earlier place as it
    // was.
    void setPlace() {
        using ui::L;
        auto coordinate = LocationSetting::parseCoordinates(*placeDraft);
        if (!coordinate) {
            placeMessage = L("app_settings.place_invalid",
                             "Type the place's coordinates, latitude then longitude, such as 45.5017, -73.5673.")
                               .resolve();
            return;
        }
        // Clears the complaint left by an earlier attempt.
        placeMessage = std::string();
        // The empty second member is the name, filled in below if one is found.
        LocationSetting::setFixedPlace({*coordinate, {}});
        page().changed();
        // The task gets its own copy, so a later withAppSettingsPage call cannot replace the
        // function while it runs.
        auto namer = page().namer;
        if (!namer) return;
        naming = true;
        // The task goes on using this view's members after the wait, when the page may already
        // have been closed.
        auto keep = keepAlive();
        runTask([this, keep, namer, at = *coordinate]() -> Task<void> {
            std::string name, failure;
            try {
                name = co_await namer(at);
            } catch (const std::exception& e) {
                failure = e.what();
            }
            naming = false;
            // Only the place still set is named.
            auto now = LocationSetting::fixedPlace();
            // The setting may have changed during the wait. If the person has set other
            // coordinates meanwhile, this task ends without putting its name or its error on the
            // new place.
            if (!now || !(now->coordinate == at)) co_return;
            if (!name.empty()) LocationSetting::setFixedPlace({at, name});
            // Empty after a success. After a failure the place stays set, shown by its
            // coordinates, with the reason below it.
            placeMessage = failure;
            page().changed();
        });
    }

    ui::View locationSection() {
        using namespace ui;
        // Reads the setting on each get instead of keeping a copy, so the switch shows what is
        // stored.
        Binding<bool> desktop([] { return LocationSetting::usesDesktopService(); },
                              [](const bool& on) {
                                  LocationSetting::useDesktopService(on);
                                  page().changed();
                              });
        std::vector<View> rows{Toggle(L("app_settings.location_desktop", "Use the Desktop's Location Service"), desktop)
                                   .accessibilityIdentifier("app_settings.location_desktop")};
        // The rows follow the switch: the desktop service has a status and perhaps a refusal to
        // forget, while a fixed place has its field and button.
        if (LocationSetting::usesDesktopService()) {
            // The desktop's location layer keeps no answer of the person's
            // but the portal's refusal of this run.
            rows.push_back(statusRow(L("app_settings.location", "Location"), Text(locationText(LocationManager::make()->authorizationStatus())),
                                     "app_settings.location"));
            if (PortalLocation::refused())
                rows.push_back(askAgainButton([] { PortalLocation::forgetRefusal(); }, "app_settings.location_ask_again"));
        } else {
            auto place = LocationSetting::fixedPlace();
            // Three forms: no place, a name followed by the coordinates in brackets, or the
            // coordinates alone while the name is empty.
            View shown = !place ? Text(L("app_settings.place_none", "None Set"))
                         : !place->name.empty() ? Text(place->name + " (" + LocationSetting::formatCoordinates(place->coordinate) + ")")
                                                : Text(LocationSetting::formatCoordinates(place->coordinate));
            rows.push_back(statusRow(L("app_settings.place", "Fixed Place"), shown, "app_settings.place"));
            rows.push_back(TextField(L("app_settings.place_field", "Coordinates, such as 45.5017, -73.5673"), placeDraft.binding())
                               .accessibilityIdentifier("app_settings.place_field")
                               .onSubmit([this] { setPlace(); }));
            rows.push_back(Button(L("app_settings.place_set", "Set Place"), [this] { setPlace(); })
                               .disabled(*naming)
                               .accessibilityIdentifier("app_settings.place_set"));
            if (!placeMessage->empty())
                rows.push_back(Text(*placeMessage).font(Font::footnote).foregroundStyle(Color::red).accessibilityIdentifier("app_settings.place_message"));
        }
        return Section(L("app_settings.location_section", "Location"), std::move(rows));
    }

    ui::View body() override {
        using namespace ui;
        auto& p = page();
        // Ties the page to the counter; the settings read below are not otherwise watched here.
        observe(p.changes);
        // On only for authorized, so a question not yet asked looks the same as a refusal: off.
        Binding<bool> notifications([] { return DesktopPush::shared().system().authorizationStatus() ==
                                                NotificationAuthorizationStatus::authorized; },
                                    [&p](const bool& on) {
                                        DesktopPush::shared().setPermission(on);
                                        p.changed();
                                    });
        // Read once, so the camera's text and its Ask Again button go by the same status.
        const CameraAuthorizationStatus camera = Camera::authorizationStatus();
        std::vector<View> access{Toggle(L("app_settings.notifications", "Notifications"), notifications)
                                     .accessibilityIdentifier("app_settings.notifications"),
                                 statusRow(L("app_settings.camera", "Camera"), Text(cameraText(camera, Camera::isSourceAvailable())),
                                           "app_settings.camera")};
        if (camera == CameraAuthorizationStatus::denied) access.push_back(askAgainButton([] { Camera::askAgain(); }, "app_settings.camera_ask_again"));
        return NavigationStack(
            Form({Section(L("app_settings.allow_access", "Allow Tundo to Access"), std::move(access)), locationSection()})
                .navigationTitle(L("app_settings.title", "Tundo"))
                .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                .toolbar({{ToolbarPlacement::confirmationAction,
                           Button(L("app_settings.done", "Done"), [&p] { p.shown.set(false); })}}));
    }
};

// Wraps the program's whole content, to present the page over it and to change the scene phase
// that content sees.
struct AppSettingsHost : ui::Component {
    ui::View content;
    ui::Environment<ui::ScenePhaseKey> scenePhase;

    ui::View body() override {
        using namespace ui;
        auto& p = page();
        observe(p.shown);
        const bool shown = p.shown.get();
        // Two-way, so a dismissal by the sheet itself also clears the shared flag, just as the
        // Done button does.
        Binding<bool> presented([&p] { return p.shown.get(); }, [&p](const bool& v) { p.shown.set(v); });
        // Away in the settings the app is not active; back from them it is
        // again, which is when the screens look at their permissions anew.
        const ScenePhase phase = shown && scenePhase.get() == ScenePhase::active ? ScenePhase::inactive : scenePhase.get();
        return content.environment<ScenePhaseKey>(phase).sheet(presented, [] { return View(AppSettingsView()); });
    }
};

} // namespace

// Call this once around the root content: the page's state is shared by the process, so another
// call closes an open page and replaces the namer.
ui::View withAppSettingsPage(ui::View content, PlaceNamer namer) {
    // Links may be opened from any thread; the page opens on the main loop.
    page().shown.set(false);
    page().namer = std::move(namer);
    // Captures nothing, so the opener stays valid however long Device keeps it.
    Device::setAppSettingsOpener([] { mainLoop().post([] { page().shown.set(true); }); });
    AppSettingsHost host;
    host.content = std::move(content);
    return ui::View(host);
}

} // namespace tundo::platform
