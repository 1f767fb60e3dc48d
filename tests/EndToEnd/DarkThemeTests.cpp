// Each dark theme of the catalogue on Home, a form, a list, a sheet and a
// chat, laid out as the window lays them out: every text reads at 4.5:1 or
// more against what it is drawn on. Colours the theme's own palette gives
// are kept as the theme defines them, so a text in one of them is not held
// to it; a text in the platform's colours is. With TUNDO_E2E_ARTIFACTS set
// (and on a failure) each screen is kept as a picture, painted as the
// window paints it.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/ThemeManager.h"
#include "Tundo/Theme/TundoThemeRuntime.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;
namespace desktop = tundo::platform::desktop;
namespace ui = tundo::platform::ui;

namespace {

using ui::Color;
using ui::DrawCommand;
using ui::Point;
using ui::Rect;

constexpr ui::Size windowSize{390, 844};
constexpr double kMinimumContrast = 4.5;

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double luminance(const Color& c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
double contrast(const Color& a, const Color& b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
// `top` at `alpha` over an opaque `bottom`.
Color over(const Color& top, double alpha, const Color& bottom) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    return Color::rgb(top.r * alpha + bottom.r * (1 - alpha), top.g * alpha + bottom.g * (1 - alpha),
                      top.b * alpha + bottom.b * (1 - alpha));
}

bool insideShape(const DrawCommand& c, Point p) {
    const Rect& r = c.rect;
    if (!r.contains(p)) return false;
    auto inRounded = [&](double radius) {
        radius = std::min({radius, r.width / 2, r.height / 2});
        const double cx = std::clamp(p.x, r.x + radius, r.maxX() - radius), cy = std::clamp(p.y, r.y + radius, r.maxY() - radius);
        return std::hypot(p.x - cx, p.y - cy) <= radius;
    };
    switch (c.shape.kind) {
    case ui::ShapeKind::rectangle: return true;
    case ui::ShapeKind::roundedRectangle: return inRounded(c.shape.cornerRadius);
    case ui::ShapeKind::capsule: return inRounded(std::min(r.width, r.height) / 2);
    case ui::ShapeKind::circle: return std::hypot(p.x - r.midX(), p.y - r.midY()) <= std::min(r.width, r.height) / 2;
    case ui::ShapeKind::ellipse: {
        const double dx = (p.x - r.midX()) / (r.width / 2), dy = (p.y - r.midY()) / (r.height / 2);
        return dx * dx + dy * dy <= 1;
    }
    }
    return true;
}

// The colour of a style at `p` (a gradient's where `p` falls along it).
std::optional<Color> colourAt(const ui::ShapeStyle& style, const Rect& r, Point p) {
    if (auto* c = std::get_if<Color>(&style)) return *c;
    auto* g = std::get_if<ui::LinearGradient>(&style);
    if (!g || g->stops.empty()) return std::nullopt;
    const double sx = r.x + g->startPoint.x * r.width, sy = r.y + g->startPoint.y * r.height;
    const double ex = r.x + g->endPoint.x * r.width, ey = r.y + g->endPoint.y * r.height;
    const double length = (ex - sx) * (ex - sx) + (ey - sy) * (ey - sy);
    const double t = length > 0 ? std::clamp(((p.x - sx) * (ex - sx) + (p.y - sy) * (ey - sy)) / length, 0.0, 1.0) : 0;
    const ui::GradientStop* before = &g->stops.front();
    const ui::GradientStop* after = &g->stops.back();
    for (const auto& stop : g->stops) {
        if (stop.location <= t) before = &stop;
        if (stop.location >= t) {
            after = &stop;
            break;
        }
    }
    const double span = after->location - before->location;
    const double f = span > 0 ? (t - before->location) / span : 0;
    const Color& a = before->color;
    const Color& b = after->color;
    return Color::rgb(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
}

// Only emoji, whose glyphs are drawn in their own colours.
bool onlyEmoji(const std::string& text) {
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k) cp = (cp << 6) | (text[i + std::size_t(k)] & 0x3F);
        i += std::size_t(length);
        const bool joiner = cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
        const bool emoji = cp >= 0x1F000 || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B00 && cp <= 0x2BFF);
        if (!joiner && !emoji) return false;
        any = any || emoji;
    }
    return any;
}

struct LowContrast {
    std::string text;
    Color colour;
    Color background;
    double ratio;
};

