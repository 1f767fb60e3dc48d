#pragma once

// The in-app mailbox: the folder chips, then the current folder's messages
// (or the message the user opened, in their place), and a compose button in
// the top bar. All server work belongs to its EmailViewModel.

#include "Platform/UI/UI.h"
#include "Tundo/Email/EmailViewModel.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct EmailView : platform::ui::Component {
    // A message to open each time the screen is shown.
    std::optional<std::string> initialEmailId;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<EmailViewModel> model;

    explicit EmailView(std::optional<std::string> initialEmailId) : initialEmailId(std::move(initialEmailId)) {}

    platform::ui::View body() override;

private:
    platform::ui::View content(const std::shared_ptr<EmailViewModel>& m, const std::shared_ptr<AppServices>& s);
    platform::ui::View listPane(const std::shared_ptr<EmailViewModel>& m, const std::shared_ptr<AppServices>& s);
    platform::ui::View folderPicker(const std::shared_ptr<EmailViewModel>& m, const std::shared_ptr<AppServices>& s);
};

// One message of the list: avatar, sender, time, subject and the start of
// the text, drawn bold while unread.
struct EmailRow {
    EmailMessage email;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
