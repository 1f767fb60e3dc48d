#pragma once

// The posting screen's own records: a schedule slot being edited, the form
// draft kept on the device, and the server's built-in task templates.

#include "TundoCoreModel/Coding/TundoCoders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

// One schedule slot in the form; `id` names the row and is never stored.
struct SlotDraft {
    std::string id;
    std::string start;  // "yyyy-MM-dd'T'HH:mmZZZZZ", or what a restored draft held
    std::string end;
    int workers = 1;

    friend bool operator==(const SlotDraft&, const SlotDraft&) = default;
};

// A slot as the draft stores it.
struct TaskDraftScheduleSlot {
    std::string start;
    std::string end;
    std::int64_t workers = 1;

    TUNDO_RECORD(TaskDraftScheduleSlot, start, end, workers)
};

// The form as the device keeps it, field for field. Stored as JSON with these
// very names as keys; every key is required when read back.
struct TaskFormDraft {
    std::string title;
    std::string description;
    std::string category;
    std::string compMode = "paid";
    bool hourly = true;
    std::string hourlyRate;
    std::string maxSpend;
    std::string budgetMin;
    std::string budgetMax;
    std::string tradeDescription;
    std::string compCurrency = "CAD";
    std::string timeWindow = "flexible";
    std::string estimatedMinutes;
    std::string approxArea;
    bool teamEnabled = false;
    bool isUrgent = false;
    bool autoAccept = false;
    std::string autoAcceptMax;
    bool autoShareAddress = false;
    std::vector<TaskDraftScheduleSlot> scheduleSlots;
    bool isRecurring = false;
    std::string recurringFrequency = "weekly";
    std::vector<std::string> recurringDays;
    std::string recurringTimeStart = "09:00";
    std::string recurringTimeEnd = "17:00";
    std::string recurringDuration = "ongoing";
    std::string helperPreference = "same";

    TUNDO_RECORD(TaskFormDraft, title, description, category, compMode, hourly, hourlyRate, maxSpend, budgetMin,
                 budgetMax, tradeDescription, compCurrency, timeWindow, estimatedMinutes, approxArea, teamEnabled,
                 isUrgent, autoAccept, autoAcceptMax, autoShareAddress, scheduleSlots, isRecurring, recurringFrequency,
                 recurringDays, recurringTimeStart, recurringTimeEnd, recurringDuration, helperPreference)

    // The JSON text that is stored (keys exactly the field names).
    std::string storedJSON() const;
    // None when the text is not a complete draft.
    static std::optional<TaskFormDraft> fromStoredJSON(const std::string& json);
    static constexpr std::string_view storageKeyPrefix = "tundo_task_form_draft.";
    static std::string storageKey(const std::string& userId) { return std::string(storageKeyPrefix) + userId; }
};

// One of the server's built-in templates.
struct GuidedTaskTemplate {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> categoryName;
    std::optional<std::string> defaultTitle;
    std::optional<std::string> defaultDescription;
    std::optional<double> defaultBudget;
    std::optional<std::string> defaultCurrency;
    std::optional<std::int64_t> estimatedDurationMinutes;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(GuidedTaskTemplate, id, name, description, categoryName, defaultTitle, defaultDescription,
                 defaultBudget, defaultCurrency, estimatedDurationMinutes)

    // The chip's title: the name, else the default title; empty hides the chip.
    std::string displayTitle() const;
};

struct SystemTemplatesResponse {
    std::vector<GuidedTaskTemplate> templates;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(SystemTemplatesResponse, templates)
};

} // namespace tundo
