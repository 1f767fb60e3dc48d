// A frame repainted where its draw list changed has the pixels of the same
// list painted whole: each kind of change below, at one and two pixels a
// point, and only the changed part is painted anew (a scroll moves the
// pixels it can and paints the band that comes into view).

#include "Offscreen.h"

#include "Platform/Desktop/FramePainter.h"
#include "Platform/UI/HostInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

namespace {

constexpr Size kScreen{240, 320};

struct Look {
    std::string title = "Saturday, the fence";
    double sheet = 200;  // how far down the card sits
    bool rounded = false;  // the list in a card with round corners
    bool onCard = false;   // the title and list on a card of round corners as wide as the list (a sheet)
    bool overScreen = false;  // the title and list on an opaque fill over another screen's texts
    int markedA = -1, markedB = -1;  // rows whose dot is red
    bool badges = false;  // rows 1 and 5 with a badge cut to its capsule
};

// A titled list of cards in a scroll view, under a card that slides
// over it with a shadow.
View screen(const Look& look) {
    std::vector<View> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(HStack({Circle()
                                   .fill(i == look.markedA || i == look.markedB ? Color::rgb(0.9, 0.2, 0.1) : Color::rgb(0.2, 0.5, 0.9))
                                   .frame({.width = 24, .height = 24}),
                               Text("Row " + std::to_string(i) + " of the helpers near you").font(Font::callout).lineLimit(2),
                               when(look.badges && (i == 1 || i == 5),
                                    [] {
                                        return Text("New")
                                            .font(Font::caption)
                                            .padding(4)
                                            .background(Color::rgb(1, 0.85, 0.2), Capsule())
                                            .clipShape(Capsule());
                                    })})
                           .padding(8)
                           .background(Color::rgb(0.95, 0.95, 0.9), RoundedRectangle(10)));
    View content = VStack({.spacing = 0}, {Text(look.title).font(Font::headline).padding(10),
                                           look.rounded ? ScrollView(VStack({.spacing = 6}, std::move(rows)))
                                                                  .accessibilityIdentifier("list")
                                                                  .clipShape(RoundedRectangle(24))
                                                                  .padding(12)
                                                                  .background(Color::rgb(0.9, 0.92, 1), RoundedRectangle(30))
                                                            : ScrollView(VStack({.spacing = 6}, std::move(rows))).accessibilityIdentifier("list")});
    if (look.onCard)
        content = std::move(content).padding(Edges::bottom, 24).background(Color::rgb(0.97, 0.97, 1), RoundedRectangle(16));
    std::vector<View> beneath;
    if (look.overScreen) {
        content = std::move(content).background(Color::rgb(0.97, 0.97, 1));
        std::vector<View> lines;
        for (int i = 0; i < 12; ++i) lines.push_back(Text("A line of the screen beneath, " + std::to_string(i)));
        beneath.push_back(VStack(std::move(lines)));
    }
    return ZStack({ZStack(std::move(beneath)), std::move(content),
                   VStack({Text("A card").font(Font::title3), Text("that slides")})
                       .padding(16)
                       .background(Color::white, RoundedRectangle(16))
                       .shadow({.color = Color::black.opacity(0.3), .radius = 6, .x = 0, .y = 3})
                       .offset(0, look.sheet)});
}

} // namespace

