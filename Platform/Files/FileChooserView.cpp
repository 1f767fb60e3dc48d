/*
 * Puts file choosing and saving on screen: a chooser drawn in the app's window, and a presenter
 * that tries the desktop's own dialog first and falls back to that chooser as a sheet. A request
 * runs from a picker function through the presenter to either route; both check files with
 * FileChooser and hand results to the same callbacks. The presenter closes itself before calling
 * back. Both routes share the remembered last folder, and the chooser's rows share one thumbnail
 * cache. PhotosPicker, photosPicker and fileImporter take this path once setChooserInWindow(true)
 * has been called; until then they forward to the ui library's pickers.
 */
#include "Platform/Files/FileChooserView.h"

#include "Platform/Files/DesktopFileDialog.h"
#include "Platform/Images/ImageCodec.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/State.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <list>
#include <map>
#include <system_error>

namespace tundo::platform::files {

namespace fs = std::filesystem;
using namespace ui;

namespace {

// Read by the picker functions at each call, so a change takes effect the next time a view is
// built. saveChooser, FileChooserView and SaveChooserView do not consult it.
std::atomic<bool> inWindow{false};

// The folder a file was last chosen in or saved to, where the next chooser opens.
fs::path lastFolder() {
    // The kept folder may have been deleted or unmounted since. The error_code overload answers
    // false then instead of throwing, and the empty path returned lets FileChooser::startFolder
    // pick its default.
    auto kept = UserDefaults::standard().string(lastFolderKey);
    std::error_code ec;
    if (kept && !kept->empty() && fs::is_directory(*kept, ec)) return *kept;
    return {};
}
// An empty folder is ignored, so a path without a parent, such as a bare "a.png", does not wipe
// the folder remembered before.
void rememberFolder(const fs::path& folder) {
    if (!folder.empty()) UserDefaults::standard().setString(lastFolderKey, folder.string());
}
// A start folder named by the caller wins; the remembered one only fills the gap. With neither,
// startFolder stays empty and FileChooser::startFolder decides.
ChooserRequest startingWhereLeft(ChooserRequest request) {
    if (request.startFolder.empty()) request.startFolder = lastFolder();
    return request;
}

// Save mode is tested first, so imagesOnly and the count do not affect its title. Any count but 1
// takes the plural, which includes 0 and below (no limit): a limit of 0 gives "Choose Files".
LocalizedString chooserTitle(const ChooserRequest& request) {
    const bool many = request.maxSelectionCount != 1;
    return request.mode == ChooserMode::save ? L("files.title_save", "Save As")
           : request.imagesOnly ? (many ? L("files.title_photos", "Choose Photos") : L("files.title_photo", "Choose a Photo"))
                                : (many ? L("files.title_files", "Choose Files") : L("files.title_file", "Choose a File"));
}

// Plural picks the sentence by the number: 1 gives "You can choose 1 file.", 3 gives "You can
// choose up to 3 files." The cast to 64 bits matches %lld. The singular comes from the desktop
// route, since in our own chooser a second tap under a limit of 1 replaces the choice.
std::string limitText(int limit) {
    return L("files.error_limit", Plural{"You can choose %lld file.", "You can choose up to %lld files."}, std::int64_t(limit)).resolve();
}

// Thumbnails of the pictures in the chooser, decoded at the size they are
// drawn at (points times the display's scale), kept while the chooser runs.
constexpr double kThumbnailPoints = 36;
// Bounds what is read just to draw an icon. A picture above 32 MiB keeps the photo symbol but can
// still be chosen when the request's own limit allows it.
constexpr std::uintmax_t kThumbnailMaxBytes = 32u * 1024 * 1024;
// Size and modification time are part of the key so that a file rewritten under the same path gets
// a fresh thumbnail, and pixels so that a display with another scale does not reuse a picture of
// the wrong resolution. The defaulted comparison gives the ordering std::map needs.
struct ThumbnailKey {
    std::string path;
    std::uintmax_t size;
    long long modified;
    int pixels;
    auto operator<=>(const ThumbnailKey&) const = default;
};
// An empty optional is a stored answer too: it marks a file that did not decode, so it is not read
// again on each visit. The map has no lock; FileThumbnail goes back to the main loop before it
// writes here.
std::map<ThumbnailKey, std::optional<Bitmap>>& thumbnailCache() {
    static std::map<ThumbnailKey, std::optional<Bitmap>> cache;
    return cache;
}

// Reads the whole file and decodes it, so it is meant to run in the background. Going through
// FileChooser::read applies the same picture and size checks as choosing. Any failing step gives
// nullopt, which the caller caches as "no thumbnail".
std::optional<Bitmap> decodedThumbnail(const fs::path& path, int pixels, double scale) {
    ChooserRequest limits{.imagesOnly = true, .maxBytes = kThumbnailMaxBytes};
    auto read = FileChooser::read(path, limits);
    if (!read.file) return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(read.file->bytes.data());
    auto small = decodeThumbnail(bytes, read.file->bytes.size(), pixels);
    if (!small) return std::nullopt;
    // The Bitmap carries encoded image data, not raw pixels, so the reduced picture is packed as
    // PNG while width and height keep its pixel size.
    auto png = encodePNG(*small);
    if (!png) return std::nullopt;
    Bitmap image;
    image.width = small->width;
    image.height = small->height;
    image.scale = scale;
    image.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    image.description = path.filename().string();
    return image;
}

// A picture's row icon: its thumbnail once decoded (off the main loop), the
// photo symbol until then and for what does not decode.
struct FileThumbnail : Component {
    fs::path path;
    std::uintmax_t size = 0;
    Environment<DisplayScaleKey> displayScale;
    State<std::optional<Bitmap>> image;

