#include "Tundo/People/NeighborsViewModel.h"

#include "Platform/Runtime/Completion.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tundo {

using platform::Task;
using platform::ui::L;
using platform::ui::LocalizedString;

std::string_view NeighborsViewModel::rawValue(Filter filter) {
    switch (filter) {
    case Filter::all: return "all";
    case Filter::helpers: return "helpers";
    case Filter::active: return "active";
    }
    return "all";
}

std::string_view NeighborsViewModel::rawValue(Sort sort) {
    switch (sort) {
    case Sort::defaultOrder: return "defaultOrder";
    case Sort::distance: return "distance";
    case Sort::skills: return "skills";
    case Sort::rating: return "rating";
    }
    return "defaultOrder";
}

LocalizedString NeighborsViewModel::label(Filter filter) {
    switch (filter) {
    case Filter::all: return L("neighbors.filter_all", "All");
    case Filter::helpers: return L("neighbors.filter_helpers", "Helpers");
    case Filter::active: return L("neighbors.filter_active", "Active");
    }
    return L("neighbors.filter_all", "All");
}

LocalizedString NeighborsViewModel::label(Sort sort) {
    switch (sort) {
    case Sort::defaultOrder: return L("neighbors.sort_default", "Default");
    case Sort::distance: return L("neighbors.sort_distance", "Distance");
    case Sort::skills: return L("neighbors.sort_skills", "Skills");
    case Sort::rating: return L("neighbors.sort_top_rated", "Top rated");
    }
    return L("neighbors.sort_default", "Default");
}

bool NeighborsViewModel::isHelper(const UserDocument& user) {
    return user.isHelper.value_or(false) || (user.skills && !user.skills->empty());
}

bool NeighborsViewModel::isAvailable(const UserDocument& user) {
    return user.availability && user.availability->status == std::optional<std::string>("available");
}

Task<void> NeighborsViewModel::load(std::string text) {
    isLoading = true;
    errorMessage = std::nullopt;
    const std::string trimmed(trimmingWhitespaceAndNewlines(text));
    const std::int64_t limit = characterCount(trimmed) < 2 ? 50 : 25;
    auto answer = co_await screenCall(services->usersApi->searchUsers(trimmed, limit),
                                      {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    users = answer ? answer->users.value_or(std::vector<UserDocument>{}) : std::vector<UserDocument>{};
    isLoading = false;
}

void NeighborsViewModel::queryChanged(std::string text) {
    searchTask_.cancel();
    searchTask_ = platform::spawn([self = shared_from_this(), text = std::move(text)]() -> Task<void> {
        try {
            co_await platform::sleepFor(debounce);
        } catch (const platform::CancellationError&) {
        }
        co_await platform::checkCancellation();
        co_await self->load(text);
    });
}

Task<void> NeighborsViewModel::loadIfEmpty() {
    if (users->empty()) co_await load("");
}

std::vector<UserDocument> NeighborsViewModel::visibleUsers() const {
    std::vector<UserDocument> kept;
    for (const auto& user : *users) {
        const bool keep = *filter == Filter::all || (*filter == Filter::helpers && isHelper(user)) ||
                          (*filter == Filter::active && isAvailable(user));
        if (keep) kept.push_back(user);
    }
    return applySort(std::move(kept));
}

std::vector<UserDocument> NeighborsViewModel::applySort(std::vector<UserDocument> list) const {
    auto by = [&list](auto key, bool ascending) {
        std::stable_sort(list.begin(), list.end(), [&](const UserDocument& a, const UserDocument& b) {
            return ascending ? key(a) < key(b) : key(b) < key(a);
        });
    };
    switch (*sort) {
    case Sort::defaultOrder: break;
    case Sort::distance:
        by(
            [](const UserDocument& u) {
                return u.availability && u.availability->maxDistance ? *u.availability->maxDistance
                                                                     : std::numeric_limits<std::int64_t>::max();
            },
            true);
        break;
    case Sort::skills: by([](const UserDocument& u) { return u.skills ? u.skills->size() : std::size_t(0); }, false); break;
    case Sort::rating:
        by([](const UserDocument& u) { return u.trust && u.trust->avgRating ? *u.trust->avgRating : 0.0; }, false);
        break;
    }
    return list;
}

} // namespace tundo
