// A frame painted in horizontal bands at once, on several threads, has the
// pixels of the same draw list painted on one: each kind of drawing below
// crosses the bands' edges, whole and in part, at one and two pixels a point.

#include "Offscreen.h"

#include "Platform/Desktop/PaintPool.h"
#include "Platform/Images/ImageCodec.h"
#include "tests/Platform/Images/TestPictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;
using namespace tundo::platform::desktop::testing;

// Named, not anonymous: the tests are compiled in batches of several files.
namespace banded_paint_screens {

constexpr Size kScreen{240, 320};

// The frame grows to the whole screen before the background is added, so the canvas is covered
// even where the rows are short.
View column(std::vector<View> rows) {
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4}, std::move(rows))
        .padding(6)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading})
        .background(Color::rgb(0.96, 0.96, 0.94));
}

// Gathers the kinds of text whose ink is hard to cut: wrapped and slanted lines, a strike, colour
// emoji, right-to-left words at the trailing edge, and a blurred shadow around spaced letters.
View texts() {
    return column({Text("Saturday, the fence").font(Font::largeTitle).bold(),
                   Text("A long paragraph about the garden gate that wraps over several lines of the card, cut at the third")
                       .font(Font::body)
                       .lineLimit(3),
                   Text("Leaning words").font(Font::title).italic().foregroundStyle(Color::rgb(0.2, 0.4, 0.8)),
                   Text("Was 40 €").font(Font::title2).strikethrough(true, Color::rgb(0.9, 0.1, 0.1)),
                   Text("🏡 Home and garden 🌷").font(Font::title2),
                   Text("שלום לכל השכנים").font(Font::title2).frame({.maxWidth = infinity, .alignment = Alignment::trailing}),
                   Text("Spaced out").font(Font::title3).tracking(3).shadow({.color = Color::black.opacity(0.4), .radius = 3, .x = 1, .y = 2})});
}

View symbols() {
    std::vector<View> rows;
    const char* names[] = {"star.fill", "checkmark.circle.fill", "xmark.circle", "bell", "heart.circle.fill", "no.such.symbol"};
    for (int i = 0; i < 6; ++i) {
        // The sides grow from 34 to 34 + 9 × 5 = 79 points. Together the rows are 339 points high
        // before spacing, more than the screen's 320, so the bottom edge cuts through them as
        // well.
        View s = SystemImage(names[i]).resizable().frame({.width = 34.0 + 9 * i, .height = 34.0 + 9 * i});
        // Odd rows take two colours, the second translucent; even rows take one, and only row 2 is
        // bold.
        if (i % 2) s = std::move(s).foregroundStyle(Color::rgb(0.1, 0.5, 0.2), Color::rgb(0.9, 0.8, 0.2).opacity(0.6));
        else s = std::move(s).foregroundStyle(Color::rgb(0.3, 0.2, 0.7)).fontWeight(i == 2 ? FontWeight::bold : FontWeight::regular);
        rows.push_back(HStack({std::move(s), Text(names[i]).font(Font::caption)}));
    }
    return column(std::move(rows));
}

View pictures() {
    // The pictures are static so that they are encoded once and the screens built for both scales
    // share the same bytes.
    static const Bitmap picture{40, 40, 1, std::make_shared<const std::vector<std::uint8_t>>(*encodePNG(tundo::testing::halves(40, 40))), "halves"};
    static const Bitmap sharp{80, 80, 2, std::make_shared<const std::vector<std::uint8_t>>(*encodePNG(tundo::testing::halves(80, 80))), "sharp"};
    // 40 pixels are stretched by 4.325 across and 2.425 down, so the source's pixels do not fall
    // on whole pixels of the canvas and any band that samples from a different origin would show.
    return column({BitmapImage(picture).resizable().frame({.width = 173, .height = 97}),
                   HStack({BitmapImage(sharp).resizable().frame({.width = 40, .height = 40}),
                           BitmapImage(picture).resizable().frame({.width = 90, .height = 120}).clipShape(RoundedRectangle(18)),
                           AssetImage("not-there").resizable().frame({.width = 50, .height = 70})}),
                   BitmapImage(picture).resizable().frame({.width = 200, .height = 61}).opacity(0.7)});
}

// The clip comes last, so it applies to the outline as well as to the fill and the text.
View chip(const std::string& label, double width) {
    return Text(label)
        .font(Font::footnote)
        .padding(6)
        .frame({.width = width})
        .background(Color::rgb(0.85, 0.92, 1), Capsule())
        .overlay(Capsule().stroke(Color::rgb(0.2, 0.4, 0.9), 1.5))
        .clipShape(Capsule());
}