    // An unreadable modification time counts as 0 rather than failing. The scale is held at 1 or
    // more, so a scale of 0 still asks for 36 pixels; a scale of 2 asks for 72 and 1.25 for 45.
    ThumbnailKey key() const {
        std::error_code ec;
        const auto time = fs::last_write_time(path, ec);
        const double scale = std::max(1.0, displayScale.get());
        return {path.string(), size, ec ? 0 : (long long)time.time_since_epoch().count(), int(std::lround(kThumbnailPoints * scale))};
    }

    View body() override {
        const ThumbnailKey k = key();
        const double scale = std::max(1.0, displayScale.get());
        View shown = image->has_value()
                         ? BitmapImage(**image).resizable().aspectRatio(std::nullopt, ContentMode::fill).frame({.width = kThumbnailPoints, .height = kThumbnailPoints}).clipShape(RoundedRectangle(4))
                         : SystemImage("photo").foregroundColor(Color::secondary).frame({.width = kThumbnailPoints});
        // The task below uses this after it has been suspended, when the row may already have
        // scrolled away or its folder been left; holding keep in the lambda keeps the component
        // alive until then.
        auto keep = keepAlive();
        return shown.task(k.path + "|" + std::to_string(k.pixels) + "|" + std::to_string(k.modified), [this, keep, k, scale]() -> Task<void> {
            auto& cache = thumbnailCache();
            // A hit ends the task before any thread switch. A cached failure ends it as well and
            // leaves the photo symbol in place.
            if (auto hit = cache.find(k); hit != cache.end()) {
                if (hit->second) image = hit->second;
                co_return;
            }
            const fs::path file = k.path;
            const int pixels = k.pixels;
            // Reading and decoding would stall the window, so they run off the main loop on local
            // copies. The return to the main loop must come before the cache and the image state
            // are touched.
            co_await onBackground();
            std::optional<Bitmap> decoded = decodedThumbnail(file, pixels, scale);
            co_await onMain();
            // A plain bound on memory instead of tracking use: the map can reach 501 entries, and
            // the next thumbnail then empties it and starts again at 1. Rows already drawn keep
            // their own copy in image.
            if (cache.size() > 500) cache.clear();
            cache[k] = decoded;
            if (decoded) image = decoded;
        });
    }
};

// "~/Pictures/2024" for a folder under home.
std::string shownPath(const fs::path& folder) {
    // The slash added to home keeps a sibling from matching: with home "/home/anna", "/home/anna2"
    // is shown whole, while "/home/anna/Pictures" loses its first 10 characters and becomes
    // "~/Pictures".
    const std::string home = FileChooser::home().string(), path = folder.string();
    if (path == home) return "~";
    if (path.starts_with(home + "/")) return "~" + path.substr(home.size());
    return path;
}

// The chooser as drawn in the window, for opening and for saving. open() replaces folder, listing,
// selection and error together, so the selection holds files of the folder on show and that folder
// is the right one to remember. In save mode the selection stays empty and fileName takes its
// place.
struct ChooserScreen : Component {
    ChooserRequest request;
    // When false, files are checked with refusal() but not read: the callback gets path and name,
    // with bytes and contentType empty.
    bool readFiles = true;
    fs::path source;  // save mode
    std::function<void(std::vector<ChosenFile>)> onChoose;
    std::function<void(fs::path)> onSaved;
    std::function<void()> onCancel;

