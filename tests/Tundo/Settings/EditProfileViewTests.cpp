// Profile editing: the loaded fields, the update body, the required names,
// the photo and the discard check.

#include "Tundo/Settings/EditProfileView.h"

#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* mePath = "/api/users/me";
constexpr const char* profilePath = "/api/users/me/profile";

std::unique_ptr<ScreenDriver> showEditor(AppHarness& app, const std::string& user) {
    app.signIn();
    app.server->onData("GET", mePath, R"({"user": )" + user + "}");
    app.navigationPath->push(Route::editProfile());
    auto ui = app.showInStack(Text("Root").navigationDestination<Route>([](const Route&) { return View(EditProfileView{}); }),
                              {390, 5000});
    ui->settle();
    return ui;
}

} // namespace

TEST(EditProfileView, AvatarInitials) {
    EXPECT_EQ(EditProfileView::avatarInitials("ada", " lovelace"), "AL");
    EXPECT_EQ(EditProfileView::avatarInitials("ada", ""), "A");
    EXPECT_EQ(EditProfileView::avatarInitials(" ", ""), "");
}

TEST(EditProfileView, SavesTrimmedNamesAndLeavesBlankFieldsOut) {
    AppHarness app;
    auto ui = showEditor(app, R"({"first_name": "Mia", "last_name": "Chen", "bio": "Gardener", "city": "Halifax",
                                  "username": "mia", "email": "mia@example.com", "preferred_currency": "XYZ"})");
    EXPECT_EQ(ui->find(withKey("profile.edit.first_name")).value(), "Mia");
    EXPECT_TRUE(ui->exists(withText("@mia")));
    EXPECT_TRUE(ui->exists(withText("mia@example.com")));
    ui->replaceText(withKey("profile.edit.first_name"), " Mia ");
    ui->replaceText(withKey("profile.edit.bio"), "   ");
    app.server->onData("POST", profilePath, R"({"user": {}})");
    ui->tap(withText("Save"));
    ui->settle();
    EXPECT_EQ(app.server->last("POST", profilePath).body,
              R"({"first_name":"Mia","last_name":"Chen","city":"Halifax","preferred_currency":"XYZ"})");
    EXPECT_TRUE(app.navigationPath->path->empty());
}

TEST(EditProfileView, BlankNamesAreReportedAndNothingIsSent) {
    AppHarness app;
    auto ui = showEditor(app, R"({"last_name": "Chen"})");
    ui->typeText(withKey("profile.edit.first_name"), "   ");
    ui->tap(withText("Save"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("First and last name are required.")));
    EXPECT_EQ(app.server->count("POST", profilePath), 0);

    app.server->onError("POST", profilePath, 400, "invalid", "Phone is not valid", 1);
    ui->replaceText(withKey("profile.edit.first_name"), "Mia");
    ui->tap(withText("Save"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Phone is not valid")));
    EXPECT_EQ(app.navigationPath->path->size(), 1u);
    EXPECT_EQ(app.server->last("POST", profilePath).body, R"({"first_name":"Mia","last_name":"Chen","preferred_currency":"CAD"})");
}

TEST(EditProfileView, BackAsksBeforeDroppingEditsAndRestoringTheTextLeavesNone) {
    AppHarness app;
    auto ui = showEditor(app, R"({"first_name": "Mia", "last_name": "Chen"})");
    ui->typeText(withKey("profile.edit.city"), "X");
    ui->tap(withLabel("Back"));
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Discard changes?");
    ui->chooseAlertAction("Cancel");
    EXPECT_EQ(app.navigationPath->path->size(), 1u);
    ui->clearText(withKey("profile.edit.city"));
    ui->tap(withLabel("Back"));
    EXPECT_FALSE(ui->alert());
    EXPECT_TRUE(app.navigationPath->path->empty());
}

TEST(EditProfileView, APickedPhotoIsUploadedAsIsThenTheAddressIsRefreshed) {
    AppHarness app;
    auto ui = showEditor(app, R"({"first_name": "Mia", "last_name": "Chen"})");
    EXPECT_TRUE(ui->exists(withLabel("No profile photo set")));
    EXPECT_FALSE(ui->exists(withText("Remove photo")));
    app.server->onData("POST", "/api/users/me/photo", "{}");
    app.server->onData("GET", mePath, R"({"user": {"photo_url": "https://cdn.tundo.test/a.jpg"}})");
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'});
    ui->pickPhotos({PhotoPickerItem{"item-1", bytes, "public.png"}});
    ui->settle();
    const auto& upload = app.server->last("POST", "/api/users/me/photo");
    ASSERT_TRUE(upload.body);
    EXPECT_NE(upload.body->find(R"(name="photo"; filename="avatar.jpg")"), std::string::npos);
    EXPECT_NE(upload.body->find("image/jpeg"), std::string::npos);
    EXPECT_TRUE(ui->exists(withLabel("Current profile photo")));
    EXPECT_EQ(ui->find(withKey("profile.edit.first_name")).value(), "Mia");

    app.server->onData("DELETE", "/api/users/me/photo", "{}");
    ui->tap(withText("Remove photo"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withLabel("No profile photo set")));
}
