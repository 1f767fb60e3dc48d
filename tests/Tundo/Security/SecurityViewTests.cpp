// The security screen: sessions, sign-in history, the password change, the
// data export with its share sheet, and closing the account.

#include "Tundo/Security/SecurityView.h"

#include "TundoCoreNetwork/SessionManager.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The export goes to a folder of the system's temporary one, named by the
// second; tests run side by side would meet in it, so each export test has a
// temporary folder of its own for as long as it runs.
struct OwnTemporaryFolder {
    // The value is copied because the pointer from getenv may no longer hold once setenv has
    // changed the variable.
    std::string previous;
    // Tells a TMPDIR that was set but empty from one that was not set, so the destructor can put
    // back either state.
    bool hadPrevious = false;
    std::filesystem::path folder;
    OwnTemporaryFolder() {
        if (const char* tmp = std::getenv("TMPDIR")) previous = tmp, hadPrevious = true;
        // The path is read while TMPDIR still has its old value, so the new folder lies inside the
        // usual temporary one. mkdtemp overwrites the six X characters in place, which is why it
        // needs a modifiable string and why the pattern holds the real name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "tundo-test-XXXXXX").string();
        // Throwing here leaves TMPDIR untouched. That matters because the destructor does not run
        // for an object whose constructor threw.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        folder = pattern;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    // The variable belongs to the whole process, so it must be put back before another test asks
    // for the temporary folder. Objects of this type may be nested, but must not overlap across
    // threads.
    ~OwnTemporaryFolder() {
        if (hadPrevious) ::setenv("TMPDIR", previous.c_str(), 1);
        else ::unsetenv("TMPDIR");
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

// GET on this path lists the sessions and DELETE on it revokes all the others. A single session is
// revoked at this path followed by its id.
constexpr const char* sessionsPath = "/api/users/me/sessions";
constexpr const char* historyPath = "/api/users/me/login-history";

// A signed-in security screen whose two lists have been answered. The order of the members
// matters: the locale is set before the app and the screen exist, and on destruction the screen
// goes first, then the app, and the locale is restored last.
struct SecurityScreen {
    LocaleScope locale;
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    // The defaults give two empty lists and American dates in UTC, so a test passes only what it
    // is about.
    explicit SecurityScreen(const std::string& sessions = R"({"sessions": []})",
                            const std::string& history = R"({"login_history": []})", const std::string& localeName = "en_US",
                            const std::string& timeZone = "UTC")
        : locale(localeName, timeZone) {
        app.signIn();
        // Both answers must be registered before the screen is shown, because it asks for them as
        // it appears. When the constructor returns, each list has been requested once, and the
        // counts in the tests start from there.
        app.server->onData("GET", sessionsPath, sessions);
        app.server->onData("GET", historyPath, history);
        ui = app.showInStack(SecurityView{}, {390, 4000});
        ui->settle();
    }
    bool signedIn() const { return *app.services->sessionManager->isLoggedIn; }
};

} // namespace

TEST(SecurityView, BothListsShowASpinnerUntilTheirAnswersArrive) {
    AppHarness app;
    app.signIn();
    // Both requests are held so that the loading state lasts. There is one spinner for each list,
    // hence the two counted below.
    app.server->hold("GET", sessionsPath);
    app.server->hold("GET", historyPath);
    app.server->onData("GET", sessionsPath, R"({"sessions": []})");
    app.server->onError("GET", historyPath, 500, "server_error", "History is down");
    auto ui = app.showInStack(SecurityView{}, {390, 4000});
    ui->settle();
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 2u);
    EXPECT_EQ(ui->navigation().title, "Security");

    app.server->release("GET", historyPath);
    ui->settle();
    // The history's failure waits for the sessions answer.
    EXPECT_FALSE(ui->exists(withText("History is down")));
    // The sessions answer ends the waiting for both lists, and the failure that arrived earlier
    // shows only now. A single Retry is offered, though one list succeeded and the other did not.
    app.server->release("GET", sessionsPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("No other sessions.")));
    EXPECT_TRUE(ui->exists(withText("History is down")));
    EXPECT_EQ(ui->count(withText("Retry")), 1u);
}

