/*
 * Walks a draw list once in paint order, keeping a stack of clips and the fills painted so far,
 * and compares each text's colour with the composite beneath its centre. A text that reads too low
 * is held with its point, so that an opaque shape drawn later over that point can drop it again.
 * Control edges are judged after the walk, from shapes gathered on the way, because the best of a
 * control's shapes decides. A command's index in the list sets the order: a point is read only
 * against commands of lower index.
 */
#include "tests/EndToEnd/Contrast.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tundo::testing::contrast {

namespace ui = platform::ui;
using ui::DrawCommand;
using ui::Point;
using ui::Rect;

// The alpha of `top` itself is not read here, so callers multiply it into `alpha` first. A channel
// of 1 at alpha 0.25 over 0 gives 0.25.
Color over(const Color& top, double alpha, const Color& bottom) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    return Color::rgb(top.r * alpha + bottom.r * (1 - alpha), top.g * alpha + bottom.g * (1 - alpha),
                      top.b * alpha + bottom.b * (1 - alpha));
}

namespace {

bool insideShape(const DrawCommand& c, Point p) {
    const Rect& r = c.rect;
    if (!r.contains(p)) return false;
    auto inRounded = [&](double radius) {
        // The radius is capped at half the shorter side, which also keeps the clamp bounds below
        // from crossing. The point is then measured from the nearest spot of the rectangle inset
        // by the radius: in a 100 by 40 shape at the origin with radius 10, (2, 2) is 11.3 from
        // (10, 10) and so outside, while (50, 1) is 9 from (50, 10) and inside.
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
    // A style that is neither a colour nor a linear gradient with stops has no colour here, and
    // the callers pass over it.
    if (!g || g->stops.empty()) return std::nullopt;
    const double sx = r.x + g->startPoint.x * r.width, sy = r.y + g->startPoint.y * r.height;
    const double ex = r.x + g->endPoint.x * r.width, ey = r.y + g->endPoint.y * r.height;
    const double length = (ex - sx) * (ex - sx) + (ey - sy) * (ey - sy);
    // The point is projected onto the line from start to end. Across a shape 200 wide, a
    // left-to-right gradient gives 0.25 for a point 50 in. Points past either end take that end's
    // colour, and a line of no length takes the start's.
    const double t = length > 0 ? std::clamp(((p.x - sx) * (ex - sx) + (p.y - sy) * (ey - sy)) / length, 0.0, 1.0) : 0;
    return g->colorAt(t);
}

// Only emoji, whose glyphs are drawn in their own colours.
bool onlyEmoji(const std::string& text) {
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the UTF-8 lead byte, 0x07 for four bytes, and each
        // following byte adds six. F0 9F 98 80 becomes 0x1F600.
        char32_t cp = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k) cp = (cp << 6) | (text[i + std::size_t(k)] & 0x3F);
        i += std::size_t(length);
        // Joiners, variation selectors and tags neither qualify a text nor rule it out, so a text
        // of these alone is not emoji. A keycap digit is not either, since the digit itself fails
        // the test.
        const bool joiner = cp == 0x200D || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
        const bool emoji = cp >= 0x1F000 || (cp >= 0x2600 && cp <= 0x27BF) || (cp >= 0x2B00 && cp <= 0x2BFF);
        if (!joiner && !emoji) return false;
        any = any || emoji;
    }
    return any;
}

// WCAG's large text: 18 points, or 14 bold (24 and 18.66 of our points,
// which are CSS pixels).
bool large(const ui::Font& font) { return font.size >= 24 || (font.size >= 18.66 && font.weight >= ui::FontWeight::bold); }

// `inner` inside `outer`, give or take a point.
bool within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.maxX() <= outer.maxX() + 1 && inner.maxY() <= outer.maxY() + 1;
}

// `command` points into the caller's list, which must outlive this. `clip` is the clip in force
// when the command was drawn.
struct Painted {
    std::size_t index;
    const DrawCommand* command;
    Rect clip;
};

struct Backdrop {
    Color colour;
    std::vector<Layer> layers;
    bool onPicture = false;
};

// What lies beneath `p` from the commands drawn before `before`.
Backdrop beneath(const std::vector<Painted>& painted, std::size_t before, Point p, Color window) {
    Backdrop b{window, {{window, 1, {}}}, false};
    for (const Painted& under : painted) {
        // Entries were added in index order, so the first one at or past `before` ends the search.
        if (under.index >= before) break;
        if (!under.clip.contains(p) || !insideShape(*under.command, p)) continue;
        if (under.command->kind == DrawCommand::Kind::image) {
            b.onPicture = b.onPicture || under.command->imageKind != DrawCommand::ImageKind::systemSymbol;
            continue;
        }
        const auto fill = colourAt(under.command->style, under.command->rect, p);
        if (!fill) continue;
        const double alpha = std::clamp(fill->a * under.command->opacity, 0.0, 1.0);
        if (alpha <= 0) continue;
        // An opaque fill hides what came before it, a picture included, so the layers start again
        // from this fill.
        if (alpha >= 1) {
            b.onPicture = false;
            b.layers.clear();
        }
        std::vector<Color> stops;
        if (const auto* g = std::get_if<ui::LinearGradient>(&under.command->style))
            for (const auto& stop : g->stops) stops.push_back(stop.color);
        b.layers.push_back({*fill, alpha, std::move(stops)});
        b.colour = over(*fill, alpha, b.colour);
    }
    return b;
}

} // namespace

