/*
 * Builds the vouches screen from shared state that load() fills: the two vouch lists and the
 * waiting requests. body() starts load() as its task and wraps content(), which shows a spinner,
 * an error page or the tabs. The static rules work from their arguments alone, while the
 * coroutines call the trust API and write the outcome into the state the views read. A tapped row
 * puts its vouch into `selected`, which opens the detail sheet; a successful action there empties
 * `selected` and so closes it. Approving and vouching back end with a new load, while declining
 * and withdrawing only drop the entry from the list in memory.
 */
#include "Tundo/Reviews/VouchesView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/StatusFormatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTrustApi.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Lets the filter, the row and the sheet agree on a vouch without a status. The fallback is static
// because a reference is returned, and it has to outlive the call. Otherwise the reference points
// into `vouch` and is good only as long as that vouch lives, so don't keep the result of a call on
// a temporary.
const std::string& statusOrActive(const VouchWithName& vouch) {
    static const std::string active = "active";
    return vouch.status ? *vouch.status : active;
}

// The fallback word replaces an absent name only; a name that is present but empty goes on to
// privacyName as it is. The fallback is shortened like a real name too, so a translation of
// several words would not appear in full.
std::string displayName(const std::optional<std::string>& name) {
    return VouchesView::privacyName(name ? *name : L("neighbors.fallback_name", "Neighbor").resolve());
}

// The date part of an ISO time, as the string spells it.
std::string datePart(const std::string& createdAt) { return std::string(firstCharacters(createdAt, 10)); }

// The escapes are the opening and closing curly quotation marks. Callers check first that the note
// exists and isn't empty, or a bare pair of marks would show.
std::string quoted(const std::string& note) { return "\u201C" + note + "\u201D"; }

// The unlimited width lets the cards of the summary row share it evenly. A long label stays on one
// line and may shrink to 70 percent of its size before it is cut.
View summaryStat(const std::string& value, const LocalizedString& label, const Color& color) {
    return VStack({.spacing = 2},
                  {Text(value).font(Font::title3.bold()).foregroundStyle(color),
                   Text(label).font(Font::caption).foregroundStyle(tundoInkSoft()).lineLimit(1).minimumScaleFactor(0.7)})
        .frame({.maxWidth = infinity})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

} // namespace

// ---- the rules -----------------------------------------------------------------------

const std::array<VouchesView::StatusFilter, 4>& VouchesView::allFilters() {
    // This order is the order of the chips on screen, and filterFromRawValue searches the same
    // array. A new enumerator has to be added here too, with the array's size raised, or it gets
    // no chip and its raw value isn't recognised.
    static const std::array<StatusFilter, 4> all{StatusFilter::all, StatusFilter::active, StatusFilter::pending,
                                                 StatusFilter::withdrawn};
    return all;
}

// currentList compares these words with the status a vouch carries, and filterFromRawValue reads
// them back. They are therefore data, not display text: changing one changes which vouches match.
// The visible wording comes from label().
std::string VouchesView::rawValue(StatusFilter filter) {
    switch (filter) {
        case StatusFilter::all: return "all";
        case StatusFilter::active: return "active";
        case StatusFilter::pending: return "pending";
        case StatusFilter::withdrawn: return "withdrawn";
    }
    // Reached only by a value outside the enumerators, where running off the end without a return
    // would be undefined. Because the switch has no default, a compiler can warn when a new
    // enumerator lacks its case.
    return "all";
}

// Inverts rawValue by trying each filter, so the words are spelled in one place. The match is
// exact, case included: "pending" gives the pending filter, while "Pending" or an empty string
// gives nullopt.
std::optional<VouchesView::StatusFilter> VouchesView::filterFromRawValue(std::string_view raw) {
    for (StatusFilter filter : allFilters())
        if (raw == rawValue(filter)) return filter;
    return std::nullopt;
}

// Text for the chips only. The rows and the detail sheet word a status through
// StatusFormatting::label, so a change here doesn't reach them.
LocalizedString VouchesView::label(StatusFilter filter) {
    switch (filter) {
        case StatusFilter::all: return L("common.all", "All");
        case StatusFilter::active: return L("vouches.status_active", "Active");
        case StatusFilter::pending: return L("vouches.status_pending", "Pending");
        case StatusFilter::withdrawn: return L("vouches.status_withdrawn", "Withdrawn");
    }
    return L("common.all", "All");
}

