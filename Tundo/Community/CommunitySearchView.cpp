/*
 * Draws the community search screen from its view model: a text field with a Search button on top,
 * and below it one of an error with Retry, a spinner, or the result rows. body() hands the shared
 * model its services, binds the field to the model's text and sends edits and submits to it.
 * content() only reads the model's published state and picks what to show, so each change on
 * screen starts in the model.
 */
#include "Tundo/Community/CommunitySearchView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Community/CommunityPostCellView.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

View CommunitySearchView::content(const Model& m) {
    const bool empty = m->posts->empty();
    // The error takes the area only while no posts are listed. Retry starts a search that clears
    // the message and marks itself running, which leads to the spinner below.
    if (m->errorMessage->has_value() && empty && !*m->isSearching) {
        return VStack({VStack({.spacing = 12},
                              {Text(**m->errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                               Button(L("common.retry", "Retry"), [m] { m->runSearch(); }).buttonStyle(ButtonStyle::bordered)})
                           .padding(32),
                       Spacer()});
    }
    if (*m->isSearching && empty) return VStack({ProgressView().padding(Edges::top, 16), Spacer()});
    // The message needs typed text and a finished, error-free search, so a screen just opened with
    // an empty field stays blank.
    const bool noMatches = empty && !m->q->empty() && !*m->isSearching && !m->errorMessage->has_value();
    // A card's call may end after the screen is gone: the refresh holds the model weakly.
    std::weak_ptr<CommunitySearchViewModel> weak = m;
    View rows = ForEach(*m->posts, &CommunityPost::id, keptRows([weak](const CommunityPost& post) {
        const std::string id = post.id;
        // The id is copied because the callback outlives the post reference. Locking gives a
        // shared pointer that the spawned call then keeps; if the model is gone, nothing is
        // fetched.
        return NavigationLink(Route::communityPostDetail(id), CommunityPostCellView(post, std::nullopt, nullptr, [weak, id] {
                                  if (auto model = weak.lock()) platform::spawn([model, id] { return model->refreshOne(id); });
                              }))
            .buttonStyle(ButtonStyle::plain);
    }));
    return ScrollView(Axis::vertical,
                      LazyVStack({.spacing = 8},
                                 {rows,
                                  when(m->nextCursor->has_value(),
                                       [&] {
                                           return Button(L("community.load_more", "Load more"), [this, m] { runTask([m] { return m->loadMore(); }); })
                                               .padding(Edges::top, 8);
                                       }),
                                  when(noMatches, [] {
                                      return Text(L("community.no_posts_matched", "No posts matched.")).foregroundColor(tundoInkMuted()).padding(Edges::top, 40);
                                  })})
                          .padding(12),
                      true);
}

View CommunitySearchView::body() {
    auto m = model.shared();
    // Must come before a search can start, as the model reaches the API through this pointer.
    if (!m->services) m->services = services.shared();
    View field = TextField(L("community.search_posts", "Search posts..."), bind(m, &CommunitySearchViewModel::q))
                     .textFieldStyle(TextFieldStyle::roundedBorder)
                     .onSubmit([m] { m->runSearch(); })
                     .onChange(*m->q, [m] { m->queryChanged(); });
    View screen = VStack({HStack({field, Button(L("common.search", "Search"), [m] { m->runSearch(); })}).padding(Edges::horizontal),
                          content(m).frame({.maxWidth = infinity, .maxHeight = infinity})});
    return tundoToolbar(screen, L("community.search_title", "Search community"));
}

} // namespace tundo
