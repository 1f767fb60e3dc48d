#pragma once

// The example screen of docs/architecture.md: a search field whose typing is
// debounced, a list with pull to refresh, and the loading, error and empty
// states. Screens of the app are written the same way.

#include "Platform/Runtime/Spawn.h"
#include "Platform/UI/UI.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo::example {

struct SearchResult {
    std::string id;
    std::string name;
};

// What the screen asks the server; injected as an environment object.
class SearchService {
public:
    virtual ~SearchService() = default;
    virtual platform::Task<std::vector<SearchResult>> search(std::string query) = 0;
};

// Main-thread state of the screen. Typing restarts a 300 ms wait; each load
// is numbered so that an answer overtaken by a newer load is dropped.
class SearchModel : public platform::ObservableObject {
public:
    explicit SearchModel(std::shared_ptr<SearchService> service) : service_(std::move(service)) {}
    // The pending wait refers to this model: it ends with it.
    ~SearchModel() override { pending_.cancel(); }

    platform::Published<std::string> query{this, ""};
    platform::Published<std::vector<SearchResult>> results{this, {}};
    platform::Published<bool> isLoading{this, false};
    platform::Published<std::optional<std::string>> errorMessage{this, std::nullopt};

    static constexpr auto debounce = std::chrono::milliseconds(300);

    // Called on every change of the field: waits, then loads.
    void queryChanged();
    // Loads at once (the return key, pull to refresh, Retry).
    platform::Task<void> load();

private:
    std::shared_ptr<SearchService> service_;
    platform::TaskHandle pending_;
    int loadNumber_ = 0;
};

struct SearchView : platform::ui::Component {
    platform::ui::EnvironmentObject<SearchService> service;
    platform::ui::State<std::shared_ptr<SearchModel>> model;

    platform::ui::View body() override;

private:
    platform::ui::View content(const std::shared_ptr<SearchModel>& m);
};

} // namespace tundo::example