// Returns a copy and keeps the order of the source list. With the statuses "active", none and
// "pending", the active filter keeps the first two and the withdrawn filter keeps nothing. A
// status that equals none of the filter words appears under All only.
std::vector<VouchWithName> VouchesView::currentList(const std::vector<VouchWithName>& received,
                                                    const std::vector<VouchWithName>& given, int tab, StatusFilter filter) {
    const auto& list = tab == 0 ? received : given;
    // "all" is a choice of the screen and not a status to look for. Without this return the loop
    // would compare each status with the word "all" and drop the vouches that say "active",
    // "pending" or "withdrawn".
    if (filter == StatusFilter::all) return list;
    const std::string wanted = rawValue(filter);
    std::vector<VouchWithName> kept;
    for (const auto& vouch : list)
        if (statusOrActive(vouch) == wanted) kept.push_back(vouch);
    return kept;
}

// Compares before it subtracts, and subtracts as signed numbers. 3 given leave 7, and 10 or 12
// given leave 0; in the unsigned type of the argument, 10 - 12 would wrap round to a huge count.
std::int64_t VouchesView::availableCount(std::size_t givenCount) {
    return givenCount >= std::size_t(vouchLimit) ? 0 : vouchLimit - std::int64_t(givenCount);
}

// When firstWordAndInitial gives no result, the fallback is the argument as passed in, with its
// outer spaces, not the trimmed text. A caller that must recognise a blank name has to trim it
// first, as pendingRequestsList does.
std::string VouchesView::privacyName(std::string_view name) {
    return firstWordAndInitial(trimmingSpacesAndTabs(name)).value_or(std::string(name));
}

// ---- server calls ----------------------------------------------------------------------

Task<void> VouchesView::load() {
    // Runs on appearance, on pull to refresh, on Retry and after some actions. Raising the flag
    // doesn't blank a filled screen, since content() shows the spinner only while both vouch lists
    // are empty.
    isLoading = true;
    errorMessage = std::nullopt;
    auto api = services->trustApi;
    // Each call has its own failure text, so that both can fail without one overwriting the other.
    // The strings live in the coroutine's frame and so last across the co_await.
    std::optional<std::string> vouchesFailure, requestsFailure;
    auto [vouches, requests] = co_await whenAll(
        screenCall(api->getMyVouches(), {.failure = vouchesFailure, .whenCancelled = WhenCancelled::carryOn}),
        screenCall(api->listIncomingVouchRequests(), {.failure = requestsFailure, .whenCancelled = WhenCancelled::carryOn}));
    // All or nothing: if either call fails, none of the three lists is touched and the earlier
    // data stay. When both fail, the message of the vouches call is the one kept.
    if (!vouches || !requests) {
        errorMessage = !vouches ? vouchesFailure : requestsFailure;
    } else {
        // A list that is absent from a successful answer counts as empty, so it clears the old
        // entries instead of leaving them on screen.
        received = vouches->received.value_or(std::vector<VouchWithName>{});
        given = vouches->given.value_or(std::vector<VouchWithName>{});
        pending = requests->requests;
    }
    // Neither branch above returns early, so the flag falls after a failure as well; left up, it
    // would hide the error page behind the spinner.
    isLoading = false;
}


