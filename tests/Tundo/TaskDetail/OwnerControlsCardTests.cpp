// The poster's controls by status, the delete confirmation and isActing.

#include "Tundo/TaskDetail/OwnerControlsCard.h"

#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Tundo/Support/ModelHost.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::testing::modelHost;
using tundo::testing::ThemeScope;

namespace {

// All five controls write to one list, so a comparison checks at once which of them ran, how often
// and in what order.
struct Screen : ObservableObject {
    Published<bool> isActing{this, false};
    std::vector<std::string> calls;
};

class OwnerControlsCardTest : public ::testing::Test {
protected:
    VirtualRuntime rt;
    ThemeScope theme;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();

    // The task is copied into the builder and stays the same for this driver; only isActing can
    // change under it. Edit and agreements go in as finished buttons, while close, delete and
    // repost go in as callbacks for the controls the card makes itself.
    std::unique_ptr<ScreenDriver> show(std::optional<std::string> status) {
        TaskDocument task{};
        task.status = std::move(status);
        return std::make_unique<ScreenDriver>(modelHost(screen, [task](const std::shared_ptr<Screen>& s) {
            return View(OwnerControlsCard(
                task, *s->isActing, Button(L("task.edit", "Edit task"), [s] { s->calls.push_back("edit"); }),
                Button(L("task.view_agreements", "View agreements"), [s] { s->calls.push_back("agreements"); }),
                [s] { s->calls.push_back("close"); }, [s] { s->calls.push_back("delete"); },
                [s] { s->calls.push_back("repost"); }));
        }));
    }

    // The keys shown under the heading, top to bottom.
    static std::vector<std::string> shownKeys(ScreenDriver& ui) {
        // Collects which of the five known keys are on screen, in the order of this list and not
        // of the layout.
        std::vector<std::string> keys;
        for (const char* key : {"task.edit", "task.view_agreements", "task.close", "task.delete", "task.repost"})
            if (ui.exists(withKey(key))) keys.push_back(key);
        // Sorting by the top edge turns the found keys into the order a user sees, so the expected
        // lists below check position as well as presence.
        std::sort(keys.begin(), keys.end(), [&ui](const std::string& a, const std::string& b) {
            return ui.find(withKey(a)).frame().y < ui.find(withKey(b)).frame().y;
        });
        return keys;
    }
};

} // namespace

TEST_F(OwnerControlsCardTest, StatusDecidesTheControlsUnderTheHeading) {
    using Keys = std::vector<std::string>;
    // Only "open" offers edit and delete, and a task in progress can still be closed. The match is
    // exact: "OPEN", an empty status, a missing one and the unlisted "scheduled" all leave just
    // the agreements link.
    const std::pair<std::optional<std::string>, Keys> cases[] = {
        {"open", {"task.edit", "task.view_agreements", "task.close", "task.delete"}},
        {"in_progress", {"task.view_agreements", "task.close"}},
        {"cancelled", {"task.view_agreements", "task.repost"}},
        {"closed", {"task.view_agreements", "task.repost"}},
        {"expired", {"task.view_agreements", "task.repost"}},
        {"completed", {"task.view_agreements", "task.repost"}},
        {"scheduled", {"task.view_agreements"}},
        {"OPEN", {"task.view_agreements"}},
        {"", {"task.view_agreements"}},
        {std::nullopt, {"task.view_agreements"}},
    };
    for (const auto& [status, keys] : cases) {
        SCOPED_TRACE(status.value_or("(none)"));
        auto ui = show(status);
        EXPECT_EQ(shownKeys(*ui), keys);
        // The agreements link is in every row of the table, so it can always be found and compared
        // with the heading.
        EXPECT_LT(ui->find(withKey("task.owner_controls")).frame().y, ui->find(withKey("task.view_agreements")).frame().y);
    }
}

// Goes through the dialog twice, first cancelling and then confirming. The tap on the card's own
// button must record nothing either time, so the list ends with exactly one "delete".
TEST_F(OwnerControlsCardTest, DeleteAsksFirstAndOnlyTheDialogsDeleteCallsThrough) {
    auto ui = show("open");
    ui->tap(withKey("task.delete"));
    EXPECT_TRUE(screen->calls.empty());
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, "Delete this task?");
    EXPECT_EQ(dialog->message, "This can't be undone.");
    // Stops the test unless there are exactly two actions, as both are indexed next.
    ASSERT_EQ(dialog->actions.size(), 2u);
    EXPECT_EQ(dialog->actions[0].role, ButtonRole::destructive);
    EXPECT_EQ(dialog->actions[1].role, ButtonRole::cancel);
    ui->chooseAlertAction("Cancel");
    EXPECT_FALSE(ui->alert().has_value());
    EXPECT_TRUE(screen->calls.empty());

    ui->tap(withKey("task.delete"));
    ui->chooseAlertAction("Delete task");
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"delete"}));
    EXPECT_FALSE(ui->alert().has_value());
}

TEST_F(OwnerControlsCardTest, ActingDisablesTheActionsButNotTheLinks) {
    for (const char* status : {"open", "completed"}) {
        SCOPED_TRACE(status);
        // Both rounds use the same screen object, and the first one ends with the lock off and
        // calls recorded, so each round sets its own start.
        screen->isActing = true;
        screen->calls.clear();
        auto ui = show(status);
        // Which of the three exist depends on the status: close and delete when open, repost when
        // completed. Those not shown are skipped.
        for (const char* key : {"task.close", "task.delete", "task.repost"})
            if (ui->exists(withKey(key))) EXPECT_FALSE(ui->find(withKey(key)).isEnabled()) << key;
        ui->tap(withKey("task.view_agreements"));
        EXPECT_EQ(screen->calls, (std::vector<std::string>{"agreements"}));
        // Unlocks the same driver without building a new one, so the taps below show that the
        // buttons come back to life. The "agreements" entry from the locked phase stays first in
        // the list.
        screen->isActing = false;
        ui->settle();
        if (std::string(status) == "open") {
            ui->tap(withKey("task.close"));
            ui->tap(withKey("task.edit"));
            EXPECT_EQ(screen->calls, (std::vector<std::string>{"agreements", "close", "edit"}));
        } else {
            ui->tap(withKey("task.repost"));
            EXPECT_EQ(screen->calls, (std::vector<std::string>{"agreements", "repost"}));
        }
    }
}
