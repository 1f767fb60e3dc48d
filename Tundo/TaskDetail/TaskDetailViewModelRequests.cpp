// The poster's and the helper's actions on the task itself: closing,
// deleting and reposting it, answering requests, asking to do it, and
// claiming its schedule slots.

#include "Tundo/TaskDetail/TaskDetailViewModel.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/TaskDetail/TaskDetailViewModelActions.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/ApiRequestParts.h"
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

namespace tundo {

using namespace platform;
using platform::ui::L;
using taskdetail::discardAnswer;

// Like the other actions on the whole task, it copies taskId to a local so that the closure can
// own it and need not hold the model.
Task<void> TaskDetailViewModel::closeTask() {
    auto api = services_->tasksApi;
    const std::string id = taskId;
    co_await perform(L("task.task_closed", "Task closed."), [api, id] { return discardAnswer(api->closeTask(id)); });
}

Task<void> TaskDetailViewModel::deleteTask() {
    auto api = services_->tasksApi;
    const std::string id = taskId;
    co_await perform(L("task.task_deleted", "Task deleted."), [api, id] { return discardAnswer(api->deleteTask(id)); });
}

Task<void> TaskDetailViewModel::repost() {
    auto api = services_->tasksApi;
    const std::string id = taskId;
    co_await perform(L("task.task_reposted", "Task reposted."), [api, id] { return discardAnswer(api->repostTask(id)); });
}

// Uses the id of the helper's request, not the task's: the poster may have several requests to
// answer. The helper's own requestTask and withdrawRequest go by the task id instead.
Task<void> TaskDetailViewModel::acceptRequest(std::string requestId) {
    auto api = services_->taskRequestsApi;
    co_await perform(L("task.helper_accepted", "Helper accepted."),
                     [api, requestId] { return discardAnswer(api->acceptTaskRequest(requestId)); });
}

Task<void> TaskDetailViewModel::declineRequest(std::string requestId) {
    auto api = services_->taskRequestsApi;
    co_await perform(L("task.helper_declined", "Helper declined."),
                     [api, requestId] { return discardAnswer(api->declineTaskRequest(requestId)); });
}

// Collects the optional message and, in a paid mode only, the required amount, then sends both as
// a map of texts. A blank message leaves its key out altogether.
Task<void> TaskDetailViewModel::requestTask() {
    // Raised before the amount is checked, so the early return below must lower it again or the
    // screen would stay busy.
    isActing = true;
    StringMapBody body;
    // Possibly only a view of the field's text, so it is copied into the body before the first
    // suspension, after which the field may change.
    const std::string_view message = trimmingWhitespaceAndNewlines(*requestMessage);
    if (!message.empty()) body["message"] = std::string(message);
    // In a paid mode an unreadable amount or 0 stops with the prompt. In any other mode the amount
    // field is not even read, so a leftover entry there neither blocks the request nor gets sent.
    if (TaskDetailFormatting::isPaidMode(requestMode(*detail))) {
        const std::optional<double> amount = parseAmount(*requestAmount);
        if (!amount || !(*amount > 0)) {
            showError(L("task.request_amount_prompt", "Enter the amount you're asking for.").resolve());
            isActing = false;
            co_return;
        }
        // The body maps texts to texts, so the number has to be turned into one.
        body["amount"] = queryText(*amount);
    }
    // The flag is already up, so the pattern's own raising changes nothing.
    auto api = services_->tasksApi;
    const std::string id = taskId;
    co_await perform(L("task.request_sent", "Request sent."),
                     [api, id, body] { return discardAnswer(api->requestTask(id, body)); });
}

Task<void> TaskDetailViewModel::withdrawRequest() {
    auto api = services_->tasksApi;
    const std::string id = taskId;
    co_await perform(L("task.request_withdrawn", "Request withdrawn."), [api, id] { return discardAnswer(api->withdrawTaskRequest(id)); });
}

// Changes the reader's existing request, found through the loaded document, so it needs a finished
// load and an own request with an id. isActing is not raised during these checks, and the early
// returns therefore have nothing to lower, unlike those in requestTask.
Task<void> TaskDetailViewModel::adjustOffer(double amount, std::string message) {
    const std::optional<TaskDetailDocument>& loaded = *detail;
    if (!loaded || !loaded->myRequest || !loaded->myRequest->id) {
        showError(L("task.offer_not_found", "Could not find your existing offer.").resolve());
        co_return;
    }
    // Copied out because loaded refers to the live document, which a reload may replace.
    const std::string requestId = *loaded->myRequest->id;
    // The amount starts without a value and gets one only in a paid mode. Elsewhere an amount of
    // 20 passed in is ignored and only the message is updated.
    UpdateTaskRequestBody body{std::nullopt, message};
    if (TaskDetailFormatting::isPaidMode(requestMode(loaded))) {
        if (!(amount > 0)) {
            showError(L("task.amount_greater_than_zero", "Enter an amount greater than zero.").resolve());
            co_return;
        }
        body.amount = amount;
    }
    auto api = services_->taskRequestsApi;
    co_await perform(L("task.offer_updated", "Offer updated."),
                     [api, requestId, body] { return discardAnswer(api->updateTaskRequest(requestId, body)); });
}

// Takes two ids, the task's and the slot's; unclaimScheduleSlot passes the same pair to undo the
// claim.
Task<void> TaskDetailViewModel::claimScheduleSlot(std::string slotId) {
    auto api = services_->tasksApi;
    const std::string id = taskId;
    co_await perform(L("task.slot_claimed_success", "Schedule slot claimed."),
                     [api, id, slotId] { return discardAnswer(api->claimTaskSlot(id, slotId)); });
}

Task<void> TaskDetailViewModel::unclaimScheduleSlot(std::string slotId) {
    auto api = services_->tasksApi;
    const std::string id = taskId;
    co_await perform(L("task.slot_released_success", "Schedule slot released."),
                     [api, id, slotId] { return discardAnswer(api->unclaimTaskSlot(id, slotId)); });
}

} // namespace tundo
