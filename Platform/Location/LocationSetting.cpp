/*
 * Reads and writes the person's location choice in the user defaults, and converts coordinates
 * between typed text and numbers. The source and the place are stored under separate keys, so
 * switching to the desktop service keeps the fixed place for later. A stored place counts as the
 * chosen position only while the source says "fixed" and its JSON still parses.
 */
#include "Platform/Location/LocationSetting.h"

#include "Platform/Preferences/UserDefaults.h"

#include <boost/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace tundo::platform {

namespace {

std::optional<double> coordinateNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    // std::from_chars accepts a leading minus but no plus, so "+45.5" has to lose its sign first.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text such as "45.5N"; the finite check refuses "inf" and
    // "nan", which from_chars would parse.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

// An unset key also differs from "fixed", which makes the desktop service the default.
bool LocationSetting::usesDesktopService() { return UserDefaults::standard().string(sourceKey) != "fixed"; }

std::optional<FixedPlace> LocationSetting::fixedPlace() {
    auto json = UserDefaults::standard().string(placeKey);
    if (!json) return std::nullopt;
    auto position = ConfiguredLocation::parse(*json);
    if (!position) return std::nullopt;
    FixedPlace place{position->coordinate, {}};
    // The position parser yields no name, so the text is parsed again for it; a missing or
    // non-string name leaves it empty and the place still counts.
    boost::system::error_code error;
    auto value = boost::json::parse(*json, error);
    if (!error && value.is_object())
        if (auto* name = value.as_object().if_contains("name"); name && name->is_string()) place.name = name->as_string().c_str();
    return place;
}

std::optional<ConfiguredPosition> LocationSetting::chosenPosition() {
    if (usesDesktopService()) return std::nullopt;
    auto place = fixedPlace();
    if (!place) return std::nullopt;
    return ConfiguredPosition{place->coordinate, 0};
}

void LocationSetting::useDesktopService(bool on) { UserDefaults::standard().setString(sourceKey, on ? "desktop" : "fixed"); }

void LocationSetting::setFixedPlace(const FixedPlace& place) {
    boost::json::object object{{"latitude", place.coordinate.latitude}, {"longitude", place.coordinate.longitude}};
    if (!place.name.empty()) object["name"] = place.name;
    UserDefaults::standard().setString(placeKey, boost::json::serialize(object));
}

std::optional<LocationCoordinate> LocationSetting::parseCoordinates(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end to flush the last part. In "45.5, -73.5" the comma closes "45.5",
    // the space right after it adds nothing because i equals start, and the end closes "-73.5".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',' || text[i] == ';' || text[i] == ' ') {
            if (i > start) parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() != 2) return std::nullopt;
    auto latitude = coordinateNumber(parts[0]);
    auto longitude = coordinateNumber(parts[1]);
    if (!latitude || !longitude || std::abs(*latitude) > 90 || std::abs(*longitude) > 180) return std::nullopt;
    return LocationCoordinate{*latitude, *longitude};
}

std::string LocationSetting::formatCoordinates(LocationCoordinate c) {
    char text[64];
    std::snprintf(text, sizeof text, "%.5f, %.5f", c.latitude, c.longitude);
    return text;
}

} // namespace tundo::platform
