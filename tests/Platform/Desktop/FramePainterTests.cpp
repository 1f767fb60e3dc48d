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

// Calls each(painter, width, height, scale) at one and two pixels a point,
// with a painter of its own at each.
template <typename Each>
void atBothScales(const Each& each) {
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        Renderer renderer(sharedMeasurer(), std::filesystem::path());
        FramePainter painter(renderer);
        each(painter, int(kScreen.width * scale), int(kScreen.height * scale), scale);
    }
}

// Each step's drawings painted in turn at 1x and 2x, each frame against a
// whole paint of its drawings; `moves(k)` says whether step k scrolls.
template <typename Steps, typename List, typename Moves>
void paintEachStepAsAWholePaint(const Steps& steps, const List& list, const Moves& moves) {
    atBothScales([&](FramePainter& painter, int w, int h, double scale) {
        for (std::size_t k = 0; k < std::size(steps); ++k) {
            SCOPED_TRACE("at step " + std::to_string(k));
            const auto commands = list(steps[k]);
            painter.paint(commands, w, h, scale);
            if (moves(k)) EXPECT_GT(painter.lastStats().movedPixels, 0) << "the step moved pixels";
            EXPECT_EQ(differingPixels(*painter.canvas(), *paintCommands(commands, kScreen, scale)), 0u);
        }
    });
}

// A drawing of `kind` in `rect`, of one colour.
DrawCommand oneColourDrawing(DrawCommand::Kind kind, Rect rect, Color colour, std::optional<Shadow> shadow = std::nullopt) {
    DrawCommand c;
    c.kind = kind;
    c.rect = rect;
    c.style = colour;
    c.shadow = shadow;
    return c;
}

// A scroll view's clip `view` with 14 rows of `height` every `pitch`
// points (a rounded card with a text each), scrolled by `offset`.
void pushScrolledRows(std::vector<DrawCommand>& out, const Rect& view, double offset, double pitch, double height) {
    out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, view, Color::clear));
    for (int k = 0; k < 14; ++k) {
        const double y = view.y + 8 + k * pitch - offset;
        DrawCommand card = oneColourDrawing(DrawCommand::Kind::fill, {view.x + 8, y, view.width - 16, height}, Color::rgb(0.9, 0.93, 1));
        card.shape = RoundedRectangle(10);
        out.push_back(card);
        DrawCommand t = oneColourDrawing(DrawCommand::Kind::text, {view.x + 16, y + (height - 20) / 2, view.width - 32, 20}, Color::black);
        t.text = "Row " + std::to_string(k);
        t.font = Font::callout;
        out.push_back(t);
    }
    out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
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


