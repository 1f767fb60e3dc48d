// The photo picker's button: a label that opens the photo library, which
// offers the items its filter lets through.

#include "Platform/UI/Kinds/PhotosPicker.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Painter.h"
#include "Platform/UI/detail/Rebuild.h"

#include <cctype>

namespace tundo::platform::ui {

using namespace detail;

// Makes the photo picker's node and decides, by content type, which library items its filter lets
// through. The overload without a filter forwards with the one that admits everything, so both
// build the node the same way. The label is the node's single child, which the kind's entries at
// the end rebuild, tint and announce as a push button.
View PhotosPicker(Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount, View label) {
    return PhotosPicker(std::move(selection), maxSelectionCount, PhotosPickerFilter::any, std::move(label));
}
View PhotosPicker(Binding<std::vector<PhotoPickerItem>> selection, int maxSelectionCount, PhotosPickerFilter matching, View label) {
    return makeNode(NodeKind::photosPicker, PhotosPickerData{std::move(selection), maxSelectionCount, matching}, {std::move(label)});
}

// An item with an empty or unlisted type passes only under the any filter, which returns before
// the type is read.
bool photosPickerOffers(PhotosPickerFilter filter, const PhotoPickerItem& item) {
    if (filter == PhotosPickerFilter::any) return true;
    std::string type;
    // The cast matters: tolower is undefined for a negative char. "IMAGE/PNG" becomes "image/png",
    // so matching ignores case.
    for (char c : item.contentType) type += char(std::tolower(static_cast<unsigned char>(c)));
    static const char* const imageTypes[] = {"public.image", "public.jpeg", "public.png", "public.heic", "public.heif",
                                             "public.tiff", "com.compuserve.gif", "org.webmproject.webp", "com.microsoft.bmp",
                                             "public.camera-raw-image", "com.adobe.raw-image"};
    static const char* const videoTypes[] = {"public.movie", "public.video", "public.mpeg-4", "public.mpeg",
                                             "com.apple.quicktime-movie", "public.avi", "public.3gpp", "public.mpeg-2-video"};
    auto isOneOf = [&](const auto& list) {
        for (const char* t : list)
            if (type == t) return true;
        return false;
    };
    // Identifiers must match the list whole; rfind from position 0 tests only the start, so
    // "image/x-new" passes unlisted.
    bool image = isOneOf(imageTypes) || type.rfind("image/", 0) == 0;
    bool video = isOneOf(videoTypes) || type.rfind("video/", 0) == 0;
    // Every filter but any and images lands on the video test, including one added later.
    return filter == PhotosPickerFilter::images ? image : video;
}

namespace detail {

namespace {

void drawPhotosPicker(Painter& p, const Record& r) { p.tintedChildren(r); }


void photosPickerAccessible(const ViewHost::Impl&, const Record&, AccessibleNode& n) { n.role = AccessibleRole::pushButton; }

} // namespace

// Constant initialisation makes the table ready before any dynamic initialiser runs.
constinit const KindEntries photosPickerKind{.control = true,
                                             .rebuild = rebuildLabel,
                                             .draw = drawPhotosPicker,
                                             .accessible = photosPickerAccessible,
                                             .label = combinedLabel};

} // namespace detail

} // namespace tundo::platform::ui
