/*
 * Builds the view tree for a single comment from the values in the struct. An avatar stands beside
 * a column with name and time, text, reaction chips and action buttons. The button closures hold
 * copies of the handlers and the slug, so a tap needs nothing from the row value that made them.
 * Whether the comment has a parent decides both the indent and the Reply button.
 */
#include "Tundo/Community/CommunityCommentRow.h"

#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Community/CommunityPostCellView.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

namespace {

const Color indigo = Color::rgb(0.345, 0.337, 0.839);

} // namespace

View CommunityCommentRow::body() const {
    // A comment without an author and an author without a display name both end up as an empty
    // name, so the fallbacks below cover the two cases alike.
    const std::optional<std::string> name = comment.author ? comment.author->displayName : std::nullopt;
    const std::string initial = name ? uppercased(firstCharacters(*name, 1)) : std::string("T");
    View avatar = ZStack({Circle().fill(ShapeStyle(indigo)), Text(initial).font(Font::caption.bold()).foregroundColor(Color::white)})
                      .frame({.width = 28, .height = 28})
                      .accessibilityElement(AccessibilityChildBehavior::ignore)
                      .accessibilityLabel(L("community.comment_avatar_label", "%@'s profile picture", name.value_or("Tundoer")));

    std::vector<View> chips;
    // Walks the fixed reaction list, not the comment's counts, so the chip order stays put and
    // unused reactions still show. With counts of only love = 3, the love chip shows 3 and the
    // other five show 0.
    for (const auto& reaction : communityReactions) {
        auto count = comment.reactionCounts.find(reaction.key);
        const std::string slug = reaction.key;
        auto react = onReact;
        const bool mine = comment.myReaction == slug;
        View chip = communityReactionChip(reaction, count == comment.reactionCounts.end() ? 0 : count->second, mine,
                                          Font::caption, 8, 3, [react, slug] {
                                              if (react) react(slug);
                                          });
        // The selected trait tells screen readers what the chip's tint shows to the eye.
        chips.push_back(mine ? chip.accessibilityAddTraits(AccessibilityTraits::isSelected) : chip);
    }

    const bool isReply = comment.parentCommentId.has_value();
    // Calling an empty std::function throws, so each handler is wrapped in a check and a screen
    // may leave one unset.
    auto call = [](const std::function<void()>& action) {
        return [action] {
            if (action) action();
        };
    };
    std::vector<View> buttons;
    if (!isReply) buttons.push_back(Button(Text(L("email.reply", "Reply")).font(Font::caption), call(onReply)));
    if (isOwner) buttons.push_back(Button(Text(L("common.delete", "Delete")).font(Font::caption), call(onDelete), ButtonRole::destructive));
    else buttons.push_back(Button(Text(L("community.action_report", "Report")).font(Font::caption), call(onReport)));

    View nameText = name ? Text(*name) : Text(communityDefaultAuthor());
    View column = VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                         {HStack({nameText.font(Font::subheadline.bold()), Spacer(),
                                  when(comment.createdAt.has_value(),
                                       [&] {
                                           // Read as the post's own time is ("5 minutes ago"), not as the server's UTC text.
                                           return Text(CommunityPostCellView::friendlyDate(*comment.createdAt))
                                               .font(Font::caption2)
                                               .foregroundColor(tundoInkMuted());
                                       })}),
                          Text(comment.bodyText.value_or("")).font(Font::body),
                          communityHorizontalRow(HStack({.spacing = 6}, std::move(chips))),
                          HStack({.alignment = VerticalAlignment::center, .spacing = 8}, std::move(buttons))});
    // A reply is shifted by replyIndent (24), a top-level comment by 0.
    return HStack({.alignment = VerticalAlignment::top, .spacing = 8}, {avatar, column})
        .padding(Edges::leading, isReply ? replyIndent : 0);
}

} // namespace tundo
