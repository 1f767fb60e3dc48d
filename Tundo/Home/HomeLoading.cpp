// The home screen's one load: profile, local context, seven fetches at once,
// then the nearby tasks, numbered so that an overtaken load changes nothing.

#include "Tundo/Home/HomeView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <set>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// An ApiException's message, else the error's own description.
std::string failureMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const ApiException& e) {
        return e.message;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return ApiException::from(std::current_exception()).message;
    }
}

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t(trimmingWhitespaceAndNewlines(*text));
    if (t.empty()) return std::nullopt;
    return t;
}

template <class... Texts>
std::optional<std::string> firstTrimmed(const Texts&... texts) {
    std::optional<std::string> found;
    ((found = found ? found : trimmedNonEmpty(texts)), ...);
    return found;
}

std::string joinPresent(std::initializer_list<std::optional<std::string>> parts) {
    std::string out;
    for (const auto& p : parts)
        if (p) out += (out.empty() ? "" : ", ") + *p;
    return out;
}

template <class T, class F>
Task<HomeView::Outcome<T>> outcomeOf(F call) {
    try {
        co_return co_await call();
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return failureMessage(std::current_exception());
    }
}

} // namespace

HomeView::HomeView()
    : categories{{L("Errands", "Errands"), "Errands", "figure.walk"},
                 {L("Cleaning", "Cleaning"), "Cleaning", "sparkles"},
                 {L("Moving", "Moving"), "Moving", "shippingbox"},
                 {L("Handyman", "Handyman"), "Handyman", "wrench.and.screwdriver"},
                 {L("Pet Care", "Pet Care"), "Pet Care", "pawprint"},
                 {L("Yard Work", "Yard Work"), "Yard Work", "leaf"}},
      gutter(TundoSpacing::pageGutter), categoryChipInk(Color::hex(0x1F2937)) {}

Task<std::optional<std::string>> HomeView::resolveLocalContext(UserDocument user) {
    if (user.localContext)
        if (auto label = trimmedNonEmpty(user.localContext->label)) co_return label;
    if (auto id = firstTrimmed(user.activeNeighborhoodId, user.homeNeighborhoodId)) {
        auto api = services->neighborhoodsApi;
        std::optional<std::string> found;
        try {
            NeighborhoodEnvelope answer = co_await api->getNeighborhood(*id);
            std::string joined = joinPresent({trimmedNonEmpty(answer.neighborhood.name), trimmedNonEmpty(answer.neighborhood.city)});
            if (!joined.empty()) found = joined;
        } catch (const platform::CancellationError&) {
            throw;
        } catch (...) {
            // The user's own names stand in, below.
        }
        if (found) co_return found;
        if (auto name = trimmedNonEmpty(user.neighborhoodName)) co_return joinPresent({name, trimmedNonEmpty(user.city)});
    }
    std::string place = joinPresent({trimmedNonEmpty(user.city), trimmedNonEmpty(user.region)});
    if (place.empty()) co_return std::nullopt;
    co_return place;
}

