// Task photos and category suggestions on the posting screen.

#include "tests/Tundo/TaskPosting/CreateTaskFixture.h"

#include "Platform/Camera/Camera.h"
#include "Platform/Images/ImageCodec.h"
#include "Platform/UI/Localization.h"
#include "tests/Platform/Support/ScriptedCamera.h"
#include "tests/Tundo/Support/ChooserHome.h"
#include "tests/Tundo/Support/TestImages.h"

#include <filesystem>
#include <fstream>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// Queued answers and recorded requests are both looked up under this path, so it must match the
// route the screen posts to.
constexpr const char* uploadPath = "/api/tasks/upload-photo";

// Builds one library selection. Passing nullopt leaves `data` at its default, which stands for a
// picked item that yields no bytes.
PhotoPickerItem item(const std::string& id, std::optional<std::string> bytes) {
    PhotoPickerItem i;
    i.itemIdentifier = id;
    if (bytes) i.data = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
    return i;
}

// Each test queues server answers if their content matters, opens the screen, picks a source with
// chooseSource() and then feeds photos in through the library, a file import or a camera. The
// outcome is read in two places: what the server recorded, through uploads(), and the "n/5"
// counter or error text on the form.
class CreateTaskPhotosTest : public CreateTaskFixture {
public:
    // The process id keeps test processes running side by side out of each other's files. Within
    // one process every test gets the same path, so TearDown must empty it before the next test
    // writes there.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tundo-photos-" + std::to_string(::getpid()));

