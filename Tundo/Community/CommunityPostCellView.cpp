/*
 * Draws a post as a card and turns taps on it into server calls. The body stacks the header, the
 * texts, the optional photo, event and poll blocks, the reactions and the actions, leaving out
 * what the post lacks. Reacting, saving and deleting follow one path: copy what is needed, await
 * the call, then call onChanged if it succeeded. A report takes its own path through a sheet and
 * does not call onChanged. Failures of these calls meet in errorMessage, which the alert around
 * the card is bound to.
 */
#include "Tundo/Community/CommunityPostCellView.h"

#include "Platform/Http/Url.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/AvatarView.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Community/CommunityMediaURL.h"
#include "Tundo/Community/EventCard.h"
#include "Tundo/Community/PollCard.h"
#include "Tundo/Community/ReportPostSheet.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoReportsApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

CommunityPostCellView::CommunityPostCellView(CommunityPost p, std::optional<std::string> userId, std::function<void()> open,
                                             std::function<void()> changed)
    : post(std::move(p)), currentUserId(std::move(userId)), onOpen(std::move(open)), onChanged(std::move(changed)) {}

// Besides choosing between Delete and Report in the menu, this result is part of operator==, so a
// user id that arrives late makes the card unequal only when it turns out to be the author's.
bool CommunityPostCellView::isOwnPost() const { return currentUserId && post.authorId && *currentUserId == *post.authorId; }

std::string CommunityPostCellView::shareURL(const std::string& postId) {
    std::string base = ApiConfig::webBaseURL();
    // Puts exactly one slash before "community", whether or not the base ends in one. An empty
    // base gives the bare path "/community/posts/...".
    if (base.empty() || base.back() != '/') base += '/';
    // Encoding the id as a component keeps a "/" or "?" inside it from being read as part of the
    // address.
    return base + "community/posts/" + platform::percentEncodeComponent(postId);
}

LocalizedString CommunityPostCellView::shareSubject() const {
    // The title as written: a text of the user's own, so "%@" keeps it from the tables.
    if (post.title && !post.title->empty()) return L("%@", "%@", *post.title);
    return L("community.share_subject_default", "Tundo community post");
}

std::string CommunityPostCellView::friendlyDate(const std::string& timestamp) {
    auto date = parseISO8601Date(timestamp);
    if (!date) return timestamp;
    // The age is worked out against the clock at the moment of drawing; nothing here makes it tick
    // on afterwards.
    return platform::formatRelativeDateTime(*date, platform::mainLoop().wallNow());
}

// The tundo:: qualifier is needed: an unqualified call would find this member first and recurse
// without end.
std::string CommunityPostCellView::capitalizedWords(const std::string& text) { return tundo::capitalizedWords(text); }

ScreenCallRules CommunityPostCellView::actionRules() { return {.failure = errorMessage, .otherwise = communityActionFailed()}; }

// `mine` says whether the tapped chip is already the user's reaction. If so the tap takes it back,
// otherwise it sets `key`; clearing needs no key because the call names only the post.
Task<void> CommunityPostCellView::tapReaction(std::string key, bool mine) {
    const std::string postId = post.id;
    // The callback is copied before the wait, so the code after co_await reads no member of the
    // card, which the feed may have replaced by then. The save and delete actions do the same.
    auto changed = onChanged;
    auto api = services->communityApi;
    if (!co_await screenCall(mine ? api->clearReaction("post", postId) : api->setReaction("post", postId, key), actionRules())) co_return;
    if (changed) changed();
}


Task<void> CommunityPostCellView::toggleSave() {
    const std::string postId = post.id;
    // The direction is fixed by the post as shown when the tap runs. isSaved is not flipped here,
    // so the bookmark changes only once the owner supplies a reloaded post.
    const bool saved = post.isSaved;
    auto changed = onChanged;
    auto api = services->communityApi;
    if (!co_await screenCall(saved ? api->unsavePost(postId) : api->savePost(postId), actionRules())) co_return;
    if (changed) changed();
}


Task<void> CommunityPostCellView::deletePost() {
    const std::string postId = post.id;
    auto changed = onChanged;
    auto api = services->communityApi;
    if (!co_await screenCall(api->deletePost(postId), actionRules())) co_return;
    // The owner hears of a deletion through the same callback as of a reaction, with nothing to
    // tell the two apart.
    if (changed) changed();
}


// `keep` holds the card while the sheet, which may already be gone, awaits this.
Task<void> CommunityPostCellView::reportPost(std::shared_ptr<ComponentBase>, std::string reason, std::string details) {
    // The two fixed texts name the kind of thing reported and the place it was reported from;
    // comment reports use their own pair with the same builder.
    auto body = communityReportBody("community_post", post.id, reason, "community_post_card", details);
    auto api = services->reportsApi;
    co_await screenCall(api->createReport(std::move(body)), actionRules());
}


