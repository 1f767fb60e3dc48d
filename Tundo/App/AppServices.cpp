/*
 * Builds the container in three steps: the default constructor takes the app's own dependencies,
 * the public one makes a session manager over their cookie store, and the private one builds the
 * rest. The session manager comes first because the HTTP client's unauthorized callback needs it,
 * and the HTTP client comes next because the domain clients are built over it. A session-ending
 * answer to any of them therefore reaches the same session manager that the screens read. The
 * socket client is borrowed, not owned, and is asked to connect only after the first frame.
 */
#include "Tundo/App/AppServices.h"

#include "Tundo/Assistant/AssistantController.h"
#include "Platform/Runtime/FirstFrame.h"
#include "Tundo/Payments/StripeBootstrap.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "TundoCoreNetwork/SessionCookieStore.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoSocketClient.h"
#include "TundoCoreNetwork/TundoAdminReportsApi.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoAnalyticsApi.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoCategoriesApi.h"
#include "TundoCoreNetwork/TundoChatApi.h"
#include "TundoCoreNetwork/TundoCirclesApi.h"
#include "TundoCoreNetwork/TundoClaimsApi.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"
#include "TundoCoreNetwork/TundoEmailApi.h"
#include "TundoCoreNetwork/TundoEmergencyApi.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"
#include "TundoCoreNetwork/TundoFaqApi.h"
#include "TundoCoreNetwork/TundoFeedbackApi.h"
#include "TundoCoreNetwork/TundoFriendsApi.h"
#include "TundoCoreNetwork/TundoHelperProfilesApi.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoLocationApi.h"
#include "TundoCoreNetwork/TundoMetaApi.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoNotificationsApi.h"
#include "TundoCoreNetwork/TundoOffersApi.h"
#include "TundoCoreNetwork/TundoPackagesApi.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"
#include "TundoCoreNetwork/TundoPayoutsApi.h"
#include "TundoCoreNetwork/TundoPushApi.h"
#include "TundoCoreNetwork/TundoQuickOffersApi.h"
#include "TundoCoreNetwork/TundoRecurringTasksApi.h"
#include "TundoCoreNetwork/TundoReferralCampaignsApi.h"
#include "TundoCoreNetwork/TundoReferralsApi.h"
#include "TundoCoreNetwork/TundoReportsApi.h"
#include "TundoCoreNetwork/TundoSavedSearchesApi.h"
#include "TundoCoreNetwork/TundoScheduleApi.h"
#include "TundoCoreNetwork/TundoSearchApi.h"
#include "TundoCoreNetwork/TundoSubscriptionApi.h"
#include "TundoCoreNetwork/TundoSupportApi.h"
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "TundoCoreNetwork/TundoTaskTemplatesApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"
#include "TundoCoreNetwork/TundoTeamsApi.h"
#include "TundoCoreNetwork/TundoTipsApi.h"
#include "TundoCoreNetwork/TundoTrustApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "TundoCoreNetwork/TundoVerificationApi.h"
#include "TundoCoreNetwork/TundoWebsocketApi.h"