    void SetUp() override {
        CreateTaskFixture::SetUp();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Creates a file of exactly `size` bytes; binary mode prevents newline translation. The stream
    // is a temporary that closes at the end of its statement, so the bytes are on disk before the
    // path is returned. The content is no real image, so these tests can depend only on name and
    // size.
    std::string file(const std::string& name, std::size_t size) {
        auto path = dir / name;
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path.string();
    }
    // The server answers p1, p2, ... in turn.
    void numberedAnswers(int count) {
        // The answer registered last is used first, and each serves one request, so the loop
        // counts down. With count 2 it registers p2, then p1, and the uploads receive p1, then p2.
        for (int i = count; i >= 1; --i)
            app.server->onData("POST", uploadPath, R"({"photo_url": "https://cdn.test/p)" + std::to_string(i) + R"(.jpg"})", 1);
    }
    void chooseSource(const std::string& action) {
        tapKey("task.create.photos.add");
        ui->chooseAlertAction(action);
    }
    // Returns a new vector on each call, in the order the requests arrived. Keep it in a local
    // when holding references into it.
    std::vector<RecordedRequest> uploads() { return app.server->requestsTo("POST", uploadPath); }
    // Searches the raw multipart text for the file name and the part type. The two searches are
    // independent, which is enough while a request carries one photo. A request without a body
    // gives false.
    bool sentAs(const RecordedRequest& r, const std::string& filename, const std::string& type) {
        return r.body && r.body->find("filename=\"" + filename + "\"") != std::string::npos &&
               r.body->find("Content-Type: " + type) != std::string::npos;
    }
    // Looks the button up again on each call, so isEnabled() reflects the current form and not an
    // earlier state.
    Element addButton() { return ui->find(withIdentifier("task.create.photos.add_button")); }
};

} // namespace

TEST_F(CreateTaskPhotosTest, LibraryPhotosUploadInOrderAsJpegAndGoWithTheTask) {
    numberedAnswers(2);
    show();
    chooseSource("task.create.photo_source.library");
    // The middle item has no bytes. It must be passed over without ending the batch, so three
    // picks give two uploads and the counter reads 2/5.
    ui->pickPhotos({item("a", "HEIC-bytes"), item("empty", std::nullopt), item("b", "more")});
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].body->find("HEIC-bytes"), std::string::npos);
    // A library pick supplies an identifier but no file name, so the upload gets a generated name
    // starting with "task-" and ending in ".jpg".
    EXPECT_NE(sent[0].body->find("name=\"photo\"; filename=\"task-"), std::string::npos);
    EXPECT_NE(sent[0].body->find(".jpg\""), std::string::npos);
    EXPECT_NE(sent[0].body->find("Content-Type: image/jpeg"), std::string::npos);
    EXPECT_TRUE(shows("2/5"));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    fillValidForm();
    post();
    // Matching the whole array pins the order as well as the contents: the URLs go into the task
    // in the order the photos were picked.
    EXPECT_NE(taskBody().find(R"("photos":["https://cdn.test/p1.jpg","https://cdn.test/p2.jpg"])"), std::string::npos) << taskBody();
}

TEST_F(CreateTaskPhotosTest, AFailedUploadDoesNotStopTheRestOfTheSelection) {
    // Registered first, so used second: the 413 below meets photo "a" and this answer meets photo
    // "b". Both are sent, one is kept, and the counter reads 1/5.
    app.server->onData("POST", uploadPath, R"({"photo_url": "https://cdn.test/p2.jpg"})", 1);
    app.server->onError("POST", uploadPath, 413, "too_large", "Image rejected", 1);
    show();
    chooseSource("task.create.photo_source.library");
    ui->pickPhotos({item("a", "1"), item("b", "2")});
    EXPECT_EQ(uploads().size(), 2u);
    EXPECT_TRUE(shows("Image rejected"));
    EXPECT_TRUE(shows("1/5"));
    // A failure must also end the uploading state, or the user could not add a replacement.
    EXPECT_TRUE(addButton().isEnabled());
}

TEST_F(CreateTaskPhotosTest, FilesKeepTheirNamesAndAreTypedByExtension) {
    show();
    chooseSource("task.create.photo_source.file");
    // No numbered answers are queued, because only the requests matter here. The three names cover
    // an upper-case known extension, an extension that is not mapped, and none at all; the last
    // two fall back to image/jpeg.
    ui->importFiles({file("Photo.PNG", 10), file("scan.tiff", 10), file("picture", 10)});
    auto sent = uploads();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sentAs(sent[0], "Photo.PNG", "image/png"));
    EXPECT_TRUE(sentAs(sent[1], "scan.tiff", "image/jpeg"));
    EXPECT_TRUE(sentAs(sent[2], "picture", "image/jpeg"));
}

TEST_F(CreateTaskPhotosTest, FiveMebibytesIsTheLargestPhoto) {
    show();
    chooseSource("task.create.photo_source.file");
    // The limit is inclusive: 5 * 1024 * 1024 = 5242880 bytes is sent, and one byte more is
    // refused with the message and never reaches the server.
    ui->importFiles({file("exact.jpg", 5242880), file("over.jpg", 5242881)});
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_TRUE(shows("Photo must be under 5MB."));
}

TEST_F(CreateTaskPhotosTest, AtMostFivePhotos) {
    numberedAnswers(5);
    show();
    chooseSource("task.create.photo_source.file");
    ui->importFiles({file("1.jpg", 1), file("2.jpg", 1), file("3.jpg", 1)});
    chooseSource("task.create.photo_source.file");
    // Three photos are already held, so of these four only 4.jpg and 5.jpg fit. The other two are
    // dropped before any request and raise the message.
    ui->importFiles({file("4.jpg", 1), file("5.jpg", 1), file("6.jpg", 1), file("7.jpg", 1)});
    EXPECT_EQ(uploads().size(), 5u);
    EXPECT_TRUE(shows("Maximum 5 photos allowed."));
    EXPECT_TRUE(shows("5/5"));
    EXPECT_FALSE(addButton().isEnabled());
}

// In the window both sources open our chooser: a picture from disk goes up
// as the Part's naming says; one over the limit is refused in the chooser,
// and cancelling sends nothing.
TEST_F(CreateTaskPhotosTest, InTheWindowPhotosComeFromDiskThroughTheChooser) {
    ChooserHome home;
    home.picture("Garden.JPG");
    // One byte over the limit, the smallest size the chooser has to refuse.
    home.picture("huge.jpg", 5242881);
    numberedAnswers(2);
    show();
    chooseSource("task.create.photo_source.file");
    ASSERT_TRUE(ui->exists(withText("Choose Photos")));
    ui->tap(withIdentifier("files.entry.huge.jpg"));
    // Both figures read 5.0 MB because 5242881 bytes is about 5.000001 MB and the text keeps one
    // decimal.
    EXPECT_TRUE(ui->exists(containingText("\u201Chuge.jpg\u201D is too large (5.0 MB). The limit is 5.0 MB.")));
    // The refusal leaves the chooser open, so another picture can be chosen without starting over.
    ui->tap(withIdentifier("files.entry.Garden.JPG"));
    ui->tap(withIdentifier("files.choose"));
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_TRUE(sentAs(uploads()[0], "Garden.JPG", "image/jpeg"));
    EXPECT_TRUE(shows("1/5"));

    chooseSource("task.create.photo_source.library");
    ui->tap(withIdentifier("files.cancel"));
    EXPECT_EQ(uploads().size(), 1u);
    // The same picture is sent again through the library source. It now goes out under a generated
    // "task-" name, where the file source kept "Garden.JPG": the source decides the naming, even
    // though both open the same chooser.
    chooseSource("task.create.photo_source.library");
    ui->tap(withIdentifier("files.entry.Garden.JPG"));
    ui->tap(withIdentifier("files.choose"));
    ASSERT_EQ(uploads().size(), 2u);
    EXPECT_NE(uploads()[1].body->find("filename=\"task-"), std::string::npos);
    EXPECT_TRUE(shows("2/5"));
}

// Each uploaded photo is drawn as a thumbnail from the address the server gave.
TEST_F(CreateTaskPhotosTest, AnUploadedPhotoIsDrawnFromItsAddress) {
    numberedAnswers(2);
    // One landscape and one portrait picture, so the thumbnail size check below covers both
    // orientations.
    app.server->on("GET", "https://cdn.test/p1.jpg", 200, pngImage(400, 300));
    app.server->on("GET", "https://cdn.test/p2.jpg", 200, pngImage(300, 400));
    show();
    chooseSource("task.create.photo_source.file");
    ui->importFiles({file("1.jpg", 1)});
    chooseSource("task.create.photo_source.file");
    ui->importFiles({file("2.jpg", 1)});
    // Lets the picture downloads finish; the draw list is only useful once the bitmaps have
    // arrived.
    ui->settle();
    // Exact equality also proves that each address is fetched once, although adding the second
    // photo redraws the first.
    EXPECT_EQ(pictureRequests(*app.server), (std::vector<std::string>{"https://cdn.test/p1.jpg", "https://cdn.test/p2.jpg"}));
    std::vector<Rect> drawn;
    // Other image kinds are filtered out, so only the two downloaded pictures are counted.
    for (const DrawCommand& d : ui->drawList())
        if (d.kind == DrawCommand::Kind::image && d.imageKind == DrawCommand::ImageKind::bitmap) drawn.push_back(d.rect);
    ASSERT_EQ(drawn.size(), 2u);
    // The shorter side is tested, so a thumbnail squeezed in one direction fails too.
    for (const Rect& r : drawn) EXPECT_GE(std::min(r.width, r.height), 80) << describe(r);
}

TEST_F(CreateTaskPhotosTest, WithFourPhotosTheLibraryAllowsOneMore) {
    numberedAnswers(5);
    show();
    chooseSource("task.create.photo_source.file");
    ui->importFiles({file("1.jpg", 1), file("2.jpg", 1), file("3.jpg", 1), file("4.jpg", 1)});
    EXPECT_TRUE(addButton().isEnabled());
    chooseSource("task.create.photo_source.library");
    // Four are held, so only "a" is uploaded. Unlike the file import, picking too many from the
    // library shows no limit message.
    ui->pickPhotos({item("a", "1"), item("b", "2"), item("c", "3")});
    EXPECT_EQ(uploads().size(), 5u);
    EXPECT_FALSE(shows("Maximum 5 photos allowed."));
}

TEST_F(CreateTaskPhotosTest, RemovingAPhotoRemovesEveryEqualEntry) {
    show();
    chooseSource("task.create.photo_source.file");
    ui->importFiles({file("1.jpg", 1), file("2.jpg", 1)});  // the server answers one URL twice
    EXPECT_TRUE(shows("2/5"));
    // Photos are told apart by URL alone. Both entries hold the same one, so a single tap takes
    // the counter from 2/5 to 0/5, while the two uploads already made stay on record.
    ui->tap(withLabel("task.create.a11y.remove_photo").first());
    EXPECT_TRUE(shows("0/5"));
    EXPECT_EQ(uploads().size(), 2u);
}

TEST_F(CreateTaskPhotosTest, AnUnreadableFileOrAFailedImportShowsItsText) {
    show();
    chooseSource("task.create.photo_source.file");
    // The path is never created, so reading it fails. The error must name the file, and nothing
    // may be sent.
    ui->importFiles({(dir / "missing.jpg").string()});
    EXPECT_TRUE(ui->exists(containingText("missing.jpg")));
    EXPECT_TRUE(uploads().empty());
}

TEST_F(CreateTaskPhotosTest, WithoutACameraTheDialogOffersLibraryAndFiles) {
    show();
    tapKey("task.create.photos.add");
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    std::vector<std::string> actions;
    for (auto& a : dialog->actions) actions.push_back(a.text);
    // Comparing the whole list pins the order and shows that no camera entry is offered.
    EXPECT_EQ(actions, (std::vector<std::string>{"task.create.photo_source.library", "task.create.photo_source.file", "Cancel"}));
}

TEST_F(CreateTaskPhotosTest, ACameraPhotoIsEncodedAndUploaded) {
    // Keeps the callbacks the screen hands to the picker, so the test can cancel or deliver a
    // picture at a moment it chooses.
    struct Shot {
        std::function<void(const Bitmap&)> onImage;
        std::function<void()> onCancel;
    };
    // The camera's lambdas are copied along with it. Shared pointers let the test and those copies
    // work on the same callbacks, flag and recorded quality.
    auto shot = std::make_shared<Shot>();
    auto encodable = std::make_shared<bool>(true);
    auto quality = std::make_shared<double>(0);
    TaskPhotoCamera camera;
    camera.isAvailable = [] { return true; };
    // Runs when the picker is shown and overwrites the stored callbacks, so the test must reopen
    // the picker before firing them again.
    camera.picker = [shot](TaskPhotoCamera::OnImage onImage, std::function<void()> onCancel) {
        shot->onImage = onImage;
        shot->onCancel = onCancel;
        return Text("Viewfinder");
    };
    camera.jpegData = [encodable, quality](const Bitmap&, double q) -> std::optional<std::string> {
        *quality = q;
        if (!*encodable) return std::nullopt;
        return std::string("JPEG-bytes");
    };
    // prepare() and open() are called separately here, because the camera has to be in the
    // environment before the screen is opened.
    prepare();
    ui->environment<TaskPhotoCameraKey>(camera);
    open();
    chooseSource("task.create.photo_source.camera");
    ASSERT_TRUE(shows("Viewfinder"));
    shot->onCancel();
    ui->settle();
    EXPECT_FALSE(shows("Viewfinder"));

    chooseSource("task.create.photo_source.camera");
    *encodable = false;
    // With `encodable` false the encoder returns nullopt. The picture is dropped without an
    // upload, and it is not reported as a size problem.
    shot->onImage(Bitmap{});
    ui->settle();
    EXPECT_TRUE(uploads().empty());
    EXPECT_FALSE(ui->exists(withKey("task.create.error_photo_size")));

    chooseSource("task.create.photo_source.camera");
    *encodable = true;
    shot->onImage(Bitmap{});
    ui->settle();
    EXPECT_FALSE(shows("Viewfinder"));
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_NE(uploads()[0].body->find("JPEG-bytes"), std::string::npos);
    EXPECT_NE(uploads()[0].body->find("filename=\"task-"), std::string::npos);
    // Starts at 0, so 0.9 can only come from the screen's own call to the encoder.
    EXPECT_EQ(*quality, 0.9);
    EXPECT_TRUE(shows("1/5"));
}

TEST_F(CreateTaskPhotosTest, TheDefaultCameraIsThePlatformsThroughTheSharedPickerAndSendsAJPEG) {
    // The platform camera is global state. The destructor resets it even when an ASSERT leaves the
    // test early.
    struct Restore {
        ~Restore() { platform::Camera::reset(); }
    } restore;
    ScriptedCamera camera;
    // The colour arguments 0, 0, 255 come out as red in the decoded picture below, so they are
    // given blue first.
    camera.script->picture = rawFrame(64, 48, 0, 0, 255);
    camera.install();
    show();
    chooseSource("task.create.photo_source.camera");
    ASSERT_TRUE(ui->exists(withLabel("Take Photo")));
    // The top layer is the picker; limiting the search to it avoids a Cancel elsewhere on the
    // screen.
    ui->tap(withText("Cancel").inTopLayer());
    EXPECT_FALSE(ui->exists(withLabel("Take Photo")));
    EXPECT_TRUE(uploads().empty());

    chooseSource("task.create.photo_source.camera");
    ui->tap(withLabel("Take Photo"));
    // Retake discards the first shot and returns to the shutter, so two shots still give one
    // upload.
    ui->tap(withText("Retake"));
    ui->tap(withLabel("Take Photo"));
    ui->tap(withText("Use Photo"));
    EXPECT_FALSE(ui->exists(withLabel("Take Photo")));
    EXPECT_EQ(camera.script->openNow, 0);
    ASSERT_EQ(uploads().size(), 1u);
    const std::string body = *uploads()[0].body;  // a copy: uploads() is a fresh vector
    EXPECT_NE(body.find("filename=\"task-"), std::string::npos);
    EXPECT_NE(body.find("Content-Type: image/jpeg"), std::string::npos);
    // The camera's pixels encoded at full size: a red JPEG of 64 by 48.
    const auto start = body.find("\xFF\xD8\xFF");
    // A JPEG begins with FF D8 FF and ends with FF D9, which lets the picture be cut out of the
    // multipart text without parsing it.
    ASSERT_NE(start, std::string::npos);
    const auto end = body.find("\xFF\xD9", start);
    ASSERT_NE(end, std::string::npos);
    // `end` points at the first byte of the closing marker, so 2 is added to keep both of its
    // bytes.
    const std::string jpeg = body.substr(start, end + 2 - start);
    auto decoded = platform::decodeImage(reinterpret_cast<const std::uint8_t*>(jpeg.data()), jpeg.size());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 64);
    EXPECT_EQ(decoded->height, 48);
    // JPEG is lossy, so the first pixel is checked for nearly full red and nearly no green, not
    // for exact values.
    EXPECT_GT(decoded->rgba[0], 240);
    EXPECT_LT(decoded->rgba[1], 15);
}

