#include "Platform/Files/FileChooserView.h"

#include "Platform/UI/Localization.h"
#include "Platform/UI/State.h"

#include <algorithm>
#include <atomic>
#include <system_error>

namespace tundo::platform::files {

namespace fs = std::filesystem;
using namespace ui;

namespace {

std::atomic<bool> inWindow{false};

// "~/Pictures/2024" for a folder under home.
std::string shownPath(const fs::path& folder) {
    const std::string home = FileChooser::home().string(), path = folder.string();
    if (path == home) return "~";
    if (path.starts_with(home + "/")) return "~" + path.substr(home.size());
    return path;
}

struct ChooserScreen : Component {
    ChooserRequest request;
    bool readFiles = true;
    fs::path source;  // save mode
    std::function<void(std::vector<ChosenFile>)> onChoose;
    std::function<void(fs::path)> onSaved;
    std::function<void()> onCancel;

    State<std::string> folder;
    State<FolderListing> listing;
    State<std::vector<std::string>> selected;
    State<std::optional<std::string>> error;
    State<std::string> fileName;
    State<bool> confirmReplace{false};
    State<bool> started{false};

    bool saving() const { return request.mode == ChooserMode::save; }
    int limit() const { return request.maxSelectionCount; }

    void open(const fs::path& path) {
        std::error_code ec;
        fs::path canonical = fs::weakly_canonical(path, ec);
        if (ec) canonical = path;
        folder = canonical.string();
        listing = FileChooser::list(canonical, request);
        selected = std::vector<std::string>{};
        error = listing->error;
    }

    void tapFile(const FolderEntry& entry) {
        if (saving()) {
            fileName = entry.name;
            return;
        }
        auto chosen = *selected;
        const std::string path = entry.path.string();
        if (auto it = std::find(chosen.begin(), chosen.end(), path); it != chosen.end()) {
            chosen.erase(it);
            selected = chosen;
            return;
        }
        if (limit() > 1 && int(chosen.size()) >= limit()) {
            error = L("files.error_limit", Plural{"You can choose %lld file.", "You can choose up to %lld files."},
                      std::int64_t(limit()))
                        .resolve();
            return;
        }
        if (auto refused = FileChooser::refusal(entry.path, request)) {
            error = *refused;
            return;
        }
        error = std::nullopt;
        if (limit() == 1) chosen = {path};
        else chosen.push_back(path);
        selected = chosen;
    }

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
        if (onChoose) onChoose(std::move(files));
    }

    void save(bool replace) {
        if (auto refused = FileChooser::nameRefusal(*fileName)) {
            error = *refused;
            return;
        }
        try {
            fs::path saved = FileChooser::saveCopy(source, fs::path(*folder), *fileName, replace);
            if (onSaved) onSaved(saved);
        } catch (const std::system_error& e) {
            if (e.code() == std::errc::file_exists) {
                confirmReplace = true;
                return;
            }
            error = L("files.error_not_saved", "The file couldn\u2019t be saved in \u201C%@\u201D.", shownPath(fs::path(*folder)))
                        .resolve();
        }
    }

    View header() {
        const bool images = request.imagesOnly;
        const bool many = limit() != 1;
        LocalizedString title = saving() ? L("files.title_save", "Save As")
                                : images ? (many ? L("files.title_photos", "Choose Photos") : L("files.title_photo", "Choose a Photo"))
                                         : (many ? L("files.title_files", "Choose Files") : L("files.title_file", "Choose a File"));
        const std::size_t count = selected->size();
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
        View icon = SystemImage(entry.isFolder ? "folder" : FileChooser::hasImageExtension(entry.path) ? "photo" : "doc")
                        .foregroundColor(entry.isFolder ? Color::accentColor : Color::secondary)
                        .frame({.width = 28});
        View text = entry.isFolder ? Text(entry.name).lineLimit(1)
                                   : VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                            {Text(entry.name).lineLimit(1),
                                             Text(FileChooser::sizeText(entry.size)).font(Font::caption).foregroundColor(Color::secondary)});
        View trailing = entry.isFolder ? SystemImage("chevron.right").foregroundColor(Color::secondary)
                        : chosen       ? SystemImage("checkmark.circle.fill").foregroundColor(Color::accentColor)
                                       : View();
        View content = HStack({.spacing = 12}, {icon, text, Spacer(), trailing}).contentShape(Rectangle());
        View button = Button(content, [this, entry] {
            if (entry.isFolder) open(entry.path);
            else tapFile(entry);
        });
        if (chosen) button = button.accessibilityAddTraits(AccessibilityTraits::isSelected);
        return button.accessibilityIdentifier("files.entry." + entry.name);
    }

