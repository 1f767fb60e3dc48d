#pragma once

// The screen on which a poster describes a new task and posts it: details,
// photos, category with the server's suggestions, timing and slots,
// recurrence, compensation and auto-accept, a draft kept on the device and
// the server's templates. Every value of the form is a state field of the
// screen; the sections only bind controls to them, and Post checks them,
// sends the task (then its recurring series) and closes the screen.

#include "Platform/UI/UI.h"
#include "Tundo/TaskPosting/CreateTaskRecords.h"
#include "Tundo/TaskPosting/TaskPhotoCamera.h"
#include "TundoCoreModel/TaskPostingRecords.h"

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
struct UserDocument;

struct CreateTaskView : platform::ui::Component {
    explicit CreateTaskView(std::string initialDescription);

    std::string initialDescription;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::Environment<TaskPhotoCameraKey> camera;

    template <class T>
    using State = platform::ui::State<T>;

    State<std::string> title;
    State<std::string> description;
    State<std::string> category;
    State<std::string> compMode{"paid"};
    State<std::string> budgetMin;
    State<std::string> budgetMax;
    State<std::string> compCurrency{"CAD"};
    static const std::vector<std::string>& supportedCompCurrencies();
    State<bool> hourly{true};
    State<std::string> hourlyRate;
    State<std::string> maxSpend;
    State<std::string> tradeDescription;
    State<std::string> timeWindow{"flexible"};
    State<std::string> estimatedMinutes;
    State<std::string> approxArea;
    State<bool> teamEnabled{false};
    State<bool> isUrgent{false};
    State<bool> autoAccept{false};
    State<std::string> autoAcceptMax;
    State<bool> autoShareAddress{false};
    State<std::string> exactAddress;
    State<std::vector<SlotDraft>> scheduleSlots;
    State<bool> isRecurring{false};
    State<std::string> recurringFrequency{"weekly"};
    State<std::set<std::string>> recurringDays;
    State<std::string> recurringTimeStart{"09:00"};
    State<std::string> recurringTimeEnd{"17:00"};
    State<std::string> recurringDuration{"ongoing"};
    State<std::string> helperPreference{"same"};
    State<std::vector<std::string>> photoUrls;
    State<std::vector<platform::ui::PhotoPickerItem>> photoPickerItems;
    State<bool> isUploadingPhotos{false};
    State<bool> showPhotoSourceDialog{false};
    State<bool> showCameraPicker{false};
    State<bool> showLibraryPicker{false};
    State<bool> showFileImporter{false};
    State<std::optional<std::string>> userCity;
    State<std::optional<std::string>> userRegion;
    State<std::optional<std::string>> userNeighborhoodId;
    State<bool> isSaving{false};
    State<std::optional<std::string>> errorMessage;
    // Counts the times Post found a problem: each brings the message into view.
    State<int> errorReveals{0};
    State<bool> showResendVerification{false};
    State<bool> isSendingVerify{false};
    State<std::optional<std::string>> verifyResendStatus;
    State<std::optional<bool>> userEmailVerified;
    State<std::optional<std::string>> pendingRecurringTaskId;
    State<std::vector<GuidedTaskTemplate>> systemTemplates;
    State<bool> templatesLoading{false};
    State<std::vector<std::string>> categorySuggestions;
    State<platform::TaskHandle> suggestTask;
    State<std::optional<std::string>> draftUserId;
    State<std::optional<TaskFormDraft>> savedDraft;
    State<bool> draftPromptVisible{true};
    State<platform::TaskHandle> draftSaveTask;

    platform::ui::View body() override;

    // Submission and the recurring series.
    platform::Task<void> submit();
    platform::Task<void> createRecurringSeries(std::string taskId);
    platform::Task<void> resendEmailVerification();
    // The first failing check of the form, in its fixed order.
    std::optional<platform::ui::LocalizedString> formProblem() const;
    CreateTaskRequest taskRequest() const;
    std::map<std::string, std::string> seriesBody(const std::string& taskId) const;
    static std::optional<std::string> recurringEndDate(const std::string& duration);

    // The form draft.
    TaskFormDraft currentDraft() const;
    void scheduleDraftSave(TaskFormDraft draft);
    void loadStoredDraft(const UserDocument& user);
    void applyDraft(const TaskFormDraft& draft);
    void discardDraft();

    // Templates.
    platform::Task<void> loadSystemTemplates();
    void applyTemplate(const GuidedTaskTemplate& chosen);

    // Category suggestions and the poster's area.
    static std::string localizedCategory(const std::string& raw);
    void scheduleCategorySuggest();
    platform::Task<void> fetchCategorySuggestions(std::string title, std::string description);
    platform::Task<void> loadUserGeo();

    // Photos.
    platform::Task<void> uploadPhotos(std::vector<platform::ui::PhotoPickerItem> items);
    platform::Task<void> uploadFileURLs(std::vector<std::string> paths);
    platform::Task<void> uploadDataInternal(std::string data, std::string filename, std::string mimeType);
    void cameraCaptured(const platform::ui::Bitmap& image);

    // Slot and recurrence times as the pickers show and store them.
    static std::string formatSlotDate(std::chrono::system_clock::time_point when);
    static std::optional<std::chrono::system_clock::time_point> parseSlotDate(const std::string& text);
    static std::string formatRecurringTime(std::chrono::system_clock::time_point when);
    static std::optional<std::chrono::system_clock::time_point> parseRecurringTime(const std::string& text);
    static std::chrono::system_clock::time_point slotFallbackDate();
    void addSlot();

    static constexpr std::size_t maxPhotos = 5;
    static constexpr std::size_t maxPhotoBytes = 5 * 1024 * 1024;

private:
    platform::ui::View draftResumeSection();
    platform::ui::View templatesSection();
    platform::ui::View detailsSection();
    platform::ui::View photosSection();
    platform::ui::View categorySection();
    platform::ui::View timingSection();
    platform::ui::View scheduleSection();
    platform::ui::View recurringSection();
    platform::ui::View compensationSection();
    platform::ui::View autoAcceptSection();
    platform::ui::View errorSection();
    // After a refused post: the error revealed, and the resend-verification
    // link offered when the server asks for a confirmed e-mail.
    void revealServerFailure(std::exception_ptr error);
};

} // namespace tundo