    State<std::string> folder;
    State<FolderListing> listing;
    // Full paths in the order they were tapped, which is also the order the files are handed over
    // in.
    State<std::vector<std::string>> selected;
    State<std::optional<std::string>> error;
    State<std::string> fileName;
    State<bool> confirmReplace{false};
    State<bool> started{false};

    bool saving() const { return request.mode == ChooserMode::save; }
    int limit() const { return request.maxSelectionCount; }

    void open(const fs::path& path) {
        std::error_code ec;
        // Resolves links and ".." so that the enclosing-folder button and the shown path work on
        // the real location. If resolving fails the path is used as given, and list() reports what
        // is wrong with it.
        fs::path canonical = fs::weakly_canonical(path, ec);
        if (ec) canonical = path;
        folder = canonical.string();
        listing = FileChooser::list(canonical, request);
        selected = std::vector<std::string>{};
        // Also clears a message left from the folder before, since a listing that worked carries
        // no error.
        error = listing->error;
    }

    void tapFile(const FolderEntry& entry) {
        // Tapping an existing file while saving only borrows its name. Nothing is replaced yet;
        // save() asks about that.
        if (saving()) {
            fileName = entry.name;
            return;
        }
        auto chosen = *selected;
        const std::string path = entry.path.string();
        // Deselecting comes before the limit check, otherwise a full selection could not be
        // reduced: with a limit of 3 and 3 chosen, tapping one of them leaves 2, while tapping a
        // fourth shows the limit.
        if (auto it = std::find(chosen.begin(), chosen.end(), path); it != chosen.end()) {
            chosen.erase(it);
            selected = chosen;
            return;
        }
        // A limit of 1 is left out here because a new tap replaces the old choice below, and 0 or
        // less means there is no limit.
        if (limit() > 1 && int(chosen.size()) >= limit()) {
            error = limitText(limit());
            return;
        }
        // Checked at the tap so that the reason shows at once. A refused file leaves the selection
        // as it was.
        if (auto refused = FileChooser::refusal(entry.path, request)) {
            error = *refused;
            return;
        }
        error = std::nullopt;
        if (limit() == 1) chosen = {path};
        else chosen.push_back(path);
        selected = chosen;
    }

    // Checks every selected file again, as it may have changed since the tap, and goes on after a
    // failure to find all that still pass. With three chosen and the second gone, the first and
    // third stay selected, the reason shows and nothing is handed over; pressing Choose again
    // delivers those two. When several fail, the last reason is shown.
    void choose() {
        std::vector<ChosenFile> files;
        std::vector<std::string> kept;
        std::optional<std::string> failure;
        for (const auto& path : *selected) {
            if (readFiles) {
                auto result = FileChooser::read(path, request);
                if (!result.file) {
                    failure = result.error;
                    continue;
                }
                files.push_back(std::move(*result.file));
            } else if (auto refused = FileChooser::refusal(path, request)) {
                failure = *refused;
                continue;
            } else {
                files.push_back({path, fs::path(path).filename().string(), {}, {}});
            }
            kept.push_back(path);
        }
        // A file that went bad since it was tapped stays out; nothing is
        // handed over until every chosen one can be.
        if (failure) {
            selected = kept;
            error = failure;
            return;
        }
        // The folder is stored before the callback, which may take this chooser down.
        rememberFolder(*folder);
        if (onChoose) onChoose(std::move(files));
    }

