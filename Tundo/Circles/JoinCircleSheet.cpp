/*
 * Shows a one-field form and joins with its content. The button starts join(), which either leaves
 * the sheet open with the error and the typed token, or notifies the presenter and closes.
 */
#include "Tundo/Circles/JoinCircleSheet.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Circles/CircleLabels.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoCirclesApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

Task<void> JoinCircleSheet::join() {
    isSaving = true;
    // Unlike the join row of CirclesView, this does not pick a token out of a link; the field has
    // to hold the bare code.
    if (!co_await screenCall(services->circlesApi->joinCircle(JoinCircleRequest{*token}),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    // An empty callback is allowed and skipped, as calling one would throw.
    if (onJoined) onJoined();
    dismiss();
    // Reset after dismiss() so that the button is not enabled again before the closing has been
    // requested.
    isSaving = false;
}


View JoinCircleSheet::body() {
    return NavigationStack(
        Form({Section(L("circle.invite_token_section", "Invite token"),
                      {TextField(L("circle.token_placeholder", "Paste the invite code you received"), token.binding())
                           .autocorrectionDisabled()}),
              when(errorMessage->has_value(), [&] { return Section({Text(**errorMessage).foregroundColor(tundoError())}); })})
            .navigationTitle(L("circle.join_title", "Join circle"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(L("circle.join", "Join"), [this] { runTask([this] { return join(); }); })
                                      .disabled(*isSaving || token->empty())}}));
}

} // namespace tundo