// Takes the id by value because the coroutine suspends during the call and needs the id again
// afterwards, when a string owned by the caller might be gone.
Task<void> VouchesView::approve(std::string requestId) {
    // The failure text goes straight into actionMessage, so only the flag for its colour is left
    // to set. The request stays in `pending`, and its card can be used again.
    if (!co_await screenCall(services->trustApi->approveVouchRequest(requestId),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        actionIsError = true;
        co_return;
    }
    // Takes the card away at once, without waiting for the load below. If that load fails the card
    // still stays away, because a failed load leaves the lists alone.
    pending.mutate([&](auto& list) { std::erase_if(list, [&](const VouchRequestSummary& r) { return r.id == requestId; }); });
    actionIsError = false;
    actionMessage = L("vouches.request_approved", "Vouch request approved").resolve();
    // load() doesn't touch actionMessage or actionIsError, so the notice set above is still there
    // after the reload.
    co_await load();
}


// Goes through the same steps as approve but ends without a load, so the vouch lists and the
// summary figures stay as they were last fetched.
Task<void> VouchesView::decline(std::string requestId) {
    if (!co_await screenCall(services->trustApi->declineVouchRequest(requestId),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        actionIsError = true;
        co_return;
    }
    pending.mutate([&](auto& list) { std::erase_if(list, [&](const VouchRequestSummary& r) { return r.id == requestId; }); });
    actionIsError = false;
    actionMessage = L("vouches.request_declined", "Vouch request declined").resolve();
}


Task<void> VouchesView::vouchBack(VouchWithName vouch) {
    // The new vouch is addressed to the person who gave this one. Without that id the method ends
    // before any state changes, and the check also has to precede the dereference below, which is
    // undefined on an empty optional.
    if (!vouch.voucherId) co_return;
    // While this is set, the sheet's button is disabled and reads "Working…", and the buttons on
    // the request cards are disabled too. Every exit below has to reset it, or they would stay
    // that way.
    isActing = true;
    if (!co_await screenCall(services->trustApi->createVouch(
                                 CreateVouchRequest{*vouch.voucherId, L("vouches.vouch_back_note", "Vouching back").resolve()}),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        actionIsError = true;
        isActing = false;
        co_return;
    }
    actionIsError = false;
    actionMessage = L("vouches.sent", "Vouch sent").resolve();
    // Closes the sheet before the reload, so the notice behind it can be seen without waiting. The
    // failure path above leaves `selected` alone, and the sheet stays open for another try.
    selected = std::nullopt;
    co_await load();
    // Cleared only after the reload, so a sheet opened in the meantime can't start a second action
    // on lists that are about to be replaced.
    isActing = false;
}


Task<void> VouchesView::withdraw(VouchWithName vouch) {
    // The server call needs the id, so a vouch without one ends here, before isActing is raised.
    if (!vouch.id) co_return;
    isActing = true;
    const std::string id = *vouch.id;
    if (!co_await screenCall(services->trustApi->withdrawVouch(id),
                             {.failure = actionMessage, .whenCancelled = WhenCancelled::carryOn})) {
        actionIsError = true;
        isActing = false;
        co_return;
    }
    // Only `given` is edited, since the sheet offers Withdraw for that list alone. A vouch without
    // an id never equals the string and is kept. The summary counts this list, so with 4 given the
    // Available figure goes from 6 to 7 at once, without a reload.
    given.mutate([&](auto& list) { std::erase_if(list, [&](const VouchWithName& v) { return v.id == id; }); });
    actionIsError = false;
    actionMessage = L("vouches.withdrawn", "Vouch withdrawn").resolve();
    selected = std::nullopt;
    isActing = false;
}


// ---- the screen ------------------------------------------------------------------------

View VouchesView::summaryCard() {
    // The figures come from the whole lists, not the filtered one, so choosing a chip doesn't
    // change them.
    return HStack({.spacing = 8},
                  {summaryStat(std::to_string(received->size()), L("vouches.stat_received", "Received"), tundoPrimary()),
                   summaryStat(std::to_string(given->size()), L("vouches.stat_given", "Given"), tundoInk()),
                   summaryStat(std::to_string(availableCount(given->size())), L("vouches.stat_available", "Available"), tundoInk())})
        .padding(Edges::horizontal, 20)
        .padding(Edges::top, 12);
}

// Colour alone tells a sighted user which chip is chosen; the accessibility trait passes the same
// fact to a screen reader. Fill and border use one capsule value, so their outlines coincide.
View VouchesView::chip(const LocalizedString& text, bool isSelected, std::function<void()> action) {
    const ShapeValue capsule = Capsule(RoundedCornerStyle::continuous);
    return Button(Text(text)
                      .font(Font::caption.bold())
                      .padding(EdgeInsets{6, 14, 6, 14})
                      .background(ShapeStyle(isSelected ? tundoPrimary() : tundoSurface()), capsule)
                      .foregroundStyle(isSelected ? tundoOnPrimary() : tundoInk())
                      .overlay(capsule.stroke(isSelected ? tundoPrimary() : tundoBorder(), 1)),
                  std::move(action))
        .buttonStyle(ButtonStyle::plain)
        .accessibilityAddTraits(isSelected ? AccessibilityTraits::isSelected : AccessibilityTraits::none);
}

View VouchesView::row(const VouchWithName& vouch) {
    // An absent status is passed on as no value here, while the label below gets "active".
    // StatusFormatting therefore decides which colour a missing status has.
    const Color color = StatusFormatting::color(vouch.status ? std::optional<std::string_view>(*vouch.status) : std::nullopt);
    View pill = Text(StatusFormatting::label(statusOrActive(vouch)))
                    .font(Font::caption2.bold())
                    .padding(EdgeInsets{2, 8, 2, 8})
                    .background(ShapeStyle(color.opacity(0.15)), Capsule(RoundedCornerStyle::continuous))
                    .foregroundStyle(color);
    // The optionals are dereferenced inside lambdas and not in plain arguments, because C++ would
    // evaluate an argument even when the condition is false.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {HStack({Text(displayName(vouch.otherUserName)).font(Font::subheadline.bold()).foregroundStyle(tundoInk()), Spacer(), pill}),
                   when(vouch.note && !vouch.note->empty(),
                        [&] { return Text(quoted(*vouch.note)).font(Font::caption).foregroundStyle(tundoInkSoft()); }),
                   when(vouch.createdAt.has_value(),
                        [&] { return Text(datePart(*vouch.createdAt)).font(Font::caption2).foregroundStyle(tundoInkMuted()); })})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12});
}

