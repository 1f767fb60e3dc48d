// The blocked users screen over the scripted server: the list and its states,
// the rows, and unblocking after a confirmation.

#include "Tundo/People/BlockedUsersView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Tests the list of blocked users and the way out of it, on scripted answers for one GET and one
// DELETE. A test serves the rows, shows the screen, and for an unblock taps a row's button and
// answers the alert. A confirmed unblock sends the DELETE and then loads the list again, so the
// next list has to be served before the DELETE is let go. The last test skips the screen and calls
// the view model directly, to have several unblocks under way at once.
const char* listPath = "/api/users/me/blocked";
// The star stands for the user's id when an answer is scripted; counts name the full path, so they
// also check which id was sent.
const char* unblockPath = "/api/users/me/blocked/*";

class BlockedUsersViewTest : public ::testing::Test {
protected:
    AppHarness app;
    // Declared after the harness and so destroyed before it, which keeps the app alive for as long
    // as the screen uses it.
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        app.server->onData("DELETE", unblockPath, R"({"success": true})");
    }
    // Takes the users as JSON objects joined by commas, without brackets. An empty string gives an
    // empty list.
    void serve(const std::string& blocked) { app.server->onData("GET", listPath, R"({"blocked": [)" + blocked + "]}"); }
    // May be called again in one test: the new screen replaces the old one and loads from the
    // start.
    void show() {
        ui = app.showInStack(View(BlockedUsersView{}));
        ui->settle();
    }
    // Rows count from 0, and a disabled button still takes its place in the count.
    platform::ui::testing::Query unblockButton(int row) { return withKey("blocked_users.unblock").nth(row); }
};

} // namespace

TEST_F(BlockedUsersViewTest, RowsShowNamesHandlesAndInitials) {
    serve(R"({"id": "u1", "display_name": "ada lovelace", "username": "ada"},)"
          R"({"id": "u2", "username": "bo"},)"
          R"({"id": "u3"},)"
          R"({"id": "u4", "display_name": "Cy", "photo_url": "not a url"})");
    app.server->hold("GET", listPath);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", listPath);
    ui->settle();

    EXPECT_EQ(ui->navigation().titleKey, "blocked_users.title");
    EXPECT_TRUE(ui->exists(withText("ada lovelace")));
    EXPECT_TRUE(ui->exists(withText("@ada")));
    // One capital letter, from the first name alone, even though the display name has two words.
    EXPECT_TRUE(ui->exists(withText("A")));
    // Without a display name the user name shows on both lines.
    EXPECT_TRUE(ui->exists(withText("bo")));
    EXPECT_TRUE(ui->exists(withText("@bo")));
    EXPECT_TRUE(ui->exists(withText("B")));
    // A user with neither name gets a dash for the name and a question mark for the initial, but
    // keeps the row.
    EXPECT_TRUE(ui->exists(withText("\u2014")));
    EXPECT_TRUE(ui->exists(withText("?")));
    // An address that does not parse draws the initials without loading anything.
    EXPECT_TRUE(ui->exists(withText("C")));
    EXPECT_EQ(ui->count(withKey("blocked_users.unblock")), 4u);
}

// The display name comes first, then the user name, then a general phrase. Absence is what moves
// on to the next: an empty display name is used as it is and gives "Unblock ?".
TEST_F(BlockedUsersViewTest, ConfirmationTitleNamesTheUser) {
    struct Case {
        std::optional<BlockedUserDoc> user;
        std::string title;
    };
    const std::vector<Case> cases = {
        {BlockedUserDoc{"u1", "Ada", "ada", {}}, "Unblock Ada?"},
        {BlockedUserDoc{"u1", {}, "ada", {}}, "Unblock ada?"},
        {BlockedUserDoc{"u1", "", "ada", {}}, "Unblock ?"},
        {BlockedUserDoc{"u1", {}, {}, {}}, "Unblock this user?"},
        {std::nullopt, "Unblock this user?"},
    };
    for (const auto& c : cases) EXPECT_EQ(BlockedUsersView::unblockConfirmTitle(c.user), c.title);
}

