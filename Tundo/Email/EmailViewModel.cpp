/*
 * Keeps the mailbox state in step with the server: operations await a call and write the outcome
 * to published values that the screen draws from. Bootstrap starts the live listener and checks
 * the account, then loads the folder and the count; opening, deleting and refreshing use the same
 * two loads to replace local state with the server's. Other operations can run during a co_await,
 * so state read before one can have changed after it. Reply drafting at the end uses only its
 * arguments.
 */
#include "Tundo/Email/EmailViewModel.h"

#include "Platform/Http/HttpTransport.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Platform/Text/Formatting.h"
#include "Platform/Text/HtmlText.h"
#include "TundoCoreNetwork/TundoSocketClient.h"

#include <algorithm>

namespace tundo {

using platform::Task;
using platform::ui::L;
using platform::ui::LocalizedString;

const std::vector<EmailFolder>& allEmailFolders() {
    static const std::vector<EmailFolder> folders{EmailFolder::inbox, EmailFolder::sent, EmailFolder::drafts};
    return folders;
}

std::string_view rawValue(EmailFolder folder) {
    switch (folder) {
    case EmailFolder::inbox: return "inbox";
    case EmailFolder::sent: return "sent";
    case EmailFolder::drafts: return "drafts";
    }
    return "inbox";
}

std::optional<EmailFolder> emailFolderFromRaw(std::string_view raw) {
    for (auto folder : allEmailFolders())
        if (rawValue(folder) == raw) return folder;
    return std::nullopt;
}

LocalizedString displayName(EmailFolder folder) {
    switch (folder) {
    case EmailFolder::inbox: return L("email.folder_inbox", "Inbox");
    case EmailFolder::sent: return L("email.folder_sent", "Sent");
    case EmailFolder::drafts: return L("email.folder_drafts", "Drafts");
    }
    return L("email.folder_inbox", "Inbox");
}

namespace {

// Holds the model only weakly while waiting for an event, so the listener does not keep a closed
// mailbox alive; the lock lasts for one event and its reloads. The loop ends when the stream does
// or when the model is gone.
Task<void> readMailEvents(std::weak_ptr<EmailViewModel> weakModel, std::shared_ptr<AppServices> services,
                          std::shared_ptr<TundoSocketEventStream> stream) {
    while (true) {
        auto event = co_await stream->next();
        if (!event) co_return;
        auto model = weakModel.lock();
        if (!model) co_return;
        if (event->name != "email_received" || *model->folder != EmailFolder::inbox) continue;
        co_await model->loadEmails(services);
        if (auto answer = co_await screenCall(services->emailApi->getUnreadCount(), {.whenCancelled = WhenCancelled::carryOn}))
            model->unreadCount = answer->count.value_or(0);
    }
}

const std::optional<std::string>& firstPresent(const std::optional<std::string>& a, const std::optional<std::string>& b,
                                               const std::optional<std::string>& c) {
    if (a) return a;
    if (b) return b;
    return c;
}

bool hasContent(const std::optional<std::string>& text) {
    return text && !trimmingWhitespaceAndNewlines(*text).empty();
}

} // namespace

EmailViewModel::~EmailViewModel() { realtimeTask_.cancel(); }

// The model must be owned by a shared_ptr; otherwise weak_from_this gives an empty pointer and the
// listener stops at its first event.
void EmailViewModel::startRealtime(const std::shared_ptr<AppServices>& services) {
    services->socketClient.connect();
    auto stream = std::make_shared<TundoSocketEventStream>(services->socketClient.events());
    realtimeTask_ = platform::spawn(readMailEvents(weak_from_this(), services, std::move(stream)));
}

Task<void> EmailViewModel::bootstrap(std::shared_ptr<AppServices> services) {
    if (didBootstrap_) co_return;
    // Set before the first co_await, so a second call made while the first is waiting returns at
    // once and no second listener starts. It stays set after a failure; retrying goes through
    // refresh.
    didBootstrap_ = true;
    startRealtime(services);

    auto answer = co_await screenCall(services->emailApi->getAccount(),
                                      {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // isLoading starts out true, so the paths that do not reach loadEmails must clear it, or the
    // spinner would stay.
    if (!answer) {
        isLoading = false;
        co_return;
    }
    if (answer->success == true && answer->account) {
        co_await loadEmails(services);
        co_await loadUnreadCount(services);
        co_return;
    }
    errorMessage = L("email.error_open_mailbox", "Could not open mailbox").resolve();
    isLoading = false;
}


Task<void> EmailViewModel::loadEmails(std::shared_ptr<AppServices> services) {
    // Remembered to recognise a late answer. If the inbox is loading and the user picks Sent, the
    // inbox answer finds the folder changed and leaves without touching emails, errorMessage or
    // isLoading. That is also why the failure is collected in a local first.
    const EmailFolder shown = *folder;
    isLoading = true;
    std::optional<std::string> failure;
    auto answer = co_await screenCall(services->emailApi->getInbox(1, pageSize, std::string(rawValue(shown))),
                                      {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // The user went to another folder meanwhile: that folder's load decides.
    if (*folder != shown) co_return;
    if (!answer) {
        errorMessage = failure;
    } else if (answer->success == true) {
        emails = answer->emails.value_or(std::vector<EmailMessage>{});
        errorMessage = std::nullopt;
    } else {
        errorMessage = L("email.error_mailbox_unavailable", "Mailbox is unavailable").resolve();
    }
    isLoading = false;
}


Task<void> EmailViewModel::loadUnreadCount(std::shared_ptr<AppServices> services) {
    // A failed call leaves the last known count and shows no error.
    if (auto answer = co_await screenCall(services->emailApi->getUnreadCount(), {.whenCancelled = WhenCancelled::carryOn}))
        unreadCount = answer->count.value_or(0);
}


Task<void> EmailViewModel::switchFolder(std::shared_ptr<AppServices> services, EmailFolder to) {
    folder = to;
    selectedEmail = std::nullopt;
    co_await loadEmails(std::move(services));
}

Task<void> EmailViewModel::refresh(std::shared_ptr<AppServices> services) {
    co_await loadEmails(services);
    co_await loadUnreadCount(services);
}

Task<void> EmailViewModel::openEmail(std::shared_ptr<AppServices> services, EmailMessage email) {
    if (!email.id) co_return;
    co_await openEmail(std::move(services), *email.id);
}

Task<void> EmailViewModel::openEmail(std::shared_ptr<AppServices> services, std::string emailId) {
    // Works from the id alone, so a message outside the loaded page can be opened too. If the
    // fetch fails, the selection stays as it was and nothing is marked read.
    auto fetched = co_await screenCall(services->emailApi->getEmail(emailId),
                                       {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!fetched) co_return;
    selectedEmail = std::move(*fetched);
    // The reload below shows the server's read flags either way.
    co_await screenCall(services->emailApi->markRead(emailId, true), {.whenCancelled = WhenCancelled::carryOn});
    co_await loadEmails(services);
    co_await loadUnreadCount(services);
}


Task<void> EmailViewModel::deleteEmail(std::shared_ptr<AppServices> services, EmailMessage email) {
    if (!email.id) co_return;
    const std::string id = *email.id;
    // The reference and the iterator point into the published list, so the unread check has to be
    // done before the erase below invalidates them.
    const auto& listed = *emails;
    auto match = std::find_if(listed.begin(), listed.end(), [&](const EmailMessage& m) { return m.id == id; });
    const bool wasUnread = match != listed.end() && match->isRead == false;
    emails.mutate([&](std::vector<EmailMessage>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [&](const EmailMessage& m) { return m.id == id; }), list.end());
    });
    // Counts down before the server answers, but not below zero: 3 becomes 2, while 0 stays 0.
    if (wasUnread && *unreadCount >= 1) unreadCount = *unreadCount - 1;

    if (co_await screenCall(services->emailApi->deleteEmail(id), {.whenCancelled = WhenCancelled::carryOn})) {
        co_await loadUnreadCount(services);
        co_return;
    }
    // The row was removed before the call, so the list is read again to bring it back. The error
    // text is set last because a successful loadEmails clears errorMessage.
    co_await loadEmails(services);
    co_await loadUnreadCount(services);
    errorMessage = L("email.delete_failed", "Could not delete email. It has been restored.").resolve();
}

Task<std::optional<std::string>> EmailViewModel::sendEmail(std::shared_ptr<AppServices> services, std::string to,
                                                           std::string subject, std::string body) {
    if (to.empty() || subject.empty() || body.empty())
        co_return L("email.error_all_fields_required", "All fields are required").resolve();
    // A cancelled send has no outcome to report: the sheet stays as it is.
    std::optional<std::string> failure;
    auto answer = co_await screenCall(services->emailApi->sendEmail(EmailSendRequest{std::move(to), std::move(subject), std::move(body)}),
                                      {.failure = failure});
    if (!answer) co_return failure;
    if (answer->success == true) {
        isComposing = false;
        // The new message belongs in the sent folder, so the list is reloaded only when that
        // folder is shown.
        if (*folder == EmailFolder::sent) co_await loadEmails(services);
        co_return std::nullopt;
    }
    if (answer->message) co_return *answer->message;
    co_return L("email.error_send_failed", "Failed to send").resolve();
}


std::string EmailViewModel::replySubject(const std::optional<std::string>& subject) {
    const std::string s = subject.value_or("");
    // The test ignores case, so "RE: Lunch" stays as it is, while "Lunch" becomes "Re: Lunch" in
    // English. A missing subject gives "Re: ", trimmed to "Re:".
    if (lowercased(s).rfind("re:", 0) == 0) return s;
    return std::string(trimmingSpacesAndTabs(L("email.reply_subject", "Re: %@", s).resolve()));
}

std::string EmailViewModel::htmlToPlainText(const std::string& html) {
    return std::string(trimmingWhitespaceAndNewlines(platform::plainTextOfHtml(html)));
}

std::string EmailViewModel::quote(const EmailMessage& email) {
    const auto& senderField = firstPresent(email.fromName, email.from, email.fromEmail);
    const std::string sender = senderField ? *senderField : L("email.unknown_sender", "Unknown sender").resolve();

    std::string text;
    // A body of spaces alone counts as missing here, unlike in firstPresent, so the quote moves on
    // to the next field that has text and comes to the HTML last.
    if (hasContent(email.bodyText)) text = *email.bodyText;
    else if (hasContent(email.body)) text = *email.body;
    else text = htmlToPlainText(email.bodyHtml.value_or(""));

    std::string block;
    std::size_t start = 0;
    // Quotes line by line and drops blank lines: "Hi\r\n\r\nBye" gives "> Hi" and "> Bye". When
    // the last line has no newline, end becomes the text's size and start one more, which ends the
    // loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        // A line ended by CR LF loses its CR.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) {
            if (!block.empty()) block += '\n';
            block += "> ";
            block += line;
        }
        start = end + 1;
    }

    std::string dateText;
    const auto& stamp = firstPresent(email.receivedAt, email.sentAt, email.createdAt);
    // Only the first present stamp is tried; if it cannot be parsed, the wording for an unknown
    // date is used, not the next stamp.
    auto date = stamp ? parseISO8601Date(*stamp) : std::nullopt;
    dateText = date ? platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::shortStyle) : L("email.reply_earlier_date", "an earlier date").resolve();

    // The two leading line breaks leave room for the answer above the quote.
    return "\n\n" + L("email.reply_quote_header", "On %@, %@ wrote:", dateText, sender).resolve() + "\n" + block;
}

EmailReplyDraft EmailViewModel::replyDraftFor(const EmailMessage& email) {
    std::string to = email.from ? *email.from : email.fromEmail.value_or("");
    return {std::move(to), replySubject(email.subject), quote(email)};
}

} // namespace tundo
