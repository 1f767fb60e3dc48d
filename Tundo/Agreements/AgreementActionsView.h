#pragma once

// The modal screen from which either party of one agreement takes what the
// agreement's state allows: progress (complete, extension, tip, live
// location), the extensions waiting for the helper, and resolution (address,
// no-show, refund, damage claim, dispute, cancel). Complete, approve, decline
// and cancel call the server here and close the hub on success; the dispute
// rows close it and open their screen on the app's stack; everything else
// opens one of the sheets. The hub decides from the agreement it was given
// and never reloads it.

#include "Platform/UI/UI.h"
#include "Tundo/Shell/Route.h"
#include "TundoCoreModel/AgreementRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
class NavigationPathHolder;

struct AgreementActionsView : platform::ui::Component {
    enum class ActiveSheet { extend, tip, refund, noShow, shareAddress, liveLocation, claim };
    static std::string rawValue(ActiveSheet sheet);

    AgreementActionsView(AgreementDocument agreement, bool isRequester) : agreement(std::move(agreement)), isRequester(isRequester) {}

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<NavigationPathHolder> navigation;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    AgreementDocument agreement;
    bool isRequester = false;
    platform::ui::State<std::optional<ActiveSheet>> sheet;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isActing{false};

    platform::ui::View body() override;

    // The rules the sections are built from.
    static bool canCancelAgreement(const AgreementDocument& agreement);
    static bool canReportNoShow(const AgreementDocument& agreement);
    static std::vector<AgreementExtension> pendingIncomingExtensions(const AgreementDocument& agreement);
    static bool hasOpenDispute(const AgreementDocument& agreement);

private:
    platform::Task<void> completeAgreement();
    platform::Task<void> approveExtension(AgreementExtension extension);
    platform::Task<void> declineExtension(AgreementExtension extension);
    platform::Task<void> cancelAgreement();
    // Runs one direct action: guarded by isActing, errors into the message line.
    platform::Task<void> act(std::function<platform::Task<void>()> action);

    platform::ui::View actionButton(const platform::ui::LocalizedString& title, const std::string& icon,
                                    platform::ui::ButtonRole role, std::function<void()> action) const;
    platform::ui::View progressSection();
    platform::ui::View incomingExtensionsSection();
    platform::ui::View resolutionSection();
    platform::ui::View sheetContent(ActiveSheet which) const;
    // Closes the hub and opens the route on the app's stack (the hub's own
    // stack shows no routes).
    void openOnAppStack(Route route);
};

} // namespace tundo
