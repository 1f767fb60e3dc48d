/*
 * Checks the file chooser from its plain functions up to whole screens, against a throwaway home
 * folder filled with small files. The first tests call FileChooser directly for listing, refusals
 * and saving; the later ones tap through the chooser views with a ScreenDriver, and then through
 * the picker, importer and save panel that open either the desktop's dialog or ours. The current
 * folders, the standard defaults, the desktop dialog hook and the in-window switch are shared
 * beyond a single test, so the fixture sets up the first two before each test and resets all four
 * after it. Screens are built only once the state they depend on is in place.
 */
#include "Platform/Files/DesktopFileDialog.h"
#include "Platform/Files/FileChooserView.h"
#include "Platform/Images/ImageCodec.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Preferences/UserFolders.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace tundo::platform::files {
namespace {

namespace fs = std::filesystem;
using namespace ui;
using namespace ui::testing;

// Thirteen bytes: a four-byte JPEG signature and nine of filler. That is enough to pass the
// chooser's picture check, though no decoder can draw it; the thumbnail test depends on both. The
// size tests pad from this length.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "jpeg body";
// The PNG counterpart: the eight-byte signature is real, the rest is filler.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n", 8) + "png body";

// A home folder of its own, with Pictures and a few files.
class ChooserFolders : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side apart. Tests within one process
    // reuse the same path, so it is emptied first: the listing tests compare exact names, and a
    // leftover file would fail them.
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("tundo-files-" + std::to_string(::getpid()));
        fs::remove_all(home_);
        fs::create_directories(home_ / "Pictures" / "Trip");
        fs::create_directories(home_ / "Downloads");
        // From here on the chooser's idea of home, Pictures and Downloads points into the
        // temporary folder, so no test reads or writes the real ones.
        UserFolders::setCurrent(UserFolders::under(home_));
        // The last folder a chooser was left in is kept there.
        UserDefaults::setStandard(std::make_shared<UserDefaults>());
        // Each file has a part to play. Cat.PNG tries an upper-case extension and the sort order,
        // notes.txt falls to the picture filter, fake.jpg has a picture's name without its
        // content, .hidden.jpg must not be listed, and hill.jpg gives the subfolder something to
        // choose.
        write("Pictures/beach.jpg", kJpeg);
        write("Pictures/Cat.PNG", kPng);
        write("Pictures/notes.txt", "text");
        write("Pictures/fake.jpg", "not a picture at all");
        write("Pictures/.hidden.jpg", kJpeg);
        write("Pictures/Trip/hill.jpg", kJpeg);
    }
    // Runs after a failed ASSERT too, so the next test starts from the same state. Clearing the
    // dialog hook matters most: the hook set below refers to local variables of its test, which
    // are gone by now.
    void TearDown() override {
        setDesktopFileDialog({});
        setChooserInWindow(false);
        UserDefaults::setStandard(nullptr);
        UserFolders::setCurrent(std::nullopt);
        // A file with mode 0, such as locked.jpg, goes as well: deleting needs write permission on
        // the folder, not on the file.
        fs::remove_all(home_);
    }
    // The stream is a temporary, closed at the end of its statement, so the bytes can be read back
    // as soon as this returns. The parent folder must exist already, as opening a file does not
    // create one. An existing file is replaced, which some tests use to change a file behind the
    // chooser's back.
    fs::path write(const std::string& relative, const std::string& bytes) {
        fs::path path = home_ / relative;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // A file that cannot be opened reads as an empty string, so compare with expected content that
    // is not empty.
    std::string readBack(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path home_;
};

TEST_F(ChooserFolders, ListsFoldersThenOfferedFilesAndOpensWherePicturesAre) {
    ChooserRequest pictures{.imagesOnly = true};
    // The fresh defaults remember no last folder, so the request alone decides: pictures start in
    // Pictures, a save in Downloads.
    EXPECT_EQ(FileChooser::startFolder(pictures), home_ / "Pictures");
    EXPECT_EQ(FileChooser::startFolder(ChooserRequest{.mode = ChooserMode::save}), home_ / "Downloads");

    // Marks folders with a slash, so one comparison covers names, order and kind.
    auto names = [](const FolderListing& listing) {
        std::vector<std::string> out;
        for (const auto& e : listing.entries) out.push_back(e.name + (e.isFolder ? "/" : ""));
        return out;
    };
    // Folders come first, then files without regard to case: by byte value "Cat.PNG" would sort
    // before "beach.jpg". fake.jpg is listed because the listing does not check content; that
    // waits until the file is tapped or read.
    EXPECT_EQ(names(FileChooser::list(home_ / "Pictures", pictures)), (std::vector<std::string>{"Trip/", "beach.jpg", "Cat.PNG", "fake.jpg"}));
    EXPECT_EQ(names(FileChooser::list(home_ / "Pictures", {})),
              (std::vector<std::string>{"Trip/", "beach.jpg", "Cat.PNG", "fake.jpg", "notes.txt"}));
    // A folder that cannot be listed comes back as an error in the listing, not as an exception.
    EXPECT_TRUE(FileChooser::list(home_ / "missing", {}).error);

    std::vector<std::string> places;
    for (const auto& p : FileChooser::places()) places.push_back(p.english);
    // Matches the folders the fixture made: the home itself, Downloads and Pictures.
    EXPECT_EQ(places, (std::vector<std::string>{"Home", "Downloads", "Pictures"}));
}

TEST_F(ChooserFolders, RefusesWhatCannotBeChosenWithAClearReason) {
    // The padding brings the totals to exactly 100 bytes (13 + 87) and 101 (13 + 88), one on each
    // side of the limit below. The limit itself is still allowed.
    write("Pictures/exact.jpg", kJpeg + std::string(100 - kJpeg.size(), 'x'));
    write("Pictures/over.jpg", kJpeg + std::string(101 - kJpeg.size(), 'x'));
    // Opening a FIFO for reading normally blocks until someone writes to it. Its kind has to be
    // recognised before such an open, or the chooser would hang on it.
    ASSERT_EQ(::mkfifo((home_ / "Pictures" / "pipe.jpg").c_str(), 0600), 0);
    write("Pictures/locked.jpg", kJpeg);
    ::chmod((home_ / "Pictures" / "locked.jpg").c_str(), 0);
    // Root reads a file whatever its mode bits say, so under root locked.jpg is expected to be
    // accepted.
    const bool root = ::geteuid() == 0;

    const ChooserRequest request{.imagesOnly = true, .maxBytes = 100};
    struct Case {
        const char* name;
        // Empty when the file is accepted, otherwise the exact sentence shown to the person.
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"beach.jpg", std::nullopt},
        {"exact.jpg", std::nullopt},
        {"over.jpg", "\u201Cover.jpg\u201D is too large (101 bytes). The limit is 100 bytes."},
        {"fake.jpg", "\u201C" "fake.jpg\u201D isn\u2019t a picture (JPEG, PNG, GIF, WebP, HEIC, TIFF or BMP)."},
        {"pipe.jpg", "\u201Cpipe.jpg\u201D isn\u2019t a file that can be chosen."},
        {"missing.jpg", "\u201Cmissing.jpg\u201D couldn\u2019t be read."},
        {"locked.jpg", root ? std::nullopt : std::optional<std::string>("\u201Clocked.jpg\u201D couldn\u2019t be read.")},
    };
    // refusal() and read() have to agree for each file: a file comes back exactly when there is no
    // refusal, and otherwise the error is the same sentence. The views rely on the first when a
    // file is tapped and must not get another verdict when it is handed over.
    for (const auto& c : cases) {
        const fs::path path = home_ / "Pictures" / c.name;
        EXPECT_EQ(FileChooser::refusal(path, request), c.refusal) << c.name;
        auto read = FileChooser::read(path, request);
        EXPECT_EQ(read.file.has_value(), !c.refusal) << c.name;
        if (c.refusal) EXPECT_EQ(read.error, *c.refusal) << c.name;
    }
    auto cat = FileChooser::read(home_ / "Pictures" / "Cat.PNG", request);
    ASSERT_TRUE(cat.file);
    EXPECT_EQ(cat.file->bytes, kPng);
    EXPECT_EQ(cat.file->contentType, "public.png");
    // Any file at all when pictures are not asked for.
    EXPECT_EQ(FileChooser::refusal(home_ / "Pictures" / "notes.txt", {}), std::nullopt);
    EXPECT_TRUE(FileChooser::asksForImagesOnly({"public.image"}));
    // One type beyond images is enough to lift the picture filter.
    EXPECT_FALSE(FileChooser::asksForImagesOnly({"public.image", "public.data"}));
}