// ---- categories -------------------------------------------------------------------

namespace {

class CreateTaskCategoryTest : public CreateTaskFixture {
public:
    std::vector<RecordedRequest> suggests() { return app.server->requestsTo("POST", "/api/categories/suggest"); }
};

} // namespace

TEST_F(CreateTaskCategoryTest, ThreeCharactersAreNeededAndTypingIsDebounced) {
    show();
    // Four characters are typed, but only two remain after trimming, so even a full second brings
    // no request.
    type("task.create.field.title", " ab ");
    ui->advance(1s);
    EXPECT_TRUE(suggests().empty());
    type("task.create.field.title", "abc");
    ui->advance(200ms);
    // Typing restarts the 400 ms wait. The next check comes 599 ms after "abc" but only 399 ms
    // after "abcd"; one more millisecond sends a single request with the newer title.
    type("task.create.field.title", "abcd");
    ui->advance(399ms);
    EXPECT_TRUE(suggests().empty());
    ui->advance(1ms);
    ASSERT_EQ(suggests().size(), 1u);
    // The values travel as query parameters, and the check after this one requires the body to be
    // absent or empty.
    EXPECT_EQ(suggests()[0].query, (std::map<std::string, std::string>{{"title", "abcd"}, {"description", ""}, {"limit", "5"}}));
    EXPECT_FALSE(suggests()[0].body && !suggests()[0].body->empty());
}

