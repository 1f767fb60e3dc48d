#pragma once

// The app's navigation vocabulary: one value for every screen the navigation
// stacks can show, with what that screen needs to open. Held in memory only.
//
// Cases without data are built with their own factory (Route::wallet());
// cases with data take it under its labels (Route::taskDetail(taskId)) and
// hand it back through accessors that refuse a route of another case.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tundo {

// The three tabs of the people screen.
enum class FriendsTab : std::uint8_t { friends, requests, find };

std::string_view rawValue(FriendsTab tab);
// The tab whose raw value is exactly `raw`; nothing for any other text.
std::optional<FriendsTab> friendsTabFromRawValue(std::string_view raw);

// Every case in order: P for a case without data, D for one with data.
// `register` is a keyword in C++, so that case is spelt `register_`.
#define TUNDO_ROUTE_CASES(P, D)                                                                          \
    P(welcome) P(login) D(loginTwoFactor) P(register_) P(forgotPassword) P(home) P(profile) P(editProfile) \
    P(changeRecoveryEmail) P(settings) P(privacy) P(notifications) P(security) P(payoutMethods)            \
    P(paymentMethods) P(billingAddress) P(connectedApps) P(savedSearches) P(language) P(theme)             \
    P(emailSettings) P(support) P(twoFactor) P(neighborhood) D(neighborhoodSelector) P(blockedUsers)       \
    D(tasks) D(taskDetail) D(editTask) D(createTask) P(myTasks) P(activeRequests) P(buyerInProgress)       \
    P(activeJobs) P(mySchedule) P(jobHistory) P(taskHistory) P(agreements) D(agreementDetail)              \
    D(openDispute) D(disputeDetail) P(offers) P(quickOffers) P(directInvoices) P(createDirectInvoice)      \
    D(directInvoiceQr) D(directInvoiceDetail) P(helpers) D(helperProfile) P(mySkills) P(availability)     \
    P(savedHelpers) P(preferredHelpers) P(helperRoles) P(guaranteeFund) P(feeBreakdown) P(matchingTasks)  \
    P(helperProfileBuilder) P(referralCampaigns) P(userAnalytics) P(search) P(conversations) D(chat)      \
    D(conversationBootstrap) P(wallet) P(earnings) P(expenses) P(emergency) P(teams) P(payoutsList)       \
    P(transactions) D(transactionDetail) P(receipts) D(receiptDetail) D(requestRefund) P(changePassword)  \
    P(packages) P(recurringTasks) P(neighbors) P(circles) D(circleDetail) P(vouches) D(friends)           \
    P(reviews) P(referrals) P(subscription) P(verification) P(leaderboard) P(badges) P(email)             \
    D(emailDetail) P(announcements) P(feedback) P(features) P(help) P(supportTickets)                     \
    D(supportTicketDetail) P(paymentsPolicy) P(privacyPolicy) P(terms) P(myNeighborhood)                  \
    P(communityFeed) D(communityPostDetail) D(communityComposer) D(communityTagFeed) P(communitySearch)    \
    P(communityAdmin)

class Route {
public:
#define TUNDO_ROUTE_ENUMERATOR(name) name,
    enum class Case : std::uint8_t { TUNDO_ROUTE_CASES(TUNDO_ROUTE_ENUMERATOR, TUNDO_ROUTE_ENUMERATOR) };
#undef TUNDO_ROUTE_ENUMERATOR
    static constexpr std::size_t caseCount = 107;

#define TUNDO_ROUTE_PLAIN_FACTORY(name) \
    static Route name() { return Route(Case::name); }
#define TUNDO_ROUTE_NO_FACTORY(name)
    TUNDO_ROUTE_CASES(TUNDO_ROUTE_PLAIN_FACTORY, TUNDO_ROUTE_NO_FACTORY)
#undef TUNDO_ROUTE_PLAIN_FACTORY
#undef TUNDO_ROUTE_NO_FACTORY

    static Route loginTwoFactor(std::string challenge);
    static Route neighborhoodSelector(bool showSkip);
    // tab: 0 active, 1 history, 2 available.
    static Route tasks(int tab, std::optional<std::string> category);
    static Route taskDetail(std::string taskId);
    static Route editTask(std::string taskId);
    static Route createTask(std::string description);
    static Route agreementDetail(std::string agreementId);
    static Route openDispute(std::string agreementId);
    static Route disputeDetail(std::string agreementId);
    static Route directInvoiceQr(std::string invoiceId);
    static Route directInvoiceDetail(std::string invoiceId);
    static Route helperProfile(std::string helperId);
    static Route chat(std::string conversationId);
    static Route conversationBootstrap(std::string otherUserId, std::optional<std::string> taskId);
    static Route transactionDetail(std::string transactionId);
    static Route receiptDetail(std::string receiptId);
    static Route requestRefund(std::string agreementId);
    static Route circleDetail(std::string circleId);
    static Route friends(FriendsTab initialTab = FriendsTab::friends);
    static Route emailDetail(std::string emailId);
    static Route supportTicketDetail(std::string ticketId);
    static Route communityPostDetail(std::string postId);
    static Route communityComposer(std::optional<std::string> intent);
    static Route communityTagFeed(std::string tag);

    Case kind() const { return case_; }

    // The data, by label. Each throws std::logic_error on a route of a case
    // that does not carry it.
    const std::string& challenge() const;
    bool showSkip() const;
    int tab() const;
    const std::optional<std::string>& category() const;
    const std::string& taskId() const;  // taskDetail, editTask
    const std::string& description() const;
    const std::string& agreementId() const;  // agreementDetail, openDispute, disputeDetail, requestRefund
    const std::string& invoiceId() const;
    const std::string& helperId() const;
    const std::string& conversationId() const;
    const std::string& otherUserId() const;
    const std::optional<std::string>& conversationTaskId() const;  // conversationBootstrap's optional task
    const std::string& transactionId() const;
    const std::string& receiptId() const;
    const std::string& circleId() const;
    FriendsTab initialTab() const;
    const std::string& emailId() const;
    const std::string& ticketId() const;
    const std::string& postId() const;
    const std::optional<std::string>& intent() const;
    const std::string& tag() const;

    // Same case and every data field equal (texts case-sensitive).
    friend bool operator==(const Route&, const Route&) = default;

    // The case, then its data fields in order; equal routes hash equally.
    std::size_t hashValue() const;

private:
    friend std::string describe(const Route& route);
    explicit Route(Case c) : case_(c) {}
    void require(std::initializer_list<Case> cases, const char* field) const;

    // Fields a case does not use keep their defaults, so the defaulted
    // equality compares exactly the case's own data.
    Case case_;
    std::string text_;
    std::optional<std::string> optionalText_;
    int number_ = 0;
    bool flag_ = false;
    FriendsTab friendsTab_ = FriendsTab::friends;
};

std::string_view caseName(Route::Case c);
// The case and its data, for logs and test output: taskDetail(taskId: "42").
std::string describe(const Route& route);
std::ostream& operator<<(std::ostream& os, const Route& route);

} // namespace tundo

template <>
struct std::hash<tundo::Route> {
    std::size_t operator()(const tundo::Route& route) const noexcept { return route.hashValue(); }
};
