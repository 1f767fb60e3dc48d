/*
 * Builds the frame of the People screen: the segmented picker, the chosen tab, the message bar and
 * the dialog that confirms a removal. body() reads the model and hands it to the tab builders,
 * whose buttons call back into it. The friends and requests tabs pass through loadGated, the find
 * tab doesn't. The screen's task loads everything and then follows friend events, and pulling to
 * refresh loads again.
 */
#include "Tundo/People/FriendsView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Inside the factory the name means the constructor's parameter, captured by value, so the model
// can be made without reaching back into this view object.
FriendsView::FriendsView(FriendsTab initialTab)
    : initialTab(initialTab), model([initialTab] { return std::make_shared<FriendsViewModel>(initialTab); }) {}

View FriendsView::avatar(const std::optional<std::string>& photoUrl, const std::string& fallback) {
    // Without a loadable URL the letter is drawn instead: "anna" gives "A".
    if (loadableImageURL(photoUrl))
        return remoteImageFilling(photoUrl, {40, 40}, View(tundoInkSoft().opacity(0.2))).frame({.width = 40, .height = 40}).clipShape(Circle());
    return ZStack({View(Circle()).foregroundColor(tundoPrimary()),
                   Text(uppercased(firstCharacters(fallback, 1))).font(Font::headline).foregroundColor(tundoOnPrimary())})
        .frame({.width = 40, .height = 40});
}

// Lets the loading or error state replace the content only while there is nothing to show, so a
// failed refresh leaves existing rows on screen. Loading is tested before the error. The content
// is passed in already built, even when it is then dropped.
View FriendsView::loadGated(const Model& m, bool isEmpty, View content) {
    if (*m->initialLoading && isEmpty) return TundoLoadingState(L("friends.loading", "Loading your connections\u2026").resolve());
    if (*m->loadError && isEmpty)
        return TundoErrorState(L("friends.error_load", "We couldn't load your connections. Check your connection and try again.").resolve(),
                               [m] { m->retry(); });
    return content;
}

View FriendsView::tabContent(const Model& m) {
    switch (*m->tab) {
    case FriendsTab::friends: return loadGated(m, m->friends->empty(), friendsList(m));
    case FriendsTab::requests:
        // One request in either direction is enough to show the lists; both must be empty for the
        // loading or error state.
        return loadGated(m, m->requests->incoming.empty() && m->requests->outgoing.empty(), requestsList(m));
    case FriendsTab::find: return findPeople(m);
    }
    return View();
}

View FriendsView::snackbarView(const Model& m) {
    if (!m->snackbar->has_value()) return View();
    return Text(**m->snackbar)
        .padding(10)
        .foregroundColor(Color::white)
        .background(tundoInk().opacity(0.85))
        .clipShape(RoundedRectangle(8, RoundedCornerStyle::continuous))
        .padding(Edges::bottom, 20);
}

View FriendsView::body() {
    auto m = model.shared();
    // The model's calls go through services without a null check, so it has to be set here, before
    // the task below starts loading. Later passes keep the first value.
    if (!m->services) m->services = services.shared();
    const auto incoming = m->requests->incomingCount;
    View requestsTitle = incoming < 1 ? Text(L("friends.tab_requests", "Requests"))
                                      : Text(L("friends.tab_requests_count", "Requests (%lld)", incoming));
    // Derives the dialog's visibility from the stored row, so there is no second flag to keep in
    // step. When the dialog closes itself it writes false, which clears the row; true is ignored,
    // because it names no row to remove.
    Binding<bool> confirming([m] { return m->friendPendingRemoval->has_value(); },
                             [m](const bool& shown) {
                                 if (!shown) m->friendPendingRemoval = std::nullopt;
                             });
    const auto pending = *m->friendPendingRemoval;
    View screen =
        VStack({.spacing = 0},
               {Picker(Text(L("friends.segments_label", "People segments")), bind(m, &FriendsViewModel::tab),
                       {Text(L("friends.tab_friends", "Friends")).tag(FriendsTab::friends), requestsTitle.tag(FriendsTab::requests),
                        Text(L("friends.tab_find", "Find")).tag(FriendsTab::find)})
                    .pickerStyle(PickerStyle::segmented)
                    .accessibilityLabel(L("friends.segments_label", "People segments"))
                    .padding(Edges::horizontal, 16)
                    .padding(Edges::top, 12),
                tabContent(m).frame({.maxWidth = infinity, .maxHeight = infinity})})
            .refreshable([m]() -> Task<void> { co_await m->loadAll(); })
            .overlay(snackbarView(m), Alignment::bottom)
            .task([m]() -> Task<void> { co_await m->followFriendEvents(); })
            .confirmationDialog(
                Text(L("friends.remove_confirm_title", "Remove %@ from your friends?",
                       FriendsViewModel::shownName(pending ? std::optional<FriendUserCard>(pending->user) : std::nullopt))),
                confirming, Visibility::visible,
                {Button(L("common.remove", "Remove"),
                        [m] {
                            // The row is copied out of the model before the next line clears it.
                            // performRemove starts its work and returns, so the dialog doesn't
                            // wait for the server.
                            if (auto row = *m->friendPendingRemoval) m->performRemove(*row);
                            m->friendPendingRemoval = std::nullopt;
                        },
                        ButtonRole::destructive),
                 Button(L("common.cancel", "Cancel"), [m] { m->friendPendingRemoval = std::nullopt; }, ButtonRole::cancel)},
                Text(L("friends.remove_confirm_message",
                       "You'll both be removed from each other's friends list. You can send a new request later.")));
    return tundoToolbar(screen, L("friends.title", "People"));
}

} // namespace tundo