TEST_F(ChooserFolders, SavingTakesOnlyAPlainNameAndNeverReplacesUnasked) {
    // Besides blank names, this covers the two names that stand for folders, anything with a slash
    // that would lead out of the chosen folder, and a control character.
    for (const char* bad : {"", "  ", ".", "..", "../escape.zip", "a/b.zip", "tab\tname"})
        EXPECT_TRUE(FileChooser::nameRefusal(bad)) << bad;
    EXPECT_FALSE(FileChooser::nameRefusal("tundo-export-1700000000.zip"));
    // One byte more than the 255 that common Linux file systems allow for a name.
    EXPECT_TRUE(FileChooser::nameRefusal(std::string(256, 'a')));

    const fs::path source = write("export.zip", "new");
    const fs::path folder = home_ / "Downloads";
    EXPECT_EQ(FileChooser::saveCopy(source, folder, "mine.zip", false), folder / "mine.zip");
    EXPECT_EQ(readBack(folder / "mine.zip"), "new");

    write("Downloads/old.zip", "old");
    // Caught by hand, not with EXPECT_THROW, because the error code matters as well: file_exists
    // tells "ask before replacing" apart from other failures.
    try {
        FileChooser::saveCopy(source, folder, "old.zip", false);
        ADD_FAILURE() << "replaced without asking";
    } catch (const std::system_error& e) {
        EXPECT_EQ(e.code(), std::errc::file_exists);
    }
    EXPECT_EQ(readBack(folder / "old.zip"), "old");
    // saveCopy() refuses the name itself and does not count on the view having checked it. Joined
    // to Downloads, "../escape.zip" would land in the home folder, which is where the next line
    // looks.
    EXPECT_THROW(FileChooser::saveCopy(source, folder, "../escape.zip", false), std::system_error);
    EXPECT_FALSE(fs::exists(home_ / "escape.zip"));

    // Replacing a link replaces the link, never the file it points at.
    const fs::path elsewhere = write("precious.txt", "precious");
    // Writing through the link would overwrite precious.txt. The checks below want its content
    // intact and a regular file in the link's place.
    fs::create_symlink(elsewhere, folder / "link.zip");
    FileChooser::saveCopy(source, folder, "link.zip", true);
    EXPECT_EQ(readBack(elsewhere), "precious");
    EXPECT_FALSE(fs::is_symlink(folder / "link.zip"));
    EXPECT_EQ(readBack(folder / "link.zip"), "new");
    // No part files left behind.
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_NE(entry.path().filename().string().front(), '.');
}