// A list scrolled a wheel's notch at a time down and back: at each step the
// pixels moved and those painted anew are what a whole paint of the same
// list gives. Its texts and symbols cross the view's edges (on whole pixels
// or between them) and the edges of the rows that come into view, some
// rising above their frame (accents, a line taller than it), and cards with
// shadows and round corners (some in a row clipped off whole pixels) cross
// them too; a button over the list cuts through them.
TEST(FramePainter, EveryStepOfAScrollHasThePixelsOfAWholePaint) {
    struct Case {
        const char* name;
        double scale, viewY, viewHeight;
        double contentY = 0;  // where the rows start, past the view's top
        bool button = false;
        bool chips = false;  // rows of capsule chips in clips off whole pixels, one chip in a focus ring
    };
    const Case cases[] = {
        {"at 1x, the view on whole pixels", 1, 60, 200},
        {"at 1x, the view's edges between pixels", 1, 60.3, 200},
        {"at 1x, the view and its rows between pixels", 1, 60.5, 200.2, 0.3},
        {"at 2x, the view on whole pixels", 2, 60, 200},
        {"at 2x, the view and its rows between pixels", 2, 60.25, 200.4, 0.1},
        {"at 2x, under a button", 2, 60, 200, 0, true},
        {"at 1x, under a button", 1, 60.3, 200, 0, true},
        {"at 1x, a focus ring on a chip in a row clipped off whole pixels", 1, 60, 200, 0, false, true},
        {"at 1x, chips between pixels", 1, 60.3, 200.2, 0.4, false, true},
        {"at 2x, a focus ring on a chip in a row clipped off whole pixels", 2, 60, 200, 0, false, true},
        {"at 2x, chips between pixels", 2, 60.25, 200.4, 0.1, false, true},
    };
    auto command = [](DrawCommand::Kind kind, Rect rect) {
        DrawCommand c;
        c.kind = kind;
        c.rect = rect;
        return c;
    };
    auto list = [&](const Case& c, double offset) {
        std::vector<DrawCommand> out;
        std::vector<Rect> ringed;  // the rows whose second chip has the focus ring
        DrawCommand screen = command(DrawCommand::Kind::fill, {0, 0, kScreen.width, kScreen.height});
        screen.style = Color::rgb(0.98, 0.98, 0.96);
        out.push_back(screen);
        DrawCommand heading = command(DrawCommand::Kind::text, {16, 20, 200, 30});
        heading.text = "Home";
        heading.font = Font::title.bold();
        heading.style = Color::black;
        out.push_back(heading);
        out.push_back(command(DrawCommand::Kind::pushClip, {0, c.viewY, kScreen.width, c.viewHeight}));
        const char* titles[] = {"Active right now", "Événements à venir", "Community", "Upcoming events"};
        for (int k = 0; k < 16; ++k) {
            const double y = c.viewY + c.contentY + 10 + k * 37 - offset;
            if (k % 4 == 2) {
                // A card with a shadow and a top of its own colour cut to
                // its corners, in a row that scrolls across (clipped off
                // whole pixels).
                out.push_back(command(DrawCommand::Kind::pushClip, {0, y - 6.387, kScreen.width, 74}));
                DrawCommand card = command(DrawCommand::Kind::fill, {8, y - 4, 224, 66});
                card.shape = RoundedRectangle(10);
                card.style = Color::rgb(0.9, 0.93, 1);
                card.shadow = Shadow{.color = Color::black.opacity(0.2), .radius = 4, .x = 0, .y = 2};
                out.push_back(card);
                DrawCommand top = command(DrawCommand::Kind::pushClip, {8, y - 4, 224, 66});
                top.shape = RoundedRectangle(10);
                out.push_back(top);
                DrawCommand band = command(DrawCommand::Kind::fill, {8, y - 4, 224, 20});
                band.style = Color::rgb(0.95, 0.8, 0.6);
                out.push_back(band);
                out.push_back(command(DrawCommand::Kind::popClip, {}));
                out.push_back(command(DrawCommand::Kind::popClip, {}));
            }
            if (k % 4 == 0) {
                DrawCommand card = command(DrawCommand::Kind::fill, {8, y - 2.455, 224, 60});
                card.shape = RoundedRectangle(16);
                card.style = Color::rgb(0.97, 0.97, 1);
                card.shadow = Shadow{.color = Color::black.opacity(0.15), .radius = 6, .x = 0, .y = 3};
                out.push_back(card);
            }
            // Titles in frames as tall as their line, or shorter.
            DrawCommand t = command(DrawCommand::Kind::text, {16, y, 190, k % 2 ? 28.0 : k % 3 ? 21.0 : 6.0});
            t.text = std::string(titles[k % 4]) + " " + std::to_string(k);
            t.font = k % 2 ? Font::title2.bold() : Font::callout;
            t.style = Color::black;
            out.push_back(t);
            if (k % 3 == 0) {
                DrawCommand symbol = command(DrawCommand::Kind::image, {210, y + 2, 20, 20});
                symbol.imageName = "heart.fill";
                symbol.style = Color::rgb(0.8, 0.1, 0.2);
                out.push_back(symbol);
            }
            if (c.chips && k % 2 == 1) {
                // A row of capsule chips in a clip off whole pixels, the
                // second one ringed while the row is in view, the ring drawn
                // after the list out of the view's clip.
                const Rect row{0, y + 0.569, kScreen.width, 40.431};
                out.push_back(command(DrawCommand::Kind::pushClip, row));
                for (double x : {20.584, 140.418}) {
                    DrawCommand fill = command(DrawCommand::Kind::fill, {x, row.y, 101.591, row.height});
                    fill.shape = Capsule();
                    fill.style = Color::rgb(0.93, 0.95, 1);
                    out.push_back(fill);
                    DrawCommand outline = command(DrawCommand::Kind::stroke, fill.rect);
                    outline.shape = Capsule();
                    outline.lineWidth = 1;
                    outline.style = Color::rgb(0.75, 0.78, 0.85);
                    out.push_back(outline);
                }
                out.push_back(command(DrawCommand::Kind::popClip, {}));
                if (k % 4 == 1 && row.y >= c.viewY && row.maxY() <= c.viewY + c.viewHeight) ringed.push_back(row);
            }
        }
        out.push_back(command(DrawCommand::Kind::popClip, {}));
        for (const Rect& row : ringed) {
            out.push_back(command(DrawCommand::Kind::pushClip, row));
            DrawCommand ring = command(DrawCommand::Kind::stroke, {137.418, row.y + 1.5, 107.591, row.height - 3});
            ring.shape = RoundedRectangle(8);
            ring.lineWidth = 3;
            ring.style = Color::rgb(0, 0.48, 1);
            out.push_back(ring);
            out.push_back(command(DrawCommand::Kind::popClip, {}));
        }
        if (c.button) {
            DrawCommand button = command(DrawCommand::Kind::fill, {150, c.viewY + 150.3, 70, 30});
            button.shape = Capsule();
            button.style = Color::rgb(0.2, 0.4, 0.9);
            out.push_back(button);
            DrawCommand label = command(DrawCommand::Kind::text, {160, c.viewY + 154.3, 50, 22});
            label.text = "Post";
            label.font = Font::headline;
            label.style = Color::white;
            out.push_back(label);
        }
        return out;
    };
    std::vector<double> offsets;
    for (int step = 0; step <= 9; ++step) offsets.push_back(step * 40);
    for (int step = 8; step >= 0; --step) offsets.push_back(step * 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer renderer(sharedMeasurer(), std::filesystem::path());
        FramePainter painter(renderer);
        const int w = int(kScreen.width * c.scale), h = int(kScreen.height * c.scale);
        for (std::size_t step = 0; step < offsets.size(); ++step) {
            SCOPED_TRACE("at step " + std::to_string(step) + ", scrolled " + std::to_string(int(offsets[step])));
            const auto commands = list(c, offsets[step]);
            painter.paint(commands, w, h, c.scale);
            if (step > 0) EXPECT_GT(painter.lastStats().movedPixels, 0) << "the step moved pixels";
            EXPECT_EQ(differingPixels(*painter.canvas(), *paintCommands(commands, kScreen, c.scale)), 0u);
        }
    }
}


