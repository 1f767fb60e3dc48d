#pragma once

// The account's saved payment methods as the server holds them: make one the
// default, remove one after a confirmation, add a bank or e-Transfer entry in
// the add sheet. Every display and every change reloads the whole list.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/PaymentRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct PaymentMethodsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<PaymentMethod>> methods;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> message;
    platform::ui::State<bool> showAdd{false};
    platform::ui::State<std::optional<PaymentMethod>> pendingRemoval;
    platform::ui::State<bool> isRemoving{false};

    platform::ui::View body() override;

    platform::Task<void> load();
    platform::Task<void> setDefault(PaymentMethod method);
    platform::Task<void> remove(PaymentMethod method);

    static std::string cardTitle(const PaymentMethod& method);
    static std::optional<std::string> expiryText(const PaymentMethod& method);

private:
    platform::ui::View listBody();
    platform::ui::View methodRow(const PaymentMethod& method);
};

// Records a bank account or an Interac e-Transfer address; cards are added
// at checkout, never here. Reports a successful add, then closes itself.
struct AddPaymentMethodSheet : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::function<void()> onAdded;
    platform::ui::State<std::string> type{"bank"};
    platform::ui::State<std::string> brand;  // the bank name
    platform::ui::State<std::string> last4;
    platform::ui::State<std::string> email;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isSaving{false};

    explicit AddPaymentMethodSheet(std::function<void()> onAdded) : onAdded(std::move(onAdded)) {}

    platform::ui::View body() override;
    bool canSubmit() const;
    platform::Task<void> save();
};

} // namespace tundo
