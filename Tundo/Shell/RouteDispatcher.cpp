#include "Tundo/Shell/RouteDispatcher.h"

#include "Tundo/Auth/ForgotPasswordView.h"
#include "Tundo/Auth/LoginTwoFactorView.h"
#include "Tundo/Auth/LoginView.h"
#include "Tundo/Auth/RegisterView.h"
#include "Tundo/Circles/CircleDetailView.h"
#include "Tundo/Circles/CirclesView.h"
#include "Tundo/Circles/TeamsView.h"
#include "Tundo/Email/EmailSettingsView.h"
#include "Tundo/Email/EmailView.h"
#include "Tundo/Home/HomeView.h"
#include "Tundo/Offers/OffersView.h"
#include "Tundo/Offers/QuickOffersView.h"
#include "Tundo/Payments/BillingAddressView.h"
#include "Tundo/Payments/FeeBreakdownView.h"
#include "Tundo/Payments/PaymentMethodsView.h"
#include "Tundo/Schedule/AvailabilityView.h"
#include "Tundo/Security/ChangePasswordView.h"
#include "Tundo/Security/ChangeRecoveryEmailView.h"
#include "Tundo/Security/ConnectedAppsView.h"
#include "Tundo/Security/SecurityView.h"
#include "Tundo/Security/TwoFactorView.h"
#include "Tundo/Settings/EditProfileView.h"
#include "Tundo/Settings/LanguageSettingsView.h"
#include "Tundo/Settings/PrivacySettingsView.h"
#include "Tundo/Settings/ProfileView.h"
#include "Tundo/Settings/SettingsView.h"
#include "Tundo/Shell/RoutePlaceholderView.h"
#include "Tundo/TaskPosting/CreateTaskView.h"
#include "Tundo/Theme/ThemeSettingsView.h"

