// The home screen's community block: shortcuts to the feed and the composer,
// up to three upcoming events and three recent posts, or an invitation to
// write the first post.

#include "Tundo/Home/HomeView.h"
#include "Tundo/Home/HomeLayout.h"

#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

// communityPreviewSection() turns the lists that load() has stored in communityEvents and
// communityPreview into a run of separate views, and communityPreviewCell() draws one post of
// either list as a card. Both only read the screen's state, and taps leave through navigation
// links that carry a Route. Events and posts share one type and one card, so a change to the card
// shows in both rows.
constexpr RoundedCornerStyle kContinuous = RoundedCornerStyle::continuous;

// The shortcut chips' look.
View pulseChipStyle(const View& content) {
    // The padding goes on before the capsule, so the fill and outline stand 10 clear of the text
    // at the sides and 6 above and below. Added after the background, it would only put space
    // around a tight capsule.
    return content.padding(Edges::horizontal, 10)
        .padding(Edges::vertical, 6)
        .background(ShapeStyle(tundoSurface()), Capsule(kContinuous))
        .overlay(Capsule(kContinuous).stroke(tundoBorder(), 1))
        .foregroundStyle(tundoInk());
}

// A text of the literal followed by a count, looked up by that key only.
LocalizedString countText(const char* key, std::int64_t count) { return LocalizedString{key, std::nullopt, {count}}; }

} // namespace

// Author, display name, category label and body can each be absent, and the card has a fallback
// for each: a default name, the plain category or an empty text. Every optional is tested before
// it is read through.
View HomeView::communityPreviewCell(const CommunityPost& post) {
    // The kinds are added up into one figure: counts of 3 and 2 under two kinds show as a single
    // 5. The sum is 64-bit to suit the %lld in its text.
    std::int64_t reactions = 0;
    for (const auto& [kind, count] : post.reactionCounts) reactions += count;
    const auto& author = post.author;
    // An empty display name counts as missing, so a null author, a null name and an empty name all
    // show the default.
    const bool hasName = author && author->displayName && !author->displayName->empty();
    const std::string name = hasName ? *author->displayName : L("home.community_default_author", "Tundoer").resolve();

    View avatar;
    // The author is tested first because the photo address is read through it. An address that
    // loadableImageURL() turns down leads to the letter circle, just as a missing author does.
    if (author && loadableImageURL(author->photoUrl)) {
        avatar = remoteImageFilling(author->photoUrl, homeAuthorPhotoSize, Circle().fill(tundoPrimary()));
    } else {
        // "T" stands in when the author or the name is absent. A present name replaces it with its
        // first character in upper case, "maria" giving "M"; an empty name gives an empty initial,
        // and the circle is then drawn without a letter.
        std::string initial = "T";
        if (author && author->displayName) initial = uppercased(firstCharacters(*author->displayName, 1));
        avatar = ZStack({Circle().fill(tundoPrimary()),
                         when(!initial.empty(), [&] { return Text(initial).font(Font::caption).bold().foregroundStyle(tundoOnPrimary()); })});
    }
    // Both kinds of avatar get their size and round clip here. The 28 by 28 equals
    // homeAuthorPhotoSize, at which the photo is prefetched and requested, so the two have to
    // change together.
    avatar = avatar.frame({.width = 28, .height = 28}).clipShape(Circle());

    const ShapeValue shape = RoundedRectangle(14, kContinuous);
    // The width is set before the padding, so a card measures 240 + 2 * 12 = 264 across however
    // short its text is.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                          {avatar,
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                                  {Text(name).font(Font::caption.weighted(FontWeight::semibold)).foregroundStyle(tundoInk()).lineLimit(1),
                                   Text(LKey(capitalizedWords(post.categoryLabel.value_or(post.category))).resolve())
                                       .font(Font::caption2)
                                       .foregroundStyle(tundoInkSoft())}),
                           Spacer(0)}),
                   Text(post.bodyText.value_or(""))
                       .font(Font::subheadline)
                       .foregroundStyle(tundoInk())
                       .lineLimit(3)
                       .multilineTextAlignment(TextAlignment::leading),
                   HStack({.alignment = VerticalAlignment::center, .spacing = 10},
                          {Text(countText("\U0001F4AC %lld", post.commentCount)).font(Font::caption2).foregroundStyle(tundoInkSoft()),
                           when(reactions >= 1, [&] {
                               // A post without reactions gets no heart, whereas the comment count
                               // is shown even at 0.
                               return Text(countText("\u2764\uFE0F %lld", reactions)).font(Font::caption2).foregroundStyle(tundoInkSoft());
                           })})})
        .frame({.width = 240, .alignment = Alignment::leading})
        .padding(12)
        .background(ShapeStyle(tundoSurface()), shape)
        .overlay(shape.stroke(tundoBorder(), 1))
        .clipShape(shape);
}

