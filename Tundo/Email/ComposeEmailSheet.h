#pragma once

// The sheet in which the user writes a new e-mail or a reply. Above the form
// it repeats the mailbox's folder strip: a chip switches the mailbox and
// closes the sheet, refresh refreshes the mailbox behind it. Sending goes
// through `onSend`, which answers nothing on success or the text to show,
// and throws a cancelled send on.

#include "Platform/UI/UI.h"
#include "Tundo/Email/EmailViewModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tundo {

struct ComposeEmailSheet : platform::ui::Component {
    using OnSend = std::function<platform::Task<std::optional<std::string>>(std::string to, std::string subject,
                                                                            std::string body)>;

    std::optional<EmailReplyDraft> replyTo;
    EmailFolder folder = EmailFolder::inbox;
    std::int64_t unreadCount = 0;
    std::function<void(EmailFolder)> onSwitchFolder;
    std::function<void()> onRefresh;
    OnSend onSend;

    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::string> to;
    platform::ui::State<std::string> subject;
    platform::ui::State<std::string> messageBody;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isSending{false};

    ComposeEmailSheet(std::optional<EmailReplyDraft> replyTo, EmailFolder folder, std::int64_t unreadCount,
                      std::function<void(EmailFolder)> onSwitchFolder, std::function<void()> onRefresh, OnSend onSend)
        : replyTo(std::move(replyTo)), folder(folder), unreadCount(unreadCount), onSwitchFolder(std::move(onSwitchFolder)),
          onRefresh(std::move(onRefresh)), onSend(std::move(onSend)) {}

    platform::ui::View body() override;

    // All three fields have content once trimmed and the recipient is a user
    // name or an e-mail address.
    bool canSend() const;
    platform::Task<void> send();
};

} // namespace tundo
