/*
 * Holds the editor's state, loads it from the user's account and saves edits without a save
 * button. Most setters ignore an unchanged value, store a new one and call scheduleSave, which
 * waits for a pause in editing before save sends the whole availability in one request. Helper
 * mode has its own request and rolls back on failure. Saves from the autosave never overlap: one
 * that arrives during another is remembered and run afterwards. Background tasks hold a shared
 * pointer to the model, so it has to be owned by a std::shared_ptr.
 */
#include "Tundo/Schedule/AvailabilityViewModel.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Schedule/ScheduleCalendar.h"
#include "TundoCoreModel/AccountRecords.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tundo {

using platform::Task;
using platform::ui::L;

namespace {

// Sorts a copy and leaves the stored list as it was; duplicates are kept.
std::vector<std::int64_t> sortedList(const std::vector<std::int64_t>& hours) {
    auto sorted = hours;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

} // namespace

// The order matters: effectiveWeeklyHoursFor indexes this list by weekday, and
// copySelectedDayToWeekdays takes its first five entries as Monday to Friday.
const std::vector<std::string> AvailabilityViewModel::dayKeys = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Each hour of the day appears in exactly one band. The night band runs across midnight, so its
// hours are listed in the order they are shown and not in ascending order.
const std::vector<std::pair<std::string, std::vector<int>>> AvailabilityViewModel::bands = {
    {"morning", {6, 7, 8, 9, 10, 11}},
    {"afternoon", {12, 13, 14, 15, 16, 17}},
    {"evening", {18, 19, 20, 21, 22}},
    {"night", {23, 0, 1, 2, 3, 4, 5}},
};

AvailabilityViewModel::~AvailabilityViewModel() {
    // Pending tasks hold the model themselves; these only wait on timers.
    listingSearchTask_.cancel();
}

// Every day gets a key, even with no hours, so days absent from a loaded answer still exist in the
// week.
AvailabilityViewModel::WeeklyHours AvailabilityViewModel::emptyWeek() {
    WeeklyHours week;
    for (const auto& key : dayKeys) week[key] = {};
    return week;
}

// Reads the weekly pattern alone; an override stored for the date is not applied. A date string
// that cannot be parsed, or a weekday without an entry, yields no hours.
std::set<int> AvailabilityViewModel::effectiveWeeklyHoursFor(const std::string& dateString) const {
    const auto date = ScheduleCalendar::parseDayKey(dateString);
    if (!date) return {};
    // The weekday index has to count from Monday as 0, in step with dayKeys: index 2 selects
    // "Wed".
    const auto& key = dayKeys[std::size_t(ScheduleCalendar::weekdayIndex(*date))];
    auto found = weeklyHours->find(key);
    return found == weeklyHours->end() ? std::set<int>{} : found->second;
}

// Two cancelled bookings, one released claim and nothing to review give, in English, "Saved. 2
// bookings cancelled, 1 claim released." Without a summary, or with no positive count, there is no
// message at all.
std::optional<std::string> AvailabilityViewModel::bookingConflictMessage(const std::optional<BookingConflictSummary>& summary) {
    if (!summary) return std::nullopt;
    std::vector<std::string> parts;
    auto add = [&parts](std::optional<std::int64_t> count, platform::ui::LocalizedString one, platform::ui::LocalizedString many) {
        const std::int64_t n = count.value_or(0);
        // Missing, zero and negative counts add nothing, so no part ever reads "0 bookings".
        if (n <= 0) return;
        auto& text = n == 1 ? one : many;
        // The count has to be set before resolve, which fills it into the chosen text.
        text.args = {n};
        parts.push_back(text.resolve());
    };
    add(summary->cancelledAgreements, L("availability.conflict_bookings_cancelled_singular", "%d booking cancelled"),
        L("availability.conflict_bookings_cancelled_plural", "%d bookings cancelled"));
    add(summary->releasedClaims, L("availability.conflict_claims_released_singular", "%d claim released"),
        L("availability.conflict_claims_released_plural", "%d claims released"));
    add(summary->needsReview, L("availability.conflict_bookings_review_singular", "%d booking needs review"),
        L("availability.conflict_bookings_review_plural", "%d bookings need review"));
    if (parts.empty()) return std::nullopt;
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : ", ") + part;
    return L("availability.saved_with_conflicts", "Saved. %@.", joined).resolve();
}

