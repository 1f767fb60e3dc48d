/*
 * Turns one agreement and the isRequester flag into a list of rows, each shown only when the
 * agreement's status, terms, claim or dispute allow it. A tap does one of three things: it starts
 * a coroutine that calls the server, stores a case in sheet, which body() presents, or pushes a
 * route. The server calls run through act(), which shares isActing and errorMessage between them,
 * so one runs at a time and a failure appears at the bottom of the list. The static rule functions
 * take only the agreement and hold no view state.
 */
#include "Tundo/Agreements/AgreementActionsView.h"

#include "Tundo/Agreements/AgreementValues.h"
#include "Tundo/Agreements/ClaimSheet.h"
#include "Tundo/Agreements/ExtensionRequestSheet.h"
#include "Tundo/Agreements/LiveLocationSheet.h"
#include "Tundo/Agreements/NoShowSheet.h"
#include "Tundo/Agreements/RefundSheet.h"
#include "Tundo/Agreements/ShareAddressSheet.h"
#include "Tundo/Agreements/TipSheet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Missing terms or comp count as not hourly, so an agreement without them can still offer Mark
// complete.
bool isHourly(const AgreementDocument& a) { return a.terms && a.terms->comp && a.terms->comp->pricingType == "hourly"; }

// Missing terms or comp count as unpaid, which hides the tip and refund rows.
bool isPaid(const AgreementDocument& a) {
    return a.terms && a.terms->comp && TaskDetailFormatting::isPaidMode(a.terms->comp->mode);
}

} // namespace

// body() passes this to the sheet modifier as the string form of a case, so each case needs a
// string of its own.
std::string AgreementActionsView::rawValue(ActiveSheet sheet) {
    switch (sheet) {
    case ActiveSheet::extend: return "extend";
    case ActiveSheet::tip: return "tip";
    case ActiveSheet::refund: return "refund";
    case ActiveSheet::noShow: return "noShow";
    case ActiveSheet::shareAddress: return "shareAddress";
    case ActiveSheet::liveLocation: return "liveLocation";
    case ActiveSheet::claim: return "claim";
    }
    // The switch has no default and names every case. This line is reached only by a value outside
    // the enum.
    return {};
}

// Works by exclusion: a status not named here, even an empty one, leaves cancelling allowed. A new
// status that must block it has to be added.
bool AgreementActionsView::canCancelAgreement(const AgreementDocument& agreement) {
    const std::string status = agreementStatus(agreement);
    if (status == "completed" || status == "cancelled" || status == "no_show") return false;
    if (hasOpenDispute(agreement)) return false;
    if (status == "in_progress" || status == "completion_payment_pending") return false;
    // Scheduled work stays cancellable until completion is requested: "scheduled" with
    // completionRequested true gives false, while "scheduled" with it false falls through to true.
    if (status == "scheduled" && agreement.completionRequested == true) return false;
    return true;
}

// Only the exact status "open" counts. A dispute in another status no longer blocks cancelling.
bool AgreementActionsView::hasOpenDispute(const AgreementDocument& agreement) {
    return agreement.dispute && agreement.dispute->status == "open";
}

// navigation is the path holder from the environment, not the NavigationStack that body() builds
// around the list.
void AgreementActionsView::openOnAppStack(Route route) {
    navigation->push(std::move(route));
    dismiss();
}

// Unlike cancelling, this stays possible once work is in progress. The role isn't checked, so both
// parties get the row.
bool AgreementActionsView::canReportNoShow(const AgreementDocument& agreement) {
    const std::string status = agreementStatus(agreement);
    return status == "scheduled" || status == "in_progress";
}

// Returns copies in the agreement's own order. A missing list and a list without waiting entries
// both give an empty vector, which the section treats as nothing to show.
std::vector<AgreementExtension> AgreementActionsView::pendingIncomingExtensions(const AgreementDocument& agreement) {
    std::vector<AgreementExtension> pending;
    if (agreement.extensions)
        for (const auto& extension : *agreement.extensions)
            if (extension.status == "pending_helper") pending.push_back(extension);
    return pending;
}

