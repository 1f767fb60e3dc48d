#pragma once

// The poster's form for a posted task: text, category, place, timing, team
// and urgent flags, compensation and photos go to the server only through
// Save, as one edit request; schedule slots are added and removed at once by
// requests of their own, each followed by a reload of the whole form. The
// task can also be deleted after a confirmation. A successful save or delete
// closes the screen.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementScheduleRecords.h"
#include "TundoCoreModel/TaskPostingRecords.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tundo {

class AppServices;
struct TaskDocument;

// The values of the form that Save sends, as typed.
struct EditTaskFields {
    std::string title;
    std::string description;
    std::string category;
    std::string approxArea;
    std::string city;
    std::string region;
    std::string timeWindow;
    std::string estimatedMinutes;
    bool teamEnabled = false;
    bool isUrgent = false;
    std::string compMode;
    bool hourly = false;
    std::string hourlyRate;
    std::string maxSpend;
    std::string budgetMin;
    std::string budgetMax;
    std::string trade;
    std::vector<std::string> photoUrls;
};

struct EditTaskView : platform::ui::Component {
    using Clock = std::chrono::system_clock;
    template <class T>
    using State = platform::ui::State<T>;

    explicit EditTaskView(std::string taskId);
    EditTaskView(std::string taskId, Clock::time_point now);

    std::string taskId;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    State<std::string> title;
    State<std::string> description;
    State<std::string> category;
    State<std::string> approxArea;
    State<std::string> city;
    State<std::string> region;
    State<std::string> timeWindow{"flexible"};
    State<std::string> estimatedMinutes;
    State<bool> teamEnabled{false};
    State<bool> isUrgent{false};
    State<std::string> compMode;
    State<bool> hourly{false};
    State<std::string> hourlyRate;
    State<std::string> maxSpend;
    State<std::string> budgetMin;
    State<std::string> budgetMax;
    State<std::string> trade;
    State<std::vector<AgreementScheduleSlot>> scheduleSlots;
    State<Clock::time_point> newSlotStart;
    State<Clock::time_point> newSlotEnd;
    State<int> newSlotWorkers{1};
    State<std::vector<std::string>> photoUrls;
    State<std::vector<platform::ui::PhotoPickerItem>> photoPickerItems;
    State<bool> isUploadingPhotos{false};
    State<bool> isLoading{true};
    State<bool> loadFailed{false};
    State<bool> isSaving{false};
    State<std::optional<std::string>> errorMessage;
    State<bool> showDeleteConfirm{false};

    static constexpr std::size_t maxPhotos = 5;
    static constexpr std::size_t maxPhotoBytes = 5 * 1024 * 1024;

    platform::ui::View body() override;

    platform::Task<void> load();
    platform::Task<void> save();
    platform::Task<void> deleteTask();
    platform::Task<void> uploadPickerItems(std::vector<platform::ui::PhotoPickerItem> items);
    platform::Task<void> addScheduleSlot();
    platform::Task<void> removeScheduleSlot(std::string slotId);

    // Fills the form from a fetched task (the estimated minutes only when the
    // task has them).
    void prefill(const TaskDocument& task);
    EditTaskFields fields() const;
    // The body Save sends, or the message of the first check that fails.
    static std::variant<TaskEditPayload, platform::ui::LocalizedString> payload(const EditTaskFields& fields);

    static const std::vector<std::pair<std::string, platform::ui::LocalizedString>>& timeWindows();
    static const std::vector<std::pair<std::string, platform::ui::LocalizedString>>& compModes();
    static const std::vector<std::string>& categories();
    static std::string localizedCategory(const std::string& value);
    // UTC, whole seconds: "2026-03-15T07:00:00Z".
    static std::string scheduleWireText(Clock::time_point when);
    // "start – end", either alone when the other is missing; stored texts
    // that do not read as dates are shown as they are.
    static std::string slotRangeLabel(const AgreementScheduleSlot& slot);

private:
    platform::ui::View form();
    platform::ui::View taskSection();
    platform::ui::View photosSection();
    platform::ui::View locationSection();
    platform::ui::View timingSection();
    platform::ui::View scheduleSection();
    platform::ui::View compensationSection();
    void resetNewSlot();
};

} // namespace tundo
