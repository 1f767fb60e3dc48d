// The desktop's own file dialog through the FileChooser portal: the real
// xdg-desktop-portal with its GTK backend on an X server and a session bus
// of the test's own, driven with xdotool; and the answer when no portal is
// there.

#include "Platform/Files/DesktopFileDialog.h"
#include "Platform/Images/ImageCodec.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/Support/PrivateDisplay.h"
#include "tests/Support/PrivateSessionBus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include <unistd.h>

namespace tundo::platform::files {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool installed(const char* path) { return ::access(path, X_OK) == 0; }
bool onPath(const std::string& program) { return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0; }

// Runs the request on the loop until the dialog answers (or `limit` passes).
std::optional<DialogAnswer> askThePortal(RealRuntime& runtime, DialogRequest request, std::chrono::milliseconds limit = 90s) {
    std::optional<DialogAnswer> answer;
    spawnOn(runtime.loop(), [](DialogRequest r, std::optional<DialogAnswer>* out) -> Task<void> {
        *out = co_await askPortalFileDialog(std::move(r));
    }(std::move(request), &answer));
    runtime.loop().runUntil([&] { return answer.has_value(); }, ui::testing::realTimeLimit(limit));
    return answer;
}

// The first visible window titled `title`, waiting for it up to `wait` seconds
// (none: empty).
std::string visibleWindow(const std::string& title, long wait) {
    const std::string find = (wait > 0 ? "timeout " + std::to_string(wait) + " xdotool search --sync" : std::string("xdotool search")) +
                             " --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1";
    std::string window;
    if (FILE* p = ::popen(find.c_str(), "r")) {
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof buffer, p)) window = buffer;
        ::pclose(p);
    }
    while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    return window;
}

// What a person does in the dialog titled `title`, once it shows: `keys`,
// in xdotool's words, to the focused dialog. A shot of it is kept at `shot`.
// A loaded machine can draw the dialog after the first keys went by: while
// the dialog stays open, the person tries again, as one would.
std::thread inTheDialog(const std::string& title, std::vector<std::string> steps, std::string shot = {}) {
    return std::thread([title, steps = std::move(steps), shot] {
        const auto wait = std::chrono::duration_cast<std::chrono::seconds>(ui::testing::realTimeLimit(60s)).count();
        std::string window = visibleWindow(title, wait);
        for (int attempt = 0; attempt < 5 && !window.empty(); ++attempt) {
            std::system(("xdotool windowfocus --sync " + window).c_str());
            // The dialog takes keys once it has drawn: a moment for its first
            // frame, and for each step.
            std::this_thread::sleep_for(1500ms);
            for (const auto& step : steps) {
                if (step == "shot") {
                    if (!shot.empty() && attempt == 0) std::system(("import -window root '" + shot + "'").c_str());
                    continue;
                }
                std::system(("xdotool " + step).c_str());
                std::this_thread::sleep_for(800ms);
            }
            for (int look = 0; look < 10 && !window.empty(); ++look) {
                std::this_thread::sleep_for(500ms);
                window = visibleWindow(title, 0);
            }
        }
    });
}

class PortalDialog : public ::testing::Test {
protected:
    std::unique_ptr<desktop::testing::PrivateDisplay> display;
    std::unique_ptr<tundo::testing::PrivateSessionBus> bus;
    fs::path folder = fs::temp_directory_path() / ("tundo-portal-" + std::to_string(::getpid()));

