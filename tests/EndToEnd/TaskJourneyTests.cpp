// The marketplace between a poster and a helper on two devices: a task
// posted with a photo, found by the helper, requested, accepted; and a task
// posted with a photo taken with the desktop's camera.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Camera/DesktopCamera.h"
#include "Platform/Images/ImageCodec.h"
#include "tests/Support/TestCamera.h"

#include "Platform/UI/View.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"

#include <chrono>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Query = tundo::platform::ui::testing::Query;

// The "id" of the record in a JSON list that holds `text` (ids come first in
// the stand-in's records).
std::string idOfRecordWith(const std::string& json, const std::string& text) {
    const auto textAt = json.find(text);
    if (textAt == std::string::npos) return {};
    const auto at = json.rfind("\"id\":\"", textAt);
    if (at == std::string::npos) return {};
    return json.substr(at + 6, json.find('"', at + 6) - at - 6);
}

// An action of the shown alert or dialog by the first of its texts that is there.
bool chooseAction(ScreenDriver& ui, std::initializer_list<const char*> texts) {
    if (auto alert = ui.alert())
        for (const char* text : texts)
            for (const auto& action : alert->actions)
                if (action.text == text) return ui.chooseAlertAction(text);
    return false;
}

// The posting form opened and filled in for a task paid by the hour, then
// its photos' source dialog.
void fillTaskFormAndAddAPhoto(Device& d, const std::string& title, const std::string& maxSpend) {
    d.open(Route::createTask(""));
    d.waitFor(withKey("task.create.field.title"));
    d.ui.replaceText(withKey("task.create.field.title"), title);
    d.ui.replaceText(withKey("task.create.field.area"), "Downtown");
    d.ui.replaceText(withKey("task_edit.hourly_rate"), "30");
    d.ui.replaceText(withKey("task_edit.max_spend"), maxSpend);
    d.ui.scrollTo(withIdentifier("task.create.photos.add_button"));
    d.ui.tap(withIdentifier("task.create.photos.add_button"));
}

// Once the photo is in: the task posted, the form gone.
void postTheForm(Device& d) {
    d.waitFor(withText("1/5"), 10s);
    d.ui.waitUntilIdle();
    d.ui.scrollTo(withKey("task.create.submit.post"));
    d.ui.tap(withKey("task.create.submit.post"));
    d.ui.waitUntil([&] { return !d.visible(withKey("task.create.field.title")); }, 5s, "the form to close");
    d.ui.waitUntilIdle();
}

