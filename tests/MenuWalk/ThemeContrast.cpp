/*
 * Redraws the driver's screen in each chosen catalogue theme and sorts the faint readings found
 * there into kept pairs and problems. Each reading's colours are turned back into palette field
 * names and joined into a "text on ground" key, which decides the sorting by exact match against a
 * fixed set. The palette in force is shared runtime state and the viewport belongs to the driver,
 * so both are changed for the walk and put back after it. Each change needs a wait for idle before
 * anything is read from the screen.
 */
#include "tests/MenuWalk/ThemeContrast.h"

#include "tests/EndToEnd/Contrast.h"

#include "Platform/UI/detail/Kind.h"
#include "Platform/UI/detail/Tree.h"
#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Theme/TundoThemeRuntime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

namespace tundo::testing {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using ui::Color;
using ui::testing::ofKind;
using ui::testing::ViewKind;

namespace {

// The pairs of the palette's own colours that read below AA in some themes
// where a screen puts one on the other: kept as the theme defines
// them. "text on background", each a palette colour by its field's name (at
// its opacity), a translucent one over what shows through it.
const std::set<std::string>& listedPairs() {
    // The lookup compares whole strings, so an entry must be spelt just as paletteName and
    // paletteOwned build it: two decimals of opacity, none for an opaque colour, and the layers
    // from the topmost down.
    static const std::set<std::string> pairs{
        "accent on accent@0.15 over accent@0.12 over bg",
        "accent on accent@0.15 over surface",
        "accent on surface",
        "accent@0.75 on accent@0.11 over surface",
        "accent@0.75 on accent@0.12 over surface",
        "accent@0.75 on bg",
        "accent@0.75 on surface",
        "accent@0.75 on surface2",
        "danger on bg",
        "danger on danger@0.12 over surface",
        "danger on danger@0.15 over surface",
        "danger on surface",
        "danger on surface2",
        "muted on accent@0.12 over bg",
        "muted on bg",
        "muted on muted@0.04 over bg",
        "muted on surface",
        "muted on surface2",
        "muted on warn@0.12 over bg",
        "muted@0.75 on accent@0.12 over surface",
        "muted@0.75 on bg",
        "muted@0.75 on gradient(surface, primary@0.10) over surface2",
        "muted@0.75 on muted@0.11 over surface",
        "muted@0.75 on primary@0.18 over surface",
        "muted@0.75 on surface",
        "muted@0.75 on surface2",
        "onDanger on danger",
        "onPrimary on danger",
        "onPrimary on primary",
        "onSecondary on danger",
        "primary on accent@0.12 over bg",
        "primary on bg",
        "primary on primary@0.12 over surface",
        "primary on primary@0.15 over accent@0.04 over bg",
        "primary on primary@0.15 over accent@0.12 over surface",
        "primary on primary@0.15 over muted@0.04 over bg",
        "primary on primary@0.15 over surface",
        "primary on surface",
        "primary on surface2",
        "primary on warn@0.12 over bg",
        "primary@0.82 on surface2",
        "secondary on secondary@0.15 over surface",
        "secondary on surface",
        "secondary@0.70 on surface2",
        "success on success@0.15 over surface",
        "success on surface",
        "text on muted@0.15 over bg",
        "text on surface2",
        "text@0.70 on surface",
        "text@0.70 on surface2",
        "warn on surface",
        "warn on warn@0.15 over surface",
        "warn on warn@0.15 over warn@0.12 over bg",
    };
    return pairs;
}

std::string number(double v, const char* format = "%.2f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A colour of the palette (or its border) by its field's name, at its opacity.
std::optional<std::string> paletteName(const TundoThemePalette& p, const Color& c, double alpha) {
    // The order counts: where a theme gives two fields the same colour, the earlier name is
    // returned. If link equals primary, the text is called "primary", and a listed pair has to use
    // that name.
    const std::pair<const char*, Color> fields[] = {
        {"primary", p.primary}, {"secondary", p.secondary}, {"accent", p.accent}, {"bg", p.bg}, {"surface", p.surface},
        {"surface2", p.surface2}, {"text", p.text}, {"muted", p.muted}, {"success", p.success}, {"warn", p.warn},
        {"danger", p.danger}, {"link", p.link}, {"onPrimary", p.onPrimary}, {"onSecondary", p.onSecondary},
        {"onDanger", p.onDanger}, {"border", tundoBorder()}};
    for (const auto& [name, own] : fields) {
        // The tolerance is about half of one step of an 8-bit channel (1/255 is near 0.004), so it
        // takes up rounding but keeps neighbouring colours apart.
        if (std::abs(own.r - c.r) > 0.002 || std::abs(own.g - c.g) > 0.002 || std::abs(own.b - c.b) > 0.002) continue;
        // The opacity is taken relative to the field's own: a field defined at alpha 0.5 and drawn
        // at 0.25 is named with "@0.50".
        const double at = alpha / own.a;
        // The border counts only at its own opacity. As it is the last entry, a fainter or
        // stronger use of its colour ends up with no name.
        if (std::string(name) == "border" && std::abs(at - 1) > 0.01) continue;
        return std::string(name) + (at < 0.995 ? "@" + number(at) : "");
    }
    return std::nullopt;
}

// "muted@0.75 on primary@0.12 over surface" when a text in the palette's
// own colour lies on the palette's own colours and reads too faintly on
// them alone: a faint tint of the platform's over them (a bordered
// button's fill) is left out, where the text fails without it too.
std::optional<std::pair<std::string, std::string>> paletteOwned(const TundoThemePalette& p, const contrast::Reading& r) {
    // Only a fixed colour can come from the palette; one with a role of its own is left to be
    // reported.
    if (r.colour.role != ui::ColorRole::fixed) return std::nullopt;
    auto text = paletteName(p, r.colour, r.colour.a);
    if (!text) return std::nullopt;
    std::string ground;
    Color own;
    for (std::size_t i = 0; i < r.layers.size(); ++i) {
        const contrast::Layer& layer = r.layers[i];
        std::optional<std::string> name;
        if (layer.stops.empty()) {
            name = paletteName(p, layer.colour, layer.alpha);
        } else {
            // A gradient of the palette's own colours is the palette's.
            std::string stops;
            bool all = true;
            for (const Color& stop : layer.stops) {
                const auto stopName = paletteName(p, stop, stop.a);
                all = all && stopName;
                if (stopName) stops += (stops.empty() ? "" : ", ") + *stopName;
            }
            // One stop without a palette name leaves the whole gradient unnamed, and the pair is
            // then not the palette's.
            if (all) name = "gradient(" + stops + ")";
        }
        // A skipped tint goes into neither the name nor the composited colour, which is what lets
        // the ratio below be judged without it. Any other unnamed layer ends the search.
        if (!name && layer.colour.role != ui::ColorRole::fixed && layer.alpha <= 0.25) continue;
        if (!name) return std::nullopt;
        own = i == 0 ? layer.colour : contrast::over(layer.colour, layer.alpha, own);
        ground = *name + (ground.empty() ? "" : " over " + ground);
    }
    // The ratio is worked out again on the palette's layers alone. With 4.5 needed, a text
    // measured at 4.3 under a tint but reading 4.6 without it is not the theme's own fault, so it
    // stays a problem.
    if (ui::contrastRatio(contrast::over(r.colour, r.colour.a, own), own) >= r.needed) return std::nullopt;
    return std::pair{*text, ground};
}

// The controls whose edge must show: fields with a border, switches,
// segmented pickers, steppers, sliders and date fields.
std::vector<contrast::Control> controlsOf(ui::testing::ScreenDriver& driver) {
    std::vector<contrast::Control> controls;
    for (auto& e : driver.findAll(ofKind(ViewKind::textField) || ofKind(ViewKind::toggle) || ofKind(ViewKind::picker) ||
                                  ofKind(ViewKind::stepper) || ofKind(ViewKind::slider) || ofKind(ViewKind::datePicker))) {
        // Hidden and disabled controls are not held to the edge check.
        if (!e.isVisible() || !e.isEnabled()) continue;
        const ui::detail::Env& env = *e.record().env;
        if (e.kind() == ViewKind::textField && env.textFieldStyle != ui::TextFieldStyle::roundedBorder) continue;
        if (e.kind() == ViewKind::picker && env.pickerStyle != ui::PickerStyle::segmented) continue;
        if (e.kind() == ViewKind::toggle && env.toggleStyle == ui::ToggleStyle::button) continue;
        // A control without a label is named by its text, so that the report can still point to
        // it.
        const std::string name = e.label().empty() ? e.text() : e.label();
        controls.push_back({e.frame(), std::string(ui::detail::kindName(e.kind())) + " \"" + name + "\""});
    }
    return controls;
}

// Tall enough for all the screen's scrolling content to be in view.
ui::Size tallEnough(ui::testing::ScreenDriver& driver) {
    // The tallest single overflow is added to the viewport, not the sum of them. With a viewport
    // of 800 and content of 2000 in a frame of 700, the result is 800 + 1300 = 2100. Content
    // shorter than its frame gives a negative difference, which loses to the starting 0, and the
    // cap of 8000 bounds the canvas.
    const ui::Size size = driver.host().viewport();
    double more = 0;
    for (auto& e : driver.findAll(ofKind(ViewKind::scrollView) || ofKind(ViewKind::list) || ofKind(ViewKind::form))) {
        if (!e.isVisible()) continue;
        const ui::detail::Record& r = e.record();
        more = std::max(more, r.scrollContentSize.height - r.contentFrame.height);
    }
    return {size.width, std::min(size.height + more, 8000.0)};
}

} // namespace

ContrastCheck contrastInThemes(ui::testing::ScreenDriver& driver, const std::function<bool(std::size_t)>& inThemeAt) {
    ContrastCheck check;
    // Held by value, as the runtime's current palette is replaced again and again below.
    const TundoThemePalette before = TundoThemeRuntime::current();
    const ui::Size size = driver.host().viewport();
    // Measured once, at the original size and in the theme in force on entry; the same height then
    // serves each theme.
    const ui::Size tall = tallEnough(driver);
    driver.setViewport(tall);
    driver.waitUntilIdle(10s);
    for (std::size_t at = 0; at < ThemeCatalog::all().size(); ++at) {
        if (!inThemeAt(at)) continue;
        const TundoThemePalette& palette = ThemeCatalog::all()[at];
        // The screen built again from the root in the palette, its state kept.
        TundoThemeRuntime::setCurrent(palette);
        // Setting the palette comes first, then the rebuild, then the wait: the draw list and the
        // controls' frames read below must both belong to the new palette.
        driver.host().invalidate();
        driver.waitUntilIdle(10s);
        for (const contrast::Reading& r :
             contrast::lowContrast(driver.drawList(), tall, driver.host().backgroundColor(), controlsOf(driver))) {
            const auto owned = paletteOwned(palette, r);
            const std::string ratio = number(r.ratio) + ":1 (" + number(r.needed, "%.1f") + " needed)";
            if (owned && listedPairs().contains(owned->first + " on " + owned->second)) {
                check.kept.push_back(palette.key + " " + owned->first + " on " + owned->second + " " + ratio);
                continue;
            }
            std::string beneath;
            // The test comes before the decrement, so the unsigned index runs from the top layer
            // down to 0 and an empty list is passed over.
            for (std::size_t i = r.layers.size(); i-- > 0;)
                beneath += (beneath.empty() ? "" : " over ") + r.layers[i].colour.describe() +
                           (r.layers[i].alpha < 0.995 ? "@" + number(r.layers[i].alpha) : "");
            // A pair of the palette's own that is not listed is still a problem; it is added in
            // brackets in the very spelling the list is searched by.
            check.problems.push_back(palette.key + " " + (r.edge ? "edge of " + r.what : "\"" + r.what + "\"") + " " +
                                     r.colour.describe() + " on " + r.background.describe() + " (" + beneath + ") " + ratio +
                                     (owned ? " [palette: " + owned->first + " on " + owned->second + "]" : ""));
        }
    }
    // The palette and the size go back together, and the one wait after them settles both before
    // the caller uses the screen again.
    TundoThemeRuntime::setCurrent(before);
    driver.host().invalidate();
    driver.setViewport(size);
    driver.waitUntilIdle(10s);
    return check;
}

} // namespace tundo::testing