TEST_F(ChooserFolders, PicksPhotosWithinTheLimitAndCancellingHandsNothingOver) {
    VirtualRuntime runtime;
    // Stays empty until the callback runs, which tells "not called" apart from "called with no
    // files".
    std::optional<std::vector<ChosenFile>> chosen;
    bool cancelled = false;
    ScreenDriver driver(FileChooserView(ChooserRequest{.imagesOnly = true, .maxSelectionCount = 2, .maxBytes = 1000}, true,
                                        [&](std::vector<ChosenFile> files) { chosen = std::move(files); }, [&] { cancelled = true; }));
    driver.settle();
    EXPECT_TRUE(driver.exists(withText("Choose Photos")));
    EXPECT_FALSE(driver.find(withIdentifier("files.choose")).isEnabled());
    EXPECT_FALSE(driver.exists(withText("notes.txt")));

    // A file that is no picture is refused on the spot.
    driver.tap(withIdentifier("files.entry.fake.jpg"));
    EXPECT_TRUE(driver.exists(containingText("isn\u2019t a picture")));
    EXPECT_FALSE(driver.find(withIdentifier("files.choose")).isEnabled());

    driver.tap(withIdentifier("files.entry.beach.jpg"));
    driver.tap(withIdentifier("files.entry.Cat.PNG"));
    EXPECT_TRUE(driver.find(withIdentifier("files.entry.beach.jpg")).isSelected());
    // Choosing a valid file clears the message left by fake.jpg.
    EXPECT_FALSE(driver.exists(withIdentifier("files.error")));
    // A third is over the limit; going into a folder starts a new selection.
    driver.tap(withIdentifier("files.entry.Trip"));
    // Selects hill.jpg inside Trip before going back up. If that choice were kept, beach.jpg would
    // make two and Cat.PNG would already be over the limit; with a new selection both fit, and
    // only the next tap is the third.
    driver.tap(withIdentifier("files.entry.hill.jpg"));
    driver.tap(withIdentifier("files.up"));
    driver.tap(withIdentifier("files.entry.beach.jpg"));
    driver.tap(withIdentifier("files.entry.Cat.PNG"));
    driver.tap(withIdentifier("files.entry.fake.jpg"));
    EXPECT_TRUE(driver.exists(withText("You can choose up to 2 files.")));
    // The refused third tap leaves the two earlier choices in place.
    EXPECT_EQ(driver.find(withIdentifier("files.choose")).text(), "Choose (2)");

    driver.tap(withIdentifier("files.cancel"));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(chosen);

    // The cancel callback here only sets a flag and nothing removes the view, so the same
    // selection can still be handed over. That shows the empty result above came from cancelling
    // and not from a lost selection.
    driver.tap(withIdentifier("files.choose"));
    ASSERT_TRUE(chosen);
    ASSERT_EQ(chosen->size(), 2u);
    EXPECT_EQ((*chosen)[0].name, "beach.jpg");
    EXPECT_EQ((*chosen)[0].bytes, kJpeg);
    auto item = pickerItem((*chosen)[1]);
    // The full path serves as the picked item's identifier.
    EXPECT_EQ(item.itemIdentifier, (home_ / "Pictures" / "Cat.PNG").string());
    EXPECT_EQ(item.contentType, "public.png");
    EXPECT_EQ(std::string(item.data->begin(), item.data->end()), kPng);
}