// Takes a function rather than a ready task, so the guard can refuse before the action is even
// created. A second tap during a running action is dropped without a message.
Task<void> AgreementActionsView::act(std::function<Task<void>()> action) {
    if (*isActing) co_return;
    // The callers' lambdas are coroutines, and their captures live in the closure, not in the
    // coroutine's own frame. Holding action by value here keeps those captures alive until the
    // awaited call has finished; passing it by reference could leave the ids dangling.
    co_await screenCall(action(), {.busy = isActing, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
}


// The one direct action whose answer matters. If the payment still needs confirmation, the hub
// stays open with a message; with any other status it closes.
Task<void> AgreementActionsView::completeAgreement() {
    if (!agreement.id) co_return;
    // Copied before the first suspension, so the request doesn't depend on the agreement member
    // afterwards.
    const std::string id = *agreement.id;
    co_await act([this, id]() -> Task<void> {
        auto api = services->agreementsApi;
        const MutationStatus answer = co_await api->completeAgreement(id);
        if (answer.status == "completion_payment_pending")
            errorMessage = L("agreement.actions.completion_needs_confirmation", "Payment needs confirmation. Open the task to complete it.")
                               .resolve();
        else dismiss();
    });
}

// Needs both the agreement's id and the extension's id, and does nothing if either is missing. The
// extension comes by value because a coroutine may outlive the row that started it.
Task<void> AgreementActionsView::approveExtension(AgreementExtension extension) {
    if (!agreement.id || !extension.id) co_return;
    const std::string id = *agreement.id;
    const std::string extensionId = *extension.id;
    co_await act([this, id, extensionId]() -> Task<void> {
        auto api = services->agreementsApi;
        co_await api->approveExtension(id, ExtensionIdRequest{extensionId});
        // Comes after the awaited call, so an exception from the call skips it and the hub stays
        // open to show the error.
        dismiss();
    });
}

// Mirrors approveExtension() in checks, copies and closing; only the endpoint differs.
Task<void> AgreementActionsView::declineExtension(AgreementExtension extension) {
    if (!agreement.id || !extension.id) co_return;
    const std::string id = *agreement.id;
    const std::string extensionId = *extension.id;
    co_await act([this, id, extensionId]() -> Task<void> {
        auto api = services->agreementsApi;
        co_await api->declineExtension(id, ExtensionIdRequest{extensionId});
        dismiss();
    });
}

// Checks only for an id. The canCancelAgreement() rule is applied where the row is built, so
// another caller has to check it first.
Task<void> AgreementActionsView::cancelAgreement() {
    if (!agreement.id) co_return;
    const std::string id = *agreement.id;
    co_await act([this, id]() -> Task<void> {
        auto api = services->agreementsApi;
        co_await api->cancelAgreement(id);
        dismiss();
    });
}

// isActing is read while the button is built. During a running action it disables every row made
// here, including those that only open a sheet.
View AgreementActionsView::actionButton(const LocalizedString& title, const std::string& icon, ButtonRole role,
                                        std::function<void()> action) const {
    return Button(Label(title, icon), std::move(action), role).disabled(*isActing);
}

// The helper can get only the live location row here, and only in progress. A requester whose paid
// agreement is "completed" and has no tip yet sees the extension and tip rows.
View AgreementActionsView::progressSection() {
    const std::string status = agreementStatus(agreement);
    // Makes a tap handler that captures this and the case by value. Handlers run after this
    // function has returned, so they must not refer to its locals.
    auto open = [this](ActiveSheet which) { return [this, which] { sheet = which; }; };
    return Section(
        LKey("agreement.actions.section.progress"),
        {when(isRequester && status == "in_progress" && !isHourly(agreement),
              [&] {
                  // Left out for hourly agreements, even when they are in progress.
                  return actionButton(L("agreement.actions.mark_complete", "Mark complete"), "checkmark.circle", ButtonRole::none,
                                      [this] { runTask([this] { return completeAgreement(); }); });
              }),
         when(isRequester,
              [&] {
                  return actionButton(L("agreement.actions.request_extension", "Request extension"), "clock.arrow.circlepath",
                                      ButtonRole::none, open(ActiveSheet::extend));
              }),
         when(isRequester && status == "completed" && isPaid(agreement) && !agreement.tip,
              [&] { return actionButton(L("agreement.actions.add_tip", "Add a tip"), "gift", ButtonRole::none, open(ActiveSheet::tip)); }),
         when(status == "in_progress", [&] {
             return actionButton(L("agreement.actions.live_location", "Live location"), "location.viewfinder", ButtonRole::none,
                                 open(ActiveSheet::liveLocation));
         })});
}

// Shown to the helper only, and gives an empty view rather than a section with a bare heading when
// nothing is waiting.
View AgreementActionsView::incomingExtensionsSection() {
    const std::vector<AgreementExtension> pending = pendingIncomingExtensions(agreement);
    if (isRequester || pending.empty()) return View();
    const std::string currency = agreementCurrency(agreement);
    // These two buttons don't go through actionButton(), so they need the flag for their own
    // disabled state.
    const bool acting = *isActing;
    return Section(LKey("agreement.actions.section.incoming_extensions"),
                   {ForEachIndexed(pending, [this, currency, acting](int, const AgreementExtension& extension) {
                       // Missing minutes or a missing amount count as 0: 30 minutes with no amount
                       // gives "30 min", the dot, a plus sign and formatMoney's text for 0.
                       const std::string summary =
                           L("agreement.actions.extension_summary", "%lld min \u00B7 +%@", extension.addedMinutes.value_or(0),
                             TaskDetailFormatting::formatMoney(extension.addedAmount.value_or(0), currency))
                               .resolve();
                       // One shape serves both Approve's fill and Decline's outline, so their
                       // corners match.
                       const auto shape = RoundedRectangle(8, RoundedCornerStyle::continuous);
                       // Both tap handlers copy the extension, since the parameter is a reference
                       // meant for building the row. The inner lambda copies it again for runTask.
                       return VStack(
                           {.alignment = HorizontalAlignment::leading, .spacing = 4},
                           {Text(summary).font(Font::subheadline).bold(),
                            when(extension.note.has_value(),
                                 [&] { return Text(*extension.note).font(Font::caption).foregroundStyle(tundoInkSoft()); }),
                            HStack({Button(Text(LKey("agreement.actions.approve"))
                                               .foregroundStyle(tundoOnPrimary())
                                               .frame({.maxWidth = infinity})
                                               .padding(Edges::vertical, 6)
                                               .background(shape.fill(tundoPrimary())),
                                           [this, extension] { runTask([this, extension] { return approveExtension(extension); }); })
                                        .buttonStyle(ButtonStyle::plain)
                                        .disabled(acting),
                                    Button(Text(LKey("agreement.actions.decline"))
                                               .foregroundStyle(tundoError())
                                               .frame({.maxWidth = infinity})
                                               .padding(Edges::vertical, 6)
                                               .overlay(shape.stroke(tundoError(), 1)),
                                           [this, extension] { runTask([this, extension] { return declineExtension(extension); }); },
                                           ButtonRole::destructive)
                                        .buttonStyle(ButtonStyle::plain)
                                        .disabled(acting)})});
                   })});
}

// Reporting a no-show, the dispute rows and cancelling are open to both parties; the address,
// refund and claim rows need the requester.
View AgreementActionsView::resolutionSection() {
    auto open = [this](ActiveSheet which) { return [this, which] { sheet = which; }; };
    const bool hasClaim = agreement.claim.has_value();
    // A claim without a status reads as "filed". The empty string is never displayed, because the
    // text row requires hasClaim.
    std::string claimStatus = hasClaim ? agreement.claim->status.value_or("filed") : "";
    return Section(
        LKey("agreement.actions.section.resolve"),
        {when(isRequester,
              [&] {
                  return actionButton(L("agreement.actions.share_address", "Share exact address"), "mappin", ButtonRole::none,
                                      open(ActiveSheet::shareAddress));
              }),
         when(canReportNoShow(agreement),
              [&] {
                  return actionButton(L("agreement.actions.report_no_show", "Report no-show"), "person.slash", ButtonRole::none,
                                      open(ActiveSheet::noShow));
              }),
         when(isRequester && isPaid(agreement),
              [&] {
                  return actionButton(L("agreement.actions.request_refund", "Request refund"), "arrow.uturn.backward", ButtonRole::none,
                                      open(ActiveSheet::refund));
              }),
         when(isRequester && !hasClaim,
              [&] {
                  // hasClaim chooses between this button and the text row below, so a requester
                  // sees exactly one of them.
                  return actionButton(L("agreement.claim_title", "File a damage claim"), "exclamationmark.shield", ButtonRole::none,
                                      open(ActiveSheet::claim));
              }),
         when(isRequester && hasClaim,
              [&] {
                  return Text(L("agreement.claim_already_filed", "Claim filed:").resolve() + " " + claimStatus)
                      .font(Font::subheadline)
                      .foregroundStyle(tundoInkSoft());
              }),
         // Either party may ask the platform to step in; once a dispute
         // exists, its state is what the party wants to see.
         when(agreement.id.has_value() && !hasOpenDispute(agreement),
              [&] {
                  // The id is copied when the button is built, which relies on the has_value()
                  // test in the condition above.
                  return actionButton(LKey("dispute.open.title"), "exclamationmark.bubble", ButtonRole::none,
                                      [this, id = *agreement.id] { openOnAppStack(Route::openDispute(id)); });
              }),
         when(agreement.id.has_value() && agreement.dispute.has_value(),
              [&] {
                  // With no dispute only the opening row shows, with an open one only this row,
                  // and with one in another status both.
                  return actionButton(L("agreement.view_dispute", "View dispute"), "exclamationmark.triangle", ButtonRole::none,
                                      [this, id = *agreement.id] { openOnAppStack(Route::disputeDetail(id)); });
              }),
         when(canCancelAgreement(agreement), [&] {
             return actionButton(L("agreement.actions.cancel_agreement", "Cancel agreement"), "xmark.circle", ButtonRole::destructive,
                                 [this] { runTask([this] { return cancelAgreement(); }); });
         })});
}

// A new ActiveSheet case needs an entry here and in rawValue(). The sheets receive plain values
// taken from the agreement, not the agreement itself.
View AgreementActionsView::sheetContent(ActiveSheet which) const {
    const std::string id = agreement.id.value_or("");
    switch (which) {
    case ActiveSheet::extend: return ExtensionRequestSheet(id, isHourly(agreement));
    case ActiveSheet::tip: return TipSheet(id, agreementCurrency(agreement));
    case ActiveSheet::refund: return RefundSheet(id);
    case ActiveSheet::noShow: return NoShowSheet(id);
    case ActiveSheet::shareAddress: return ShareAddressSheet(id);
    case ActiveSheet::liveLocation: return LiveLocationSheet(id);
    case ActiveSheet::claim: return ClaimSheet(id, agreementCurrency(agreement));
    }
    return View();
}

View AgreementActionsView::body() {
    // The sheet closure holds this shared pointer and sets it as the environment object on the
    // sheet's content, so the services stay alive as long as the closure does.
    std::shared_ptr<AppServices> container = services.shared();
    View list = List({progressSection(), incomingExtensionsSection(), resolutionSection(),
                      when(errorMessage->has_value(), [&] { return Section({Text(**errorMessage).foregroundStyle(tundoError())}); })});
    // The hub has a stack of its own to carry the title and Close button. The sheet modifier sits
    // outside it and follows the sheet state that the rows write.
    return NavigationStack(list.navigationTitle(LKey("agreement.actions.title"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(LKey("common.close"), [this] { dismiss(); })}}))
        .sheet(sheet.binding(), &AgreementActionsView::rawValue,
               [this, container](const ActiveSheet& which) { return sheetContent(which).environmentObject(container); });
}

} // namespace tundo
