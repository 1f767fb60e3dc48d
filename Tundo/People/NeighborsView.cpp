#include "Tundo/People/NeighborsView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Trust/IdentifiedRows.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

View NeighborsView::chip(const LocalizedString& label, bool isSelected, std::function<void()> action) {
    View text = Text(label)
                    .font(Font::caption.bold())
                    .padding(EdgeInsets{6, 14, 6, 14})
                    .background(Capsule(RoundedCornerStyle::continuous).fill(isSelected ? tundoPrimary() : tundoSurface()))
                    .foregroundColor(isSelected ? tundoOnPrimary() : tundoInk())
                    .overlay(Capsule(RoundedCornerStyle::continuous).stroke(isSelected ? tundoPrimary() : tundoBorder(), 1));
    View button = Button(text, std::move(action)).buttonStyle(ButtonStyle::plain);
    return isSelected ? button.accessibilityAddTraits(AccessibilityTraits::isSelected) : button;
}

View NeighborsView::searchAndFilters(const Model& m) {
    std::vector<View> chips;
    for (auto f : NeighborsViewModel::allFilters) chips.push_back(chip(NeighborsViewModel::label(f), *m->filter == f, [m, f] { m->filter = f; }));
    chips.push_back(Divider().frame({.height = 16}).padding(Edges::horizontal, 2));
    for (auto s : NeighborsViewModel::allSorts) chips.push_back(chip(NeighborsViewModel::label(s), *m->sort == s, [m, s] { m->sort = s; }));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {TextField(L("neighbors.search_placeholder", "Search neighbors by name"), bind(m, &NeighborsViewModel::query))
                       .textFieldStyle(TextFieldStyle::roundedBorder)
                       .autocorrectionDisabled()
                       .onChange(*m->query, [m](const std::string&, const std::string& text) { m->queryChanged(text); }),
                   // As tall as the chips: a scroll view alone would take all the height offered.
                   ScrollView(Axis::horizontal, HStack({.alignment = VerticalAlignment::center, .spacing = 8}, std::move(chips)), false)
                       .fixedSize(false, true)})
        .padding(EdgeInsets{10, 20, 10, 20});
}

View NeighborsView::content(const Model& m) {
    if (*m->isLoading && m->users->empty())
        return VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    if (m->errorMessage->has_value() && m->users->empty()) {
        return VStack({.spacing = 12},
                      {Text(**m->errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                       Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->load(*m->query); }); })
                           .buttonStyle(ButtonStyle::bordered)})
            .padding(32);
    }
    auto visible = m->visibleUsers();
    if (!visible.empty()) {
        return ScrollView(Axis::vertical,
                          LazyVStack({.spacing = 8},
                                     {ForEach(identifiedRows(visible, &UserDocument::id), &std::pair<std::string, UserDocument>::first,
                                              [](const auto& row) { return View(NeighborRow{row.second}); })})
                              .padding(EdgeInsets{4, 20, 4, 20}),
                          true);
    }
    const bool hidden = !m->users->empty();
    return VStack({.spacing = 8},
                  {SystemImage("person.2").font(Font::largeTitle).foregroundColor(tundoInkSoft()),
                   Text(hidden ? L("neighbors.no_matches", "No matches.") : L("neighbors.empty", "No neighbors yet.")).font(Font::headline),
                   when(!hidden, [] {
                       return Text(L("neighbors.empty_body", "As neighbors join your area, they'll appear here."))
                           .font(Font::subheadline)
                           .foregroundColor(tundoInkSoft())
                           .multilineTextAlignment(TextAlignment::center);
                   })})
        .padding(32);
}

View NeighborsView::body() {
    auto m = model.shared();
    if (!m->services) m->services = services.shared();
    View screen = VStack({.spacing = 0}, {searchAndFilters(m), content(m).frame({.maxWidth = infinity, .maxHeight = infinity})})
                      .task([m]() -> Task<void> { co_await m->loadIfEmpty(); })
                      .refreshable([m]() -> Task<void> { co_await m->load(*m->query); });
    return tundoToolbar(screen, L("neighbors.title", "Neighbors"));
}

} // namespace tundo