TEST_F(ChooserFolders, AFolderOpensAtTheTopOfItsList) {
    char name[8];
    // Builds f00 to f39 in Lots and a00 to a39 in f39, both longer than the screen shows at once.
    // The first pass already creates f39 as a parent; creating it again on the last pass does no
    // harm.
    for (int i = 0; i < 40; ++i) {
        std::snprintf(name, sizeof name, "f%02d", i);
        fs::create_directories(home_ / "Pictures" / "Lots" / name);
        std::snprintf(name, sizeof name, "a%02d", i);
        fs::create_directories(home_ / "Pictures" / "Lots" / "f39" / name);
    }
    VirtualRuntime runtime;
    ScreenDriver driver(FileChooserView(ChooserRequest{.imagesOnly = true}, true, [](std::vector<ChosenFile>) {}, [] {}));
    driver.settle();
    driver.tap(withIdentifier("files.entry.Lots"));
    driver.scrollTo(withIdentifier("files.entry.f39"));
    driver.tap(withIdentifier("files.entry.f39"));
    // Scrolled far down the last folder, the next one still starts at its first entry.
    EXPECT_TRUE(driver.find(withIdentifier("files.entry.a00")).isVisible());
    // Going up starts at the top too: f00 is in view again, not the place by f39 where the list
    // was left.
    driver.tap(withIdentifier("files.up"));
    EXPECT_TRUE(driver.find(withIdentifier("files.entry.f00")).isVisible());
}