TEST_F(CreateTaskCategoryTest, SuggestionsAreTrimmedAndTappingOneChoosesIt) {
    // The list mixes usable names with a padded one, an empty one and an entry without a name,
    // none of which may spoil the rest.
    app.server->onData("POST", "/api/categories/suggest",
                       R"({"suggestions": [{"name": "  Cleaning "}, {"name": ""}, {}, {"name": "Moving"}, {"name": "home_repairs"}]})");
    show();
    ui->setViewport({390, 3000});
    type("task.create.field.title", "Tidy the garage");
    ui->advance(400ms);
    EXPECT_TRUE(ui->exists(withKey("task_create.suggested_categories")));
    EXPECT_TRUE(shows("Cleaning"));
    // The name can also appear outside the suggestions, so the search is narrowed to text inside a
    // button.
    ui->tap(withText("Moving").inside(ofKind(ViewKind::button)));
    EXPECT_EQ(pickerValue("expenses.category"), "Moving");
    ui->tap(withText("home_repairs"));
    // "home_repairs" is not a value the picker can show, so it reads empty. The choice is still
    // held, as the posted body proves further down.
    EXPECT_EQ(pickerValue("expenses.category"), "");
    type("task.create.field.area", "Downtown");
    toggle("task_edit.pay_hourly_title");
    // Zero is a readable amount and passes the budget check, so the task can be posted.
    type("task_create.budget_min_short", "0");
    post();
    EXPECT_NE(taskBody().find(R"("category":"home_repairs")"), std::string::npos) << taskBody();
}

