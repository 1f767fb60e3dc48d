/*
 * Runs the screen of one post and its comment thread. The screen's task loads the post, joins the
 * post's room on the socket and then reloads for each event that concerns() accepts. Sending,
 * reacting to and deleting a comment also end in refresh(), which replaces the post, the comments
 * and the cursor together, whereas loading more appends to the list. Failures of these actions
 * land in `error`, drawn between the post and the thread.
 */
#include "Tundo/Community/CommunityPostDetailView.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Spawn.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Assistant/AssistantFAB.h"
#include "Tundo/Community/CommentReportSheet.h"
#include "Tundo/Community/CommunityCommentRow.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Community/CommunityPostCellView.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoReportsApi.h"
#include "TundoCoreNetwork/TundoSocketClient.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <chrono>

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// A key counts only when its value is a text.
struct TextOnly {
    // A number, null or object under one of these keys counts as absent instead of failing the
    // whole payload, so an event with postId 7 can still be judged by its target fields.
    static void decode(const coding::JsonValue& value, std::optional<std::string>& out) {
        if (value.type() == coding::JsonValue::Type::string) out = std::string(value.getString());
        else out.reset();
    }
};

// The parts of a community event's payload that name what it is about.
struct CommunityEventPayload {
    std::optional<std::string> postId;
    std::optional<std::string> targetType;
    std::optional<std::string> targetId;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(CommunityEventPayload, (postId, codec<TextOnly>()), (targetType, codec<TextOnly>()),
                 (targetId, codec<TextOnly>()))
};

TUNDO_DEFINE_RECORDS(CommunityEventPayload)

bool isPostEvent(const std::string& name) {
    return name == "community_post_pinned" || name == "community_post_removed" || name == "community_comment_created" ||
           name == "community_reaction_changed" || name == "community_rsvp_changed" || name == "community_poll_voted";
}

} // namespace

CommunityPostDetailView::CommunityPostDetailView(std::string id) : postId(std::move(id)) {}

// Decides whether an event calls for a reload, taking the most direct evidence first: postId, then
// the target pair, then the event's name alone. A postId that is present settles the matter even
// if the target fields say otherwise.
bool CommunityPostDetailView::concerns(const std::string& eventName, const std::string& payload, const std::string& postId) {
    if (!isPostEvent(eventName)) return false;
    std::optional<CommunityEventPayload> fields;
    // An undecodable payload leaves `fields` empty and falls through to the rule by name at the
    // end.
    try {
        fields = TundoCoders::decode<CommunityEventPayload>(payload);
    } catch (const std::exception&) {
    }
    if (fields && fields->postId) return *fields->postId == postId;
    if (fields && fields->targetType && fields->targetId) {
        if (*fields->targetType == "post") return *fields->targetId == postId;
        // A comment's id does not tell which post it belongs to, so an event about any comment
        // reloads this post. Target types other than "post" and "comment" do not.
        return *fields->targetType == "comment";
    }
    // With no usable ids only a reaction change reloads: a "community_poll_voted" event with an
    // unreadable payload is ignored.
    return eventName == "community_reaction_changed";
}

Task<void> CommunityPostDetailView::refresh() {
    auto shared = services.shared();
    // Who the reader is (asked again by the next load when that fails), then the post; busy until both are done.
    auto read = [this, shared]() -> Task<void> {
        // This call has a screenCall of its own without rules, so when it fails the id stays empty
        // and the post is still fetched. Until the id is known, no comment is marked as the user's
        // own.
        if (!currentUserId->has_value())
            if (auto me = co_await screenCall(shared->usersApi->getMe())) currentUserId = me->user.id ? me->user.id : me->user.userId;
        // Awaited directly, so a failure leaves read() before anything is assigned: the old post
        // and comments stay on screen and the outer screenCall reports the error.
        auto answer = co_await shared->communityApi->getPost(postId);
        post = std::move(answer.post);
        if (answer.comments) {
            // The list starts over with what came with the post. Pages added by loadMoreComments
            // are dropped, and the cursor is replaced with the list so that the two always belong
            // together.
            comments = std::move(answer.comments->comments);
            nextCursor = std::move(answer.comments->nextCursor);
        } else {
            comments = std::vector<CommunityComment>{};
            nextCursor = std::nullopt;
        }
    };
    // The inner coroutine reads its captures from the closure object, so `read` has to outlive
    // this await; as a local of refresh() it does.
    co_await screenCall(read(), {.busy = isLoading, .failure = error});
}