TEST_F(ChooserFolders, AFileThatWentBadBeforeChoosingIsNotHandedOver) {
    VirtualRuntime runtime;
    std::optional<std::vector<ChosenFile>> chosen;
    ScreenDriver driver(FileChooserView(ChooserRequest{.imagesOnly = true, .maxSelectionCount = 1, .maxBytes = 100}, true,
                                        [&](std::vector<ChosenFile> files) { chosen = std::move(files); }, [] {}));
    driver.settle();
    driver.tap(withIdentifier("files.entry.beach.jpg"));
    // The file is fine when tapped and grows to 213 bytes before Choose, past the limit of 100.
    // Checking only at the tap would hand over content nobody had checked.
    write("Pictures/beach.jpg", kJpeg + std::string(200, 'x'));
    driver.tap(withIdentifier("files.choose"));
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(driver.exists(containingText("is too large")));
    // The button is disabled as it is with nothing selected, so the refused file cannot be
    // submitted again as it stands.
    EXPECT_FALSE(driver.find(withIdentifier("files.choose")).isEnabled());
}

TEST_F(ChooserFolders, SaveModeAsksBeforeReplacing) {
    VirtualRuntime runtime;
    const fs::path source = write("tundo-export-1.zip", "new");
    write("Downloads/taken.zip", "old");
    std::optional<fs::path> saved;
    ScreenDriver driver(SaveChooserView({}, source, [&](fs::path p) { saved = p; }, [] {}));
    driver.settle();
    // The name field starts with the source file's own name.
    EXPECT_EQ(driver.find(withIdentifier("files.name")).value(), "tundo-export-1.zip");

    driver.replaceText(withIdentifier("files.name"), "a/b.zip");
    driver.tap(withIdentifier("files.save"));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(driver.exists(withIdentifier("files.error")));

    // Tapping a file takes its name; saving over it asks first.
    driver.tap(withIdentifier("files.entry.taken.zip"));
    driver.tap(withIdentifier("files.save"));
    ASSERT_TRUE(driver.alert());
    EXPECT_EQ(driver.alert()->title, "Replace \u201Ctaken.zip\u201D?");
    driver.chooseAlertAction("Cancel");
    EXPECT_FALSE(saved);
    EXPECT_EQ(readBack(home_ / "Downloads" / "taken.zip"), "old");
    // Cancelling the alert keeps the chooser open with the name still filled in, so saving again
    // brings up the same question.
    driver.tap(withIdentifier("files.save"));
    driver.chooseAlertAction("Replace");
    EXPECT_EQ(saved, home_ / "Downloads" / "taken.zip");
    EXPECT_EQ(readBack(home_ / "Downloads" / "taken.zip"), "new");

    // Without this the last check could be looking at the path from the save before.
    saved.reset();
    driver.replaceText(withIdentifier("files.name"), "fresh.zip");
    driver.tap(withIdentifier("files.save"));
    EXPECT_FALSE(driver.alert());
    EXPECT_EQ(saved, home_ / "Downloads" / "fresh.zip");
}

// In the window the picker button and the importer open the chooser; in
// tests they stay the UI layer's stand-ins.
TEST_F(ChooserFolders, PickerAndImporterOpenTheChooserInTheWindow) {
    VirtualRuntime runtime;
    // Shows both results in one line of text, so each step can be checked by reading the screen.
    struct Screen : Component {
        State<std::vector<PhotoPickerItem>> items;
        State<bool> importing{false};
        State<std::vector<std::string>> imported;
        View body() override {
            // The closures below hold these bindings by value, since they run after this call to
            // body() has returned.
            auto importingBinding = importing.binding();
            auto importedBinding = imported.binding();
            return fileImporter(VStack({files::PhotosPicker(items.binding(), 1, PhotosPickerFilter::images, Text("Pick")),
                                        Button("Import", [importingBinding] { importingBinding.set(true); }),
                                        Text(std::to_string(items->size()) + " picked, " + std::to_string(imported->size()) +
                                             " imported")}),
                                importingBinding, {"public.image"}, true,
                                [importedBinding](const FileImportResult& r) { importedBinding.set(r.paths); });
        }
    };
    {
        // With the chooser not in the window, the driver supplies the picked item itself and no
        // dialog is involved. The inner scope ends this screen before the switch below is turned
        // on.
        ScreenDriver driver{View(Screen{})};
        driver.pickPhotos({PhotoPickerItem{"a", nullptr, "public.png"}});
        EXPECT_TRUE(driver.exists(withText("1 picked, 0 imported")));
    }
    setChooserInWindow(true);
    ScreenDriver driver{View(Screen{})};
    driver.tap(withText("Pick"));
    driver.tap(withIdentifier("files.cancel"));
    // This is a new Screen with its own state, so the count starts at 0 again and cancelling
    // leaves it there.
    EXPECT_TRUE(driver.exists(withText("0 picked, 0 imported")));
    driver.tap(withText("Pick"));
    driver.tap(withIdentifier("files.entry.Cat.PNG"));
    driver.tap(withIdentifier("files.choose"));
    EXPECT_TRUE(driver.exists(withText("1 picked, 0 imported")));

    driver.tap(withText("Import"));
    // The importer asks for public.image alone, so it gets the chooser for pictures, and it allows
    // several files, hence the two imported below.
    EXPECT_TRUE(driver.exists(withText("Choose Photos")));
    driver.tap(withIdentifier("files.entry.beach.jpg"));
    driver.tap(withIdentifier("files.entry.Cat.PNG"));
    driver.tap(withIdentifier("files.choose"));
    EXPECT_TRUE(driver.exists(withText("1 picked, 2 imported")));
    EXPECT_FALSE(driver.exists(withText("Choose Photos")));
    setChooserInWindow(false);
}

