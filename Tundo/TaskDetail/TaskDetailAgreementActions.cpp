// What the agreement state card's controls start on the task detail screen:
// each callback starts the model's action detached and returns at once.

#include "Tundo/TaskDetail/TaskDetailAgreementActions.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/TaskDetail/TaskDetailViewModel.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"

namespace tundo {

using namespace platform;

// Each callback holds the shared model pointer by value, so the model lives at least as long as
// the card's actions. The inner closure given to spawn copies the pointer again, together with the
// arguments: these arrive by reference and may be gone before the detached work has finished with
// them. A new callback must copy in the same way. Payment confirmation ignores the id it is given,
// since the model's method takes none, and the callback for opening agreements is left null.
AgreementStateCard::Actions taskDetailAgreementActions(const std::shared_ptr<TaskDetailViewModel>& m) {
    return AgreementStateCard::Actions{
        .onConfirmPayment = [m](const std::string&) { spawn([m] { return m->confirmCompletionPayment(); }); },
        .onShareAddress = [m](const std::string& id) { spawn([m, id] { return m->shareAddress(id); }); },
        .onComplete = [m](const std::string& id) { spawn([m, id] { return m->completeAgreement(id); }); },
        .onCancel = [m](const std::string& id) { spawn([m, id] { return m->cancelAgreement(id); }); },
        .onRequestCompletion = [m] { spawn([m] { return m->requestCompletion(); }); },
        .onReportNoShow = [m](const std::string& id, const std::string& who) { spawn([m, id, who] { return m->reportNoShow(id, who); }); },
        .onEditCap = [m](const std::string& id, double cap) { spawn([m, id, cap] { return m->editSpendCap(id, cap); }); },
        .onRequestExtension =
            [m](const std::string& id, std::int64_t minutes, double amount, const std::string& note) {
                // The id and note are copied into the closure, not referenced, because the
                // caller's strings need only last until this callback returns. Minutes and amount
                // go on unchanged, with no range check at this point.
                spawn([m, id, minutes, amount, note] { return m->requestExtension(id, minutes, amount, note); });
            },
        .onApproveExtension = [m](const std::string& id, const std::string& ext) { spawn([m, id, ext] { return m->approveExtension(id, ext); }); },
        .onDeclineExtension = [m](const std::string& id, const std::string& ext) { spawn([m, id, ext] { return m->declineExtension(id, ext); }); },
        .onSubmitExpense =
            [m](const std::string& id, const ExpenseCreateRequest& request) { spawn([m, id, request] { return m->submitTaskExpense(id, request); }); },
        .onApproveExpense = [m](const std::string& expenseId) { spawn([m, expenseId] { return m->approveTaskExpense(expenseId); }); },
        .onRejectExpense = [m](const std::string& expenseId) { spawn([m, expenseId] { return m->rejectTaskExpense(expenseId); }); },
        .onAddScheduleSlot =
            [m](const std::string& id, const std::string& start, const std::string& end) {
                // Start and end are passed on as the strings the card supplied; nothing here
                // parses them or checks their order.
                spawn([m, id, start, end] { return m->addAgreementScheduleSlot(id, start, end); });
            },
        .onRemoveScheduleSlot =
            [m](const std::string& id, const std::string& slotId) { spawn([m, id, slotId] { return m->removeAgreementScheduleSlot(id, slotId); }); },
        .onSelectSchedule =
            [m](const std::string& id, const std::vector<std::string>& ids) { spawn([m, id, ids] { return m->selectAgreementSchedule(id, ids); }); },
        .onOpenAgreements = nullptr,
    };
}


} // namespace tundo
