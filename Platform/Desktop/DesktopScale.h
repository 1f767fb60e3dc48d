#pragma once

// How many pixels a point takes on an X11 desktop, from what the desktop
// says: $GDK_SCALE, the XSETTINGS manager's "Xft/DPI" and
// "Gdk/WindowScalingFactor", or the "Xft.dpi" X resource. (On Wayland the
// compositor gives the window in points and SDL reports the pixels.)

#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform::desktop {

struct DesktopScaleSettings {
    std::optional<std::string> gdkScale;      // $GDK_SCALE as set
    std::optional<double> xsettingsDpi;       // "Xft/DPI", in dots per inch
    std::optional<int> xsettingsWindowScale;  // "Gdk/WindowScalingFactor"
    std::optional<double> resourceDpi;        // "Xft.dpi" of RESOURCE_MANAGER
};

// The screens are drawn for at least one pixel a point, and no desktop asks
// for more than four.
inline constexpr double minimumDesktopScale = 1;
inline constexpr double maximumDesktopScale = 4;

// $GDK_SCALE where it is a whole number (as GTK takes it, it fixes the
// scale), else the larger of the XSETTINGS window scale and the DPI over 96
// (XSETTINGS' DPI before the resource's), in quarter steps, within the
// bounds above; 1 when the desktop says nothing.
double desktopScale(const DesktopScaleSettings& settings);

// "Xft.dpi" in a resource database's text (RESOURCE_MANAGER), when it is
// there and a positive number.
std::optional<double> xftDpiResource(std::string_view resources);

// The scale entries of an XSETTINGS manager's "_XSETTINGS_SETTINGS"
// property (either byte order); nothing for a truncated or malformed one.
struct XSettingsScale {
    std::optional<double> dpi;
    std::optional<int> windowScale;
};
std::optional<XSettingsScale> parseXSettings(std::string_view property);

} // namespace tundo::platform::desktop
