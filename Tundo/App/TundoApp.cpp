/*
 * Builds the app's root view over one set of shared objects and runs the work that outlasts any
 * single screen: what follows a sign-in or sign-out, the unread-count poll and the intake of
 * links. SharedObjects::make creates the objects, TundoApp::body puts them in the environment, and
 * AppRoot reads them from there. Links from the command line, from screens and from pushes meet in
 * one place, the router's pending route. The interface texts are loaded before any of this,
 * through a static method that needs no app object.
 */
#include "Tundo/App/TundoApp.h"

#include "Platform/Desktop/WindowGeometry.h"
#include "Platform/Device/Device.h"
#include "Platform/Files/FileChooser.h"
#include "Platform/Push/DesktopPush.h"
#include "Platform/Scene/SceneStorage.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/FirstFrame.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Spawn.h"
#include "Tundo/App/AppDelegate.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/App/PushRegistration.h"
#include "Tundo/App/RootView.h"
#include "Tundo/Assistant/AssistantController.h"
#include "Tundo/Chat/DraftStore.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Payments/StripeBootstrap.h"
#include "Tundo/Settings/LanguageSettingsView.h"
#include "Tundo/Shell/DeepLink.h"
#include "Tundo/Shell/DeepLinkRouter.h"
#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/TaskPosting/CreateTaskRecords.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Theme/ThemeManager.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoChatApi.h"
#include "TundoCoreNetwork/TundoSocketClient.h"

#include <cctype>

namespace tundo {

using namespace platform::ui;
using platform::Task;

void TundoApp::loadInterfaceTexts(Localizer& localizer, const platform::UserDefaults& defaults, const std::string& directory) {
    // Chosen first: the chosen language's table is read with the others
    // the launch reads, and a malformed one fails it.
    applyChosenInterfaceLanguage(defaults, localizer);
    localizer.loadTables(directory);
}

// An entry may be a whole key or only the start of one; as a prefix, a whole key matches itself
// too. The program registers the list before it first asks for the standard defaults, and a new
// key the app keeps for itself has to be added here.
std::vector<std::string> TundoApp::stateKeyPrefixes() {
    return {PushDefaultsKeys::lastToken,
            PushDefaultsKeys::osDenied,
            PushDefaultsKeys::needsApnsRetry,
            std::string(platform::DesktopPush::permissionKey),
            std::string(platform::DesktopPush::deviceTokenKey),
            std::string(TaskFormDraft::storageKeyPrefix),
            std::string(platform::SceneStorageStore::keyPrefix),
            std::string(platform::desktop::windowGeometryKeyPrefix),
            std::string(platform::files::lastFolderKey)};
}

namespace {

// A URL that maps to no route leaves pending untouched, so an unknown link cannot clear a route
// that is still waiting.
void takeInLink(DeepLinkRouter& router, const std::string& url) {
    if (auto route = DeepLink::route(url)) router.pending = *route;
}

bool hasAppScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon != DeepLink::appScheme.size()) return false;
    // Only the URL's letter is lowered, so appScheme itself has to be in lower case. The cast is
    // needed because tolower is undefined for a negative char, which a byte above 127 can be.
    for (std::size_t i = 0; i < colon; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != DeepLink::appScheme[i]) return false;
    return true;
}

// The scheme alone decides here: an https link goes to the desktop even if DeepLink::route could
// map it.
void openLink(const std::shared_ptr<DeepLinkRouter>& router, const std::string& url) {
    if (hasAppScheme(url)) takeInLink(*router, url);
    else platform::Device::openURL(url);
}

struct AppRoot : Component {
    EnvironmentObject<AppServices> services;
    EnvironmentObject<SessionManager> sessionManager;
    EnvironmentObject<AssistantController> assistantController;
    EnvironmentObject<DeepLinkRouter> deepLinkRouter;
    EnvironmentObject<ThemeManager> themeManager;
    Environment<ScenePhaseKey> scenePhase;

    View body() override {
        auto manager = themeManager.shared();
        auto keep = keepAlive();
        const bool isLoggedIn = *sessionManager->isLoggedIn;
        // The theme's key is the identity of everything below; the life cycle,
        // the poll and the link intake sit outside it and survive a change.
        // What the screens leave to the platform takes the theme's colours.
        View themed = View(RootView())
                          .preferredColorScheme(manager->preferredColorScheme())
                          .roleColors(tundoRoleColors())
                          .id(manager->currentTheme());
        // The callbacks run after body has returned, so each one that uses this carries keep along
        // with it.
        return Group({themed})
            .onChange(isLoggedIn, [this, keep](const bool&, const bool& now) { loginStateChanged(now); })
            .task([this, keep] { return startUpAndPoll(); }, TaskPriority::userInitiated)
            .onReceiveNotification(AppDelegate::pushDeepLink, [this, keep](const platform::Notification& note) {
                // A notification without a route, or with a value of another type under that key,
                // is ignored: the pointer form of any_cast gives null where the reference form
                // would throw.
                auto it = note.userInfo.find("route");
                if (it == note.userInfo.end()) return;
                if (const auto* route = std::any_cast<Route>(&it->second)) deepLinkRouter->pending = *route;
            });
    }