// A card whose fill, texts and outline share one shadow is painted as one
// group (their shadows beneath all of them); a clip among them (a focused
// field's) or a drawing without a shadow splits it, which changes how its
// shadows meet its soft edges far from what changed: the card's corners.
// A change within it in the same roles (a text typed) stays where it is.
TEST(FramePainter, AShadowedCardRegroupedIsRepaintedAsAWholePaintPaintsIt) {
    auto command = [](DrawCommand::Kind kind, Rect rect, std::optional<Shadow> shadow) {
        DrawCommand c;
        c.kind = kind;
        c.rect = rect;
        c.shadow = shadow;
        return c;
    };
    struct Look {
        std::string typed;
        bool focused = false;
        bool badge = false;  // a drawing without a shadow among the card's
        std::string below = "Create an account";
    };
    auto list = [&](const Look& look) {
        const Shadow shadow{.color = Color::black.opacity(0.15), .radius = 6, .x = 0, .y = 2};
        std::vector<DrawCommand> out;
        DrawCommand backdrop = command(DrawCommand::Kind::fill, {0, 0, kScreen.width, kScreen.height}, std::nullopt);
        backdrop.style = LinearGradient::of({Color::rgb(0.1, 0.3, 0.2), Color::rgb(0.2, 0.5, 0.3)}, UnitPoint::top, UnitPoint::bottom);
        out.push_back(backdrop);
        DrawCommand card = command(DrawCommand::Kind::fill, {20, 20, 200, 160.5}, shadow);
        card.shape = RoundedRectangle(18, RoundedCornerStyle::continuous);
        card.style = Color::rgb(0.98, 0.95, 0.88);
        out.push_back(card);
        auto text = [&](const std::string& s, Rect r, std::optional<Shadow> shadowOf) {
            DrawCommand t = command(DrawCommand::Kind::text, r, shadowOf);
            t.text = s;
            t.font = Font::body;
            t.style = Color::black;
            return t;
        };
        out.push_back(text("Sign in", {36, 36, 168, 24}, shadow));
        DrawCommand field = command(DrawCommand::Kind::stroke, {36, 78, 168, 37.15}, shadow);
        field.shape = RoundedRectangle(5);
        field.style = Color::rgb(0.6, 0.6, 0.6);
        field.lineWidth = 1;
        out.push_back(field);
        const Rect entry{42, 85, 156, 23.15};
        if (look.focused) {
            DrawCommand clip = command(DrawCommand::Kind::pushClip, entry, shadow);
            out.push_back(clip);
        }
        out.push_back(text(look.typed.empty() ? "Username" : look.typed, entry, shadow));
        if (look.focused) {
            DrawCommand caret = command(DrawCommand::Kind::fill, {42 + 8.5 * double(look.typed.size()), 85, 2, 23.15}, shadow);
            caret.style = Color::rgb(0.1, 0.4, 0.9);
            out.push_back(caret);
            out.push_back(command(DrawCommand::Kind::popClip, {}, std::nullopt));
        }
        if (look.badge) {
            DrawCommand badge = command(DrawCommand::Kind::fill, {180, 128, 16, 16}, std::nullopt);
            badge.shape = Capsule();
            badge.style = Color::rgb(0.9, 0.2, 0.1);
            out.push_back(badge);
        }
        out.push_back(text("Forgot your password?", {36, 130, 168, 24}, shadow));
        DrawCommand outline = command(DrawCommand::Kind::stroke, card.rect, shadow);
        outline.shape = card.shape;
        outline.style = Color::rgb(0.8, 0.6, 0.2).opacity(0.22);
        outline.lineWidth = 1;
        out.push_back(outline);
        out.push_back(text(look.below, {36, 200, 168, 24}, std::nullopt));
        return out;
    };
    struct Change {
        const char* name;
        Look from, to;
        double mostPainted;  // share of the canvas painted anew at most
    };
    const Change changes[] = {
        {"a field in the card focused", {}, {.focused = true}, 1},
        {"the field's focus gone", {.typed = "paula", .focused = true}, {.typed = "paula"}, 1},
        {"a letter typed in the focused field", {.typed = "paul", .focused = true}, {.typed = "paula", .focused = true}, 0.1},
        {"a drawing without a shadow put among the card's", {}, {.badge = true}, 1},
        {"the text below the card changed", {}, {.below = "Create one"}, 0.1},
    };
    for (double scale : {1.0, 2.0})
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + " at " + std::to_string(int(scale)) + "x");
            Renderer renderer(sharedMeasurer(), std::filesystem::path());
            FramePainter painter(renderer);
            painter.setChecksFrames(true);
            const int w = int(kScreen.width * scale), h = int(kScreen.height * scale);
            painter.paint(list(change.from), w, h, scale);
            EXPECT_EQ(painter.lastStats().differingPixels, -1) << "a whole paint is not checked";
            const auto commands = list(change.to);
            EXPECT_FALSE(painter.paint(commands, w, h, scale).empty());
            EXPECT_LE(painter.lastStats().paintedPixels, change.mostPainted * w * h);
            const auto differing = differingPixels(*painter.canvas(), *paintCommands(commands, kScreen, scale));
            EXPECT_EQ(differing, 0u);
            EXPECT_EQ(painter.lastStats().differingPixels, (long long)differing) << "the frame check finds the same";
        }
}

