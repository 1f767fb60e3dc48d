/*
 * Shows incoming and outgoing quick offers behind a two-way picker and lets the user answer or
 * withdraw the pending ones. load runs both fetches side by side and stores the results in the
 * published lists, from which listContent and row draw the selected tab. accept, decline and
 * cancel all go through act, which admits one action at a time, sends its call and then reloads,
 * so the rows follow the server's answer and not a local edit. Withdrawing has a step in between:
 * row stores the offer in pendingCancel, and the dialog built in body sends it. body must hand the
 * services to the view model before the first load.
 */
#include "Tundo/Offers/QuickOffersView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoQuickOffersApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// ---- state and calls -------------------------------------------------------------

Task<QuickOffersViewModel::Fetched> QuickOffersViewModel::fetchIncoming() {
    // errorMessage is not passed as the failure target, so a failed fetch shows up through the
    // failed flag of the result.
    auto envelope = co_await screenCall(services->quickOffersApi->listIncoming(std::nullopt), {.whenCancelled = WhenCancelled::carryOn});
    if (!envelope) co_return Fetched{{}, true};
    // An answer without an offers field counts as a successful empty list; the tab then says there
    // are no offers instead of showing the load error.
    co_return Fetched{envelope->offers.value_or(std::vector<OfferDocument>{}), false};
}


// Follows the same contract as fetchIncoming: no envelope means failed, a missing offers field
// means an empty success.
Task<QuickOffersViewModel::Fetched> QuickOffersViewModel::fetchOutgoing() {
    auto envelope = co_await screenCall(services->quickOffersApi->listOutgoing(std::nullopt), {.whenCancelled = WhenCancelled::carryOn});
    if (!envelope) co_return Fetched{{}, true};
    co_return Fetched{envelope->offers.value_or(std::vector<OfferDocument>{}), false};
}


Task<void> QuickOffersViewModel::load() {
    // Numbers this run so that overlapping loads can be told apart. If a first load holds 1 and a
    // pull to refresh starts a second, loadGeneration becomes 2 and the first run finds 1 != 2
    // when it resumes.
    const int generation = ++loadGeneration;
    isLoading = true;
    auto [in, out] = co_await platform::whenAll(fetchIncoming(), fetchOutgoing());
    // An overtaken run leaves without touching anything, isLoading included, since the newer run
    // has set that flag and clears it itself.
    if (generation != loadGeneration) co_return;
    incomingLoadFailed = in.failed;
    // A failed fetch keeps the rows already held and sets just its flag. The two lists are judged
    // separately, so one can be refreshed while the other fails.
    if (!in.failed) incoming = std::move(in.offers);
    outgoingLoadFailed = out.failed;
    if (!out.failed) outgoing = std::move(out.offers);
    isLoading = false;
}

