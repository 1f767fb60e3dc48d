#include "Tundo/Agreements/AgreementDetailView.h"

#include "Tundo/Components/FailureMessage.h"
#include "Tundo/TaskDetail/TaskDetailView.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

std::shared_ptr<AppServices> AgreementDetailView::container() const { return givenServices ? givenServices : services.shared(); }

Task<void> AgreementDetailView::load() {
    const auto context = co_await platform::currentContext();
    isLoading = true;
    auto api = container()->agreementsApi;
    std::optional<std::string> failure;
    try {
        const AgreementEnvelope answer = co_await api->getAgreement(agreementId);
        if (answer.agreement.taskId && !answer.agreement.taskId->empty()) {
            taskId = answer.agreement.taskId;
            errorMessage = std::nullopt;
        } else {
            errorMessage = L("agreement.error_missing_task", "This agreement is missing a task reference.").resolve();
        }
    } catch (const std::exception&) {
        failure = failureMessage(std::current_exception(), context);
    }
    // A load cut by leaving, or by another agreement, reports nothing.
    if (failure) co_await checkCancellation();
    if (failure) errorMessage = std::move(failure);
    isLoading = false;
}

View AgreementDetailView::body() {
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
    return ZStack({content}).task(agreementId, [this] { return load(); });
}

} // namespace tundo
