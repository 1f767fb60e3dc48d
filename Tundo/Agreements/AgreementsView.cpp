/*
 * Lists the user's agreements under a role and a status filter, and lets a row complete or cancel
 * its agreement after a confirmation. The screen's task is keyed by both filters, so choosing
 * another one leads to load, which fetches the list and the user's id side by side. A row's action
 * only sets pendingConfirm; the alert in body passes it to execute, which calls the service and
 * loads the list again on success. Failed loads are kept in errorMessage and drawn in place of an
 * empty list, while actions report through actionError in an alert of its own.
 */
#include "Tundo/Agreements/AgreementsView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/Agreements/AgreementRow.h"
#include "Tundo/Agreements/AgreementValues.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// The order here is the order of the chips in filterBar.
constexpr AgreementsView::RoleFilter kRoles[] = {AgreementsView::RoleFilter::all, AgreementsView::RoleFilter::poster,
                                                 AgreementsView::RoleFilter::helper};
// A new filter value needs an entry here to get a chip, and a case in each of rawValue, label and
// statusQuery.
constexpr AgreementsView::StatusFilter kStatuses[] = {AgreementsView::StatusFilter::active, AgreementsView::StatusFilter::attention,
                                                      AgreementsView::StatusFilter::completed, AgreementsView::StatusFilter::cancelled,
                                                      AgreementsView::StatusFilter::all};

// The signed-in user's id, fetched beside the list and awaited after it.
struct CurrentUserFetch {
    // Set when the fetch has ended, with or without a user, so a failed fetch doesn't leave the
    // list waiting.
    bool done = false;
    std::optional<std::string> userId;
    // Filled only when the list arrives before the user; the fetch then resolves it to let load go
    // on.
    std::optional<Completer<void>> waiter;
};

} // namespace

LocalizedString AgreementsView::PendingConfirm::title() const {
    return kind == Kind::complete ? L("agreements.confirm.complete_title", "Mark complete?")
                                  : L("agreements.confirm.cancel_title", "Cancel agreement?");
}

LocalizedString AgreementsView::PendingConfirm::message() const {
    return kind == Kind::complete ? L("agreements.confirm.complete_message", "This will mark the job as done and start the payout flow.")
                                  : L("agreements.confirm.cancel_message", "The other party will be notified. You can't undo this.");
}

// These texts make up the task key in body, so they have to differ from one filter to the next.
// What the service is asked for comes from roleQuery and statusQuery instead.
std::string AgreementsView::rawValue(RoleFilter filter) {
    switch (filter) {
    case RoleFilter::all: return "all";
    case RoleFilter::poster: return "poster";
    case RoleFilter::helper: return "helper";
    }
    // Reached only by a value outside the enumeration; the switch names each filter and has no
    // default.
    return {};
}

std::string AgreementsView::rawValue(StatusFilter filter) {
    switch (filter) {
    case StatusFilter::active: return "active";
    case StatusFilter::attention: return "attention";
    case StatusFilter::completed: return "completed";
    case StatusFilter::cancelled: return "cancelled";
    case StatusFilter::all: return "all";
    }
    return {};
}

LocalizedString AgreementsView::label(RoleFilter filter) {
    switch (filter) {
    case RoleFilter::all: return L("agreements.role.all", "All");
    case RoleFilter::poster: return L("agreements.role.poster", "Posted");
    case RoleFilter::helper: return L("agreements.role.helper", "Doing");
    }
    return {};
}

LocalizedString AgreementsView::label(StatusFilter filter) {
    switch (filter) {
    case StatusFilter::active: return L("agreements.status.active", "Active");
    case StatusFilter::attention: return L("agreements.status.attention", "Needs attention");
    case StatusFilter::completed: return L("agreements.status.completed", "Done");
    case StatusFilter::cancelled: return L("agreements.status.cancelled", "Cancelled");
    case StatusFilter::all: return L("agreements.status.all", "All");
    }
    return {};
}

// No value means no restriction by role. The filter called poster is "requester" in the query, so
// rawValue can't be used in its place.
std::optional<std::string> AgreementsView::roleQuery(RoleFilter filter) {
    switch (filter) {
    case RoleFilter::all: return std::nullopt;
    case RoleFilter::poster: return "requester";
    case RoleFilter::helper: return "helper";
    }
    return std::nullopt;
}

