// The listing-area part of the availability editor's state: the debounced
// neighbourhood search, the location lookup, a choice and its save.

#include "Tundo/Schedule/AvailabilityViewModel.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreModel/AccountRecords.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"

namespace tundo {

using platform::Task;
using platform::ui::L;

namespace {

// Trimmed, or absent when nothing is left.
std::optional<std::string> nilIfBlank(const std::optional<std::string>& text) {
    // The view points into the caller's text, so a new string is built before returning. Text of
    // only spaces and newlines counts as absent: "  Oslo " gives "Oslo", "   " gives no value.
    if (!text) return std::nullopt;
    std::string_view trimmed = trimmingWhitespaceAndNewlines(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

} // namespace

void AvailabilityViewModel::typeListingCity(const std::string& text) {
    // Setting the field to the text it already holds does nothing, so a city name written by
    // selectListingNeighborhood starts no search and keeps its region and id when the field
    // reports it back.
    if (text == *listingCity) return;
    listingCity = text;
    // A typed city is not saved with the region or id of an earlier choice.
    listingRegion = std::nullopt;
    listingNeighborhoodId = std::nullopt;
    errorMessage = std::nullopt;
    // One search task at a time: each new text cancels the one before it, whether that is still in
    // its pause or already asking the server.
    listingSearchTask_.cancel();
    auto self = shared_from_this();
    listingSearchTask_ = platform::spawn([self, text]() -> Task<void> { co_await self->searchListingLocations(text); });
}

Task<void> AvailabilityViewModel::searchListingLocations(std::string text) {
    const std::string query(trimmingWhitespaceAndNewlines(text));
    // Runs before the pause, so the list empties at once when the text gets short. " a " trims to
    // one character and clears it; "ab" goes on to wait 250 ms.
    if (characterCount(query) < 2) {
        listingSuggestions = std::vector<NeighborhoodDocument>{};
        co_return;
    }
    try {
        co_await platform::sleepFor(listingSearchDelay);
        co_await platform::checkCancellation();
    } catch (const platform::CancellationError&) {
        co_return;
    }
    // A failure stays in this local and only empties the list; a search does not write to
    // errorMessage.
    std::optional<std::string> failure;
    auto answer = co_await screenCall(services->neighborhoodsApi->searchNeighborhoods(query, "", 8),
                                      {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // The text changed meanwhile: the newer search speaks.
    if ((co_await platform::currentContext()).isCancelled()) co_return;
    if (answer) listingSuggestions = answer->neighborhoods.value_or(std::vector<NeighborhoodDocument>{});
    else if (failure) listingSuggestions = std::vector<NeighborhoodDocument>{};
}

Task<void> AvailabilityViewModel::locateListingArea() {
    if (*isLocatingListing) co_return;
    isLocatingListing = true;
    auto api = services;
    // Where the user stands, then the neighbourhood there.
    auto nearby = [this, api]() -> Task<NeighborhoodsEnvelope> {
        const auto fix = co_await oneShotLocation.requestOnce();
        co_return co_await api->neighborhoodsApi->nearbyNeighborhoods(fix.latitude, fix.longitude, 1);
    };
    // The location fix and the request run inside one call, so a failure of either lands in
    // errorMessage and leaves no answer.
    auto answer = co_await screenCall(nearby(), {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) {
        saveStatus = SaveStatus::error;
        isLocatingListing = false;
        co_return;
    }
    const auto found = answer->neighborhoods.value_or(std::vector<NeighborhoodDocument>{});
    // The choice starts its save in a task of its own, so isLocatingListing falls without waiting
    // for that save.
    if (!found.empty()) selectListingNeighborhood(found.front(), true);
    else errorMessage = L("neighborhood.error_none_nearby", "No neighborhood found near you.").resolve();
    isLocatingListing = false;
}

void AvailabilityViewModel::selectListingNeighborhood(const NeighborhoodDocument& neighborhood, bool autoSave) {
    const std::string text = neighborhood.name ? *neighborhood.name : neighborhood.city.value_or("");
    // Cancelled first, so a search still under way cannot refill the suggestions that are emptied
    // below.
    listingSearchTask_.cancel();
    if (text != *listingCity) listingCity = text;  // a program write: no search
    listingRegion = neighborhood.region;
    listingNeighborhoodId = neighborhood.id;
    listingSuggestions = std::vector<NeighborhoodDocument>{};
    errorMessage = std::nullopt;
    if (!autoSave) return;
    auto self = shared_from_this();
    platform::spawn([self]() -> Task<void> { co_await self->saveListingLocation(); });
}

Task<void> AvailabilityViewModel::saveListingLocation() {
    auto self = shared_from_this();
    saveStatus = SaveStatus::saving;
    // The three fields are read before the request is awaited, so an edit made meanwhile is not
    // part of it. Blank ones go out as absent.
    HelperListingLocationRequest request{nilIfBlank(*listingCity), nilIfBlank(*listingRegion), nilIfBlank(*listingNeighborhoodId)};
    if (auto answer = co_await screenCall(services->helpersApi->updateListingLocation(std::move(request)),
                                          {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        succeeded(*answer);
    else
        saveStatus = SaveStatus::error;
}

} // namespace tundo
