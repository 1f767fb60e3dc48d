// The inline review of a completed agreement and the report of the task.

#include "Tundo/TaskDetail/TaskDetailViewModel.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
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

// The form is cleared only after the review was accepted, so a failed call leaves the stars and
// the comment in place for another try.
Task<void> TaskDetailViewModel::submitReview(std::string agreementId) {
    // 0 stands for no star chosen. Only the overall rating is required.
    if (*reviewRating < 1) {
        showError(L("task.select_rating", "Select a rating.").resolve());
        co_return;
    }
    const std::string comment(trimmingWhitespaceAndNewlines(*reviewComment));
    isActing = true;
    // Built before the call from the fields as they stand. With 4 stars overall, 5 for quality and
    // the rest at 0, only quality is sent as a sub-rating; the other three have no value.
    CreateReviewRequest body{
        *reviewRating,
        comment.empty() ? std::nullopt : std::optional<std::string>(comment),
        ReviewAttributes{given(*reviewCommunication), given(*reviewPunctuality), given(*reviewQuality), given(*reviewValue)},
        std::nullopt,
    };
    std::optional<std::string> failure;
    if (!co_await screenCall(services_->trustApi->createReview(agreementId, body),
                             {.failure = failure, .whenCancelled = WhenCancelled::carryOn})) {
        showError(failure);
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
    // Set after the reload, so the success text is written last.
    notice = L("task.review_submitted", "Review submitted.").resolve();
    noticeIsError = false;
    isActing = false;
}

// A missing reason or blank details end it silently, before the busy flag is raised. Unlike
// submitReview it does not reload the task afterwards.
Task<void> TaskDetailViewModel::submitReport() {
    const std::string details(trimmingWhitespaceAndNewlines(*reportDetails));
    if (reportReason->empty() || details.empty()) co_return;
    isActing = true;
    const StringMapBody body{{"target_type", "task"}, {"target_id", taskId}, {"reason", *reportReason}, {"details", details}};
    std::optional<std::string> failure;
    if (!co_await screenCall(services_->reportsApi->createReport(body),
                             {.failure = failure, .whenCancelled = WhenCancelled::carryOn})) {
        showError(failure);
        isActing = false;
        co_return;
    }
    // Reached only on success: after a failure the form stays open with its reason and details.
    showReport = false;
    reportReason = std::string();
    reportDetails = std::string();
    notice = L("task.report_submitted", "Report submitted.").resolve();
    noticeIsError = false;
    isActing = false;
}

} // namespace tundo
