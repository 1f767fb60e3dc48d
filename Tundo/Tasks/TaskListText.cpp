/*
 * Turns optional record fields into the short strings that rows and list keys need. The functions
 * keep no state between calls; only the category label also depends on the translation tables.
 */
#include "Tundo/Tasks/TaskListText.h"

#include "Platform/UI/Localization.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreModel/TaskRecords.h"
#include "Tundo/Components/PersonName.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace tundo {

std::optional<std::string> privacyName(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    const std::string_view trimmed = trimmingSpacesAndTabs(*name);
    if (trimmed.empty()) return std::nullopt;
    // When no first word and initial can be formed, the whole trimmed name is used.
    return firstWordAndInitial(trimmed).value_or(std::string(trimmed));
}

std::string taskListIdentity(const TaskDocument& task) {
    if (task.id) return *task.id;
    return "task:" + task.title.value_or("") + ":" + task.createdAt.value_or("") + ":" + task.category.value_or("");
}

std::string localizedTaskCategory(const std::string& category) {
    static constexpr std::array<std::string_view, 15> known = {
        "assembly", "cleaning", "cooking",  "delivery", "errands",  "handyman", "home_repairs", "instant_invoices",
        "moving",   "other",    "pet_care", "rides",    "tech_help", "tutoring", "yard_work"};
    // A display name and its slug meet at the same entry: "Yard Work" becomes "yard_work".
    std::string slug = lowercased(trimmingSpacesAndTabs(category));
    std::replace(slug.begin(), slug.end(), ' ', '_');
    if (std::find(known.begin(), known.end(), slug) == known.end()) return category;
    const std::string key = "category_" + slug;
    // Getting the key itself back counts as having no translation, so "category_rides" never
    // reaches the screen.
    std::string translated = platform::ui::LKey(key).resolve();
    return translated == key ? category : translated;
}

} // namespace tundo
