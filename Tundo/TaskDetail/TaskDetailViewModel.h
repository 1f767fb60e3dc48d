#pragma once

// The state of the task detail screen and every action it offers. One task
// as the signed-in user sees it: the loaded detail, the progress flag, the
// one notice, the sheet flags, the pending payment and the texts typed into
// the cards. Each action makes one server call, reloads the detail and
// leaves its outcome in the notice; the few that need the payment sheet set
// the pending payment instead and the outcome comes back through
// handlePaymentOutcome.
//
// Actions are started by the screen as detached tasks holding the model, so
// one that is under way finishes even when the user leaves the screen.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/Localization.h"
#include "Tundo/Payments/TundoPaymentIntentConfig.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/TaskDetailRecords.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
class LiveLocationController;
struct ExpenseCreateRequest;

class TaskDetailViewModel : public platform::ObservableObject, public std::enable_shared_from_this<TaskDetailViewModel> {
public:
    // What a pending payment is for.
    static constexpr const char* completionPayment = "completion";
    static constexpr const char* authorizePayment = "authorize";
    static constexpr const char* tipPayment = "tip";
    static constexpr std::int64_t bundleLimit = 5;

    TaskDetailViewModel(std::string taskId, std::optional<std::string> agreementId);
    ~TaskDetailViewModel() override;
    TaskDetailViewModel(const TaskDetailViewModel&) = delete;
    TaskDetailViewModel& operator=(const TaskDetailViewModel&) = delete;

    void attach(std::shared_ptr<AppServices> services);
    bool isAttached() const { return services_ != nullptr; }

    const std::string taskId;
    const std::optional<std::string> agreementId;

    // The last detail that loaded.
    platform::Published<std::optional<TaskDetailDocument>> detail{this, std::nullopt};
    platform::Published<bool> isLoading{this, true};
    platform::Published<bool> isActing{this, false};
    platform::Published<std::optional<std::string>> notice{this, std::nullopt};
    platform::Published<bool> noticeIsError{this, false};
    platform::Published<std::vector<BundleSuggestionItem>> bundle{this, {}};
    // What the poster's card is charged when a job at a price completes: the
    // server's figures, fees and tax with them, shown before the charge.
    platform::Published<std::optional<FeeBreakdownPayload>> completionCharge{this, std::nullopt};

    platform::Published<bool> showAgreementActions{this, false};
    platform::Published<bool> showReview{this, false};
    platform::Published<bool> showReport{this, false};
    platform::Published<std::optional<TundoPaymentIntentConfig>> pendingPaymentIntent{this, std::nullopt};
    platform::Published<std::optional<std::string>> pendingPaymentKind{this, std::nullopt};
    // Raised when a completion payment ends unpaid: the hourly section reads
    // its billing again, so a refused card's notice shows at once.
    platform::Published<int> billingRevision{this, 0};

    // The inputs of the cards and the report dialog.
    platform::Published<std::string> requestMessage{this, {}};
    platform::Published<std::string> requestAmount{this, {}};
    platform::Published<std::string> addressInput{this, {}};
    platform::Published<int> reviewRating{this, 0};
    platform::Published<std::string> reviewComment{this, {}};
    platform::Published<int> reviewCommunication{this, 0};
    platform::Published<int> reviewPunctuality{this, 0};
    platform::Published<int> reviewQuality{this, 0};
    platform::Published<int> reviewValue{this, 0};
    platform::Published<std::string> tipAmount{this, {}};
    platform::Published<std::string> reportReason{this, {}};
    platform::Published<std::string> reportDetails{this, {}};

    // Owned for the screen's life; runs only while the agreement is in progress.
    const std::shared_ptr<LiveLocationController> liveLocation;

    // The menu's "Agreement actions": an agreement that is scheduled, in
    // progress, awaiting its completion payment or completed.
    bool agreementActionsAvailable() const;
    // The menu's "Leave detailed review": a completed agreement.
    bool canLeaveDetailedReview() const;

    // ---- loading
    platform::Task<void> load();
    platform::Task<void> loadBundleSuggestions();
    // The completion charge of the loaded agreement, for its poster while
    // the job at a price lies ahead; none otherwise or when it cannot be read.
    platform::Task<void> loadCompletionCharge();
    // What the screen runs each time it comes into view.
    platform::Task<void> appear();

    // ---- owner
    platform::Task<void> closeTask();
    platform::Task<void> deleteTask();
    platform::Task<void> repost();
    platform::Task<void> acceptRequest(std::string requestId);
    platform::Task<void> declineRequest(std::string requestId);

    // ---- helper request
    platform::Task<void> requestTask();
    platform::Task<void> withdrawRequest();
    platform::Task<void> adjustOffer(double amount, std::string message);

    // ---- agreement progress
    platform::Task<void> shareAddress(std::string agreementId);
    platform::Task<void> completeAgreement(std::string agreementId);
    platform::Task<void> confirmCompletionPayment();
    platform::Task<void> cancelAgreement(std::string agreementId);
    platform::Task<void> requestCompletion();
    platform::Task<void> reportNoShow(std::string agreementId, std::string who);

    // ---- payments
    platform::Task<void> authorizeCardForHourly();
    // The tip composer's Send: nothing unless the typed amount is above 0.
    platform::Task<void> sendTypedTip(std::string agreementId);
    platform::Task<void> sendTip(std::string agreementId, double amount);
    // The payment sheet's one outcome for the pending payment.
    void handlePaymentOutcome(const TundoPaymentOutcome& outcome);

    // ---- spend cap and extensions
    platform::Task<void> editSpendCap(std::string agreementId, double maxSpend);
    platform::Task<void> requestExtension(std::string agreementId, std::int64_t minutes, double amount, std::string note);
    platform::Task<void> approveExtension(std::string agreementId, std::string extensionId);
    platform::Task<void> declineExtension(std::string agreementId, std::string extensionId);

    // ---- expenses
    platform::Task<void> submitTaskExpense(std::string agreementId, ExpenseCreateRequest request);
    platform::Task<void> approveTaskExpense(std::string expenseId);
    platform::Task<void> rejectTaskExpense(std::string expenseId);

    // ---- schedule slots of the task and time windows of the agreement
    platform::Task<void> claimScheduleSlot(std::string slotId);
    platform::Task<void> unclaimScheduleSlot(std::string slotId);
    platform::Task<void> addAgreementScheduleSlot(std::string agreementId, std::string start, std::string end);
    platform::Task<void> removeAgreementScheduleSlot(std::string agreementId, std::string slotId);
    platform::Task<void> selectAgreementSchedule(std::string agreementId, std::vector<std::string> slotIds);

    // ---- reviews and reports
    platform::Task<void> submitReview(std::string agreementId);
    platform::Task<void> submitReport();

    // The compensation mode a request is judged by: "fixed" when the detail,
    // the terms or the mode is missing.
    static std::string requestMode(const std::optional<TaskDetailDocument>& detail);
    // What the request pre-fills as the asking amount: the budget's max,
    // else its min.
    static std::optional<std::string> budgetAmountText(const TaskDetailDocument& detail);

private:
    // The common way of an action: progress flag, the call, a full reload,
    // then the success text, or the error and no reload.
    platform::Task<void> perform(platform::ui::LocalizedString success, std::function<platform::Task<void>()> call);
    // No message (a cancelled call) leaves the notice as it is.
    void showError(std::optional<std::string> message);
    platform::Task<void> reloadThenNotice(std::string text);
    platform::Task<void> reloadOnly();

    std::shared_ptr<AppServices> services_;
};

} // namespace tundo
