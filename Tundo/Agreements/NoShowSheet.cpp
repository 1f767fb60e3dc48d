/*
 * Draws the no-show form and sends the chosen party to the server. The picker in body writes its
 * choice into who, the Report button starts submit as a task, and submit reads who when it runs.
 * The call is handed isSaving and errorMessage, which body reads back to turn the button off and
 * to show the failure.
 */
#include "Tundo/Agreements/NoShowSheet.h"

#include "Tundo/Agreements/AgreementSheetParts.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// Dismisses only on an answer that tests true; otherwise the sheet stays open with the choice
// intact, so the user can try again.
Task<void> NoShowSheet::submit() {
    if (co_await screenCall(services->agreementsApi->reportNoShow(agreementId, NoShowRequest{*who}),
                            {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        dismiss();
}


View NoShowSheet::body() {
    // The tags, not the labels, end up in who and go to the server: picking "The client" sends
    // "requester". A changed tag must still suit the server, and one of them must equal the
    // "helper" that who starts with.
    View form = Form({Section(Text(L("no_show.who_didnt_show", "Who didn't show?")),
                              {Picker(L("no_show.who", "Who"), who.binding(),
                                      {Text(L("no_show.helper", "The helper")).tag(std::string("helper")),
                                       Text(L("no_show.client", "The client")).tag(std::string("requester"))})
                                   .pickerStyle(PickerStyle::segmented)}),
                      agreementErrorSection(*errorMessage)});
    return NavigationStack(form.navigationTitle(L("agreement.report_no_show", "Report no-show"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                                         ToolbarItem{ToolbarPlacement::topBarTrailing,
                                                     Button(L("no_show.report_button", "Report"), [this] { runTask([this] { return submit(); }); })
                                                         .disabled(*isSaving)}}));
}

} // namespace tundo