TEST(SecurityView, AFailedSessionsRequestLeavesTheHistoryAndOffersRetry) {
    AppHarness app;
    app.signIn();
    app.server->onError("GET", sessionsPath, 503, "server_error", "Sessions are down", 1);
    app.server->onData("GET", historyPath, R"({"login_history": [{"device": "Firefox", "success": true}]})");
    auto ui = app.showInStack(SecurityView{}, {390, 4000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Sessions are down")));
    // Without a list of sessions there is nothing to revoke, so the button is missing while the
    // history is still shown.
    EXPECT_FALSE(ui->exists(withText("Revoke all other sessions")));
    EXPECT_TRUE(ui->exists(withText("Firefox")));

    // An answer without the "sessions" field reads as an empty list, not as an error.
    app.server->onData("GET", sessionsPath, R"({})");
    ui->tap(withText("Retry"));
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Sessions are down")));
    EXPECT_TRUE(ui->exists(withText("No other sessions.")));
    app.server->onData("GET", historyPath, R"({})");
    // Retry asks for both lists again, so the history is requested a second time although its
    // first request succeeded.
    EXPECT_EQ(app.server->count("GET", historyPath), 2);
}

TEST(SecurityView, SessionRowsShowWhatTheyHaveAndOnlyOtherSessionsCanBeRevoked) {
    // The first session is the current one, the second has no device and a time that is not a
    // date, and the third has no id and an empty time.
    SecurityScreen s(R"({"sessions": [
        {"id": "s1", "device": "iPhone", "ip_address": "10.0.0.1", "last_seen_at": "2024-05-01T09:30:00Z", "is_current": true},
        {"id": "s2", "last_seen_at": "yesterday"},
        {"device": "No id", "last_seen_at": ""}]})");
    auto& ui = *s.ui;
    EXPECT_TRUE(ui.exists(withText("iPhone")));
    EXPECT_TRUE(ui.exists(withText("10.0.0.1")));
    // The time and AM are joined by U+202F, a narrow no-break space. An ordinary space here would
    // not match.
    EXPECT_TRUE(ui.exists(withText("Last seen: May 1, 2024, 9:30\u202FAM")));
    EXPECT_TRUE(ui.exists(withText("This device")));
    EXPECT_TRUE(ui.exists(withText("Unknown device")));
    // A time that cannot be read as a date is shown as the server sent it.
    EXPECT_TRUE(ui.exists(withText("Last seen: yesterday")));
    // Three sessions give two such lines, because the empty time leaves its line out.
    EXPECT_EQ(ui.count(containingText("Last seen")), 2u);
    // Only s2 can be revoked: s1 is this device, and the third has no id to send.
    EXPECT_EQ(ui.count(withLabel("Revoke session")), 1u);
    EXPECT_EQ(ui.count(withText("This device")), 1u);
    EXPECT_TRUE(ui.exists(withText("Revoke all other sessions")));
}

TEST(SecurityView, RevokingOneSessionReloadsWithoutANoticeAndCancelMakesNoCall) {
    SecurityScreen s(R"({"sessions": [{"id": "s2", "device": "iPad"}]})");
    auto& ui = *s.ui;
    ui.tap(withLabel("Revoke session"));
    auto dialog = ui.alert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Revoke this session?");
    EXPECT_EQ(dialog->message, "This will sign that device out immediately.");
    ui.chooseAlertAction("Cancel");
    EXPECT_FALSE(ui.alert());
    EXPECT_EQ(s.app.server->count("DELETE", "/api/users/me/sessions/s2"), 0);

    // A refused revocation shows the server's text and reloads nothing.
    s.app.server->onError("DELETE", "/api/users/me/sessions/s2", 404, "not_found", "Session not found", 1);
    ui.tap(withLabel("Revoke session"));
    ui.chooseAlertAction("Revoke");
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("Session not found")));
    // The one request is the first load made by the constructor.
    EXPECT_EQ(s.app.server->count("GET", sessionsPath), 1);

    // Both answers are replaced before the tap, since the confirmed revocation is followed
    // directly by a new request for the list.
    s.app.server->onData("DELETE", "/api/users/me/sessions/s2", "{}");
    s.app.server->onData("GET", sessionsPath, R"({"sessions": []})");
    ui.tap(withLabel("Revoke session"));
    ui.chooseAlertAction("Revoke");
    ui.settle();
    EXPECT_EQ(s.app.server->count("DELETE", "/api/users/me/sessions/s2"), 2);
    EXPECT_EQ(s.app.server->count("GET", sessionsPath), 2);
    EXPECT_TRUE(ui.exists(withText("No other sessions.")));
    // The notice is kept for revoking all the others. Here the shortened list is the only sign of
    // success.
    EXPECT_FALSE(ui.exists(withText("Other sessions revoked.")));
}

