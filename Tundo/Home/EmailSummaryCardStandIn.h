#pragma once

// The home screen's mailbox card belongs to the e-mail client, which is not
// in the app yet. Until it is, this draws the card from the same two values
// (the unread count and the first inbox messages), behind this one function,
// so switching over touches nothing else.

#include "Platform/UI/View.h"
#include "TundoCoreNetwork/TundoEmailApi.h"

#include <cstdint>
#include <vector>

namespace tundo {

platform::ui::View emailSummaryCardStandIn(std::int64_t unreadCount, const std::vector<EmailMessage>& messages);

} // namespace tundo
