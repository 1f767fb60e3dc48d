#include "Tundo/Tasks/TaskListText.h"

#include "Platform/UI/Localization.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreModel/TaskRecords.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace tundo {

std::optional<std::string> privacyName(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    std::string_view trimmed = trimmingSpacesAndTabs(*name);
    if (trimmed.empty()) return std::nullopt;
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (start <= trimmed.size()) {
        std::size_t end = trimmed.find(' ', start);
        if (end == std::string_view::npos) end = trimmed.size();
        if (end > start) words.push_back(trimmed.substr(start, end - start));
        start = end + 1;
    }
    if (words.size() < 2) return std::string(trimmed);
    return std::string(words.front()) + " " + std::string(firstCharacters(words.back(), 1)) + ".";
}

std::string taskListIdentity(const TaskDocument& task) {
    if (task.id) return *task.id;
    return "task:" + task.title.value_or("") + ":" + task.createdAt.value_or("") + ":" + task.category.value_or("");
}

std::string localizedTaskCategory(const std::string& category) {
    static constexpr std::array<std::string_view, 15> known = {
        "assembly", "cleaning", "cooking",  "delivery", "errands",  "handyman", "home_repairs", "instant_invoices",
        "moving",   "other",    "pet_care", "rides",    "tech_help", "tutoring", "yard_work"};
    std::string slug = lowercased(trimmingSpacesAndTabs(category));
    std::replace(slug.begin(), slug.end(), ' ', '_');
    if (std::find(known.begin(), known.end(), slug) == known.end()) return category;
    const std::string key = "category_" + slug;
    std::string translated = platform::ui::LKey(key).resolve();
    return translated == key ? category : translated;
}

} // namespace tundo