TEST(SecurityView, RevokingAllOtherSessionsReloadsThenTellsSo) {
    SecurityScreen s(R"({"sessions": [{"id": "s1", "is_current": true}, {"id": "s2"}]})");
    auto& ui = *s.ui;
    // This DELETE goes to the path of the list itself, without an id.
    s.app.server->onError("DELETE", sessionsPath, 500, "server_error", "Could not revoke", 1);
    ui.tap(withText("Revoke all other sessions"));
    EXPECT_EQ(ui.alert()->title, "Revoke all other sessions?");
    ui.chooseAlertAction("Revoke all other sessions");
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("Could not revoke")));
    // The refusal causes no reload, so the old list and its button are still there for the second
    // attempt.
    EXPECT_EQ(s.app.server->count("GET", sessionsPath), 1);

    s.app.server->onData("DELETE", sessionsPath, "{}");
    // The reloaded list holds the current session alone, and the notice must survive that reload.
    s.app.server->onData("GET", sessionsPath, R"({"sessions": [{"id": "s1", "is_current": true}]})");
    ui.tap(withText("Revoke all other sessions"));
    ui.chooseAlertAction("Revoke all other sessions");
    ui.settle();
    EXPECT_EQ(s.app.server->count("GET", sessionsPath), 2);
    EXPECT_TRUE(ui.exists(withText("Other sessions revoked.")));
    EXPECT_FALSE(ui.exists(withText("Could not revoke")));
}

TEST(SecurityView, DatesAreWrittenInTheUsersLocaleAndTimeZone) {
    // One instant, 09:30 UTC, is shown three ways. Toronto is four hours behind UTC in May, so it
    // becomes 5:30 there.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"de_DE", "UTC", "01.05.2024, 09:30"},
        {"fr_FR", "UTC", "1 mai 2024, 09:30"},
        {"en_US", "America/Toronto", "May 1, 2024, 5:30\u202FAM"},
    };
    for (const auto& [locale, zone, shown] : cases) {
        // Each row needs a screen of its own, because locale and zone are set in the constructor
        // before anything is drawn. The same instant goes into both lists, which must write it
        // alike.
        SecurityScreen s(R"({"sessions": [{"id": "s2", "last_seen_at": "2024-05-01T09:30:00Z"}]})",
                         R"({"login_history": [{"device": "Chrome", "timestamp": "2024-05-01T09:30:00Z", "success": true}]})", locale,
                         zone);
        EXPECT_TRUE(s.ui->exists(withText(std::string("Last seen: ") + shown))) << locale;
        EXPECT_TRUE(s.ui->exists(withText(std::string("Login time: ") + shown))) << locale;
    }
}

