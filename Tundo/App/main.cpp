// The tundo program: the app in one desktop window. Links given on the
// command line (tundo://wallet, https://tundo.ca/tasks/5; the desktop entry
// hands over tundo:// links) open as if the system had handed them to the
// app. One instance per session: a later launch gives its links to the
// running one, which raises its window.

#include "Platform/Desktop/DesktopWindow.h"
#include "Platform/Application/SingleInstance.h"
#include "Platform/Camera/DesktopCamera.h"
#include "Platform/Config/AppIdentity.h"
#include "Platform/Config/AppResources.h"
#include "Platform/Config/InfoDictionary.h"
#include "Platform/Files/DesktopFileDialog.h"
#include "Platform/Files/FileChooserView.h"
#include "Platform/Http/CurlTransport.h"
#include "Platform/Location/GeoClueLocation.h"
#include "Platform/Location/PortalLocation.h"
#include "Platform/Payments/HttpPaymentConfirmer.h"
#include "Platform/Preferences/PreferredLanguages.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Push/DesktopPush.h"
#include "Platform/Push/PermissionPrompt.h"
#include "Platform/Settings/AppSettingsPage.h"
#include "Platform/Share/SharePanel.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/FirstFrame.h"
#include "Tundo/App/AppDelegate.h"
#include "Tundo/App/AppInfo.h"
#include "Tundo/App/PlaceNaming.h"
#include "Tundo/App/TundoApp.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "TundoCoreNetwork/SessionCookieStore.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace tundo;
    namespace ui = platform::ui;

    std::vector<std::string> links;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            std::printf("tundo %s\n", AppInfo::version().c_str());
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::printf("Usage: tundo [LINK...]\n"
                        "Opens the Tundo app, at the screen of each link given (tundo://tasks/5,\n"
                        "https://tundo.ca/wallet). Where the app already runs, its window comes forward\n"
                        "and opens the links.\n\n"
                        "  --version  print the version and exit\n"
                        "  --help     print this help and exit\n");
            return 0;
        }
        if (argument.starts_with("-")) {
            std::fprintf(stderr, "tundo: unknown option %s (see tundo --help)\n", argv[i]);
            return 2;
        }
        links.emplace_back(argument);
    }

    platform::UserDefaults::setStateKeyPrefixes(TundoApp::stateKeyPrefixes());
    platform::RealRuntime runtime;
    auto instance = std::make_unique<platform::SingleInstance>(platform::SingleInstance::Options{
        .name = std::string(platform::AppIdentity::id),
        .objectPath = std::string(platform::AppIdentity::objectPath),
        .links = links,
    });
    if (instance->role() == platform::SingleInstance::Role::handedOver) return 0;
    // The first frame waits for the keyring's answer whether a session is
    // kept (signed in, its value too, read over a key exchange), the fonts
    // and the window system: they begin here, side by side with the rest of
    // the start.
    auto storedSession = std::async(std::launch::async, [] { return SessionCookieStore::shared().hasSession(); });
    platform::desktop::prepareWindow();
    if (instance->role() == platform::SingleInstance::Role::alone)
        std::fprintf(stderr, "tundo: running as an instance of its own (%s)\n", instance->reason().c_str());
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

    // Pushes come over the service's device channel while the window is
    // open, from its first frame on.
    platform::afterFirstFrame([] { platform::DesktopPush::shared().start(ApiConfig::baseURL()); });
    auto delegate = std::make_shared<AppDelegate>();
    delegate->didFinishLaunching();
    TundoApp::SharedObjects objects = TundoApp::SharedObjects::make();
    auto services = objects.services;
    TundoApp app(delegate, std::move(objects));
    for (const auto& link : links) app.open(link);
    // A later launch: its links, and the window brought forward.
    instance->setHandler([&app](std::vector<std::string> handed) {
        for (const auto& link : handed) app.open(link);
        platform::desktop::raiseShownWindow();
    });

    // The camera: through the portal, else PipeWire or V4L2 directly.
    platform::Camera::setSystem(
        platform::DesktopCamera::system(platform::DesktopCameraOptions::fromSettings(platform::InfoDictionary::main())));
    // The position: a configured one first, else the person's fixed place
    // where they chose one, else the location portal's, else GeoClue's.
    platform::PortalLocation::configure(platform::PortalLocationOptions::fromSettings(platform::InfoDictionary::main()));
    platform::GeoClueLocation::configure(platform::GeoClueOptions::fromSettings(platform::InfoDictionary::main()));
    // Photos and files are chosen in the desktop's own file dialog, else in
    // our own chooser in the window.
    platform::files::setChooserInWindow(true);
    platform::files::setDesktopFileDialog(platform::files::askPortalFileDialog);
    ui::View root = platform::withSharePanel(platform::withAppSettingsPage(platform::withNotificationPermissionPrompt(app.body()), placeNamer(services)));
    int status =
        platform::desktop::runWindow(root, "Tundo", platform::desktop::firstWindowSize, [delegate] { delegate->applicationDidBecomeActive(); },
                                     &platform::UserDefaults::standard());
    instance.reset();
    platform::DesktopPush::shared().stop();
    return status;
}
