#pragma once

// The one state of the availability editor and everything that changes it:
// the load, the document autosave 0.6 s after the last edit, the helper-mode
// and listing-area saves, the booking-conflict notice, and the edits of the
// weekly hours, date overrides, distance, response time and instant booking.
// The three saves share one status line, one error text and one notice.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/People/OneShotLocation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/NeighborhoodRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

class AvailabilityViewModel : public platform::ObservableObject, public std::enable_shared_from_this<AvailabilityViewModel> {
public:
    enum class SaveStatus { idle, saving, saved, error };
    using WeeklyHours = std::map<std::string, std::set<int>>;

    static constexpr auto autosaveDelay = std::chrono::milliseconds(600);
    static constexpr auto savedClearDelay = std::chrono::milliseconds(1500);
    static constexpr auto listingSearchDelay = std::chrono::milliseconds(250);
    static const std::vector<std::string> dayKeys;  // "Mon" ... "Sun"
    static const std::vector<std::pair<std::string, std::vector<int>>> bands;

    AvailabilityViewModel() = default;
    explicit AvailabilityViewModel(std::shared_ptr<AppServices> services) : services(std::move(services)) {}
    ~AvailabilityViewModel() override;

    std::shared_ptr<AppServices> services;

    platform::Published<bool> helperMode{this, false};
    platform::Published<std::string> status{this, "available"};
    platform::Published<WeeklyHours> weeklyHours{this, emptyWeek()};
    platform::Published<std::map<std::string, DayOverride>> dateOverrides{this};
    platform::Published<std::string> selectedDay{this, "Mon"};
    platform::Published<std::string> maxDistanceText{this, "5"};
    platform::Published<std::string> responseTime{this, "day"};
    platform::Published<bool> instantBook{this, false};
    platform::Published<std::string> listingCity{this, ""};
    platform::Published<std::optional<std::string>> listingRegion{this};
    platform::Published<std::optional<std::string>> listingNeighborhoodId{this};
    platform::Published<std::vector<NeighborhoodDocument>> listingSuggestions{this};
    platform::Published<bool> isLocatingListing{this, false};
    platform::Published<bool> isLoading{this, true};
    platform::Published<SaveStatus> saveStatus{this, SaveStatus::idle};
    platform::Published<std::optional<std::string>> errorMessage{this};
    platform::Published<std::optional<std::string>> conflictMessage{this};
    platform::Published<bool> showAddOverride{this, false};
    platform::Published<std::optional<std::string>> editingOverrideDate{this};
    bool isSaving = false;
    bool pendingSave = false;
    // Until one load has succeeded nothing is autosaved: the document on
    // screen would replace the stored one with the defaults.
    platform::Published<bool> hasLoaded{this, false};
    OneShotLocation oneShotLocation;

    static WeeklyHours emptyWeek();
    // The weekday pattern's hours of a "yyyy-MM-dd" date; empty for any other text.
    std::set<int> effectiveWeeklyHoursFor(const std::string& dateString) const;
    static std::optional<std::string> bookingConflictMessage(const std::optional<BookingConflictSummary>& summary);
    // The distance that a save sends: the text as a decimal integer, 5 when
    // empty or unreadable, within 1 ... 100.
    static std::int64_t distanceToSend(const std::string& text);
    // At most three number characters of the typed text, in order.
    static std::string filteredDistance(const std::string& text);

    // ---- load and saves
    platform::Task<void> load();
    void scheduleSave();
    platform::Task<void> save();
    platform::Task<void> saveHelperMode(bool enabled);

    // ---- edits, each a change of one saved field (unchanged values do nothing)
    void setHelperMode(bool enabled);
    void setStatus(const std::string& value);
    void toggleHour(int hour);
    void copySelectedDayToAll();
    void copySelectedDayToWeekdays();
    void clearSelectedDay();
    void setMaxDistanceText(const std::string& text);
    void setResponseTime(const std::string& value);
    void setInstantBook(bool value);
    void setDateOverrides(std::map<std::string, DayOverride> overrides);

    // ---- date overrides
    void pickOverrideDate(const std::string& date);
    void saveOverride(const std::string& date, const DayOverride& change);
    void deleteOverride(const std::string& date);

    // ---- listing area
    void typeListingCity(const std::string& text);
    platform::Task<void> searchListingLocations(std::string text);
    platform::Task<void> locateListingArea();
    void selectListingNeighborhood(const NeighborhoodDocument& neighborhood, bool autoSave);
    platform::Task<void> saveListingLocation();

private:
    void setWeeklyHours(WeeklyHours hours);
    void restartSavedTimer();
    void succeeded(const MutationStatus& answer);

    platform::TaskHandle saveTask_;
    platform::TaskHandle savedClearTask_;
    platform::TaskHandle listingSearchTask_;
};

} // namespace tundo
