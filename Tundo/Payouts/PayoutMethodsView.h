#pragma once

// Where a helper's payouts go: the saved destinations (bank accounts,
// e-Transfer and PayPal addresses) in the server's order, with the default
// marked; make another the default, remove one after a confirmation, add one
// in a sheet. The first section edits the automatic payout settings. Every
// change is one call followed by a fresh load; nothing is kept on the device.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/PayoutRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

struct PayoutMethodsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<PayoutMethod>> methods;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isRemoving{false};
    platform::ui::State<bool> showAdd{false};
    // The last failure of the list, of a default change or of a removal.
    platform::ui::State<std::optional<std::string>> message;
    platform::ui::State<std::optional<PayoutMethod>> pendingRemove;

    // The automatic payout settings.
    platform::ui::State<std::string> autoPayoutCadence{"off"};
    platform::ui::State<std::string> autoPayoutMinText;
    platform::ui::State<bool> isSavingSettings{false};
    platform::ui::State<std::optional<std::string>> settingsMessage;
    platform::ui::State<bool> settingsMessageIsError{false};
    platform::ui::State<bool> settingsLoaded{false};
    platform::ui::State<std::optional<std::string>> settingsError;

    platform::ui::View body() override;

    // The list, then the settings, one after the other.
    platform::Task<void> load();
    platform::Task<void> setDefault(PayoutMethod method);
    platform::Task<void> remove(PayoutMethod method);
    platform::Task<void> loadSettings();
    platform::Task<void> saveSettings();

    // (id, label key, English) in the picker's order.
    static const std::vector<std::pair<std::string, platform::ui::LocalizedString>>& cadenceOptions();
    // The name, else the type with each word capitalised, else "—".
    static std::string methodTitle(const PayoutMethod& method);
    // The minimum as typed: trimmed, "," read as ".", a whole POSIX number or nothing.
    static std::optional<double> parseMinimum(const std::string& text);

private:
    platform::ui::View methodsSection();
    platform::ui::View methodRow(const PayoutMethod& method);
    platform::ui::View settingsSection();
};

// The form that registers one destination. Reports a successful add through
// `onAdded`, then closes itself.
struct AddPayoutMethodSheet : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::function<void()> onAdded;

    platform::ui::State<std::string> type{"bank"};
    platform::ui::State<std::string> bankName;
    platform::ui::State<std::string> accountHolderName;
    platform::ui::State<std::string> accountNumber;
    platform::ui::State<std::string> etransferEmail;
    platform::ui::State<std::string> paypalEmail;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    explicit AddPayoutMethodSheet(std::function<void()> onAdded) : onAdded(std::move(onAdded)) {}

    platform::ui::View body() override;
    // The chosen kind is complete and nothing is being saved.
    bool canAdd() const;
    AddPayoutMethodRequest request() const;
    platform::Task<void> save();

    // Only the characters that are numbers, at most 34 of them.
    static std::string filteredAccountNumber(const std::string& typed);
};

} // namespace tundo
