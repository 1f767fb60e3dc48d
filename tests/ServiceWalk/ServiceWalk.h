#pragma once

// The operation walk: every operation the client declares, called through
// the real client (libcurl, the cookie store, the domain clients) on a real
// main loop against the stand-in server, each as the sample user it belongs to.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/NetworkClient.h"
#include "TundoCoreNetwork/SessionCookieStore.h"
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

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace tundo::testing {

// Every domain client over one network client.
struct Apis {
    explicit Apis(const std::shared_ptr<NetworkClient>& c)
        : auth(c), notifications(c), push(c), location(c), meta(c), users(c), verification(c), websocket(c),
          analytics(c), expenses(c), referrals(c), campaigns(c), tasks(c), taskRequests(c), offers(c),
          quickOffers(c), helpers(c), schedule(c), packages(c), categories(c), recurring(c), savedSearches(c),
          search(c), templates(c), helperProfiles(c), chat(c), support(c), adminReports(c), email(c), faq(c),
          emergency(c), feedback(c), agreements(c), payments(c), payouts(c), subscription(c), invoices(c),
          community(c), circles(c), claims(c), friends(c), neighborhoods(c), teams(c), trust(c), reports(c),
          tips(c) {}
    TundoAuthApi auth;
    TundoNotificationsApi notifications;
    TundoPushApi push;
    TundoLocationApi location;
    TundoMetaApi meta;
    TundoUsersApi users;
    TundoVerificationApi verification;
    TundoWebsocketApi websocket;
    TundoAnalyticsApi analytics;
    TundoExpensesApi expenses;
    TundoReferralsApi referrals;
    TundoReferralCampaignsApi campaigns;
    TundoTasksApi tasks;
    TundoTaskRequestsApi taskRequests;
    TundoOffersApi offers;
    TundoQuickOffersApi quickOffers;
    TundoHelpersApi helpers;
    TundoScheduleApi schedule;
    TundoPackagesApi packages;
    TundoCategoriesApi categories;
    TundoRecurringTasksApi recurring;
    TundoSavedSearchesApi savedSearches;
    TundoSearchApi search;
    TundoTaskTemplatesApi templates;
    TundoHelperProfilesApi helperProfiles;
    TundoChatApi chat;
    TundoSupportApi support;
    TundoAdminReportsApi adminReports;
    TundoEmailApi email;
    TundoFaqApi faq;
    TundoEmergencyApi emergency;
    TundoFeedbackApi feedback;
    TundoAgreementsApi agreements;
    TundoPaymentsApi payments;
    TundoPayoutsApi payouts;
    TundoSubscriptionApi subscription;
    TundoDirectInvoicesApi invoices;
    TundoCommunityApi community;
    TundoCirclesApi circles;
    TundoClaimsApi claims;
    TundoFriendsApi friends;
    TundoNeighborhoodsApi neighborhoods;
    TundoTeamsApi teams;
    TundoTrustApi trust;
    TundoReportsApi reports;
    TundoTipsApi tips;
};

// The sample users of the stand-in server; `guest` is signed out.
enum class Who { poster, helper, mod, guest };

// What a row must end in: a decoded answer; a refusal by the operation's
// handler (access rules, conflicts); or either. `pending` marks an operation
// the server does not answer right yet: it is run and reported, and skipped
// while it fails.
enum class Expect { ok, refused, reached, pending };

class Walk {
public:
    virtual ~Walk() = default;
    virtual Apis& as(Who who) = 0;
    // A fresh, signed-out client of its own (for the sign-in operations).
    virtual Apis& fresh() = 0;
    // Confirms a payment at the payment-service stand-in as the payment sheet
    // would, with a test card; gives back the HTTP status.
    virtual platform::Task<int> confirmCard(std::string clientSecret, std::string publishableKey, std::string number) = 0;
};

struct WalkRow {
    std::string_view api;
    std::string_view operation;
    Who who;
    Expect expect;
    platform::Task<std::string> (*call)(Walk&);
};

inline std::ostream& operator<<(std::ostream& out, const WalkRow& row) {
    return out << row.api << "." << row.operation;
}

} // namespace tundo::testing
