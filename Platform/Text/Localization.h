#pragma once

// User-visible texts by dotted key, with an English default beside each use.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tundo::platform {

using LocalizationTable = std::map<std::string, std::string, std::less<>>;

// The text of `key` in the installed table for the current language, else
// `englishDefault`.
std::string localized(std::string_view key, std::string_view englishDefault);

// Installs the table of the current language (the app's localisation
// resources, or a test's). An empty table leaves every default.
void setLocalizationTable(LocalizationTable table);

} // namespace tundo::platform