// Text that yields no integer counts as 5, and the rest is held between 1 and 100: a parsed 0 is
// sent as 1 and 250 as 100. The field itself keeps what was typed.
std::int64_t AvailabilityViewModel::distanceToSend(const std::string& text) {
    return std::clamp<std::int64_t>(strictInteger(text).value_or(5), 1, 100);
}

// Keeps the first three number characters and drops everything else, so "12.5 km" becomes "125"
// and "1234" becomes "123". The limit counts characters, not bytes.
std::string AvailabilityViewModel::filteredDistance(const std::string& text) {
    std::string out;
    int kept = 0;
    std::int32_t i = 0;
    const auto length = std::int32_t(text.size());
    while (i < length && kept < 3) {
        const std::int32_t start = i;
        UChar32 c;
        // Advances i past one whole UTF-8 sequence and gives a negative c for malformed bytes,
        // which are skipped. Stepping byte by byte would cut multi-byte digits apart.
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) continue;
        const auto type = u_charType(c);
        // Accepts all three Unicode number categories, so digits of other scripts pass, and so do
        // characters such as "½".
        if (type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER) {
            // Copies the original bytes of the character, from its start to where i now stands.
            out.append(text, std::size_t(start), std::size_t(i - start));
            ++kept;
        }
    }
    return out;
}

// ---- load and saves -----------------------------------------------------------------

Task<void> AvailabilityViewModel::load() {
    // On failure the fields keep their values and hasLoaded is not set. On success they are
    // assigned directly instead of through the setters, so loading does not trigger a save.
    auto me = co_await screenCall(services->usersApi->getMe(), {.busy = isLoading, .failure = errorMessage});
    if (me) {
        const UserDocument& user = me->user;
        helperMode = user.isHelper == std::optional<bool>(true);
        // The first one present wins: helper city, then neighborhood name, then city, then an
        // empty string.
        const std::string listing = user.helperCity ? *user.helperCity : user.neighborhoodName ? *user.neighborhoodName : user.city.value_or("");
        if (listing != *listingCity) listingCity = listing;  // a program write: no search
        listingRegion = user.helperRegion;
        listingNeighborhoodId = user.helperNeighborhoodId;
        status = user.availability && user.availability->status ? *user.availability->status : std::string("available");
        // Settings absent from the answer leave the model's current values in place.
        if (const auto& a = user.availability) {
            if (a->maxDistance) maxDistanceText = std::to_string(std::clamp<std::int64_t>(*a->maxDistance, 1, 100));
            if (a->responseTime) responseTime = *a->responseTime;
            if (a->instantBook) instantBook = *a->instantBook;
            // An absent or empty week does not replace the current one. Otherwise the answer is
            // laid over an empty week, so a reply with just "Mon" still gives seven days, six of
            // them without hours.
            if (a->weeklyHours && !a->weeklyHours->empty()) {
                WeeklyHours week = emptyWeek();
                for (const auto& [key, hours] : *a->weeklyHours) {
                    std::set<int> set;
                    for (auto h : hours) set.insert(int(h));
                    week[key] = std::move(set);
                }
                weeklyHours = std::move(week);
            }
            if (a->dateOverrides) dateOverrides = *a->dateOverrides;
        }
        errorMessage = std::nullopt;
        hasLoaded = true;
    }
}

void AvailabilityViewModel::scheduleSave() {
    // save sends every field, so running it before a successful load would overwrite the account's
    // settings with the model's initial values.
    if (*isLoading || !*hasLoaded) return;
    // Each edit restarts the wait, so a quick run of taps ends in one save.
    saveTask_.cancel();
    auto self = shared_from_this();
    saveTask_ = platform::spawn([self]() -> Task<void> {
        try {
            co_await platform::sleepFor(autosaveDelay);
        } catch (const platform::CancellationError&) {
            // Cancelled while waiting means that a newer edit has started its own timer, so this
            // one ends without saving.
            co_return;
        }
        co_await self->save();
    });
}