namespace tundo {

using namespace platform::ui;

namespace {
View placeholder(const Route& route) { return RoutePlaceholderView(route); }
} // namespace

// One case per route, in the order of the route list. A screen takes the
// services and the other shared objects from its environment, so only the
// route's own data is passed. Routes whose screens are not in the app yet
// show the placeholder; the comment names the screen that belongs there.
View RouteDispatcher::view(const Route& route) {
    // Every screen answers to its route's name, so what the stack shows can
    // be told without knowing the screen.
    return screen(route).accessibilityIdentifier("route." + std::string(caseName(route.kind())));
}

View RouteDispatcher::screen(const Route& route) {
    using C = Route::Case;
    switch (route.kind()) {
    case C::welcome: return placeholder(route);  // WelcomeView{}
    case C::login: return LoginView{};
    case C::loginTwoFactor: return LoginTwoFactorView(route.challenge());
    case C::register_: return RegisterView{};
    case C::forgotPassword: return ForgotPasswordView{};
    case C::home: return HomeView{};
    case C::profile: return ProfileView{};
    case C::editProfile: return EditProfileView{};
    case C::changeRecoveryEmail: return ChangeRecoveryEmailView{};
    case C::settings: return SettingsView{};
    case C::privacy: return PrivacySettingsView{};
    case C::notifications: return placeholder(route);  // NotificationSettingsView{}
    case C::security: return SecurityView{};
    case C::payoutMethods: return placeholder(route);  // PayoutMethodsView{}
    case C::paymentMethods: return PaymentMethodsView{};
    case C::billingAddress: return BillingAddressView{};
    case C::connectedApps: return ConnectedAppsView{};
    case C::savedSearches: return placeholder(route);  // SavedSearchesView{}
    case C::language: return LanguageSettingsView{};
    case C::theme: return ThemeSettingsView{};
    case C::emailSettings: return EmailSettingsView{};
    case C::support: return placeholder(route);  // SupportView{}
    case C::twoFactor: return TwoFactorView{};
    case C::neighborhood: return placeholder(route);  // NeighborhoodView{}
    case C::neighborhoodSelector: return placeholder(route);  // NeighborhoodSelectorView(route.showSkip())
    case C::blockedUsers: return placeholder(route);  // BlockedUsersView{}
    case C::tasks: return placeholder(route);  // TaskListView(route.tab(), route.category())
    case C::taskDetail: return placeholder(route);  // TaskDetailView(route.taskId(), std::nullopt)
    case C::editTask: return placeholder(route);  // EditTaskView(route.taskId())
    case C::createTask: return CreateTaskView(route.description());
    case C::myTasks: return placeholder(route);  // TaskListView(0, std::nullopt)
    case C::activeRequests: return placeholder(route);  // ActiveRequestsView{}
    case C::buyerInProgress: return placeholder(route);  // BuyerInProgressView{}
    case C::activeJobs: return placeholder(route);  // ActiveJobsView{}
    case C::mySchedule: return placeholder(route);  // ScheduleView{}
    case C::jobHistory: return placeholder(route);  // JobHistoryView{}
    case C::taskHistory: return placeholder(route);  // TaskHistoryView{}
    case C::agreements: return placeholder(route);  // AgreementsView{}
    case C::agreementDetail: return placeholder(route);  // AgreementDetailView(route.agreementId())
    case C::openDispute: return placeholder(route);  // OpenDisputeView(route.agreementId())
    case C::disputeDetail: return placeholder(route);  // DisputeDetailView(route.agreementId())
    case C::offers: return OffersView{};
    case C::quickOffers: return QuickOffersView{};
    case C::directInvoices: return placeholder(route);  // DirectInvoicesView{}
    case C::createDirectInvoice: return placeholder(route);  // CreateDirectInvoiceView{}
    case C::directInvoiceQr: return placeholder(route);  // DirectInvoiceQrView(route.invoiceId())
    case C::directInvoiceDetail: return placeholder(route);  // DirectInvoiceDetailView(route.invoiceId())
    case C::helpers: return placeholder(route);  // HelperListView{}
    case C::helperProfile: return placeholder(route);  // HelperProfileView(route.helperId())
    case C::mySkills: return placeholder(route);  // MySkillsView{}
    case C::availability: return AvailabilityView{};
    case C::savedHelpers: return placeholder(route);  // SavedHelpersView{}
    case C::preferredHelpers: return placeholder(route);  // PreferredHelpersView{}
    case C::helperRoles: return placeholder(route);  // HelperRolesView{}
    case C::guaranteeFund: return placeholder(route);  // GuaranteeFundView{}
    case C::feeBreakdown: return FeeBreakdownView{};
    case C::matchingTasks: return placeholder(route);  // MatchingTasksView{}
    case C::helperProfileBuilder: return placeholder(route);  // HelperProfileBuilderView{}
    case C::referralCampaigns: return placeholder(route);  // ReferralCampaignsView{}
    case C::userAnalytics: return placeholder(route);  // UserAnalyticsView{}
    case C::search: return placeholder(route);  // SearchView{}
    case C::conversations: return placeholder(route);  // ConversationsView{}
    case C::chat: return placeholder(route);  // ChatView(route.conversationId())
    case C::conversationBootstrap: return placeholder(route);  // ConversationBootstrapView(route.otherUserId(), route.conversationTaskId())
    case C::wallet: return placeholder(route);  // WalletView{}
    case C::earnings: return placeholder(route);  // EarningsView{}
    case C::expenses: return placeholder(route);  // ExpensesView{}
    case C::emergency: return placeholder(route);  // EmergencyView{}
    case C::teams: return TeamsView{};
    case C::payoutsList: return placeholder(route);  // PayoutsListView{}
    case C::transactions: return placeholder(route);  // TransactionsView{}
    case C::transactionDetail: return placeholder(route);  // TransactionDetailView(route.transactionId())
    case C::receipts: return placeholder(route);  // ReceiptsView{}
    case C::receiptDetail: return placeholder(route);  // ReceiptDetailView(route.receiptId())
    case C::requestRefund: return placeholder(route);  // RequestRefundView(route.agreementId())
    case C::changePassword: return ChangePasswordView{};
    case C::packages: return placeholder(route);  // PackagesView{}
    case C::recurringTasks: return placeholder(route);  // RecurringTasksView{}
    case C::neighbors: return placeholder(route);  // NeighborsView{}
    case C::circles: return CirclesView{};
    case C::circleDetail: return CircleDetailView(route.circleId());
    case C::vouches: return placeholder(route);  // VouchesView{}
    case C::friends: return placeholder(route);  // FriendsView(route.initialTab())
    case C::reviews: return placeholder(route);  // ReviewsView{}
    case C::referrals: return placeholder(route);  // ReferralsView{}
    case C::subscription: return placeholder(route);  // SubscriptionView{}
    case C::verification: return placeholder(route);  // VerificationView{}
    case C::leaderboard: return placeholder(route);  // LeaderboardView{}
    case C::badges: return placeholder(route);  // BadgesView{}
    case C::email: return EmailView(std::nullopt);
    case C::emailDetail: return EmailView(route.emailId());
    case C::announcements: return placeholder(route);  // AnnouncementsView{}
    case C::feedback: return placeholder(route);  // FeedbackView("suggestion")
    case C::features: return placeholder(route);  // FeaturesView{}
    case C::help: return placeholder(route);  // HelpView{}
    case C::supportTickets: return placeholder(route);  // SupportTicketsView{}
    case C::supportTicketDetail: return placeholder(route);  // SupportTicketDetailView(route.ticketId())
    case C::paymentsPolicy: return placeholder(route);  // PaymentsPolicyView{}
    case C::privacyPolicy: return placeholder(route);  // PrivacyPolicyView{}
    case C::terms: return placeholder(route);  // TermsView{}
    case C::myNeighborhood: return placeholder(route);  // MyNeighborhoodView{}
    case C::communityFeed: return placeholder(route);  // CommunityFeedView{}
    case C::communityPostDetail: return placeholder(route);  // CommunityPostDetailView(route.postId())
    case C::communityComposer: return placeholder(route);  // CommunityComposerView(route.intent())
    case C::communityTagFeed: return placeholder(route);  // CommunityTagFeedView(route.tag())
    case C::communitySearch: return placeholder(route);  // CommunitySearchView{}
    case C::communityAdmin: return placeholder(route);  // CommunityAdminView{}
    }
    return placeholder(route);
}

} // namespace tundo
