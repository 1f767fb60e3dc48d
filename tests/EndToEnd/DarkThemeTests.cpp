// Each dark theme of the catalogue on Home, a form, a list, a sheet and a
// chat, laid out as the window lays them out: every text reads at 4.5:1 or
// more against what it is drawn on (3:1 for large text). Colours the theme's own palette gives
// are kept as the theme defines them, so a text in one of them is not held
// to it; a text in the platform's colours is. With TUNDO_E2E_ARTIFACTS set
// (and on a failure) each screen is kept as a picture, painted as the
// window paints it.

#include "tests/EndToEnd/Contrast.h"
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

constexpr ui::Size windowSize{390, 844};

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
        std::ostringstream out;
        bool failed = false;
        for (const contrast::Reading& l : contrast::lowContrast(list, windowSize, window)) {
            if (inPalette(palette, l.colour)) continue;
            failed = true;
            out << "  \"" << l.what << "\" " << l.colour.describe() << " on " << l.background.describe() << ": " << l.ratio << ":1\n";
        }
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