// Two changes far apart repaint two rectangles; the fills beneath them
// whose edges lie off whole pixels (a panel's, a gradient's) keep a whole
// paint's pixels within each.
TEST(FramePainter, ChangesFarApartOverFillsOffWholePixelsHaveAWholePaintsPixels) {
    auto list = [](Color dots) {
        std::vector<DrawCommand> out;
        DrawCommand screen;
        screen.kind = DrawCommand::Kind::fill;
        screen.rect = {0, 0, kScreen.width, kScreen.height};
        screen.style = Color::rgb(0.98, 0.98, 0.96);
        out.push_back(screen);
        DrawCommand panel = screen;
        panel.rect = {20.3, 40.4, 200, 250};
        panel.style = Color::rgb(0.9, 0.93, 1);
        out.push_back(panel);
        DrawCommand gradient = screen;
        gradient.rect = {30.3, 60.4, 180, 200.2};
        gradient.style = LinearGradient::of({Color::rgb(0.1, 0.3, 0.2), Color::rgb(0.2, 0.5, 0.9)}, UnitPoint::top, UnitPoint::bottom);
        out.push_back(gradient);
        for (double y : {50.0, 270.0}) {
            DrawCommand dot = screen;
            dot.rect = {15, y, 12, 12};
            dot.shape = Circle();
            dot.style = dots;
            out.push_back(dot);
        }
        return out;
    };
    atBothScales([&](FramePainter& painter, int w, int h, double scale) {
        painter.paint(list(Color::rgb(0.2, 0.5, 0.9)), w, h, scale);
        const auto commands = list(Color::rgb(0.9, 0.2, 0.1));
        EXPECT_EQ(painter.paint(commands, w, h, scale).size(), 2u) << "each dot's own";
        EXPECT_EQ(differingPixels(*painter.canvas(), *paintCommands(commands, kScreen, scale)), 0u);
    });
}

// A scroll in the same frame as a change beside the list: the keyboard's
// focus ring going from a row to the bar's button above the list (or back)
// as the list scrolls to reveal it, and a badge beside the list changing.
// What changed outside the view is painted where it was and where it is.
TEST(FramePainter, AScrollWithAChangeBesideTheListHasAWholePaintsPixels) {
    struct Step {
        double offset;
        int ring;  // the row it is around, -1 the bar's button, -2 none
        int badge;
    };
    // Tab to a row, to the next (the list scrolls to show it), then to the
    // bar's button as the list scrolls back, then into the list again.
    const Step steps[] = {{120, -2, 2}, {120, 5, 2}, {170, 6, 2}, {120, -1, 2}, {70, -1, 3}, {20, 2, 3}, {0, 2, 4}};
    auto list = [&](const Step& s) {
        std::vector<DrawCommand> out;
        out.push_back(oneColourDrawing(DrawCommand::Kind::fill, {0, 0, kScreen.width, kScreen.height}, Color::rgb(0.97, 0.97, 0.98)));
        DrawCommand menu = oneColourDrawing(DrawCommand::Kind::image, {8, 12, 18, 18}, Color::black);
        menu.imageName = "line.3.horizontal";
        out.push_back(menu);
        const Rect view{40, 44, 160, 260};
        pushScrolledRows(out, view, s.offset, 50, 40);
        // A round button beside the list, with its badge.
        DrawCommand button = oneColourDrawing(DrawCommand::Kind::fill, {206, 270, 28, 28}, Color::rgb(0.2, 0.4, 0.9));
        button.shape = Circle();
        button.shadow = Shadow{.color = Color::black.opacity(0.3), .radius = 4, .x = 0, .y = 2};
        out.push_back(button);
        DrawCommand count = oneColourDrawing(DrawCommand::Kind::text, {224, 266, 10, 14}, Color::rgb(0.8, 0.1, 0.1));
        count.text = std::to_string(s.badge);
        count.font = Font::caption;
        out.push_back(count);
        if (s.ring != -2) {
            const Rect around = s.ring == -1 ? Rect{5, 9, 24, 24} : Rect{view.x + 5, view.y + 5 + s.ring * 50 - s.offset, 150, 46};
            out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, s.ring == -1 ? Rect{0, 0, kScreen.width, kScreen.height} : view,
                                  Color::clear));
            DrawCommand ring = oneColourDrawing(DrawCommand::Kind::stroke, around, Color::rgb(0, 0.48, 1));
            ring.shape = RoundedRectangle(8);
            ring.lineWidth = 3;
            out.push_back(ring);
            out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
        }
        return out;
    };
    paintEachStepAsAWholePaint(steps, list, [&](std::size_t k) { return k > 0 && steps[k].offset != steps[k - 1].offset; });
}

// A bar's title centred in the bar's whole height, drawn over the list that
// scrolls beneath the bar: its ink is near its line, so a scroll paints
// nothing of the bar, and what it moves and paints is a whole paint's.
TEST(FramePainter, AScrollBeneathABarsTitleLeavesTheBarAlone) {
    const Rect view{0, 44, kScreen.width, kScreen.height - 44};
    auto list = [&](double offset) {
        std::vector<DrawCommand> out;
        out.push_back(oneColourDrawing(DrawCommand::Kind::fill, {0, 0, kScreen.width, kScreen.height}, Color::white));
        pushScrolledRows(out, view, offset, 50, 40);
        DrawCommand title = oneColourDrawing(DrawCommand::Kind::text, {40, 0, kScreen.width - 80, 44}, Color::black);
        title.text = "Community";
        title.font = Font::headline;
        title.alignment = TextAlignment::center;
        out.push_back(title);
        return out;
    };
    atBothScales([&](FramePainter& painter, int w, int h, double scale) {
        painter.paint(list(0), w, h, scale);
        for (double offset : {40.0, 80.0, 40.0}) {
            SCOPED_TRACE(offset);
            const auto commands = list(offset);
            for (const PixelRect& r : painter.paint(commands, w, h, scale)) EXPECT_GE(r.y, view.y * scale - 1) << "the bar is painted";
            EXPECT_GT(painter.lastStats().movedPixels, 0);
            EXPECT_EQ(differingPixels(*painter.canvas(), *paintCommands(commands, kScreen, scale)), 0u);
        }
    });
}

