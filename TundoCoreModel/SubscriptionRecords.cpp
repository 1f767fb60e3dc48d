#include "TundoCoreModel/SubscriptionRecords.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(SubscriptionTier, SubscriptionTiersEnvelope, SubscriptionDoc, SubscriptionStatusEnvelope,
                     SubscriptionUpgradeResponse, LiveStats, SubscriptionSchemaSection,
                     SubscriptionSchemaStatusSection, SubscriptionSchemaEnvelope)

namespace {

// The instants that four-digit years can write: 0001-01-01T00:00:00Z and
// 9999-12-31T23:59:59Z. Checked before any conversion, since a huge double
// cannot be turned into an integer.
constexpr std::int64_t firstSecond = -62135596800;
constexpr std::int64_t lastSecond = 253402300799;

std::optional<std::string> iso8601(std::int64_t seconds) {
    if (seconds < firstSecond || seconds > lastSecond) return std::nullopt;
    using namespace std::chrono;
    const sys_seconds instant{std::chrono::seconds{seconds}};
    const sys_days day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> time{instant - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return std::string(text);
}

}  // namespace

void LenientResumeInstant::decode(const coding::JsonValue& value, std::optional<std::string>& out) {
    using Type = coding::JsonValue::Type;
    out.reset();
    switch (value.type()) {
        case Type::integer: out = iso8601(value.getInt64()); return;
        case Type::number: {
            // Down to the whole second before it, never rounded up.
            const double seconds = std::floor(value.getDouble());
            if (seconds >= static_cast<double>(firstSecond) && seconds <= static_cast<double>(lastSecond))
                out = iso8601(static_cast<std::int64_t>(seconds));
            return;
        }
        case Type::string: out = std::string(value.getString()); return;
        default: return;  // missing, null, a flag, a container, or a whole number past 64 bits
    }
}

}  // namespace tundo
