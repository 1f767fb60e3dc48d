/*
 * Shows the inbox on top of a shared OffersViewModel. body() hands the model its services and task
 * filter, starts the load and binds the tab picker and the counter sheet to published fields;
 * content() picks what fills the screen below the picker. Taps on a card start model calls through
 * runTask, and their results come back as changed fields. Failures of answers and counters appear
 * in one alert, attached both to the screen and to the sheet.
 */
#include "Tundo/Offers/OffersView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Offers/CounterOfferSheet.h"
#include "Tundo/Offers/OfferCard.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The error alert of answers and counter-offers; OK or any dismissal clears it.
View errorAlert(const View& content, const std::shared_ptr<OffersViewModel>& m, bool shown) {
    // Both alerts read the same actionMessage, so `shown` decides which of them may present it.
    // The setter reacts only to false, which clears the message so that the alert does not come
    // back on the next build.
    Binding<bool> presented([m, shown] { return shown && m->actionMessage->has_value(); },
                            [m](const bool& value) {
                                if (!value) m->actionMessage = std::nullopt;
                            });
    return content.alert(Text(L("common.error", "Error")), presented,
                         {Button(L("common.ok", "OK"), [m] { m->actionMessage = std::nullopt; }, ButtonRole::cancel)},
                         Text(m->actionMessage->value_or("")));
}

// Used where there is no list to keep on screen, so it fills the whole area below the picker.
View retryColumn(View message, const std::function<void()>& retry) {
    return VStack({.spacing = 12},
                  {message.foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                   Button(L("common.retry", "Retry"), retry).buttonStyle(ButtonStyle::bordered)})
        .padding(32)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

} // namespace

View OffersView::body() {
    auto m = model.shared();
    // This must happen before load() runs from the screen's task, because load() uses the services
    // without checking them. They are set once, while the filter below is written again on each
    // build.
    if (!m->services) m->services = services.shared();
    m->taskFilter = taskId;

    std::vector<View> segments;
    // The tag ties a segment to its tab value, which the picker reads and writes through the
    // binding to the model's tab. The titles carry the counts, so they are made anew with each
    // build.
    for (auto tab : OffersViewModel::allTabs) segments.push_back(Text(m->tabTitle(tab)).tag(tab));
    View picker = Picker(L("offers.tab", "Offers tab"), bind(m, &OffersViewModel::tab), std::move(segments))
                      .pickerStyle(PickerStyle::segmented)
                      .padding(Edges::horizontal, 16)
                      .padding(Edges::vertical, 10);

    // The sheet covers the screen, so while it is up the alert shows on it.
    const bool sheetShown = m->counterTarget->has_value();
    // The sheet follows counterTarget: startCounter sets it and the sheet opens, and cancelCounter
    // or a successful send clears it and the sheet closes.
    View screen = VStack({.spacing = 0}, {picker, Divider(), content(m)})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .background(tundoSurfaceVariant())
                      .ignoresSafeArea()
                      .task([m]() -> Task<void> { co_await m->load(); })
                      .sheet(bind(m, &OffersViewModel::counterTarget), [](const OfferDocument& o) { return o.id; },
                             [this, m](const OfferDocument& offer) { return counterSheet(m, offer); });
    return tundoToolbar(errorAlert(screen, m, !sheetShown), L("offers.title", "Offers"));
}

View OffersView::content(const std::shared_ptr<OffersViewModel>& m) {
    auto retry = [this, m] { runTask([m] { return m->load(); }); };
    // The order of these checks matters. Loading and error take over the screen only while no
    // offers are held, so a refresh, even a failed one, leaves the loaded rows in place.
    if (*m->isLoading && m->offers->empty()) return VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    if (m->errorMessage->has_value() && m->offers->empty()) return retryColumn(Text(**m->errorMessage), retry);
    // Without a user id the offers cannot be split into tabs and both would look empty, so the
    // failure is shown instead. If an earlier load found the id, that id still serves and the rows
    // stay.
    if (*m->identityFailed && !m->currentUserId->has_value())
        return retryColumn(Text(L("offers.identity_failed", "Couldn't verify your account. Retry to load your offers.")), retry);

    const auto rows = m->displayed();
    if (!rows.empty()) {
        return ScrollView(Axis::vertical,
                          LazyVStack({.spacing = 12},
                                     {ForEach(rows, &OfferDocument::id,
                                              keptRows([this, m](const OfferDocument& offer) { return card(m, offer).padding(Edges::horizontal, 16); }))})
                              .padding(Edges::vertical, 12))
            .refreshable([m]() -> Task<void> { co_await m->load(); });
    }
    // Reached with no rows in the chosen tab, even if the other tab has some, so the text speaks
    // of this tab only. Pulling to refresh works here too.
    const bool incoming = *m->tab == OffersTab::incoming;
    return VStack({.spacing = 10},
                  {SystemImage("tray").font(Font::largeTitle).foregroundColor(tundoInkMuted()).accessibilityLabel(L("offers.empty_label", "No offers")),
                   Text(incoming ? L("offers.empty_incoming", "No incoming offers yet.") : L("offers.empty_outgoing", "No outgoing offers yet."))
                       .font(Font::headline)
                       .foregroundColor(tundoInk()),
                   Text(incoming ? L("offers.empty_incoming_body", "When a buyer makes you a direct offer it will show up here.")
                                 : L("offers.empty_outgoing_body", "Send a direct offer from a task or helper profile."))
                       .font(Font::subheadline)
                       .foregroundColor(tundoInkSoft())
                       .multilineTextAlignment(TextAlignment::center)})
        .padding(32)
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .refreshable([m]() -> Task<void> { co_await m->load(); });
}

View OffersView::card(const std::shared_ptr<OffersViewModel>& m, const OfferDocument& offer) {
    // Turns a model method into a button callback. The id is copied because the callback runs
    // later, when the `offer` reference may be gone, and `m` is a shared pointer that keeps the
    // model alive. An offer without an id makes the tap do nothing.
    auto answer = [this, m, id = offer.id](Task<void> (OffersViewModel::*call)(std::string)) {
        return [this, m, id, call] {
            if (!id) return;
            runTask([m, id, call] { return ((*m).*call)(*id); });
        };
    };
    // The values are positional and must follow the order of OfferCard's fields. Countering
    // differs from the other answers: it makes no call, but copies the offer into the model, which
    // opens the sheet.
    return OfferCard{offer,
                     *m->tab,
                     *m->isActing,
                     answer(&OffersViewModel::accept),
                     answer(&OffersViewModel::decline),
                     [m, offer] { m->startCounter(offer); },
                     answer(&OffersViewModel::requestRevision)};
}

View OffersView::counterSheet(const std::shared_ptr<OffersViewModel>& m, const OfferDocument& offer) {
    // The amount and note are bound to the model, so what was typed outlives a rebuild of the
    // sheet and is still there after a failed send. The offer is copied into the send callback
    // because the reference may not last until the tap.
    View sheet = CounterOfferSheet(offer, bind(m, &OffersViewModel::counterAmount), bind(m, &OffersViewModel::counterMessage),
                                   *m->isActing, [this, m, offer] { runTask([m, offer] { return m->sendCounter(offer); }); },
                                   [m] { m->cancelCounter(); });
    // The sheet is handed the services explicitly, and its alert is always allowed, since the
    // screen's own is held back while the sheet is up.
    return errorAlert(sheet.environmentObject(services.shared()), m, true);
}

} // namespace tundo
