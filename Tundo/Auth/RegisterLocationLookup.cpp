// The registration form's home-area lookup: a postal code (debounced) or the
// device's position, resolved by the server into a neighbourhood, a name to
// show and, where the form has none yet, the city and region.

#include "Tundo/People/OneShotLocation.h"
#include "Tundo/Auth/RegisterView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoLocationApi.h"

#include <chrono>

namespace tundo {

using namespace platform::ui;

namespace {
// Restarted by each edit, so a code typed without a pause of this length leads to one lookup.
constexpr auto kPostalDebounce = std::chrono::milliseconds(600);
}

void RegisterView::scheduleResolveByPostalCode(const std::string& text) {
    // Comes before the length check, so shortening the code also stops a lookup that is still
    // waiting.
    postalDebounceTask->cancel();
    const std::string code(trimmingWhitespaceAndNewlines(text));
    // Counts the trimmed text: " K1 " has 2 characters and clears the results, "K1A" has 3 and
    // starts the wait.
    if (characterCount(code) < 3) {
        resolvedNeighborhoodId = std::nullopt;
        locationStatus = std::nullopt;
        return;
    }
    // The task uses this after the wait, so it holds the keep-alive handle until it ends.
    auto keep = keepAlive();
    postalDebounceTask = platform::spawn([this, keep, code]() -> platform::Task<void> {
        try {
            co_await platform::sleepFor(kPostalDebounce);
        } catch (const platform::CancellationError&) {
        }
        // A cancelled sleep is swallowed above; this check is what ends the task then, before any
        // request is sent.
        if ((co_await platform::currentContext()).isCancelled()) co_return;
        // Read after the wait, so a country changed in the meantime is the one sent. The postal
        // code is the one from the edit.
        const std::string countryText = *country;
        co_await resolve(LocationResolveRequest{uppercased(code),
                                                countryText.empty() ? std::nullopt : std::optional<std::string>(countryText),
                                                std::nullopt, std::nullopt});
    });
}

platform::Task<void> RegisterView::resolve(LocationResolveRequest request) {
    auto app = services.shared();
    // A failed lookup, or one cancelled by a newer edit: its results no longer apply.
    auto answer = co_await screenCall(app->locationApi->resolveLocation(std::move(request)), {.whenCancelled = WhenCancelled::carryOn});
    if (!answer) {
        resolvedNeighborhoodId = std::nullopt;
        locationStatus = std::nullopt;
        co_return;
    }
    // Kept for submit(), which sends it with the registration.
    resolvedNeighborhoodId = answer->neighborhoodId;
    std::optional<std::string> name;
    // The first name present wins: the neighbourhood's own, then the flat name, then the city. If
    // the chosen one is empty, no status is shown.
    if (answer->neighborhood && answer->neighborhood->name) name = answer->neighborhood->name;
    else if (answer->neighborhoodName) name = answer->neighborhoodName;
    else if (answer->city) name = answer->city;
    locationStatus = name && !name->empty() ? name : std::nullopt;
    // Fills only a blank field, so a city or region the user typed is never replaced; one of
    // spaces alone counts as blank.
    if (trimmingWhitespaceAndNewlines(*city).empty() && answer->city && !answer->city->empty()) city = *answer->city;
    if (trimmingWhitespaceAndNewlines(*region).empty() && answer->region && !answer->region->empty()) region = *answer->region;
}

platform::Task<void> RegisterView::resolveByCurrentLocation() {
    const auto context = co_await platform::currentContext();
    // Nothing suspends between this check and setting the flag, so a second tap on the main loop
    // cannot start another request.
    if (*isLocating) co_return;
    isLocating = true;
    if (!*oneShotLocation) oneShotLocation = std::make_shared<OneShotLocation>();
    auto location = *oneShotLocation;
    std::optional<platform::LocationCoordinate> position;
    std::exception_ptr failure;
    try {
        position = co_await location->requestOnce();
    } catch (const platform::CancellationError&) {
        // The flag has to be reset before the cancellation is passed on, or the button would stay
        // disabled.
        isLocating = false;
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (position) {
        // The flag stays set during the lookup too, so the button is enabled again only after the
        // answer has been handled.
        co_await resolve(LocationResolveRequest{std::nullopt, std::nullopt, position->latitude, position->longitude});
    } else {
        locationStatus = std::nullopt;
        state = FormState::failed(failureMessage(failure, context));
    }
    isLocating = false;
}

} // namespace tundo