TEST(SecurityView, HistoryRowsShowTheOutcomeAndOnlyAFailedAttemptsReason) {
    // The first row carries a reason although it succeeded, the second has neither a device nor an
    // outcome, and the third has a reason with a leading space. The fraction of a second in the
    // first timestamp must not keep it from being read as a date.
    SecurityScreen s(R"({"sessions": []})", R"({"login_history": [
        {"device": "Chrome", "timestamp": "2024-05-01T09:30:00.250Z", "success": true, "failure_reason": "ignored"},
        {"ip_address": "10.0.0.9", "failure_reason": "   "},
        {"success": false, "failure_reason": " Wrong password"}]})");
    auto& ui = *s.ui;
    EXPECT_TRUE(ui.exists(withText("Login time: May 1, 2024, 9:30\u202FAM")));
    EXPECT_FALSE(ui.exists(withText("ignored")));
    // The second and third rows have no device and show this word in its place.
    EXPECT_EQ(ui.count(withText("Device")), 2u);
    // The reason is shown untrimmed, with its leading space.
    EXPECT_TRUE(ui.exists(withText(" Wrong password")));
    EXPECT_EQ(ui.count(withLabel("Login successful")), 1u);
    // An attempt that does not say whether it succeeded counts as failed, so the second row joins
    // the third.
    EXPECT_EQ(ui.count(withLabel("Login failed")), 2u);
}

TEST(SecurityView, ThePasswordButtonWaitsForAValidPairAndHintsWhatIsWrong) {
    struct Case {
        std::string current, fresh, confirm;
        // Empty when neither hint may be shown.
        std::optional<std::string> hint;
        bool enabled;
    };
    // Length is counted in characters, not bytes: seven é are fourteen bytes in UTF-8 and still
    // too short. Eight characters are enough without an upper-case letter. An empty new password
    // against "x" gives the mismatch hint and not the length one, and an empty current password
    // disables the button without any hint.
    const std::vector<Case> cases = {
        {"old", "short77", "short77", "Password must be at least 8 characters", false},
        {"old", "eight888", "eight888", std::nullopt, true},
        {"", "eight888", "eight888", std::nullopt, false},
        {"old", "", "x", "Passwords do not match", false},
        {"old", "eight888", "eight88", "Passwords do not match", false},
        {"old", "ééééééé", "ééééééé", "Password must be at least 8 characters", false},
        {"old", "éééééééé", "éééééééé", std::nullopt, true},
    };
    for (const auto& c : cases) {
        // A new screen for each row starts with empty fields, so nothing typed for one row reaches
        // the next.
        SecurityScreen s;
        auto& ui = *s.ui;
        ui.typeText(withKey("security.current_password"), c.current);
        ui.typeText(withKey("security.new_password"), c.fresh);
        ui.typeText(withKey("security.confirm_password"), c.confirm);
        // Both hints are looked for in each row. An empty optional equals neither text, so such a
        // row demands that both be absent.
        for (auto hint : {"Password must be at least 8 characters", "Passwords do not match"})
            EXPECT_EQ(ui.exists(withText(hint)), c.hint == hint) << c.fresh << " / " << c.confirm;
        EXPECT_EQ(ui.find(withText("Update password")).isEnabled(), c.enabled) << c.fresh << " / " << c.confirm;
    }
}

TEST(SecurityView, OneRevealButtonShowsAllThreeFieldsInTheClear) {
    SecurityScreen s;
    auto& ui = *s.ui;
    EXPECT_TRUE(ui.find(withKey("security.new_password")).isSecure());
    EXPECT_EQ(ui.count(withLabel("Show password")), 3u);
    // Each field has its own button, but they share one state: tapping the first turns all three
    // fields and all three labels.
    ui.tap(withLabel("Show password").first());
    for (auto key : {"security.current_password", "security.new_password", "security.confirm_password"})
        EXPECT_FALSE(ui.find(withKey(key)).isSecure()) << key;
    EXPECT_EQ(ui.count(withLabel("Hide password")), 3u);
}

