#pragma once

// The feedback form: type, subject, message, a star rating, a screenshot and
// the consent to be contacted, sent with the device diagnostics in one
// multipart request; a thank-you state follows a successful submission.

#include "Platform/UI/UI.h"
#include "Tundo/Help/FeedbackDiagnostics.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct FeedbackView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<FeedbackDiagnosticsKey> diagnosticsSource;

    platform::ui::State<std::string> feedbackType;
    platform::ui::State<std::string> subject;
    platform::ui::State<std::string> message;
    platform::ui::State<int> rating{0};
    platform::ui::State<bool> contactOk{false};
    platform::ui::State<std::optional<platform::ui::PhotoPickerItem>> attachment;
    platform::ui::State<std::optional<std::string>> attachmentData;
    platform::ui::State<std::optional<std::string>> attachmentName;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> submitted{false};

    // An initial type outside the form's list is kept and sent as it is.
    explicit FeedbackView(std::string initialFeedbackType = "suggestion") : feedbackType(std::move(initialFeedbackType)) {}

    platform::ui::View body() override;

private:
    bool canSend() const;
    platform::Task<void> send();
    platform::Task<void> loadAttachment(std::optional<platform::ui::PhotoPickerItem> item);
    void reset();
    platform::ui::View form();
    platform::ui::View ratingRow();
    platform::ui::View attachmentRows();
    platform::ui::View thanksView();
};

} // namespace tundo
