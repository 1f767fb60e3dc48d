// What the home screen's load fetches: the local-context label and the
// loaders, each giving its value or its failure's message. A loader throws
// its cancellation on, so every failure it words has a text.

#include "Tundo/Home/HomeView.h"
#include "Tundo/Home/HomeText.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <set>

namespace tundo {

using namespace platform::ui;
using platform::Task;

using namespace hometext;

namespace {

std::string joinPresent(std::initializer_list<std::optional<std::string>> parts) {
    std::string out;
    for (const auto& p : parts)
        if (p) out += (out.empty() ? "" : ", ") + *p;
    return out;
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
    try {
        auto first = co_await api->listTasks("open", std::nullopt, city, lat, lng, std::nullopt, std::nullopt, 10);
        auto tasks = std::move(first.tasks).value_or(std::vector<TaskDocument>{});
        if (!tasks.empty() || (!city && !lat && !lng)) co_return tasks;
        // Nothing near a known place: the open tasks anywhere.
        auto wider = co_await api->listTasks("open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt, 10);
        co_return std::move(wider.tasks).value_or(std::vector<TaskDocument>{});
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return *failureMessage(std::current_exception());
    }
}

Task<HomeView::Outcome<std::vector<TaskDocument>>> HomeView::loadActiveItems() {
    auto api = services->tasksApi;
    try {
        auto tasks = (co_await api->listMyTasks("open,scheduled,in_progress")).tasks.value_or(std::vector<TaskDocument>{});
        if (tasks.size() > 2) tasks.resize(2);
        co_return tasks;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return *failureMessage(std::current_exception());
    }
}

Task<HomeView::Outcome<std::vector<TaskDocument>>> HomeView::loadRegionalTasks() {
    auto api = services->tasksApi;
    try {
        auto answer = co_await api->listTasks("open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                              std::nullopt, 20);
        co_return std::move(answer.tasks).value_or(std::vector<TaskDocument>{});
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return *failureMessage(std::current_exception());
    }
}

Task<HomeView::Outcome<std::vector<UserDocument>>> HomeView::loadTopHelpers() {
    auto api = services->helpersApi;
    try {
        auto answer = co_await api->listAvailable(*userCity, *userLat, *userLng, *userNeighborhoodId, std::nullopt, 4);
        co_return std::move(answer.helpers).value_or(std::vector<UserDocument>{});
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return *failureMessage(std::current_exception());
    }
}

Task<HomeView::Outcome<std::int64_t>> HomeView::loadEmailUnreadCount() {
    auto api = services->emailApi;
    try {
        co_return (co_await api->getUnreadCount()).count.value_or(0);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return *failureMessage(std::current_exception());
    }
}

Task<HomeView::Outcome<std::vector<EmailMessage>>> HomeView::loadEmailInbox() {
    auto api = services->emailApi;
    try {
        co_return (co_await api->getInbox(1, 3, "inbox")).emails.value_or(std::vector<EmailMessage>{});
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return *failureMessage(std::current_exception());
    }
}

Task<HomeView::Outcome<std::vector<CommunityPost>>> HomeView::loadCommunityPosts(bool upcomingEvents) {
    auto api = services->communityApi;
    try {
        co_return (co_await api->listPosts(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3, false, false,
                                           upcomingEvents))
            .posts;
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        co_return *failureMessage(std::current_exception());
    }
}

} // namespace tundo