TEST_F(Journey, ATaskPostedWithAPhotoIsFoundRequestedAndAcceptedByTheTwoSides) {
    Device hector(server().baseURL());
    logInToHome("paula@tundo.test", "poster-pass-1");
    hector.logInToHome("hector@tundo.test", "helper-pass-1");
    const auto paula = *storedCookie();

    // A photo from Paula's library: a JPEG.
    const auto picture = app.call("GET", "/uploads/sample-fence.jpg");
    ASSERT_EQ(picture.status, 200);
    ASSERT_GE(picture.body.size(), 3u);
    ASSERT_EQ(picture.body.substr(0, 3), "\xFF\xD8\xFF");
    platform::ui::PhotoPickerItem photo;
    photo.itemIdentifier = "fence";
    photo.data = std::make_shared<const std::vector<std::uint8_t>>(picture.body.begin(), picture.body.end());

    // Paula posts the task, paid by the hour, with the photo.
    fillTaskFormAndAddAPhoto(*this, "Paint the garden fence", "90");
    ASSERT_TRUE(chooseAction(ui, {"Choose from library", "task.create.photo_source.library"})) << ui.dump();
    ui.pickPhotos({photo});
    postTheForm(*this);

    const auto mine = app.call("GET", "/api/tasks/mine", "", paula);
    ASSERT_NE(mine.body.find("Paint the garden fence"), std::string::npos) << mine.body;
    const std::string taskId = idOfRecordWith(mine.body, "Paint the garden fence");
    ASSERT_FALSE(taskId.empty()) << mine.body;
    EXPECT_NE(mine.body.find("/uploads/"), std::string::npos) << "the photo was not kept: " << mine.body;

    // It is in her tasks.
    open(Route::myTasks());
    waitFor(withText("Paint the garden fence"));

    // Hector finds it by searching, and in the available list.
    hector.open(Route::search());
    hector.waitFor(withKey("task_search.placeholder"));
    hector.ui.typeText(withKey("task_search.placeholder"), "garden fence");
    hector.ui.submit();
    hector.waitFor(withText("Paint the garden fence"));
    hector.open(Route::tasks(2, std::nullopt));
    hector.waitFor(hector.onTop(withText("Paint the garden fence")));

    // He asks to do it; Paula is told at once.
    ui.waitUntilIdle();
    const int unread = int(*app.objects.notifications->unreadCount);
    hector.ui.tap(hector.onTop(withText("Paint the garden fence")));
    hector.waitFor(button("Request this task"));
    hector.ui.replaceText(withKey("task.message_optional"), "I have the brushes");
    hector.ui.replaceText(withKey("task.your_asking_amount"), "30");
    hector.ui.tap(hector.onTop(button("Request this task")));
    hector.waitFor(withText("Request sent"));
    ui.waitUntil([&] { return *app.objects.notifications->unreadCount == unread + 1; }, 3s, "Paula to be told of the request");
    ui.tap(onTop(bell()));
    waitFor(withText("Someone can help").inTopLayer());
    EXPECT_TRUE(visible(containingText("asked to do “Paint the garden fence”").inTopLayer()));
    ASSERT_TRUE(ui.dismissSheet());
    ui.waitUntil([&] { return ui.presentations().empty(); }, 3s, "the notification centre to close");
    ui.waitUntilIdle();

    // She accepts him from the task; both see the agreement.
    ui.tap(onTop(withText("Paint the garden fence")));
    waitFor(withText("Hector H."));
    ui.tap(onTop(button("Accept")));
    waitFor(withText("Agreement"));
    hector.open(Route::taskDetail(taskId));
    hector.waitFor(hector.onTop(withText("Agreement")));
    ui.waitUntilIdle();
    hector.ui.waitUntilIdle();

    const auto agreements = app.call("GET", "/api/agreements", "", paula);
    EXPECT_NE(agreements.body.find(taskId), std::string::npos) << agreements.body;
    EXPECT_NE(agreements.body.find("u_helper"), std::string::npos) << agreements.body;

    // She authorises a new card for the hours through the payment sheet, past
    // her saved ones: the declined test card says so and saves nothing, the
    // succeeding one is kept.
    const auto cardOnFile = [&] {
        return app.call("GET", "/api/tasks/" + taskId + "/detail", "", paula).body.find("\"pending_payment\"") == std::string::npos;
    };
    const auto authorise = [&](const std::string& number) {
        ui.waitUntilIdle();
        if (ui.alert()) ui.chooseAlertAction("OK");
        waitFor(button("Authorize card"));
        ui.tap(onTop(button("Authorize card")));
        waitFor(withIdentifier("payment_sheet.new_card"));
        ui.tap(withIdentifier("payment_sheet.new_card"));
        ui.replaceText(withKey("payment_sheet.card_number"), number);
        ui.replaceText(withKey("payment_sheet.expiry"), "12 / 30");
        ui.replaceText(withKey("payment_sheet.cvc"), "123");
        ui.tap(withKey("payment_sheet.save_card"));
    };
    authorise("4000 0000 0000 0002");
    waitFor(containingText("declined"), 5s);
    ui.waitUntilIdle();
    EXPECT_FALSE(cardOnFile());
    if (visible(withKey("payment_sheet.cancel"))) ui.tap(withKey("payment_sheet.cancel"));
    authorise("4242 4242 4242 4242");
    ui.waitUntil(cardOnFile, 5s, "the card to be authorised");
    ui.waitUntilIdle();
}

} // namespace

TEST_F(Journey, ATaskIsPostedWithAPhotoTakenWithTheDesktopsCamera) {
    TestCamera camera;
    ASSERT_EQ(camera.failure(), "");
    struct Restore {
        ~Restore() { platform::Camera::reset(); }
    } restore;
    platform::Camera::setSystem(platform::DesktopCamera::system({.portalBus = "off"}));
    ui.waitUntil([] { return platform::Camera::isSourceAvailable(); }, 10s, "the camera to be found");
    logInToHome("paula@tundo.test", "poster-pass-1");
    const auto paula = *storedCookie();

    fillTaskFormAndAddAPhoto(*this, "Fix the squeaky gate", "60");
    ASSERT_TRUE(chooseAction(ui, {"Take photo", "task.create.photo_source.camera"})) << ui.dump();
    // The preview, then the still, then it is used.
    waitFor(withLabel("Camera preview"), 15s);
    ui.tap(withLabel("Take Photo"));
    waitFor(withLabel("Photo taken"));
    ui.tap(withText("Use Photo"));
    postTheForm(*this);

    const auto mine = app.call("GET", "/api/tasks/mine", "", paula);
    const std::string taskId = idOfRecordWith(mine.body, "Fix the squeaky gate");
    ASSERT_FALSE(taskId.empty()) << mine.body;
    const auto task = app.call("GET", "/api/tasks/" + taskId, "", paula);
    const auto upload = task.body.find("/uploads/");
    ASSERT_NE(upload, std::string::npos) << "the photo was not kept: " << task.body;
    const std::string path = task.body.substr(upload, task.body.find('"', upload) - upload);
    const auto photo = app.call("GET", path);
    ASSERT_EQ(photo.status, 200) << path;
    // The camera's picture, whole, as a JPEG.
    ASSERT_EQ(photo.body.substr(0, 3), "\xFF\xD8\xFF");
    auto decoded = platform::decodeImage(reinterpret_cast<const std::uint8_t*>(photo.body.data()), photo.body.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 640);
    EXPECT_EQ(decoded->height, 480);
}