// One chip can stand for several statuses, sent as a single comma-separated text: active asks for
// "scheduled,in_progress", and cancelled takes in "no_show" too. No value asks for agreements of
// every status.
std::optional<std::string> AgreementsView::statusQuery(StatusFilter filter) {
    switch (filter) {
    case StatusFilter::active: return "scheduled,in_progress";
    case StatusFilter::attention: return "pending_payment,completion_payment_pending,disputed,refunded";
    case StatusFilter::completed: return "completed";
    case StatusFilter::cancelled: return "cancelled,no_show";
    case StatusFilter::all: return std::nullopt;
    }
    return std::nullopt;
}

// True only for the requester of a scheduled or running agreement that isn't billed hourly after
// completion. An unknown user or an agreement without a requester gives false.
bool AgreementsView::offersComplete(const AgreementDocument& agreement, const std::optional<std::string>& currentUserId) {
    const std::string status = agreementStatus(agreement);
    if (status != "scheduled" && status != "in_progress") return false;
    if (!currentUserId) return false;
    // Folds missing terms and missing compensation into one empty optional, so a single test
    // covers both below.
    const std::optional<TaskComp> comp = agreement.terms ? agreement.terms->comp : std::nullopt;
    // Both texts have to be present and are compared in lower case, so "Hourly" with
    // "POST_COMPLETION" matches too. An agreement with only one of them set isn't held back by
    // this rule.
    const bool hourlyAfterCompletion = comp && comp->pricingType && comp->billingMode && lowercased(*comp->pricingType) == "hourly" &&
                                       lowercased(*comp->billingMode) == "post_completion";
    if (hourlyAfterCompletion) return false;
    return agreement.requesterId && *agreement.requesterId == *currentUserId;
}

// An agreement in progress can't be cancelled from the list, though it may offer Complete. A
// scheduled one can offer both.
bool AgreementsView::canCancel(const AgreementDocument& agreement) {
    const std::string status = agreementStatus(agreement);
    return status == "pending_payment" || status == "scheduled" || status == "completion_payment_pending";
}