TEST_F(CreateTaskCategoryTest, ALateAnswerForAnOlderTitleIsDropped) {
    app.server->onData("POST", "/api/categories/suggest", R"({"suggestions": [{"name": "Cleaning"}]})");
    // The request still goes out, but its answer is kept back until release(), by which time the
    // title has changed.
    app.server->hold("POST", "/api/categories/suggest");
    show();
    type("task.create.field.title", "Tidy");
    ui->advance(400ms);
    type("task.create.field.title", "Ti");  // clears and cancels
    app.server->release("POST", "/api/categories/suggest");
    ui->settle();
    EXPECT_FALSE(ui->exists(withKey("task_create.suggested_categories")));
}

TEST_F(CreateTaskCategoryTest, AFailedRequestKeepsThePreviousSuggestions) {
    app.server->onData("POST", "/api/categories/suggest", R"({"suggestions": [{"name": "Cleaning"}]})");
    show();
    type("task.create.field.title", "Tidy");
    ui->advance(400ms);
    // Takes over from the answer above, so the second request fails. The list from "Tidy" must
    // stay, and the error text must not appear.
    app.server->onError("POST", "/api/categories/suggest", 500, "server_error", "Down");
    type("task.create.field.title", "Tidy up");
    ui->advance(400ms);
    EXPECT_TRUE(ui->exists(withKey("task_create.suggested_categories")));
    EXPECT_FALSE(shows("Down"));
}