View VouchesView::pendingRequestsList() {
    // Read while the list is being built and captured by value, so the kept row function uses the
    // state of this build and not the one at the time a row is made.
    const bool acting = *isActing;
    // Kept (made only near the view): `this` outlives the rows.
    View cards = ForEach(*pending, &VouchRequestSummary::id, keptRows([this, acting](const VouchRequestSummary& request) {
        // Stays empty in three cases, each ending as "Someone": no sender, a sender without a
        // display name, and a name made of spaces and tabs only. The trimming has to come before
        // the empty check to catch the last one.
        std::string name;
        if (request.fromUser && request.fromUser->displayName)
            name = std::string(trimmingSpacesAndTabs(*request.fromUser->displayName));
        name = name.empty() ? L("vouches.someone", "Someone").resolve() : privacyName(name);
        // The buttons capture this copy because `request` is a reference that may no longer be
        // valid when one is tapped. The inner lambda copies it again, so the task doesn't depend
        // on the button still existing.
        const std::string id = request.id;
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                      {Text(name).font(Font::headline),
                       when(request.message && !request.message->empty(),
                            [&] { return Text("\"" + *request.message + "\"").font(Font::body).foregroundStyle(tundoInkSoft()); }),
                       HStack({.spacing = 12},
                              {Button(L("vouches.approve", "Approve"), [this, id] { runTask([this, id] { return approve(id); }); })
                                   .buttonStyle(ButtonStyle::borderedProminent)
                                   .disabled(acting),
                               Button(L("friends.decline", "Decline"), [this, id] { runTask([this, id] { return decline(id); }); })
                                   .buttonStyle(ButtonStyle::bordered)
                                   .disabled(acting)})})
            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
            .padding()
            .background(tundoSurface())
            .clipShape(RoundedRectangle(12, RoundedCornerStyle::continuous));
    }));
    return ScrollView(Axis::vertical, LazyVStack({.spacing = 12}, {cards}).padding(20)).refreshable([this] { return load(); });
}

