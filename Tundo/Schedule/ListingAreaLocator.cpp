/*
 * Gets a single location fix from a source shared by the whole program. setSource has to run
 * before requestOnce, which otherwise fails as unavailable; a second request on a busy locator
 * fails at once instead of waiting. Each of these failures carries its code and a translated
 * message.
 */
#include "Tundo/Schedule/ListingAreaLocator.h"

#include "Platform/UI/Localization.h"

namespace tundo {

namespace {

ListingAreaLocator::Source& installedSource() {
    static ListingAreaLocator::Source source;
    return source;
}

std::string describe(ListingAreaLocator::LocationError error) {
    using platform::ui::L;
    switch (error) {
    case ListingAreaLocator::LocationError::permissionDenied: return L("location.permission_denied", "Location permission denied.").resolve();
    case ListingAreaLocator::LocationError::unavailable: return L("location.unavailable", "Could not read your location.").resolve();
    case ListingAreaLocator::LocationError::busy: return L("location.busy", "Already getting your location, hang tight\u2026").resolve();
    }
    return {};
}

} // namespace

ListingAreaLocator::Failure::Failure(LocationError error) : std::runtime_error(describe(error)), error(error) {}

void ListingAreaLocator::setSource(Source source) { installedSource() = std::move(source); }

platform::Task<ListingAreaLocator::Coordinate> ListingAreaLocator::requestOnce() {
    if (*waiting_) throw Failure(LocationError::busy);
    auto source = installedSource();
    if (!source) throw Failure(LocationError::unavailable);
    auto waiting = waiting_;
    *waiting = true;
    // The flag falls on both ways out, success and exception; left true, it would make each later
    // request fail as busy.
    try {
        auto fix = co_await source();
        *waiting = false;
        co_return fix;
    } catch (...) {
        *waiting = false;
        throw;
    }
}

} // namespace tundo
