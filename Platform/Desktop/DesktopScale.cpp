/*
 * Works out how many pixels a point takes on an X11 desktop from values the caller has already
 * fetched. Two parsers prepare those values: one scans resource text line by line, the other walks
 * a binary property through a bounds-checked reader. The last step weighs them against each other
 * and gives a single factor. No state is kept between calls, and input that does not parse gives
 * nullopt, so another source can take its place.
 */
#include "Platform/Desktop/DesktopScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tundo::platform::desktop {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<double> positiveNumber(std::string_view s) {
    s = trimmed(s);
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be the number: "96" passes, "96dpi" does not. from_chars also accepts
    // "inf" and "nan", which the finite test turns away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

std::optional<int> wholeNumber(std::string_view s) {
    s = trimmed(s);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Reads the property's fields in its own byte order, never past its end.
struct Reader {
    std::string_view bytes;
    bool bigEndian = false;
    std::size_t at = 0;
    bool ok = true;

    // A failure sticks: later reads give 0 and move nothing, so a caller may read several fields
    // and test `ok` once. `at` never passes the end, so the subtraction cannot wrap.
    std::uint32_t read(std::size_t width) {
        if (!ok || bytes.size() - at < width) {
            ok = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < width; ++i) {
            // Takes the most significant byte first: little-endian 05 00 is read as 00, then 05,
            // giving 5. The unsigned cast keeps bytes above 0x7F from being sign-extended.
            auto b = std::uint32_t(static_cast<unsigned char>(bytes[at + (bigEndian ? i : width - 1 - i)]));
            v = (v << 8) | b;
        }
        at += width;
        return v;
    }
    std::string_view take(std::size_t n) {
        if (!ok || bytes.size() - at < n) {
            ok = false;
            return {};
        }
        auto s = bytes.substr(at, n);
        at += n;
        return s;
    }
    // Skips to the next multiple of four: 3 bytes after a field of 5, none after one of 8.
    void pad(std::size_t n) { take((4 - n % 4) % 4); }
};

} // namespace

double desktopScale(const DesktopScaleSettings& settings) {
    double scale = 1;
    // "2" settles the scale here whatever the DPI; "1.5" and "0" fall through to the other
    // settings.
    if (auto fixed = settings.gdkScale ? wholeNumber(*settings.gdkScale) : std::nullopt; fixed && *fixed >= 1) {
        scale = *fixed;
    } else {
        if (settings.xsettingsWindowScale && *settings.xsettingsWindowScale >= 1) scale = *settings.xsettingsWindowScale;
        std::optional<double> dpi = settings.xsettingsDpi ? settings.xsettingsDpi : settings.resourceDpi;
        // The larger, not the product: window scale 2 with 192 DPI stays 2.
        if (dpi && std::isfinite(*dpi) && *dpi > 0) scale = std::max(scale, *dpi / 96);
    }
    // Quarter steps: a DPI a little off 96 (100, 101) is no reason to blur
    // every line by a fraction of a pixel.
    scale = std::round(scale * 4) / 4;
    return std::clamp(scale, minimumDesktopScale, maximumDesktopScale);
}

std::optional<double> xftDpiResource(std::string_view resources) {
    std::optional<double> found;
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = trimmed(resources.substr(0, end));
        // Without the npos case, `end + 1` would wrap to 0 and the last line would be read
        // forever.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        constexpr std::string_view name = "Xft.dpi";
        if (!line.starts_with(name)) continue;
        line = trimmed(line.substr(name.size()));
        // Also turns away longer names that merely begin with this one.
        if (!line.starts_with(':')) continue;
        // The last entry wins, as the resource manager's own lookup does.
        if (auto dpi = positiveNumber(line.substr(1))) found = dpi;
    }
    return found;
}

std::optional<XSettingsScale> parseXSettings(std::string_view property) {
    if (property.empty()) return std::nullopt;
    const char order = property[0];
    if (order != 0 && order != 1) return std::nullopt;
    Reader in{property, order == 1};
    in.take(4);
    in.read(4);  // serial
    const std::uint32_t count = in.read(4);
    XSettingsScale found;
    // Testing `ok` ends the loop where the data does, however large the count claims to be.
    for (std::uint32_t i = 0; in.ok && i < count; ++i) {
        const std::uint32_t type = in.read(1);
        in.take(1);
        const std::uint32_t nameLength = in.read(2);
        const std::string_view name = in.take(nameLength);
        in.pad(nameLength);
        in.read(4);  // last change
        switch (type) {
        case 0: {
            // The DPI comes in 1024ths: 147456 is 144.
            const auto value = std::int32_t(in.read(4));
            if (!in.ok) break;
            // -1: the desktop's default, as if unset.
            if (name == "Xft/DPI" && value > 0) found.dpi = double(value) / 1024;
            if (name == "Gdk/WindowScalingFactor" && value > 0) found.windowScale = value;
            break;
        }
        case 1: {
            const std::uint32_t length = in.read(4);
            in.take(length);
            in.pad(length);
            break;
        }
        case 2: in.take(8); break;
        // An unknown type has no known length, so the next entry could not be found.
        default: return std::nullopt;
        }
    }
    if (!in.ok) return std::nullopt;
    return found;
}

} // namespace tundo::platform::desktop