// Every text in view whose colour, as drawn over what lies beneath its
// middle (the fills before it, within their clips, over the window's
// background), reads below the minimum; unless `kept` says its colour is one
// to keep, it lies on a picture (whose colours are its own), it is dimmed as
// a control that can't act is, or something opaque drawn later covers it
// (a sheet over the screen).
std::vector<LowContrast> lowContrastTexts(const std::vector<DrawCommand>& list, Color window,
                                          const std::function<bool(const Color&)>& kept) {
    struct Painted {
        const DrawCommand* command;
        Rect clip;
    };
    std::vector<Painted> beneath;
    std::vector<Rect> clips{{0, 0, windowSize.width, windowSize.height}};
    std::vector<std::pair<LowContrast, Point>> found;
    for (const DrawCommand& c : list) {
        switch (c.kind) {
        case DrawCommand::Kind::pushClip: clips.push_back(clips.back().intersection(c.rect)); continue;
        case DrawCommand::Kind::popClip:
            if (clips.size() > 1) clips.pop_back();
            continue;
        case DrawCommand::Kind::fill:
        case DrawCommand::Kind::image: {
            beneath.push_back({&c, clips.back()});
            const auto fill = colourAt(c.style, c.rect, {c.rect.midX(), c.rect.midY()});
            const bool opaque = c.kind == DrawCommand::Kind::image ? c.imageKind != DrawCommand::ImageKind::systemSymbol
                                                                   : fill && fill->a * c.opacity >= 0.9;
            if (opaque)
                std::erase_if(found, [&](const auto& f) { return clips.back().contains(f.second) && insideShape(c, f.second); });
            continue;
        }
        case DrawCommand::Kind::stroke: continue;
        case DrawCommand::Kind::text: break;
        }
        if (c.text.empty() || c.opacity < 0.5 || onlyEmoji(c.text)) continue;
        const Point p{c.rect.midX(), c.rect.midY()};
        if (!clips.back().contains(p)) continue;
        const auto colour = colourAt(c.style, c.rect, p);
        if (!colour || kept(*colour)) continue;
        Color background = window;
        bool onPicture = false;
        for (const Painted& b : beneath) {
            if (!b.clip.contains(p) || !insideShape(*b.command, p)) continue;
            if (b.command->kind == DrawCommand::Kind::image) {
                onPicture = onPicture || b.command->imageKind != DrawCommand::ImageKind::systemSymbol;
                continue;
            }
            const auto fill = colourAt(b.command->style, b.command->rect, p);
            if (!fill) continue;
            const double alpha = fill->a * b.command->opacity;
            if (alpha >= 1) onPicture = false;
            background = over(*fill, alpha, background);
        }
        if (onPicture) continue;
        const Color shown = over(*colour, colour->a * c.opacity, background);
        const double ratio = contrast(shown, background);
        if (ratio < kMinimumContrast) found.push_back({{c.text, *colour, background, ratio}, p});
    }
    std::vector<LowContrast> shown;
    for (auto& f : found) shown.push_back(std::move(f.first));
    return shown;
}

// A colour the screen took from the palette (at any opacity over it); a
// platform colour never is, even where it looks like one.
bool inPalette(const TundoThemePalette& p, const Color& c) {
    if (c.role != ui::ColorRole::fixed) return false;
    for (const Color& own : {p.primary, p.secondary, p.accent, p.bg, p.surface, p.surface2, p.text, p.muted, p.success, p.warn,
                             p.danger, p.link, p.onPrimary, p.onSecondary, p.onDanger})
        if (std::abs(own.r - c.r) < 0.002 && std::abs(own.g - c.g) < 0.002 && std::abs(own.b - c.b) < 0.002) return true;
    return false;
}

std::vector<std::string> darkThemes() {
    std::vector<std::string> keys;
    for (const TundoThemePalette& p : ThemeCatalog::all())
        if (p.isDark) keys.push_back(p.key);
    return keys;
}

class DarkThemes : public Journey, public ::testing::WithParamInterface<std::string> {
protected:
    std::shared_ptr<desktop::PangoTextMeasurer> text = std::make_shared<desktop::PangoTextMeasurer>();

    void TearDown() override {
        app.objects.themeManager->apply(std::string(ThemeCatalog::defaultKey));
        Journey::TearDown();
    }

    void check(const std::string& screen) {
        ui.waitUntilIdle();
        const auto list = ui.drawList();
        const Color window = ui.host().backgroundColor();
        const TundoThemePalette& palette = TundoThemeRuntime::current();
        const auto low = lowContrastTexts(list, window, [&](const Color& c) { return inPalette(palette, c); });
        std::ostringstream out;
        for (const LowContrast& l : low)
            out << "  \"" << l.text << "\" " << l.colour.describe() << " on " << l.background.describe() << ": " << l.ratio << ":1\n";
        const bool failed = !low.empty();
        EXPECT_FALSE(failed) << GetParam() << " " << screen << ":\n" << out.str();
        if (failed || std::getenv("TUNDO_E2E_ARTIFACTS")) keep(screen, list, window);
    }

    void keep(const std::string& screen, const std::vector<DrawCommand>& list, Color window) {
        const char* dir = std::getenv("TUNDO_E2E_ARTIFACTS");
        const std::filesystem::path folder = dir && *dir ? dir : std::filesystem::current_path() / "e2e-artifacts";
        std::filesystem::create_directories(folder);
        desktop::Renderer renderer(text);
        desktop::Canvas canvas(int(windowSize.width), int(windowSize.height));
        renderer.paint(list, canvas, 1, window);
        const auto path = folder / ("dark-" + GetParam() + "-" + screen + ".png");
        canvas.writePng(path.string());
        RecordProperty("screenshot-" + screen, path.string());
    }
};

TEST_P(DarkThemes, EveryTextReadsOnHomeAFormAListASheetAndAChat) {
    app.objects.themeManager->apply(GetParam());
    ui.host().setTextMeasurer(text);
    ui.setViewport(windowSize);
    logInToHome("paula@tundo.test", "poster-pass-1");
    check("home");

    open(Route::editProfile());
    waitFor(routeShown("editProfile"));
    check("form");

    open(Route::conversations());
    waitFor(routeShown("conversations"));
    waitFor(withText("Hector H."));
    check("list");

    ui.tap(bell());
    waitFor(withKey("common.done").inTopLayer());
    check("sheet");
    ui.dismissSheet();

    open(Route::chat("conv_s_leaves"));  // read by both: opening it changes nothing
    waitFor(withKey("chat.message_placeholder"));
    check("chat");
}

INSTANTIATE_TEST_SUITE_P(Catalogue, DarkThemes, ::testing::ValuesIn(darkThemes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
