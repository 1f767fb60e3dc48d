/*
 * Lists the people the user has blocked and lets them be unblocked after a confirmation. State
 * lives in a shared model that the closures hold by pointer. A row's button only stores the person
 * in pendingUnblock; that value opens the dialog, and the dialog's destructive button starts the
 * actual unblock. Loading, on appearance or by pull-to-refresh, goes through the model's load().
 */
#include "Tundo/People/BlockedUsersView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/IdentifiedRows.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// Takes the display name, then the username, then generic words. It must accept an empty optional
// because body() builds the title on every pass, also when nobody is waiting to be unblocked.
std::string BlockedUsersView::unblockConfirmTitle(const std::optional<BlockedUserDoc>& user) {
    std::string name;
    if (user && user->displayName) name = *user->displayName;
    else if (user && user->username) name = *user->username;
    else name = L("blocked_users.this_user", "this user").resolve();
    return L("blocked_users.unblock_confirm_title", "Unblock %@?", name).resolve();
}

// Sets no size of its own; avatar() frames it to match the photo.
View BlockedUsersView::initialsCircle(const std::string& name) {
    return ZStack({View(Circle()).foregroundColor(tundoPrimary()),
                   Text(capitalInitials({name})).font(Font::subheadline).foregroundColor(tundoOnPrimary())});
}

// Without a loadable URL the initials are drawn at once and no image view is made. Both paths end
// in the same 32 by 32 frame, so the names in the list line up.
View BlockedUsersView::avatar(const std::optional<std::string>& photoUrl, const std::string& fallback) {
    if (!loadableImageURL(photoUrl).has_value()) return initialsCircle(fallback).frame({.width = 32, .height = 32});
    return View(DownsampledAsyncImage(photoUrl, {32, 32},
                                      [fallback](const ImagePhase& phase) -> View {
                                          // A loaded image is shown, a still empty phase gets a
                                          // pale fill, and whatever remains, such as a failure,
                                          // falls back to the initials. The name is captured by
                                          // value because phases change after avatar() has
                                          // returned.
                                          if (phase.kind == ImagePhase::Kind::success)
                                              return BitmapImage(phase.image).resizable().scaledToFill();
                                          if (phase.kind == ImagePhase::Kind::empty) return View(tundoInkSoft().opacity(0.2));
                                          return initialsCircle(fallback);
                                      }))
        .frame({.width = 32, .height = 32})
        .clipShape(Circle());
}

// The two name chains differ only in their last resort: "?" feeds the initials, a dash is the
// visible text. With only a username "kit9", the row shows "kit9" and "@kit9" below it. Unblock is
// disabled for a person without an id and while that person's request is running.
View BlockedUsersView::row(const Model& m, const BlockedUserDoc& user) {
    const std::string fallback = user.displayName ? *user.displayName : user.username ? *user.username : "?";
    const std::string name = user.displayName ? *user.displayName : user.username ? *user.username : "\u2014";
    return HStack({avatar(user.photoUrl, fallback),
                   VStack({.alignment = HorizontalAlignment::leading, .spacing = 0},
                          {Text(name).font(Font::subheadline.bold()),
                           when(user.username.has_value(),
                                [&] { return Text("@" + *user.username).font(Font::caption).foregroundColor(tundoInkSoft()); })}),
                   Spacer(),
                   Button(L("blocked_users.unblock", "Unblock"), [m, user] { m->pendingUnblock = user; })
                       .buttonStyle(ButtonStyle::bordered)
                       .controlSize(ControlSize::small)
                       .disabled(!user.id || m->isUnblocking(user))})
        .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter});
}

View BlockedUsersView::body() {
    auto m = model.shared();
    // Filled in once, before the closures below that call load() are created.
    if (!m->services) m->services = services.shared();
    std::vector<View> rows;
    // Rows already loaded stay visible during a refresh; the state section stands in only when
    // there are none.
    if (!m->blocked->empty()) {
        rows.push_back(ForEach(identifiedRows(*m->blocked, &BlockedUserDoc::id), &std::pair<std::string, BlockedUserDoc>::first,
                               [this, m](const auto& entry) { return row(m, entry.second); }));
    } else {
        rows.push_back(TundoListStateSection(*m->isLoading, *m->errorMessage, L("blocked_users.empty", "No one blocked.").resolve(),
                                             [m] { return m->load(); }));
    }
    // Only for a failure with rows on screen; with an empty list the state section above has
    // already been given the message.
    if (m->errorMessage->has_value() && !m->blocked->empty())
        rows.push_back(Section({Text(**m->errorMessage).foregroundColor(tundoError())}));

    // Derived from pendingUnblock, so there is no second flag to keep in step. Dismissing the
    // dialog writes false, which forgets the person; writing true does nothing, as only a row's
    // button can name someone.
    Binding<bool> confirming([m] { return m->pendingUnblock->has_value(); },
                             [m](const bool& shown) {
                                 if (!shown) m->pendingUnblock = std::nullopt;
                             });
    View list = List(std::move(rows))
                    .listStyle(ListStyle::plain)
                    .scrollContentBackground(Visibility::hidden)
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([m]() -> Task<void> { co_await m->load(); })
                    .refreshable([m]() -> Task<void> { co_await m->load(); })
                    .confirmationDialog(
                        Text(unblockConfirmTitle(*m->pendingUnblock)), confirming, Visibility::visible,
                        {Button(L("blocked_users.unblock", "Unblock"),
                                [this, m] {
                                    // The person is copied into the task before the next line
                                    // clears the state. With the order reversed, there would be
                                    // nobody left to unblock.
                                    if (auto user = *m->pendingUnblock) runTask([m, user = *user] { return m->unblock(user); });
                                    m->pendingUnblock = std::nullopt;
                                },
                                ButtonRole::destructive),
                         Button(L("common.cancel", "Cancel"), [m] { m->pendingUnblock = std::nullopt; }, ButtonRole::cancel)},
                        Text(L("blocked_users.unblock_confirm_message",
                               "They will be able to interact with you again. You can block them anytime.")));
    return tundoToolbar(list, L("blocked_users.title", "Blocked users"));
}

} // namespace tundo
