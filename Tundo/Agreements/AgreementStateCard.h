#pragma once

// The card the task detail screen shows for the agreement of its task: the
// status and terms, a few key facts and, for the status and the viewer's
// role, the next step (waiting notices, the exact address, the other party's
// live position with completion and no-show, the vouch prompt). Its sections
// edit the spend cap, extensions, task expenses and schedule proposals.
//
// The card decides nothing on the server: every action goes back to the host
// through its actions, and the host sets `isActing`, calls the server and
// hands the card the reloaded agreement. The one call it makes itself is
// withdrawing a shared address, whose outcome it remembers locally.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementActionRecords.h"
#include "TundoCoreModel/TaskDetailRecords.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
struct ExpenseCreateRequest;

struct AgreementStateCard : platform::ui::Component {
    using TimePoint = std::chrono::system_clock::time_point;

    // Where the agreement id is passed, it is the `id` of the agreement shown.
    struct Actions {
        // Accepted and kept; no control of the card calls it.
        std::function<void(const std::string& agreementId)> onConfirmPayment;
        std::function<void(const std::string& agreementId)> onShareAddress;
        std::function<void(const std::string& agreementId)> onComplete;
        std::function<void(const std::string& agreementId)> onCancel;
        std::function<void()> onRequestCompletion;
        // who: "helper" when the owner reports, "requester" when the helper does.
        std::function<void(const std::string& agreementId, const std::string& who)> onReportNoShow;
        std::function<void(const std::string& agreementId, double maxSpend)> onEditCap;
        std::function<void(const std::string& agreementId, std::int64_t minutes, double amount, const std::string& note)>
            onRequestExtension;
        std::function<void(const std::string& agreementId, const std::string& extensionId)> onApproveExtension;
        std::function<void(const std::string& agreementId, const std::string& extensionId)> onDeclineExtension;
        std::function<void(const std::string& agreementId, const ExpenseCreateRequest& request)> onSubmitExpense;
        std::function<void(const std::string& expenseId)> onApproveExpense;
        std::function<void(const std::string& expenseId)> onRejectExpense;
        // start and end as scheduleWireFormat writes them.
        std::function<void(const std::string& agreementId, const std::string& start, const std::string& end)>
            onAddScheduleSlot;
        std::function<void(const std::string& agreementId, const std::string& slotId)> onRemoveScheduleSlot;
        std::function<void(const std::string& agreementId, const std::vector<std::string>& slotIds)> onSelectSchedule;
        // Optional: without it the "View all agreements" button is not shown.
        std::function<void()> onOpenAgreements;
    };

    AgreementStateCard(TaskDetailDocument detail, AgreementDocument agreement,
                       platform::ui::Binding<std::string> addressInput, bool isActing,
                       std::optional<LiveLocationEnvelope> liveLocation, Actions actions);

    // Inputs, replaced whenever the host renders again.
    TaskDetailDocument detail;
    AgreementDocument agreement;
    platform::ui::Binding<std::string> addressInput;
    bool isActing = false;
    std::optional<LiveLocationEnvelope> liveLocation;
    Actions actions;

    platform::ui::EnvironmentObject<AppServices> services;

    // The card's own state, kept for as long as it keeps its identity.
    platform::ui::State<TimePoint> scheduleStart;
    platform::ui::State<TimePoint> scheduleEnd;
    platform::ui::State<std::set<std::string>> pickedSlotIds;
    platform::ui::State<std::string> extMinutes;
    platform::ui::State<std::string> extAmount;
    platform::ui::State<std::string> extNote;
    platform::ui::State<std::string> capInput;
    platform::ui::State<std::string> expenseDescription;
    platform::ui::State<std::string> expenseAmount;
    platform::ui::State<std::string> expenseCategory{std::string("supplies")};
    platform::ui::State<TimePoint> expenseDate;
    platform::ui::State<bool> isRevokingAddress{false};
    platform::ui::State<bool> addressRevokedLocally{false};
    platform::ui::State<std::optional<std::string>> revokeAddressError;

    platform::ui::View body() override;

    // The lowest cap the owner may set on hourly work: the rate times the
    // maximum billable hours, never below one hour's pay; 0 without a rate.
    static double minimumSpendCap(const TaskComp& comp);
    // A typed cap that reads as a positive amount and reaches the minimum
    // (within half a cent).
    static bool isValidSpendCap(const std::string& text, double minimum);
    // The secondary line of an expense row: category, status label and date.
    static std::string expenseMeta(const AgreementExpense& expense);
    // A slot boundary as "May 1, 2 PM" in the device's locale and time zone;
    // text that is not a timestamp comes back unchanged.
    static std::string formatScheduleISO(const std::optional<std::string>& value);
    // The confirmed slots' times, in the proposals' order.
    static std::string selectedTimes(const AgreementSchedule& schedule);
    // The UTC form proposals are sent in: 2024-05-01T14:00:00Z.
    static std::string scheduleWireFormat(TimePoint when);

private:
    bool isOwner() const;
    platform::ui::View stateActions(const std::string& agreementId);
    platform::ui::View addressControls(const std::string& agreementId);
    platform::ui::View inProgressControls(const std::string& agreementId);
    platform::ui::View liveLocationBlock() const;
    static std::string liveLocationUnavailableMessage(const std::optional<std::string>& reason);
    platform::Task<void> revokeSharedAddress(std::string agreementId);

    platform::ui::View capEditor(const TaskComp& comp, const std::string& agreementId);
    platform::ui::View extensionsSection(const std::string& agreementId);
    platform::ui::View extensionRow(const AgreementExtension& extension, const std::string& agreementId);
    platform::ui::View extensionRequestForm(const std::string& agreementId);
    platform::ui::View taskExpensesSection(const std::string& agreementId);
    platform::ui::View expenseRow(const AgreementExpense& expense, bool canAnswer);
    platform::ui::View expenseForm(const std::string& agreementId);
    void submitExpense(const std::string& agreementId);
    platform::ui::View scheduleSection(const std::string& agreementId);
    platform::ui::View scheduleSlotRow(const AgreementScheduleSlot& slot, const std::string& agreementId);
    platform::ui::View scheduleForm(const std::string& agreementId);
};

} // namespace tundo
