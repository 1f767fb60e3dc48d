#pragma once

// Pins the locale and the time zone that dates and numbers are formatted in,
// for the scope's lifetime.

#include "Platform/Text/Formatting.h"

#include <string>

namespace tundo::testing {

class LocaleScope {
public:
    LocaleScope(const std::string& locale, const std::string& timeZone) { set(locale, timeZone); }
    ~LocaleScope() {
        platform::setCurrentLocaleOverride(std::nullopt);
        platform::setCurrentTimeZoneOverride(std::nullopt);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

    static void set(const std::string& locale, const std::string& timeZone) {
        platform::setCurrentLocaleOverride(locale);
        platform::setCurrentTimeZoneOverride(timeZone);
    }
};

} // namespace tundo::testing