    // Called with false first, from the button or the Return key. If the name is taken, the
    // replace alert opens and its button calls this again with true.
    void save(bool replace) {
        if (auto refused = FileChooser::nameRefusal(*fileName)) {
            error = *refused;
            return;
        }
        try {
            fs::path saved = FileChooser::saveCopy(source, fs::path(*folder), *fileName, replace);
            rememberFolder(*folder);
            if (onSaved) onSaved(saved);
        } catch (const std::system_error& e) {
            // The attempt itself reports the clash, so there is no separate look beforehand that
            // could be out of date by the time of writing. Other system errors end in the message
            // below, with the chooser still open for another name or folder.
            if (e.code() == std::errc::file_exists) {
                confirmReplace = true;
                return;
            }
            error = L("files.error_not_saved", "The file couldn\u2019t be saved in \u201C%@\u201D.", shownPath(fs::path(*folder)))
                        .resolve();
        }
    }

    View header() {
        const bool many = limit() != 1;
        LocalizedString title = chooserTitle(request);
        const std::size_t count = selected->size();
        // In save mode the button needs a name, otherwise at least one selected file. The count
        // appears once something is chosen and more than one file may be: 3 chosen under a limit
        // of 5 reads "Choose (3)", one chosen under a limit of 1 reads "Choose".
        View primary = saving() ? Button(L("files.save", "Save"), [this] { save(false); })
                                      .disabled(fileName->empty())
                                      .accessibilityIdentifier("files.save")
                                : Button(many && count > 0 ? L("files.choose_count", "Choose (%lld)", std::int64_t(count))
                                                           : L("files.choose", "Choose"),
                                         [this] { choose(); })
                                      .disabled(count == 0)
                                      .accessibilityIdentifier("files.choose");
        return HStack({Button(L("common.cancel", "Cancel"),
                              [this] {
                                  if (onCancel) onCancel();
                              })
                           .accessibilityIdentifier("files.cancel"),
                       Spacer(), Text(title).font(Font::headline).lineLimit(1).layoutPriority(1), Spacer(), primary.fixedSize()})
            .padding(16);
    }

    View places() {
        std::vector<View> buttons;
        for (const auto& place : FileChooser::places()) {
            const bool here = place.path.string() == *folder;
            buttons.push_back(Button(Label(L(place.key, place.english), place.path == FileChooser::home() ? "house" : "folder"),
                                     [this, path = place.path] { open(path); })
                                  .buttonStyle(here ? ButtonStyle::borderedProminent : ButtonStyle::bordered)
                                  .accessibilityIdentifier(place.key));
        }
        return ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(buttons)).padding(Edges::horizontal, 16), false);
    }

