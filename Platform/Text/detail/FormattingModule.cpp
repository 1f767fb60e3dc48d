// tundo-formatting.so: numbers, currencies, dates, calendars and plural
// rules through ICU's formatting half (FormattingLibrary.h), for the program
// to load with the first one it formats.

#include "Platform/Text/detail/FormattingLibrary.h"

#include <unicode/calendar.h>
#include <unicode/currunit.h>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/plurrule.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

namespace tundo::platform {

namespace {

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// A UDate is a double of milliseconds. What is finer is cut toward zero: 1.9996 s gives 1999.
UDate toUDate(TimePoint when) {
    return double(std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count());
}

// An id ICU does not know gives its "unknown" zone, which behaves as GMT, and not null: a misspelt
// zone shows as GMT times, not as an error. The caller owns the result.
std::unique_ptr<icu::TimeZone> zoneNamed(const std::string& zone) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
}

icu::DateFormat::EStyle icuStyle(DateStyle style) {
    switch (style) {
    case DateStyle::none: return icu::DateFormat::kNone;
    case DateStyle::shortStyle: return icu::DateFormat::kShort;
    case DateStyle::medium: return icu::DateFormat::kMedium;
    case DateStyle::longStyle: return icu::DateFormat::kLong;
    case DateStyle::full: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

// Lists format a date in every row on each redraw, and making an ICU date
// format (with its time zone) costs far more than using one: one per shape,
// locale and zone, and thread, made on first use. `make` gives the format
// (null: none for that shape).
using DateFormatKey = std::tuple<int, std::string, std::string, std::string>;
// The key must hold everything `make` depends on, as a hit does not call it. Its number keeps the
// kinds apart: 0 for a pattern, -1 for a template, 1 and up for a pair of styles. Its strings are
// the pattern or template, the locale and the zone.
std::string formatCached(const DateFormatKey& key, TimePoint when, const std::function<icu::DateFormat*()>& make) {
    thread_local std::map<DateFormatKey, std::unique_ptr<icu::DateFormat>> formats;
    auto it = formats.find(key);
    if (it == formats.end()) {
        // Tested before adding, so a thread holds at most 65 formats; past that all are dropped
        // together, and those still in use are made again.
        if (formats.size() > 64) formats.clear();
        std::unique_ptr<icu::DateFormat> format(make());
        // The format takes over the zone, hence the release. Without this step it would show times
        // in ICU's default zone.
        if (format) format->adoptTimeZone(zoneNamed(std::get<3>(key)).release());
        // A null format is stored too, so a shape that cannot be made is not tried again on every
        // redraw.
        it = formats.emplace(key, std::move(format)).first;
    }
    if (!it->second) return {};
    icu::UnicodeString out;
    it->second->format(toUDate(when), out);
    return toUtf8(out);
}

// Rows ask for local days and dates on every redraw; a calendar (with its
// zone) costs far more to make than to set. One per zone and thread; every
// use sets its time or clears it first.
icu::Calendar* calendarIn(const std::string& timeZone) {
    // The map keeps ownership of what is returned: the pointer is for this thread, and holds only
    // until a later call clears the map. Two callers with the same zone get the same calendar, so
    // neither may count on the time it left there.
    thread_local std::map<std::string, std::unique_ptr<icu::Calendar>> calendars;
    auto it = calendars.find(timeZone);
    if (it == calendars.end()) {
        if (calendars.size() > 16) calendars.clear();
        UErrorCode status = U_ZERO_ERROR;
        // The fixed locale gives a Gregorian calendar whatever the user's language, so years and
        // months mean the same everywhere. The calendar takes over the zone. A failure is kept as
        // null.
        std::unique_ptr<icu::Calendar> calendar(
            icu::Calendar::createInstance(zoneNamed(timeZone).release(), icu::Locale("en_US_POSIX"), status));
        if (U_FAILURE(status)) calendar.reset();
        it = calendars.emplace(timeZone, std::move(calendar)).first;
    }
    return it->second.get();
}

// The word of a relative time's unit: the token in which two amounts of
// different units differ, without its dots ("m." -> "m").
std::pair<std::string, std::string> differingWords(const std::string& a, const std::string& b) {
    // Splits at each space and removes the dots: "5 mo. ago" gives "5", "mo", "ago". The bound is
    // <= so that the last word, or the one empty word of an empty text, is taken too.
    auto words = [](const std::string& s) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start <= s.size()) {
            std::size_t end = s.find(' ', start);
            if (end == std::string::npos) end = s.size();
            std::string w = s.substr(start, end - start);
            w.erase(std::remove(w.begin(), w.end(), '.'), w.end());
            out.push_back(std::move(w));
            start = end + 1;
        }
        return out;
    };
    const auto wa = words(a), wb = words(b);
    // The first place where the two differ decides: "5 mo. ago" and "5 min. ago" give "mo" and
    // "min". Texts alike over the length of the shorter give two empty words.
    for (std::size_t i = 0; i < std::min(wa.size(), wb.size()); ++i)
        if (wa[i] != wb[i]) return {wa[i], wb[i]};
    return {};
}

// Whether the locale's abbreviated months read as its minutes ("il y a 1 m."
// beside "il y a 1 min"): one unit's word is the other's beginning. Such
// months are written out in full.
bool monthsReadAsMinutes(const std::string& locale) {
    thread_local std::map<std::string, bool> known;
    if (auto found = known.find(locale); found != known.end()) return found->second;
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale(locale.c_str()), nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString months, minutes;
    // The same amount in both texts, so that the number does not differ and the first differing
    // word is the unit.
    formatter.formatNumeric(-5.0, UDAT_REL_UNIT_MONTH, months, status);
    formatter.formatNumeric(-5.0, UDAT_REL_UNIT_MINUTE, minutes, status);
    bool ambiguous = false;
    if (U_SUCCESS(status)) {
        const auto [month, minute] = differingWords(toUtf8(months), toUtf8(minutes));
        // "m" and "min" are ambiguous, as the second begins with the first; "mo" and "min" are
        // not. Empty words are ruled out first, because every text begins with the empty one.
        ambiguous = !month.empty() && !minute.empty() && (minute.starts_with(month) || month.starts_with(minute));
    }
    // A failure is remembered as "not ambiguous", which leaves the months abbreviated.
    return known[locale] = ambiguous;
}

std::string hostTimeZone() {
    // Detection reads the system's setting again, where ICU's default zone is a cached one, so a
    // zone changed while the program runs is seen.
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    if (zone) zone->getID(id);
    std::string known = toUtf8(id);
    return known.empty() ? "UTC" : known;
}

std::optional<std::string> numberText(double value, const NumberFormat& format, const std::string& locale) {
    // Infinities and NaN have no text here; the caller gets nullopt and chooses what to show.
    if (!std::isfinite(value)) return std::nullopt;
    using namespace icu::number;
    // Lists format the same few shapes on every redraw: one formatter per
    // shape and thread, made on first use.
    using Key = std::tuple<std::string, int, int, int, bool>;
    thread_local std::map<Key, LocalizedNumberFormatter> formatters;
    // Every setting used to build the formatter below must be in the key, or two formats that
    // differ only in that setting would share one formatter.
    Key key{locale, int(format.style), format.minFractionDigits, format.maxFractionDigits, format.grouping};
    auto it = formatters.find(key);
    if (it == formatters.end()) {
        if (formatters.size() > 64) formatters.clear();
        auto formatter = NumberFormatter::withLocale(icu::Locale(locale.c_str()))
                             .precision(Precision::minMaxFraction(format.minFractionDigits, format.maxFractionDigits))
                             .grouping(format.grouping ? UNUM_GROUPING_AUTO : UNUM_GROUPING_OFF);
        // Percentages come in as fractions: 0.256 is multiplied by 100 before rounding, so with no
        // fraction digits it reads as 26%. The fraction digits thus count in the percentage, not
        // in the value passed.
        if (format.style == NumberFormat::Style::percent)
            formatter = formatter.unit(icu::NoUnit::percent()).scale(Scale::powerOfTen(2));
        it = formatters.emplace(key, std::move(formatter)).first;
    }
    UErrorCode status = U_ZERO_ERROR;
    // The building calls above take no status, so a setting ICU refuses, such as a minimum of
    // fraction digits above the maximum, is reported only here.
    auto result = it->second.formatDouble(value, status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString text = result.toString(status);
    if (U_FAILURE(status)) return std::nullopt;
    return toUtf8(text);
}

std::optional<std::string> currencyText(double amount, std::string_view currencyCode, int fractionDigits,
                                          const std::string& locale) {
    // The length is in bytes, so "€" alone, three bytes in UTF-8, gets past this test; the letter
    // test below turns it down.
    if (!std::isfinite(amount) || currencyCode.size() != 3) return std::nullopt;
    // Four units for three letters: the zero left at the end terminates the code for ICU.
    char16_t code[4] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        char c = currencyCode[i];
        // Plain ASCII arithmetic, independent of the C locale: "eur" becomes "EUR".
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        code[i] = char16_t(c);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::CurrencyUnit unit(code, status);
    if (U_FAILURE(status)) return std::nullopt;
    using namespace icu::number;
    const int digits = fractionDigits < 0 ? 0 : fractionDigits;
    // The explicit precision replaces the currency's own number of decimals, so the caller decides
    // it. Halves go to the even neighbour: with no fraction digits 2.5 reads as 2 and 3.5 as 4.
    auto formatter = NumberFormatter::withLocale(icu::Locale(locale.c_str()))
                         .unit(unit)
                         .precision(Precision::fixedFraction(digits))
                         .roundingMode(UNUM_ROUND_HALFEVEN);
    auto result = formatter.formatDouble(amount, status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString text = result.toString(status);
    if (U_FAILURE(status)) return std::nullopt;
    return toUtf8(text);
}

std::string formatDatePattern(TimePoint when, std::string_view pattern, const std::string& locale, const std::string& timeZone) {
    // `make` runs, if at all, before formatCached returns and is not kept, so it may capture the
    // arguments by reference. The key gets its own copy of the pattern, since the view may not
    // outlive the call.
    return formatCached({0, std::string(pattern), locale, timeZone}, when, [&]() -> icu::DateFormat* {
        UErrorCode status = U_ZERO_ERROR;
        auto format = std::make_unique<icu::SimpleDateFormat>(
            icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), int32_t(pattern.size()))), icu::Locale(locale.c_str()), status);
        return U_FAILURE(status) ? nullptr : format.release();
    });
}

