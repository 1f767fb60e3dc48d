/*
 * Builds the security screen from sections and runs the requests behind them. Loading fetches
 * sessions and sign-in history together, and each list has its own error state, while the other
 * actions report through the one message at the end of the form. Ending sessions loads both lists
 * again. A changed password or a closed account ends with the local session cleared. An export is
 * written to a private file whose path goes into exportedFileURL, and then showShare opens the
 * share sheet on it.
 */
#include "Tundo/Security/SecurityView.h"

#include "Platform/Http/HttpTransport.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/App/PushRegistration.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/NetworkError.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include "Platform/Runtime/WhenAll.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The platform's share sheet over the given items, handed over once when the
// sheet first shows; later rebuilds change nothing. It closes with the
// platform's share panel.
struct ShareSheet : Component {
    // What the builder passed in; it may differ at each rebuild, while the rows below are drawn
    // from itemsAtPresentation.
    std::vector<std::string> items;
    Environment<ShareKey> share;
    Environment<DismissKey> dismiss;
    State<bool> handedOver{false};

    explicit ShareSheet(std::vector<std::string> items) : items(std::move(items)) {}

    // The first pass draws no rows, as itemsAtPresentation is filled when the sheet appears; that
    // state change then brings them in. Rows show the last part of the path, so "/tmp/a/b.zip"
    // reads "b.zip".
    View body() override {
        std::vector<View> rows;
        for (const auto& item : *itemsAtPresentation)
            rows.push_back(Label(std::filesystem::path(item).filename().string(), "doc.zipper"));
        return VStack({.spacing = 12}, {Label(L("security.share_title", "Share"), "square.and.arrow.up").font(Font::headline),
                                        VStack({.alignment = HorizontalAlignment::leading, .spacing = 6}, std::move(rows))})
            .padding(24)
            .onAppear([this] {
                // The sheet may appear more than once. The flag is set before the share call, so a
                // repeat does not open a second panel.
                if (*handedOver) return;
                handedOver = true;
                itemsAtPresentation = items;
                // The callback holds its own copy of the dismiss action and not this component,
                // which may have been rebuilt by the time the panel closes.
                share(items, std::nullopt, [dismiss = *dismiss] { dismiss(); });
            });
    }

    // The items as they were at the first appearance; kept as state so that rebuilds do not lose
    // them.
    State<std::vector<std::string>> itemsAtPresentation;
};

// The fallback text that both list requests hand to screenCall.
LocalizedString loadFailed() { return L("security.load_error", "Couldn't load this security data. Try again."); }

// The download is not an envelope call: its failures carry no text for users.
std::optional<std::string> downloadErrorText(std::exception_ptr error) {
    // An exception_ptr can't be inspected directly, so it is thrown again and sorted by the catch
    // clauses, the specific types before the catch-all.
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError& network) {
        // Here the server did answer, and its status goes into the text: 503 gives "(error 503)".
        // Other kinds of NetworkError are worded as an unreadable answer.
        if (network.kind() == NetworkError::Kind::http)
            return L("security.export_error_status", "The server couldn't prepare your export (error %lld).",
                     network.statusCode())
                .resolve();
        return L("security.export_error_answer", "The server's answer couldn't be read.").resolve();
    } catch (const TransportError&) {
        return L("security.export_error_offline", "Couldn't reach the server. Check your connection and try again.").resolve();
    } catch (...) {
        // Inside the handler current_exception is the error passed in, so other types get the
        // app's general wording.
        return failureMessage(std::current_exception());
    }
}


View caption(const std::string& text, Color color) { return Text(text).font(Font::caption).foregroundColor(color); }

} // namespace

// Makes the folder if needed, then judges whatever now has the name, whether just made or found.
// For user 501 under "/tmp" the path is "/tmp/tundo-501". Callers must treat an empty result as
// "do not write".
std::optional<std::filesystem::path> SecurityView::exportFolder() {
    std::error_code error;
    const auto base = std::filesystem::temp_directory_path(error);
    if (error) return std::nullopt;
    const uid_t user = ::getuid();
    const auto folder = base / ("tundo-" + std::to_string(user));
    // The umask can only take bits away from 0700, so the new folder is never wider than that.
    // EEXIST is let through because an earlier export may have made the folder; the check below
    // decides on it.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    // Someone else's folder, or a link, in its place is not ours to write in.
    struct stat info {};
    // lstat looks at a link itself, where stat would follow it and report the target. The mask 077
    // covers the bits of group and others: 0700 gives 0 and passes, 0755 gives 055 and is refused.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user || (info.st_mode & 077) != 0)
        return std::nullopt;
    return folder;
}