TEST_F(BlockedUsersViewTest, EmptyAndFailedLoads) {
    // An answer without the list field reads as nobody blocked, not as an error.
    app.server->onData("GET", listPath, "{}");
    show();
    EXPECT_TRUE(ui->exists(withText("No one blocked.")));

    app.server->onError("GET", listPath, 500, "server_error", "Blocked list unavailable");
    show();
    EXPECT_TRUE(ui->exists(withText("Blocked list unavailable")));
    // Replaces the failing answer before the retry is tapped, so the second load finds a user.
    serve(R"({"id": "u1", "display_name": "Ada"})");
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_FALSE(ui->exists(withText("Blocked list unavailable")));

    // With rows on screen a failed refresh keeps them and shows the error below.
    app.server->onError("GET", listPath, 500, "server_error", "Blocked list unavailable");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("Blocked list unavailable")));
}

TEST_F(BlockedUsersViewTest, UnblockAsksFirstThenReloads) {
    serve(R"({"id": "u1", "display_name": "Ada"}, {"display_name": "No id"})");
    show();
    // A user without an id cannot be named in the DELETE path, so the row is shown with its button
    // disabled.
    EXPECT_FALSE(ui->find(unblockButton(1)).isEnabled());

    ui->tap(unblockButton(0));
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Unblock Ada?");
    EXPECT_EQ(ui->alert()->message, "They will be able to interact with you again. You can block them anytime.");
    ui->chooseAlertAction("Cancel");
    EXPECT_FALSE(ui->alert());
    // Cancelling closes the alert and sends nothing.
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/blocked/u1"), 0);

    ui->tap(unblockButton(0));
    // Holding the DELETE keeps the unblock under way, long enough to see that the row's button is
    // disabled meanwhile.
    app.server->hold("DELETE", unblockPath);
    ui->chooseAlertAction("Unblock");
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/blocked/u1"), 1);
    EXPECT_FALSE(ui->find(unblockButton(0)).isEnabled());

    // The new list is set while the DELETE is still held, because the reload follows as soon as it
    // is answered.
    serve(R"({"display_name": "No id"})");
    app.server->release("DELETE", unblockPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Ada")));
    // One call for the first load and one for the reload after the unblock.
    EXPECT_EQ(app.server->count("GET", listPath), 2);

    serve("");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("No one blocked.")));
}

TEST_F(BlockedUsersViewTest, FailedUnblockKeepsTheRowAndShowsTheError) {
    serve(R"({"id": "u1", "display_name": "Ada"})");
    app.server->onError("DELETE", unblockPath, 409, "conflict", "Could not unblock");
    show();
    ui->tap(unblockButton(0));
    ui->chooseAlertAction("Unblock");
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("Could not unblock")));
    // The mark for an unblock under way is cleared on failure too, so the user can try again.
    EXPECT_TRUE(ui->find(unblockButton(0)).isEnabled());
    // A failed unblock does not reload the list; the row on screen is the one loaded at the start.
    EXPECT_EQ(app.server->count("GET", listPath), 1);
}

TEST_F(BlockedUsersViewTest, OneUnblockPerUserAtATime) {
    // The screen disables the button during an unblock, so two calls for one user are made on the
    // model itself.
    auto model = std::make_shared<BlockedUsersViewModel>(app.services);
    app.server->hold("DELETE", unblockPath);
    const BlockedUserDoc ada{"u1", "Ada", {}, {}};
    auto first = platform::spawn([&] { return model->unblock(ada); });
    auto second = platform::spawn([&] { return model->unblock(ada); });
    // Without an id the call ends at once, so it is done while the server still holds the first
    // DELETE.
    auto nobody = platform::spawn([&] { return model->unblock(BlockedUserDoc{}); });
    app.runtime.runUntilIdle();
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/blocked/u1"), 1);
    // The second call is dropped rather than queued: it has finished although the first still
    // waits, and one DELETE was sent.
    EXPECT_TRUE(second.isDone());
    EXPECT_TRUE(nobody.isDone());
    EXPECT_TRUE(model->isUnblocking(ada));
    serve("");
    app.server->release("DELETE", unblockPath);
    app.runtime.runUntilIdle();
    // The mark is gone once the first call has run to its end, so the same user could be unblocked
    // again later.
    EXPECT_FALSE(model->isUnblocking(ada));
    EXPECT_TRUE(first.isDone());
}