std::string formatDateStyles(TimePoint when, DateStyle date, DateStyle time, const std::string& locale,
                             const std::string& timeZone) {
    if (date == DateStyle::none && time == DateStyle::none) return {};
    // Packs both styles into one number: styles numbered 2 and 1 give 1 + 2 * 8 + 1 = 18. It is
    // unique while styles are numbered 0 to 7, and the 1 added keeps it clear of the patterns' 0.
    return formatCached({1 + int(date) * 8 + int(time), {}, locale, timeZone}, when, [&] {
        return icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), icu::Locale(locale.c_str()));
    });
}

std::string dateFromTemplate(TimePoint when, std::string_view skeleton, const std::string& locale,
                                   const std::string& timeZone) {
    // The key holds the skeleton and not the pattern found for it, so the costly generator is
    // needed only when the format is not cached yet.
    return formatCached({-1, std::string(skeleton), locale, timeZone}, when, [&]() -> icu::DateFormat* {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icu::Locale(locale.c_str()), status));
        if (U_FAILURE(status)) return nullptr;
        // A skeleton names the fields wanted, not their order: "MMMd" becomes "MMM d" for American
        // English and "d MMM" for British.
        icu::UnicodeString pattern = generator->getBestPattern(
            icu::UnicodeString::fromUTF8(icu::StringPiece(skeleton.data(), int32_t(skeleton.size()))), status);
        if (U_FAILURE(status)) return nullptr;
        auto format = std::make_unique<icu::SimpleDateFormat>(pattern, icu::Locale(locale.c_str()), status);
        return U_FAILURE(status) ? nullptr : format.release();
    });
}