View VouchesView::detailSheet(const VouchWithName& vouch) {
    const bool acting = *isActing;
    const LocalizedString working = L("common.working", "Working…");
    const ShapeValue shape = RoundedRectangle(10, RoundedCornerStyle::continuous);
    View action;
    // The tab decides the action, not the vouch itself. That works because `selected` is set only
    // by rows of the vouch list, which shows received vouches on tab 0 and given ones on tab 1;
    // request cards on tab 2 never open this sheet.
    if (*tab == 0) {
        action = Button(Text(acting ? working : L("vouches.vouch_back", "Vouch back"))
                            .font(Font::subheadline.bold())
                            .frame({.maxWidth = infinity})
                            .padding(Edges::vertical, 12)
                            .background(ShapeStyle(tundoPrimary()), shape)
                            .foregroundStyle(tundoOnPrimary()),
                        [this, vouch] { runTask([this, vouch] { return vouchBack(vouch); }); })
                     .buttonStyle(ButtonStyle::plain)
                     .disabled(acting);
    } else {
        // A tap starts withdraw() directly. The destructive role and the outline in the error
        // colour set it apart from the filled Vouch back button.
        action = Button(Text(acting ? working : L("vouches.withdraw", "Withdraw vouch"))
                            .font(Font::subheadline.bold())
                            .frame({.maxWidth = infinity})
                            .padding(Edges::vertical, 12)
                            .overlay(shape.stroke(tundoError().opacity(0.5), 1)),
                        [this, vouch] { runTask([this, vouch] { return withdraw(vouch); }); }, ButtonRole::destructive)
                     .buttonStyle(ButtonStyle::plain)
                     .disabled(acting);
    }
    View root = VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                       {HStack({SystemImage("hand.thumbsup.fill")
                                    .font(Font::title2)
                                    .foregroundStyle(tundoPrimary())
                                    .accessibilityLabel(L("vouch.title", "Vouch")),
                                VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                       {Text(displayName(vouch.otherUserName)).font(Font::title3.bold()),
                                        Text(StatusFormatting::label(statusOrActive(vouch))).font(Font::caption).foregroundStyle(tundoInkSoft())})}),
                        when(vouch.note && !vouch.note->empty(),
                             [&] { return Text(quoted(*vouch.note)).font(Font::body).padding(Edges::vertical, 4); }),
                        when(vouch.createdAt.has_value(),
                             [&] {
                                 // Shows the first ten characters of the stored time, so the day
                                 // is the one written in the string, with no conversion to the
                                 // user's time zone.
                                 return Text(L("vouches.created_date", "Created %@", datePart(*vouch.createdAt)))
                                     .font(Font::caption)
                                     .foregroundStyle(tundoInkSoft());
                             }),
                        Spacer(), action})
                    .padding(24)
                    .navigationTitle(L("vouch.title", "Vouch"))
                    .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                    .toolbar({{ToolbarPlacement::topBarTrailing, Button(L("common.close", "Close"), [this] { selected = std::nullopt; })}});
    // The navigation stack provides the bar that holds the title and the Close button.
    return NavigationStack(root).presentationDetents({PresentationDetent::medium()});
}

