#pragma once

// The availability editor: helper mode, listing area, status, weekly hours,
// date overrides, travel distance, response time and instant booking, saved
// without a save button. Opened for Route::availability().

#include "Platform/UI/State.h"
#include "Tundo/Schedule/AvailabilityViewModel.h"

#include <chrono>
#include <functional>
#include <set>
#include <string>

namespace tundo {

class AppServices;

struct AvailabilityView : platform::ui::Component {
    using SaveStatus = AvailabilityViewModel::SaveStatus;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<AvailabilityViewModel> model;

    AvailabilityView() = default;

    static std::string dayLabel(const std::string& dayKey);
    static std::string responseLabel(const std::string& value);
    // The label of a band key; any other key as it is.
    static std::string availabilityBandLabel(const std::string& bandKey);
    // "+18h,19h  −9h": the added and the removed hours as stored.
    static std::string overrideSummary(const DayOverride& change);

    platform::ui::View body() override;

private:
    using Model = std::shared_ptr<AvailabilityViewModel>;
    platform::ui::View saveStatusBar(const Model& m);
    platform::ui::View helperModeSection(const Model& m);
    platform::ui::View statusSection(const Model& m);
    platform::ui::View statusChip(const Model& m, const std::string& value, const platform::ui::LocalizedString& label);
    platform::ui::View weeklyHoursSection(const Model& m);
    platform::ui::View overridesSection(const Model& m);
    platform::ui::View listingAreaSection(const Model& m);
    platform::ui::View distanceSection(const Model& m);
    platform::ui::View responseSection(const Model& m);
    platform::ui::View instantBookSection(const Model& m);
    platform::ui::View overrideSheets(const platform::ui::View& content, const Model& m);
};

// The sheet that picks the date of a new override.
struct DateOverridePickerSheet : platform::ui::Component {
    std::function<void()> onDismiss;
    std::function<void(const std::string&)> onPicked;
    platform::ui::State<std::chrono::system_clock::time_point> selected;

    DateOverridePickerSheet(std::function<void()> onDismiss, std::function<void(const std::string&)> onPicked);
    platform::ui::View body() override;
};

// The hours of one date, tapped relative to the weekly pattern.
struct OverrideEditorSheet : platform::ui::Component {
    std::string date;
    std::set<int> baseHours;
    DayOverride initial;
    std::function<void()> onDismiss;
    std::function<void(const DayOverride&)> onSave;
    platform::ui::State<std::set<int>> add;
    platform::ui::State<std::set<int>> remove;

    OverrideEditorSheet(std::string date, std::set<int> baseHours, DayOverride initial, std::function<void()> onDismiss,
                        std::function<void(const DayOverride&)> onSave);
    void tap(int hour);
    DayOverride result() const;
    platform::ui::View body() override;
};

} // namespace tundo
