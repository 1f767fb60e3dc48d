#include "Platform/Settings/AppSettingsPage.h"

#include "Platform/Device/Device.h"
#include "Platform/Location/LocationManager.h"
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
};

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
    return L("app_settings.location_ask", "Ask Next Time");
}

struct AppSettingsView : ui::Component {
    ui::View body() override {
        using namespace ui;
        auto& p = page();
        observe(p.changes);
        Binding<bool> notifications([] { return DesktopPush::shared().system().authorizationStatus() ==
                                                NotificationAuthorizationStatus::authorized; },
                                    [&p](const bool& on) {
                                        DesktopPush::shared().setPermission(on);
                                        p.changes.set(p.changes.get() + 1);
                                    });
        // The desktop's location layer keeps no answer of the user's: what it
        // grants is shown, not offered to change.
        auto location = LocationManager::make()->authorizationStatus();
        return NavigationStack(
            Form({Section(L("app_settings.allow_access", "Allow Tundo to Access"),
                          {Toggle(L("app_settings.notifications", "Notifications"), notifications)
                               .accessibilityIdentifier("app_settings.notifications"),
                           HStack({Text(L("app_settings.location", "Location")), Spacer(),
                                   Text(locationText(location)).foregroundStyle(Color::secondary)})
                               .accessibilityIdentifier("app_settings.location")})})
                .navigationTitle(L("app_settings.title", "Tundo"))
                .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                .toolbar({{ToolbarPlacement::confirmationAction,
                           Button(L("app_settings.done", "Done"), [&p] { p.shown.set(false); })}}));
    }
};

struct AppSettingsHost : ui::Component {
    ui::View content;
    ui::Environment<ui::ScenePhaseKey> scenePhase;

    ui::View body() override {
        using namespace ui;
        auto& p = page();
        observe(p.shown);
        const bool shown = p.shown.get();
        Binding<bool> presented([&p] { return p.shown.get(); }, [&p](const bool& v) { p.shown.set(v); });
        // Away in the settings the app is not active; back from them it is
        // again, which is when the screens look at their permissions anew.
        const ScenePhase phase = shown && scenePhase.get() == ScenePhase::active ? ScenePhase::inactive : scenePhase.get();
        return content.environment<ScenePhaseKey>(phase).sheet(presented, [] { return View(AppSettingsView()); });
    }
};

} // namespace

ui::View withAppSettingsPage(ui::View content) {
    // Links may be opened from any thread; the page opens on the main loop.
    page().shown.set(false);
    Device::setAppSettingsOpener([] { mainLoop().post([] { page().shown.set(true); }); });
    AppSettingsHost host;
    host.content = std::move(content);
    return ui::View(host);
}

} // namespace tundo::platform
