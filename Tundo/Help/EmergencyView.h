#pragma once

// The safety page: the user's emergency contacts (listed, added through a
// sheet, removed after a confirmation) and the safety alert (raised after a
// confirmation, followed by one location fix, resolved after another). It
// follows the realtime alert events while visible.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoEmergencyApi.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct EmergencyView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<EmergencyContact>> contacts;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> error;
    platform::ui::State<bool> showAdd{false};
    platform::ui::State<bool> showAlertConfirm{false};
    platform::ui::State<bool> showResolveConfirm{false};
    platform::ui::State<std::string> alertMessage;
    platform::ui::State<std::optional<std::string>> alertStatus;
    platform::ui::State<std::optional<std::string>> alertError;
    platform::ui::State<std::optional<std::string>> activeAlertId;
    platform::ui::State<bool> isTriggeringAlert{false};
    platform::ui::State<bool> isResolvingAlert{false};
    platform::ui::State<std::optional<EmergencyContact>> contactToRemove;
    platform::ui::State<bool> isRemoving{false};

    platform::ui::View body() override;

    // The id of the first alert, in the server's order, that is not
    // "resolved"; absent when there is none or it has no id.
    static std::optional<std::string> firstActiveAlertId(const std::vector<EmergencyAlertRef>& alerts);
    // Obtains one position for a raised alert and sends it once; every
    // failure is silent and nothing is retried.
    static platform::Task<void> attachLocation(std::shared_ptr<AppServices> services, std::string alertId);

private:
    platform::Task<void> load(bool showSpinner);
    platform::Task<void> remove(std::string contactId);
    platform::Task<std::optional<std::string>> addContact(std::shared_ptr<platform::ui::ComponentBase> keep, std::string name,
                                                          std::string email, std::optional<std::string> phone,
                                                          std::optional<std::string> relationship);
    platform::Task<void> followAlerts();
    platform::Task<void> triggerAlert();
    platform::Task<void> resolveActiveAlert();

    platform::ui::View contactsList();
    platform::ui::View contactRow(const EmergencyContact& contact);
    platform::ui::View alertSection();
    platform::ui::View withDialogs(platform::ui::View page);
};

} // namespace tundo
