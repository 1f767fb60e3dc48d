/*
 * Runs the form for adding an emergency contact: the fields bind to state, submit locks the Add
 * button and starts runSubmission, and that hands trimmed values to onAdd. The callback returns an
 * optional text; absent means success and closes the sheet, while a text is shown at the top of
 * the form for another try.
 */
#include "Tundo/Help/AddEmergencyContactSheet.h"

#include "Tundo/Components/TextRules.h"
#include "TundoCoreModel/ValueHelpers.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

std::string trimmed(const std::string& text) { return std::string(trimmingWhitespaceAndNewlines(text)); }

// For the two optional fields, so that the callback gets absence rather than an empty string.
std::optional<std::string> absentIfEmpty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}

} // namespace

bool AddEmergencyContactSheet::canSubmit() const {
    // Trims as runSubmission does, so what is checked is what is sent; a name of spaces alone
    // keeps Add disabled.
    return !*isSubmitting && !trimmed(*name).empty() && isValidEmailFormat(trimmed(*email));
}

void AddEmergencyContactSheet::submit() {
    // Set before the task starts, because canSubmit reads it to keep Add disabled while a
    // submission is running.
    isSubmitting = true;
    submitError = std::nullopt;
    // Not tied to the sheet: closing it lets the contact be stored all the same.
    runTask([this] { return runSubmission(); });
}

Task<void> AddEmergencyContactSheet::runSubmission() {
    // The coroutine calls its own copy, so the callback lives until the await is over.
    auto add = onAdd;
    std::optional<std::string> failure;
    try {
        if (add) failure = co_await add(trimmed(*name), trimmed(*email), absentIfEmpty(trimmed(*phone)), absentIfEmpty(trimmed(*relationship)));
    } catch (const CancellationError&) {
        // Without this reset a cancelled call would leave Add disabled.
        isSubmitting = false;
        throw;
    }
    isSubmitting = false;
    if (failure) submitError = std::move(failure);
    else dismiss();
}

View AddEmergencyContactSheet::body() {
    const std::optional<std::string> failure = *submitError;
    View form = Form({
        when(failure.has_value(), [&] { return Section({Text(*failure).foregroundStyle(Color::red).font(Font::callout)}); }),
        Section(Text(L("emergency.required_section", "Required")),
                {TextField(L("emergency.name", "Name"), name.binding()).textContentType(TextContentType::name),
                 TextField(L("emergency.email", "Email"), email.binding())
                     .keyboardType(KeyboardType::emailAddress)
                     .textInputAutocapitalization(TextInputAutocapitalization::never)
                     .textContentType(TextContentType::emailAddress)}),
        Section(Text(L("emergency.optional_section", "Optional")),
                {TextField(L("emergency.phone", "Phone"), phone.binding())
                     .keyboardType(KeyboardType::phonePad)
                     .textContentType(TextContentType::telephoneNumber),
                 TextField(L("emergency.relationship", "Relationship"), relationship.binding())}),
    });
    return NavigationStack(
        form.navigationTitle(L("emergency.add_contact", "Add contact"))
            .toolbar({ToolbarItem{ToolbarPlacement::cancellationAction, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::confirmationAction,
                                  Button(L("common.add", "Add"), [this] { submit(); }).disabled(!canSubmit())}}));
}

} // namespace tundo
