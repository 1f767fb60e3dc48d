// The inline review of a completed agreement and the report of the task.

#include "Tundo/TaskDetail/TaskDetailViewModel.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreModel/ReviewRecords.h"
#include "TundoCoreNetwork/TundoReportsApi.h"
#include "TundoCoreNetwork/TundoTrustApi.h"

namespace tundo {

using namespace platform;
using platform::ui::L;

namespace {

// A sub-rating counts once one star is chosen.
std::optional<std::int64_t> given(int rating) { return rating >= 1 ? std::optional<std::int64_t>(rating) : std::nullopt; }

} // namespace

Task<void> TaskDetailViewModel::submitReview(std::string agreementId) {
    const auto context = co_await platform::currentContext();
    if (*reviewRating < 1) {
        showError(L("task.select_rating", "Select a rating.").resolve());
        co_return;
    }
    const std::string comment(trimmingWhitespaceAndNewlines(*reviewComment));
    isActing = true;
    CreateReviewRequest body{
        *reviewRating,
        comment.empty() ? std::nullopt : std::optional<std::string>(comment),
        ReviewAttributes{given(*reviewCommunication), given(*reviewPunctuality), given(*reviewQuality), given(*reviewValue)},
        std::nullopt,
    };
    auto api = services_->trustApi;
    std::exception_ptr failure;
    try {
        co_await api->createReview(agreementId, body);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) {
        showError(failureMessage(failure, context));
        isActing = false;
        co_return;
    }
    reviewRating = 0;
    reviewComment = std::string();
    reviewCommunication = 0;
    reviewPunctuality = 0;
    reviewQuality = 0;
    reviewValue = 0;
    co_await load();
    notice = L("task.review_submitted", "Review submitted.").resolve();
    noticeIsError = false;
    isActing = false;
}

Task<void> TaskDetailViewModel::submitReport() {
    const auto context = co_await platform::currentContext();
    const std::string details(trimmingWhitespaceAndNewlines(*reportDetails));
    if (reportReason->empty() || details.empty()) co_return;
    isActing = true;
    const StringMapBody body{{"target_type", "task"}, {"target_id", taskId}, {"reason", *reportReason}, {"details", details}};
    auto api = services_->reportsApi;
    std::exception_ptr failure;
    try {
        co_await api->createReport(body);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) {
        showError(failureMessage(failure, context));
        isActing = false;
        co_return;
    }
    showReport = false;
    reportReason = std::string();
    reportDetails = std::string();
    notice = L("task.report_submitted", "Report submitted.").resolve();
    noticeIsError = false;
    isActing = false;
}

} // namespace tundo
