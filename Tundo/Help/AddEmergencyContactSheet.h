#pragma once

// The form of a new emergency contact: name and e-mail required, phone and
// relationship optional. The page hands it the operation that stores the
// contact; the sheet closes itself when that succeeds.

#include "Platform/UI/UI.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

struct AddEmergencyContactSheet : platform::ui::Component {
    // Stores the contact; absent on success, else the message to show; a
    // cancelled call is thrown on.
    using AddOperation = std::function<platform::Task<std::optional<std::string>>(
        std::string name, std::string email, std::optional<std::string> phone, std::optional<std::string> relationship)>;

    AddOperation onAdd;

    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> name;
    platform::ui::State<std::string> email;
    platform::ui::State<std::string> phone;
    platform::ui::State<std::string> relationship;
    platform::ui::State<bool> isSubmitting{false};
    platform::ui::State<std::optional<std::string>> submitError;

    explicit AddEmergencyContactSheet(AddOperation onAdd) : onAdd(std::move(onAdd)) {}

    platform::ui::View body() override;

    bool canSubmit() const;

private:
    void submit();
    platform::Task<void> runSubmission();
};

} // namespace tundo
