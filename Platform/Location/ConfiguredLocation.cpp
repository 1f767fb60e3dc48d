/*
 * Answers where the device is and how far apart two coordinates are. An installed source takes
 * precedence: current() returns its answer as it is, even when that is none, and reads the
 * settings through parse() only when no source is set.
 */
#include "Platform/Location/ConfiguredLocation.h"

#include "Platform/Config/InfoDictionary.h"

#include <boost/json.hpp>

#include <cmath>
#include <mutex>

namespace tundo::platform {

namespace {

std::mutex sourceMutex;
ConfiguredLocation::Source& installedSource() {
    static ConfiguredLocation::Source source;
    return source;
}

// Integers count as numbers, so 52 gives 52.0, while the string "52" gives nothing.
std::optional<double> number(const boost::json::object& object, std::string_view name) {
    auto* value = object.if_contains(name);
    if (!value || !value->is_number()) return std::nullopt;
    double d = value->to_number<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

} // namespace

std::optional<ConfiguredPosition> ConfiguredLocation::parse(std::string_view json) {
    boost::system::error_code error;
    auto value = boost::json::parse(json, error);
    if (error || !value.is_object()) return std::nullopt;
    const auto& object = value.as_object();
    auto latitude = number(object, "latitude");
    auto longitude = number(object, "longitude");
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) return std::nullopt;
    ConfiguredPosition position;
    position.coordinate = {*latitude, *longitude};
    // A missing accuracy leaves 0, but one that is present and negative or no number refuses the
    // whole position.
    if (object.contains("accuracy")) {
        auto accuracy = number(object, "accuracy");
        if (!accuracy || *accuracy < 0) return std::nullopt;
        position.accuracy = *accuracy;
    }
    return position;
}

std::optional<ConfiguredPosition> ConfiguredLocation::current() {
    // The source is copied under the lock and called outside it, so a slow one blocks nobody and
    // one that calls setSource() does not deadlock.
    Source source;
    {
        std::lock_guard lock(sourceMutex);
        source = installedSource();
    }
    if (source) return source();
    auto json = InfoDictionary::load().json(key);
    if (!json) return std::nullopt;
    return parse(*json);
}

void ConfiguredLocation::setSource(Source source) {
    std::lock_guard lock(sourceMutex);
    installedSource() = std::move(source);
}

double ConfiguredLocation::distance(LocationCoordinate a, LocationCoordinate b) {
    constexpr double earthRadius = 6371000.0;
    constexpr double radians = M_PI / 180.0;
    double dLat = (b.latitude - a.latitude) * radians;
    double dLon = (b.longitude - a.longitude) * radians;
    double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(a.latitude * radians) * std::cos(b.latitude * radians) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift h just above 1 for opposite points, where asin would give NaN. One degree
    // of latitude comes to about 111195 metres.
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

} // namespace tundo::platform