    View row(const FolderEntry& entry) {
        const bool chosen = std::find(selected->begin(), selected->end(), entry.path.string()) != selected->end();
        View icon;
        // Judged by the name alone, so drawing the list does not open each file. A file that only
        // looks like a picture keeps the photo symbol, and the real check comes when it is tapped.
        if (!entry.isFolder && FileChooser::hasImageExtension(entry.path)) {
            FileThumbnail thumbnail;
            thumbnail.path = entry.path;
            thumbnail.size = entry.size;
            icon = View(thumbnail);
        } else {
            icon = SystemImage(entry.isFolder ? "folder" : "doc")
                       .foregroundColor(entry.isFolder ? Color::accentColor : Color::secondary)
                       .frame({.width = kThumbnailPoints});
        }
        View text = entry.isFolder ? Text(entry.name).lineLimit(1)
                                   : VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                            {Text(entry.name).lineLimit(1),
                                             Text(FileChooser::sizeText(entry.size)).font(Font::caption).foregroundColor(Color::secondary)});
        View trailing = entry.isFolder ? SystemImage("chevron.right").foregroundColor(Color::secondary)
                        : chosen       ? SystemImage("checkmark.circle.fill").foregroundColor(Color::accentColor)
                                       : View();
        View content = HStack({.spacing = 12}, {icon, text, Spacer(), trailing}).contentShape(Rectangle());
        // The entry is copied: open() replaces the listing it came from, so a reference would
        // dangle in the middle of the action.
        View button = Button(content, [this, entry] {
            if (entry.isFolder) open(entry.path);
            else tapFile(entry);
        });
        if (chosen) button = button.accessibilityAddTraits(AccessibilityTraits::isSelected);
        return button.accessibilityIdentifier("files.entry." + entry.name);
    }

    View body() override {
        // The state set here makes later calls skip this block. Without the guard every redraw
        // would jump back to the start folder and overwrite the name being typed.
        if (!*started) {
            // The first look at the folder, before the first frame shows.
            started = true;
            open(FileChooser::startFolder(request));
            if (saving()) fileName = request.suggestedName;
        }
        const fs::path here(*folder);
        std::vector<View> rows;
        for (const auto& entry : listing->entries) rows.push_back(row(entry).id(entry.path.string()));
        // A folder that cannot be read is not called empty: it takes the list branch with no rows,
        // and its error shows below.
        View list = rows.empty() && !listing->error
                        ? VStack({Spacer(), Text(request.imagesOnly && !saving() ? L("files.no_pictures", "No pictures in this folder.")
                                                                                : L("files.empty_folder", "This folder is empty."))
                                                .foregroundColor(Color::secondary),
                                  Spacer()})
                              .frame({.maxWidth = infinity, .maxHeight = infinity})
                        // A list of its own per folder: another folder opens at its top,
                        // not at the scroll offset of the one left.
                        : List({Section(std::move(rows))}).listStyle(ListStyle::plain).id(*folder);
        std::vector<View> column{
            header(),
            places(),
            HStack({.spacing = 8},
                   {Button(SystemImage("chevron.up"), [this, here] { open(here.parent_path()); })
                        .disabled(here == here.root_path())
                        .accessibilityLabel(L("files.enclosing_folder", "Enclosing folder"))
                        .accessibilityIdentifier("files.up"),
                    Text(shownPath(here)).lineLimit(1).truncationMode(TruncationMode::head).font(Font::subheadline),
                    Spacer()})
                .padding(Edges::horizontal, 16)
                .padding(Edges::vertical, 8),
            Divider(),
            list,
        };
        if (error->has_value())
            column.push_back(Text(**error).font(Font::footnote).foregroundColor(Color::red).padding(16).accessibilityIdentifier("files.error"));
        // Return in the field saves like the button does, but is not disabled for an empty name;
        // nameRefusal() in save() turns that away with a message.
        if (saving())
            column.push_back(HStack({.spacing = 8}, {Text(L("files.name", "Name:")),
                                                     TextField(L("files.name_placeholder", "File name"), fileName.binding())
                                                         .textFieldStyle(TextFieldStyle::roundedBorder)
                                                         .autocorrectionDisabled()
                                                         .onSubmit([this] { save(false); })
                                                         .accessibilityIdentifier("files.name")})
                                 .padding(16));
        // Cancelling changes nothing, so the name and folder stay as they were for another try.
        return VStack({.spacing = 0}, std::move(column))
            .alert(Text(L("files.replace_title", "Replace \u201C%@\u201D?", *fileName)), confirmReplace.binding(),
                   {Button(L("files.replace", "Replace"), [this] { save(true); }, ButtonRole::destructive),
                    Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)},
                   Text(L("files.replace_message", "A file with this name already exists in this folder. Replacing it overwrites it.")));
    }
};

// Without maxBytes the limit stays unset, and FileChooser's general bound applies.
ChooserRequest photoRequest(int maxSelectionCount, PhotosPickerFilter matching, std::optional<std::uintmax_t> maxBytes) {
    ChooserRequest request;
    request.imagesOnly = matching == PhotosPickerFilter::images;
    request.maxSelectionCount = maxSelectionCount;
    request.maxBytes = maxBytes;
    return request;
}

std::vector<PhotoPickerItem> pickerItems(const std::vector<ChosenFile>& files) {
    std::vector<PhotoPickerItem> items;
    for (const auto& file : files) items.push_back(pickerItem(file));
    return items;
}