// A feed formats a relative time in every row, and making the formatter
// costs several times its use: one per locale and style, and thread.
const icu::RelativeDateTimeFormatter* relativeFormatter(const std::string& locale,
                                                        UDateRelativeDateTimeFormatterStyle style) {
    thread_local std::map<std::pair<std::string, int>, std::unique_ptr<icu::RelativeDateTimeFormatter>> formatters;
    const std::pair<std::string, int> key{locale, int(style)};
    auto it = formatters.find(key);
    if (it == formatters.end()) {
        if (formatters.size() > 16) formatters.clear();
        UErrorCode status = U_ZERO_ERROR;
        auto made = std::make_unique<icu::RelativeDateTimeFormatter>(icu::Locale(locale.c_str()), nullptr, style,
                                                                     UDISPCTX_CAPITALIZATION_NONE, status);
        if (U_FAILURE(status)) made.reset();
        it = formatters.emplace(key, std::move(made)).first;
    }
    // The map keeps ownership, and a later call may clear it: use the pointer at once. Null means
    // that this locale and style could not be made.
    return it->second.get();
}

std::string relativeDateTime(TimePoint when, TimePoint now, const std::string& locale, const std::string& timeZone) {
    // This is the thread's shared calendar for the zone. It is set to `now` and then moved by the
    // loop, so nothing in between may use calendarIn's calendar for other work.
    auto calendar = calendarIn(timeZone);
    if (!calendar) return {};
    // A time less than a minute ahead is a clock running a little ahead of
    // ours (something just made), not the future.
    if (when > now && when - now < std::chrono::minutes(1)) when = now;
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(now), status);
    // Largest unit first, as the first count that is not zero is the one shown. For 90 minutes
    // ago, years down to days give 0, hours give -1 and the loop stops: the remaining 30 minutes
    // are dropped, not rounded.
    constexpr std::pair<UCalendarDateFields, URelativeDateTimeUnit> units[] = {
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},       {UCAL_MONTH, UDAT_REL_UNIT_MONTH},   {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK},
        {UCAL_DATE, UDAT_REL_UNIT_DAY},        {UCAL_HOUR_OF_DAY, UDAT_REL_UNIT_HOUR}, {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    };
    // fieldDifference moves the calendar on by the whole units it counts, so
    // each smaller unit measures only what is left.
    int32_t amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (auto [field, relativeUnit] : units) {
        // Counts from the calendar's time to `when`, so the past is negative and the future
        // positive. Months and years are those of the calendar, not fixed numbers of days.
        amount = calendar->fieldDifference(toUDate(when), field, status);
        if (U_FAILURE(status)) return {};
        if (amount != 0) {
            unit = relativeUnit;
            break;
        }
    }
    // Abbreviated units, but months that would read as minutes in full.
    const UDateRelativeDateTimeFormatterStyle style =
        unit == UDAT_REL_UNIT_MONTH && monthsReadAsMinutes(locale) ? UDAT_STYLE_LONG : UDAT_STYLE_SHORT;
    const icu::RelativeDateTimeFormatter* formatter = relativeFormatter(locale, style);
    if (!formatter) return {};
    // formatNumeric keeps the number: one day back reads "1 day ago" in English, where format
    // would say "yesterday".
    icu::UnicodeString out;
    // No whole second apart: the formatter's own word for the present ("now").
    if (amount == 0) formatter->format(0.0, UDAT_REL_UNIT_SECOND, out, status);
    else formatter->formatNumeric(double(amount), unit, out, status);
    if (U_FAILURE(status)) return {};
    return toUtf8(out);
}