View VouchesView::content() {
    // Both early returns below require that there are no vouches at all, so a refresh, even a
    // failed one, leaves cards already shown in place.
    const bool noVouches = received->empty() && given->empty();
    if (*isLoading && noVouches) return VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    if (errorMessage->has_value() && noVouches)
        return VStack({.spacing = 12},
                      {Text(**errorMessage).foregroundStyle(tundoError()).multilineTextAlignment(TextAlignment::center),
                       Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); }).buttonStyle(ButtonStyle::bordered)})
            .padding(32)
            .frame({.maxWidth = infinity, .maxHeight = infinity});

    // The tags are the values of `tab`, and currentList, detailSheet and the change handler in
    // body() rely on these numbers. Renumbering a segment means changing them all.
    std::vector<View> segments{Text(L("vouches.tab_received", "Received (%lld)", received->size())).tag(0),
                               Text(L("vouches.tab_given", "Given (%lld)", given->size())).tag(1)};
    // This segment exists only while requests wait. When the last one goes, `tab` may still be 2
    // with no segment to match, which the change handler in body() puts right.
    if (!pending->empty()) segments.push_back(Text(L("vouches.tab_pending", "Pending (%lld)", pending->size())).tag(2));
    View picker = Picker(Text(""), tab.binding(), std::move(segments))
                      .pickerStyle(PickerStyle::segmented)
                      .padding(Edges::horizontal, 20)
                      .padding(Edges::vertical, 8);

    View body;
    // Requests have no status chips and must not reach currentList, which would take tab 2 for the
    // given list.
    if (*tab == 2) {
        body = pendingRequestsList();
    } else {
        std::vector<View> chips;
        // Captures `f` by value, as the loop variable is gone by the time of a tap. The received
        // and given tabs share one filter, so the choice survives a switch between them.
        for (StatusFilter f : allFilters()) chips.push_back(chip(label(f), f == *filter, [this, f] { filter = f; }));
        View chipRow = ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(chips)), false)
                           .padding(Edges::horizontal, 20)
                           .padding(Edges::bottom, 4);
        const auto list = currentList(*received, *given, *tab, *filter);
        View cards;
        if (!list.empty()) {
            cards = ScrollView(Axis::vertical,
                               VStack({.spacing = 8}, {ForEach(list, &VouchWithName::id,
                                                               [this](const VouchWithName& vouch) {
                                                                   // The action keeps its own copy of the vouch, since
                                                                   // the list entry behind the reference may be gone
                                                                   // when the row is tapped.
                                                                   return Button(row(vouch), [this, vouch] { selected = vouch; })
                                                                       .buttonStyle(ButtonStyle::plain);
                                                               })})
                                   .padding(Edges::horizontal, 20)
                                   .padding(Edges::bottom, 20))
                        .refreshable([this] { return load(); });
        } else {
            const bool givenTab = *tab == 1;
            cards = VStack({VStack({.spacing = 8},
                                   {SystemImage("hand.thumbsup")
                                        .font(Font::largeTitle)
                                        .foregroundStyle(tundoInkSoft())
                                        .accessibilityLabel(L("vouches.empty_label", "No vouches")),
                                    Text(givenTab ? L("vouches.empty_given", "You haven't given any vouches.")
                                                  : L("vouches.empty_received", "No vouches received yet."))
                                        .font(Font::headline),
                                    Text(givenTab ? L("vouches.empty_given_body", "Back someone you trust — vouching helps the community grow.")
                                                  : L("vouches.empty_received_body",
                                                      "Do great work to start collecting vouches from neighbors."))
                                        .font(Font::caption)
                                        .foregroundStyle(tundoInkSoft())
                                        .multilineTextAlignment(TextAlignment::center)})
                                .padding(32),
                            Spacer()});
        }
        // The chips stay above an empty result too, so the user can always get back from a filter
        // that matches nothing.
        body = VStack({.spacing = 0}, {chipRow, cards});
    }
    return VStack({.spacing = 0},
                  {summaryCard(),
                   when(actionMessage->has_value(),
                        [this] {
                            // The notice stands above the picker and so shows on every tab, until
                            // a later action replaces it. The colour comes from a separate flag,
                            // so an action has to set both.
                            return Text(**actionMessage)
                                .font(Font::caption)
                                .foregroundStyle(*actionIsError ? tundoError() : tundoPrimary())
                                .padding(Edges::horizontal, 20)
                                .padding(Edges::top, 4);
                        }),
                   picker, body});
}

// The sheet is bound to `selected` in both directions: a value opens it, and dismissing it by hand
// empties the state just as the Close button does.
View VouchesView::body() {
    // One container whatever is shown, so that the load task keeps its identity.
    View screen = VStack({.spacing = 0}, {content()})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .task([this] { return load(); })
                      .onChange(pending->empty(),
                                [this](const bool&, const bool& isEmpty) {
                                    // Runs when the list becomes empty or stops being empty, not
                                    // at every answer: going from 3 requests to 2 does nothing,
                                    // while going from 1 to 0 moves a user on tab 2 to Received.
                                    // Users on other tabs stay where they are.
                                    if (isEmpty && *tab == 2) tab = 0;
                                })
                      .sheet(selected.binding(), [](const VouchWithName& vouch) { return vouch.id; },
                             [this](const VouchWithName& vouch) { return detailSheet(vouch); });
    return tundoToolbar(screen, L("vouches.title", "Vouches"));
}

} // namespace tundo
