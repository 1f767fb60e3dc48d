#pragma once

// The system's preferred languages, from the locale environment.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo::platform {

// BCP 47 tags, most preferred first: the entries of LANGUAGE, then the
// locale of messages (LC_ALL, else LC_MESSAGES, else LANG). "C" and "POSIX"
// name no language. Empty when nothing usable is set.
std::vector<std::string> preferredLanguages();
std::vector<std::string> preferredLanguages(const std::function<std::optional<std::string>(const char*)>& environment);

// "fr_CA.UTF-8@euro" -> "fr-CA"; none for "C", "POSIX" or a malformed name.
std::optional<std::string> languageTagFromLocale(std::string_view locale);

} // namespace tundo::platform