// Runs when the filter key changes, on pull to refresh, on Retry and after a successful action.
// The user's id is fetched in a task of its own, so its failure costs only the Complete actions
// and not the list.
Task<void> AgreementsView::load() {
    isLoading = true;
    auto agreementsApi = services->agreementsApi;
    auto authApi = services->authApi;
    // Shared ownership lets the spawned task and the reading coroutine each keep the record alive,
    // whichever of them ends last.
    auto fetch = std::make_shared<CurrentUserFetch>();
    // Captures the API and the shared record but not the view, so this task writes nothing to the
    // screen's state itself.
    TaskHandle userTask = spawn([authApi, fetch]() -> Task<void> {
        // Without the user no row offers Complete; the list still shows.
        if (auto user = co_await screenCall(authApi->getCurrentUser(), {.whenCancelled = WhenCancelled::carryOn}))
            fetch->userId = user->userId;
        // Set before the waiter is looked at. If the user arrives first, the reader sees done and
        // doesn't wait; if the list arrives first, the waiter is already there and is resolved on
        // the next line.
        fetch->done = true;
        if (fetch->waiter) fetch->waiter->resolve();
    });

    // The list, then the user it was waiting for.
    auto read = [this, agreementsApi, fetch]() -> Task<void> {
        AgreementsEnvelope answer = co_await agreementsApi->listAgreements(roleQuery(*roleFilter), statusQuery(*statusFilter), 100);
        // Stored before the wait for the user, so a slow user fetch doesn't hold back the list
        // itself. An answer without a list counts as an empty one.
        agreements = answer.agreements.value_or(std::vector<AgreementDocument>{});
        // Waits only while the fetch is still open: a waiter added after it has ended would never
        // be resolved.
        if (!fetch->done) co_await awaitCompletion<void>([fetch](Completer<void> done) { fetch->waiter = done; });
        // When no user came back, the id from an earlier load stays in place.
        if (fetch->userId) currentUserId = fetch->userId;
        // An earlier error is cleared only once the new list is in, not when the load starts.
        errorMessage = std::nullopt;
    };
    // A load overtaken by a change of filter, or cut by leaving, reports nothing.
    co_await screenCall(read(), {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // After a failed or overtaken read the user fetch may still be running, and nobody is left to
    // use its answer.
    userTask.cancel();
    isLoading = false;
}

// Takes the request by value, since pendingConfirm is cleared when the alert closes while this is
// still running.
Task<void> AgreementsView::execute(PendingConfirm confirm) {
    auto api = services->agreementsApi;
    auto run = [this, api, confirm]() -> Task<void> {
        // Cancelling gives no status to look at, so this branch ends here.
        if (confirm.kind != PendingConfirm::Kind::complete) {
            co_await api->cancelAgreement(confirm.id);
            co_return;
        }
        // Completing can return normally and still leave the payment open. That is put into
        // actionError as a message, yet the call counts as done, so the list is loaded again and
        // shows the new status.
        const MutationStatus answer = co_await api->completeAgreement(confirm.id);
        if (answer.status == "completion_payment_pending") {
            actionError =
                answer.declineCode
                    ? L("agreements.payment_declined_retry", "Payment declined (%@). Open the task to retry.", *answer.declineCode).resolve()
                    : L("agreements.payment_needs_confirmation", "Payment needs confirmation. Open the task to complete it.").resolve();
        }
    };
    // Reloads only when the call went through; after a failure the list stays as it was and the
    // alert shows the message.
    if (co_await screenCall(run(), {.failure = actionError, .whenCancelled = WhenCancelled::carryOn})) co_await load();
}


// The selected state is given both by the colours and by an accessibility trait, so a screen
// reader can tell it as well.
View AgreementsView::chip(const LocalizedString& label, bool isSelected, std::function<void()> onTap) {
    const auto capsule = Capsule(RoundedCornerStyle::continuous);
    return Button(Text(label)
                      .font(Font::caption.bold())
                      .lineLimit(1)
                      .padding(Edges::horizontal, 12)
                      .padding(Edges::vertical, 6)
                      .foregroundStyle(isSelected ? tundoOnPrimary() : tundoInk())
                      .background(capsule.fill(isSelected ? tundoPrimary() : tundoSurface()))
                      .overlay(capsule.stroke(isSelected ? tundoPrimary() : tundoBorder(), 1)),
                  std::move(onTap))
        .buttonStyle(ButtonStyle::plain)
        .accessibilityAddTraits(isSelected ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
}

View AgreementsView::filterBar() {
    std::vector<View> roles;
    // Each handler captures its own role by value, as the loop variable is gone by the time of a
    // tap.
    for (RoleFilter role : kRoles)
        roles.push_back(chip(label(role), role == *roleFilter, [this, role] {
            // A tap on the chip already selected writes nothing. For another one, setting the
            // filter is enough, because the changed task key in body starts the load.
            if (*roleFilter != role) roleFilter = role;
        }));
    std::vector<View> statuses;
    for (StatusFilter status : kStatuses)
        statuses.push_back(chip(label(status), status == *statusFilter, [this, status] {
            if (*statusFilter != status) statusFilter = status;
        }));
    // Each chip keeps its text on one line; a row wider than the window scrolls.
    auto row = [](std::vector<View> chips) {
        // Fixed in height only: the row keeps the height of its chips and leaves the rest of the
        // screen to the list, while its width stays free to scroll.
        return ScrollView(Axis::horizontal, HStack({.spacing = 6}, std::move(chips)).padding(Edges::horizontal, 16), false)
            .fixedSize(false, true);
    };
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, {row(std::move(roles)), row(std::move(statuses))})
        .padding(Edges::vertical, 10);
}

// Collects the actions this agreement allows and attaches them to the link as swipe actions.
// Neither calls the service; they only ask for the confirmation.
View AgreementsView::row(const AgreementDocument& agreement) {
    // Copied for the handlers, which outlive the agreement reference.
    const std::optional<std::string> id = agreement.id;
    std::vector<View> actions;
    if (offersComplete(agreement, *currentUserId))
        actions.push_back(Button(Label(L("agreements.complete", "Complete"), "checkmark.circle"),
                                 [this, id] {
                                     // Without an id there is nothing to complete, so no
                                     // confirmation opens.
                                     if (id) pendingConfirm = PendingConfirm{PendingConfirm::Kind::complete, *id};
                                 })
                              .tint(tundoSuccess()));
    if (canCancel(agreement))
        actions.push_back(Button(Label(L("common.cancel", "Cancel"), "xmark.circle"),
                                 [this, id] {
                                     if (id) pendingConfirm = PendingConfirm{PendingConfirm::Kind::cancel, *id};
                                 },
                                 ButtonRole::destructive));
    View link = NavigationLink(Route::agreementDetail(id.value_or("")), View(AgreementRow(agreement)))
                    .buttonStyle(ButtonStyle::plain)
                    .padding(Edges::horizontal, 16);
    // A row with nothing to offer is returned as the plain link, without swipe handling.
    if (actions.empty()) return link;
    return link.swipeActions(std::move(actions), HorizontalEdge::trailing, true);
}

View AgreementsView::content() {
    // The order of these tests matters. Spinner and error take the screen only while there are no
    // rows, so a refresh or a failed reload leaves the earlier list visible. The text for no
    // agreements comes last, once loading and errors are ruled out.
    if (*isLoading && agreements->empty())
        return VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    if (errorMessage->has_value() && agreements->empty())
        return VStack({.spacing = 12},
                      {Text(**errorMessage).foregroundStyle(tundoError()).multilineTextAlignment(TextAlignment::center),
                       Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); }).buttonStyle(ButtonStyle::bordered)})
            .padding(32);
    if (!agreements->empty())
        return ScrollView(Axis::vertical,
                          LazyVStack({.spacing = 10},
                                     {ForEach(*agreements, &AgreementDocument::id, keptRows([this](const AgreementDocument& a) { return row(a); }))})
                              .padding(Edges::vertical, 12),
                          true)
            .refreshable([this] { return load(); });
    return VStack({.spacing = 10},
                  {SystemImage("doc.text.below.ecg")
                       .font(Font::largeTitle)
                       .foregroundStyle(tundoInkMuted())
                       .accessibilityLabel(L("agreements.empty_label", "No agreements")),
                   Text(L("agreements.empty_title", "No agreements yet")).font(Font::headline).foregroundStyle(tundoInk()),
                   Text(L("agreements.empty_body", "Agreements show up once an offer has been accepted."))
                       .font(Font::subheadline)
                       .foregroundStyle(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center)})
        .padding(32);
}

