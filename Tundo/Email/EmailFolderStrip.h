#pragma once

// The row of folder chips (Inbox with the unread count, Sent, Drafts) and the
// refresh button, as the mailbox and its compose sheet show it.

#include "Platform/UI/View.h"
#include "Tundo/Email/EmailViewModel.h"

#include <cstdint>
#include <functional>

namespace tundo {

platform::ui::View emailFolderStrip(EmailFolder current, std::int64_t unreadCount, std::function<void(EmailFolder)> onChip,
                                    std::function<void()> onRefresh);

} // namespace tundo