    View body() override {
        if (!*started) {
            // The first look at the folder, before the first frame shows.
            started = true;
            open(FileChooser::startFolder(request));
            if (saving()) fileName = request.suggestedName;
        }
        const fs::path here(*folder);
        std::vector<View> rows;
        for (const auto& entry : listing->entries) rows.push_back(row(entry).id(entry.path.string()));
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
        if (saving())
            column.push_back(HStack({.spacing = 8}, {Text(L("files.name", "Name:")),
                                                     TextField(L("files.name_placeholder", "File name"), fileName.binding())
                                                         .textFieldStyle(TextFieldStyle::roundedBorder)
                                                         .autocorrectionDisabled()
                                                         .onSubmit([this] { save(false); })
                                                         .accessibilityIdentifier("files.name")})
                                 .padding(16));
        return VStack({.spacing = 0}, std::move(column))
            .alert(Text(L("files.replace_title", "Replace \u201C%@\u201D?", *fileName)), confirmReplace.binding(),
                   {Button(L("files.replace", "Replace"), [this] { save(true); }, ButtonRole::destructive),
                    Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)},
                   Text(L("files.replace_message", "A file with this name already exists in this folder. Replacing it overwrites it.")));
    }
};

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

// The picker button in the window: opens the chooser over the screen.
struct PhotosPickerButton : Component {
    Binding<std::vector<PhotoPickerItem>> selection;
    ChooserRequest request;
    View label;
    State<bool> shown{false};

    View body() override {
        auto isShown = shown.binding();
        auto chosen = selection;
        auto chooser = [isShown, chosen, request = request] {
            return FileChooserView(
                request, true,
                [isShown, chosen](std::vector<ChosenFile> files) {
                    isShown.set(false);
                    chosen.set(pickerItems(files));
                },
                [isShown] { isShown.set(false); });
        };
        return Button(label, [isShown] { isShown.set(true); }).sheet(isShown, chooser);
    }
};

} // namespace

void setChooserInWindow(bool value) { inWindow = value; }
bool chooserInWindow() { return inWindow; }

View FileChooserView(ChooserRequest request, bool readFiles, std::function<void(std::vector<ChosenFile>)> onChoose,
                     std::function<void()> onCancel) {
    ChooserScreen screen;
    screen.request = std::move(request);
    screen.readFiles = readFiles;
    screen.onChoose = std::move(onChoose);
    screen.onCancel = std::move(onCancel);
    return View(screen);
}

View SaveChooserView(ChooserRequest request, fs::path source, std::function<void(fs::path)> onSaved, std::function<void()> onCancel) {
    ChooserScreen screen;
    request.mode = ChooserMode::save;
    if (request.suggestedName.empty()) request.suggestedName = source.filename().string();
    screen.request = std::move(request);
    screen.source = std::move(source);
    screen.onSaved = std::move(onSaved);
    screen.onCancel = std::move(onCancel);
    return View(screen);
}

PhotoPickerItem pickerItem(const ChosenFile& file) {
    PhotoPickerItem item;
    item.itemIdentifier = file.path.string();
    item.data = std::make_shared<const std::vector<std::uint8_t>>(file.bytes.begin(), file.bytes.end());
    item.contentType = file.contentType.empty() ? "public.data" : file.contentType;
    return item;
}

View PhotosPicker(Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount, PhotosPickerFilter matching, View label,
                  std::optional<std::uintmax_t> maxBytes) {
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
    auto request = photoRequest(maxSelectionCount, matching, maxBytes);
    return content.sheet(isPresented, [isPresented, selection, request] {
        return FileChooserView(
            request, true,
            [isPresented, selection](std::vector<ChosenFile> files) {
                isPresented.set(false);
                selection.set(pickerItems(files));
            },
            [isPresented] { isPresented.set(false); });
    });
}

View fileImporter(View content, Binding<bool> isPresented, std::vector<std::string> allowedContentTypes, bool allowsMultipleSelection,
                  std::function<void(const FileImportResult&)> onCompletion, std::optional<std::uintmax_t> maxBytes) {
    if (!chooserInWindow())
        return content.fileImporter(std::move(isPresented), std::move(allowedContentTypes), allowsMultipleSelection,
                                    std::move(onCompletion));
    ChooserRequest request;
    request.imagesOnly = FileChooser::asksForImagesOnly(allowedContentTypes);
    request.maxSelectionCount = allowsMultipleSelection ? 0 : 1;
    request.maxBytes = maxBytes;
    return content.sheet(isPresented, [isPresented, request, onCompletion] {
        return FileChooserView(
            request, false,
            [isPresented, onCompletion](std::vector<ChosenFile> files) {
                isPresented.set(false);
                FileImportResult result;
                for (const auto& file : files) result.paths.push_back(file.path.string());
                if (onCompletion) onCompletion(result);
            },
            [isPresented] { isPresented.set(false); });
    });
}

} // namespace tundo::platform::files
