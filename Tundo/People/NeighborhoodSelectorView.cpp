#include "Tundo/People/NeighborhoodSelectorView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/IdentifiedRows.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

std::string NeighborhoodSelectorView::placeLine(const NeighborhoodDocument& n) {
    std::string line;
    for (const auto* part : {&n.city, &n.region}) {
        if (!*part || (*part)->empty()) continue;
        line += (line.empty() ? "" : ", ") + **part;
    }
    return line;
}

View NeighborhoodSelectorView::locateButton(bool isLocating, bool disabled, std::function<void()> action) {
    View label = HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                        {SystemImage("location.fill"),
                         Text(isLocating ? L("neighborhood.locating", "Finding your neighborhood\u2026")
                                         : L("neighborhood.locate_button", "Use my location"))
                             .fontWeight(FontWeight::semibold)})
                     .padding(Edges::vertical, 10)
                     .frame({.maxWidth = infinity});
    return Button(label, std::move(action)).buttonStyle(ButtonStyle::bordered).disabled(disabled);
}

View NeighborhoodSelectorView::row(const Model& m, const NeighborhoodDocument& n) {
    const std::string place = placeLine(n);
    View label = HStack({.alignment = VerticalAlignment::center},
                        {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                {Text(n.name ? *n.name : std::string("\u2014")).font(Font::body.bold()).foregroundColor(tundoInk()),
                                 when(!place.empty(), [&] { return Text(place).font(Font::caption).foregroundColor(tundoInkSoft()); })}),
                         Spacer(), SystemImage("chevron.right").font(Font::caption).foregroundColor(tundoInkMuted())})
                     .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 14});
    return Button(label, [this, m, n] { runTask([m, n] { return m->select(n); }); }).buttonStyle(ButtonStyle::plain).disabled(*m->isSaving);
}

View NeighborhoodSelectorView::content(const Model& m) {
    const auto& results = *m->results;
    if (*m->isLoading && results.empty()) return VStack({Spacer(), ProgressView(), Spacer()});
    if (!results.empty()) {
        return ScrollView(Axis::vertical,
                          LazyVStack({.spacing = 10},
                                     {ForEach(identifiedRows(results, &NeighborhoodDocument::id),
                                              &std::pair<std::string, NeighborhoodDocument>::first,
                                              keptRows([this, m](const auto& entry) { return row(m, entry.second); }))})
                              .padding(EdgeInsets{8, 16, 8, 16}),
                          true);
    }
    View note = m->query->empty()
                    ? VStack({.spacing = 8},
                             {ProgressView(), Text(L("neighborhood.selector.loading", "Loading neighborhoods\u2026")).foregroundColor(tundoInkSoft())})
                    : Text(L("neighborhood.selector.no_matches", "No neighborhoods match your search.")).foregroundColor(tundoInkSoft());
    return VStack({Spacer(), note, Spacer()});
}

View NeighborhoodSelectorView::body() {
    auto m = model.shared();
    if (!m->services) m->services = services.shared();
    auto close = dismiss.get();
    View screen =
        VStack({.spacing = 0},
               {locateButton(*m->isLocating, *m->isLocating || *m->isSaving, [this, m] { runTask([m] { return m->locateMe(); }); })
                    .padding(EdgeInsets{12, 16, 0, 16}),
                TextField(L("neighborhood.search_placeholder", "Search neighborhoods"), bind(m, &NeighborhoodSelectorViewModel::query))
                    .textFieldStyle(TextFieldStyle::roundedBorder)
                    .autocorrectionDisabled()
                    .textInputAutocapitalization(TextInputAutocapitalization::words)
                    .onChange(*m->query, [m](const std::string&, const std::string& text) { m->queryChanged(text); })
                    .padding(EdgeInsets{12, 16, 12, 16}),
                when(m->errorMessage->has_value(),
                     [&] { return Text(**m->errorMessage).font(Font::footnote).foregroundColor(tundoError()).padding(Edges::horizontal, 20); }),
                content(m).frame({.maxWidth = infinity, .maxHeight = infinity}),
                when(showSkip,
                     [&] {
                         return Button(Text(L("neighborhood.skip_for_now", "Skip for now"))
                                           .foregroundColor(tundoPrimary())
                                           .frame({.maxWidth = infinity})
                                           .padding(Edges::vertical, 14),
                                       [close] { close(); });
                     })})
            .background(View(tundoSurfaceVariant()).ignoresSafeArea())
            .task([m]() -> Task<void> { co_await m->performSearch(""); })
            .onChange(*m->didSelect, [close](const bool&, const bool& selected) {
                if (selected) close();
            });
    return tundoToolbar(screen, L("neighborhood.choose_title", "Choose your neighborhood"));
}

} // namespace tundo