namespace tundo {

namespace {

// Holds only the session manager, not the container: a session-ending answer
// clears the session on the main loop, whichever thread received it.
NetworkClient::UnauthorizedCallback clearingSession(std::shared_ptr<SessionManager> sessionManager) {
    // Capturing the container here would close a ring, from container to HTTP client to callback
    // and back to the container, and the reference counts would never fall to zero. The session
    // manager's own share keeps it valid for as long as the callback exists.
    return [sessionManager]() { return sessionManager->clearSessionOnMainLoop(); };
}

// A transport in the dependencies decides which client is built. Without one, the rest of
// `dependencies.network` is not read and the client is made from the address and callback alone.
// With one, the network part is moved out, so nothing may read it after this call.
std::shared_ptr<NetworkClient> makeNetworkClient(AppServices::Dependencies& dependencies,
                                                 const std::shared_ptr<SessionManager>& sessionManager) {
    if (!dependencies.network.transport)
        return std::make_shared<NetworkClient>(dependencies.baseURL, clearingSession(sessionManager));
    // A cookie store set on the network part wins; otherwise the client gets the store the session
    // manager was made over. A test that sets only `network.transport` and `cookieStore` thus has
    // its requests and its login state on one store. This has to happen before the move below.
    if (!dependencies.network.cookieStore) dependencies.network.cookieStore = dependencies.cookieStore;
    return std::make_shared<NetworkClient>(dependencies.baseURL, clearingSession(sessionManager),
                                           std::move(dependencies.network));
}

} // namespace

// Leaves `network` at its defaults, so no transport is set here. The cookie store and socket
// client are kept as plain pointers to the shared instances, and the container does not own them.
AppServices::Dependencies AppServices::Dependencies::app() {
    Dependencies dependencies;
    dependencies.cookieStore = &SessionCookieStore::shared();
    dependencies.baseURL = ApiConfig::baseURL();
    dependencies.socketClient = &TundoSocketClient::shared();
    return dependencies;
}

AppServices::AppServices() : AppServices(Dependencies::app()) {}

// Makes the session manager before any member is initialised, so that the member and the HTTP
// client's callback share one object. `cookieStore` is dereferenced here and `socketClient` in the
// next constructor, and both default to null, so a caller filling in its own Dependencies must set
// the two.
AppServices::AppServices(Dependencies dependencies)
    : AppServices(dependencies, std::make_shared<SessionManager>(*dependencies.cookieStore)) {}

// Members are initialised in the order the header declares them, not in the order of this list.
// `networkClient` must therefore stay declared above the domain clients, which read the member and
// would otherwise be given an uninitialised pointer. `dependencies` is this constructor's own
// copy, so moving its network part out leaves the caller's object alone, and `socketClient` can
// still be read at the end.
AppServices::AppServices(Dependencies dependencies, std::shared_ptr<SessionManager> manager)
    : sessionManager(manager),
      networkClient(makeNetworkClient(dependencies, manager)),
      assistantController(std::make_shared<AssistantController>()),
      authApi(std::make_shared<TundoAuthApi>(networkClient)),
      usersApi(std::make_shared<TundoUsersApi>(networkClient)),
      tasksApi(std::make_shared<TundoTasksApi>(networkClient)),
      agreementsApi(std::make_shared<TundoAgreementsApi>(networkClient)),
      chatApi(std::make_shared<TundoChatApi>(networkClient)),
      neighborhoodsApi(std::make_shared<TundoNeighborhoodsApi>(networkClient)),
      offersApi(std::make_shared<TundoOffersApi>(networkClient)),
      trustApi(std::make_shared<TundoTrustApi>(networkClient)),
      helpersApi(std::make_shared<TundoHelpersApi>(networkClient)),
      scheduleApi(std::make_shared<TundoScheduleApi>(networkClient)),
      circlesApi(std::make_shared<TundoCirclesApi>(networkClient)),
      referralsApi(std::make_shared<TundoReferralsApi>(networkClient)),
      subscriptionApi(std::make_shared<TundoSubscriptionApi>(networkClient)),
      verificationApi(std::make_shared<TundoVerificationApi>(networkClient)),
      directInvoicesApi(std::make_shared<TundoDirectInvoicesApi>(networkClient)),
      taskRequestsApi(std::make_shared<TundoTaskRequestsApi>(networkClient)),
      payoutsApi(std::make_shared<TundoPayoutsApi>(networkClient)),
      expensesApi(std::make_shared<TundoExpensesApi>(networkClient)),
      emergencyApi(std::make_shared<TundoEmergencyApi>(networkClient)),
      teamsApi(std::make_shared<TundoTeamsApi>(networkClient)),
      notificationsApi(std::make_shared<TundoNotificationsApi>(networkClient)),
      recurringTasksApi(std::make_shared<TundoRecurringTasksApi>(networkClient)),
      taskTemplatesApi(std::make_shared<TundoTaskTemplatesApi>(networkClient)),
      packagesApi(std::make_shared<TundoPackagesApi>(networkClient)),
      categoriesApi(std::make_shared<TundoCategoriesApi>(networkClient)),
      claimsApi(std::make_shared<TundoClaimsApi>(networkClient)),
      tipsApi(std::make_shared<TundoTipsApi>(networkClient)),
      metaApi(std::make_shared<TundoMetaApi>(networkClient)),
      searchApi(std::make_shared<TundoSearchApi>(networkClient)),
      websocketApi(std::make_shared<TundoWebsocketApi>(networkClient)),
      savedSearchesApi(std::make_shared<TundoSavedSearchesApi>(networkClient)),
      quickOffersApi(std::make_shared<TundoQuickOffersApi>(networkClient)),
      locationApi(std::make_shared<TundoLocationApi>(networkClient)),
      faqApi(std::make_shared<TundoFaqApi>(networkClient)),
      feedbackApi(std::make_shared<TundoFeedbackApi>(networkClient)),
      supportApi(std::make_shared<TundoSupportApi>(networkClient)),
      reportsApi(std::make_shared<TundoReportsApi>(networkClient)),
      adminReportsApi(std::make_shared<TundoAdminReportsApi>(networkClient)),
      emailApi(std::make_shared<TundoEmailApi>(networkClient)),
      pushApi(std::make_shared<TundoPushApi>(networkClient)),
      helperProfilesApi(std::make_shared<TundoHelperProfilesApi>(networkClient)),
      analyticsApi(std::make_shared<TundoAnalyticsApi>(networkClient)),
      referralCampaignsApi(std::make_shared<TundoReferralCampaignsApi>(networkClient)),
      paymentsApi(std::make_shared<TundoPaymentsApi>(networkClient)),
      // A client of its own over the same HTTP client, as the payment sheet's.
      stripeBootstrap(std::make_shared<StripeBootstrap>(std::make_shared<TundoPaymentsApi>(networkClient))),
      communityApi(std::make_shared<TundoCommunityApi>(networkClient)),
      friendsApi(std::make_shared<TundoFriendsApi>(networkClient)),
      socketClient(*dependencies.socketClient) {
    // Opens the realtime connection when a session is stored (does nothing
    // otherwise), once the window has shown its first frame.
    TundoSocketClient* socket = &socketClient;
    // Captures the socket client's address rather than `this`, so the callback does not depend on
    // the container still being there when the frame is shown. The socket client itself must live
    // until then, including one that a test supplies.
    platform::afterFirstFrame([socket] { socket->connect(); });
}

// Members go in reverse order of declaration, the domain clients before the HTTP client and the
// session manager. The socket client is a reference and is left as it is.
AppServices::~AppServices() = default;

} // namespace tundo