TEST(SecurityView, AChangedPasswordSignsThisDeviceOutAndARefusalKeepsTheFields) {
    SecurityScreen s;
    auto& ui = *s.ui;
    // A stored push token gives the sign-out something to unregister, which is the request held
    // further down.
    s.app.defaults->setString("tundo.push.lastToken", "tok");
    s.app.server->onError("POST", "/api/users/me/change-password", 400, "wrong_password", "Current password is wrong", 1);
    ui.typeText(withKey("security.current_password"), "old pass");
    ui.typeText(withKey("security.new_password"), "new-pass-1");
    ui.typeText(withKey("security.confirm_password"), "new-pass-1");
    ui.tap(withText("Update password"));
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("Current password is wrong")));
    // The fields keep their text after a refusal, so the second attempt below needs no typing.
    EXPECT_EQ(ui.find(withKey("security.new_password")).value(), "new-pass-1");
    EXPECT_TRUE(ui.find(withText("Update password")).isEnabled());
    EXPECT_TRUE(s.signedIn());

    s.app.server->onData("POST", "/api/users/me/change-password", "{}");
    s.app.server->onData("POST", "/api/push/unregister", "{}");
    // Holding this request stops the flow between the changed password and the sign-out. In that
    // gap the success is already shown, the button is still busy and the user is still signed in.
    s.app.server->hold("POST", "/api/push/unregister");
    ui.tap(withText("Update password"));
    ui.settle();
    EXPECT_EQ(s.app.server->last("POST", "/api/users/me/change-password").body,
              R"({"current_password":"old pass","new_password":"new-pass-1"})");
    EXPECT_TRUE(ui.exists(withText("Password updated.")));
    EXPECT_TRUE(ui.exists(withText("Saving…")));
    EXPECT_TRUE(s.signedIn());
    // The session ends only once the push token's request has been answered.
    s.app.server->release("POST", "/api/push/unregister");
    ui.settle();
    EXPECT_FALSE(s.signedIn());
    EXPECT_EQ(s.app.services->sessionManager->signedOutNotice->value_or(""),
              "Password updated. Sign in again with your new password.")
        << "the signed-out screens say why";
    // The session ends on the device without a call to the logout path.
    EXPECT_EQ(s.app.server->count("POST", "/api/auth/logout"), 0);
    // The stored token goes as well, so it is not left behind for the next sign-in.
    EXPECT_EQ(s.app.defaults->string("tundo.push.lastToken"), std::nullopt);
}

TEST(SecurityView, ExportFileNamesCountWholeSeconds) {
    using namespace std::chrono;
    const system_clock::time_point epoch{};
    // 1714555800.9 s is cut down, not rounded up, and gives 1714555800. Two exports within the
    // same second therefore get the same name.
    EXPECT_EQ(SecurityView::exportFileName(epoch + seconds(1714555800) + milliseconds(900)), "tundo-export-1714555800.zip");
    EXPECT_EQ(SecurityView::exportFileName(epoch + seconds(1714555801)), "tundo-export-1714555801.zip");
}

TEST(SecurityView, AnExportIsWrittenAsReceivedAndHandedToTheShareSheet) {
    const OwnTemporaryFolder temporary;
    // The length is given because the text contains a zero byte, where a plain C string would end:
    // 4 bytes, then 9 of "zip-bytes", then 2 make 15. The second pass has an empty body, which
    // must still produce a file and a share sheet.
    for (const std::string& bytes : {std::string("PK\x03\x04zip-bytes\x00\xff", 15), std::string()}) {
        SecurityScreen s;
        auto& ui = *s.ui;
        s.app.server->on("GET", "/api/users/me/export", 200, bytes);
        // The held answer keeps the button in its busy state long enough to check its label and
        // that it cannot be tapped.
        s.app.server->hold("GET", "/api/users/me/export");
        ui.tap(withText("Export my data"));
        ui.settle();
        EXPECT_TRUE(ui.exists(withText("Exporting…")));
        EXPECT_FALSE(ui.find(withText("Exporting…")).isEnabled());
        s.app.server->release("GET", "/api/users/me/export");
        ui.settle();
        EXPECT_TRUE(ui.exists(withText("Export my data")));
        ASSERT_EQ(ui.sharedItems().size(), 1u);
        const std::filesystem::path file = ui.sharedItems()[0];
        EXPECT_EQ(file.parent_path(), SecurityView::exportFolder());
        // TMPDIR points to the test's own folder here, so this also shows that the export follows
        // the variable.
        EXPECT_EQ(file.parent_path().parent_path(), std::filesystem::temp_directory_path());
        using std::filesystem::perms;
        // The temporary folder can be open to other users of the machine, so both the export's
        // folder and the file must give rights to the owner alone: 0700 and 0600.
        EXPECT_EQ(std::filesystem::status(file.parent_path()).permissions() & perms::all, perms::owner_all);
        EXPECT_EQ(std::filesystem::status(file).permissions() & perms::all, perms::owner_read | perms::owner_write);
        EXPECT_TRUE(file.filename().string().starts_with("tundo-export-"));
        EXPECT_EQ(file.extension(), ".zip");
        // Opened as binary and compared as a whole, so a changed, cut or added byte shows.
        std::ifstream in(file, std::ios::binary);
        std::stringstream written;
        written << in.rdbuf();
        EXPECT_EQ(written.str(), bytes);
        ASSERT_EQ(ui.presentations().size(), 1u);
        EXPECT_EQ(ui.presentations()[0].kind, tundo::platform::ui::detail::LayerKind::sheet);
        ui.dismissSheet();
        // Closing the sheet must not delete the file.
        EXPECT_TRUE(std::filesystem::exists(file));
        // Both passes can fall in the same second and share a name, so the first file is removed
        // before the second export is made.
        std::filesystem::remove(file);
    }
}