// Capsule clips lie within rounded card clips, so a band has to apply both to the rows it paints.
// The radii run from 16 to 19 and the outlines from 0.5 to 3.5 points; the half-point padding puts
// edges between pixels at scale 1.
View strokes() {
    std::vector<View> cards;
    for (int i = 0; i < 4; ++i)
        cards.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                               {Text("Card " + std::to_string(i)).font(Font::headline),
                                HStack({chip("Plumbing", 70 + 3 * i), chip("Garden", 61.5), chip("Moving", 57)})})
                            .padding(10.5)
                            .background(Color::white, RoundedRectangle(16 + i))
                            .overlay(RoundedRectangle(16 + i).stroke(Color::black.opacity(0.3), 0.5 + i))
                            .clipShape(RoundedRectangle(16 + i)));
    return column(std::move(cards));
}

// A shadow reaches past the shape that casts it, so a band may have to paint the shadow of a card
// that lies in another band. The radii grow from 6 to 15 points and the offsets from 2 to 5, and
// the chip's own small shadow is added outside its clip.
View shadows() {
    std::vector<View> cards;
    for (int i = 0; i < 4; ++i)
        cards.push_back(VStack({.alignment = HorizontalAlignment::leading},
                               {Text("Helper " + std::to_string(i)).font(Font::title3), chip("Nearby", 64).shadow({.color = Color::black.opacity(0.3), .radius = 2, .x = 0, .y = 1})})
                            .padding(12)
                            .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                            .background(Color::white, RoundedRectangle(14))
                            .shadow({.color = Color::black.opacity(0.35), .radius = 6.0 + 3 * i, .x = 0, .y = 2.0 + i}));
    return column(std::move(cards)).padding(8);
}

// The five panels are 110 points high and 47.3 apart, so each covers 62.7 points of the one before
// it, and the last ends at 4 × 47.3 + 110 = 299.2, still within the screen. With translucent
// layers the result depends on the order of painting, which each band has to keep.
View translucency() {
    std::vector<View> layers;
    for (int i = 0; i < 5; ++i)
        layers.push_back(RoundedRectangle(20)
                             .fill(Color::rgb(0.2 * i, 0.3, 1 - 0.2 * i).opacity(0.45))
                             .frame({.width = 150, .height = 110})
                             .offset(15.0 * i, 47.3 * i));
    // The stack is painted from back to front: the text, then the panels, then the sheet, whose
    // material is itself faded as a group with its title.
    return ZStack({column({Text("Beneath the glass, in lines that show through").font(Font::title).lineLimit(4),
                           Text("🌻 faded").font(Font::largeTitle).opacity(0.5)}),
                   ZStack(std::move(layers)).frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading}),
                   VStack({Text("A frosted sheet").font(Font::headline)})
                       .padding(20)
                       .background(ShapeStyle(Material::thin), RoundedRectangle(24))
                       .opacity(0.8)
                       .offset(30, 40)});
}

} // namespace banded_paint_screens