int weekStart(const std::string& locale) {
    thread_local std::map<std::string, int> known;
    if (auto found = known.find(locale); found != known.end()) return found->second;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale(locale.c_str()), status));
    // ICU numbers weekdays from Sunday, 1, to Saturday, 7. Sunday also stands in when there is no
    // calendar or its answer is out of range.
    int first = U_SUCCESS(status) && calendar ? int(calendar->getFirstDayOfWeek(status)) : 1;
    if (U_FAILURE(status) || first < 1 || first > 7) first = 1;
    return known[locale] = first;
}

LocalDateFields fieldsOf(TimePoint when, const std::string& timeZone) {
    auto calendar = calendarIn(timeZone);
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(toUDate(when), status);
    auto get = [&](UCalendarDateFields field) { return int(calendar->get(field, status)); };
    // ICU counts months from 0, so January's 0 becomes 1; the weekday keeps ICU's numbers, with
    // Sunday as 1.
    return {get(UCAL_YEAR), get(UCAL_MONTH) + 1, get(UCAL_DATE), get(UCAL_HOUR_OF_DAY),
            get(UCAL_MINUTE), get(UCAL_SECOND), get(UCAL_DAY_OF_WEEK)};
}

TimePoint instantOf(int year, int month, int day, int hour, int minute, int second, const std::string& timeZone) {
    auto calendar = calendarIn(timeZone);
    UErrorCode status = U_ZERO_ERROR;
    // Removes what the last use left in the shared calendar. The set below does not touch the
    // milliseconds, so without this an old fraction of a second would end up in the result.
    calendar->clear();
    // Takes back the 1 that fieldsOf adds to the month. The calendar is lenient, as ICU's are by
    // default: 32 January is read as 1 February.
    calendar->set(year, month - 1, day, hour, minute, second);
    UDate millis = calendar->getTime(status);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::milliseconds(std::int64_t(millis))));
}

