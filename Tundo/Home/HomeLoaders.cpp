// What the home screen's load fetches: the local-context label and the
// loaders, each giving its value or its failure's message. A loader throws
// its cancellation on, so every failure it words has a text.

#include "Tundo/Home/HomeView.h"
#include "Tundo/Home/HomeLayout.h"
#include "Tundo/Home/HomeText.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/DownsampledAsyncImage.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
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

// What `pick` makes of the call's answer, or the failure's text (none for a
// cancelled call: the load is stale then, and shows nothing).
template <class T, class Pick>
Task<HomeView::Outcome<std::invoke_result_t<Pick, T>>> outcomeOf(Task<T> call, Pick pick) {
    // screenCall() is handed this local to write the failure's text into. It is awaited in the
    // same coroutine, so the variable outlives the call.
    std::optional<std::string> failure;
    auto answer = co_await screenCall(std::move(call), {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // The string alternative of the Outcome marks a failure, and load() tells the two apart by the
    // type held. An empty string is still a failure, not an empty result.
    if (!answer) co_return failure.value_or(std::string());
    co_return pick(std::move(*answer));
}

// Absent parts leave no stray separator: "Austin" and "TX" give "Austin, TX", and "Austin" with a
// null gives "Austin". A present but empty part would still bring its comma, so the callers pass
// their parts through trimmedNonEmpty() first.
std::string joinPresent(std::initializer_list<std::optional<std::string>> parts) {
    std::string out;
    for (const auto& p : parts)
        if (p) out += (out.empty() ? "" : ", ") + *p;
    return out;
}

} // namespace

// The first text of a category goes through L() and can be translated; the second is a plain
// string that stays the same in every language.
HomeView::HomeView()
    : categories{{L("Errands", "Errands"), "Errands", "figure.walk"},
                 {L("Cleaning", "Cleaning"), "Cleaning", "sparkles"},
                 {L("Moving", "Moving"), "Moving", "shippingbox"},
                 {L("Handyman", "Handyman"), "Handyman", "wrench.and.screwdriver"},
                 {L("Pet Care", "Pet Care"), "Pet Care", "pawprint"},
                 {L("Yard Work", "Yard Work"), "Yard Work", "leaf"}},
      gutter(TundoSpacing::pageGutter), categoryChipInk(Color::hex(0x1F2937)) {}

// Tries the sources in order and stops at the first that gives a text: the profile's own context
// label, the neighbourhood looked up by id, the neighbourhood name in the profile, then city and
// region. The user is taken by value because the coroutine still reads it after the request has
// been awaited.
Task<std::optional<std::string>> HomeView::resolveLocalContext(UserDocument user) {
    if (user.localContext)
        if (auto label = trimmedNonEmpty(user.localContext->label)) co_return label;
    if (auto id = firstTrimmed(user.activeNeighborhoodId, user.homeNeighborhoodId)) {
        // Without an answer the user's own names stand in, below.
        auto looks = firstLooks.get();
        // The closure owns copies of the API handle and the id, so it does not depend on this
        // frame. With firstLooks present it is handed over to ask(); otherwise it is called on the
        // spot.
        auto read = [neighborhoods = services->neighborhoodsApi, id = *id] { return neighborhoods->getNeighborhood(id); };
        if (auto answer = co_await screenCall(looks ? looks->neighborhood.ask(ShellFirstLooks::home, *id, read) : read(),
                                              {.whenCancelled = WhenCancelled::carryOn})) {
            std::string joined = joinPresent({trimmedNonEmpty(answer->neighborhood.name), trimmedNonEmpty(answer->neighborhood.city)});
            // An answer whose name and city are both blank is treated like no answer, and the
            // profile's own texts are tried next.
            if (!joined.empty()) co_return joined;
        }
        if (auto name = trimmedNonEmpty(user.neighborhoodName)) co_return joinPresent({name, trimmedNonEmpty(user.city)});
    }
    // Reached without a neighbourhood id, or when neither the lookup nor the profile gave a
    // neighbourhood name. Nothing at all becomes nullopt rather than an empty string, so the
    // screen can test for a missing label.
    std::string place = joinPresent({trimmedNonEmpty(user.city), trimmedNonEmpty(user.region)});
    if (place.empty()) co_return std::nullopt;
    co_return place;
}

Task<HomeView::Outcome<std::vector<TaskDocument>>> HomeView::loadRecentTasks(Place place) {
    auto api = services->tasksApi;
    const auto city = place.city;
    const auto lat = place.lat, lng = place.lng;
    auto read = [api, city, lat, lng]() -> Task<std::vector<TaskDocument>> {
        auto first = co_await api->listTasks("open", std::nullopt, city, lat, lng, std::nullopt, std::nullopt, 10);
        auto tasks = std::move(first.tasks).value_or(std::vector<TaskDocument>{});
        // An answer without a list counts as an empty one. If no city or coordinate was given, the
        // first request was already unfiltered, and a second would only repeat it.
        if (!tasks.empty() || (!city && !lat && !lng)) co_return tasks;
        // Nothing near a known place: the open tasks anywhere.
        auto wider = co_await api->listTasks("open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                             std::nullopt, 10);
        co_return std::move(wider.tasks).value_or(std::vector<TaskDocument>{});
    };
    // Awaited here: the call's lambda lives in this frame until it is done.
    co_return co_await outcomeOf(read(), [](std::vector<TaskDocument> tasks) { return tasks; });
}


Task<HomeView::Outcome<std::vector<TaskDocument>>> HomeView::loadActiveItems() {
    // Only the first two tasks are kept, in the order of the answer: five become two, and one
    // stays one. The size test matters because resize(2) would pad a shorter list with blank
    // tasks.
    return outcomeOf(services->tasksApi->listMyTasks("open,scheduled,in_progress"), [](TasksEnvelope answer) {
        auto tasks = std::move(answer.tasks).value_or(std::vector<TaskDocument>{});
        if (tasks.size() > 2) tasks.resize(2);
        return tasks;
    });
}


Task<HomeView::Outcome<std::vector<TaskDocument>>> HomeView::loadRegionalTasks() {
    // No place is passed, so these are open tasks from anywhere. load() drops those whose id the
    // recent list already shows and keeps at most ten of the rest.
    return outcomeOf(services->tasksApi->listTasks("open", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                   std::nullopt, 20),
                     [](TasksEnvelope answer) { return std::move(answer.tasks).value_or(std::vector<TaskDocument>{}); });
}


Task<HomeView::Outcome<std::vector<UserDocument>>> HomeView::loadTopHelpers(Place place) {
    // The display scale is read now and captured by value, so the closure needs nothing from the
    // view when the answer arrives.
    return outcomeOf(services->helpersApi->listAvailable(place.city, place.lat, place.lng, place.neighborhoodId, std::nullopt, 4),
                     [scale = displayScale.get()](HelpersEnvelope answer) {
                         auto helpers = std::move(answer.helpers).value_or(std::vector<UserDocument>{});
                         // Every helper the answer gives has a row.
                         for (const auto& helper : helpers)
                             DownsampledAsyncImage::prefetch(helper.photoUrl, homeHelperPhotoSize, scale);
                         return helpers;
                     });
}


Task<HomeView::Outcome<std::int64_t>> HomeView::loadEmailUnreadCount() {
    // A missing count reads as 0. On failure load() leaves the earlier count standing and reports
    // no error, and it treats the inbox below in the same way.
    return outcomeOf(services->emailApi->getUnreadCount(), [](EmailUnreadResponse answer) { return answer.count.value_or(0); });
}


Task<HomeView::Outcome<std::vector<EmailMessage>>> HomeView::loadEmailInbox() {
    return outcomeOf(services->emailApi->getInbox(1, 3, "inbox"),
                     [](EmailInboxResponse answer) { return std::move(answer.emails).value_or(std::vector<EmailMessage>{}); });
}


Task<HomeView::Outcome<std::vector<CommunityPost>>> HomeView::loadCommunityPosts(bool upcomingEvents, bool shown) {
    // The last argument is what separates the two uses: load() calls this once for posts and once
    // for upcoming events.
    return outcomeOf(services->communityApi->listPosts(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3,
                                                       false, false, upcomingEvents),
                     [shown, scale = displayScale.get()](CommunityFeedResponse answer) {
                         // The posts are returned either way; shown only decides whether their
                         // author photos are fetched ahead, which would be wasted on a section
                         // that stays hidden. Posts without an author are passed over.
                         if (shown)
                             for (const auto& post : answer.posts)
                                 if (post.author) DownsampledAsyncImage::prefetch(post.author->photoUrl, homeAuthorPhotoSize, scale);
                         return std::move(answer.posts);
                     });
}

// One non-empty id is enough, and an id that is present but empty counts as none. load() uses this
// for the photo prefetch and applyLocalContext() for communityShouldShow, so both follow the same
// rule.
bool HomeView::showsCommunity(const UserDocument& user) {
    return (user.activeNeighborhoodId && !user.activeNeighborhoodId->empty()) ||
           (user.homeNeighborhoodId && !user.homeNeighborhoodId->empty());
}


} // namespace tundo