// The keyboard's focus ring moving along a row of chips in a carousel whose
// clip lies off whole pixels: each repaint's edge falls beside or through a
// neighbour chip's round ends, whose pixels stay those of a whole paint.
TEST(FramePainter, AFocusRingAlongARowOfChipsUnderAClipOffWholePixelsHasAWholePaintsPixels) {
    struct Row {
        double x, y;  // where the row's clip starts
        double gap;   // between two chips
        double width = 40.3, radius = -1;  // of a chip; -1: a capsule
    };
    const Row rows[] = {{8.566, 100.569, 6.2},  {8.25, 60.31, 4.9},  {7.8, 140.75, 7.55},
                        {9.125, 20.4, 5.6},     {8.566, 100.569, 6.2, 62.7, 12}, {7.8, 140.75, 4.9, 71.3, 8}};
    auto list = [&](const Row& row, int ring) {
        std::vector<DrawCommand> out;
        out.push_back(oneColourDrawing(DrawCommand::Kind::fill, {0, 0, kScreen.width, kScreen.height}, Color::rgb(0.97, 0.97, 0.98)));
        const Rect clip{row.x, row.y, 224.3, 48.2};
        out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, clip, Color::clear));
        std::vector<Rect> chips;
        for (int k = 0; k < 5; ++k) {
            const Rect chip{row.x + 2 + k * (row.width + row.gap), row.y + 4, row.width, 40.4};
            chips.push_back(chip);
            const ShapeValue shape = row.radius < 0 ? Capsule() : RoundedRectangle(row.radius);
            DrawCommand fill = oneColourDrawing(DrawCommand::Kind::fill, chip, Color::rgb(0.93, 0.95, 1));
            fill.shape = shape;
            out.push_back(fill);
            DrawCommand outline = oneColourDrawing(DrawCommand::Kind::stroke, chip, Color::rgb(0.75, 0.78, 0.85));
            outline.shape = shape;
            outline.lineWidth = 1;
            out.push_back(outline);
            DrawCommand label = oneColourDrawing(DrawCommand::Kind::text, {chip.x + 8, chip.y + 11, 26, 18}, Color::black);
            label.text = "Yard";
            label.font = Font::caption;
            out.push_back(label);
        }
        if (ring >= 0) {
            const Rect& chip = chips[std::size_t(ring)];
            out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, clip, Color::clear));
            DrawCommand around = oneColourDrawing(DrawCommand::Kind::stroke, {chip.x - 3, chip.y - 3, chip.width + 6, chip.height + 6},
                                         Color::rgb(0, 0.48, 1));
            around.shape = Capsule();
            around.lineWidth = 3;
            out.push_back(around);
            out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
        }
        out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
        return out;
    };
    atBothScales([&](FramePainter& painter, int w, int h, double scale) {
        for (const Row& row : rows)
            for (int ring : {-1, 0, 1, 2, 3, 4, 3, 2, 1, 0, -1}) {
                SCOPED_TRACE("row at " + std::to_string(row.x) + "," + std::to_string(row.y) + ", ring on chip " + std::to_string(ring));
                const auto commands = list(row, ring);
                painter.paint(commands, w, h, scale);
                EXPECT_EQ(differingPixels(*painter.canvas(), *paintCommands(commands, kScreen, scale)), 0u);
            }
    });
}

// A scroll in the same frame as a change to a card beside the list whose
// drawings share one shadow: a field in it focused (its clip splits the
// group), the focus gone (joined again), a drawing without a shadow put
// among them. The card is repainted as a group, as in a frame that does
// not scroll.
TEST(FramePainter, AScrollBesideAShadowedCardRegroupedHasAWholePaintsPixels) {
    struct Step {
        double offset;
        bool focused, badge;
    };
    const Step steps[] = {{0, false, false}, {40, true, false}, {80, false, false}, {40, false, true}, {0, true, true}, {40, true, false}};
    auto list = [&](const Step& s) {
        const Shadow shadow{.color = Color::black.opacity(0.15), .radius = 6, .x = 0, .y = 2};
        std::vector<DrawCommand> out;
        DrawCommand backdrop = oneColourDrawing(DrawCommand::Kind::fill, {0, 0, kScreen.width, kScreen.height}, Color::clear);
        backdrop.style = LinearGradient::of({Color::rgb(0.1, 0.3, 0.2), Color::rgb(0.2, 0.5, 0.3)}, UnitPoint::top, UnitPoint::bottom);
        out.push_back(backdrop);
        pushScrolledRows(out, {20, 10, 200, 150}, s.offset, 44, 38);
        // The card below the list, all of it under one shadow.
        DrawCommand card = oneColourDrawing(DrawCommand::Kind::fill, {20, 172, 200, 130.5}, Color::rgb(0.98, 0.95, 0.88), shadow);
        card.shape = RoundedRectangle(18, RoundedCornerStyle::continuous);
        out.push_back(card);
        DrawCommand field = oneColourDrawing(DrawCommand::Kind::stroke, {36, 190, 168, 37.15}, Color::rgb(0.6, 0.6, 0.6), shadow);
        field.shape = RoundedRectangle(5);
        field.lineWidth = 1;
        out.push_back(field);
        const Rect entry{42, 197, 156, 23.15};
        if (s.focused) out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, entry, Color::clear, shadow));
        DrawCommand name = oneColourDrawing(DrawCommand::Kind::text, entry, Color::black, shadow);
        name.text = "paula";
        name.font = Font::body;
        out.push_back(name);
        if (s.focused) {
            out.push_back(oneColourDrawing(DrawCommand::Kind::fill, {84, 197, 2, 23.15}, Color::rgb(0.1, 0.4, 0.9), shadow));
            out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
        }
        if (s.badge) {
            DrawCommand badge = oneColourDrawing(DrawCommand::Kind::fill, {180, 250, 16, 16}, Color::rgb(0.9, 0.2, 0.1));
            badge.shape = Capsule();
            out.push_back(badge);
        }
        DrawCommand outline = oneColourDrawing(DrawCommand::Kind::stroke, card.rect, Color::rgb(0.8, 0.6, 0.2).opacity(0.22), shadow);
        outline.shape = card.shape;
        outline.lineWidth = 1;
        out.push_back(outline);
        return out;
    };
    paintEachStepAsAWholePaint(steps, list, [](std::size_t k) { return k > 0; });
}