namespace {

// Replaces what has the name (a link is replaced, not followed) with a file
// only the user may read.
bool writePrivately(const std::filesystem::path& file, const std::string& bytes) {
    // Removing the name first lets the exclusive open below succeed over an old export. ENOENT is
    // the usual case, a name not in use, and is no failure.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) return false;
    // O_EXCL makes the open fail if the name has come back since the unlink, so an existing file
    // is never written into. The mode is given at creation, which leaves no moment with wider
    // rights.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    // write may take fewer bytes than offered. With 10 bytes and a first write of 4, the next
    // starts at offset 4 and offers 6. Empty input skips the loop and still leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal that arrives before anything was written is no error; the same part is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    // close stands first so that it runs even after a short write. Its own result counts too,
    // since some file systems report a write error only there.
    return ::close(fd) == 0 && done == bytes.size();
}

} // namespace

// The fraction is cut downwards: 1700000000.9 seconds gives "tundo-export-1700000000.zip". Two
// exports within one second share the name, and the later replaces the earlier.
std::string SecurityView::exportFileName(std::chrono::system_clock::time_point now) {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
    return "tundo-export-" + std::to_string(seconds) + ".zip";
}

std::string SecurityView::dateText(const std::string& raw) {
    auto date = parseISO8601Date(raw);
    if (!date) return raw;
    return platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::shortStyle);
}

// ---- loading -----------------------------------------------------------------------------

Task<void> SecurityView::load() {
    // The old errors go at the start, so a section without rows shows its spinner again instead of
    // the last failure. The rows themselves stay until a new answer replaces them.
    isLoading = true;
    sessionsLoadError = std::nullopt;
    historyLoadError = std::nullopt;
    // Both requests run at once; their answers are applied sessions first,
    // so a history answer that comes first waits for the sessions one.
    auto gate = std::make_shared<LoadGate>();
    // Each child holds its own pointer to the gate, which belongs to this one load, so two
    // overlapping loads do not mix up their order.
    std::vector<Task<void>> children;
    children.push_back(loadSessions(this, gate));
    children.push_back(loadHistory(this, gate));
    co_await whenAll(std::move(children));
    isLoading = false;
}

// Puts the sessions answer on the screen, then lets a waiting history answer through.
Task<void> SecurityView::loadSessions(SecurityView* self, std::shared_ptr<LoadGate> gate) {
    auto answer = co_await screenCall(self->services->usersApi->listSessions(),
                                      {.failure = self->sessionsLoadError, .otherwise = loadFailed()});
    // On failure the earlier rows stay, and the section shows them under the error.
    if (answer) self->sessions = answer->sessions.value_or(std::vector<SessionDoc>{});
    // Set after a failure too; otherwise a history answer that came first would wait for good.
    gate->sessionsApplied = true;
    if (gate->pendingHistory) gate->pendingHistory();
}


// Turns its outcome, rows or error, into one step that runs now or is left in the gate. If history
// answers first, the step is parked and loadSessions runs it; if sessions came first, the flag is
// set and it runs here. Either way it runs once.
Task<void> SecurityView::loadHistory(SecurityView* self, std::shared_ptr<LoadGate> gate) {
    // A local, not historyLoadError, because screenCall would otherwise write the error to the
    // screen before its turn.
    std::optional<std::string> failure;
    auto answer =
        co_await screenCall(self->services->usersApi->listLoginHistory(), {.failure = failure, .otherwise = loadFailed()});
    std::function<void()> apply;
    if (answer) apply = [self, rows = answer->loginHistory.value_or(std::vector<LoginHistoryDoc>{})] { self->history = rows; };
    else apply = [self, text = failure] { self->historyLoadError = text; };
    if (gate->sessionsApplied) apply();
    else gate->pendingHistory = std::move(apply);
}


