#include "Tundo/People/NeighborhoodView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/People/NeighborhoodSelectorView.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/IdentifiedRows.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

View NeighborhoodView::row(const Model& m, const NeighborhoodDocument& n) {
    const std::string place = NeighborhoodSelectorView::placeLine(n);
    View label = VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                        {Text(n.name ? *n.name : std::string("\u2014")).font(Font::body).foregroundColor(Color::primary),
                         when(!place.empty(), [&] { return Text(place).font(Font::caption).foregroundColor(tundoInkSoft()); })});
    // The whole row takes the tap, not only the name and place.
    label = std::move(label).frame({.maxWidth = infinity, .alignment = Alignment::leading}).contentShape(Rectangle());
    return Button(label, [this, m, n] { runTask([m, n] { return m->select(n); }); }).buttonStyle(ButtonStyle::plain);
}

View NeighborhoodView::body() {
    auto m = model.shared();
    if (!m->services) m->services = services.shared();
    auto close = dismiss.get();
    m->dismiss = [close] { close(); };
    const auto& results = *m->results;
    View list = *m->isLoading && results.empty()
                    ? VStack({Spacer(), ProgressView(), Spacer()})
                    : List({ForEach(identifiedRows(results, &NeighborhoodDocument::id), &std::pair<std::string, NeighborhoodDocument>::first,
                                    [this, m](const auto& entry) { return row(m, entry.second); })})
                          .listStyle(ListStyle::plain);
    View screen =
        VStack({.spacing = 0},
               {NeighborhoodSelectorView::locateButton(*m->isLocating, *m->isLocating || *m->isSaving,
                                                       [this, m] { runTask([m] { return m->locateMe(); }); })
                    .padding(EdgeInsets{16, 20, 0, 20}),
                TextField(L("neighborhood.search_placeholder", "Search neighborhoods"), bind(m, &NeighborhoodViewModel::query))
                    .textFieldStyle(TextFieldStyle::roundedBorder)
                    .autocorrectionDisabled()
                    .textInputAutocapitalization(TextInputAutocapitalization::words)
                    .onChange(*m->query, [m](const std::string&, const std::string& text) { m->queryChanged(text); })
                    .padding(20),
                when(m->message->has_value(),
                     [&] { return Text(**m->message).font(Font::footnote).foregroundColor(tundoError()).padding(Edges::horizontal, 20); }),
                list.frame({.maxWidth = infinity, .maxHeight = infinity}),
                when(*m->isSaving, [] { return ProgressView().padding(); })})
            .task([m]() -> Task<void> { co_await m->loadAll(); });
    return tundoToolbar(screen, L("neighborhood.pick_title", "Pick your neighborhood"));
}

} // namespace tundo
