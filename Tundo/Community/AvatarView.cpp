/*
 * Draws an author's round picture in two steps: body() first turns photoUrl into an address, then
 * builds the photo or the letter from initial(), and gives either result the same 38-point
 * circular frame.
 */
#include "Tundo/Community/AvatarView.h"

#include "Tundo/Community/CommunityMediaURL.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

std::string AvatarView::initial(const std::optional<CommunityAuthor>& author) {
    if (author && author->displayName) return uppercased(firstCharacters(*author->displayName, 1));
    return "T";  // of "Tundoer", in every language
}

View AvatarView::body() const {
    // A missing author, a missing photoUrl and an address that tundoMediaURL turns down all end as
    // nullopt, so one test below picks the letter.
    std::optional<std::string> url = author && author->photoUrl ? tundoMediaURL(author->photoUrl) : std::nullopt;
    View picture;
    if (url) {
        picture = DownsampledAsyncImage(
            url, {size, size}, [](const Bitmap& image) { return BitmapImage(image).resizable().scaledToFill(); },
            [] { return Circle().fill(ShapeStyle(tundoPrimary())); });
    } else {
        picture = ZStack({Circle().fill(ShapeStyle(tundoPrimary())),
                          Text(initial(author)).bold().foregroundColor(tundoOnPrimary())});
    }
    return picture.frame({.width = size, .height = size}).clipShape(Circle());
}

} // namespace tundo