// Shows the desktop's own file dialog while `isPresented`, where there is
// one, and applies the caller's checks to what it hands back (the selection
// limit, the size limit, pictures only: nothing is taken until every file
// passes, as in our chooser, and the reason shows in an alert); where no
// dialog answers, our own chooser opens as a sheet instead.
struct ChooserPresenter : Component {
    View content;
    Binding<bool> isPresented;
    ChooserRequest request;
    bool readFiles = true;
    std::function<void(std::vector<ChosenFile>)> onChoose;
    // Save mode: the file whose copy is saved, and what is told once it is.
    std::function<fs::path()> source;
    // Runs after the copy is made and the chooser has closed, with the path the copy was saved
    // under.
    std::function<void(fs::path)> onSaved;

    // Set when the desktop dialog turns out to be unavailable. isPresented stays true meanwhile,
    // so the next body() shows the sheet for the same request.
    State<bool> ownChooser{false};
    State<bool> failureShown{false};
    State<std::string> failure;

    bool saving() const { return request.mode == ChooserMode::save; }

    // Both flags are reset: isPresented tells the caller the chooser is gone, and ownChooser must
    // not carry over into the next time it is opened.
    void close() {
        ownChooser = false;
        isPresented.set(false);
    }
    // Closes first, as the alert hangs on the content underneath and not on the sheet.
    void fail(std::string reason) {
        close();
        failure = std::move(reason);
        failureShown = true;
    }

    // Takes all the files or none: the first failure ends it, and too many files are refused
    // rather than cut down, so 4 paths under a limit of 3 give the limit message. An empty answer
    // just closes, without calling onChoose.
    void take(const std::vector<fs::path>& paths) {
        const int limit = request.maxSelectionCount;
        if (limit > 0 && int(paths.size()) > limit) return fail(limitText(limit));
        std::vector<ChosenFile> files;
        for (const auto& path : paths) {
            if (readFiles) {
                auto read = FileChooser::read(path, request);
                if (!read.file) return fail(read.error);
                files.push_back(std::move(*read.file));
            } else if (auto refused = FileChooser::refusal(path, request)) {
                return fail(*refused);
            } else {
                files.push_back({path, path.filename().string(), {}, {}});
            }
        }
        if (!paths.empty()) rememberFolder(paths.front().parent_path());
        // Closed before the callback, so a callback that presents the chooser again does not have
        // its isPresented reset afterwards.
        close();
        if (onChoose && !files.empty()) onChoose(std::move(files));
    }

    // The existing file is replaced without asking here. source() is called inside the try, so an
    // exception from it also ends in the alert rather than escaping into the task.
    void saveAt(const fs::path& target) {
        // The dialog asked before choosing a name that is taken.
        const fs::path folder = target.parent_path();
        try {
            fs::path saved = FileChooser::saveCopy(source ? source() : fs::path(), folder, target.filename().string(), true);
            rememberFolder(folder);
            close();
            if (onSaved) onSaved(saved);
        } catch (const std::exception&) {
            fail(L("files.error_not_saved", "The file couldn\u2019t be saved in \u201C%@\u201D.", folder.string()).resolve());
        }
    }

    Task<void> askTheDesktop() {
        ChooserRequest asked = startingWhereLeft(request);
        // With no name suggested, the dialog offers the name of the file being saved. This calls
        // source() once already, and saveAt() calls it again.
        if (saving() && asked.suggestedName.empty() && source) asked.suggestedName = source().filename().string();
        DialogRequest dialog = dialogRequest(asked, chooserTitle(asked).resolve());
        if (!dialog.filters.empty()) dialog.filters.front().name = L("files.filter_pictures", "Pictures").resolve();
        DesktopFileDialog ask = desktopFileDialog();
        if (!ask) co_return;
        const DialogAnswer answer = co_await ask(std::move(dialog));
        switch (answer.outcome) {
        case DialogAnswer::Outcome::unavailable:
            std::fprintf(stderr, "tundo: our own file chooser stands in: %s\n", answer.reason.c_str());
            noteDesktopFileDialogMissing();
            // Neither closes nor reports a failure: the request is still open, and this flag moves
            // it from the desktop dialog to the sheet.
            ownChooser = true;
            co_return;
        case DialogAnswer::Outcome::cancelled: close(); co_return;
        case DialogAnswer::Outcome::chosen: break;
        }
        // An error only when nothing local came back. When local paths are among the answer, those
        // go on to be taken or saved.
        if (answer.notLocal > 0 && answer.paths.empty()) {
            fail(L("files.error_not_local", "Only files on this computer can be chosen.").resolve());
        } else if (saving()) {
            if (answer.paths.empty()) close();
            else saveAt(answer.paths.front());
        } else {
            take(answer.paths);
        }
    }