View CommunityPostCellView::header() {
    View name = post.author && post.author->displayName ? Text(*post.author->displayName) : Text(communityDefaultAuthor());
    // A known category reads in the reader's language (its English name is
    // its key); any other label as the server sent it.
    View chip = Text(LKey(capitalizedWords(post.categoryLabel.value_or(post.category))).resolve())
                    .font(Font::caption)
                    .padding(Edges::horizontal, 8)
                    .padding(Edges::vertical, 2)
                    .background(tundoPrimary().opacity(0.12))
                    .foregroundColor(tundoPrimary())
                    .clipShape(Capsule());
    View menuItem = isOwnPost() ? Button(L("common.delete", "Delete"), "trash", [this] { runTask([this] { return deletePost(); }); },
                                         ButtonRole::destructive)
                                : Button(L("community.report", "Report"), "flag", [this] { showReportSheet = true; });
    return HStack(
        {.alignment = VerticalAlignment::top, .spacing = 10},
        {AvatarView{post.author},
         VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                {name.font(Font::subheadline.bold()),
                 HStack({.spacing = 6}, {chip, when(post.createdAt.has_value(), [&] {
                                             return Text(friendlyDate(*post.createdAt)).font(Font::caption).foregroundColor(tundoInkMuted());
                                         })})}),
         Spacer(), when(post.pinnedByAdminAt.has_value(), [] { return Text("\U0001F4CC").font(Font::caption); }),
         Menu(SystemImage("ellipsis").font(Font::caption).foregroundColor(tundoInkMuted()), {menuItem})
             .accessibilityLabel(L("community.post_actions", "Post actions"))
             .padding(Edges::leading, 6)});
}

View CommunityPostCellView::photos() {
    std::vector<View> thumbnails;
    for (const auto& image : post.images) {
        thumbnails.push_back(
            View(DownsampledAsyncImage(
                     tundoMediaURL(image.url), {140, 140}, [](const Bitmap& b) { return BitmapImage(b).resizable().scaledToFill(); },
                     [] { return View(tundoSurfaceVariant()); }))
                .frame({.width = 140, .height = 140})
                .clipShape(RoundedRectangle(8, RoundedCornerStyle::continuous))
                .accessibilityLabel(L("community.post_image", "Post image")));
    }
    return communityHorizontalRow(HStack({.spacing = 6}, std::move(thumbnails)));
}

View CommunityPostCellView::reactions() {
    std::vector<View> chips;
    for (const auto& reaction : communityReactions) {
        // Looks the key up with find because operator[] would add an entry to the post's own map.
        // A reaction nobody has used has no entry and shows 0.
        auto count = post.reactionCounts.find(reaction.key);
        const bool mine = post.myReaction == reaction.key;
        const std::string key = reaction.key;
        chips.push_back(communityReactionChip(reaction, count == post.reactionCounts.end() ? 0 : count->second, mine,
                                              Font::subheadline, 10, 4,
                                              [this, key, mine] { runTask([this, key, mine] { return tapReaction(key, mine); }); }));
    }
    return communityHorizontalRow(HStack({.spacing = 6}, std::move(chips)));
}

View CommunityPostCellView::actions() {
    auto open = onOpen;
    View save = post.isSaved ? Label(L("community.saved", "Saved"), "bookmark.fill") : Label(L("community.save", "Save"), "bookmark");
    return HStack({when(static_cast<bool>(open),
                        [&] {
                            return Button(Label(Text(std::to_string(post.commentCount)), SystemImage("bubble.left")), [open] { open(); });
                        }),
                   Button(save, [this] { runTask([this] { return toggleSave(); }); }),
                   ShareLink(shareURL(post.id), shareSubject(), Label(L("community.share", "Share"), "square.and.arrow.up")), Spacer()})
        .buttonStyle(ButtonStyle::borderless)
        .font(Font::caption);
}

View CommunityPostCellView::body() {
    // Both conditions matter: EventCard is given the start time dereferenced, so an event without
    // one is drawn as an ordinary post.
    const bool showEvent = post.category == "event" && post.eventStartAt.has_value();
    auto changed = onChanged;
    // The event and poll cards get a callback that can be called in any case, even when onChanged
    // is empty. It holds a copy of onChanged rather than `this`, so it does not depend on the
    // card's lifetime.
    auto relay = [changed] {
        if (changed) changed();
    };
    // Border and clip share this one shape, so the line follows the rounded corners exactly.
    const auto shape = RoundedRectangle(14, RoundedCornerStyle::continuous);
    View card = VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                       {header(),
                        when(post.title.has_value() && !post.title->empty(), [&] { return Text(*post.title).font(Font::headline); }),
                        when(post.bodyText.has_value() && !post.bodyText->empty(),
                             [&] { return Text(*post.bodyText).font(Font::body).lineLimit(8); }),
                        when(!post.images.empty(), [&] { return photos(); }),
                        when(showEvent, [&] { return View(EventCard(post, *post.eventStartAt, relay)); }),
                        when(post.poll.has_value(), [&] { return View(PollCard(post, *post.poll, relay)); }), reactions(), actions()})
                    .padding(14)
                    .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                    .background(tundoSurface())
                    .overlay(View(shape.strokeBorder(ShapeStyle(tundoBorder()), 1)))
                    .clipShape(shape)
                    .sheet(showReportSheet.binding(), [this] {
                        // Taken when the sheet's content is built and stored in its submit
                        // handler, so `this` stays valid there even if the feed drops the card
                        // while the form is open.
                        auto keep = keepAlive();
                        return View(ReportPostSheet([this, keep](std::string reason, std::string details) {
                            return reportPost(keep, std::move(reason), std::move(details));
                        }));
                    });
    return communityErrorAlert(card, errorMessage.binding());
}

} // namespace tundo