// The temporary folder is shared: a link left at the export's name is
// replaced by the export, and what it pointed at stays as it was.
TEST(SecurityView, AnExportReplacesALinkInItsPlaceInsteadOfWritingThroughIt) {
    const OwnTemporaryFolder temporary;
    SecurityScreen s;
    auto& ui = *s.ui;
    // The temporary folder is new and nothing has been exported yet, so this call is what creates
    // the export folder. The links have to be planted there before the export starts.
    const auto folder = SecurityView::exportFolder();
    ASSERT_TRUE(folder);
    const auto victim = *folder / "victim.txt";
    // The unnamed stream is closed at the end of the statement, so the text is on disk before any
    // link points to it.
    std::ofstream(victim) << "keep me";
    const auto now = std::chrono::system_clock::now();
    std::vector<std::filesystem::path> links;
    // The name of this second and the next: the export lands in one of them.
    for (int i = 0; i < 3; ++i) {
        // The export's name depends on when it runs, so links are laid for three seconds in a row.
        // From 1714555800 they would end in 800, 801 and 802.
        links.push_back(*folder / SecurityView::exportFileName(now + std::chrono::seconds(i)));
        // create_symlink fails if the name is taken, while removing a name that does not exist is
        // no error.
        std::filesystem::remove(links.back());
        std::filesystem::create_symlink(victim, links.back());
    }
    s.app.server->on("GET", "/api/users/me/export", 200, "PK-bytes");
    ui.tap(withText("Export my data"));
    ui.settle();
    ASSERT_EQ(ui.sharedItems().size(), 1u);
    const std::filesystem::path file = ui.sharedItems()[0];
    // is_symlink looks at the name itself and does not follow it, so a link still in place would
    // be noticed.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    std::stringstream kept, written;
    kept << std::ifstream(victim).rdbuf();
    written << std::ifstream(file, std::ios::binary).rdbuf();
    // Both files are checked: the target must keep its old text, and the export must hold the new
    // bytes.
    EXPECT_EQ(kept.str(), "keep me");
    EXPECT_EQ(written.str(), "PK-bytes");
    // Removing a link leaves its target alone. One of these names is now the exported file, and it
    // goes with them.
    for (const auto& link : links) std::filesystem::remove(link);
    std::filesystem::remove(victim);
}

TEST(SecurityView, AFailedExportTellsWhyAndOpensNoSheet) {
    SecurityScreen s;
    auto& ui = *s.ui;
    // The body is not in the server's usual error form. The message gives the status, 500, and not
    // the body's text.
    s.app.server->on("GET", "/api/users/me/export", 500, "oops");
    ui.tap(withText("Export my data"));
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("The server couldn't prepare your export (error 500).")));
    EXPECT_TRUE(ui.sharedItems().empty());
    // With no answer at all there is no status to name, so the user is told to check the
    // connection.
    s.app.server->onFailure("GET", "/api/users/me/export", tundo::platform::TransportError::Kind::offline);
    ui.tap(withText("Export my data"));
    ui.settle();
    EXPECT_TRUE(ui.exists(withText("Couldn't reach the server. Check your connection and try again.")));
    // The button must come back after a failure so that the export can be tried again.
    EXPECT_TRUE(ui.find(withText("Export my data")).isEnabled());
}