    View body() override {
        const bool wanted = isPresented.get();
        // A wanted chooser goes to exactly one of two places. With a dialog at hand, desktop is
        // true and the sheet stays hidden; once ownChooser is set, desktop turns false and
        // sheetShown true. When isPresented is false, both are false.
        const bool desktop = wanted && !*ownChooser && !desktopFileDialogMissing() && bool(desktopFileDialog());
        const bool sheetShown = wanted && !desktop;
        auto presented = isPresented;
        auto own = ownChooser.binding();
        // The value is worked out from the other flags, so setting it to true is ignored. Setting
        // it to false, when the sheet is dismissed, counts as cancelling and resets both flags
        // behind it.
        Binding<bool> sheet([sheetShown] { return sheetShown; },
                            [presented, own](const bool& shown) {
                                if (shown) return;
                                own.set(false);
                                presented.set(false);
                            });
        auto closeSheet = [presented, own] {
            own.set(false);
            presented.set(false);
        };
        // The sheet's closures get copies of what they need instead of this, so they do not depend
        // on how long this component lives. The desktop task does use this, and holds keep for
        // that.
        ChooserRequest r = request;
        const bool read = readFiles;
        auto chosen = onChoose;
        auto from = source;
        auto saved = onSaved;
        auto keep = keepAlive();
        return content
            .task(desktop,
                  [this, keep, desktop]() -> Task<void> {
                      if (desktop) co_await askTheDesktop();
                  })
            .sheet(sheet,
                   [r, read, chosen, from, saved, closeSheet] {
                       if (r.mode == ChooserMode::save)
                           return SaveChooserView(
                               r, from ? from() : fs::path(),
                               [closeSheet, saved](fs::path path) {
                                   closeSheet();
                                   if (saved) saved(path);
                               },
                               closeSheet);
                       return FileChooserView(
                           r, read,
                           [closeSheet, chosen](std::vector<ChosenFile> files) {
                               // Same order as in take(): close, then call back.
                               closeSheet();
                               if (chosen) chosen(std::move(files));
                           },
                           closeSheet);
                   })
            .alert(Text(*failure), failureShown.binding(), {Button(L("common.ok", "OK"), [] {}, ButtonRole::cancel)});
    }
};

// Used for opening files; source and onSaved stay unset. saveChooser fills the presenter itself
// for saving.
View presentChooser(View content, Binding<bool> isPresented, ChooserRequest request, bool readFiles,
                    std::function<void(std::vector<ChosenFile>)> onChoose) {
    ChooserPresenter presenter;
    presenter.content = std::move(content);
    presenter.isPresented = std::move(isPresented);
    presenter.request = std::move(request);
    presenter.readFiles = readFiles;
    presenter.onChoose = std::move(onChoose);
    return View(presenter);
}

// The picker button in the window: opens the chooser.
struct PhotosPickerButton : Component {
    Binding<std::vector<PhotoPickerItem>> selection;
    ChooserRequest request;
    View label;
    State<bool> shown{false};

    View body() override {
        auto isShown = shown.binding();
        auto chosen = selection;
        // The new choice replaces the selection instead of adding to it. Cancelling does not reach
        // this callback, so the earlier selection stays.
        return presentChooser(Button(label, [isShown] { isShown.set(true); }), isShown, request, true,
                              [chosen](std::vector<ChosenFile> files) { chosen.set(pickerItems(files)); });
    }
};

} // namespace

void setChooserInWindow(bool value) { inWindow = value; }
bool chooserInWindow() { return inWindow; }

// The start folder is settled here, when the view is made, from the request or the remembered
// folder. onCancel runs when Cancel is pressed; closing the view is left to the callbacks.
View FileChooserView(ChooserRequest request, bool readFiles, std::function<void(std::vector<ChosenFile>)> onChoose,
                     std::function<void()> onCancel) {
    ChooserScreen screen;
    screen.request = startingWhereLeft(std::move(request));
    screen.readFiles = readFiles;
    screen.onChoose = std::move(onChoose);
    screen.onCancel = std::move(onCancel);
    return View(screen);
}