// The header and the chips are always there; each filled list adds one block, and two empty lists
// add the invitation instead. That makes four elements with both lists filled and three otherwise.
std::vector<View> HomeView::communityPreviewSection() {
    // The state holds an optional, so this copy may be null and is read through only in the branch
    // that has tested it.
    const auto label = *localContextLabel;
    const std::string subtitle = label ? L("home.section_community_local_subtitle", "Posts and events from %@.", *label).resolve()
                                       : L("home.section_community_subtitle", "Posts, events, and neighbor updates.").resolve();
    auto chip = [](const LocalizedString& text, Route route) {
        return NavigationLink(std::move(route), pulseChipStyle(Text(text).font(Font::caption).bold())).buttonStyle(ButtonStyle::plain);
    };
    std::vector<View> elements{
        sectionHeader(L("home.section_community_title", "Community"), Route::communityFeed(), LKey("View all"), subtitle,
                      SectionAccent::primary)
            .padding(Edges::horizontal, gutter),
        homeHorizontalScroller(HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                          {chip(L("home.community_ask", "\U0001F64B Ask neighbors"), Route::communityComposer("ask")),
                           chip(L("home.community_post_event", "\U0001F4C5 Post event"), Route::communityComposer("event")),
                           chip(L("home.community_browse_feed", "Browse feed"), Route::communityFeed())})
                       .padding(Edges::horizontal, gutter))};
    // The gutter is padding on the row inside the scroller, not on the scroller itself, so the
    // first card lines up with the title while the row can still slide to the screen's edge. Cards
    // are identified by post id, which therefore has to be unique within a list.
    auto block = [this](const LocalizedString& title, const std::vector<CommunityPost>& posts) {
        return VStack(
            {.alignment = HorizontalAlignment::leading, .spacing = 12},
            {Text(title).font(Font::caption).foregroundStyle(tundoInkSoft()).padding(Edges::horizontal, gutter),
             homeHorizontalScroller(HStack({.alignment = VerticalAlignment::center, .spacing = 10},
                               {ForEach(posts, &CommunityPost::id,
                                        [this](const CommunityPost& post) {
                                            return NavigationLink(Route::communityPostDetail(post.id), communityPreviewCell(post))
                                                .buttonStyle(ButtonStyle::plain);
                                        })})
                            .padding(Edges::horizontal, gutter))});
    };
    if (!communityEvents->empty())
        elements.push_back(block(L("home.community_upcoming_events", "\U0001F4C5 Upcoming events"), *communityEvents));
    if (!communityPreview->empty()) elements.push_back(block(L("home.community_recent_posts", "Recent posts"), *communityPreview));
    // One filled list is enough to hold the invitation back. load() stores an empty list for a
    // fetch that failed, so empty here does not always mean that the server had nothing.
    if (communityEvents->empty() && communityPreview->empty()) {
        elements.push_back(
            VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                   {Text(L("home.community_empty_title", "Be the first to break the ice")).font(Font::subheadline).bold().foregroundStyle(tundoInk()),
                    Text(L("home.community_empty_body",
                           "No posts in your neighborhood yet. Start a conversation and your neighbors will follow."))
                        .font(Font::caption)
                        .foregroundStyle(tundoInkSoft()),
                    NavigationLink(Route::communityComposer("ask"),
                                   Text(L("home.community_ask_neighbors", "Ask your neighbors"))
                                       .font(Font::caption)
                                       .bold()
                                       .padding(Edges::horizontal, 12)
                                       .padding(Edges::vertical, 8)
                                       .background(ShapeStyle(tundoPrimary()), RoundedRectangle(8, kContinuous))
                                       .foregroundStyle(tundoOnPrimary()))
                        .buttonStyle(ButtonStyle::plain)})
                .padding(Edges::horizontal, gutter));
    }
    return elements;
}

} // namespace tundo