// A photo picker (up to 2, 100 bytes each), a one-file importer and a save
// panel, for the desktop's dialog.
struct DialogScreen : Component {
    // The file the save panel copies. Set it before the component is made into a View.
    fs::path exported;
    State<std::vector<PhotoPickerItem>> items;
    State<bool> importing{false};
    State<std::vector<std::string>> imported;
    State<bool> saving{false};
    State<std::string> saved;
    View body() override {
        auto importingBinding = importing.binding();
        auto importedBinding = imported.binding();
        auto savingBinding = saving.binding();
        auto savedBinding = saved.binding();
        auto file = exported;
        // Pick's limits, 2 files and 100 bytes each, are what the refusals in the test below are
        // measured against.
        View screen = VStack({files::PhotosPicker(items.binding(), 2, PhotosPickerFilter::images, Text("Pick"), 100),
                              Button("Import", [importingBinding] { importingBinding.set(true); }),
                              Button("Save", [savingBinding] { savingBinding.set(true); }),
                              Text(std::to_string(items->size()) + " picked, " + std::to_string(imported->size()) + " imported, saved " +
                                   *saved)});
        // Each call wraps the screen built so far, so the importer and the save panel both hang on
        // the same content. This importer takes one file of any kind.
        screen = fileImporter(screen, importingBinding, {"public.data"}, false,
                              [importedBinding](const FileImportResult& r) { importedBinding.set(r.paths); });
        // Only the file name is kept, so the text on screen does not depend on the temporary
        // folder.
        return saveChooser(screen, savingBinding, [file] { return file; }, [savedBinding](fs::path p) { savedBinding.set(p.filename().string()); });
    }
};

