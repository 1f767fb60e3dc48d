#pragma once

// One message in full, shown by the mailbox in place of its list: back and
// reply, subject, sender, time, recipients and the text. Keeps no state.

#include "Platform/UI/View.h"
#include "Tundo/Email/EmailViewModel.h"

#include <functional>

namespace tundo {

struct EmailDetailPane {
    EmailMessage email;
    EmailFolder folder = EmailFolder::inbox;
    std::function<void()> onBack;
    std::function<void()> onReply;

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
