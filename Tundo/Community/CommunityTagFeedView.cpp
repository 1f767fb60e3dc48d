/*
 * Draws the feed of one tag inside a scrolling, refreshable screen. body() gives the model its
 * services, starts its appear() call as the screen's task and wraps block(), which chooses between
 * spinner, full error, rows and an empty notice. The choice depends on whether posts are already
 * listed: once there are some, loading and errors no longer replace them. Retry, Load more and the
 * cards' callbacks all go back to the model, whose published state drives the next drawing.
 */
#include "Tundo/Community/CommunityTagFeedView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityPostCellView.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Inside the initializers the name means the parameter, so the factory captures its own copy of
// the tag and holds no reference to this view.
CommunityTagFeedView::CommunityTagFeedView(std::string tag)
    : tag(tag), model([tag] { return std::make_shared<CommunityTagFeedViewModel>(tag); }) {}

View CommunityTagFeedView::block(const Model& m) {
    const bool empty = m->posts->empty();
    // The order of these tests matters: a reload over a filled list fails this one and the next,
    // so pulling to refresh keeps the rows visible.
    if (*m->isLoading && empty) return ProgressView().padding(Edges::top, 40);
    if (m->error->has_value() && empty) {
        return VStack({.spacing = 12},
                      {SystemImage("exclamationmark.triangle")
                           .font(Font::largeTitle)
                           .foregroundColor(tundoInkMuted())
                           .accessibilityLabel(L("common.error", "Error")),
                       Text(**m->error).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                       Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->load(); }); })
                           .buttonStyle(ButtonStyle::borderedProminent)
                           .tint(tundoPrimary())})
            .frame({.maxWidth = infinity})
            .padding(Edges::top, 40);
    }
    // With rows present an error shrinks to a caption beneath them. After a failed further page
    // the cursor is still set, so Load more stays available next to that caption.
    if (!empty) {
        // Copied out of the model for the row builder, and empty while the user's id is unknown;
        // the rows are shown either way.
        const auto userId = *m->currentUserId;
        // A card's call may end after the screen is gone: the refresh holds the model weakly.
        std::weak_ptr<CommunityTagFeedViewModel> weak = m;
        // Kept (made only near the view): the builder owns what it captures.
        View rows = ForEach(*m->posts, &CommunityPost::id, keptRows([weak, userId](const CommunityPost& post) {
                                const std::string id = post.id;
                                // The card's callback gets the id by value, since the post
                                // reference belongs to the builder's call. A locked model is kept
                                // by the spawned refresh; an expired one means no request.
                                return NavigationLink(Route::communityPostDetail(id), CommunityPostCellView(post, userId, [] {}, [weak, id] {
                                                          if (auto model = weak.lock())
                                                              platform::spawn([model, id] { return model->refreshOne(id); });
                                                      }))
                                    .buttonStyle(ButtonStyle::plain);
                            }));
        // In a group the rows are the lazy stack's own.
        return Group({rows,
                      when(m->nextCursor->has_value(),
                           [&] {
                               return Button(L("community.load_more", "Load more"), [this, m] { runTask([m] { return m->loadMore(); }); })
                                   .buttonStyle(ButtonStyle::plain)
                                   .padding(Edges::top, 8);
                           }),
                      when(m->error->has_value(), [&] { return Text(**m->error).font(Font::caption).foregroundColor(tundoError()); })});
    }
    // Reached only with no posts, no load running and no error. The badge is hidden from
    // accessibility, which leaves the sentence to carry the meaning.
    return VStack({.spacing = 12},
                  {ZStack({View(Circle()).foregroundColor(tundoPrimary().opacity(0.12)),
                           SystemImage("number").font(Font::system(34, FontWeight::regular)).foregroundColor(tundoPrimary())})
                       .frame({.width = 72, .height = 72})
                       .accessibilityHidden(),
                   Text(L("community.tag_no_posts", "No posts with this tag yet.")).font(Font::headline).multilineTextAlignment(TextAlignment::center)})
        .frame({.maxWidth = infinity})
        .padding(Edges::top, 40)
        .padding(Edges::horizontal, 24);
}

View CommunityTagFeedView::body() {
    auto m = model.shared();
    // The calls attached below use the services, so they have to be in place first. Pulling to
    // refresh runs load() alone, while the screen's task runs appear(), which also looks up the
    // user.
    if (!m->services) m->services = services.shared();
    View screen = ScrollView(Axis::vertical, LazyVStack({.spacing = 8}, {block(m)}).padding(12), true)
                      .refreshable([m]() -> Task<void> { co_await m->load(); })
                      .task([m]() -> Task<void> { co_await m->appear(); });
    return tundoToolbar(screen, "#" + tag);
}

} // namespace tundo
