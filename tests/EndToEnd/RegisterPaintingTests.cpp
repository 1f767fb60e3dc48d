// The registration form scrolled, painted as the window paints it: the bar's
// title and the wordmark under it keep their band, with no row drawn over
// or under them.

#include "tests/EndToEnd/Journey.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/PangoTextMeasurer.h"
#include "Platform/Desktop/Renderer.h"
#include "Tundo/Components/BrandComponents.h"

#include <cmath>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui::testing;
namespace desktop = tundo::platform::desktop;
namespace ui = tundo::platform::ui;

namespace {

class RegisterPainting : public Journey {
protected:
    std::shared_ptr<desktop::PangoTextMeasurer> text = std::make_shared<desktop::PangoTextMeasurer>();
    desktop::Renderer renderer{text};

    std::unique_ptr<desktop::Canvas> paint(ui::Size size) {
        ui.waitUntilIdle();
        auto canvas = std::make_unique<desktop::Canvas>(int(size.width), int(size.height));
        renderer.paint(ui.drawList(), *canvas, 1, ui.host().backgroundColor());
        return canvas;
    }
};

TEST_F(RegisterPainting, TheTitleAndWordmarkKeepTheirBandOverTheScrolledForm) {
    for (const ui::Size size : {ui::Size{390, 844}, ui::Size{800, 600}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
        ui.host().setTextMeasurer(text);
        ui.resizeWindow(size);
        backToWelcome();
        ui.scrollTo(onTop(button("Create account")));
        ui.tap(onTop(button("Create account")));
        waitFor(withKey("profile.edit.first_name"));
        const auto atRest = paint(size);
        // The band: the bar with its title, then the wordmark and its rule.
        const ui::Rect wordmark = ui.find(withText(std::string(kBrandWordmarkText))).frame();
        const int band = int(std::floor(wordmark.maxY() + 10));
        ui.scroll(withKey("profile.edit.first_name"), 240);
        const auto scrolled = paint(size);
        ASSERT_LT(ui.find(withKey("profile.edit.first_name")).frame().y, band) << "the first row moved up into the band";
        int differing = 0;
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < int(size.width); ++x) differing += atRest->pixel(x, y) != scrolled->pixel(x, y);
        EXPECT_EQ(differing, 0) << "pixels of the band changed as the form scrolled";
        ui.back();
    }
}

} // namespace