// A list of cards sharing one shadow, each with a placeholder (a fill and an
// initial) in its avatar's clip, is one group of drawings; as each card's
// picture replaces its placeholder, the frame has a whole paint's pixels and
// paints that card alone and what its shadow reaches, not the list.
TEST(FramePainter, APictureArrivingInOneOfAListOfShadowedCardsRepaintsThatCard) {
    const Shadow shadow{.color = Color::black.opacity(0.2), .radius = 6, .x = 0, .y = 2};
    constexpr int cards = 6;
    auto cardRect = [](int k) { return Rect{12, 12 + 52.0 * k, 216, 40.5}; };
    std::vector<std::uint8_t> pixels(32 * 32 * 4);
    for (std::size_t p = 0; p < pixels.size(); ++p) pixels[p] = std::uint8_t(p * 7 % 251);
    const Bitmap picture{32, 32, 1, std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels)), "", 32 * 4};
    auto list = [&](const std::vector<bool>& arrived, bool clipShadowed) {
        std::vector<DrawCommand> out;
        out.push_back(oneColourDrawing(DrawCommand::Kind::fill, {0, 0, kScreen.width, kScreen.height}, Color::rgb(0.93, 0.94, 0.96)));
        for (int k = 0; k < cards; ++k) {
            const Rect r = cardRect(k);
            DrawCommand card = oneColourDrawing(DrawCommand::Kind::fill, r, Color::white, shadow);
            card.shape = RoundedRectangle(12);
            out.push_back(card);
            const Rect avatar{r.x + 8, r.y + 6.25, 28, 28};
            DrawCommand clip = oneColourDrawing(DrawCommand::Kind::pushClip, avatar, Color::clear);
            clip.shape = Circle();
            if (clipShadowed) clip.shadow = shadow;
            out.push_back(clip);
            if (arrived[std::size_t(k)]) {
                DrawCommand image = oneColourDrawing(DrawCommand::Kind::image, avatar, Color::clear, shadow);
                image.imageKind = DrawCommand::ImageKind::bitmap;
                image.bitmap = &picture;
                out.push_back(image);
            } else {
                DrawCommand placeholder = oneColourDrawing(DrawCommand::Kind::fill, avatar, Color::rgb(0.3, 0.5, 0.8), shadow);
                placeholder.shape = Circle();
                out.push_back(placeholder);
                DrawCommand initial = oneColourDrawing(DrawCommand::Kind::text, avatar, Color::white, shadow);
                initial.text = std::string(1, char('A' + k));
                initial.font = Font::headline;
                initial.alignment = TextAlignment::center;
                out.push_back(initial);
            }
            out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
            DrawCommand name = oneColourDrawing(DrawCommand::Kind::text, {r.x + 44, r.y + 4, 160, 18}, Color::black, shadow);
            name.text = "Helper " + std::to_string(k);
            name.font = Font::body;
            out.push_back(name);
            DrawCommand about = oneColourDrawing(DrawCommand::Kind::text, {r.x + 44, r.y + 22, 160, 16}, Color::gray, shadow);
            about.text = "Gardening, fences, moving";
            about.font = Font::caption;
            out.push_back(about);
            DrawCommand outline = oneColourDrawing(DrawCommand::Kind::stroke, r, Color::black.opacity(0.08), shadow);
            outline.shape = card.shape;
            outline.lineWidth = 1;
            out.push_back(outline);
        }
        return out;
    };
    // A card's pixels and its shadow's, and the one rounded up at each side.
    auto reach = [&](int k, double scale) {
        const Rect r = cardRect(k);
        const double across = shadow.radius + std::abs(shadow.x), down = shadow.radius + std::abs(shadow.y);
        return PixelRect{int(std::floor((r.x - across) * scale)) - 1, int(std::floor((r.y - down) * scale)) - 1,
                         int(std::ceil((r.width + 2 * across) * scale)) + 3, int(std::ceil((r.height + 2 * down) * scale)) + 3};
    };
    auto inside = [](const PixelRect& inner, const PixelRect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
               inner.y + inner.height <= outer.y + outer.height;
    };
    for (bool clipShadowed : {false, true})
        atBothScales([&](FramePainter& painter, int w, int h, double scale) {
            SCOPED_TRACE(clipShadowed ? "the avatar's clip shadowed" : "the avatar's clip without a shadow");
            painter.setChecksFrames(true);
            std::vector<bool> arrived(cards, false);
            painter.paint(list(arrived, clipShadowed), w, h, scale);
            for (int k : {2, 0, 5, 1, 3, 4}) {
                SCOPED_TRACE("the picture of card " + std::to_string(k));
                arrived[std::size_t(k)] = true;
                const auto commands = list(arrived, clipShadowed);
                const auto painted = painter.paint(commands, w, h, scale);
                EXPECT_FALSE(painted.empty());
                for (const PixelRect& p : painted)
                    EXPECT_TRUE(inside(p, reach(k, scale))) << p.x << "," << p.y << " " << p.width << "x" << p.height;
                EXPECT_EQ(differingPixels(*painter.canvas(), *paintCommands(commands, kScreen, scale)), 0u);
                EXPECT_EQ(painter.lastStats().differingPixels, 0);
            }
        });
}

