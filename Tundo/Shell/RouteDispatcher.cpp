/*
 * Maps a Route to the view that shows it. The route's case picks a screen type in one switch, the
 * accessors hand over the data that case carries, and the resulting view is tagged with an
 * identifier before it goes back to the caller. Callers can reach only the tagging step, since the
 * step that picks the screen is private, so no screen leaves here without its identifier. The
 * accessors throw std::logic_error when asked for a field the case does not carry, so an arm may
 * read only its own case's data.
 */
#include "Tundo/Shell/RouteDispatcher.h"

#include "Tundo/Agreements/AgreementDetailView.h"
#include "Tundo/Agreements/AgreementsView.h"
#include "Tundo/Agreements/DisputeDetailView.h"
#include "Tundo/Agreements/GuaranteeFundView.h"
#include "Tundo/Agreements/OpenDisputeView.h"
#include "Tundo/Agreements/RequestRefundView.h"
#include "Tundo/Auth/ForgotPasswordView.h"
#include "Tundo/Auth/LoginTwoFactorView.h"
#include "Tundo/Auth/LoginView.h"
#include "Tundo/Auth/RegisterView.h"
#include "Tundo/Chat/ChatView.h"
#include "Tundo/Chat/ConversationBootstrapView.h"
#include "Tundo/Chat/ConversationsView.h"
#include "Tundo/Circles/CircleDetailView.h"
#include "Tundo/Circles/CirclesView.h"
#include "Tundo/Circles/TeamsView.h"
#include "Tundo/Community/AnnouncementsView.h"
#include "Tundo/Community/CommunityAdminView.h"
#include "Tundo/Community/CommunityComposerView.h"
#include "Tundo/Community/CommunityFeedView.h"
#include "Tundo/Community/CommunityPostDetailView.h"
#include "Tundo/Community/CommunitySearchView.h"
#include "Tundo/Community/CommunityTagFeedView.h"
#include "Tundo/Earnings/CreateDirectInvoiceView.h"
#include "Tundo/Earnings/DirectInvoiceDetailView.h"
#include "Tundo/Earnings/DirectInvoiceQrView.h"
#include "Tundo/Earnings/DirectInvoicesView.h"
#include "Tundo/Earnings/EarningsView.h"
#include "Tundo/Earnings/ExpensesView.h"
#include "Tundo/Earnings/UserAnalyticsView.h"
#include "Tundo/Email/EmailSettingsView.h"
#include "Tundo/Email/EmailView.h"
#include "Tundo/Help/EmergencyView.h"
#include "Tundo/Help/FeaturesView.h"
#include "Tundo/Help/FeedbackView.h"
#include "Tundo/Help/HelpView.h"
#include "Tundo/Help/PaymentsPolicyView.h"
#include "Tundo/Help/PrivacyPolicyView.h"
#include "Tundo/Help/SupportTicketDetailView.h"
#include "Tundo/Help/SupportTicketsView.h"
#include "Tundo/Help/SupportView.h"
#include "Tundo/Help/TermsView.h"
#include "Tundo/Help/WelcomeView.h"
#include "Tundo/HelperProfile/HelperProfileBuilderView.h"
#include "Tundo/HelperProfile/HelperRolesView.h"
#include "Tundo/HelperProfile/MySkillsView.h"
#include "Tundo/HelperProfile/PackagesView.h"
#include "Tundo/Helpers/HelperListView.h"
#include "Tundo/Helpers/HelperProfileView.h"
#include "Tundo/Helpers/PreferredHelpersView.h"
#include "Tundo/Helpers/SavedHelpersView.h"
#include "Tundo/Home/HomeView.h"
#include "Tundo/Notifications/NotificationSettingsView.h"
#include "Tundo/Offers/OffersView.h"
#include "Tundo/Offers/QuickOffersView.h"
#include "Tundo/Payments/BillingAddressView.h"
#include "Tundo/Payments/FeeBreakdownView.h"
#include "Tundo/Payments/PaymentMethodsView.h"
#include "Tundo/Payouts/PayoutMethodsView.h"
#include "Tundo/Payouts/PayoutsListView.h"
#include "Tundo/Payouts/ReceiptsView.h"
#include "Tundo/Payouts/TransactionDetailView.h"
#include "Tundo/Payouts/TransactionsView.h"
#include "Tundo/Payouts/WalletView.h"
#include "Tundo/People/BlockedUsersView.h"
#include "Tundo/People/FriendsView.h"
#include "Tundo/People/MyNeighborhoodView.h"
#include "Tundo/People/NeighborhoodSelectorView.h"
#include "Tundo/People/NeighborhoodView.h"
#include "Tundo/People/NeighborsView.h"
#include "Tundo/Referrals/ReferralCampaignsView.h"
#include "Tundo/Referrals/ReferralsView.h"
#include "Tundo/Reviews/ReviewsView.h"
#include "Tundo/Reviews/VouchesView.h"
#include "Tundo/Schedule/AvailabilityView.h"
#include "Tundo/Schedule/ScheduleView.h"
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
#include "Tundo/Subscription/SubscriptionView.h"
#include "Tundo/TaskDetail/TaskDetailView.h"
#include "Tundo/TaskEditing/EditTaskView.h"
#include "Tundo/TaskEditing/RecurringTasksView.h"
#include "Tundo/TaskPosting/CreateTaskView.h"
#include "Tundo/Tasks/ActiveJobsView.h"
#include "Tundo/Tasks/ActiveRequestsView.h"
#include "Tundo/Tasks/BuyerInProgressView.h"
#include "Tundo/Tasks/JobHistoryView.h"
#include "Tundo/Tasks/MatchingTasksView.h"
#include "Tundo/Tasks/SavedSearchesView.h"
#include "Tundo/Tasks/SearchView.h"
#include "Tundo/Tasks/TaskHistoryView.h"
#include "Tundo/Tasks/TaskListView.h"
#include "Tundo/Theme/ThemeSettingsView.h"
#include "Tundo/Trust/BadgesView.h"
#include "Tundo/Trust/LeaderboardView.h"
#include "Tundo/Trust/VerificationView.h"