std::string pluralCategory(const std::string& language, double count) {
    thread_local std::map<std::string, std::unique_ptr<icu::PluralRules>> rules;
    auto it = rules.find(language);
    if (it == rules.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> made(icu::PluralRules::forLocale(icu::Locale(language.c_str()), status));
        // Kept as null, so a language without rules is looked up once per thread and answers
        // "other" from then on.
        if (U_FAILURE(status)) made.reset();
        it = rules.emplace(language, std::move(made)).first;
    }
    if (!it->second) return "other";
    // In English 1 gives "one", while 0 and 2 give "other".
    return toUtf8(it->second->select(count));
}

// The initialisers must follow the order of the struct's members. The table is constant and lives
// as long as the module is loaded, so its address can be handed out freely.
const detail::FormattingLibrary table{
    .layout = detail::FormattingLibrary::currentLayout,
    .hostTimeZone = &hostTimeZone,
    .formatNumber = &numberText,
    .formatCurrency = &currencyText,
    .formatDatePattern = &formatDatePattern,
    .formatDateStyles = &formatDateStyles,
    .formatDateFromTemplate = &dateFromTemplate,
    .formatRelativeDateTime = &relativeDateTime,
    .firstWeekday = &weekStart,
    .localDateFields = &fieldsOf,
    .localDateTime = &instantOf,
    .pluralCategory = &pluralCategory,
};

} // namespace

} // namespace tundo::platform

// C linkage keeps the name unmangled, so that it matches formattingLibraryEntry, and default
// visibility exports it even from a build that hides its symbols.
extern "C" __attribute__((visibility("default"))) const tundo::platform::detail::FormattingLibrary* tundo_formatting_library() {
    return &tundo::platform::table;
}