// A list at the window's size scrolled a step either way, a row in it
// clipped off whole pixels holding a chip with the keyboard's focus ring,
// its ring around the chip's frame and so cut off at the row's top and
// bottom, drawn last over the list in the row's clip: the ring moves with
// the list, and each step has a whole paint's pixels where the repainted
// rectangles meet the ring's round corners.
TEST(FramePainter, AScrolledFocusRingCutByItsRowsClipHasAWholePaintsPixels) {
    constexpr Size window{1000, 800};
    struct Case {
        const char* name;
        double viewX; // the list's left, where it cuts the row
        double step;  // points scrolled up (or back down) each step
        // The ring in its row's own clip, not cut to the list's, with the
        // row across the list's bottom edge: what the ring draws outside
        // the list moves with it, but not with the list's pixels.
        bool ringInRowsClip = false;
        double rowDown = 0;
    };
    const Case cases[] = {
        {"the row as wide as the list, scrolled a notch", 150, 40},
        {"the row as wide as the list, scrolled a little", 150, 3},
        {"the row cut by the list's left edge, scrolled a notch", 300, 40},
        {"the row cut by the list's left edge, scrolled a little", 300, 3},
        {"the ring in its row's clip across the list's bottom, scrolled a notch", 150, 40, true, 60},
        {"the ring in its row's clip across the list's bottom, scrolled a little", 150, 3, true, 60},
    };
    // Unscrolled (offset 0), the ringed row's clip is at 673.569.
    auto list = [&](const Case& c, double offset) {
        const Rect view{c.viewX, 60, 970 - c.viewX, 692};
        std::vector<DrawCommand> out;
        out.push_back(oneColourDrawing(DrawCommand::Kind::fill, {0, 0, window.width, window.height},
                                       Color::rgb(0.98, 0.98, 0.96)));
        out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, view, Color::clear));
        for (int k = -12; k < 12; ++k) {
            DrawCommand t =
                oneColourDrawing(DrawCommand::Kind::text, {160, 698.569 + k * 50 - offset, 200, 20}, Color::black);
            t.text = "Row " + std::to_string(k);
            t.font = Font::callout;
            out.push_back(t);
        }
        const Rect row{150, 673.569 + c.rowDown - offset, 820, 40.431};
        out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, row, Color::clear));
        DrawCommand chip =
            oneColourDrawing(DrawCommand::Kind::fill, {389.418, row.y, 101.591, row.height}, Color::rgb(0.93, 0.95, 1));
        chip.shape = Capsule();
        out.push_back(chip);
        DrawCommand outline = oneColourDrawing(DrawCommand::Kind::stroke, chip.rect, Color::rgb(0.75, 0.78, 0.85));
        outline.shape = Capsule();
        outline.lineWidth = 1;
        out.push_back(outline);
        DrawCommand label = oneColourDrawing(DrawCommand::Kind::text, {405.418, row.y + 10, 70, 20}, Color::black);
        label.text = "Garden";
        label.font = Font::callout;
        out.push_back(label);
        out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
        out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
        out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, c.ringInRowsClip ? row : row.intersection(view),
                                       Color::clear));
        DrawCommand ring = oneColourDrawing(DrawCommand::Kind::stroke, {386.418, row.y - 3, 107.591, row.height + 6},
                                            Color::rgb(0, 0.48, 1));
        ring.shape = RoundedRectangle(8);
        ring.lineWidth = 3;
        out.push_back(ring);
        out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
        return out;
    };
    for (const Case& c : cases)
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(scale)) + "x");
            Renderer renderer(sharedMeasurer(), std::filesystem::path());
            FramePainter painter(renderer);
            const int w = int(window.width * scale), h = int(window.height * scale);
            const double offsets[] = {-c.step, 0, c.step, 0, -c.step};
            for (std::size_t k = 0; k < std::size(offsets); ++k) {
                SCOPED_TRACE("scrolled " + std::to_string(offsets[k]));
                const auto commands = list(c, offsets[k]);
                painter.paint(commands, w, h, scale);
                if (k > 0) EXPECT_GT(painter.lastStats().movedPixels, 0) << "the step moved pixels";
                EXPECT_EQ(differingPixels(*painter.canvas(), *paintCommands(commands, window, scale)), 0u);
            }
        }
}