View AgreementsView::body() {
    // The alert's title, message and Confirm handler all use this copy. Clearing pendingConfirm as
    // the alert closes therefore can't take the request away from the handler.
    const std::optional<PendingConfirm> pending = *pendingConfirm;
    View screen = VStack({.spacing = 0}, {filterBar(), Divider(), content()})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .background(tundoSurfaceVariant())
                      .task(rawValue(*roleFilter) + "|" + rawValue(*statusFilter), [this] { return load(); })
                      .alert(pending ? Text(pending->title()) : Text(std::string()),
                             Binding<bool>([this] { return pendingConfirm->has_value(); },
                                           [this](bool shown) {
                                               // The alert has no flag of its own: it is open while
                                               // pendingConfirm holds a value, so every way of
                                               // dismissing it has to clear that value.
                                               if (!shown) pendingConfirm = std::nullopt;
                                           }),
                             {Button(L("common.confirm", "Confirm"),
                                     [this, pending] {
                                         // The request is copied once more into the task, which
                                         // goes on after the handler has returned.
                                         if (pending) runTask([this, confirm = *pending] { return execute(confirm); });
                                     },
                                     ButtonRole::destructive),
                              Button(L("saved_helpers.keep", "Keep"), [this] { pendingConfirm = std::nullopt; }, ButtonRole::cancel)},
                             pending ? std::optional<View>(Text(pending->message())) : std::nullopt)
                      .alert(Text(L("common.error", "Error")),
                             Binding<bool>([this] { return actionError->has_value(); },
                                           [this](bool shown) {
                                               // Clearing the message is what closes this alert;
                                               // left in place, it would keep the alert open.
                                               if (!shown) actionError = std::nullopt;
                                           }),
                             {Button(L("common.ok", "OK"), [this] { actionError = std::nullopt; }, ButtonRole::cancel)},
                             Text(actionError->value_or("")));
    return tundoToolbar(screen, L("agreements.title", "Agreements"));
}

} // namespace tundo
