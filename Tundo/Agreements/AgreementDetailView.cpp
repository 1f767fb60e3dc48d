/*
 * Fetches an agreement only to learn its task id, then hands the screen over to the task detail
 * view. load() writes taskId and errorMessage, and body() picks the detail, a spinner or a retry
 * page from them and isLoading.
 */
#include "Tundo/Agreements/AgreementDetailView.h"

#include "Tundo/Components/ScreenCall.h"
#include "Tundo/TaskDetail/TaskDetailView.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// Services given explicitly win; the environment is read only without them.
std::shared_ptr<AppServices> AgreementDetailView::container() const { return givenServices ? givenServices : services.shared(); }

Task<void> AgreementDetailView::load() {
    // A load cut by leaving, or by another agreement, reports nothing.
    auto answer = co_await screenCall(container()->agreementsApi->getAgreement(agreementId),
                                      {.busy = isLoading, .failure = errorMessage});
    // No answer means there is nothing to store, so taskId keeps its earlier value.
    if (!answer) co_return;
    // A null and an empty task id are both treated as missing.
    if (answer->agreement.taskId && !answer->agreement.taskId->empty()) {
        taskId = answer->agreement.taskId;
        errorMessage = std::nullopt;
    } else {
        errorMessage = L("agreement.error_missing_task", "This agreement is missing a task reference.").resolve();
    }
}


View AgreementDetailView::body() {
    // Tested before isLoading, so a reload doesn't replace a shown task with the spinner.
    const bool loaded = taskId->has_value() && !(*taskId)->empty();
    View content;
    if (loaded) {
        // The task detail screen brings its own bar: the task's title and its options.
        content = TaskDetailView(**taskId, agreementId, container());
    } else if (*isLoading) {
        content = tundoToolbar(VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity}),
                               L("agreement.title", "Agreement"));
    } else {
        content = tundoToolbar(
            VStack({.spacing = 12},
                   {Text(errorMessage->value_or("")).multilineTextAlignment(TextAlignment::center).foregroundStyle(tundoError()),
                    Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); }).buttonStyle(ButtonStyle::bordered)})
                .padding(32)
                .frame({.maxWidth = infinity, .maxHeight = infinity}),
            L("agreement.load_failed", "Could not load agreement"));
    }
    // Keyed by agreementId and attached to the outer ZStack, so one load serves all three
    // branches.
    return ZStack({content}).task(agreementId, [this] { return load(); });
}

} // namespace tundo