TEST(SecurityView, ClosingTheAccountSendsThePasswordAsTypedOrNone) {
    struct Case {
        const char* button;
        const char* confirm;
        const char* method;
        const char* path;
        std::string typed;
        std::string body;
    };
    // An empty field sends no password key at all, while three spaces are sent as typed.
    // Deactivating is a POST to a path of its own, deleting is a DELETE on the user.
    const std::vector<Case> cases = {
        {"Deactivate account", "Deactivate", "POST", "/api/users/me/deactivate", "", "{}"},
        {"Deactivate account", "Deactivate", "POST", "/api/users/me/deactivate", "   ", R"({"current_password":"   "})"},
        {"Delete account", "Delete forever", "DELETE", "/api/users/me", "pw 1", R"({"current_password":"pw 1"})"},
    };
    for (const auto& c : cases) {
        SecurityScreen s;
        auto& ui = *s.ui;
        // With a stored token the flow has to unregister it first, and holding that request below
        // shows the order.
        s.app.defaults->setString("tundo.push.lastToken", "tok");
        s.app.server->onData(c.method, c.path, "{}");
        s.app.server->onData("POST", "/api/push/unregister", "{}");
        s.app.server->hold("POST", "/api/push/unregister");
        ui.tap(withText(c.button));
        ASSERT_TRUE(ui.alert()) << c.button;
        // The password form under the alert has a field with the same key, so the search is
        // limited to the top layer.
        if (!c.typed.empty()) ui.typeText(withKey("security.current_password").inTopLayer(), c.typed);
        ui.chooseAlertAction(c.confirm);
        ui.settle();
        // The account request has already been sent while the push request is still held.
        EXPECT_EQ(s.app.server->last(c.method, c.path).body, c.body) << c.typed;
        // The push token goes before the session does.
        EXPECT_TRUE(s.signedIn());
        s.app.server->release("POST", "/api/push/unregister");
        ui.settle();
        EXPECT_FALSE(s.signedIn());
        // As after a password change, the session ends without a call to the logout path.
        EXPECT_EQ(s.app.server->count("POST", "/api/auth/logout"), 0);
    }
}

TEST(SecurityView, CancelEmptiesThePasswordAndARefusedDeletionKeepsTheUserSignedIn) {
    SecurityScreen s;
    auto& ui = *s.ui;
    ui.tap(withText("Delete account"));
    EXPECT_EQ(ui.alert()->title, "Delete your account?");
    EXPECT_EQ(ui.alert()->message, "This permanently removes your profile, tasks, and messages. This cannot be undone.");
    ui.typeText(withKey("security.current_password").inTopLayer(), "secret");
    ui.chooseAlertAction("Cancel");
    // Opening the dialog again shows whether Cancel cleared the field: the password must not wait
    // there for the next person to open it.
    ui.tap(withText("Delete account"));
    EXPECT_EQ(ui.find(withKey("security.current_password").inTopLayer()).value(), "");

    s.app.server->onError("DELETE", "/api/users/me", 403, "wrong_password", "Password is incorrect");
    ui.typeText(withKey("security.current_password").inTopLayer(), "secret");
    ui.chooseAlertAction("Delete forever");
    ui.settle();
    // The alert closes even when the server refuses, and the reason appears on the screen below
    // it.
    EXPECT_FALSE(ui.alert());
    EXPECT_TRUE(ui.exists(withText("Password is incorrect")));
    EXPECT_TRUE(s.signedIn());
    // A refused attempt empties the field just as Cancel does, unlike the password form, which
    // keeps its text.
    ui.tap(withText("Delete account"));
    EXPECT_EQ(ui.find(withKey("security.current_password").inTopLayer()).value(), "");
}
