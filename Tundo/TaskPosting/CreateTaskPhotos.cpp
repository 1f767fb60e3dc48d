// Task photos: up to five, each uploaded as soon as it is chosen from the
// camera, the photo library or the files, one after another.

#include "Tundo/TaskPosting/CreateTaskView.h"

#include "Platform/Files/FileChooserView.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/TaskPosting/CreateTaskRows.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Each call makes a fresh UUID, so two photos of one batch never share a name. The camera and
// library paths use it, as neither has a file name to pass on.
std::string jpegName() { return "task-" + platform::makeUUID() + ".jpg"; }

// Compares exactly, so the caller must strip the dot and lowercase first, as uploadFileURLs does.
// An unknown or empty extension falls through to JPEG.
std::string mimeTypeFor(const std::string& lowerExtension) {
    if (lowerExtension == "png") return "image/png";
    if (lowerExtension == "gif") return "image/gif";
    if (lowerExtension == "webp") return "image/webp";
    if (lowerExtension == "heic") return "image/heic";
    return "image/jpeg";
}

// What a library item holds; the stand-in picker hands its bytes over with it.
Task<std::optional<std::string>> loadItemData(const PhotoPickerItem& item) {
    // An item without bytes gives no value, which uploadPhotos takes as a reason to skip that item
    // and go on with the next.
    if (!item.data) co_return std::nullopt;
    co_return std::string(item.data->begin(), item.data->end());
}

} // namespace

// The source buttons only raise flags; the cover, photo picker and file importer attached to the
// add row are bound to those flags and do the presenting. Camera and file results start their
// uploads from the callbacks given here, while library choices land in photoPickerItems.
View CreateTaskView::photosSection() {
    std::vector<View> rows;
    if (!photoUrls->empty()) {
        auto urls = photoUrls.binding();
        std::vector<View> thumbs;
        for (const auto& url : *photoUrls) {
            thumbs.push_back(
                remoteImageFilling(url, {80, 80}, View(tundoSurfaceVariant()))
                    .frame({.width = 80, .height = 80})
                    .clipShape(RoundedRectangle(8, RoundedCornerStyle::continuous))
                    .overlay(Button(SystemImage("xmark.circle.fill").font(Font::title3).foregroundStyle(Color::white, Color::black.opacity(0.6)),
                                    [urls, url] {
                                        // The closure holds the binding and the URL, not an index,
                                        // so it works on the list as it stands when pressed, even
                                        // if an upload has finished since the strip was built.
                                        // Erasing by value drops every entry equal to this URL,
                                        // which also serves as the thumbnail's id.
                                        auto all = urls.get();
                                        std::erase(all, url);
                                        urls.set(all);
                                    })
                                 .accessibilityLabel(LKey("task.create.a11y.remove_photo"))
                                 .offset(4, -4),
                             Alignment::topTrailing)
                    .id(url));
        }
        rows.push_back(ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(thumbs)), false));
    }

    const bool uploading = *isUploadingPhotos;
    // The count is read once per build and feeds the button state, the "n/5" text and the picker's
    // limit, so the three agree within one build.
    const std::size_t count = photoUrls->size();
    auto dialog = showPhotoSourceDialog.binding();
    auto cameraShown = showCameraPicker.binding();
    auto libraryShown = showLibraryPicker.binding();
    auto filesShown = showFileImporter.binding();

    std::vector<View> sources;
    const TaskPhotoCamera cam = camera.get();
    // The callable may be unset, so it is tested before it is called. Without a usable camera the
    // dialog simply offers one source less.
    if (cam.isAvailable && cam.isAvailable())
        sources.push_back(Button(LKey("task.create.photo_source.camera"), [cameraShown] { cameraShown.set(true); }));
    sources.push_back(Button(LKey("task.create.photo_source.library"), [libraryShown] { libraryShown.set(true); }));
    sources.push_back(Button(LKey("task.create.photo_source.file"), [filesShown] { filesShown.set(true); }));
    sources.push_back(Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel));

    // With whole numbers, count > maxPhotos - 1 means count >= maxPhotos: a fourth photo leaves
    // the button usable, a fifth disables it. It is also off during an upload, so a new batch is
    // not started from here while one runs.
    View addRow =
        HStack({Button(Label(uploading ? LKey("task.create.photos.uploading") : LKey("task.create.photos.add"), "photo.on.rectangle"),
                       [dialog] { dialog.set(true); })
                    .disabled(uploading || count > maxPhotos - 1)
                    .accessibilityIdentifier("task.create.photos.add_button"),
                Spacer(),
                Text(L("task.create.photos.count", "%lld/5", std::int64_t(count))).font(Font::caption).foregroundColor(tundoInkSoft()),
                when(uploading, [] { return ProgressView(); })})
            .confirmationDialog(Text(LKey("task.create.photo_source.title")), dialog, Visibility::visible, std::move(sources))
            .fullScreenCover(cameraShown,
                             [this, cam, cameraShown] {
                                 // The cover is closed before the image is handled, so encoding
                                 // and uploading don't happen behind an open camera.
                                 auto onImage = [this, cameraShown](const Bitmap& image) {
                                     cameraShown.set(false);
                                     cameraCaptured(image);
                                 };
                                 return cam.picker(onImage, [cameraShown] { cameraShown.set(false); }).ignoresSafeArea();
                             });
    // Limits the picker to the places left: with two of five photos present it allows three. The
    // subtraction runs only when count is below maxPhotos, so it can't go under zero; a full list
    // passes 1 instead.
    addRow = platform::files::photosPicker(std::move(addRow), libraryShown, photoPickerItems.binding(),
                                           count < maxPhotos ? int(maxPhotos - count) : 1, PhotosPickerFilter::images, maxPhotoBytes);
    addRow = platform::files::fileImporter(
        std::move(addRow), filesShown, {"public.image"}, true,
        [this](const FileImportResult& result) {
            // A chooser error ends the callback with its message, and no upload starts.
            if (result.error) {
                errorMessage = *result.error;
                return;
            }
            // The result is only borrowed for the callback, so the paths are copied into the task
            // that goes on using them.
            auto paths = result.paths;
            runTask([this, paths] { return uploadFileURLs(paths); });
        },
        maxPhotoBytes);
    rows.push_back(addRow);
    return Section(Text(LKey("task.create.section.photos")), createTaskRows(std::move(rows)));
}

