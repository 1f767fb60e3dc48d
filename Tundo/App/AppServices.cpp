#include "Tundo/App/AppServices.h"

#include "Tundo/Assistant/AssistantController.h"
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
    return [sessionManager]() { return sessionManager->clearSessionOnMainLoop(); };
}

std::shared_ptr<NetworkClient> makeNetworkClient(AppServices::Dependencies& dependencies,
                                                 const std::shared_ptr<SessionManager>& sessionManager) {
    if (!dependencies.network.transport)
        return std::make_shared<NetworkClient>(dependencies.baseURL, clearingSession(sessionManager));
    if (!dependencies.network.cookieStore) dependencies.network.cookieStore = dependencies.cookieStore;
    return std::make_shared<NetworkClient>(dependencies.baseURL, clearingSession(sessionManager),
                                           std::move(dependencies.network));
}

} // namespace

AppServices::Dependencies AppServices::Dependencies::app() {
    Dependencies dependencies;
    dependencies.cookieStore = &SessionCookieStore::shared();
    dependencies.baseURL = ApiConfig::baseURL();
    dependencies.socketClient = &TundoSocketClient::shared();
    return dependencies;
}

AppServices::AppServices() : AppServices(Dependencies::app()) {}

AppServices::AppServices(Dependencies dependencies)
    : AppServices(dependencies, std::make_shared<SessionManager>(*dependencies.cookieStore)) {}

AppServices::AppServices(Dependencies dependencies, std::shared_ptr<SessionManager> manager)
    : sessionManager(manager),
      networkClient(makeNetworkClient(dependencies, manager)),
      assistantController(std::make_shared<AssistantController>()),
      authApi(std::make_shared<TundoAuthApiImpl>(networkClient)),
      usersApi(std::make_shared<TundoUsersApiImpl>(networkClient)),
      tasksApi(std::make_shared<TundoTasksApiImpl>(networkClient)),
      agreementsApi(std::make_shared<TundoAgreementsApiImpl>(networkClient)),
      chatApi(std::make_shared<TundoChatApiImpl>(networkClient)),
      neighborhoodsApi(std::make_shared<TundoNeighborhoodsApiImpl>(networkClient)),
      offersApi(std::make_shared<TundoOffersApiImpl>(networkClient)),
      trustApi(std::make_shared<TundoTrustApiImpl>(networkClient)),
      helpersApi(std::make_shared<TundoHelpersApiImpl>(networkClient)),
      scheduleApi(std::make_shared<TundoScheduleApiImpl>(networkClient)),
      circlesApi(std::make_shared<TundoCirclesApiImpl>(networkClient)),
      referralsApi(std::make_shared<TundoReferralsApiImpl>(networkClient)),
      subscriptionApi(std::make_shared<TundoSubscriptionApiImpl>(networkClient)),
      verificationApi(std::make_shared<TundoVerificationApiImpl>(networkClient)),
      directInvoicesApi(std::make_shared<TundoDirectInvoicesApiImpl>(networkClient)),
      taskRequestsApi(std::make_shared<TundoTaskRequestsApiImpl>(networkClient)),
      payoutsApi(std::make_shared<TundoPayoutsApiImpl>(networkClient)),
      expensesApi(std::make_shared<TundoExpensesApiImpl>(networkClient)),
      emergencyApi(std::make_shared<TundoEmergencyApiImpl>(networkClient)),
      teamsApi(std::make_shared<TundoTeamsApiImpl>(networkClient)),
      notificationsApi(std::make_shared<TundoNotificationsApiImpl>(networkClient)),
      recurringTasksApi(std::make_shared<TundoRecurringTasksApiImpl>(networkClient)),
      taskTemplatesApi(std::make_shared<TundoTaskTemplatesApiImpl>(networkClient)),
      packagesApi(std::make_shared<TundoPackagesApiImpl>(networkClient)),
      categoriesApi(std::make_shared<TundoCategoriesApiImpl>(networkClient)),
      claimsApi(std::make_shared<TundoClaimsApiImpl>(networkClient)),
      tipsApi(std::make_shared<TundoTipsApiImpl>(networkClient)),
      metaApi(std::make_shared<TundoMetaApiImpl>(networkClient)),
      searchApi(std::make_shared<TundoSearchApiImpl>(networkClient)),
      websocketApi(std::make_shared<TundoWebsocketApiImpl>(networkClient)),
      savedSearchesApi(std::make_shared<TundoSavedSearchesApiImpl>(networkClient)),
      quickOffersApi(std::make_shared<TundoQuickOffersApiImpl>(networkClient)),
      locationApi(std::make_shared<TundoLocationApiImpl>(networkClient)),
      faqApi(std::make_shared<TundoFaqApiImpl>(networkClient)),
      feedbackApi(std::make_shared<TundoFeedbackApiImpl>(networkClient)),
      supportApi(std::make_shared<TundoSupportApiImpl>(networkClient)),
      reportsApi(std::make_shared<TundoReportsApiImpl>(networkClient)),
      adminReportsApi(std::make_shared<TundoAdminReportsApiImpl>(networkClient)),
      emailApi(std::make_shared<TundoEmailApiImpl>(networkClient)),
      pushApi(std::make_shared<TundoPushApiImpl>(networkClient)),
      helperProfilesApi(std::make_shared<TundoHelperProfilesApiImpl>(networkClient)),
      analyticsApi(std::make_shared<TundoAnalyticsApiImpl>(networkClient)),
      referralCampaignsApi(std::make_shared<TundoReferralCampaignsApiImpl>(networkClient)),
      paymentsApi(std::make_shared<TundoPaymentsApiImpl>(networkClient)),
      // A client of its own over the same HTTP client, as the payment sheet's.
      stripeBootstrap(std::make_shared<StripeBootstrap>(std::make_shared<TundoPaymentsApiImpl>(networkClient))),
      communityApi(std::make_shared<TundoCommunityApiImpl>(networkClient)),
      friendsApi(std::make_shared<TundoFriendsApiImpl>(networkClient)),
      socketClient(*dependencies.socketClient) {
    // Opens the realtime connection at once when a session is stored; does
    // nothing otherwise.
    socketClient.connect();
}

AppServices::~AppServices() = default;

} // namespace tundo
