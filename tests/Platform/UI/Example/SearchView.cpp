/*
 * Runs a search screen in which typing, the return key, Retry and pull to refresh all end in the
 * same load. A load writes its outcome to the model's published fields, and the view, which
 * observes the model, redraws from them. Loads can overlap, so each checks after its wait that it
 * is still the newest before it writes.
 */
#include "tests/Platform/UI/Example/SearchView.h"

#include "Platform/Runtime/Completion.h"

namespace tundo::example {

using namespace platform;
using namespace platform::ui;

void SearchModel::queryChanged() {
    // Debounce by cancel-and-restart: only the last keystroke's wait ends.
    pending_.cancel();
    pending_ = spawn([this]() -> Task<void> {
        co_await sleepFor(debounce);
        co_await load();
    });
}

Task<void> SearchModel::load() {
    int number = ++loadNumber_;
    isLoading = true;
    try {
        auto found = co_await service_->search(*query);
        // If load 2 starts while load 1 waits, load 1 resumes with 1 against 2 and leaves. It does
        // not touch isLoading, which now belongs to load 2.
        if (number != loadNumber_) co_return;  // a newer load owns the screen
        results = std::move(found);
        errorMessage = std::nullopt;
    } catch (const CancellationError&) {
        // Caught ahead of the general handler so that a cancelled load never shows up as an error
        // message.
        throw;
    } catch (const std::exception& e) {
        if (number != loadNumber_) co_return;
        // The results stay as they were, so a failed refresh keeps the rows already shown.
        errorMessage = std::string(e.what());
    }
    isLoading = false;
}

View SearchView::body() {
    auto m = *model;
    if (!m) {
        // Created when first shown, then kept with the screen.
        return View().onAppear([this] { model = std::make_shared<SearchModel>(service.shared()); });
    }
    // Without this, changes to the model's published fields would not redraw the screen.
    observe(*m);
    return NavigationStack(VStack({.spacing = 0},
                                  {HStack({SystemImage("magnifyingglass").accessibilityHidden(),
                                           TextField(L("search.placeholder", "Search helpers…"), bind(m, &SearchModel::query))
                                               .autocorrectionDisabled()
                                               .textInputAutocapitalization(TextInputAutocapitalization::never)
                                               .submitLabel(SubmitLabel::search)
                                               .onSubmit([this, m] { runTask([m] { return m->load(); }); })
                                               .onChange(*m->query, [m] { m->queryChanged(); })})
                                       .padding(Edges::horizontal, 16)
                                       .padding(Edges::vertical, 10),
                                   content(m)})
                               .navigationTitle(L("search.title", "Find helpers"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined));
}

View SearchView::content(const std::shared_ptr<SearchModel>& m) {
    // Spinner and error take the whole screen only while there are no rows. During a refresh of a
    // filled list, the list stays.
    if (*m->isLoading && m->results->empty()) return VStack({Spacer(), ProgressView(), Spacer()});
    if (m->errorMessage->has_value() && m->results->empty()) {
        return VStack({.spacing = 12},
                      {SystemImage("exclamationmark.triangle").font(Font::largeTitle).accessibilityLabel(L("common.error", "Error")),
                       Text(**m->errorMessage),
                       Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->load(); }); })
                           .buttonStyle(ButtonStyle::borderedProminent)})
            .padding(40)
            .frame({.maxWidth = infinity, .maxHeight = infinity});
    }
    if (m->results->empty())
        return Text(L("search.empty", "No helpers match your search")).frame({.maxWidth = infinity, .maxHeight = infinity});
    return List({ForEach(*m->results, &SearchResult::id, [](const SearchResult& r) { return Text(r.name); })})
        .listStyle(ListStyle::plain)
        .refreshable([m] { return m->load(); });
}

} // namespace tundo::example