// Encodes the shot at quality 0.9. If no encoder is set, or it gives nothing back, the method ends
// before the uploading flag is raised, so the section stays as it was.
void CreateTaskView::cameraCaptured(const Bitmap& image) {
    const TaskPhotoCamera cam = camera.get();
    auto jpeg = cam.jpegData ? cam.jpegData(image, 0.9) : std::nullopt;
    if (!jpeg) return;
    std::string bytes = std::move(*jpeg);
    runTask([this, bytes]() -> Task<void> {
        // uploadDataInternal never touches this flag, so each of its callers raises it before the
        // first upload and lowers it after the last. That keeps it up across a whole batch instead
        // of flickering per photo.
        isUploadingPhotos = true;
        co_await uploadDataInternal(bytes, jpegName(), "image/jpeg");
        isUploadingPhotos = false;
    });
}

// Takes the items by value so that they live in the coroutine across its suspensions. Each upload
// is awaited before the next begins, so the limit check sees earlier results: with four photos
// stored and two items chosen, the first becomes the fifth photo and the second is refused.
Task<void> CreateTaskView::uploadPhotos(std::vector<PhotoPickerItem> items) {
    isUploadingPhotos = true;
    for (const auto& item : items) {
        auto data = co_await loadItemData(item);
        if (!data) continue;
        co_await uploadDataInternal(std::move(*data), jpegName(), "image/jpeg");
    }
    // The library picker is bound to this list, so emptying it drops the finished choice. This
    // happens also when some items were skipped or refused.
    photoPickerItems = std::vector<PhotoPickerItem>{};
    isUploadingPhotos = false;
}

// Handles the files in order. A file that can't be used sets errorMessage and the loop moves on,
// so one bad file doesn't stop the others; when several fail, the last message is the one that
// stays.
Task<void> CreateTaskView::uploadFileURLs(std::vector<std::string> paths) {
    isUploadingPhotos = true;
    for (const auto& path : paths) {
        // Read through the chooser's reader: a pipe or device named here never
        // blocks the window, and a huge file is not held whole only to be refused.
        using platform::files::FileChooser;
        auto read = FileChooser::read(path, {.maxBytes = maxPhotoBytes});
        if (read.failure == FileChooser::Failure::tooLarge) {
            // When the list is already full, an oversized file reports the count limit and not its
            // size. This matches uploadDataInternal, which tests the count before the size.
            errorMessage = photoUrls->size() >= maxPhotos ? L("task.create.error_max_photos", "Maximum 5 photos allowed.").resolve()
                                                          : L("task.create.error_photo_size", "Photo must be under 5MB.").resolve();
            continue;
        }
        // Catches the remaining read failures. The message carries only the last path component,
        // not the folder it lies in.
        if (!read.file) {
            errorMessage = L("task.create.error_file_unreadable", "The file \u201C%@\u201D couldn\u2019t be opened.",
                             std::filesystem::path(path).filename().string())
                               .resolve();
            continue;
        }
        const std::filesystem::path p(path);
        // The extension comes with its dot and in its original case, so both are normalised for
        // mimeTypeFor: "photo.HEIC" gives ".HEIC", then "HEIC", then "heic", and is sent as
        // image/heic. The file name itself keeps its capitals.
        std::string extension = p.extension().string();
        if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
        extension = lowercased(extension);
        std::string name = p.filename().string();
        // A path that ends in a separator has no last component, so a name is made up to keep the
        // upload from going out without one.
        if (name.empty()) name = "task-" + platform::makeUUID() + "." + (extension.empty() ? "jpg" : extension);
        co_await uploadDataInternal(std::move(read.file->bytes), std::move(name), mimeTypeFor(extension));
    }
    isUploadingPhotos = false;
}

// The common end of the camera, library and file paths, and the place where the limits are
// enforced for each photo. The count is tested again here because one batch can fill the list
// halfway through. Each refusal sets errorMessage and returns normally, so callers need no result.
Task<void> CreateTaskView::uploadDataInternal(std::string data, std::string filename, std::string mimeType) {
    if (photoUrls->size() >= maxPhotos) {
        errorMessage = L("task.create.error_max_photos", "Maximum 5 photos allowed.").resolve();
        co_return;
    }
    // Exactly maxPhotoBytes still passes; one byte more is refused before any network call.
    if (data.size() > maxPhotoBytes) {
        errorMessage = L("task.create.error_photo_size", "Photo must be under 5MB.").resolve();
        co_return;
    }
    // errorMessage is handed over as the place for a failure text. Only an actual answer adds to
    // the list, and what is stored is the URL the server returned, so a failed upload leaves
    // photoUrls unchanged.
    if (auto answer = co_await screenCall(
            services->tasksApi->uploadTaskPhoto(std::move(filename), std::move(mimeType), std::move(data)),
            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        photoUrls.mutate([&](std::vector<std::string>& urls) { urls.push_back(answer->photoUrl); });
}

} // namespace tundo