    // On sign-in the three tasks are spawned apart, so that an unanswered permission question
    // holds up neither the count nor the payment set-up. They capture shared pointers instead of
    // this and so do not depend on the component's life.
    void loginStateChanged(bool isLoggedIn) {
        auto container = services.shared();
        if (isLoggedIn) {
            auto assistant = assistantController.shared();
            platform::spawn([]() -> Task<void> { co_await PushPermission::requestAndRegister(); });
            platform::spawn([container, assistant]() -> Task<void> { co_await refreshUnread(container, assistant); });
            platform::spawn([container]() -> Task<void> { co_await container->stripeBootstrap->ensureInitialized(); });
            // Disconnecting first drops a connection opened before this sign-in, so that connect
            // starts a new one.
            container->socketClient.disconnect();
            container->socketClient.connect();
            return;
        }
        // Sign-out clears the conversation, the badge and the unsent drafts, which belong to the
        // account that is leaving.
        assistantController->reset();
        DraftStore::shared().clearAll();
        container->socketClient.disconnect();
    }

    // Covers a session that is already signed in at launch, taking one step after another. The
    // loop has no exit of its own: it ends only through an exception from one of its awaits, which
    // is how cancellation stops it.
    Task<void> startUpAndPoll() {
        auto container = services.shared();
        auto session = sessionManager.shared();
        auto assistant = assistantController.shared();
        // The first screen's own requests go first.
        co_await platform::firstFrameShown();
        if (*session->isLoggedIn) {
            co_await PushPermission::requestAndRegister();
            co_await refreshUnread(container, assistant);
            co_await container->stripeBootstrap->ensureInitialized();
        }
        while (true) {
            co_await platform::checkCancellation();
            // Login and scene phase are read anew each round. While signed out or inactive the
            // round sends nothing but the loop goes on, so a later sign-in needs no new poll.
            if (*session->isLoggedIn && scenePhase.get() == ScenePhase::active) co_await refreshUnread(container, assistant);
            // The pause starts once the answer is in, so the loop's own requests never overlap: an
            // answer that takes 2 seconds puts the rounds 32 seconds apart.
            co_await platform::sleepFor(TundoApp::unreadPollInterval);
        }
    }

    // Every failure leaves the count as it was.
    static Task<void> refreshUnread(std::shared_ptr<AppServices> container, std::shared_ptr<AssistantController> assistant) {
        // An answer without a count sets 0; only a missing answer keeps the old number.
        if (auto answer = co_await screenCall(container->chatApi->getUnreadCount()))
            assistant->unreadCount = answer->count.value_or(0);
    }
};

} // namespace

TundoApp::SharedObjects TundoApp::SharedObjects::make() {
    SharedObjects objects;
    objects.services = std::make_shared<AppServices>();
    objects.themeManager = std::make_shared<ThemeManager>();
    objects.deepLinkRouter = std::make_shared<DeepLinkRouter>();
    objects.drawerController = std::make_shared<DrawerController>();
    objects.navigationPathHolder = std::make_shared<NavigationPathHolder>();
    objects.notifications = std::make_shared<NotificationCenterViewModel>();
    return objects;
}

TundoApp::TundoApp(std::shared_ptr<AppDelegate> appDelegate, SharedObjects objects)
    : appDelegate_(std::move(appDelegate)), objects_(std::move(objects)) {}

View TundoApp::body() const {
    auto delegate = appDelegate_;
    auto services = objects_.services;
    auto notifications = objects_.notifications;
    auto router = objects_.deepLinkRouter;
    // The session manager and the assistant controller are the container's own, so screens and
    // services work on the same instances.
    return View(AppRoot())
        .environment<OpenURLKey>(OpenURLAction{[router](const std::string& url) { openLink(router, url); }})
        .environmentObject(objects_.services)
        .environmentObject(objects_.services->sessionManager)
        .environmentObject(objects_.services->assistantController)
        .environmentObject(objects_.themeManager)
        .environmentObject(objects_.deepLinkRouter)
        .environmentObject(objects_.drawerController)
        .environmentObject(objects_.navigationPathHolder)
        .environmentObject(objects_.notifications)
        .onAppear([delegate, services, notifications] {
            // The delegate exists before the shared objects do, so it receives them here, ahead of
            // the flush, which then finds them in place.
            delegate->services = services;
            delegate->notifications = notifications;
            platform::spawn([delegate]() -> Task<void> { co_await delegate->flushPendingPushRegistration(); });
        });
}

// Unlike openURL, this tries every link as a route, https ones included, and never passes one on
// to the desktop.
void TundoApp::open(const std::string& url) const { takeInLink(*objects_.deepLinkRouter, url); }

void TundoApp::openURL(const std::string& url) const { openLink(objects_.deepLinkRouter, url); }

} // namespace tundo