// The desktop's dialog is asked first, and what it hands back passes the
// same checks as a file chosen in ours: over the limit, too large, not a
// picture or not on this computer, nothing is taken and the reason shows;
// cancelled, nothing happens; where no dialog answers, ours opens, and
// stays the one for the rest of the run.
TEST_F(ChooserFolders, TheDesktopsDialogIsAskedFirstAndWhatItHandsBackIsChecked) {
    VirtualRuntime runtime;
    std::vector<DialogRequest> asked;
    std::vector<DialogAnswer> answers;
    // Stands in for the desktop's dialog: it records the request and gives the next queued answer.
    // Each expected request needs an answer queued beforehand, because front() on an empty vector
    // is undefined. The lambda refers to asked and answers, so both must outlive its use.
    setDesktopFileDialog([&](DialogRequest r) -> Task<DialogAnswer> {
        asked.push_back(r);
        DialogAnswer a = answers.front();
        answers.erase(answers.begin());
        co_return a;
    });
    setChooserInWindow(true);
    write("Pictures/big.jpg", kJpeg + std::string(200, 'x'));
    write("Pictures/other.png", kPng);
    const fs::path exported = write("tundo-export-1.zip", "export");
    DialogScreen screen;
    screen.exported = exported;
    ScreenDriver driver{View(screen)};
    // notLocal is the number of chosen files that are not on this computer; such files have no
    // entry in paths.
    auto chosen = [](std::vector<fs::path> paths, int notLocal = 0) {
        DialogAnswer a;
        a.outcome = DialogAnswer::Outcome::chosen;
        a.paths = std::move(paths);
        a.notLocal = notLocal;
        return a;
    };
    const fs::path pictures = home_ / "Pictures";
    struct Case {
        const char* what;
        DialogAnswer answer;
        std::string shown;  // the screen's line, or the alert's text
        bool alert;
    };
    // The order matters, as all cases share one screen. "two" replaces the single picture, giving
    // 2 and not 3. The four refusals after it take nothing, so "cancelled" still finds 2 picked.
    const Case cases[] = {
        {"one picture", chosen({pictures / "beach.jpg"}), "1 picked, 0 imported, saved ", false},
        {"two", chosen({pictures / "beach.jpg", pictures / "Cat.PNG"}), "2 picked, 0 imported, saved ", false},
        {"over the limit", chosen({pictures / "beach.jpg", pictures / "Cat.PNG", pictures / "other.png"}),
         "You can choose up to 2 files.", true},
        {"too large", chosen({pictures / "big.jpg"}), "\u201Cbig.jpg\u201D is too large", true},
        {"no picture", chosen({pictures / "fake.jpg"}), "isn\u2019t a picture", true},
        {"a network location", chosen({}, 1), "Only files on this computer can be chosen.", true},
        {"cancelled", DialogAnswer{DialogAnswer::Outcome::cancelled, {}, 0, {}}, "2 picked, 0 imported, saved ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers = {c.answer};
        driver.tap(withText("Pick"));
        if (c.alert) {
            ASSERT_TRUE(driver.alert());
            EXPECT_NE(driver.alert()->title.find(c.shown), std::string::npos) << driver.alert()->title;
            driver.chooseAlertAction("OK");
        } else {
            EXPECT_TRUE(driver.exists(withText(c.shown)));
        }
        EXPECT_FALSE(driver.exists(withIdentifier("files.cancel"))) << "our own chooser stays closed";
    }
    // One request for each tap on Pick, refused and cancelled ones included.
    ASSERT_EQ(asked.size(), std::size(cases));
    EXPECT_EQ(asked[0].title, "Choose Photos");
    // The request only says whether several files are allowed, not how many. That is why three
    // files can come back and the limit of 2 is checked afterwards.
    EXPECT_TRUE(asked[0].multiple);
    ASSERT_EQ(asked[0].filters.size(), 1u);
    EXPECT_EQ(asked[0].filters[0].mimeTypes, picturesFilter().mimeTypes);
    EXPECT_EQ(asked[1].folder, pictures) << "where the last one was chosen";

    // A file to import, and a save: the copy goes where the dialog says,
    // over a file it already asked about.
    answers = {chosen({home_ / "Downloads"}), chosen({home_ / "Downloads" / "kept.zip"})};
    write("Downloads/kept.zip", "old");
    driver.tap(withText("Import"));
    ASSERT_TRUE(driver.alert()) << "a folder is no file";
    driver.chooseAlertAction("OK");
    driver.tap(withText("Save"));
    EXPECT_TRUE(driver.exists(withText("2 picked, 0 imported, saved kept.zip")));
    // The old content is replaced with no alert from us, as the desktop's dialog has already
    // asked.
    EXPECT_EQ(readBack(home_ / "Downloads" / "kept.zip"), "export");
    EXPECT_EQ(asked.back().mode, ChooserMode::save);
    EXPECT_EQ(asked.back().suggestedName, "tundo-export-1.zip");
    EXPECT_TRUE(asked.back().filters.empty());

    // No dialog answers: ours opens, in the folder last used, and from then on at once.
    DialogAnswer none;
    // The outcome keeps its default value; with no dialog to answer, only a reason is given.
    none.reason = "no portal";
    answers = {none};
    driver.tap(withText("Pick"));
    EXPECT_TRUE(driver.exists(withIdentifier("files.cancel")));
    // The last save went to Downloads, and that wins over Pictures, where a picture request would
    // otherwise start.
    EXPECT_TRUE(driver.exists(withText("~/Downloads")));
    driver.tap(withIdentifier("files.cancel"));
    // Ten by now: seven picks, an import, a save and the pick that found no dialog. The next tap
    // must leave it at ten, which shows the desktop is no longer asked.
    const std::size_t before = asked.size();
    driver.tap(withText("Import"));
    EXPECT_TRUE(driver.exists(withIdentifier("files.cancel")));
    EXPECT_EQ(asked.size(), before);
    driver.tap(withIdentifier("files.cancel"));
}

// Our chooser opens where a file was last chosen (or saved), not at the
// usual folder each time.
TEST_F(ChooserFolders, OurChooserOpensInTheFolderLastUsed) {
    VirtualRuntime runtime;
    {
        // This chooser is gone before the next one is made, so the folder can only carry over
        // through what was stored, not through the view's own state.
        ScreenDriver driver(FileChooserView(ChooserRequest{.imagesOnly = true}, true, [](std::vector<ChosenFile>) {}, [] {}));
        driver.settle();
        driver.tap(withIdentifier("files.entry.Trip"));
        driver.tap(withIdentifier("files.entry.hill.jpg"));
        driver.tap(withIdentifier("files.choose"));
    }
    ScreenDriver again(FileChooserView(ChooserRequest{}, false, [](std::vector<ChosenFile>) {}, [] {}));
    again.settle();
    // The home folder is shortened to "~" on screen.
    EXPECT_TRUE(again.exists(withText("~/Pictures/Trip")));
    EXPECT_TRUE(again.exists(withIdentifier("files.entry.hill.jpg")));
}

// Pictures show a thumbnail in their row, decoded at the size it is drawn
// at on this display; what does not decode keeps the photo symbol.
TEST_F(ChooserFolders, PicturesShowThumbnailsDecodedAtTheDisplaysScale) {
    // A real encoded picture, four bytes to the pixel, since the signature-only files cannot be
    // decoded.
    PixelImage pixels{400, 300, std::vector<std::uint8_t>(400 * 300 * 4, 128)};
    auto png = encodePNG(pixels);
    ASSERT_TRUE(png);
    write("Pictures/garden.png", std::string(png->begin(), png->end()));
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        VirtualRuntime runtime;
        ScreenDriver driver(FileChooserView(ChooserRequest{.imagesOnly = true}, true, [](std::vector<ChosenFile>) {}, [] {}));
        // The scale is set before settling, so the thumbnail is decoded for this display.
        driver.environment<DisplayScaleKey>(scale);
        driver.settle();
        // Points into commands, so that list has to stay alive and unchanged while the pointer is
        // used.
        const DrawCommand* thumbnail = nullptr;
        auto commands = driver.drawList();
        for (const auto& c : commands)
            if (c.kind == DrawCommand::Kind::image && c.imageKind == DrawCommand::ImageKind::bitmap && c.bitmap &&
                c.bitmap->description == "garden.png")
                thumbnail = &c;
        ASSERT_NE(thumbnail, nullptr);
        // A 400 by 300 picture fitted to 36 points wide is 27 high. The bitmap is in pixels: 36 by
        // 27 at scale 1 and 72 by 54 at scale 2.
        EXPECT_DOUBLE_EQ(thumbnail->bitmap->width, 36 * scale);
        EXPECT_DOUBLE_EQ(thumbnail->bitmap->height, 27 * scale);
        EXPECT_DOUBLE_EQ(thumbnail->bitmap->scale, scale);
        const Rect row = driver.find(withIdentifier("files.entry.garden.png")).frame();
        // Ties the thumbnail to its own row: a bitmap drawn beside another file's name would pass
        // the size checks.
        EXPECT_TRUE(row.contains(thumbnail->rect.center()));
        int symbols = 0;
        for (const auto& c : commands)
            if (c.kind == DrawCommand::Kind::image && c.imageKind == DrawCommand::ImageKind::systemSymbol && c.imageName == "photo") ++symbols;
        EXPECT_EQ(symbols, 3) << "beach.jpg, Cat.PNG and fake.jpg are no pictures libvips decodes";
    }
}

} // namespace
} // namespace tundo::platform::files
