#pragma once

// The home screen's preview of the mailbox: the unread count, a "View all"
// link and the first three messages, or an empty state. No state and no
// calls: the home screen loads what it shows. Every tap pushes a route, so
// the card must sit inside the app's navigation stack.

#include "Platform/UI/View.h"
#include "TundoCoreNetwork/TundoEmailApi.h"

#include <cstdint>
#include <vector>

namespace tundo {

struct EmailSummaryCard {
    std::int64_t unreadCount = 0;
    std::vector<EmailMessage> messages;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    // `fromName`, else `from` (the first that is not empty), else "Unknown sender".
    static std::string senderLabel(const EmailMessage& message);
    // `subject` when not empty, else "(no subject)".
    static std::string subjectLabel(const EmailMessage& message);

private:
    platform::ui::View row(const EmailMessage& message) const;
};

} // namespace tundo