Task<void> AvailabilityViewModel::save() {
    // Only one request runs at a time. However many calls arrive meanwhile, they set the same flag
    // and lead to a single further save, which reads the then current values.
    if (isSaving) {
        pendingSave = true;
        co_return;
    }
    isSaving = true;
    saveStatus = SaveStatus::saving;
    AvailabilityUpdateRequest request{};
    request.status = *status;
    std::map<std::string, std::vector<std::int64_t>> week;
    // The sets turn into ascending lists, as the request expects vectors.
    for (const auto& [key, hours] : *weeklyHours) week[key] = std::vector<std::int64_t>(hours.begin(), hours.end());
    request.weeklyHours = std::move(week);
    std::map<std::string, DayOverride> overrides;
    // Override lists may hold any order as loaded, so they are sorted for sending while the
    // model's copy stays untouched.
    for (const auto& [date, change] : *dateOverrides) overrides[date] = DayOverride{sortedList(change.add), sortedList(change.remove)};
    request.dateOverrides = std::move(overrides);
    request.timezone = ScheduleCalendar::timeZoneIdentifier();
    request.maxDistance = distanceToSend(*maxDistanceText);
    request.neighborhoods = std::vector<std::string>{};
    request.responseTime = *responseTime;
    request.instantBook = *instantBook;

    auto self = shared_from_this();
    // A save cancelled by a newer edit ends as a failure too; the newer save follows.
    if (auto answer = co_await screenCall(services->usersApi->updateAvailability(std::move(request)),
                                          {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        succeeded(*answer);
    else
        saveStatus = SaveStatus::error;
    // Must be cleared before the follow-up starts; otherwise that save would find it set, mark
    // itself pending and return.
    isSaving = false;
    if (pendingSave) {
        pendingSave = false;
        // Runs as a task of its own, since a newer edit may already have cancelled the current
        // one.
        platform::spawn([self]() -> Task<void> { co_await self->save(); });
    }
}

Task<void> AvailabilityViewModel::saveHelperMode(bool enabled) {
    auto self = shared_from_this();
    saveStatus = SaveStatus::saving;
    if (auto answer = co_await screenCall(services->helpersApi->setHelperMode(enabled),
                                          {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        succeeded(*answer);
    } else {
        helperMode = !enabled;  // back where it was; not a user change
        saveStatus = SaveStatus::error;
    }
}

// Shared by both kinds of save. The conflict message is replaced every time, so an answer without
// conflicts clears the previous one.
void AvailabilityViewModel::succeeded(const MutationStatus& answer) {
    errorMessage = std::nullopt;
    conflictMessage = bookingConflictMessage(answer.bookingConflicts);
    saveStatus = SaveStatus::saved;
    restartSavedTimer();
}

void AvailabilityViewModel::restartSavedTimer() {
    // A second success restarts the full delay, so an older timer cannot cut the new "Saved"
    // short.
    savedClearTask_.cancel();
    auto self = shared_from_this();
    savedClearTask_ = platform::spawn([self]() -> Task<void> {
        try {
            co_await platform::sleepFor(savedClearDelay);
        } catch (const platform::CancellationError&) {
            co_return;
        }
        // A new save may have begun or failed during the wait, and its status must not be wiped.
        if (*self->saveStatus == SaveStatus::saved) self->saveStatus = SaveStatus::idle;
    });
}

// ---- edits --------------------------------------------------------------------------

void AvailabilityViewModel::setHelperMode(bool enabled) {
    if (enabled == *helperMode) return;
    helperMode = enabled;
    if (*isLoading) return;
    auto self = shared_from_this();
    platform::spawn([self, enabled]() -> Task<void> { co_await self->saveHelperMode(enabled); });
}

void AvailabilityViewModel::setStatus(const std::string& value) {
    if (value == *status) return;
    status = value;
    scheduleSave();
}

void AvailabilityViewModel::setWeeklyHours(WeeklyHours hours) {
    if (hours == *weeklyHours) return;
    weeklyHours = std::move(hours);
    scheduleSave();
}

void AvailabilityViewModel::toggleHour(int hour) {
    auto week = *weeklyHours;
    auto& hours = week[*selectedDay];
    // Toggles on a copy of the week: with 9 and 10 set, hour 9 leaves only 10, and hour 11 then
    // gives 10 and 11. The copy lets setWeeklyHours compare old with new.
    if (!hours.erase(hour)) hours.insert(hour);
    setWeeklyHours(std::move(week));
}

void AvailabilityViewModel::copySelectedDayToAll() {
    auto week = *weeklyHours;
    const auto found = week.find(*selectedDay);
    // Taken by value before the loop writes to the days, the selected one included. A day without
    // an entry copies as no hours, which clears the others.
    const std::set<int> source = found == week.end() ? std::set<int>{} : found->second;
    for (const auto& key : dayKeys) week[key] = source;
    setWeeklyHours(std::move(week));
}

void AvailabilityViewModel::copySelectedDayToWeekdays() {
    auto week = *weeklyHours;
    const auto found = week.find(*selectedDay);
    const std::set<int> source = found == week.end() ? std::set<int>{} : found->second;
    // Only Monday to Friday are written. With Saturday selected, its hours go to those five days
    // and the weekend stays as it was.
    for (std::size_t i = 0; i < 5; ++i) week[dayKeys[i]] = source;
    setWeeklyHours(std::move(week));
}

void AvailabilityViewModel::clearSelectedDay() {
    auto week = *weeklyHours;
    week[*selectedDay] = {};  // the key stays, with no hours
    setWeeklyHours(std::move(week));
}

void AvailabilityViewModel::setMaxDistanceText(const std::string& text) {
    // With "100" held, typing a further 0 offers "1000", which filters back to "100"; the value is
    // unchanged, so no save follows.
    const std::string filtered = filteredDistance(text);
    if (filtered == *maxDistanceText) {
        // The field may show unfiltered text: put the held text back.
        maxDistanceText = filtered;
        return;
    }
    maxDistanceText = filtered;
    scheduleSave();
}

void AvailabilityViewModel::setResponseTime(const std::string& value) {
    if (value == *responseTime) return;
    responseTime = value;
    scheduleSave();
}

void AvailabilityViewModel::setInstantBook(bool value) {
    if (value == *instantBook) return;
    instantBook = value;
    scheduleSave();
}

void AvailabilityViewModel::setDateOverrides(std::map<std::string, DayOverride> overrides) {
    // An unchanged map stops here, so saving an override without having altered it sends nothing.
    if (overrides == *dateOverrides) return;
    dateOverrides = std::move(overrides);
    scheduleSave();
}

// ---- date overrides -------------------------------------------------------------------

void AvailabilityViewModel::pickOverrideDate(const std::string& date) {
    // The picker is lowered before the editor's date is set below, so the two sheets are not both
    // requested.
    showAddOverride = false;
    if (!dateOverrides->count(date)) {
        auto overrides = *dateOverrides;
        // The empty entry puts the date in the list at once. A date that already has an override
        // keeps it and simply opens for editing.
        overrides[date] = DayOverride{};
        setDateOverrides(std::move(overrides));
    }
    editingOverrideDate = date;
}

void AvailabilityViewModel::saveOverride(const std::string& date, const DayOverride& change) {
    auto overrides = *dateOverrides;
    // An override that changes nothing is not kept: undoing every tap and saving removes the date
    // from the list.
    if (change.add.empty() && change.remove.empty()) overrides.erase(date);
    else overrides[date] = change;
    setDateOverrides(std::move(overrides));
    // Clearing the date closes the editor sheet, whether or not anything changed.
    editingOverrideDate = std::nullopt;
}

void AvailabilityViewModel::deleteOverride(const std::string& date) {
    auto overrides = *dateOverrides;
    // Erasing a date that is not there leaves the map equal to the stored one, and
    // setDateOverrides then skips the save.
    overrides.erase(date);
    setDateOverrides(std::move(overrides));
}

} // namespace tundo