// ---- password ----------------------------------------------------------------------------

Task<void> SecurityView::changePassword() {
    // This handle keeps the services reachable through the awaits and the sign-out at the end,
    // apart from the view's own access to them.
    auto shared = services.shared();
    isSaving = true;
    if (!co_await screenCall(shared->usersApi->changePassword(ChangePasswordRequest{*currentPassword, *newPassword}),
                             {.failure = message, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    currentPassword = std::string();
    newPassword = std::string();
    confirmPassword = std::string();
    message = L("security_password_updated", "Password updated.").resolve();
    // A new password ends this device's session too; the user signs in
    // again, and the signed-out screens say why.
    co_await PushLogout::unregisterCurrentDevice(shared);
    // Set before the session is cleared, so the notice is already there when the signed-out
    // screens take over.
    shared->sessionManager->signedOutNotice =
        L("security_password_updated_sign_in", "Password updated. Sign in again with your new password.").resolve();
    shared->sessionManager->clearSession();
    isSaving = false;
}


// One row with a password input and its eye button. The input is locked while a change is being
// saved, since success empties the fields and would drop what was typed meanwhile.
View SecurityView::revealablePasswordField(LocalizedString title, Binding<std::string> text, TextContentType contentType) {
    // One flag serves all three password fields, so any eye button shows or hides them together.
    // Both kinds of field use the same binding, so the text survives the switch.
    const bool visible = *passwordVisible;
    View field = visible ? TextField(title, text) : SecureField(title, text);
    return HStack({field.textContentType(contentType)
                       .textInputAutocapitalization(TextInputAutocapitalization::never)
                       .autocorrectionDisabled()
                       .disabled(*isSaving),
                   Button(SystemImage(visible ? "eye.slash" : "eye").foregroundColor(tundoInkSoft()),
                          [this] { passwordVisible = !*passwordVisible; })
                       .buttonStyle(ButtonStyle::plain)
                       .contentShape(Rectangle())
                       .disabled(*isSaving)
                       .accessibilityLabel(visible ? L("auth.hide_password_label", "Hide password")
                                                   : L("auth.show_password_label", "Show password"))
                       .accessibilityAddTraits(AccessibilityTraits::isToggle |
                                               (visible ? AccessibilityTraits::isSelected : AccessibilityTraits::none))});
}

View SecurityView::passwordSection() {
    const std::string& fresh = *newPassword;
    // Counted in characters and not in bytes, because size() would count an accented UTF-8 letter
    // as two or more.
    const std::size_t length = characterCount(fresh);
    // At most one hint shows, length first. Five characters with a different confirmation give the
    // length hint; eight with a different one give the mismatch. Fields still empty give none, so
    // the form does not open with an error.
    View hint;
    if (!fresh.empty() && length < 8)
        hint = Text(L("security_password_min", "Password must be at least 8 characters")).font(Font::caption).foregroundColor(tundoError());
    else if (!confirmPassword->empty() && *confirmPassword != fresh)
        hint = Text(L("security_passwords_no_match", "Passwords do not match")).font(Font::caption).foregroundColor(tundoError());
    // Stricter than the hints: an empty confirmation shows no hint but still differs from a new
    // password of eight characters, so the button stays off.
    const bool disabled = *isSaving || currentPassword->empty() || length < 8 || fresh != *confirmPassword;
    return Section(Text(L("security.change_password", "Change password")),
                   {revealablePasswordField(L("security.current_password", "Current password"), currentPassword.binding(),
                                            TextContentType::password),
                    revealablePasswordField(L("security.new_password", "New password"), newPassword.binding(),
                                            TextContentType::newPassword),
                    revealablePasswordField(L("security.confirm_password", "Confirm new password"), confirmPassword.binding(),
                                            TextContentType::newPassword),
                    hint,
                    Button(HStack({Spacer(),
                                   Text(*isSaving ? L("common_saving", "Saving…") : L("security.update_password", "Update password"))
                                       .bold(),
                                   Spacer()}),
                           [this] { runTask([this] { return changePassword(); }); })
                        .disabled(disabled)})
        .listRowBackground(Color::clear);
}

// ---- sessions and history ------------------------------------------------------------------

View SecurityView::securityLoadFailure(const std::string& text) {
    // Retry loads both lists again, whichever one failed, and is off while a load runs.
    return Group({caption(text, tundoError()),
                  Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); }).disabled(*isLoading)});
}