TEST(FramePainter, APartialRepaintHasThePixelsOfAWholeOne) {
    struct Change {
        const char* name;
        std::function<void(ViewHost&, Look&)> apply;
        double mostPainted;  // share of the canvas painted anew at most
        double scrolledFirst = 0;
        bool moves = false;  // the pixels of the list are moved, not painted
        bool rounded = false;
        bool onCard = false;
        bool overScreen = false;
    };
    auto scroll = [](double dy) { return [dy](ViewHost& h, Look&) { HostInput(h).scrollAt({120, 90}, 0, dy); }; };
    const Change changes[] = {
        {"nothing changed", [](ViewHost&, Look&) {}, 0},
        {"a text changed", [](ViewHost&, Look& l) { l.title = "Sunday, the gate"; }, 0.2},
        {"a scroll down", scroll(40), 0.45, 0, true},
        {"a scroll up", scroll(-40), 0.45, 120, true},
        {"a scroll by a fraction of a pixel", scroll(40.25), 1, 0, false},
        {"a scroll within round corners", scroll(40), 0.55, 0, true, true},
        {"a scroll on a card with round corners", scroll(40), 0.45, 0, true, false, true},
        {"a scroll on a fill over another screen", scroll(40), 0.45, 0, true, false, false, true},
        {"a card sliding", [](ViewHost&, Look& l) { l.sheet = 150; }, 0.6},
        // Only where they are: not what lies between them.
        {"two dots far apart changed", [](ViewHost&, Look& l) { l.markedA = 0, l.markedB = 5; }, 0.05},
        {"two rows far apart gained a badge", [](ViewHost&, Look& l) { l.badges = true; }, 0.3},
    };
    for (double scale : {1.0, 2.0})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + " at " + std::to_string(int(scale)) + "x");
            VirtualRuntime runtime;
            Look look;
            look.rounded = change.rounded;
            look.onCard = change.onCard;
            look.overScreen = change.overScreen;
            ViewHost host(screen(look), kScreen);
            host.setTextMeasurer(sharedMeasurer());
            host.render();
            if (change.scrolledFirst) {
                scroll(change.scrolledFirst)(host, look);
                host.render();
            }
            Renderer renderer(sharedMeasurer(), std::filesystem::path());
            FramePainter painter(renderer);
            const int w = int(kScreen.width * scale), h = int(kScreen.height * scale);
            const auto& first = painter.paint(host.drawList(), w, h, scale);
            ASSERT_EQ(first.size(), 1u);
            EXPECT_EQ(first[0], (PixelRect{0, 0, w, h})) << "the first frame is painted whole";

            change.apply(host, look);
            host.setRoot(screen(look));
            host.render();
            runtime.runUntilIdle();
            if (host.needsRender()) host.render();
            const auto commands = host.drawList();
            const auto& damage = painter.paint(commands, w, h, scale);
            for (const PixelRect& r : damage) EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h);
            EXPECT_LE(painter.lastStats().paintedPixels, change.mostPainted * w * h);
            EXPECT_EQ(painter.lastStats().movedPixels > 0, change.moves);

            auto whole = paintCommands(commands, kScreen, scale);
            EXPECT_EQ(differingPixels(*painter.canvas(), *whole), 0u);
        }
}

// The pictures a draw list points at live in its views, which a rebuild may
// free before the next frame: the next frame's are compared with the
// painter's own copies of the last ones.
TEST(FramePainter, APictureIsComparedWithTheLastFramesOnceItsViewWent) {
    Renderer renderer(sharedMeasurer(), std::filesystem::path());
    FramePainter painter(renderer);
    auto frame = [](const Bitmap& picture) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::image;
        c.imageKind = DrawCommand::ImageKind::bitmap;
        c.rect = {20, 20, 40, 40};
        c.bitmap = &picture;
        return std::vector<DrawCommand>{c};
    };
    auto bytes = [](std::vector<std::uint8_t> b) { return std::make_shared<const std::vector<std::uint8_t>>(std::move(b)); };
    auto first = std::make_unique<Bitmap>(Bitmap{40, 40, 1, bytes({1, 2, 3}), ""});
    painter.paint(frame(*first), 240, 320, 1);
    first.reset();
    const Bitmap same{40, 40, 1, bytes({1, 2, 3}), ""};
    EXPECT_TRUE(painter.paint(frame(same), 240, 320, 1).empty()) << "the same picture, held by a new view";
    const Bitmap other{40, 40, 1, bytes({4}), ""};
    EXPECT_FALSE(painter.paint(frame(other), 240, 320, 1).empty());
}

// A text in a frame shorter than its one line draws the whole line, below
// the frame too: when it changes, its old line is cleared there as well.
TEST(FramePainter, ATextTallerThanItsFrameIsRepaintedWhole) {
    Renderer renderer(sharedMeasurer(), std::filesystem::path());
    FramePainter painter(renderer);
    auto text = [](const std::string& s) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::text;
        c.text = s;
        c.font = Font::largeTitle;
        c.rect = {10, 10, 200, 4};
        c.style = Color::black;
        return std::vector<DrawCommand>{c};
    };
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const int w = int(kScreen.width * scale), h = int(kScreen.height * scale);
        painter.repaintAll();
        painter.paint(text("Hg Hg Hg"), w, h, scale);
        painter.paint(text("ooo"), w, h, scale);
        auto whole = paintCommands(text("ooo"), kScreen, scale);
        EXPECT_EQ(differingPixels(*painter.canvas(), *whole), 0u);
    }
}
