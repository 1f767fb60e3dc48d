/*
 * Looks texts up in a shared, immutable table that is replaced whole, so a lookup holds the lock
 * only to copy the pointer.
 */
#include "Platform/Text/Localization.h"

#include <mutex>

namespace tundo::platform {

namespace {
std::mutex gMutex;
std::shared_ptr<const LocalizationTable> gTable = std::make_shared<LocalizationTable>();
} // namespace

std::string localized(std::string_view key, std::string_view englishDefault) {
    std::shared_ptr<const LocalizationTable> table;
    {
        std::lock_guard lock(gMutex);
        // The copy keeps this table alive while it is searched, even if another is installed
        // meanwhile.
        table = gTable;
    }
    if (auto it = table->find(key); it != table->end()) return it->second;
    return std::string(englishDefault);
}

void setLocalizationTable(LocalizationTable table) {
    auto shared = std::make_shared<const LocalizationTable>(std::move(table));
    std::lock_guard lock(gMutex);
    gTable = std::move(shared);
}

} // namespace tundo::platform