Task<HomeView::Outcome<std::vector<TaskDocument>>> HomeView::loadRecentTasks() {
    auto api = services->tasksApi;
    const auto city = *userCity;
    const auto lat = *userLat, lng = *userLng;
    return outcomeOf<std::vector<TaskDocument>>([api, city, lat, lng]() -> Task<std::vector<TaskDocument>> {
        auto first = co_await api->listTasks("open", std::nullopt, city, lat, lng, std::nullopt, std::nullopt, 10);
        auto tasks = first.tasks.value_or(std::vector<TaskDocument>{});
        if (!tasks.empty() || (!city && !lat && !lng)) co_return tasks;
        // Nothing near a known place: the open tasks anywhere.
        auto wider = co_await api->listTasks("open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt, 10);
        co_return wider.tasks.value_or(std::vector<TaskDocument>{});
    });
}

Task<HomeView::Outcome<std::vector<TaskDocument>>> HomeView::loadActiveItems() {
    auto api = services->tasksApi;
    return outcomeOf<std::vector<TaskDocument>>([api]() -> Task<std::vector<TaskDocument>> {
        auto answer = co_await api->listMyTasks("open,scheduled,in_progress");
        auto tasks = answer.tasks.value_or(std::vector<TaskDocument>{});
        if (tasks.size() > 2) tasks.resize(2);
        co_return tasks;
    });
}

Task<HomeView::Outcome<std::vector<TaskDocument>>> HomeView::loadRegionalTasks() {
    auto api = services->tasksApi;
    return outcomeOf<std::vector<TaskDocument>>([api]() -> Task<std::vector<TaskDocument>> {
        auto answer = co_await api->listTasks("open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, 20);
        co_return answer.tasks.value_or(std::vector<TaskDocument>{});
    });
}

Task<HomeView::Outcome<std::vector<UserDocument>>> HomeView::loadTopHelpers() {
    auto api = services->helpersApi;
    const auto city = *userCity;
    const auto lat = *userLat, lng = *userLng;
    const auto neighborhood = *userNeighborhoodId;
    return outcomeOf<std::vector<UserDocument>>([=]() -> Task<std::vector<UserDocument>> {
        auto answer = co_await api->listAvailable(city, lat, lng, neighborhood, std::nullopt, 4);
        co_return answer.helpers.value_or(std::vector<UserDocument>{});
    });
}

Task<HomeView::Outcome<std::int64_t>> HomeView::loadEmailUnreadCount() {
    auto api = services->emailApi;
    return outcomeOf<std::int64_t>([api]() -> Task<std::int64_t> {
        auto answer = co_await api->getUnreadCount();
        co_return answer.count.value_or(0);
    });
}

Task<HomeView::Outcome<std::vector<EmailMessage>>> HomeView::loadEmailInbox() {
    auto api = services->emailApi;
    return outcomeOf<std::vector<EmailMessage>>([api]() -> Task<std::vector<EmailMessage>> {
        auto answer = co_await api->getInbox(1, 3, "inbox");
        co_return answer.emails.value_or(std::vector<EmailMessage>{});
    });
}

Task<HomeView::Outcome<std::vector<CommunityPost>>> HomeView::loadCommunityPosts(bool upcomingEvents) {
    auto api = services->communityApi;
    return outcomeOf<std::vector<CommunityPost>>([api, upcomingEvents]() -> Task<std::vector<CommunityPost>> {
        auto answer = co_await api->listPosts(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3, false,
                                              false, upcomingEvents);
        co_return answer.posts;
    });
}

Task<void> HomeView::load() {
    const std::int64_t generation = *refreshGeneration + 1;
    refreshGeneration = generation;
    isLoading = true;
    errorMessage = std::nullopt;
    auto current = [this, generation] { return *refreshGeneration == generation; };
    auto finish = [this, current] {
        if (current()) isLoading = false;
    };

    std::vector<std::string> errors;
    std::optional<UserDocument> user;
    {
        auto api = services->usersApi;
        std::optional<std::string> profileFailure;
        try {
            user = (co_await api->getMe()).user;
        } catch (const platform::CancellationError&) {
            throw;
        } catch (...) {
            profileFailure = failureMessage(std::current_exception());
        }
        if (!current()) co_return finish();
        if (profileFailure) {
            localContextLabel = std::nullopt;
            userCity = std::nullopt;
            userLat = std::nullopt;
            userLng = std::nullopt;
            userNeighborhoodId = std::nullopt;
            errors.push_back(*profileFailure);
        }
    }

    if (user) {
        userName = user->displayName ? *user->displayName : user->username.value_or("");
        auto label = co_await resolveLocalContext(*user);
        if (!current()) co_return finish();
        localContextLabel = label;
        userCity = firstTrimmed(user->localContext ? user->localContext->city : std::nullopt, user->activeNeighborhoodCity,
                                user->homeNeighborhoodCity, user->city);
        userNeighborhoodId = firstTrimmed(user->activeNeighborhoodId, user->homeNeighborhoodId);
        userLat = std::nullopt;
        userLng = std::nullopt;
        // A known city is the only filter; coordinates stand in without one.
        if (!*userCity && user->currentLocation && user->currentLocation->coordinates &&
            user->currentLocation->coordinates->size() == 2) {
            userLng = (*user->currentLocation->coordinates)[0];
            userLat = (*user->currentLocation->coordinates)[1];
        }
        communityShouldShow = (user->activeNeighborhoodId && !user->activeNeighborhoodId->empty()) ||
                              (user->homeNeighborhoodId && !user->homeNeighborhoodId->empty());
    }

    auto [recent, active, helpers, posts, events, unread, inbox] =
        co_await platform::whenAll(loadRecentTasks(), loadActiveItems(), loadTopHelpers(), loadCommunityPosts(false),
                                   loadCommunityPosts(true), loadEmailUnreadCount(), loadEmailInbox());
    if (!current()) co_return finish();

    auto applyList = [&errors](auto& outcome, auto& state) {
        using List = std::decay_t<decltype(*state)>;
        if (auto* value = std::get_if<List>(&outcome)) state = std::move(*value);
        else errors.push_back(std::get<std::string>(outcome));
    };
    applyList(recent, recentTasks);
    applyList(active, activeItems);
    applyList(helpers, topHelpers);

    if (!*userLat && !*userLng && !*userCity) {
        nearbyTasks = std::vector<TaskDocument>{};
    } else {
        auto regional = co_await loadRegionalTasks();
        if (!current()) co_return finish();
        std::vector<TaskDocument> nearby;
        if (auto* fetched = std::get_if<std::vector<TaskDocument>>(&regional)) {
            std::set<std::string> shown;
            for (const auto& task : *recentTasks)
                if (task.id) shown.insert(*task.id);
            for (auto& task : *fetched) {
                if (nearby.size() == 10) break;
                if (!task.id || !shown.count(*task.id)) nearby.push_back(std::move(task));
            }
        }
        nearbyTasks = std::move(nearby);
    }

    auto* postList = std::get_if<std::vector<CommunityPost>>(&posts);
    communityPreview = postList ? std::move(*postList) : std::vector<CommunityPost>{};
    auto* eventList = std::get_if<std::vector<CommunityPost>>(&events);
    communityEvents = eventList ? std::move(*eventList) : std::vector<CommunityPost>{};
    if (auto* count = std::get_if<std::int64_t>(&unread)) emailUnreadCount = *count;
    if (auto* messages = std::get_if<std::vector<EmailMessage>>(&inbox)) emailMessages = std::move(*messages);

    if (!errors.empty()) errorMessage = errors.front();
    finish();
}

void HomeView::startLoad() {
    runTask([this] { return load(); });
}

} // namespace tundo
