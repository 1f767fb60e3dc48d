// The photos of the task edit screen: thumbnails with a remove button, the
// library picker, and the upload of each picked photo one after another.
// The task's own list changes only when the form is saved.

#include "Tundo/TaskEditing/EditTaskView.h"

#include "Platform/Files/FileChooserView.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <algorithm>
#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Takes the binding to the whole list rather than a callback, so the remove button can edit the
// form's list itself.
View thumbnail(const std::string& url, Binding<std::vector<std::string>> urls) {
    View image = View(DownsampledAsyncImage(
                          url, Size{80, 80}, [](const Bitmap& picture) { return BitmapImage(picture).resizable().scaledToFill(); },
                          [] { return View(tundoSurfaceVariant()); }))
                     .frame({.width = 80, .height = 80})
                     .clipShape(RoundedRectangle(8, RoundedCornerStyle::continuous));
    View remove = Button(SystemImage("xmark.circle.fill").font(Font::title3).foregroundColor(Color::white),
                         [urls, url] {
                             // The list is read at the moment of the press, not when the thumbnail
                             // was built, so photos uploaded in between are kept.
                             auto all = urls.get();
                             // Erases by value: if the same address is listed twice, one press
                             // removes both thumbnails.
                             std::erase(all, url);
                             urls.set(all);
                         })
                      .buttonStyle(ButtonStyle::plain)
                      .accessibilityLabel(L("task_edit.remove_photo_label", "Remove photo"))
                      .background(View(Circle().fill(ShapeStyle(Color::black.opacity(0.6)))))
                      .offset(6, -6);
    return ZStack(Alignment::topTrailing, {image, remove});
}

} // namespace

View EditTaskView::photosSection() {
    std::vector<View> rows;
    // With no photos the strip is left out and only the picker row remains.
    if (!photoUrls->empty()) {
        auto urls = photoUrls.binding();
        // The address is a thumbnail's identity; one listed twice shows twice.
        std::map<std::string, int> seen;
        std::vector<std::pair<std::string, std::string>> keyed;
        // The running count makes each key unique: the list a, b, a gives a#0, b#0, a#1. The plain
        // address travels as the second half of the pair, since the thumbnail needs it without the
        // suffix.
        for (const auto& url : *photoUrls) keyed.emplace_back(url + "#" + std::to_string(seen[url]++), url);
        rows.push_back(ScrollView(Axis::horizontal,
                                  HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                         {ForEach(
                                             keyed, [](const auto& entry) { return entry.first; },
                                             [urls](const auto& entry) { return thumbnail(entry.second, urls); })}),
                                  false)
                           .padding(Edges::vertical, 4));
    }

    const std::size_t count = photoUrls->size();
    const bool uploading = *isUploadingPhotos;
    // The comparison comes first because the subtraction is unsigned and would wrap to a huge
    // number if a task already held more photos than the limit. With a limit of 10, for example, 7
    // photos leave 3 and 12 leave 0.
    const int allowed = count < maxPhotos ? int(maxPhotos - count) : 0;
    View label = Label(uploading ? L("common.uploading", "Uploading\u2026")
                                 : L("task_edit.add_photos", "Add photos (%lld/%lld)", std::int64_t(count), std::int64_t(maxPhotos)),
                       "photo.badge.plus");
    // The picker is disabled during an upload, so a second batch can't be started from it while
    // the first is still adding to the list.
    rows.push_back(platform::files::PhotosPicker(photoPickerItems.binding(), allowed, PhotosPickerFilter::images, label, maxPhotoBytes)
                       .disabled(count >= maxPhotos || uploading)
                       .onChange(*photoPickerItems, [this](const std::vector<PhotoPickerItem>&, const std::vector<PhotoPickerItem>& picked) {
                           // uploadPickerItems() empties the selection when it ends, which is
                           // itself a change; this check keeps that from starting another upload.
                           if (picked.empty()) return;
                           runTask([this, picked] { return uploadPickerItems(picked); });
                       }));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(rows));
}

// Takes the items by value, so the batch stays intact across the waits even though the picker's
// state may change.
Task<void> EditTaskView::uploadPickerItems(std::vector<PhotoPickerItem> items) {
    // Also disables Save through body(), so the form isn't saved with only part of the batch in
    // its list.
    isUploadingPhotos = true;
    for (const auto& item : items) {
        // Checked again before each item, because every successful upload makes the list longer.
        if (photoUrls->size() >= maxPhotos) break;
        // The stand-in picker hands the bytes over with the item; none means nothing to load.
        if (!item.data) continue;
        if (item.data->size() > maxPhotoBytes) {
            errorMessage = L("task.edit.error_photo_size", "Photo must be under 5MB.").resolve();
            // A photo that is too large is skipped with a message and the rest of the batch still
            // goes on; one of exactly maxPhotoBytes is accepted.
            continue;
        }
        // Each upload is awaited before the next begins, so addresses are appended in the order of
        // picking. A failed one adds nothing and the loop moves on.
        if (auto answer = co_await screenCall(
                services->tasksApi->uploadTaskPhoto("task-" + platform::makeUUID() + ".jpg", "image/jpeg",
                                                    std::string(item.data->begin(), item.data->end())),
                {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
            // Read after the wait, so a photo removed while the upload was running isn't brought
            // back.
            auto urls = *photoUrls;
            urls.push_back(answer->photoUrl);
            photoUrls = std::move(urls);
        }
    }
    isUploadingPhotos = false;
    // Cleared so that the next pick starts from an empty selection.
    photoPickerItems = std::vector<PhotoPickerItem>{};
}

} // namespace tundo
