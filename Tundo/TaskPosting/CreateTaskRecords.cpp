/*
 * Turns the form draft into JSON text and back, and picks the title a template shows. Writing goes
 * field by field by hand, while reading goes through the record decoder, so the two must agree on
 * every key. A field added to the record needs a line in the writer too, or freshly stored drafts
 * would no longer read back.
 */
#include "Tundo/TaskPosting/CreateTaskRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TaskDraftScheduleSlot, TaskFormDraft, GuidedTaskTemplate, SystemTemplatesResponse)

std::string TaskFormDraft::storedJSON() const {
    // The writer appends to this string, so it is declared first and outlives the writer.
    std::string out;
    coding::JsonWriter w(out);
    auto text = [&w](std::string_view key, const std::string& value) {
        w.key(key);
        w.writeString(value);
    };
    auto flag = [&w](std::string_view key, bool value) {
        w.key(key);
        w.writeBool(value);
    };
    w.beginObject();
    text("title", title);
    text("description", description);
    text("category", category);
    text("compMode", compMode);
    flag("hourly", hourly);
    text("hourlyRate", hourlyRate);
    text("maxSpend", maxSpend);
    text("budgetMin", budgetMin);
    text("budgetMax", budgetMax);
    text("tradeDescription", tradeDescription);
    text("compCurrency", compCurrency);
    text("timeWindow", timeWindow);
    text("estimatedMinutes", estimatedMinutes);
    text("approxArea", approxArea);
    flag("teamEnabled", teamEnabled);
    flag("isUrgent", isUrgent);
    flag("autoAccept", autoAccept);
    text("autoAcceptMax", autoAcceptMax);
    flag("autoShareAddress", autoShareAddress);
    w.key("scheduleSlots");
    w.beginArray();
    for (const auto& slot : scheduleSlots) {
        w.beginObject();
        text("start", slot.start);
        text("end", slot.end);
        w.key("workers");
        // The worker count is written as a JSON number, unlike the form's amounts and minutes,
        // which stay the text that was typed.
        w.writeInt64(slot.workers);
        w.endObject();
    }
    w.endArray();
    flag("isRecurring", isRecurring);
    text("recurringFrequency", recurringFrequency);
    w.key("recurringDays");
    w.beginArray();
    for (const auto& day : recurringDays) w.writeString(day);
    w.endArray();
    text("recurringTimeStart", recurringTimeStart);
    text("recurringTimeEnd", recurringTimeEnd);
    text("recurringDuration", recurringDuration);
    text("helperPreference", helperPreference);
    w.endObject();
    return out;
}

std::optional<TaskFormDraft> TaskFormDraft::fromStoredJSON(const std::string& json) {
    // Decoding reports malformed text or a missing key by throwing; turning that into no value
    // lets the caller treat a bad draft like an absent one.
    try {
        return TundoCoders::decode<TaskFormDraft>(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string GuidedTaskTemplate::displayTitle() const {
    // An empty name counts as missing: name "" with default title "Garden help" shows "Garden
    // help".
    if (name && !name->empty()) return *name;
    if (defaultTitle && !defaultTitle->empty()) return *defaultTitle;
    return {};
}

} // namespace tundo
