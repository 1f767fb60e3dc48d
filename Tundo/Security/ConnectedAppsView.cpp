/*
 * Draws the list of connected apps and runs the two requests behind it. Loading fills the apps
 * state, which the body turns into rows. A swipe on a row stores its app in pendingRevoke, and
 * that state alone opens the confirmation dialog. Confirming starts the revoke, which loads the
 * list again on success, so a row goes away by the server's answer and not by a local removal.
 * Both requests report failures through the same errorMessage.
 */
#include "Tundo/Security/ConnectedAppsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// An app without a name still gets a readable question: in the English text, "Notes" gives "Revoke
// Notes?" and no name gives "Revoke this app?".
LocalizedString ConnectedAppsView::revokeConfirmTitle(const ConnectedAppDoc& app) {
    const std::string name = app.name ? *app.name : L("connected_apps.this_app", "this app").resolve();
    return L("connected_apps.revoke_confirm_title", "Revoke %@?", name);
}

Task<void> ConnectedAppsView::load() {
    auto answer = co_await screenCall(services->usersApi->listConnectedApps(), {.busy = isLoading, .failure = errorMessage});
    if (!answer) co_return;
    // An answer without a list counts as an empty one. A failed call has returned above, so the
    // rows of an earlier load stay.
    apps = answer->connectedApps.value_or(std::vector<ConnectedAppDoc>{});
    errorMessage = std::nullopt;
}


// The app comes by value, so the coroutine keeps its own copy across the awaits while
// pendingRevoke is emptied.
Task<void> ConnectedAppsView::revoke(ConnectedAppDoc app) {
    // Without an id there is nothing to send. The flag is set before the first await, so a second
    // call made meanwhile returns here.
    if (!app.id || *isRevoking) co_return;
    isRevoking = true;
    if (co_await screenCall(services->usersApi->revokeConnectedApp(*app.id),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
    // Reached after success and failure alike, and after the reload, so the swipe buttons stay
    // disabled until the new list is in.
    isRevoking = false;
}


View ConnectedAppsView::body() {
    std::vector<View> content;
    // With no rows the state section covers loading, failure and the empty list. With rows, a
    // failure is added below them instead, so the list stays in view.
    if (apps->empty()) {
        content.push_back(TundoListStateSection(*isLoading, *errorMessage,
                                                L("connected_apps.empty", "No connected apps.").resolve(),
                                                [this] { return load(); }));
    } else {
        const bool revoking = *isRevoking;
        content.push_back(ForEach(*apps, &ConnectedAppDoc::id, [this, revoking](const ConnectedAppDoc& app) {
            // Joins with a separator before each entry but the first: "read" and "write" become
            // "read, write". No permissions leave an empty line.
            std::string permissions;
            for (const auto& p : app.permissions.value_or(std::vector<std::string>{}))
                permissions += (permissions.empty() ? "" : ", ") + p;
            return HStack({SystemImage("square.grid.2x2.fill").foregroundColor(tundoPrimary()),
                           VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                  {Text(app.name ? *app.name : std::string("—")).font(Font::subheadline.bold()),
                                   Text(permissions).font(Font::caption).foregroundColor(tundoInkSoft())})})
                .swipeActions({Button(Label(L("connected_apps.revoke", "Revoke"), "xmark"), [this, app] { pendingRevoke = app; },
                                      ButtonRole::destructive)
                                   .disabled(revoking)});
        }));
        if (errorMessage->has_value()) content.push_back(Section({Text(**errorMessage).foregroundColor(tundoError())}));
    }
    // The dialog's button works on this copy, taken when the body is built, so the choice is kept
    // even if closing the dialog empties pendingRevoke first.
    const std::optional<ConnectedAppDoc> pending = *pendingRevoke;
    View list = List(std::move(content))
                    .listStyle(ListStyle::plain)
                    .scrollContentBackground(Visibility::hidden)
                    .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter})
                    .background(tundoSurfaceVariant())
                    .refreshable([this] { return load(); })
                    .task([this] { return load(); })
                    .confirmationDialog(
                        Text(pending ? revokeConfirmTitle(*pending) : LocalizedString{}),
                        Binding<bool>([this] { return pendingRevoke->has_value(); },
                                      [this](bool shown) {
                                          // Closing the dialog without a button must also drop the
                                          // choice, since a value left in pendingRevoke would keep
                                          // the dialog open.
                                          if (!shown) pendingRevoke = std::nullopt;
                                      }),
                        Visibility::visible,
                        {Button(L("connected_apps.revoke", "Revoke"),
                                [this, pending] {
                                    if (pending) runTask([this, app = *pending] { return revoke(app); });
                                    pendingRevoke = std::nullopt;
                                },
                                ButtonRole::destructive),
                         Button(L("common.cancel", "Cancel"), [this] { pendingRevoke = std::nullopt; }, ButtonRole::cancel)},
                        Text(L("connected_apps.revoke_confirm_message",
                               "This app will lose access to your account. You may need to authorize it again to reconnect.")));
    return tundoToolbar(list, L("connected_apps.title", "Connected apps"));
}

} // namespace tundo