Task<void> CommunityPostDetailView::loadMoreComments() {
    if (!nextCursor->has_value()) co_return;
    auto page = co_await screenCall(services->communityApi->listComments(postId, *nextCursor, commentsPageSize),
                                    {.failure = error,
                                     .otherwise = L("community.load_more_failed", "Couldn't load more comments. Please try again.")});
    // After a failure the list and the cursor are untouched, so the button stays and asks for the
    // same page again.
    if (!page) co_return;
    comments.mutate([&](auto& list) {
        for (auto& comment : page->comments) list.push_back(std::move(comment));
    });
    // Moved on only after the page is in the list, with no wait in between. An absent cursor marks
    // the last page and hides the button.
    nextCursor = std::move(page->nextCursor);
}


Task<void> CommunityPostDetailView::postComment() {
    const std::string text(trimmingWhitespaceAndNewlines(*commentText));
    // isSending is raised by the screenCall below, so a second tap during a send or the reload
    // after it returns here instead of posting twice.
    if (text.empty() || *isSending) co_return;
    // The comment, then the post again; busy until both are done.
    auto sendThenReload = [this, text]() -> Task<void> {
        co_await services->communityApi->createComment(postId, CommunityCreateCommentRequest{text, *replyToId});
        // Reached only when the comment was accepted. A failed call throws past these lines, so
        // the draft and the reply target remain for another try.
        commentText = std::string();
        replyToId = std::nullopt;
        // refresh() handles its own failure, so a reload that goes wrong shows an error without
        // bringing the sent draft back.
        co_await refresh();
    };
    co_await screenCall(sendThenReload(), {.busy = isSending, .failure = error});
}


// The comment and the emoji are taken by value because the refresh at the end replaces the list
// the row came from. Choosing the emoji that is already the user's reaction removes it; any other
// one is set.
Task<void> CommunityPostDetailView::reactComment(CommunityComment comment, std::string emoji) {
    auto api = services->communityApi;
    if (!co_await screenCall(comment.myReaction == emoji ? api->clearReaction("comment", comment.id)
                                                         : api->setReaction("comment", comment.id, emoji),
                             {.failure = error,
                              .otherwise = L("community.reaction_failed", "Couldn't update your reaction. Please try again.")}))
        co_return;
    co_await refresh();
}


Task<void> CommunityPostDetailView::deleteComment(CommunityComment comment) {
    // The list is not edited here: the row goes with the refresh after a successful call, and a
    // failed one leaves it in place.
    if (!co_await screenCall(services->communityApi->deleteComment(comment.id),
                             {.failure = error,
                              .otherwise = L("community.comment_delete_failed", "Couldn't delete the comment. Please try again.")}))
        co_return;
    co_await refresh();
}


// `keep` holds the screen while the sheet, which may already be gone, awaits this.
Task<void> CommunityPostDetailView::reportComment(std::shared_ptr<ComponentBase>, CommunityComment comment, std::string reason,
                                                  std::string details) {
    auto body = communityReportBody("community_comment", comment.id, reason, "community_comment_card", details);
    if (!co_await screenCall(services->reportsApi->createReport(std::move(body)), {.failure = error})) co_return;
    // Clears an earlier failure, which would otherwise stand above the success line.
    error = std::nullopt;
    const std::string notice = L("community.comment_reported", "Comment reported").resolve();
    successMessage = notice;
    // Not tied to the screen: the line goes 3 s later unless another text replaced it.
    std::weak_ptr<ComponentBase> weak = keepAlive();
    spawn([weak, notice]() -> Task<void> {
        try {
            co_await sleepFor(std::chrono::seconds(3));
        } catch (const CancellationError&) {
            // A cancelled wait still takes the line away.
        }
        // Locked only after the wait, so the timer does not keep a closed screen alive for those
        // seconds.
        auto self = weak.lock();
        if (!self) co_return;
        auto* screen = static_cast<CommunityPostDetailView*>(self.get());
        if (*screen->successMessage == notice) screen->successMessage = std::nullopt;
    });
}

Task<void> CommunityPostDetailView::followRoom() {
    // Comes before the join: if this first load throws, the room was never entered and there is
    // nothing to leave.
    co_await refresh();
    auto shared = services.shared();
    // Joining, leaving and the event test all use this one copy, so the room left is the room
    // joined.
    const std::string id = postId;
    shared->socketClient.joinCommunityPost(id);
    try {
        auto stream = shared->socketClient.events();
        while (auto event = co_await stream.next()) {
            // The reload is awaited inside the loop, so events taken from this stream are handled
            // one after another and their reloads do not overlap.
            if (concerns(event->name, event->payload, id)) co_await refresh();
        }
    } catch (...) {
        // Cancellation also arrives as an exception, so the room is left here and the exception
        // passed on; the call after the loop covers a stream that simply ends.
        shared->socketClient.leaveCommunityPost(id);
        throw;
    }
    shared->socketClient.leaveCommunityPost(id);
}

