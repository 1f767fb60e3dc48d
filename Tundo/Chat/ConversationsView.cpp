/*
 * Draws a paged list of conversations and keeps it current. The screen's task, pull to refresh and
 * the retry button run load, which replaces the list with page 1, while loadMore appends the next
 * page when the last card appears. Both write the same state fields, and body picks the view from
 * them. The loading, error and empty views need an empty list, so conversations already held stay
 * visible while a reload runs or after it fails.
 */
#include "Tundo/Chat/ConversationsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Chat/ConversationRow.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoChatApi.h"

#include <unordered_set>

namespace tundo {

using namespace platform;
using namespace platform::ui;

View ConversationsErrorBanner::body() const {
    return HStack({.spacing = 8},
                  {SystemImage("exclamationmark.triangle.fill").accessibilityHidden(), Text(message).font(Font::caption), Spacer()})
        .padding(EdgeInsets{8, 12, 8, 12})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(tundoError().opacity(0.12))
        .foregroundStyle(tundoError())
        .clipShape(RoundedRectangle(8, RoundedCornerStyle::continuous));
}

// A failed call returns before the list, page and hasMore are assigned, so the earlier ones
// survive and list shows the error as a banner above the cards.
Task<void> ConversationsView::load() {
    auto answer = co_await screenCall(services->chatApi->listConversations(pageSize, 1),
                                      {.busy = isLoading,
                                       .failure = errorMessage,
                                       .whenCancelled = WhenCancelled::carryOn,
                                       .wording = [](std::exception_ptr error) -> std::optional<std::string> {
                                           // An exception_ptr can't be inspected directly, so it
                                           // is rethrown to let the catch clauses sort it by type.
                                           try {
                                               std::rethrow_exception(error);
                                           } catch (const ApiException& e) {
                                               // Trimming serves only the emptiness test: a message
                                               // of blanks gives the general wording, while any
                                               // other is returned with its spaces intact.
                                               if (!trimmingWhitespaceAndNewlines(e.message).empty()) return e.message;
                                               return L("messaging.error.load", "Couldn't load messages.").resolve();
                                           } catch (...) {
                                               return failureMessage(error);
                                           }
                                       }});
    if (!answer) co_return;
    // Fields missing from the answer count as an empty list, no further pages and page 1.
    conversations = answer->conversations.value_or(std::vector<ConversationDocument>{});
    hasMore = answer->hasMore.value_or(false);
    page = answer->page.value_or(1);
    errorMessage = std::nullopt;
}


Task<void> ConversationsView::loadMore() {
    // The last card can appear repeatedly while scrolling, so this guard keeps to one page request
    // at a time and starts none during a load.
    if (!*hasMore || *isLoadingMore || *isLoading) co_return;
    const std::int64_t next = *page + 1;
    // Silent: the last card's next appearance asks for the same page again.
    auto answer = co_await screenCall(services->chatApi->listConversations(pageSize, next),
                                      {.busy = isLoadingMore, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) co_return;
    // The ids already held are collected so that a conversation turning up again is not appended
    // twice: with 50 held and 50 answered, 1 of them known, the list grows to 99. Entries without
    // an id can't be compared and are appended.
    std::unordered_set<std::string> shown;
    for (const auto& conv : *conversations)
        if (conv.id) shown.insert(*conv.id);
    conversations.mutate([&](std::vector<ConversationDocument>& list) {
        for (auto& conv : answer->conversations.value_or(std::vector<ConversationDocument>{}))
            if (!conv.id || !shown.contains(*conv.id)) list.push_back(std::move(conv));
    });
    hasMore = answer->hasMore.value_or(false);
    // The page moves on only after an answer; if that carries no page number, the requested one
    // counts, so 1 becomes 2.
    page = answer->page.value_or(next);
}


View ConversationsView::list() {
    // back() needs a non-empty list, which body checks before calling.
    const std::optional<std::string> lastId = conversations->back().id;
    std::vector<ConversationDocument> cards;
    // Entries without an id are left out, since the row identity and the route both need one; this
    // also keeps *conv.id below valid.
    for (const auto& conv : *conversations)
        if (conv.id) cards.push_back(conv);
    return ScrollView(Axis::vertical,
                      LazyVStack({.spacing = 8},
                                 {when(errorMessage->has_value(), [this] { return View(ConversationsErrorBanner{**errorMessage}); }),
                                  ForEach(cards, &ConversationDocument::id,
                                          // Kept (made only near the view): it owns its
                                          // copies, and `this` outlives the rows.
                                          keptRows([this, lastId](const ConversationDocument& conv) {
                                              return NavigationLink(Route::chat(*conv.id), ConversationRow{conv})
                                                  .buttonStyle(ButtonStyle::plain)
                                                  .onAppear([this, id = conv.id, lastId] {
                                                      if (id == lastId) runTask([this] { return loadMore(); });
                                                  });
                                          })),
                                  when(*isLoadingMore, [] { return ProgressView().padding(Edges::vertical, 12); })})
                          .modifier(TundoPageGutter{})
                          .padding(Edges::vertical, 8))
        .refreshable([this] { return load(); });
}

View ConversationsView::body() {
    View content;
    // isLoading starts as true, so the first draw shows the loading view and not the empty one.
    if (*isLoading && conversations->empty()) {
        content = TundoLoadingState(L("messaging.loading", "Loading messages…").resolve());
    } else if (errorMessage->has_value() && conversations->empty()) {
        content = TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    } else if (!conversations->empty()) {
        content = list();
    } else {
        content = TundoEmptyState{.icon = "bubble.left.and.bubble.right",
                                  .title = LKey("messaging.empty.title"),
                                  .subtitle = LKey("messaging.empty.subtitle")};
    }
    // One container whatever is shown, so that the load task keeps its identity.
    View screen = VStack({.spacing = 0}, {content})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .background(tundoBg())
                      .ignoresSafeArea()
                      .task([this] { return load(); });
    return tundoToolbar(screen, L("messaging.title", "Messages"));
}

} // namespace tundo
