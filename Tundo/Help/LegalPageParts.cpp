/*
 * Builds the pieces that legal pages are assembled from, with shared fonts and colours. Paragraphs
 * and bullets go into the cards of legalSection(), the cards and header go into the column of
 * legalScroll(), and legalPage() adds the background and toolbar around it.
 */
#include "Tundo/Help/LegalPageParts.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View legalHeader(const LocalizedString& title, const LocalizedString& subtitle, const LocalizedString& effectiveDate) {
    return Group({
        Text(title).font(Font::title3.bold()).foregroundStyle(tundoInk()),
        Text(subtitle).font(Font::caption).foregroundStyle(tundoInkSoft()),
        Text(effectiveDate).font(Font::caption).foregroundStyle(tundoInkSoft()),
    });
}

View legalSection(const LocalizedString& heading, std::vector<View> content) {
    std::vector<View> items;
    // One more than the content, for the heading that goes first.
    items.reserve(content.size() + 1);
    items.push_back(Text(heading).font(Font::subheadline.bold()).foregroundStyle(tundoInk()));
    // The vector was taken by value, so its views can be moved out without affecting the caller.
    for (auto& view : content) items.push_back(std::move(view));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(items))
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 14});
}

View legalParagraph(const LocalizedString& text) { return Text(text).font(Font::caption).foregroundStyle(tundoInkSoft()); }

View legalParagraph(const std::string& verbatim) {
    return Text(verbatim).font(Font::caption).foregroundStyle(tundoInkSoft());
}

// Resolves the text and hands it to the string overload, so both kinds of bullet look the same.
View legalBullet(const LocalizedString& item) { return legalBullet(item.resolve()); }

View legalBullet(const std::string& item) {
    // The item is passed as an argument, not joined into the format, so a percent sign in it is
    // not read as a placeholder.
    return Text(L("•  %@", "•  %@", item)).font(Font::caption).foregroundStyle(tundoInkSoft()).padding(Edges::leading, 8);
}

View legalScroll(std::vector<View> children) {
    View column = VStack({.alignment = HorizontalAlignment::leading, .spacing = 20}, std::move(children))
                      .modifier(TundoPageGutter{})
                      .padding(Edges::vertical, 16);
    return ScrollView(Axis::vertical, column, true);
}

View legalPage(const LocalizedString& navTitle, std::vector<View> children) {
    return tundoToolbar(legalScroll(std::move(children)).background(tundoSurfaceVariant()), navTitle);
}

} // namespace tundo
