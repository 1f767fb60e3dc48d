/*
 * Builds the helper directory in two stages: load asks the network for a list that fits the role,
 * the page and the user's own place, and filteredSorted narrows and orders that list each time it
 * is called, leaving the stored one untouched. The role and the distance act only in load, so a
 * change to either shows after the next load, while search text, skills, rating and sort order act
 * on what is already held. restart and loadMore both set the page first and then run load, which
 * reads it. The remaining methods turn roles and sort orders into stored strings or display text
 * and back.
 */
#include "Tundo/Helpers/HelperListViewModel.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <limits>

namespace tundo {

using platform::Task;
using platform::ui::L;
using platform::ui::LocalizedString;

namespace {

// Absent and blank text both come out as nullopt, so location can test one condition before it
// falls back. " Toronto\n" gives "Toronto", and "  " gives nullopt.
std::optional<std::string> trimmedNonBlank(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string trimmed(trimmingWhitespaceAndNewlines(*text));
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// A missing rating counts as 0, so any minimum above 0 drops an unrated helper.
double ratingOf(const UserDocument& helper) { return helper.trust && helper.trust->avgRating ? *helper.trust->avgRating : 0; }

// A helper without a rate gets the largest double and so sorts behind the priced ones: 30, none,
// 20 becomes 20, 30, none.
double rateOf(const UserDocument& helper) {
    return helper.resolvedRateHourly().value_or(std::numeric_limits<double>::max());
}

double experienceOf(const UserDocument& helper) { return double(helper.experienceYears.value_or(0)); }

// Only the field is lowercased here; the query must arrive in lower case or capitals in it will
// never match.
bool contains(const std::optional<std::string>& field, const std::string& query) {
    return field && lowercased(*field).find(query) != std::string::npos;
}

} // namespace

// filteredSorted compares a selected skill with a helper's skills by exact, case-sensitive
// equality, so the spelling of these entries decides who matches once one is selected.
const std::vector<std::string> HelperListViewModel::filterSkills = {"Moving",   "Cleaning", "Handyman", "Tech Help",
                                                                    "Pet Care", "Yard Work", "Errands", "Assembly",
                                                                    "Delivery", "Tutoring", "Cooking",  "Other"};

HelperListViewModel::UserLocation HelperListViewModel::location(const UserDocument& me) {
    UserLocation where;
    where.city = trimmedNonBlank(me.city);
    where.neighborhoodId = trimmedNonBlank(me.activeNeighborhoodId);
    // The home neighbourhood is used only when the active one is absent or blank.
    if (!where.neighborhoodId) where.neighborhoodId = trimmedNonBlank(me.homeNeighborhoodId);
    // The pair is read as longitude first, then latitude. Any other size leaves both unset, so a
    // half-filled position is never sent.
    if (me.currentLocation && me.currentLocation->coordinates && me.currentLocation->coordinates->size() == 2) {
        where.lng = (*me.currentLocation->coordinates)[0];
        where.lat = (*me.currentLocation->coordinates)[1];
    }
    return where;
}

// The page has to be reset before load runs, because load takes its limit from it. The old list
// stays in place until the answer arrives.
Task<void> HelperListViewModel::restart() {
    page = 1;
    canLoadMore = true;
    co_await load();
}

// Each call fetches the list from its start and replaces helpers rather than appending, so a
// larger page repeats the earlier entries without creating duplicates.
Task<void> HelperListViewModel::load() {
    // Page and role are copied before the first suspension, so the limit, the choice of call and
    // the canLoadMore test agree even if the published values change meanwhile.
    const int pageNow = *page;
    const RoleFilter role = *roleFilter;
    // Later pages leave this flag alone; loadMore hands its own flag to screenCall instead.
    if (pageNow == 1) isLoading = true;
    // The local copy of the shared pointer keeps the services alive across the suspensions below.
    auto api = services;
    // Without the user's record the list is asked for without a place.
    UserLocation where;
    if (auto me = co_await screenCall(api->usersApi->getMe())) where = location(me->user);
    // Page 3 asks for 25 * 3 = 75 helpers.
    const std::int64_t limit = pageSize * pageNow;
    // A distance of 0 means no restriction, so the argument is left out instead of being sent as
    // 0.
    const std::optional<std::int64_t> distance = *maxDistanceKm >= 1 ? std::optional<std::int64_t>(*maxDistanceKm) : std::nullopt;
    // The mentor and captain calls take neither place nor limit. The roles all and helper share
    // the same available-helpers request.
    Task<HelpersEnvelope> list =
        role == RoleFilter::mentor    ? api->helpersApi->listMentors()
        : role == RoleFilter::captain ? api->helpersApi->listCaptains()
                                      : api->helpersApi->listAvailable(where.city, where.lat, where.lng, where.neighborhoodId, distance, limit);
    // A superseded load (the role changed, the screen left) changes nothing.
    if (auto answer = co_await screenCall(std::move(list), {.failure = errorMessage})) {
        auto found = answer->helpers.value_or(std::vector<UserDocument>{});
        // A full answer suggests there may be more: 50 helpers for a limit of 50 keep paging on,
        // 49 end it. Mentors and captains are not asked for by limit, so they have no further
        // page.
        canLoadMore = role != RoleFilter::mentor && role != RoleFilter::captain && std::int64_t(found.size()) >= limit;
        helpers = std::move(found);
        errorMessage = std::nullopt;
    } else {
        helpers = std::vector<UserDocument>{};
        canLoadMore = false;
    }
    isLoading = false;
}


Task<void> HelperListViewModel::loadMore() {
    // Leaves when there is nothing more to fetch or a load is already marked as running, so that
    // repeated calls don't push the page up several times.
    if (!*canLoadMore || *isLoading || *isLoadingMore) co_return;
    page = *page + 1;
    co_await screenCall(load(), {.busy = isLoadingMore});
}


// A helper must pass the skill, rating and text tests in turn, and the survivors are then ordered.
// The result is a fresh copy.
std::vector<UserDocument> HelperListViewModel::filteredSorted() const {
    std::vector<UserDocument> out;
    const std::string query = lowercased(*searchText);
    for (const auto& helper : *helpers) {
        // One shared skill is enough: with Moving and Tutoring selected, a helper who lists only
        // Tutoring stays. Custom skills count as well.
        if (!selectedSkills->empty()) {
            bool shared = false;
            for (const auto* list : {&helper.skills, &helper.customSkills})
                if (*list)
                    for (const auto& skill : **list)
                        if (selectedSkills->contains(skill)) shared = true;
            if (!shared) continue;
        }
        if (*minRating > 0 && ratingOf(helper) < *minRating) continue;
        // The text may match anywhere in the name, username, city or a listed skill, so "ov" finds
        // "Moving". Custom skills are not searched here.
        if (!searchText->empty()) {
            bool found = contains(helper.displayName, query) || contains(helper.username, query) || contains(helper.city, query);
            if (!found && helper.skills)
                for (const auto& skill : *helper.skills)
                    if (lowercased(skill).find(query) != std::string::npos) found = true;
            if (!found) continue;
        }
        out.push_back(helper);
    }
    switch (*sortBy) {
    // Distance keeps the order in which the answer came. The other cases use a stable sort, so
    // helpers with equal values keep that order among themselves.
    case SortOption::distance: break;
    case SortOption::rating:
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return ratingOf(a) > ratingOf(b); });
        break;
    case SortOption::rate:
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return rateOf(a) < rateOf(b); });
        break;
    case SortOption::experience:
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return experienceOf(a) > experienceOf(b); });
        break;
    }
    return out;
}

