#pragma once

// The one object through which the screens reach everything outside
// themselves: the login state, the HTTP client, one client per server domain,
// the payments bootstrap, the realtime socket and the assistant's state. One
// instance per process, made by the app entry and handed to every screen as
// an environment object; nothing in it changes after construction, so it
// never announces a change. Screens include the header of the domain client
// they call.

#include "Platform/Runtime/Published.h"
#include "TundoCoreNetwork/NetworkClient.h"

#include <memory>
#include <string>

namespace tundo {

class AssistantController;
class SessionCookieStore;
class SessionManager;
class StripeBootstrap;
class TundoSocketClient;
class TundoAdminReportsApi;
class TundoAgreementsApi;
class TundoAnalyticsApi;
class TundoAuthApi;
class TundoCategoriesApi;
class TundoChatApi;
class TundoCirclesApi;
class TundoClaimsApi;
class TundoCommunityApi;
class TundoDirectInvoicesApi;
class TundoEmailApi;
class TundoEmergencyApi;
class TundoExpensesApi;
class TundoFaqApi;
class TundoFeedbackApi;
class TundoFriendsApi;
class TundoHelperProfilesApi;
class TundoHelpersApi;
class TundoLocationApi;
class TundoMetaApi;
class TundoNeighborhoodsApi;
class TundoNotificationsApi;
class TundoOffersApi;
class TundoPackagesApi;
class TundoPaymentsApi;
class TundoPayoutsApi;
class TundoPushApi;
class TundoQuickOffersApi;
class TundoRecurringTasksApi;
class TundoReferralCampaignsApi;
class TundoReferralsApi;
class TundoReportsApi;
class TundoSavedSearchesApi;
class TundoScheduleApi;
class TundoSearchApi;
class TundoSubscriptionApi;
class TundoSupportApi;
class TundoTaskRequestsApi;
class TundoTaskTemplatesApi;
class TundoTasksApi;
class TundoTeamsApi;
class TundoTipsApi;
class TundoTrustApi;
class TundoUsersApi;
class TundoVerificationApi;
class TundoWebsocketApi;

class AppServices final : public platform::ObservableObject {
public:
    // What the container is built over; the app's own by default. Tests put
    // a scripted transport, an in-memory cookie store and their own socket
    // client in place.
    struct Dependencies {
        const SessionCookieStore* cookieStore = nullptr;
        std::string baseURL;
        NetworkClient::Dependencies network;
        TundoSocketClient* socketClient = nullptr;

        static Dependencies app();
    };

    AppServices();
    explicit AppServices(Dependencies dependencies);
    ~AppServices();

    const std::shared_ptr<SessionManager> sessionManager;
    const std::shared_ptr<NetworkClient> networkClient;
    const std::shared_ptr<AssistantController> assistantController;
    const std::shared_ptr<TundoAuthApi> authApi;
    const std::shared_ptr<TundoUsersApi> usersApi;
    const std::shared_ptr<TundoTasksApi> tasksApi;
    const std::shared_ptr<TundoAgreementsApi> agreementsApi;
    const std::shared_ptr<TundoChatApi> chatApi;
    const std::shared_ptr<TundoNeighborhoodsApi> neighborhoodsApi;
    const std::shared_ptr<TundoOffersApi> offersApi;
    const std::shared_ptr<TundoTrustApi> trustApi;
    const std::shared_ptr<TundoHelpersApi> helpersApi;
    const std::shared_ptr<TundoScheduleApi> scheduleApi;
    const std::shared_ptr<TundoCirclesApi> circlesApi;
    const std::shared_ptr<TundoReferralsApi> referralsApi;
    const std::shared_ptr<TundoSubscriptionApi> subscriptionApi;
    const std::shared_ptr<TundoVerificationApi> verificationApi;
    const std::shared_ptr<TundoDirectInvoicesApi> directInvoicesApi;
    const std::shared_ptr<TundoTaskRequestsApi> taskRequestsApi;
    const std::shared_ptr<TundoPayoutsApi> payoutsApi;
    const std::shared_ptr<TundoExpensesApi> expensesApi;
    const std::shared_ptr<TundoEmergencyApi> emergencyApi;
    const std::shared_ptr<TundoTeamsApi> teamsApi;
    const std::shared_ptr<TundoNotificationsApi> notificationsApi;
    const std::shared_ptr<TundoRecurringTasksApi> recurringTasksApi;
    const std::shared_ptr<TundoTaskTemplatesApi> taskTemplatesApi;
    const std::shared_ptr<TundoPackagesApi> packagesApi;
    const std::shared_ptr<TundoCategoriesApi> categoriesApi;
    const std::shared_ptr<TundoClaimsApi> claimsApi;
    const std::shared_ptr<TundoTipsApi> tipsApi;
    const std::shared_ptr<TundoMetaApi> metaApi;
    const std::shared_ptr<TundoSearchApi> searchApi;
    const std::shared_ptr<TundoWebsocketApi> websocketApi;
    const std::shared_ptr<TundoSavedSearchesApi> savedSearchesApi;
    const std::shared_ptr<TundoQuickOffersApi> quickOffersApi;
    const std::shared_ptr<TundoLocationApi> locationApi;
    const std::shared_ptr<TundoFaqApi> faqApi;
    const std::shared_ptr<TundoFeedbackApi> feedbackApi;
    const std::shared_ptr<TundoSupportApi> supportApi;
    const std::shared_ptr<TundoReportsApi> reportsApi;
    const std::shared_ptr<TundoAdminReportsApi> adminReportsApi;
    const std::shared_ptr<TundoEmailApi> emailApi;
    const std::shared_ptr<TundoPushApi> pushApi;
    const std::shared_ptr<TundoHelperProfilesApi> helperProfilesApi;
    const std::shared_ptr<TundoAnalyticsApi> analyticsApi;
    const std::shared_ptr<TundoReferralCampaignsApi> referralCampaignsApi;
    const std::shared_ptr<TundoPaymentsApi> paymentsApi;
    const std::shared_ptr<StripeBootstrap> stripeBootstrap;
    const std::shared_ptr<TundoCommunityApi> communityApi;
    const std::shared_ptr<TundoFriendsApi> friendsApi;
    TundoSocketClient& socketClient;

private:
    AppServices(Dependencies dependencies, std::shared_ptr<SessionManager> sessionManager);
};

} // namespace tundo