View SaveChooserView(ChooserRequest request, fs::path source, std::function<void(fs::path)> onSaved, std::function<void()> onCancel) {
    ChooserScreen screen;
    // Set here whatever the caller's request says, since the screen decides by the mode whether it
    // saves or opens.
    request.mode = ChooserMode::save;
    // Must come before source is moved into the screen below, as the name is taken from it.
    if (request.suggestedName.empty()) request.suggestedName = source.filename().string();
    screen.request = startingWhereLeft(std::move(request));
    screen.source = std::move(source);
    screen.onSaved = std::move(onSaved);
    screen.onCancel = std::move(onCancel);
    return View(screen);
}

// The path serves as identifier, so choosing the same file again gives an equal one. The bytes are
// copied into a shared, read-only buffer, and a file with no recognised picture type is labelled
// with the general "public.data".
PhotoPickerItem pickerItem(const ChosenFile& file) {
    PhotoPickerItem item;
    item.itemIdentifier = file.path.string();
    item.data = std::make_shared<const std::vector<std::uint8_t>>(file.bytes.begin(), file.bytes.end());
    item.contentType = file.contentType.empty() ? "public.data" : file.contentType;
    return item;
}

View PhotosPicker(Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount, PhotosPickerFilter matching, View label,
                  std::optional<std::uintmax_t> maxBytes) {
    // ui:: is spelled out because this function bears the same name as the library's. maxBytes
    // takes effect on the in-window route below.
    if (!chooserInWindow()) return ui::PhotosPicker(std::move(selection), maxSelectionCount, matching, std::move(label));
    PhotosPickerButton button;
    button.selection = std::move(selection);
    button.request = photoRequest(maxSelectionCount, matching, maxBytes);
    button.label = std::move(label);
    return View(button);
}

View photosPicker(View content, Binding<bool> isPresented, Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount,
                  PhotosPickerFilter matching, std::optional<std::uintmax_t> maxBytes) {
    if (!chooserInWindow()) return content.photosPicker(std::move(isPresented), std::move(selection), maxSelectionCount, matching);
    return presentChooser(std::move(content), std::move(isPresented), photoRequest(maxSelectionCount, matching, maxBytes), true,
                          [selection](std::vector<ChosenFile> files) { selection.set(pickerItems(files)); });
}

View fileImporter(View content, Binding<bool> isPresented, std::vector<std::string> allowedContentTypes, bool allowsMultipleSelection,
                  std::function<void(const FileImportResult&)> onCompletion, std::optional<std::uintmax_t> maxBytes) {
    if (!chooserInWindow())
        return content.fileImporter(std::move(isPresented), std::move(allowedContentTypes), allowsMultipleSelection,
                                    std::move(onCompletion));
    ChooserRequest request;
    request.imagesOnly = FileChooser::asksForImagesOnly(allowedContentTypes);
    // Multiple selection has no upper count here, which the request expresses as 0.
    request.maxSelectionCount = allowsMultipleSelection ? 0 : 1;
    request.maxBytes = maxBytes;
    // Passes false for readFiles: the importer's result is a list of paths, so the files are
    // checked against type and size but their contents are not loaded.
    return presentChooser(std::move(content), std::move(isPresented), request, false,
                          [onCompletion](std::vector<ChosenFile> files) {
                              FileImportResult result;
                              for (const auto& file : files) result.paths.push_back(file.path.string());
                              if (onCompletion) onCompletion(result);
                          });
}

// source is a function so that the file can be settled when it is needed rather than when the view
// is built. It can be called more than once for a single save, for the suggested name and again
// for the copy, so repeated calls should give the same file.
View saveChooser(View content, Binding<bool> isPresented, std::function<fs::path()> source, std::function<void(fs::path)> onSaved) {
    ChooserPresenter presenter;
    presenter.content = std::move(content);
    presenter.isPresented = std::move(isPresented);
    presenter.request.mode = ChooserMode::save;
    presenter.source = std::move(source);
    presenter.onSaved = std::move(onSaved);
    return View(presenter);
}

} // namespace tundo::platform::files