    void SetUp() override {
        if (!installed("/usr/libexec/xdg-desktop-portal") || !installed("/usr/libexec/xdg-desktop-portal-gtk"))
            GTEST_SKIP() << "xdg-desktop-portal and its GTK backend are not installed";
        if (!onPath("xdotool") || !onPath("dbus-daemon")) GTEST_SKIP() << "xdotool or dbus-daemon is missing";
        display = std::make_unique<desktop::testing::PrivateDisplay>(1280, 1024);
        if (!display->started()) GTEST_SKIP() << "no X server of the test's own (Xvfb)";
        // Started on that display: the portal's dialogs open there. The
        // portal, its GTK backend and what they start; not the keyring,
        // which would keep the portal waiting for it.
        bus = std::make_unique<tundo::testing::PrivateSessionBus>(std::vector<std::string>{
            "org.freedesktop.portal.Desktop", "org.freedesktop.impl.portal.desktop.gtk", "org.freedesktop.portal.Documents",
            "org.freedesktop.impl.portal.PermissionStore", "org.a11y.Bus"});
        if (bus->address().empty()) GTEST_SKIP() << "no session bus of the test's own";
        setPortalBusAddress(bus->address());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        setPortalBusAddress({});
        bus.reset();
        display.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

TEST_F(PortalDialog, PicksAPhotoCancelsAndSavesInTheDesktopsDialog) {
    RealRuntime runtime;
    PixelImage pixels{64, 48, std::vector<std::uint8_t>(64 * 48 * 4, 200)};
    const fs::path photo = folder / "garden.png";
    {
        auto png = encodePNG(pixels);
        ASSERT_TRUE(png);
        std::ofstream(photo, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
    }
    const char* artifacts = std::getenv("TUNDO_E2E_ARTIFACTS");
    const std::string shot = artifacts && *artifacts ? (fs::path(artifacts) / "desktop-file-dialog.png").string() : std::string();

    // A photo: its path typed into the dialog's location field, then Return.
    ChooserRequest photos{.imagesOnly = true, .maxSelectionCount = 1};
    auto person = inTheDialog("Choose a Photo", {"key ctrl+l", "type --delay 30 '" + photo.string() + "'", "shot", "key Return"}, shot);
    auto answer = askThePortal(runtime, dialogRequest(photos, "Choose a Photo"));
    person.join();
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->outcome, DialogAnswer::Outcome::chosen) << answer->reason;
    EXPECT_EQ(answer->paths, std::vector<fs::path>{photo});

    // Escape closes it with nothing chosen.
    person = inTheDialog("Choose Files", {"key Escape"});
    answer = askThePortal(runtime, dialogRequest({.maxSelectionCount = 0}, "Choose Files"));
    person.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, DialogAnswer::Outcome::cancelled) << answer->reason;

    // Saving: the offered name in the offered folder, taken with Return.
    person = inTheDialog("Save As", {"key Return"});
    answer = askThePortal(runtime, dialogRequest({.mode = ChooserMode::save, .suggestedName = "export.zip", .startFolder = folder}, "Save As"));
    person.join();
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->outcome, DialogAnswer::Outcome::chosen) << answer->reason;
    EXPECT_EQ(answer->paths, std::vector<fs::path>{folder / "export.zip"});
}

// Where no portal runs, the answer says no dialog is there, at once, and the
// caller shows its own chooser.
TEST(DesktopFileDialogAbsent, NoPortalOnTheBusIsNoDialog) {
    if (!onPath("dbus-daemon")) GTEST_SKIP() << "dbus-daemon is missing";
    // A session bus with nothing to start on it: no portal answers there.
    tundo::testing::PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().empty());
    setPortalBusAddress(bus.address());
    RealRuntime runtime;
    // An answer at all within 20 s is the bus's own: a call waiting for a
    // portal that never answers would end only at D-Bus's 25 s timeout.
    auto answer = askThePortal(runtime, dialogRequest({.imagesOnly = true}, "Choose a Photo"), 20s);
    setPortalBusAddress({});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, DialogAnswer::Outcome::unavailable);
    EXPECT_FALSE(answer->reason.empty());

    // And no bus at all.
    setPortalBusAddress("unix:path=/nonexistent/bus");
    answer = askThePortal(runtime, dialogRequest({}, "Choose a File"), 20s);
    setPortalBusAddress({});
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, DialogAnswer::Outcome::unavailable);
}

// What the portal is asked for a chooser's request.
TEST(DesktopFileDialogRequest, CarriesTheCallersFilterLimitFolderAndName) {
    DialogRequest photo = dialogRequest({.imagesOnly = true, .maxSelectionCount = 1, .startFolder = "/home/p/Pictures"}, "Choose a Photo");
    EXPECT_EQ(photo.mode, ChooserMode::open);
    EXPECT_FALSE(photo.multiple);
    ASSERT_EQ(photo.filters.size(), 1u);
    EXPECT_EQ(photo.filters[0], picturesFilter());
    EXPECT_EQ(photo.folder, "/home/p/Pictures");
    const auto& patterns = picturesFilter().patterns;
    for (const char* p : {"*.jpg", "*.JPG", "*.png", "*.heic", "*.webp"})
        EXPECT_NE(std::find(patterns.begin(), patterns.end(), p), patterns.end()) << p;

    EXPECT_TRUE(dialogRequest({.imagesOnly = true, .maxSelectionCount = 5}, "Choose Photos").multiple);
    EXPECT_TRUE(dialogRequest({.maxSelectionCount = 0}, "Choose Files").multiple);
    EXPECT_TRUE(dialogRequest({.maxSelectionCount = 0}, "Choose Files").filters.empty());
    DialogRequest save = dialogRequest({.mode = ChooserMode::save, .imagesOnly = true, .suggestedName = "export.zip"}, "Save As");
    EXPECT_EQ(save.suggestedName, "export.zip");
    EXPECT_FALSE(save.multiple);
    EXPECT_TRUE(save.filters.empty()) << "a save names its own file";
}

} // namespace
} // namespace tundo::platform::files