namespace tundo {

using namespace platform::ui;

// One case per route, in the order of the route list. A screen takes the
// services and the other shared objects from its environment, so only the
// route's own data is passed.
View RouteDispatcher::view(const Route& route) {
    // Every screen answers to its route's name, so what the stack shows can
    // be told without knowing the screen.
    return screen(route).accessibilityIdentifier("route." + std::string(caseName(route.kind())));
}

// Builds the bare screen, which view() then tags. The arms return different types, and each
// converts to View on return. The switch has no default arm, so a compiler with switch warnings on
// can point out a case that was added to TUNDO_ROUTE_CASES but not here. Without an arm, such a
// route would fall through to the empty view at the end and still get its identifier.
View RouteDispatcher::screen(const Route& route) {
    using C = Route::Case;
    switch (route.kind()) {
    // Arms with empty braces read nothing from the route; two routes of such a case are equal and
    // lead to the same construction.
    case C::welcome: return WelcomeView{};
    case C::login: return LoginView{};
    // The challenge has to travel in the route because the screen gets nothing else from this
    // call. Reading it is valid in this arm only, as no other case carries one.
    case C::loginTwoFactor: return LoginTwoFactorView(route.challenge());
    case C::register_: return RegisterView{};
    case C::forgotPassword: return ForgotPasswordView{};
    case C::home: return HomeView{};
    case C::profile: return ProfileView{};
    case C::editProfile: return EditProfileView{};
    case C::changeRecoveryEmail: return ChangeRecoveryEmailView{};
    case C::settings: return SettingsView{};
    case C::privacy: return PrivacySettingsView{};
    case C::notifications: return NotificationSettingsView{};
    case C::security: return SecurityView{};
    case C::payoutMethods: return PayoutMethodsView{};
    case C::paymentMethods: return PaymentMethodsView{};
    case C::billingAddress: return BillingAddressView{};
    case C::connectedApps: return ConnectedAppsView{};
    case C::savedSearches: return SavedSearchesView{};
    case C::language: return LanguageSettingsView{};
    case C::theme: return ThemeSettingsView{};
    case C::emailSettings: return EmailSettingsView{};
    case C::support: return SupportView{};
    case C::twoFactor: return TwoFactorView{};
    case C::neighborhood: return NeighborhoodView{};
    case C::neighborhoodSelector: return NeighborhoodSelectorView(route.showSkip());
    case C::blockedUsers: return BlockedUsersView{};
    // Both values go on exactly as the route holds them. Route::tasks(2, std::nullopt), for
    // example, becomes TaskListView(2, std::nullopt): the available tab with no category. An
    // absent category stays absent and is not turned into an empty text.
    case C::tasks: return TaskListView(route.tab(), route.category());
    // taskDetail and editTask share the taskId() accessor, so the same id opens a different screen
    // depending on the case alone. Swapping the two arms would compile and throw nothing.
    case C::taskDetail: return TaskDetailView(route.taskId());
    case C::editTask: return EditTaskView(route.taskId());
    case C::createTask: return CreateTaskView(route.description());
    // Gives the same list as Route::tasks(0, std::nullopt), the active tab with no category, but
    // the values are fixed here because myTasks carries no data: route.tab() would throw on it.
    // The two routes still compare unequal, since their cases differ, and each screen is tagged
    // under its own case name.
    case C::myTasks: return TaskListView(0, std::nullopt);
    case C::activeRequests: return ActiveRequestsView{};
    case C::buyerInProgress: return BuyerInProgressView{};
    case C::activeJobs: return ActiveJobsView{};
    case C::mySchedule: return ScheduleView{};
    case C::jobHistory: return JobHistoryView{};
    case C::taskHistory: return TaskHistoryView{};
    case C::agreements: return AgreementsView{};
    // This arm, the next two and requestRefund all read agreementId(). A dispute is therefore
    // opened and shown by the id of its agreement; the route has no separate dispute id to pass.
    case C::agreementDetail: return AgreementDetailView(route.agreementId());
    case C::openDispute: return OpenDisputeView(route.agreementId());
    case C::disputeDetail: return DisputeDetailView(route.agreementId());
    case C::offers: return OffersView{};
    case C::quickOffers: return QuickOffersView{};
    case C::directInvoices: return DirectInvoicesView{};
    case C::createDirectInvoice: return CreateDirectInvoiceView{};
    // The QR screen and the detail screen of an invoice take the same invoiceId(), so one id can
    // lead to either, and only the case tells them apart.
    case C::directInvoiceQr: return DirectInvoiceQrView(route.invoiceId());
    case C::directInvoiceDetail: return DirectInvoiceDetailView(route.invoiceId());
    case C::helpers: return HelperListView{};
    case C::helperProfile: return HelperProfileView(route.helperId());
    case C::mySkills: return MySkillsView{};
    case C::availability: return AvailabilityView{};
    case C::savedHelpers: return SavedHelpersView{};
    case C::preferredHelpers: return PreferredHelpersView{};
    case C::helperRoles: return HelperRolesView{};
    case C::guaranteeFund: return GuaranteeFundView{};
    case C::feeBreakdown: return FeeBreakdownView{};
    case C::matchingTasks: return MatchingTasksView{};
    case C::helperProfileBuilder: return HelperProfileBuilderView{};
    case C::referralCampaigns: return ReferralCampaignsView{};
    case C::userAnalytics: return UserAnalyticsView{};
    case C::search: return SearchView{};
    case C::conversations: return ConversationsView{};
    case C::chat: return ChatView(route.conversationId());
    // Used when the other person is known rather than a conversation id, which is what chat needs.
    // The task is optional here and so has its own accessor: taskId() returns a plain text,
    // belongs to taskDetail and editTask, and would throw on this route. With no task,
    // std::nullopt is passed along.
    case C::conversationBootstrap: return ConversationBootstrapView(route.otherUserId(), route.conversationTaskId());
    case C::wallet: return WalletView{};
    case C::earnings: return EarningsView{};
    case C::expenses: return ExpensesView{};
    case C::emergency: return EmergencyView{};
    case C::teams: return TeamsView{};
    case C::payoutsList: return PayoutsListView{};
    case C::transactions: return TransactionsView{};
    case C::transactionDetail: return TransactionDetailView(route.transactionId());
    case C::receipts: return ReceiptsView{};
    // No header named after this view is included above, so its declaration arrives through one of
    // the others. Check for that before removing an include that looks unused.
    case C::receiptDetail: return ReceiptDetailView(route.receiptId());
    // A refund is requested against an agreement, so this takes the agreement's id, not that of a
    // transaction or receipt, although those routes sit next to it in the list.
    case C::requestRefund: return RequestRefundView(route.agreementId());
    case C::changePassword: return ChangePasswordView{};
    case C::packages: return PackagesView{};
    case C::recurringTasks: return RecurringTasksView{};
    case C::neighbors: return NeighborsView{};
    case C::circles: return CirclesView{};
    case C::circleDetail: return CircleDetailView(route.circleId());
    case C::vouches: return VouchesView{};
    // The tab always has a value: Route::friends() falls back to FriendsTab::friends, while
    // Route::friends(FriendsTab::requests) starts on the requests.
    case C::friends: return FriendsView(route.initialTab());
    case C::reviews: return ReviewsView{};
    case C::referrals: return ReferralsView{};
    case C::subscription: return SubscriptionView{};
    case C::verification: return VerificationView{};
    case C::leaderboard: return LeaderboardView{};
    case C::badges: return BadgesView{};
    // One view type serves both email routes, and the optional argument tells them apart. This
    // route passes std::nullopt, meaning no particular email, while Route::emailDetail("7") in the
    // next arm passes "7".
    case C::email: return EmailView(std::nullopt);
    case C::emailDetail: return EmailView(route.emailId());
    case C::announcements: return AnnouncementsView{};
    case C::feedback: return FeedbackView{};
    case C::features: return FeaturesView{};
    case C::help: return HelpView{};
    case C::supportTickets: return SupportTicketsView{};
    case C::supportTicketDetail: return SupportTicketDetailView(route.ticketId());
    case C::paymentsPolicy: return PaymentsPolicyView{};
    case C::privacyPolicy: return PrivacyPolicyView{};
    case C::terms: return TermsView{};
    case C::myNeighborhood: return MyNeighborhoodView{};
    case C::communityFeed: return CommunityFeedView{};
    case C::communityPostDetail: return CommunityPostDetailView(route.postId());
    // The intent may be absent and is passed on that way, so the composer has to accept
    // std::nullopt. The tag in the next arm is a plain text and always present, though nothing
    // here stops it from being empty.
    case C::communityComposer: return CommunityComposerView(route.intent());
    case C::communityTagFeed: return CommunityTagFeedView(route.tag());
    case C::communitySearch: return CommunitySearchView{};
    case C::communityAdmin: return CommunityAdminView{};
    }
    // Still needed after a full switch: an enum variable can hold a value outside its enumerators,
    // and running off the end of a function that returns a value is undefined behaviour.
    return View();  // every case returns above
}

} // namespace tundo
