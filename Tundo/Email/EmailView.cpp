/*
 * Draws the mailbox from the view model's published values and turns taps into tasks on that
 * model. The page is a folder strip with either the list or the opened message under it; the first
 * load, the compose sheet and the toolbar hang on that page. Closures capture shared pointers to
 * the model and the services instead of the view. Folder, open and delete taps are spawned and
 * report back only through published values, while pull to refresh and sending hand their task to
 * the caller.
 */
#include "Tundo/Email/EmailView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/RowIdentity.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Email/ComposeEmailSheet.h"
#include "Tundo/Email/EmailDetailPane.h"
#include "Tundo/Email/EmailFolderStrip.h"
#include "Tundo/Email/EmailTimeFormat.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

using Model = std::shared_ptr<EmailViewModel>;
using Services = std::shared_ptr<AppServices>;

// The tasks hold the model and the container themselves, so that a tap's
// work runs to its end even when the screen has gone.
Task<void> appear(Model m, Services s, std::optional<std::string> emailId) {
    // On a first showing, the account check and the first load are over before the message is
    // fetched. Later showings return from bootstrap at once, so only the message is opened again.
    co_await m->bootstrap(s);
    if (emailId) co_await m->openEmail(s, *emailId);
}
Task<void> refreshing(Model m, Services s) { co_await m->refresh(s); }
Task<void> switching(Model m, Services s, EmailFolder folder) { co_await m->switchFolder(s, folder); }
Task<void> opening(Model m, Services s, EmailMessage email) { co_await m->openEmail(s, std::move(email)); }
Task<void> deleting(Model m, Services s, EmailMessage email) { co_await m->deleteEmail(s, std::move(email)); }
Task<std::optional<std::string>> sending(Model m, Services s, std::string to, std::string subject, std::string body) {
    co_return co_await m->sendEmail(s, std::move(to), std::move(subject), std::move(body));
}

// Returns a reference to one of its arguments, so pass fields that outlive the result, not
// temporaries. Present means set, not filled: an empty fromName wins over a filled from.
const std::optional<std::string>& firstPresent(const std::optional<std::string>& a, const std::optional<std::string>& b,
                                               const std::optional<std::string>& c) {
    if (a) return a;
    if (b) return b;
    return c;
}

} // namespace

View EmailRow::body() const {
    // A message without a read flag is drawn as read, the same rule deleteEmail uses when it
    // adjusts the unread count.
    const bool read = email.isRead.value_or(true);
    const auto& senderField = firstPresent(email.fromName, email.from, email.fromEmail);
    const std::string sender = senderField ? *senderField : "Unknown";
    // A name that is present but empty reaches this line as an empty string, hence the question
    // mark. For "anna" the avatar shows "A".
    const std::string initial = sender.empty() ? "?" : capitalizingFirstCharacter(firstCharacters(sender, 1));
    const auto& stamp = firstPresent(email.receivedAt, email.sentAt, email.createdAt);
    const std::string subjectLine = email.subject && !email.subject->empty() ? *email.subject : "(no subject)";
    const auto& previewField = firstPresent(email.bodyText, email.body, email.bodyHtml);
    const std::string preview = previewField ? std::string(firstCharacters(*previewField, 120)) : std::string();

    return HStack({.alignment = VerticalAlignment::top, .spacing = 12},
                  {Circle()
                       .fill(read ? tundoSurfaceVariant() : tundoPrimary())
                       .frame({.width = 40, .height = 40})
                       .overlay(Text(initial).font(Font::subheadline.bold()).foregroundColor(read ? tundoInkMuted() : tundoOnPrimary())),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {HStack({.alignment = VerticalAlignment::center},
                                  {Text(sender)
                                       .font(Font::subheadline.weighted(read ? FontWeight::regular : FontWeight::bold))
                                       .lineLimit(1),
                                   Spacer(),
                                   when(stamp.has_value(),
                                        [&] {
                                            return Text(formatEmailTime(*stamp))
                                                .font(Font::caption2)
                                                .foregroundColor(read ? tundoInkMuted() : tundoPrimary());
                                        })}),
                           Text(subjectLine).font(Font::subheadline.weighted(read ? FontWeight::regular : FontWeight::semibold)).lineLimit(1),
                           when(!preview.empty(),
                                [&] { return Text(preview).font(Font::caption).foregroundColor(tundoInkSoft()).lineLimit(2); })})})
        .padding(Edges::vertical, 6);
}

View EmailView::body() {
    auto m = model.shared();
    auto s = services.shared();
    const auto emailId = initialEmailId;
    View page =
        content(m, s)
            .task([m, s, emailId] { return appear(m, s, emailId); })
            .sheet(bind(m, &EmailViewModel::isComposing), [m, s] {
                // The sheet takes the draft, folder and count as they stand when this builder
                // runs, so the draft must be set before isComposing turns true.
                return View(ComposeEmailSheet(
                    *m->replyDraft, *m->folder, *m->unreadCount,
                    [m, s](EmailFolder folder) { platform::spawn(switching(m, s, folder)); },
                    [m, s] { platform::spawn(refreshing(m, s)); },
                    [m, s](std::string to, std::string subject, std::string body) {
                        return sending(m, s, std::move(to), std::move(subject), std::move(body));
                    }));
            });
    return tundoToolbar(page, L("email.title", "Email"),
                        {Button(SystemImage("square.and.pencil"),
                                [m] {
                                    // Clearing the draft keeps an earlier reply out of a new
                                    // message, as sendEmail leaves replyDraft as it is.
                                    m->replyDraft = std::nullopt;
                                    m->isComposing = true;
                                })
                             .accessibilityLabel(L("email.compose_label", "Compose email"))});
}

