// The tundo program: the app in one desktop window. Links given on the
// command line (tundo://wallet, https://tundo.ca/tasks/5) open as if the
// system had handed them to the app.

#include "Platform/Desktop/DesktopWindow.h"
#include "Platform/Config/AppResources.h"
#include "Platform/Config/InfoDictionary.h"
#include "Platform/Files/DesktopFileDialog.h"
#include "Platform/Files/FileChooserView.h"
#include "Platform/Http/CurlTransport.h"
#include "Platform/Location/GeoClueLocation.h"
#include "Platform/Payments/HttpPaymentConfirmer.h"
#include "Platform/Preferences/PreferredLanguages.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Push/DesktopPush.h"
#include "Platform/Push/PermissionPrompt.h"
#include "Platform/Settings/AppSettingsPage.h"
#include "Platform/Share/SharePanel.h"
#include "Platform/Runtime/EventLoops.h"
#include "Tundo/App/AppDelegate.h"
#include "Tundo/App/TundoApp.h"
#include "TundoCoreNetwork/ApiConfig.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

int main(int argc, char** argv) {
    using namespace tundo;
    namespace ui = platform::ui;

    platform::UserDefaults::setStateKeyPrefixes(TundoApp::stateKeyPrefixes());
    platform::RealRuntime runtime;
    // Cards are confirmed at the configured payment service; without one the
    // payment sheet refuses every card.
    if (auto confirmer = platform::HttpPaymentConfirmer::fromConfiguration(
            platform::InfoDictionary::main(), std::make_shared<platform::CurlTransport>(platform::CurlTransport::Options{})))
        platform::PaymentSDK::shared().setConfirmer(std::move(confirmer));
    auto& localizer = ui::Localizer::shared();
    localizer.setSystemLanguages(platform::preferredLanguages());
    try {
        TundoApp::loadInterfaceTexts(localizer, platform::UserDefaults::standard(),
                                     (platform::AppResources::directory() / "localization").string());
    } catch (const std::exception& error) {
        // The English texts beside the code still show.
        std::fprintf(stderr, "tundo: the localisation tables were not loaded: %s\n", error.what());
    }

    // Pushes come over the service's device channel while the window is open.
    platform::DesktopPush::shared().start(ApiConfig::baseURL());
    auto delegate = std::make_shared<AppDelegate>();
    delegate->didFinishLaunching();
    TundoApp app(delegate, TundoApp::SharedObjects::make());
    for (int i = 1; i < argc; ++i) app.open(argv[i]);

    // The position: a configured one first, else GeoClue's where it runs.
    platform::GeoClueLocation::configure(platform::GeoClueOptions::fromSettings(platform::InfoDictionary::main()));
    // Photos and files are chosen in the desktop's own file dialog, else in
    // our own chooser in the window.
    platform::files::setChooserInWindow(true);
    platform::files::setDesktopFileDialog(platform::files::askPortalFileDialog);
    ui::View root = platform::withSharePanel(platform::withAppSettingsPage(platform::withNotificationPermissionPrompt(app.body())));
    int status =
        platform::desktop::runWindow(root, "Tundo", {390, 844}, [delegate] { delegate->applicationDidBecomeActive(); },
                                     &platform::UserDefaults::standard());
    platform::DesktopPush::shared().stop();
    return status;
}