// For each scale, screen, region and number of bands, a banded repaint is compared pixel by pixel
// with the same repaint in one band.
TEST(BandedPaint, EachBandHasThePixelsOfOnePaintOfAllOfIt) {
    const struct {
        const char* name;
        std::function<View()> screen;
    } kinds[] = {{"texts", banded_paint_screens::texts},
                 {"symbols", banded_paint_screens::symbols},
                 {"pictures", banded_paint_screens::pictures},
                 {"strokes under rounded clips", banded_paint_screens::strokes},
                 {"shadows", banded_paint_screens::shadows},
                 {"translucency", banded_paint_screens::translucency}};
    for (double scale : {1.0, 2.0})
        for (const auto& kind : kinds) {
            OffscreenScreen screen(kind.screen(), banded_paint_screens::kScreen, scale);
            // The regions are worked out in the canvas's pixels, not in points, so they scale with
            // it.
            const int w = screen.canvas->width(), h = screen.canvas->height();
            // The whole canvas, a repaint of part of it, one reaching past
            // its edges, cut wherever bands fall, and several rectangles at
            // once (a frame's changed rows and its bar; two that overlap),
            // each in bands of its own.
            const std::vector<std::vector<Renderer::PixelBox>> regions{
                {{0, 0, w, h}},
                {{3, h / 5, w - 9, h * 3 / 5}},
                {{-4, h / 3, w + 8, h}},
                {{0, 0, w, h / 8}, {5, h / 4, w - 12, h / 2}},
                {{2, h / 4, w - 4, h / 2}, {w / 3, h / 3, w / 2, h / 2}}};
            for (std::size_t r = 0; r < regions.size(); ++r) {
                // The same paint on one thread, over what a frame before left.
                Renderer one(sharedMeasurer(), std::filesystem::path());
                // A single band makes this renderer the reference the others are measured against.
                one.setPaintBands(1);
                Canvas expected(w, h);
                // The full paint fills the canvas before the partial one. Since the comparison
                // covers the whole canvas, a band that paints outside its region is found too.
                one.paint(screen.commands, expected, scale, Color::rgb(0.5, 0.5, 0.5));
                one.paintWithin(screen.commands, expected, regions[r], scale);
                // Different counts put the cuts at different heights; 320 rows divide evenly by 2
                // and 5 but not by 3 and 7, so bands of unequal height come up too.
                for (int bands : {2, 3, 5, 7}) {
                    SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(int(scale)) + "x, region " + std::to_string(r) +
                                 ", in " + std::to_string(bands) + " bands");
                    // A new renderer for each count starts with nothing kept from earlier paints,
                    // so the first comparison covers a cold paint and the second a warm one.
                    Renderer banded(sharedMeasurer(), std::filesystem::path());
                    banded.setPaintBands(bands, 0);
                    Canvas painted(w, h);
                    // The reference renderer lays the ground here as well, so any difference can
                    // only come from the banded repaint.
                    one.paint(screen.commands, painted, scale, Color::rgb(0.5, 0.5, 0.5));
                    banded.paintWithin(screen.commands, painted, regions[r], scale);
                    EXPECT_EQ(differingPixels(painted, expected), 0u);
                    // And again, with what the first paint kept (masks, pictures).
                    banded.paintWithin(screen.commands, painted, regions[r], scale);
                    // The region was already painted once, so an equal result also shows that
                    // translucent drawings do not build up when it is repainted.
                    EXPECT_EQ(differingPixels(painted, expected), 0u);
                }
            }
        }
}

TEST(BandedPaint, ThePoolRunsEachJobOnceAndPassesOnAFailure) {
    PaintPool pool(3);
    // The counts lie on both sides of the pool's 3: fewer jobs than that, and more, so that some
    // have to take turns.
    for (int jobs : {1, 2, 4, 9}) {
        // Atomics can be neither copied nor moved, so the vector gets its final size as it is
        // made.
        std::vector<std::atomic<int>> ran(static_cast<std::size_t>(jobs));
        pool.run(jobs, [&](int i) { ++ran[std::size_t(i)]; });
        // The counters are read straight after run() returns, which holds only if it waits for the
        // last job.
        for (int i = 0; i < jobs; ++i) EXPECT_EQ(ran[std::size_t(i)].load(), 1) << jobs << " jobs, job " << i;
    }
    std::atomic<int> finished{0};
    EXPECT_THROW(pool.run(6,
                          [&](int i) {
                              // Job 2 throws before it counts itself, so 6 jobs leave 5 finished.
                              // The exception has to reach the caller, but only after the others
                              // are done, or the count below could fall short.
                              if (i == 2) throw std::runtime_error("no pixels");
                              ++finished;
                          }),
                 std::runtime_error);
    EXPECT_EQ(finished.load(), 5) << "the other jobs still ran";
    std::atomic<int> after{0};
    pool.run(3, [&](int) { ++after; });
    EXPECT_EQ(after.load(), 3) << "the pool still runs jobs after one failed";

    // A second caller while the first one's jobs run (two threads painting)
    // runs its own, each once, without waiting for the first's to end.
    std::atomic<bool> secondDone{false};
    std::vector<std::atomic<int>> first(4), second(4);
    // Declared outside the job because the thread outlives it; it is joined once the first run has
    // returned.
    std::thread other;
    pool.run(4, [&](int i) {
        ++first[std::size_t(i)];
        // Only job 0 starts the second caller, and it then stays in its job so that the first run
        // is still open while the second one goes on.
        if (i != 0) return;
        other = std::thread([&] {
            pool.run(4, [&](int k) { ++second[std::size_t(k)]; });
            // Set only after the second run has returned, so the flag means that all of its jobs
            // are over.
            secondDone = true;
        });
        // Were the second caller made to wait for the first, neither could end. The bound of 3000
        // × 10 ms, or 30 seconds, lets the first run finish anyway, so that such a hang shows up
        // as a failed count or a slow test and not as one that never ends.
        for (int wait = 0; !secondDone && wait < 3000; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    other.join();
    EXPECT_TRUE(secondDone.load());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first[std::size_t(i)].load(), 1) << "the first caller's job " << i;
        EXPECT_EQ(second[std::size_t(i)].load(), 1) << "the second caller's job " << i;
    }
}

