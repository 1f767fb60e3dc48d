#pragma once

// Pins the locale and the time zone that dates and numbers are formatted in,
// for the scope's lifetime. Either may be left as it is (nullopt); only what
// the scope pinned is released at its end.
//
//   LocaleScope locale{"en_US", "America/Toronto"};
//   LocaleScope money{"en_US"};
//   LocaleScope zone{std::nullopt, "America/Toronto"};

#include "Platform/Text/Formatting.h"

#include <optional>
#include <string>

namespace tundo::testing {

class LocaleScope {
public:
    explicit LocaleScope(std::optional<std::string> locale, std::optional<std::string> timeZone = std::nullopt)
        : pinsLocale_(locale.has_value()), pinsTimeZone_(timeZone.has_value()) {
        if (locale) platform::setCurrentLocaleOverride(*locale);
        if (timeZone) platform::setCurrentTimeZoneOverride(*timeZone);
    }
    ~LocaleScope() {
        if (pinsLocale_) platform::setCurrentLocaleOverride(std::nullopt);
        if (pinsTimeZone_) platform::setCurrentTimeZoneOverride(std::nullopt);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

    // Another locale and time zone within a scope that pins both.
    static void set(const std::string& locale, const std::string& timeZone) {
        platform::setCurrentLocaleOverride(locale);
        platform::setCurrentTimeZoneOverride(timeZone);
    }

private:
    bool pinsLocale_;
    bool pinsTimeZone_;
};

} // namespace tundo::testing
