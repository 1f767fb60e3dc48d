#include "Tundo/Email/EmailTimeFormat.h"

#include "Platform/Runtime/MainLoop.h"
#include "Tundo/Components/ISO8601DateParsing.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace tundo {

namespace {

std::mutex settingsMutex;
std::optional<DeviceDateSettings> pinnedSettings;
// Bumped when the pinned settings change, so kept formatters are remade.
std::atomic<unsigned> settingsGeneration{0};

struct FormatCloser {
    void operator()(UDateFormat* format) const { udat_close(format); }
};
using FormatPointer = std::unique_ptr<UDateFormat, FormatCloser>;

std::u16string utf16(const std::string& text) {
    std::u16string out(text.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), &length, text.data(), int32_t(text.size()), &status);
    if (U_FAILURE(status)) return {};
    out.resize(std::size_t(length));
    return out;
}

std::string utf8(const UChar* text, int32_t length) {
    std::string out(std::size_t(length) * 3 + 1, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), int32_t(out.size()), &written, text, length, &status);
    if (U_FAILURE(status)) return {};
    out.resize(std::size_t(written));
    return out;
}

// A formatter of the device's (or the pinned) locale and time zone.
FormatPointer openFormat(UDateFormatStyle timeStyle, UDateFormatStyle dateStyle, const std::u16string& pattern = {}) {
    std::optional<DeviceDateSettings> settings;
    {
        std::lock_guard lock(settingsMutex);
        settings = pinnedSettings;
    }
    const std::string locale = settings ? settings->locale : std::string(uloc_getDefault());
    const std::u16string zone = settings ? utf16(settings->timeZone) : std::u16string();
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format =
        udat_open(timeStyle, dateStyle, locale.c_str(), zone.empty() ? nullptr : reinterpret_cast<const UChar*>(zone.data()),
                  zone.empty() ? -1 : int32_t(zone.size()), pattern.empty() ? nullptr : reinterpret_cast<const UChar*>(pattern.data()),
                  pattern.empty() ? -1 : int32_t(pattern.size()), &status);
    if (U_FAILURE(status)) {
        if (format) udat_close(format);
        return nullptr;
    }
    return FormatPointer(format);
}

UDate icuDate(std::chrono::system_clock::time_point time) {
    return UDate(std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

std::string format(const FormatPointer& formatter, std::chrono::system_clock::time_point time) {
    if (!formatter) return {};
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = udat_format(formatter.get(), icuDate(time), buffer, 256, nullptr, &status);
    if (U_FAILURE(status)) return {};
    return utf8(buffer, length);
}

enum class Kind { time, date, dateTime, day, count };

// Opening a formatter costs far more than formatting with it, and a mailbox
// page formats dozens of labels per redraw: each thread keeps one per kind.
const FormatPointer& formatter(Kind kind) {
    thread_local FormatPointer kept[std::size_t(Kind::count)];
    thread_local unsigned keptGeneration = ~0u;
    const unsigned generation = settingsGeneration.load();
    if (generation != keptGeneration) {
        for (auto& f : kept) f.reset();
        keptGeneration = generation;
    }
    auto& slot = kept[std::size_t(kind)];
    if (!slot) {
        switch (kind) {
        case Kind::time: slot = openFormat(UDAT_SHORT, UDAT_NONE); break;
        case Kind::date: slot = openFormat(UDAT_NONE, UDAT_MEDIUM); break;
        case Kind::dateTime: slot = openFormat(UDAT_SHORT, UDAT_MEDIUM); break;
        case Kind::day: slot = openFormat(UDAT_PATTERN, UDAT_PATTERN, u"G y-MM-dd"); break;
        case Kind::count: break;
        }
    }
    return slot;
}

} // namespace

void setDeviceDateSettings(std::optional<DeviceDateSettings> settings) {
    std::lock_guard lock(settingsMutex);
    pinnedSettings = std::move(settings);
    ++settingsGeneration;
}

std::string shortTimeText(std::chrono::system_clock::time_point time) { return format(formatter(Kind::time), time); }

std::string abbreviatedDateText(std::chrono::system_clock::time_point time) { return format(formatter(Kind::date), time); }

std::string abbreviatedDateTimeText(std::chrono::system_clock::time_point time) {
    return format(formatter(Kind::dateTime), time);
}

bool isSameCalendarDay(std::chrono::system_clock::time_point a, std::chrono::system_clock::time_point b) {
    const auto& day = formatter(Kind::day);
    return format(day, a) == format(day, b);
}

std::string formatEmailTime(const std::string& timestamp) {
    auto date = parseISO8601Date(timestamp);
    if (!date) return timestamp;
    if (isSameCalendarDay(*date, platform::mainLoop().wallNow())) return shortTimeText(*date);
    return abbreviatedDateText(*date);
}

} // namespace tundo