View CommunityPostDetailView::scrollContent() {
    View postArea;
    // The spinner shows only before the first post has arrived; later reloads keep the old card in
    // view. If the first load fails, this area stays empty and only the error line shows.
    if (post->has_value()) {
        // The card copies this callback into its running actions, which can outlast the screen. A
        // weak reference lets the screen go, and a late call then does nothing.
        std::weak_ptr<ComponentBase> weak = keepAlive();
        // The null onOpen leaves out the comment counter, as the thread is already on this screen.
        postArea = CommunityPostCellView(**post, *currentUserId, nullptr, [weak] {
            auto self = weak.lock();
            if (!self) return;
            auto* screen = static_cast<CommunityPostDetailView*>(self.get());
            screen->runTask([screen] { return screen->refresh(); });
        });
    } else if (*isLoading) {
        postArea = ProgressView();
    }
    const auto userId = *currentUserId;
    View list = LazyVStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                           {ForEach(*comments, &CommunityComment::id,
                                    [this, userId](const CommunityComment& comment) {
                                        return View(CommunityCommentRow{
                                            comment,
                                            [this, comment](const std::string& slug) {
                                                // The row's handlers hold their own copy of the
                                                // comment, since a refresh may replace the list
                                                // before they run.
                                                runTask([this, comment, slug] { return reactComment(comment, slug); });
                                            },
                                            [this, id = comment.id] { replyToId = id; },
                                            [this, comment] { runTask([this, comment] { return deleteComment(comment); }); },
                                            [this, comment] { reportingComment = comment; },
                                            userId && comment.authorId && *userId == *comment.authorId});
                                    }),
                            when(nextCursor->has_value(), [this] {
                                return Button(L("community.load_more_comments", "Load more comments"),
                                              [this] { runTask([this] { return loadMoreComments(); }); });
                            })});
    return ScrollView(VStack({.spacing = 12},
                             {postArea,
                              when(error->has_value(),
                                   [this] {
                                       return Text(**error)
                                           .font(Font::caption)
                                           .foregroundColor(tundoError())
                                           .accessibilityAddTraits(AccessibilityTraits::isStaticText);
                                   }),
                              when(successMessage->has_value(),
                                   [this] { return Text(**successMessage).font(Font::caption).foregroundColor(tundoPrimary()); }),
                              Divider(),
                              Text(L("community.comments", "Comments"))
                                  .font(Font::headline)
                                  .frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                              list.frame({.maxWidth = infinity, .alignment = Alignment::leading})})
                          .padding(12))
        .defaultScrollAnchor(UnitPoint::bottom);
}

View CommunityPostDetailView::composer() {
    // Trimmed the same way as in postComment(), so the button is disabled in just the cases where
    // that method would return at once: blank text or a send under way.
    const bool blank = trimmingWhitespaceAndNewlines(*commentText).empty();
    View label = *isSending ? ProgressView() : Text(L("community.post_comment", "Post"));
    // The reply target changes only the placeholder here. The last inset is the larger of 8 and
    // the assistant's clearance: 64 gives 64, 0 gives 8.
    return HStack({TextField(replyToId->has_value() ? L("community.write_reply", "Reply...") : L("community.write_comment", "Write a comment..."),
                             commentText.binding(), Axis::vertical)
                       .lineLimit(1, 4)
                       .textFieldStyle(TextFieldStyle::roundedBorder),
                   Button(label, [this] { runTask([this] { return postComment(); }); }).disabled(*isSending || blank)})
        .padding(EdgeInsets{8, 8, 8, std::max(8.0, assistantClearance.get())});
}

View CommunityPostDetailView::body() {
    // The composer ends the thread above the assistant button.
    View screen = VStack({.spacing = 0}, {scrollContent(), Divider(), composer()})
                      .scrollContentBottomMargin(0)
                      .task([this] { return followRoom(); })
                      .sheet(reportingComment.binding(), &CommunityComment::id, [this](const CommunityComment& comment) {
                          // The submit handler holds both the screen and the chosen comment, so a
                          // report still names that comment after a reload has replaced the list
                          // or the screen has closed.
                          auto keep = keepAlive();
                          return View(CommentReportSheet([this, keep, comment](std::string reason, std::string details) {
                              return reportComment(keep, comment, std::move(reason), std::move(details));
                          }));
                      });
    return tundoToolbar(screen, L("community.post_title", "Post"));
}

} // namespace tundo