// The list is loaded again only on success; a failure leaves it as it was and shows its text in
// the message.
Task<void> SecurityView::revokeSession(std::string id) {
    if (co_await screenCall(services->usersApi->revokeSession(id),
                            {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
}


Task<void> SecurityView::revokeOthers() {
    if (!co_await screenCall(services->usersApi->revokeOtherSessions(),
                             {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        co_return;
    co_await load();
    // Comes after the reload. A failed reload does not overwrite it, because load keeps its errors
    // in the two list states.
    message = L("security_sessions_revoked", "Other sessions revoked.").resolve();
}


View SecurityView::sessionsSection() {
    auto sessionRow = [this](const SessionDoc& s) {
        std::vector<View> lines{
            Text(s.device ? *s.device : L("security_unknown_device", "Unknown device").resolve()).font(Font::subheadline.bold())};
        if (s.ipAddress) lines.push_back(caption(*s.ipAddress, tundoInkSoft()));
        if (s.lastSeenAt && !s.lastSeenAt->empty())
            lines.push_back(caption(L("security.last_seen", "Last seen").resolve() + ": " + dateText(*s.lastSeenAt), tundoInkSoft()));
        if (s.isCurrent.value_or(false))
            lines.push_back(Text(L("security_this_device", "This device")).font(Font::caption).foregroundColor(tundoPrimary()));
        View revoke;
        // This device's own session gets no button here, and a session without an id could not be
        // named in the request. A record that does not say whether it is current counts as another
        // device.
        if (!s.isCurrent.value_or(false) && s.id) {
            // A copy, because the button's action runs long after the record reference has ended.
            const std::string id = *s.id;
            revoke = Button(SystemImage("xmark.circle.fill"), [this, id] { sessionToRevoke = id; }, ButtonRole::destructive)
                         .buttonStyle(ButtonStyle::plain)
                         .accessibilityLabel(L("security_revoke_session", "Revoke session"));
        }
        return HStack({VStack({.alignment = HorizontalAlignment::leading, .spacing = 2}, std::move(lines)), Spacer(), revoke});
    };
    auto rows = [&] {
        return ForEachIndexed(*sessions, [&](int, const SessionDoc& s) { return sessionRow(s); });
    };
    std::vector<View> content;
    // The spinner is for a load with nothing to show yet; a refresh keeps the old rows. The error
    // comes before the row test, so a failed refresh shows its text with the earlier rows below
    // it, and an empty list is not taken for "no sessions".
    if (*isLoading && sessions->empty() && !sessionsLoadError->has_value()) {
        content.push_back(ProgressView());
    } else if (sessionsLoadError->has_value()) {
        content.push_back(securityLoadFailure(**sessionsLoadError));
        content.push_back(rows());
    } else if (!sessions->empty()) {
        content.push_back(rows());
        content.push_back(Button(L("security_revoke_all", "Revoke all other sessions"), [this] { confirmRevokeOthers = true; },
                                 ButtonRole::destructive));
    } else {
        content.push_back(Text(L("security_no_other_sessions", "No other sessions.")).foregroundColor(tundoInkSoft()));
    }
    return Section(Text(L("security_active_sessions", "Active sessions")), std::move(content)).listRowBackground(Color::clear);
}

// Follows the same order of cases as the sessions section, with no actions on the rows.
View SecurityView::historySection() {
    auto historyRow = [](const LoginHistoryDoc& h) {
        std::vector<View> lines{Text(h.device ? *h.device : L("security_device", "Device").resolve()).font(Font::subheadline)};
        if (h.ipAddress) lines.push_back(caption(*h.ipAddress, tundoInkSoft()));
        if (h.timestamp && !h.timestamp->empty())
            lines.push_back(caption(L("security.login_time", "Login time").resolve() + ": " + dateText(*h.timestamp), tundoInkSoft()));
        // A record without a result is shown as a failed sign-in, not as a successful one.
        const bool succeeded = h.success.value_or(false);
        // A reason of blanks alone would draw an empty line, so it is tested trimmed but shown as
        // it came.
        if (!succeeded && h.failureReason && !trimmingWhitespaceAndNewlines(*h.failureReason).empty())
            lines.push_back(caption(*h.failureReason, tundoError()));
        View icon = succeeded ? SystemImage("checkmark.circle.fill")
                                    .foregroundColor(tundoSuccess())
                                    .accessibilityLabel(L("security.login_success_label", "Login successful"))
                              : SystemImage("xmark.circle.fill")
                                    .foregroundColor(tundoError())
                                    .accessibilityLabel(L("security.login_failed_label", "Login failed"));
        return HStack({VStack({.alignment = HorizontalAlignment::leading, .spacing = 2}, std::move(lines)), Spacer(), icon});
    };
    auto rows = [&] { return ForEachIndexed(*history, [&](int, const LoginHistoryDoc& h) { return historyRow(h); }); };
    std::vector<View> content;
    if (*isLoading && history->empty() && !historyLoadError->has_value()) {
        content.push_back(ProgressView());
    } else if (historyLoadError->has_value()) {
        content.push_back(securityLoadFailure(**historyLoadError));
        content.push_back(rows());
    } else if (!history->empty()) {
        content.push_back(rows());
    } else {
        content.push_back(Text(L("security_no_recent_logins", "No recent logins.")).foregroundColor(tundoInkSoft()));
    }
    return Section(Text(L("security_recent_logins", "Recent logins")), std::move(content)).listRowBackground(Color::clear);
}

// ---- export and closing the account ------------------------------------------------------------

Task<void> SecurityView::exportData() {
    auto bytes = co_await screenCall(services->usersApi->exportData(),
                                     {.busy = isExporting,
                                      .failure = message,
                                      .whenCancelled = WhenCancelled::carryOn,
                                      .wording = downloadErrorText});
    if (!bytes) co_return;
    // The user's own data: never in a file others can read or have placed.
    const auto folder = exportFolder();
    // The path stays empty without a folder, and the test below stops at the missing folder before
    // that path could be used.
    const auto file = folder ? *folder / exportFileName(std::chrono::system_clock::now()) : std::filesystem::path();
    if (!folder || !writePrivately(file, *bytes)) {
        message = L("security.export_write_error", "Couldn't save the export on this device.").resolve();
    } else {
        // The path is set before the flag, since the sheet's content reads it once the flag opens
        // it.
        exportedFileURL = file.string();
        showShare = true;
    }
}


// While an export runs, the button is off and shows its progress, so a second one can't be started
// from here.
View SecurityView::exportSection() {
    const bool exporting = *isExporting;
    return Section(Text(L("security_your_data", "Your data")),
                   {Button(HStack({Label(exporting ? L("security_exporting", "Exporting…") : L("security_export_data", "Export my data"),
                                         "square.and.arrow.down"),
                                   Spacer(), when(exporting, [] { return ProgressView(); })}),
                           [this] { runTask([this] { return exportData(); }); })
                        .disabled(exporting)})
        .listRowBackground(Color::clear);
}

// Both ways of closing the account share these steps and differ in the request alone. After a
// failure the user stays signed in and reads the reason in the message.
Task<void> SecurityView::closeAccount(bool deleting) {
    std::optional<std::string> password;
    // An empty field is sent as no password, not as an empty one.
    if (!reauthPassword->empty()) password = *reauthPassword;
    // Emptied before the request goes out, so the password does not stay in the state and a new
    // try starts with a blank field.
    reauthPassword = std::string();
    auto shared = services.shared();
    auto close = deleting ? shared->usersApi->deleteAccount(ReauthRequest{password})
                          : shared->usersApi->deactivateAccount(ReauthRequest{password});
    if (!co_await screenCall(std::move(close), {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        co_return;
    // The device is unregistered before the session is cleared, the same order as after a password
    // change.
    co_await PushLogout::unregisterCurrentDevice(shared);
    shared->sessionManager->clearSession();
}


Task<void> SecurityView::deactivate() { return closeAccount(false); }
Task<void> SecurityView::deleteAccount() { return closeAccount(true); }

// The buttons only raise flags; the alerts attached in body ask for the password and start the
// request.
View SecurityView::dangerSection() {
    return Section(Text(L("security_danger_zone", "Danger zone")),
                   {Button(Label(L("security_deactivate_account", "Deactivate account"), "pause.circle"),
                           [this] { confirmDeactivate = true; }, ButtonRole::destructive),
                    Button(Label(L("security_delete_account", "Delete account"), "trash"), [this] { confirmDelete = true; },
                           ButtonRole::destructive)})
        .listRowBackground(Color::clear);
}

// ---- the screen ----------------------------------------------------------------------------------

View SecurityView::body() {
    // Both alerts use this field and the same state behind it, so each way out must empty it:
    // cancel does so below, closeAccount on confirming.
    auto reauthField = [this] {
        return SecureField(L("security.current_password", "Current password"), reauthPassword.binding())
            .textContentType(TextContentType::password);
    };
    auto cancel = [this] { return Button(L("common_cancel", "Cancel"), [this] { reauthPassword = std::string(); }, ButtonRole::cancel); };
    View form =
        Form({passwordSection(), sessionsSection(), historySection(), exportSection(), dangerSection(),
              when(message->has_value(),
                   [this] { return Section({Text(**message).foregroundColor(tundoInkSoft())}).listRowBackground(Color::clear); })})
            .scrollContentBackground(Visibility::hidden)
            .background(tundoSurfaceVariant())
            .task([this] { return load(); })
            .confirmationDialog(
                Text(L("security_revoke_session", "Revoke this session?")),
                Binding<bool>([this] { return sessionToRevoke->has_value(); },
                              [this](bool shown) {
                                  // The dialog is open as long as an id is set, so closing it has
                                  // to clear the id.
                                  if (!shown) sessionToRevoke = std::nullopt;
                              }),
                Visibility::visible,
                {Button(L("common.revoke", "Revoke"),
                        [this] {
                            // The id is copied into the task, which may still need it after the
                            // next line has emptied the state.
                            if (auto id = *sessionToRevoke) runTask([this, id = *id] { return revokeSession(id); });
                            sessionToRevoke = std::nullopt;
                        },
                        ButtonRole::destructive),
                 Button(L("common.cancel", "Cancel"), [this] { sessionToRevoke = std::nullopt; }, ButtonRole::cancel)},
                Text(L("security_revoke_session_message", "This will sign that device out immediately.")))
            .confirmationDialog(
                Text(L("security_revoke_all_title", "Revoke all other sessions?")), confirmRevokeOthers.binding(), Visibility::visible,
                {Button(L("security_revoke_all", "Revoke all other sessions"), [this] { runTask([this] { return revokeOthers(); }); },
                        ButtonRole::destructive),
                 Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)},
                Text(L("security_revoke_all_message", "Every other device will be signed out immediately.")))
            .alert(Text(L("security_deactivate_title", "Deactivate your account?")), confirmDeactivate.binding(),
                   {reauthField(),
                    Button(L("security_deactivate", "Deactivate"), [this] { runTask([this] { return deactivate(); }); },
                           ButtonRole::destructive),
                    cancel()},
                   Text(L("security_deactivate_message", "You can reactivate by logging in again.")))
            .alert(Text(L("security_delete_title", "Delete your account?")), confirmDelete.binding(),
                   {reauthField(),
                    Button(L("security_delete_forever", "Delete forever"), [this] { runTask([this] { return deleteAccount(); }); },
                           ButtonRole::destructive),
                    cancel()},
                   Text(L("security_delete_message",
                          "This permanently removes your profile, tasks, and messages. This cannot be undone.")))
            .sheet(showShare.binding(), [this] {
                std::vector<std::string> items;
                // Without a path the sheet gets an empty list instead of an empty name.
                if (exportedFileURL->has_value()) items.push_back(**exportedFileURL);
                return View(ShareSheet(std::move(items)));
            });
    return tundoToolbar(form, L("security_title", "Security"));
}

} // namespace tundo