// A lazy list of shadowed cards (a task's: its fill, a clipped icon, texts,
// a chip and an outline, one run into the next) builds rows past its edges
// while idle: rows wholly outside the list's clip change no pixel, so the
// frame paints nothing, and a row built across the edge repaints itself
// with a whole paint's pixels.
TEST(FramePainter, ShadowedRowsBuiltPastAClippedListsEdgeRepaintNothing) {
    constexpr Size window{400, 400};
    const Rect view{0, 40, 400, 320};
    const Shadow shadow{.color = Color::black.opacity(0.08), .radius = 6, .x = 0, .y = 2};
    auto list = [&](int from, int to, double offset) {
        std::vector<DrawCommand> out;
        out.push_back(oneColourDrawing(DrawCommand::Kind::fill, {0, 0, window.width, window.height},
                                       Color::rgb(0.96, 0.96, 0.97)));
        DrawCommand title = oneColourDrawing(DrawCommand::Kind::text, {16, 10, 200, 22}, Color::black);
        title.text = "My tasks";
        title.font = Font::headline;
        out.push_back(title);
        out.push_back(oneColourDrawing(DrawCommand::Kind::pushClip, view, Color::clear));
        for (int k = from; k < to; ++k) {
            const Rect r{16, view.y + 10 + 90.25 * k - offset, 368, 80.29};
            DrawCommand card = oneColourDrawing(DrawCommand::Kind::fill, r, Color::white, shadow);
            card.shape = RoundedRectangle(12);
            out.push_back(card);
            const Rect icon{r.x + 12, r.y + 16.25, 48, 48};
            DrawCommand clip = oneColourDrawing(DrawCommand::Kind::pushClip, icon, Color::clear, shadow);
            clip.shape = RoundedRectangle(10);
            out.push_back(clip);
            out.push_back(oneColourDrawing(DrawCommand::Kind::fill, icon, Color::rgb(0.85, 0.9, 1), shadow));
            DrawCommand letter = oneColourDrawing(DrawCommand::Kind::text, icon, Color::rgb(0.2, 0.3, 0.6), shadow);
            letter.text = std::string(1, char('A' + k % 26));
            letter.font = Font::title2;
            letter.alignment = TextAlignment::center;
            out.push_back(letter);
            out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
            auto text = [&](const std::string& s, Rect at, Font font) {
                DrawCommand t = oneColourDrawing(DrawCommand::Kind::text, at, Color::black, shadow);
                t.text = s;
                t.font = font;
                return t;
            };
            out.push_back(text("Task " + std::to_string(k), {r.x + 72, r.y + 10, 200, 23.15}, Font::headline));
            out.push_back(text("Handyman · " + std::to_string(k * 3 + 2) + " Elm Street", {r.x + 72, r.y + 35, 200, 20},
                               Font::subheadline));
            DrawCommand chip = oneColourDrawing(DrawCommand::Kind::fill, {r.x + 72, r.y + 58, 60, 16},
                                                Color::rgb(0.2, 0.6, 0.3).opacity(0.15), shadow);
            chip.shape = Capsule();
            out.push_back(chip);
            out.push_back(text("Open", {r.x + 80, r.y + 58, 44, 16}, Font::caption));
            out.push_back(text("$" + std::to_string(60 + 5 * k), {r.maxX() - 60, r.y + 30, 48, 23.15}, Font::headline));
            DrawCommand outline = oneColourDrawing(DrawCommand::Kind::stroke, r, Color::black.opacity(0.06), shadow);
            outline.shape = card.shape;
            outline.lineWidth = 1;
            out.push_back(outline);
        }
        out.push_back(oneColourDrawing(DrawCommand::Kind::popClip, {}, Color::clear));
        DrawCommand bar = oneColourDrawing(DrawCommand::Kind::text, {16, 370, 200, 20}, Color::gray);
        bar.text = "6 tasks";
        bar.font = Font::footnote;
        out.push_back(bar);
        return out;
    };
    struct Case {
        const char* name;
        int from, to;       // the rows built at first
        int nowFrom, nowTo; // and once idle
        double offset;
        bool paints;
    };
    // Rows 0 to 3 show (the fourth across the bottom edge); scrolled by
    // 110 points, rows 1 to 4; to the end (300), rows 3 to 6 (the first
    // across the top edge).
    const Case cases[] = {
        {"rows built below the list's edge", 0, 4, 0, 7, 0, false},
        {"rows built above the list's edge, scrolled to its end", 3, 7, 0, 7, 300, false},
        {"rows built past both edges", 1, 5, 0, 7, 110, false},
        {"a row built across the list's edge", 0, 3, 0, 5, 0, true},
    };
    for (const Case& c : cases)
        for (double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(scale)) + "x");
            Renderer renderer(sharedMeasurer(), std::filesystem::path());
            FramePainter painter(renderer);
            painter.setChecksFrames(true);
            const int w = int(window.width * scale), h = int(window.height * scale);
            painter.paint(list(c.from, c.to, c.offset), w, h, scale);
            const auto commands = list(c.nowFrom, c.nowTo, c.offset);
            const auto painted = painter.paint(commands, w, h, scale);
            EXPECT_EQ(!painted.empty(), c.paints)
                << painted.size() << " rectangles, " << painter.lastStats().paintedPixels << " pixels";
            EXPECT_EQ(differingPixels(*painter.canvas(), *paintCommands(commands, window, scale)), 0u);
        }
}