TEST(CreateTaskCategoryNames, LocalisedThroughTheCategoryTable) {
    auto& localizer = Localizer::shared();
    // The lookup key is "category_" plus the trimmed, lower-cased name with spaces as underscores:
    // " HOME REPAIRS " becomes "category_home_repairs".
    localizer.setTable("en", {{"category_yard_work", "Garden & yard"}, {"category_home_repairs", "Repairs"}});
    EXPECT_EQ(CreateTaskView::localizedCategory("Yard Work"), "Garden & yard");
    EXPECT_EQ(CreateTaskView::localizedCategory(" HOME REPAIRS "), "Repairs");
    EXPECT_EQ(CreateTaskView::localizedCategory("Gardening"), "Gardening");
    EXPECT_EQ(CreateTaskView::localizedCategory("Moving"), "Moving");  // no entry: the name itself
    // The localizer is shared by the whole process, so the table is emptied again for the tests
    // that look for bare keys.
    localizer.setTable("en", {});
}

TEST_F(CreateTaskCategoryTest, ThePreferredCurrencyIsAPresetOnly) {
    struct Case {
        const char* preferred;
        const char* shown;
    };
    // The code is compared with case: "usd" is not taken for "USD" and falls back to CAD, as does
    // "GBP".
    for (const Case& c : {Case{"USD", "USD"}, Case{"usd", "CAD"}, Case{"GBP", "CAD"}}) {
        user(std::string(R"({"id": "u1", "preferred_currency": ")") + c.preferred + "\"}");
        show();
        EXPECT_EQ(pickerValue("direct_invoice.currency"), c.shown) << c.preferred;
    }
}