// Counts kinds of filter, not values: three skills plus a minimum rating give 2. These are the
// same four settings that resetFilters clears, so the count is 0 after a reset.
int HelperListViewModel::activeFilterCount() const {
    return int(!selectedSkills->empty()) + int(*minRating > 0) + int(*maxDistanceKm > 0) + int(*sortBy != SortOption::distance);
}

void HelperListViewModel::toggleSkill(const std::string& skill) {
    selectedSkills.mutate([&](std::set<std::string>& skills) {
        // erase returns how many entries it removed; 0 means the skill was not selected, so it is
        // added.
        if (!skills.erase(skill)) skills.insert(skill);
    });
}

// Search text and role stay as they are. Nothing is loaded here, so a cleared distance reaches the
// list only with the next load.
void HelperListViewModel::resetFilters() {
    selectedSkills = std::set<std::string>{};
    minRating = 0;
    maxDistanceKm = 0;
    sortBy = SortOption::distance;
}

// roleFromRaw compares against these strings, so the two directions stay in step without a second
// table. The last return covers a value outside the enumeration.
std::string HelperListViewModel::rawValue(RoleFilter role) {
    switch (role) {
    case RoleFilter::all: return "all";
    case RoleFilter::helper: return "helper";
    case RoleFilter::captain: return "captain";
    case RoleFilter::mentor: return "mentor";
    }
    return "all";
}

