#pragma once

// The signed-in user's agreements, narrowed by side and status group (the
// server filters). A row opens the agreement; swiping it offers completing
// a scheduled or running job (the requester only, not for hourly work billed
// after completion) and cancelling one that has not started, each after a
// confirmation.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct AgreementsView : platform::ui::Component {
    enum class RoleFilter { all, poster, helper };
    enum class StatusFilter { active, attention, completed, cancelled, all };

    struct PendingConfirm {
        enum class Kind { complete, cancel } kind;
        std::string id;
        friend bool operator==(const PendingConfirm&, const PendingConfirm&) = default;
        platform::ui::LocalizedString title() const;
        platform::ui::LocalizedString message() const;
    };

    static std::string rawValue(RoleFilter filter);
    static std::string rawValue(StatusFilter filter);
    static platform::ui::LocalizedString label(RoleFilter filter);
    static platform::ui::LocalizedString label(StatusFilter filter);
    // What the server is sent; none leaves the query key out.
    static std::optional<std::string> roleQuery(RoleFilter filter);
    static std::optional<std::string> statusQuery(StatusFilter filter);

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<AgreementDocument>> agreements;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> actionError;
    platform::ui::State<std::optional<PendingConfirm>> pendingConfirm;
    platform::ui::State<RoleFilter> roleFilter{RoleFilter::all};
    platform::ui::State<StatusFilter> statusFilter{StatusFilter::active};
    platform::ui::State<std::optional<std::string>> currentUserId;

    platform::ui::View body() override;

    // Complete is offered for a scheduled or running agreement whose
    // requester is the signed-in user, unless it is hourly work billed after
    // completion.
    static bool offersComplete(const AgreementDocument& agreement, const std::optional<std::string>& currentUserId);
    static bool canCancel(const AgreementDocument& agreement);

private:
    platform::Task<void> load();
    platform::Task<void> execute(PendingConfirm confirm);
    platform::ui::View filterBar();
    platform::ui::View content();
    platform::ui::View row(const AgreementDocument& agreement);
    static platform::ui::View chip(const platform::ui::LocalizedString& label, bool isSelected, std::function<void()> onTap);
};

} // namespace tundo
