/*
 * Exercises sharing from its text helpers up to the panel on screen. The helper tests check mailto
 * encoding, which item counts as a file, and how a copy is named. The panel tests wrap a view in
 * withSharePanel, tap it, choose an action, and then look at the pasteboard, the recorded links,
 * the copied file or the number of times the sharer was told. The URL opener and the user folders
 * are process-wide, so a test that replaces one puts it back at its end.
 */
#include "Platform/Device/Device.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Preferences/UserFolders.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Share/SharePanel.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace tundo::platform {
namespace {

using namespace ui;
using namespace ui::testing;

// A sheet that shares a file and closes once the share panel is done, as
// the data export does.
struct Screen : Component {
    std::string item;
    State<bool> shown{false};
    // A shared count, so that any copy of the Screen and the completion callback add to the same
    // int that the test reads.
    std::shared_ptr<int> closings = std::make_shared<int>(0);
    Environment<ShareKey> share;
    View body() override {
        auto shownBinding = shown.binding();
        return Button("Export", [shownBinding] { shownBinding.set(true); }).sheet(shownBinding, [this, shownBinding] {
            return Button("Share", [this, shownBinding] {
                // No subject is given. The completion callback holds the binding and the count by
                // value, so it does not reach back into the Screen when it runs.
                share(std::vector<std::string>{item}, std::nullopt, [shownBinding, n = closings] {
                    // Counted before the sheet is closed, so a second call would show up as 2 even
                    // though setting the binding to false again changes nothing.
                    ++*n;
                    shownBinding.set(false);
                });
            });
        });
    }
};

TEST(SharePanelActions, MailtoCarriesTheSubjectAndTextEncoded) {
    // Encoding works on UTF-8 bytes, so é becomes the two escapes %C3%A9. A space becomes %20
    // rather than +, "/" is escaped too, and "~" stays as it is.
    EXPECT_EQ(SharePanelActions::percentEncoded("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
    // The shared link has its own ?, = and &. Left bare, the & before y=2 would end the body there
    // and start another mailto field.
    EXPECT_EQ(SharePanelActions::mailtoURL({"Look: https://tundo.ca/t/5?x=1&y=2"}, "Fix my sink & tap"),
              "mailto:?subject=Fix%20my%20sink%20%26%20tap&body=Look%3A%20https%3A%2F%2Ftundo.ca%2Ft%2F5%3Fx%3D1%26y%3D2");
    // Several items are joined by a line break, %0A. Without a subject that field is left out
    // altogether and body comes straight after the question mark.
    EXPECT_EQ(SharePanelActions::mailtoURL({"one", "two"}, std::nullopt), "mailto:?body=one%0Atwo");
}

TEST(SharePanelActions, SavingNeverOverwrites) {
    // The process id keeps test processes running side by side apart; remove_all clears what an
    // earlier run with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("tundo-share-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "from");
    auto file = dir / "from" / "export.json";
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the file is used.
    std::ofstream(file) << "{}";
    // Items that are not files are passed over, and the first usable one is taken.
    EXPECT_EQ(SharePanelActions::file({"not a file", file.string()}), file);
    // Neither an absolute path with nothing behind it nor a relative name counts as a file.
    EXPECT_EQ(SharePanelActions::file({(dir / "missing").string(), "relative.json"}), std::nullopt);
    // A text naming one of the user's own files is no file to save.
    EXPECT_EQ(SharePanelActions::file({"/etc/hostname", (dir / ".." / "..").string()}), std::nullopt);
    // The folder "to" has not been created yet, so saveCopy has to make it.
    EXPECT_EQ(SharePanelActions::saveCopy(file, dir / "to"), dir / "to" / "export.json");
    // The same call again finds export.json taken; the number goes before the extension, so the
    // copy keeps its type.
    EXPECT_EQ(SharePanelActions::saveCopy(file, dir / "to"), dir / "to" / "export (2).json");
    std::filesystem::remove_all(dir);
}

TEST(SharePanel, OffersCopyEmailAndTheBrowser) {
    VirtualRuntime runtime;
    std::vector<std::string> opened;
    // Records into a local by reference, so the opener is cleared again at the end, before the
    // local is gone.
    Device::setURLOpener([&](const std::string& url) { opened.push_back(url); });
    ScreenDriver driver(withSharePanel(ShareLink("https://tundo.ca/tasks/5", L("subject", "A task"), Text("Share it"))));
    driver.settle();
    EXPECT_FALSE(driver.alert());

    // An empty optional means that the action must leave that place untouched: Copy opens nothing,
    // and Email and Open in Browser leave the pasteboard empty.
    struct Case {
        const char* action;
        std::optional<std::string> copied;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {"Copy", "https://tundo.ca/tasks/5", std::nullopt},
        {"Email", std::nullopt, "mailto:?subject=A%20task&body=https%3A%2F%2Ftundo.ca%2Ftasks%2F5"},
        {"Open in Browser", std::nullopt, "https://tundo.ca/tasks/5"},
    };
    for (const auto& c : cases) {
        // Both are emptied before each action, so what is found afterwards comes from this action
        // alone.
        Pasteboard::general().clear();
        opened.clear();
        ASSERT_TRUE(driver.tap(withText("Share it")));
        driver.settle();
        auto panel = driver.alert();
        ASSERT_TRUE(panel) << c.action;
        std::vector<std::string> offered;
        for (const auto& a : panel->actions) offered.push_back(a.text);
        // The full list in order. The shared item is a link and not a file, so no Save… is
        // offered.
        EXPECT_EQ(offered, (std::vector<std::string>{"Copy", "Email", "Open in Browser", "Cancel"}));
        ASSERT_TRUE(driver.chooseAlertAction(c.action));
        driver.settle();
        EXPECT_EQ(Pasteboard::general().string(), c.copied) << c.action;
        EXPECT_EQ(opened, c.url ? std::vector<std::string>{*c.url} : std::vector<std::string>{}) << c.action;
        EXPECT_FALSE(driver.alert());
    }
    Device::setURLOpener({});
}


// In the window the panel's actions are tapped where they are drawn (the
// driver's chooseAlertAction does not hit-test).
TEST(SharePanel, ItsActionsAnswerATapWhereTheyAreDrawn) {
    VirtualRuntime runtime;
    std::vector<std::string> opened;
    Device::setURLOpener([&](const std::string& url) { opened.push_back(url); });
    ScreenDriver driver(withSharePanel(ShareLink("https://tundo.ca/tasks/5", L("subject", "A task"), Text("Share it"))));
    ASSERT_TRUE(driver.tap(withText("Share it")));
    // The top layer is where the panel is drawn; its frame is read so that the tap can go to the
    // middle of the action, x + width / 2 and y + height / 2.
    const Rect email = driver.find(withText("Email").inTopLayer()).frame();
    EXPECT_TRUE(driver.tapAt({email.x + email.width / 2, email.y + email.height / 2}));
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:?subject=A%20task&body=https%3A%2F%2Ftundo.ca%2Ftasks%2F5"});
    EXPECT_FALSE(driver.alert());
    Device::setURLOpener({});
}

// The data export is shared from inside a sheet: Save… opens the chooser in
// save mode over it, and the copy lands where the user said.
TEST(SharePanel, SavesAFileWhereTheUserSays) {
    VirtualRuntime runtime;
    auto dir = std::filesystem::temp_directory_path() / ("tundo-share-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "Downloads");
    std::filesystem::create_directories(dir / "Documents");
    auto file = dir / "tundo-export-5.zip";
    std::ofstream(file) << "zip";
    // The chooser's places now lie under the test's directory, so the user's real folders are not
    // written to.
    UserFolders::setCurrent(UserFolders::under(dir));

    Screen screen;
    screen.item = file.string();
    ScreenDriver driver(withSharePanel(View(screen)));
    driver.tap(withText("Export"));
    driver.tap(withText("Share"));
    auto panel = driver.alert();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->actions.size(), 4u);  // Copy, Email, Save…, Cancel
    ASSERT_TRUE(driver.chooseAlertAction("Save\u2026"));
    // The chooser proposes the name of the shared file.
    EXPECT_EQ(driver.find(withIdentifier("files.name")).value(), "tundo-export-5.zip");
    EXPECT_EQ(*screen.closings, 0) << "the panel is not done while its chooser is open";
    // Downloads exists as well, so a chooser that ignored this tap and saved there would fail the
    // check below.
    driver.tap(withIdentifier("files.place.documents"));
    driver.tap(withIdentifier("files.save"));
    EXPECT_TRUE(std::filesystem::exists(dir / "Documents" / "tundo-export-5.zip"));
    EXPECT_FALSE(driver.exists(withIdentifier("files.save")));
    EXPECT_FALSE(driver.alert());
    // Told once, and only after the chooser has closed; that callback also closed the sheet.
    EXPECT_EQ(*screen.closings, 1);
    EXPECT_FALSE(driver.exists(withText("Share"))) << "the sheet it was shared from closed with it";

    UserFolders::setCurrent(std::nullopt);
    std::filesystem::remove_all(dir);
}

// Whatever ends the panel tells the sharer once: a choice, Cancel, or the
// chooser behind Save… closing either way.
TEST(SharePanel, TellsTheSharerOnceWhenItHasClosed) {
    VirtualRuntime runtime;
    auto file = std::filesystem::temp_directory_path() / ("tundo-share-closed-" + std::to_string(::getpid()) + ".zip");
    std::ofstream(file) << "zip";
    // The first entry is the action in the panel; a second one is the identifier of the control to
    // tap in the chooser that follows.
    const std::vector<std::vector<std::string>> ways = {{"Copy"}, {"Cancel"}, {"Save\u2026", "files.cancel"}};
    for (const auto& way : ways) {
        // A new Screen for each way, so its count starts at 0.
        Screen screen;
        screen.item = file.string();
        ScreenDriver driver(withSharePanel(View(screen)));
        driver.tap(withText("Export"));
        driver.tap(withText("Share"));
        ASSERT_TRUE(driver.chooseAlertAction(way[0])) << way[0];
        if (way.size() > 1) {
            // Choosing Save… ends the alert but not the sharing, so nothing may be reported until
            // the chooser closes.
            EXPECT_EQ(*screen.closings, 0) << way[0];
            driver.tap(withIdentifier(way[1]));
        }
        driver.settle();
        // Read after settling, so that a late second report would be counted too.
        EXPECT_EQ(*screen.closings, 1) << way[0];
        EXPECT_FALSE(driver.alert()) << way[0];
        EXPECT_FALSE(driver.exists(withText("Share"))) << way[0];
    }
    std::filesystem::remove(file);
}

} // namespace
} // namespace tundo::platform