std::vector<Reading> lowContrast(const std::vector<DrawCommand>& list, ui::Size viewport, Color window,
                                 const std::vector<Control>& controls) {
    std::vector<Painted> painted;
    // The viewport is the bottom clip and popClip never removes it, so clips.back() is valid even
    // when pops outnumber pushes.
    std::vector<Rect> clips{{0, 0, viewport.width, viewport.height}};
    std::vector<std::pair<Reading, Point>> found;
    // The shapes drawn inside each control's frame: its edge candidates.
    std::vector<std::vector<Painted>> shapes(controls.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        const DrawCommand& c = list[index];
        switch (c.kind) {
        case DrawCommand::Kind::pushClip: clips.push_back(clips.back().intersection(c.rect)); continue;
        case DrawCommand::Kind::popClip:
            if (clips.size() > 1) clips.pop_back();
            continue;
        case DrawCommand::Kind::fill:
        case DrawCommand::Kind::stroke:
        case DrawCommand::Kind::image: {
            // A shape must cover at least 30% of the control's frame to count as its edge: in a
            // 100 by 40 control that is 1200 square points, so a 20 by 20 icon is left out.
            for (std::size_t k = 0; k < controls.size(); ++k)
                if (c.kind != DrawCommand::Kind::image && within(c.rect, controls[k].frame) &&
                    c.rect.width * c.rect.height >= 0.3 * controls[k].frame.width * controls[k].frame.height)
                    shapes[k].push_back({index, &c, clips.back()});
            // A stroke can be a control's edge, but it paints only a line and so is not kept as a
            // backdrop.
            if (c.kind == DrawCommand::Kind::stroke) continue;
            painted.push_back({index, &c, clips.back()});
            const auto fill = colourAt(c.style, c.rect, {c.rect.midX(), c.rect.midY()});
            const bool opaque = c.kind == DrawCommand::Kind::image ? c.imageKind != DrawCommand::ImageKind::systemSymbol
                                                                   : fill && fill->a * c.opacity >= 0.9;
            if (opaque)
                std::erase_if(found, [&](const auto& f) { return clips.back().contains(f.second) && insideShape(c, f.second); });
            continue;
        }
        case DrawCommand::Kind::text: break;
        }
        if (c.text.empty() || c.opacity < 0.5 || onlyEmoji(c.text)) continue;
        const Point p{c.rect.midX(), c.rect.midY()};
        if (!clips.back().contains(p)) continue;
        const auto colour = colourAt(c.style, c.rect, p);
        if (!colour) continue;
        const Backdrop b = beneath(painted, index, p, window);
        if (b.onPicture) continue;
        const Color shown = over(*colour, colour->a * c.opacity, b.colour);
        const double needed = large(c.font) ? 3 : 4.5;
        const double ratio = ui::contrastRatio(shown, b.colour);
        if (ratio < needed) found.push_back({{c.text, *colour, b.colour, b.layers, ratio, needed, false}, p});
    }
    std::vector<Reading> low;
    for (auto& f : found) low.push_back(std::move(f.first));
    // A control's edge: the best of its shapes, read just inside its left
    // end halfway down, against what lies beside it just outside.
    for (std::size_t k = 0; k < controls.size(); ++k) {
        std::optional<Reading> best;
        for (const Painted& s : shapes[k]) {
            const DrawCommand& c = *s.command;
            const double in = c.kind == DrawCommand::Kind::stroke ? c.lineWidth / 2 : std::min(2.0, c.rect.width / 2);
            const Point q{c.rect.x + in, c.rect.midY()}, beside{c.rect.x - 1, c.rect.midY()};
            if (!s.clip.contains(q) || c.opacity < 0.5) continue;
            const auto colour = colourAt(c.style, c.rect, q);
            if (!colour) continue;
            // Both points see only what was drawn before the shape: `under` is what the shape's
            // own colour blends with, `b` is what its edge is compared with.
            const Backdrop under = beneath(painted, s.index, q, window), b = beneath(painted, s.index, beside, window);
            if (under.onPicture || b.onPicture) continue;
            const double ratio = ui::contrastRatio(over(*colour, colour->a * c.opacity, under.colour), b.colour);
            // One visible shape is enough: with a fill at 1.2:1 and a border at 3.5:1 the control
            // passes at 3.5.
            if (!best || ratio > best->ratio) best = Reading{controls[k].name, *colour, b.colour, b.layers, ratio, 3, true};
        }
        if (best && best->ratio < best->needed) low.push_back(std::move(*best));
    }
    return low;
}

} // namespace tundo::testing::contrast