// The match is exact and walks allRoles, so a new role must be added there to be recognised.
std::optional<HelperRoleFilter> HelperListViewModel::roleFromRaw(const std::string& raw) {
    for (auto role : allRoles)
        if (rawValue(role) == raw) return role;
    return std::nullopt;
}

std::string HelperListViewModel::chipTitle(RoleFilter role) {
    switch (role) {
    case RoleFilter::all: return L("helpers.role_all", "All").resolve();
    case RoleFilter::helper: return L("helpers.role_helpers", "Helpers").resolve();
    case RoleFilter::captain: return L("helpers.role_captains", "Captains").resolve();
    case RoleFilter::mentor: return L("helpers.role_mentors", "Mentors").resolve();
    }
    return L("helpers.role_all", "All").resolve();
}

// Paired with sortFromRaw in the same way as the role strings, with distance as the value for
// anything outside the enumeration.
std::string HelperListViewModel::rawValue(SortOption option) {
    switch (option) {
    case SortOption::distance: return "distance";
    case SortOption::rating: return "rating";
    case SortOption::rate: return "rate";
    case SortOption::experience: return "experience";
    }
    return "distance";
}

std::optional<HelperSortOption> HelperListViewModel::sortFromRaw(const std::string& raw) {
    for (auto option : allSortOptions)
        if (rawValue(option) == raw) return option;
    return std::nullopt;
}

// "Lowest rate" and "Most experienced" name the directions filteredSorted sorts in; change the two
// together.
std::string HelperListViewModel::title(SortOption option) {
    switch (option) {
    case SortOption::distance: return L("helpers.sort_distance", "Distance").resolve();
    case SortOption::rating: return L("helpers.sort_rating", "Top rated").resolve();
    case SortOption::rate: return L("helpers.sort_rate", "Lowest rate").resolve();
    case SortOption::experience: return L("helpers.sort_experience", "Most experienced").resolve();
    }
    return L("helpers.sort_distance", "Distance").resolve();
}

LocalizedString HelperListViewModel::headerSubtitle() const {
    switch (*roleFilter) {
    case RoleFilter::all: return L("helpers.subtitle_all", "Helpers in your area");
    case RoleFilter::helper: return L("helpers.subtitle_helper", "Verified helpers");
    case RoleFilter::captain: return L("helpers.subtitle_captain", "Captains lead teams of helpers");
    case RoleFilter::mentor: return L("helpers.subtitle_mentor", "Mentors guide new helpers");
    }
    return L("helpers.subtitle_all", "Helpers in your area");
}

// The roles all and helper share the default title; emptyRoleBody gives each its own text.
LocalizedString HelperListViewModel::emptyRoleTitle() const {
    switch (*roleFilter) {
    case RoleFilter::captain: return L("helpers.no_captains", "No captains available right now");
    case RoleFilter::mentor: return L("helpers.no_mentors", "No mentors available right now");
    default: return L("helpers.no_available", "No helpers available right now");
    }
}

LocalizedString HelperListViewModel::emptyRoleBody() const {
    switch (*roleFilter) {
    case RoleFilter::all: return L("helpers.no_available_hint", "Check back later to see new neighbors offering help in your area.");
    case RoleFilter::helper: return L("helpers.verified_helpers_hint", "Helpers who have completed Tundo's identity and skill checks.");
    case RoleFilter::captain: return L("helpers.captains_hint", "Experienced leaders who coordinate teams for larger tasks.");
    case RoleFilter::mentor: return L("helpers.mentors_hint", "Seasoned neighbors who guide new helpers through their first jobs.");
    }
    return L("helpers.no_available_hint", "Check back later to see new neighbors offering help in your area.");
}

} // namespace tundo
