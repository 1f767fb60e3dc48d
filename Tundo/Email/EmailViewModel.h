#pragma once

// The state and the server work of the in-app mailbox: the account check,
// one folder's first page, the unread count, opening, deleting and sending
// messages, and a reload of the inbox when new mail is announced live.
// Main loop only. The folder enumeration and the reply draft live here too.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/UI/Localization.h"
#include "TundoCoreNetwork/TundoEmailApi.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

class AppServices;

enum class EmailFolder { inbox, sent, drafts };

// Every folder, in the order the folder bars show them.
const std::vector<EmailFolder>& allEmailFolders();
// What the server receives as the folder of the inbox call.
std::string_view rawValue(EmailFolder folder);
std::optional<EmailFolder> emailFolderFromRaw(std::string_view raw);
// "Inbox", "Sent", "Drafts" in the user's language.
platform::ui::LocalizedString displayName(EmailFolder folder);

// The prefill of the compose sheet.
struct EmailReplyDraft {
    std::string to;
    std::string subject;
    std::string body;

    friend bool operator==(const EmailReplyDraft&, const EmailReplyDraft&) = default;
};

class EmailViewModel : public platform::ObservableObject, public std::enable_shared_from_this<EmailViewModel> {
public:
    EmailViewModel() = default;
    ~EmailViewModel() override;

    platform::Published<std::vector<EmailMessage>> emails{this, {}};
    platform::Published<EmailFolder> folder{this, EmailFolder::inbox};
    platform::Published<std::int64_t> unreadCount{this, 0};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this, std::nullopt};
    platform::Published<std::optional<EmailMessage>> selectedEmail{this, std::nullopt};
    platform::Published<bool> isComposing{this, false};
    platform::Published<std::optional<EmailReplyDraft>> replyDraft{this, std::nullopt};

    static constexpr std::int64_t pageSize = 50;

    // None of these throws; failures end up in errorMessage (or, for
    // sending, in the returned text). Callers keep the model alive.
    platform::Task<void> bootstrap(std::shared_ptr<AppServices> services);
    platform::Task<void> loadEmails(std::shared_ptr<AppServices> services);
    platform::Task<void> loadUnreadCount(std::shared_ptr<AppServices> services);
    platform::Task<void> switchFolder(std::shared_ptr<AppServices> services, EmailFolder to);
    platform::Task<void> refresh(std::shared_ptr<AppServices> services);
    platform::Task<void> openEmail(std::shared_ptr<AppServices> services, std::string emailId);
    platform::Task<void> openEmail(std::shared_ptr<AppServices> services, EmailMessage email);
    platform::Task<void> deleteEmail(std::shared_ptr<AppServices> services, EmailMessage email);
    // Absent when the server took the message, else the text to show; a
    // cancelled send is thrown on.
    platform::Task<std::optional<std::string>> sendEmail(std::shared_ptr<AppServices> services, std::string to,
                                                         std::string subject, std::string body);

    // Reply drafting: pure, no state of the model.
    static std::string replySubject(const std::optional<std::string>& subject);
    // The text of an HTML body (platform::plainTextOfHtml), trimmed.
    static std::string htmlToPlainText(const std::string& html);
    static std::string quote(const EmailMessage& email);
    // Recipient, reply subject and quoted text of a message being answered.
    static EmailReplyDraft replyDraftFor(const EmailMessage& email);

private:
    void startRealtime(const std::shared_ptr<AppServices>& services);

    bool didBootstrap_ = false;
    platform::TaskHandle realtimeTask_;
};

} // namespace tundo
