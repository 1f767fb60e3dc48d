/*
 * Lays out one post as a card in a single call, without state. The unnamed last callback is never
 * called, and the open callback is reached through the comment counter alone.
 */
#include "Tundo/Community/CommunityPostCellStandIn.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View communityPostCellStandIn(const CommunityPost& post, const std::optional<std::string>& currentUserId, std::function<void()> onOpen,
                              std::function<void()>) {
    const std::string author = post.author && post.author->displayName ? *post.author->displayName
                                                                         : L("home.community_default_author", "Tundoer").resolve();
    // An absent currentUserId has to be ruled out first: two empty optionals compare equal, which
    // would mark a post without an author id as the viewer's own.
    const bool mine = currentUserId && post.authorId == currentUserId;
    // Without onOpen an empty view takes the counter's place.
    View comments = onOpen ? Button(Label(std::to_string(post.commentCount), "bubble.left"), onOpen).buttonStyle(ButtonStyle::plain) : View();
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {Text(author).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                   when(post.title.has_value(), [&] { return Text(*post.title).font(Font::headline).foregroundColor(tundoInk()); }),
                   when(post.bodyText.has_value(), [&] { return Text(*post.bodyText).font(Font::body).foregroundColor(tundoInk()); }),
                   comments})
        .modifier(TundoCardStyle{})
        // Whether the viewer wrote the post: what the real cell's menu depends on.
        .accessibilityIdentifier(mine ? "community.post_cell.own" : "community.post_cell");
}

} // namespace tundo
