#pragma once

// The state and calls of the neighbours directory: the users of the last
// search answer, a debounced search, and the filter and sort applied on the
// device over that answer (neither ever calls the server).

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/Localization.h"
#include "TundoCoreModel/UserRecords.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

class AppServices;

class NeighborsViewModel : public platform::ObservableObject, public std::enable_shared_from_this<NeighborsViewModel> {
public:
    enum class Filter { all, helpers, active };
    enum class Sort { defaultOrder, distance, skills, rating };
    static constexpr std::array<Filter, 3> allFilters{Filter::all, Filter::helpers, Filter::active};
    static constexpr std::array<Sort, 4> allSorts{Sort::defaultOrder, Sort::distance, Sort::skills, Sort::rating};
    static std::string_view rawValue(Filter filter);
    static std::string_view rawValue(Sort sort);
    // The chip texts, looked up on each call.
    static platform::ui::LocalizedString label(Filter filter);
    static platform::ui::LocalizedString label(Sort sort);

    static constexpr auto debounce = std::chrono::milliseconds(250);

    // Made with std::make_shared: a pending search keeps its model.
    NeighborsViewModel() = default;
    explicit NeighborsViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<std::string> query{this};
    platform::Published<std::vector<UserDocument>> users{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<Filter> filter{this, Filter::all};
    platform::Published<Sort> sort{this, Sort::defaultOrder};

    // Sends the trimmed query (50 users under 2 characters, else 25). Loads
    // are not numbered: the one that ends last decides the list.
    platform::Task<void> load(std::string text);
    // Each change of the field: the previous wait is cancelled, and the new
    // text is loaded once 250 ms pass without another change.
    void queryChanged(std::string text);
    // The appearance load: the empty query, only while no users are shown.
    platform::Task<void> loadIfEmpty();

    // The filter over the answer, in the server's order, then the sort.
    std::vector<UserDocument> visibleUsers() const;
    std::vector<UserDocument> applySort(std::vector<UserDocument> list) const;

    // `isHelper`, or at least one skill.
    static bool isHelper(const UserDocument& user);
    // An availability whose status is exactly "available".
    static bool isAvailable(const UserDocument& user);

private:
    platform::TaskHandle searchTask_;
};

} // namespace tundo
