#pragma once

// The state and the calls of the helper directory: the role lists (helpers
// near the user's city, position and neighbourhood, captains, mentors),
// paging by asking again from the start with a larger limit, and the search,
// skill, rating and sort narrowing done on the device.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/Localization.h"
#include "TundoCoreModel/UserRecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

enum class HelperRoleFilter { all, helper, captain, mentor };
enum class HelperSortOption { distance, rating, rate, experience };

class HelperListViewModel : public platform::ObservableObject {
public:
    using RoleFilter = HelperRoleFilter;
    using SortOption = HelperSortOption;
    static constexpr std::int64_t pageSize = 25;
    static constexpr std::array<RoleFilter, 4> allRoles{RoleFilter::all, RoleFilter::helper, RoleFilter::captain, RoleFilter::mentor};
    static constexpr std::array<SortOption, 4> allSortOptions{SortOption::distance, SortOption::rating, SortOption::rate,
                                                              SortOption::experience};
    // The skills the filter sheet offers, shown as they stand.
    static const std::vector<std::string> filterSkills;

    HelperListViewModel() = default;
    explicit HelperListViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}

    // Set by the screen before the first call.
    std::shared_ptr<AppServices> services;

    platform::Published<std::vector<UserDocument>> helpers{this};
    platform::Published<bool> isLoading{this, true};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<std::string> searchText{this, ""};
    platform::Published<RoleFilter> roleFilter{this, RoleFilter::all};
    platform::Published<bool> filterSheetOpen{this, false};
    platform::Published<std::set<std::string>> selectedSkills{this};
    platform::Published<double> minRating{this, 0};
    platform::Published<int> maxDistanceKm{this, 0};
    platform::Published<SortOption> sortBy{this, SortOption::distance};
    platform::Published<int> page{this, 1};
    platform::Published<bool> canLoadMore{this, true};
    platform::Published<bool> isLoadingMore{this, false};

    // From page 1 again.
    platform::Task<void> restart();
    platform::Task<void> load();
    platform::Task<void> loadMore();

    std::vector<UserDocument> filteredSorted() const;
    int activeFilterCount() const;
    void toggleSkill(const std::string& skill);
    void resetFilters();

    // ---- the fixed texts of roles and sort orders
    static std::string rawValue(RoleFilter role);
    static std::optional<RoleFilter> roleFromRaw(const std::string& raw);
    static std::string chipTitle(RoleFilter role);
    static std::string rawValue(SortOption option);
    static std::optional<SortOption> sortFromRaw(const std::string& raw);
    static std::string title(SortOption option);
    platform::ui::LocalizedString headerSubtitle() const;
    platform::ui::LocalizedString emptyRoleTitle() const;
    platform::ui::LocalizedString emptyRoleBody() const;

    // The location the user's own record gives the available-helpers call.
    struct UserLocation {
        std::optional<std::string> city;
        std::optional<double> lat;
        std::optional<double> lng;
        std::optional<std::string> neighborhoodId;
    };
    static UserLocation location(const UserDocument& me);
};

} // namespace tundo