View EmailView::content(const Model& m, const Services& s) {
    View main;
    if (const auto& selected = *m->selectedEmail) {
        // A copy, because closing the pane clears selectedEmail while the reply closure needs a
        // message of its own.
        const EmailMessage shown = *selected;
        main = EmailDetailPane{shown, *m->folder, [m] { m->selectedEmail = std::nullopt; },
                               [m, shown] {
                                   m->replyDraft = EmailViewModel::replyDraftFor(shown);
                                   m->isComposing = true;
                               }};
    } else {
        main = listPane(m, s);
    }
    // The strip stays above an opened message too. Choosing a folder there clears selectedEmail in
    // switchFolder, which brings the list back.
    return VStack({.spacing = 0}, {folderPicker(m, s), main});
}

View EmailView::folderPicker(const Model& m, const Services& s) {
    return emailFolderStrip(
        *m->folder, *m->unreadCount, [m, s](EmailFolder folder) { platform::spawn(switching(m, s, folder)); },
        [m, s] { platform::spawn(refreshing(m, s)); });
}

View EmailView::listPane(const Model& m, const Services& s) {
    // Gives back the task instead of spawning it, so the pull gesture can wait for the reload to
    // end.
    auto pull = [m, s] { return refreshing(m, s); };
    const auto& emails = *m->emails;
    const auto& error = *m->errorMessage;

    // The cases run from spinner through error and list to the empty note, and their order
    // matters. The spinner needs an empty list, so a reload with messages on display leaves them
    // in place.
    if (*m->isLoading && emails.empty())
        return ScrollView(ProgressView().frame({.maxWidth = infinity}).padding(Edges::top, 80)).refreshable(pull);

    // The error takes the whole page only when there is nothing else to show; with messages
    // loaded, the same text becomes the first row of the list. Retry reloads messages and count
    // but does not repeat the account check.
    if (error && emails.empty()) {
        return ScrollView(VStack({.spacing = 12},
                                 {Text(*error).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                                  Button(L("common.retry", "Retry"), [m, s] { platform::spawn(refreshing(m, s)); })})
                              .padding(32)
                              .frame({.maxWidth = infinity, .minHeight = 300}))
            .refreshable(pull);
    }

    if (!emails.empty()) {
        // Ids can be absent, so rows are not keyed on them directly. uniqueRowIds must give one
        // string per message in the same order, since the loop below pairs both by index.
        std::vector<std::optional<std::string>> ids;
        for (const auto& email : emails) ids.push_back(email.id);
        auto rowIds = uniqueRowIds(ids);
        std::vector<std::pair<std::string, EmailMessage>> rows;
        for (std::size_t i = 0; i < emails.size(); ++i) rows.emplace_back(rowIds[i], emails[i]);
        return List({when(error.has_value(),
                          [&] {
                              return Text(*error)
                                  .font(Font::caption)
                                  .foregroundColor(tundoError())
                                  .accessibilityAddTraits(AccessibilityTraits::isStaticText);
                          }),
                     ForEach(
                         rows, [](const auto& row) { return row.first; },
                         // Kept (made only near the view): it owns its copies.
                         keptRows([m, s](const auto& row) {
                             // The tap and swipe closures capture this copy, so the message they
                             // act on stays the same when a reload replaces the list in the
                             // meantime.
                             const EmailMessage email = row.second;
                             return View(EmailRow{email})
                                 .contentShape(Rectangle())
                                 .onTapGesture([m, s, email] { platform::spawn(opening(m, s, email)); })
                                 .swipeActions({Button(
                                                   L("common.delete", "Delete"), "trash",
                                                   [m, s, email] { platform::spawn(deleting(m, s, email)); },
                                                   ButtonRole::destructive)},
                                               HorizontalEdge::trailing, true);
                         }))})
            .listStyle(ListStyle::plain)
            .refreshable(pull);
    }

    // Reached with no error, no load running and no messages. The folder name is resolved and
    // lowercased to fit inside the sentence: in English, Inbox gives "No emails in inbox."
    const std::string folderName = lowercased(displayName(*m->folder).resolve());
    return ScrollView(VStack({.spacing = 12},
                             {SystemImage("tray")
                                  .font(Font::largeTitle)
                                  .foregroundColor(tundoInkSoft())
                                  .accessibilityLabel(L("email.empty_mailbox_label", "Empty mailbox")),
                              Text(L("email.empty_folder", "No emails in %@.", folderName)).foregroundColor(tundoInkSoft())})
                          .padding(Edges::top, 80)
                          .frame({.maxWidth = infinity, .minHeight = 300}))
        .refreshable(pull);
}

} // namespace tundo
