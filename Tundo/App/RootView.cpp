#include "Tundo/App/RootView.h"

#include "Platform/Runtime/MainLoop.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Components/BrandComponents.h"
#include "Tundo/Notifications/NotificationCenterView.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/DeepLinkRouter.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/RouteDispatcher.h"
#include "Tundo/Shell/TundoRootDrawerHost.h"
#include "TundoCoreNetwork/SessionManager.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

View tundoReadableContentWidth(const View& content, std::optional<UserInterfaceSizeClass> sizeClass) {
    if (sizeClass != UserInterfaceSizeClass::regular) return content;
    return content.frame({.maxWidth = RootView::readableWidth, .alignment = Alignment::center})
        .frame({.maxWidth = infinity, .alignment = Alignment::center});
}

namespace {

// The signed-in screens' column in a regular width keeps a margin as wide as
// the assistant button's clearance on either side, so the button, in the
// trailing one, covers none of it.
View signedInColumn(const View& screen, std::optional<UserInterfaceSizeClass> sizeClass) {
    if (sizeClass != UserInterfaceSizeClass::regular) return screen;
    return screen.frame({.maxWidth = RootView::readableWidth, .alignment = Alignment::center})
        .padding(Edges::horizontal, AssistantFAB::trailingClearance)
        .frame({.maxWidth = infinity, .alignment = Alignment::center});
}

// The signed-in stack is the one part of the shell that follows the path: a
// push or a pop rebuilds it alone, not the root view, the drawer host and
// the drawers' menus around it.
struct SignedInStack : Component {
    EnvironmentObject<NavigationPathHolder> pathHolder;
    Environment<HorizontalSizeClassKey> horizontalSizeClass;

    View body() override {
        auto sizeClass = horizontalSizeClass.get();
        return NavigationStack(bind(pathHolder.shared(), &NavigationPathHolder::path),
                               signedInColumn(RouteDispatcher::view(Route::home()), sizeClass)
                                   .navigationDestination<Route>([sizeClass](const Route& route) {
                                       return signedInColumn(RouteDispatcher::view(route), sizeClass);
                                   }));
    }
    // No inputs: rebuilt around it, it keeps its body.
    bool operator==(const SignedInStack&) const { return true; }
};

} // namespace

View RootView::signedIn() {
    auto sizeClass = horizontalSizeClass.get();
    auto model = notifications.shared();
    auto container = services.shared();
    // Read when a notification is opened, so the path is not observed here.
    auto keep = keepAlive();
    auto open = [this, keep](const Route& route) { pathHolder->push(route); };

    View stack = View(SignedInStack{});
    // Over the screens (a compact width) their scrolling content can scroll
    // clear of the button and their bottom bars keep clear of it; beside
    // their column neither is needed.
    const bool floats = sizeClass != UserInterfaceSizeClass::regular;
    stack = stack.scrollContentBottomMargin(floats ? AssistantFAB::bottomClearance : 0)
                .environment<AssistantClearanceKey>(floats ? AssistantFAB::trailingClearance : 0);
    // The button belongs to the host's content: the scrim and an open drawer cover it.
    View content = stack.overlay(
        View(AssistantFAB{}).padding(EdgeInsets{.bottom = AssistantFAB::bottomInset, .trailing = AssistantFAB::trailingInset}), Alignment::bottomTrailing);
    return View(TundoRootDrawerHost(content))
        .task([model, container]() -> Task<void> { co_await model->start(container); })
        .sheet(bind(model, &NotificationCenterViewModel::isPresented), [model, container, open] {
            return View(NotificationCenterView(container, model, open)).environmentObject(container);
        });
}

View RootView::signedOut() {
    auto sizeClass = horizontalSizeClass.get();
    auto session = sessionManager.shared();
    View stack = NavigationStack(loggedOutPath.binding(),
                                 tundoReadableContentWidth(RouteDispatcher::view(Route::welcome()), sizeClass)
                                     .navigationDestination<Route>([sizeClass](const Route& route) {
                                         return tundoReadableContentWidth(RouteDispatcher::view(route), sizeClass);
                                     }))
                     // The front door's backdrop runs on beside its column, to the window's edges.
                     .background(authBrandBackdrop());
    // A session this device ended on purpose is told, not left to be guessed.
    Binding<bool> told([session] { return session->signedOutNotice->has_value(); },
                       [session](const bool& shown) {
                           if (!shown) session->signedOutNotice = std::nullopt;
                       });
    return stack.alert(Text(L("auth.signed_out_title", "Signed out")), told,
                       {Button(L("common.ok", "OK"), [session] { session->signedOutNotice = std::nullopt; }, ButtonRole::cancel)},
                       Text(session->signedOutNotice->value_or("")));
}

void RootView::openWhileSignedIn(const std::optional<Route>& pending) {
    if (!pending) return;
    if (!*sessionManager->isLoggedIn) return;
    pathHolder->push(*pending);
    auto router = deepLinkRouter.shared();
    platform::mainLoop().post([router] { router->pending = std::nullopt; });
}

void RootView::openAtSignIn(bool isLoggedIn) {
    if (!isLoggedIn) return;
    // Whoever signs out next starts at Welcome, not on the sign-in or
    // registration form the last person used.
    loggedOutPath = std::vector<Route>{};
    sessionManager->signedOutNotice = std::nullopt;
    auto router = deepLinkRouter.shared();
    if (!*router->pending) return;
    pathHolder->path = std::vector<Route>{**router->pending};
    platform::mainLoop().post([router] { router->pending = std::nullopt; });
}

View RootView::body() {
    const bool isLoggedIn = *sessionManager->isLoggedIn;
    auto keep = keepAlive();
    // Each branch has its own place, so switching builds the other afresh.
    return Group({when(isLoggedIn, [&] { return signedIn(); }), when(!isLoggedIn, [&] { return signedOut(); })})
        .onAppear([this, keep] {
            auto router = deepLinkRouter.shared();
            auto subscription = std::make_shared<platform::Subscription>(
                router->pending.sink([this](const std::optional<Route>& pending) { openWhileSignedIn(pending); }));
            pendingObservation = subscription;
        })
        .onDisappear([this, keep] { pendingObservation = nullptr; })
        .onChange(isLoggedIn, [this, keep](const bool&, const bool& now) { openAtSignIn(now); });
}

} // namespace tundo