// Shared path of the three actions: call receives the offer's id and does the request, everything
// around it is the same. An offer without an id is dropped silently, as there is nothing to
// address the request to.
Task<void> QuickOffersViewModel::act(OfferDocument offer, std::function<Task<MutationStatus>(std::string)> call) {
    if (!offer.id) co_return;
    if (pendingActionId->has_value()) co_return;  // one action at a time
    // Set before the first suspension, so a second tap meets the check above; row also reads it to
    // disable the buttons.
    pendingActionId = offer.id;
    // The closure needs a name that outlives the await below: a lambda coroutine reads its
    // captures from the closure object, not from its own frame, so a temporary would leave them
    // dangling. The id is copied out because it is used as a plain string.
    auto actThenReload = [this, call, id = *offer.id]() -> Task<void> {
        co_await call(id);
        // Reached once the call has returned; an exception from the call skips the reload and
        // leaves the lists as they were.
        co_await load();
    };
    co_await screenCall(actThenReload(), {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    // Cleared after the reload as well as the call, so the buttons stay disabled until the lists
    // have been refreshed or the attempt has failed.
    pendingActionId = std::nullopt;
}


Task<void> QuickOffersViewModel::accept(OfferDocument offer) {
    // A copy of the shared pointer goes into the lambda, which therefore owns its services and
    // does not reach back through the view model.
    auto api = services;
    co_await act(std::move(offer), [api](std::string id) { return api->quickOffersApi->acceptQuickOffer(std::move(id)); });
}

Task<void> QuickOffersViewModel::decline(OfferDocument offer) {
    auto api = services;
    co_await act(std::move(offer), [api](std::string id) { return api->quickOffersApi->declineQuickOffer(std::move(id)); });
}

// Sends the withdrawal without asking; the question to the user belongs to the dialog in body.
Task<void> QuickOffersViewModel::cancel(OfferDocument offer) {
    auto api = services;
    co_await act(std::move(offer), [api](std::string id) { return api->quickOffersApi->cancelQuickOffer(std::move(id)); });
}

// ---- the screen ------------------------------------------------------------------

namespace {

enum class RowButtonStyle { filled, outline };

// The two styles share shape, padding and full width, so two buttons next to each other in a row
// match; they differ in fill against outline and in text color.
View rowButton(const LocalizedString& title, RowButtonStyle style, std::function<void()> action) {
    const ShapeValue shape = RoundedRectangle(10, RoundedCornerStyle::continuous);
    View label = Text(title).fontWeight(FontWeight::heavy).frame({.maxWidth = infinity}).padding(Edges::vertical, 8);
    if (style == RowButtonStyle::filled)
        label = label.foregroundColor(tundoOnPrimary()).background(ShapeStyle(tundoPrimary()), shape);
    else
        label = label.foregroundColor(tundoPrimary()).overlay(shape.stroke(tundoPrimary(), 1));
    // The content shape covers the padded label, so the outlined style, which has no fill,
    // responds between its text and its border too.
    return Button(label.contentShape(shape), std::move(action)).buttonStyle(ButtonStyle::plain);
}

View retryButton(std::function<void()> action) {
    const ShapeValue shape = RoundedRectangle(10, RoundedCornerStyle::continuous);
    return Button(Text(L("common.retry", "Retry"))
                      .fontWeight(FontWeight::heavy)
                      .foregroundColor(tundoPrimary())
                      .padding(Edges::horizontal, 20)
                      .padding(Edges::vertical, 8)
                      .overlay(shape.stroke(tundoPrimary(), 1)),
                  std::move(action))
        .buttonStyle(ButtonStyle::plain);
}

} // namespace

// Needs proposal, comp and amount to be present, checked in that order before anything is
// dereferenced. Amount and cap are formatted with one currency, CAD when the terms name none.
std::optional<std::string> QuickOffersView::amountText(const OfferDocument& offer) {
    if (!offer.proposal || !offer.proposal->comp || !offer.proposal->comp->amount) return std::nullopt;
    const TaskComp& comp = *offer.proposal->comp;
    const std::string currency = comp.currency.value_or("CAD");
    std::string text = TaskDetailFormatting::formatMoney(*comp.amount, currency);
    // An absent pricing type compares unequal to "hourly" and falls through to the plain amount.
    // Hourly terms without maxSpend get a label without a cap.
    if (comp.pricingType == std::optional<std::string>("hourly"))
        return TaskDetailFormatting::hourlyLabel(
            text, comp.maxSpend ? std::optional(TaskDetailFormatting::formatMoney(*comp.maxSpend, currency)) : std::nullopt);
    return text;
}

// Draws one offer for the tab selected right now; the tab decides which buttons a pending offer
// gets.
View QuickOffersView::row(const OfferDocument& offer) {
    auto m = model.shared();
    // The offer's own title wins over that of the nested task; with neither, the localized
    // fallback is shown.
    const std::optional<std::string> title = offer.taskTitle ? offer.taskTitle : offer.task ? offer.task->title : std::nullopt;
    std::optional<std::string> target = offer.taskId;
    if (!target && offer.task) target = offer.task->id;
    View titleText = (title ? Text(*title) : Text(L("quick_offers.fallback_title", "Quick offer")))
                         .font(Font::subheadline.weighted(FontWeight::heavy))
                         .foregroundColor(tundoInk());
    // The title is a link when there is a non-empty task id to open, otherwise the same text
    // without navigation.
    View titleView = (target && !target->empty()) ? NavigationLink(Route::taskDetail(*target), titleText) : titleText;

    const auto amount = amountText(offer);
    const bool hourly = offer.proposal && offer.proposal->comp &&
                        offer.proposal->comp->pricingType == std::optional<std::string>("hourly");
    View amountView = when(amount.has_value(), [&] {
        return Text(amount.value_or(""))
            .font(Font::textStyle(hourly ? TextStyle::footnote : TextStyle::subheadline, FontDesign::rounded).weighted(FontWeight::black))
            .foregroundColor(tundoInk())
            .monospacedDigit();
    });

    // An offer with no status is not pending, so it is listed without buttons.
    const bool pending = offer.status == std::optional<std::string>("pending");
    // Taken from the model and not from this offer: while one action runs, the buttons of all rows
    // are disabled and dimmed.
    const bool busy = m->pendingActionId->has_value();
    View buttons;
    // The handlers hold their own copy of the offer, because the reference passed in points into a
    // list that the reload after an action replaces.
    if (pending && *m->tab == 0) {
        buttons = HStack({rowButton(L("friends.accept", "Accept"), RowButtonStyle::filled,
                                    [this, m, offer] { runTask([m, offer] { return m->accept(offer); }); }),
                          rowButton(L("quick_offers.decline", "Decline"), RowButtonStyle::outline,
                                    [this, m, offer] { runTask([m, offer] { return m->decline(offer); }); })});
    } else if (pending && *m->tab == 1) {
        // Sends nothing yet: storing the offer makes the confirming binding in body true, which
        // opens the dialog.
        buttons = rowButton(L("quick_offers.cancel", "Cancel"), RowButtonStyle::outline, [m, offer] { m->pendingCancel = offer; });
    }
    const bool hasButtons = pending && (*m->tab == 0 || *m->tab == 1);

    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {HStack({.alignment = VerticalAlignment::center}, {titleView, Spacer(), amountView}),
                   when(offer.otherUserName.has_value(),
                        [&] { return Text(offer.otherUserName.value_or("")).font(Font::caption).foregroundColor(tundoInkSoft()); }),
                   when(hasButtons, [&] { return buttons.disabled(busy).opacity(busy ? 0.5 : 1.0); })})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
}

// The order of the checks matters: rows already held win over both the loading state and a
// failure, so a refresh or a failed reload never blanks a filled tab.
View QuickOffersView::listContent(const std::shared_ptr<QuickOffersViewModel>& m) {
    const auto& list = m->selectedList();
    if (*m->isLoading && list.empty()) return TundoLoadingState();
    if (!list.empty()) return ForEach(list, &OfferDocument::id, [this](const OfferDocument& offer) { return row(offer); });
    // Reached with an empty list and no load running; the flag of the selected tab tells a truly
    // empty list from one that could not be fetched.
    if (!m->selectedFailed())
        return Text(L("quick_offers.empty", "No quick offers.")).font(Font::body).foregroundColor(tundoInkSoft()).padding(Edges::vertical, 40);
    return VStack({.spacing = 12},
                  {Text(L("quick_offers.load_error", "Couldn't load quick offers."))
                       .foregroundColor(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center),
                   retryButton([this, m] { runTask([m] { return m->load(); }); })})
        .padding(Edges::vertical, 40);
}

View QuickOffersView::body() {
    auto m = model.shared();
    // The model is built without services, so they are filled in from the environment here, before
    // the task below starts load, which dereferences them.
    if (!m->services) m->services = services.shared();

    // The tags are the values that selectedList, selectedFailed and row test: 0 for incoming, 1
    // for outgoing. Switching redraws from lists already fetched and starts no request.
    View picker = Picker(Text(""), bind(m, &QuickOffersViewModel::tab),
                         {Text(L("quick_offers.incoming", "Incoming")).tag(0), Text(L("quick_offers.outgoing", "Outgoing")).tag(1)})
                      .pickerStyle(PickerStyle::segmented)
                      .padding(Edges::horizontal, 16)
                      .padding(Edges::vertical, 10);

    View list = ScrollView(Axis::vertical,
                           VStack({.spacing = 10},
                                  {listContent(m), when(m->errorMessage->has_value(), [&] {
                                       return Text(m->errorMessage->value_or("")).font(Font::caption).foregroundColor(tundoError());
                                   })})
                               .padding(Edges::horizontal, 16)
                               .padding(Edges::vertical, 12))
                    .refreshable([m]() -> Task<void> { co_await m->load(); });

    // The dialog has no flag of its own; it is open exactly while pendingCancel holds an offer,
    // and closing it by any route clears that offer.
    Binding<bool> confirming([m] { return m->pendingCancel->has_value(); },
                             [m](const bool& shown) {
                                 if (!shown) m->pendingCancel = std::nullopt;
                             });
    View screen = VStack({.spacing = 0}, {picker, list})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .background(tundoSurfaceVariant())
                      .ignoresSafeArea()
                      .task([m]() -> Task<void> { co_await m->load(); })
                      .confirmationDialog(Text(L("quick_offers.cancel_title", "Withdraw this offer?")), confirming, Visibility::visible,
                                          {Button(L("quick_offers.cancel", "Cancel"),
                                                  [this, m] {
                                                      // Copied out first, since the next line empties the
                                                      // field that the request still needs.
                                                      auto offer = *m->pendingCancel;
                                                      m->pendingCancel = std::nullopt;
                                                      if (offer) runTask([m, offer] { return m->cancel(*offer); });
                                                  },
                                                  ButtonRole::destructive),
                                           Button(L("common.cancel", "Cancel"), [m] { m->pendingCancel = std::nullopt; }, ButtonRole::cancel)},
                                          Text(L("quick_offers.cancel_message", "This withdraws your pending offer from the task owner.")));
    return tundoToolbar(screen, L("settings.quick_offers", "Quick offers"));
}

} // namespace tundo
