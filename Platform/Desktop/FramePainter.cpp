#include "Platform/Desktop/FramePainter.h"

#include "Platform/Desktop/Canvas.h"
#include "Platform/Desktop/Renderer.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <map>
#include <optional>
#include <variant>

namespace tundo::platform::desktop {

using ui::DrawCommand;
using ui::Rect;

namespace {

// The same picture: a view rebuilt holds a bitmap of its own, whose bytes
// may be the same buffer or a copy of it.
bool sameBitmap(const ui::Bitmap* a, const ui::Bitmap* b) {
    if (a == b) return true;
    if (!a || !b || a->width != b->width || a->height != b->height || a->scale != b->scale || a->bytesPerRow != b->bytesPerRow)
        return false;
    return a->data == b->data || (a->data && b->data && *a->data == *b->data);
}

bool sameCommand(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.rect == b.rect && a.shape == b.shape && a.style == b.style && a.secondaryStyle == b.secondaryStyle &&
           a.lineWidth == b.lineWidth && a.text == b.text && a.font == b.font && a.alignment == b.alignment &&
           a.lineLimit == b.lineLimit && a.truncation == b.truncation && a.strikethrough == b.strikethrough &&
           a.strikethroughColor == b.strikethroughColor && a.imageName == b.imageName && a.imageKind == b.imageKind &&
           sameBitmap(a.bitmap, b.bitmap) && a.interpolation == b.interpolation && a.opacity == b.opacity && a.shadow == b.shadow;
}


// The clips in force before commands[end], starting from those before
// commands[begin]: the indices of their pushes.
void clipsAt(const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end, std::vector<std::size_t>& stack) {
    for (std::size_t i = begin; i < end; ++i) {
        if (commands[i].kind == DrawCommand::Kind::pushClip) stack.push_back(i);
        else if (commands[i].kind == DrawCommand::Kind::popClip && !stack.empty()) stack.pop_back();
    }
}

bool sameClips(const std::vector<DrawCommand>& a, const std::vector<std::size_t>& as, const std::vector<DrawCommand>& b,
               const std::vector<std::size_t>& bs) {
    if (as.size() != bs.size()) return false;
    for (std::size_t k = 0; k < as.size(); ++k)
        if (!sameCommand(a[as[k]], b[bs[k]])) return false;
    return true;
}

// Whether a fill is opaque: what the renderer carries of a drawing with a
// shadow, and casts the others' shadows around.
bool opaqueFill(const DrawCommand& c) {
    const auto* colour = std::get_if<ui::Color>(&c.style);
    return c.kind == DrawCommand::Kind::fill && colour && colour->a >= 1 && c.opacity >= 1;
}

// A shadowed clip the renderer fills whole (its next command an opaque fill
// of its shadow over all of it): it casts its outline's shadow around it,
// outside it, beneath what it holds.
bool filledWhole(const std::vector<DrawCommand>& list, std::size_t i) {
    const DrawCommand& c = list[i];
    if (c.kind != DrawCommand::Kind::pushClip || !c.shadow || i + 1 >= list.size()) return false;
    const DrawCommand& background = list[i + 1];
    return opaqueFill(background) && background.shadow == c.shadow && background.rect.x <= c.rect.x && background.rect.y <= c.rect.y &&
           background.rect.maxX() >= c.rect.maxX() && background.rect.maxY() >= c.rect.maxY();
}

// Where that shadow falls.
Rect castInk(const Renderer& renderer, const DrawCommand& clip) {
    DrawCommand cast = clip;
    cast.kind = DrawCommand::Kind::fill;
    return renderer.inkBounds(cast);
}

// Adds where commands[begin, end) put ink, each within the clips in force
// (those before `begin` in `stack`), to `out` (in points).
void addInk(const Renderer& renderer, const std::vector<DrawCommand>& commands, std::size_t begin, std::size_t end,
            std::vector<std::size_t> stack, std::vector<Rect>& out) {
    auto clipped = [&](Rect r) {
        for (std::size_t k : stack) r = r.intersection(commands[k].rect);
        return r;
    };
    for (std::size_t i = begin; i < end; ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind == DrawCommand::Kind::pushClip) {
            if (filledWhole(commands, i))
                if (Rect r = clipped(castInk(renderer, c)); !r.isEmpty()) out.push_back(r);
            stack.push_back(i);
        } else if (c.kind == DrawCommand::Kind::popClip) {
            if (!stack.empty()) stack.pop_back();
        } else if (Rect r = clipped(renderer.inkBounds(c)); !r.isEmpty()) out.push_back(r);
    }
}

Rect clipOf(const std::vector<DrawCommand>& commands, const std::vector<std::size_t>& stack, Rect all) {
    for (std::size_t k : stack) all = all.intersection(commands[k].rect);
    return all;
}

bool contains(const Rect& outer, const Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.maxX() >= inner.maxX() && outer.maxY() >= inner.maxY();
}

// How far in from its rectangle's corners a shape may be cut away (-1:
// it is no rectangle with cut corners).
double cornerCut(const ui::ShapeValue& shape, const Rect& rect) {
    switch (shape.kind) {
    case ui::ShapeKind::rectangle: return 0;
    // A continuous corner bends in further than a circular one.
    case ui::ShapeKind::roundedRectangle:
        return std::min(std::max(0.0, shape.cornerRadius) * (shape.cornerStyle == ui::RoundedCornerStyle::continuous ? 1.6 : 1),
                        std::min(rect.width, rect.height) / 2);
    case ui::ShapeKind::capsule: return std::min(rect.width, rect.height) / 2;
    default: return -1;
    }
}

// Whether `shape` in `rect` covers all of `area`.
bool covers(const ui::ShapeValue& shape, const Rect& rect, const Rect& area) {
    const double cut = cornerCut(shape, rect);
    if (cut < 0 || !contains(rect, area)) return false;
    if (cut == 0) return true;
    // Each corner of the area that lies in a corner of the rectangle within
    // its arc (a point away from the edge, for the arc's soft edge). One
    // beside a straight edge is inside: a sheet's round top corners above
    // a list as wide as it leave the whole list on the sheet.
    for (double x : {area.x, area.maxX()})
        for (double y : {area.y, area.maxY()}) {
            const bool besideX = x < rect.x + cut || x > rect.maxX() - cut;
            const bool besideY = y < rect.y + cut || y > rect.maxY() - cut;
            if (!besideX || !besideY) continue;
            const double cx = x < rect.x + cut ? rect.x + cut : rect.maxX() - cut;
            const double cy = y < rect.y + cut ? rect.y + cut : rect.maxY() - cut;
            if (std::hypot(x - cx, y - cy) > cut - 2) return false;
        }
    return true;
}

// A plain fill of one colour over all of `area`, within clips that cover
// it: the same at every pixel of it, so pixels moved within it stay right.
bool evenOver(const std::vector<DrawCommand>& commands, std::size_t i, const std::vector<std::size_t>& stack, const Rect& area) {
    const DrawCommand& c = commands[i];
    if (c.kind != DrawCommand::Kind::fill || !std::holds_alternative<ui::Color>(c.style) || c.shadow || !covers(c.shape, c.rect, area))
        return false;
    for (std::size_t k : stack)
        if (!covers(commands[k].shape, commands[k].rect, area)) return false;
    return true;
}

bool within(const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

PixelRect unionOf(const PixelRect& a, const PixelRect& b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

// The pixels of a `w` x `h` canvas that `r` (in points) touches, with one
// more around it for antialiasing: none when it is empty, all of them when
// it is not finite.
std::optional<PixelRect> pixelsOf(const Rect& r, double scale, int w, int h) {
    const double x0 = std::floor(r.x * scale) - 1, y0 = std::floor(r.y * scale) - 1;
    const double x1 = std::ceil(r.maxX() * scale) + 1, y1 = std::ceil(r.maxY() * scale) + 1;
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return PixelRect{0, 0, w, h};
    const int left = int(std::clamp(x0, 0.0, double(w))), top = int(std::clamp(y0, 0.0, double(h)));
    const int right = int(std::clamp(x1, 0.0, double(w))), bottom = int(std::clamp(y1, 0.0, double(h)));
    if (right <= left || bottom <= top) return std::nullopt;
    return PixelRect{left, top, right - left, bottom - top};
}

// Calls each(i, clips) for every drawing of `list`, with the indices of
// the clips in force around it.
template <typename Each>
void eachDrawing(const std::vector<DrawCommand>& list, const Each& each) {
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].kind == DrawCommand::Kind::pushClip) stack.push_back(i);
        else if (list[i].kind == DrawCommand::Kind::popClip) {
            if (!stack.empty()) stack.pop_back();
        } else {
            each(i, stack);
        }
    }
}

// What to upload after a scroll: the moved area whole, and what was
// painted outside it.
std::vector<PixelRect> mergedUpload(const std::vector<PixelRect>& rects, const PixelRect& moved) {
    std::vector<PixelRect> out{moved};
    for (const PixelRect& r : rects)
        if (!within(r, moved)) out.push_back(r);
    return out;
}

// Texts and symbols: glyphs.
bool drawsGlyphs(const DrawCommand& c) {
    return (c.kind == DrawCommand::Kind::text && !c.text.empty() && c.rect.width > 0) ||
           (c.kind == DrawCommand::Kind::image && c.imageKind == DrawCommand::ImageKind::systemSymbol);
}

// A clip along whole device pixels, which cuts as a painted rectangle does.
bool onWholePixels(const DrawCommand& clip, double scale) {
    const bool square = clip.shape.kind == ui::ShapeKind::rectangle ||
                        (clip.shape.kind == ui::ShapeKind::roundedRectangle && clip.shape.cornerRadius <= 0);
    auto whole = [&](double v) { return std::isfinite(v * scale) && std::abs(v * scale - std::round(v * scale)) < 1e-6; };
    return square && whole(clip.rect.x) && whole(clip.rect.y) && whole(clip.rect.maxX()) && whole(clip.rect.maxY());
}

Rect unionOf(const Rect& a, const Rect& b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

// Where the edge of a clip (a scroll view's) crossing commands[i] makes
// Cairo draw it otherwise: for glyphs (composited through a mask cut
// to their extents, which can lose a row of their ink or draw one twice)
// their ink, and for anything a clip off whole pixels cuts (whose outline
// Cairo intersects with the others' within their common extents) its ink
// and those clips. None for the rest. Only the clips of `stack` from
// `first` on count; `ink` is where it draws, unclipped.
std::optional<Rect> cutSensitiveReach(const std::vector<DrawCommand>& commands, std::size_t i, const std::vector<std::size_t>& stack,
                                      std::size_t first, const Rect& ink, double scale) {
    bool sensitive = drawsGlyphs(commands[i]);
    Rect shown = ink;
    for (std::size_t k = first; k < stack.size(); ++k) shown = shown.intersection(commands[stack[k]].rect);
    if (shown.isEmpty()) return std::nullopt;
    Rect reach = shown;
    for (std::size_t k = first; k < stack.size(); ++k) {
        const DrawCommand& clip = commands[stack[k]];
        if (!onWholePixels(clip, scale) && !covers(clip.shape, clip.rect, ink)) {
            sensitive = true;
            reach = unionOf(reach, clip.rect);
        }
    }
    if (!sensitive) return std::nullopt;
    return reach;
}

// The groups of commands whose pixels depend on one another's: the
// renderer casts the shadows of a run of drawings with one shadow beneath
// all of them, and of a run after a clip around what the earlier ones
// covered, until a drawing without a shadow, so that where a drawing's
// shadow meets another's soft edge, its pixels depend on where the group's
// clips fall. Each is a range [first, second) with no drawing without a
// shadow in it and something with a shadow.
std::vector<std::pair<std::size_t, std::size_t>> shadowGroups(const std::vector<DrawCommand>& list) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    auto isClip = [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::pushClip || c.kind == DrawCommand::Kind::popClip; };
    for (std::size_t i = 0; i < list.size();) {
        if (!list[i].shadow && !isClip(list[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        bool shadowed = false;
        while (end < list.size() && (list[end].shadow || isClip(list[end]))) shadowed |= bool(list[end++].shadow);
        if (shadowed) out.emplace_back(i, end);
        i = end;
    }
    return out;
}

// What of a command sets how its group is painted: its kind, its shadow,
// and whether it is an opaque fill (what the others' shadows fall under).
bool sameRole(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.shadow == b.shadow && opaqueFill(a) == opaqueFill(b);
}

constexpr std::size_t kUnpaired = ~std::size_t(0);

// Whether `was` moved down by `dy` is `now`: where a layout placed them
// (sums of their parents' offsets) may differ by a rounding error.
bool movedTo(const DrawCommand& was, const DrawCommand& now, double dy) {
    if (was.kind == DrawCommand::Kind::popClip) return sameCommand(was, now);
    DrawCommand moved = was;
    moved.rect.y += dy;
    if (std::abs(moved.rect.y - now.rect.y) <= 1e-9 * std::max(1.0, std::abs(now.rect.y))) moved.rect.y = now.rect.y;
    return sameCommand(moved, now);
}

} // namespace

struct FramePainter::Impl {
    const Renderer& renderer;
    std::unique_ptr<Canvas> canvas;
    std::vector<DrawCommand> last;
    // The pictures `last` points at: copies, as the views holding the
    // originals may be gone by the next frame.
    std::vector<ui::Bitmap> lastBitmaps;
    double scale = 0;
    ui::Color background;
    bool whole = true;
    std::vector<PixelRect> damage;
    Stats stats;
    std::optional<Scroll> scroll;
    // For setChecksFrames: the whole paint to compare with.
    bool checks = false;
    std::unique_ptr<Canvas> checked;
    void check(const std::vector<DrawCommand>& commands, double scale, ui::Color background);

    explicit Impl(const Renderer& r) : renderer(r) {}

    // A scroll: the canvas's pixels of `area` move by `dy` rows first.
    struct Move {
        PixelRect area;
        int dy = 0;
        // The new list's commands before this one lie under an opaque fill
        // of all of the view.
        std::size_t hiddenBefore = 0;
        // The clips the moved commands are drawn within (the view's).
        std::vector<std::size_t> viewClips;
    };
    std::optional<Move> move;
    // Commands of the new list left out of its paint: hidden where it
    // paints (see cutThroughNone).
    std::vector<std::size_t> unpainted;
    // Grows `rects` until none cuts through a text or symbol of `now`,
    // leaving out of the paint those beneath the view's opaque fill within
    // the moved pixels that a rectangle would cut.
    // The texts and symbols left to paint, each with the pixels a rectangle
    // takes in whole (see keepWhole).
    std::vector<std::pair<std::size_t, PixelRect>> cutThroughNone(const std::vector<DrawCommand>& now, std::vector<PixelRect>& rects);
    // The pixels of the round parts of the shapes `now` draws, which a
    // rectangle's left and right edges keep clear of (see the definition).
    struct Curve {
        int left, right, top, bottom;  // columns [left, right), rows [top, bottom)
    };
    std::vector<Curve> curvesOf(const std::vector<DrawCommand>& now) const;

    // The pixels where the new list may paint other than the last did
    // (after `move`, when it finds one).
    std::vector<PixelRect> changes(const std::vector<DrawCommand>& now);
    // Commands [p, wasEnd) of the last list that reappear in [p, nowEnd) of
    // the new one moved by a whole number of pixels along y, as a scroll
    // moves them: then `move` is set and the ink to paint anew is added.
    bool scrolled(const std::vector<DrawCommand>& now, std::size_t p, std::size_t wasEnd, std::size_t nowEnd,
                  std::vector<Rect>& ink, std::vector<PixelRect>& exact);
    // The commands between the ends aligned, those of the last list that
    // reappear in the new one in order paired off: where the rest lie apart
    // (pictures coming in, a count or a colour changing, a badge added), the
    // ink of the rest alone, old and new, is added. A pixel outside it is
    // painted by the same commands, within the same clips, in the same
    // order. Each pair is put in `partner` (the last list's index of a
    // new command; none for one unpaired).
    // The last list's [p, wasEnd) against the new one's [q, nowEnd), with
    // the clips in force before each.
    bool changedApart(const std::vector<DrawCommand>& now, std::size_t p, std::size_t wasEnd, std::size_t q, std::size_t nowEnd,
                      const std::vector<std::size_t>& wasBefore, const std::vector<std::size_t>& nowBefore, std::vector<Rect>& ink,
                      std::vector<std::size_t>& partner) const;
    // Adds the ink of what the commands paired by `partner` paint otherwise
    // within their groups of shadows (see shadowGroups). In a scroll
    // (`moving`: the unpaired ones moved), a group holding unpaired ones
    // is painted whole unless it stands as it stood.
    void addRegrouped(const std::vector<DrawCommand>& now, const std::vector<std::size_t>& partner, std::vector<Rect>& ink,
                      bool moving = false) const;
};

bool FramePainter::Impl::changedApart(const std::vector<DrawCommand>& now, std::size_t p, std::size_t wasEnd, std::size_t q,
                                      std::size_t nowEnd, const std::vector<std::size_t>& wasBefore,
                                      const std::vector<std::size_t>& nowBefore, std::vector<Rect>& ink,
                                      std::vector<std::size_t>& partner) const {
    const std::vector<DrawCommand>& was = last;
    // How far ahead a command is looked for, and how many unpaired ones are
    // worth telling apart (beyond that, everything between the ends).
    constexpr std::size_t lookahead = 24, mostUnpaired = 96;
    std::vector<std::size_t> wasClips = wasBefore, nowClips = nowBefore;
    auto step = [](const std::vector<DrawCommand>& list, std::size_t i, std::vector<std::size_t>& stack) {
        if (list[i].kind == DrawCommand::Kind::pushClip) stack.push_back(i);
        else if (list[i].kind == DrawCommand::Kind::popClip && !stack.empty()) stack.pop_back();
    };
    std::size_t unpaired = 0;
    auto alone = [&](const std::vector<DrawCommand>& list, std::size_t& i, std::vector<std::size_t>& stack) {
        const DrawCommand& c = list[i];
        if (c.kind != DrawCommand::Kind::pushClip && c.kind != DrawCommand::Kind::popClip) {
            if (Rect r = clipOf(list, stack, renderer.inkBounds(c)); !r.isEmpty()) ink.push_back(r);
        } else if (filledWhole(list, i)) {
            if (Rect r = clipOf(list, stack, castInk(renderer, c)); !r.isEmpty()) ink.push_back(r);
        }
        step(list, i++, stack);
        ++unpaired;
    };
    std::size_t i = p, j = q;
    while (i < wasEnd || j < nowEnd) {
        if (unpaired > mostUnpaired) return false;
        if (i == wasEnd) {
            alone(now, j, nowClips);
            continue;
        }
        if (j == nowEnd) {
            alone(was, i, wasClips);
            continue;
        }
        if (sameCommand(was[i], now[j])) {
            if (!sameClips(was, wasClips, now, nowClips)) return false;
            partner[j] = i;
            step(was, i++, wasClips);
            step(now, j++, nowClips);
            continue;
        }
        // Where the lists meet again nearest: some of the last one's left
        // out, some of the new one's put in, or one for one replaced.
        std::size_t out = lookahead + 1, in = lookahead + 1;
        for (std::size_t k = 1; k <= lookahead && i + k < wasEnd; ++k)
            if (sameCommand(was[i + k], now[j])) {
                out = k;
                break;
            }
        for (std::size_t k = 1; k <= lookahead && j + k < nowEnd; ++k)
            if (sameCommand(was[i], now[j + k])) {
                in = k;
                break;
            }
        if (out > lookahead && in > lookahead) {
            alone(was, i, wasClips);
            alone(now, j, nowClips);
        } else if (out <= in) {
            for (std::size_t k = 0; k < out; ++k) alone(was, i, wasClips);
        } else {
            for (std::size_t k = 0; k < in; ++k) alone(now, j, nowClips);
        }
    }
    return true;
}

bool FramePainter::Impl::scrolled(const std::vector<DrawCommand>& now, std::size_t p, std::size_t wasEnd, std::size_t nowEnd,
                                  std::vector<Rect>& ink, std::vector<PixelRect>& exact) {
    const std::vector<DrawCommand>& was = last;
    if (wasEnd - p < 8 || nowEnd - p < 8) return false;
    // The offset most of the changed commands moved by: the first of the
    // new ones that is one of the old moved.
    struct Vote {
        int count = 0;
        std::size_t i = 0, j = 0;  // the first pair that moved by it
    };
    // By whole rows of pixels: no other move is made by moving pixels.
    std::map<long long, Vote> votes;
    for (std::size_t j = p, seen = 0; j < nowEnd && seen < 48; ++j) {
        const DrawCommand& n = now[j];
        if (n.kind != DrawCommand::Kind::text) continue;
        ++seen;
        for (std::size_t i = p; i < wasEnd; ++i) {
            const DrawCommand& o = was[i];
            if (o.kind != n.kind || o.rect.x != n.rect.x || o.rect.width != n.rect.width || o.rect.height != n.rect.height ||
                o.text != n.text)
                continue;
            const double rows = (n.rect.y - o.rect.y) * scale;
            if (!std::isfinite(rows) || std::abs(rows) < 0.5 || std::abs(rows) >= canvas->height() ||
                std::abs(rows - std::round(rows)) > 1e-6 || !movedTo(o, n, std::round(rows) / scale))
                continue;
            Vote& v = votes[std::llround(rows)];
            if (v.count++ == 0) v.i = i, v.j = j;
            break;
        }
    }
    long long rowsMoved = 0;
    Vote best;
    for (const auto& [rows, v] : votes)
        if (v.count > best.count) best = v, rowsMoved = rows;
    if (best.count < 4) return false;
    const double dy = double(rowsMoved) / scale;
    // The run of commands moved alike around that pair.
    std::size_t i0 = best.i, j0 = best.j, length = 1;
    while (i0 > p && j0 > p && movedTo(was[i0 - 1], now[j0 - 1], dy)) --i0, --j0, ++length;
    while (i0 + length < wasEnd && j0 + length < nowEnd && movedTo(was[i0 + length], now[j0 + length], dy)) ++length;
    // The run ends where the clip it lies in closes: what comes after is
    // drawn outside the view (a ring in its row's own clip, past the list's
    // edge), where no pixels move with it.
    for (std::size_t k = 0, depth = 0; k < length; ++k) {
        const DrawCommand::Kind kind = now[j0 + k].kind;
        if (kind == DrawCommand::Kind::pushClip) ++depth;
        else if (kind == DrawCommand::Kind::popClip && depth-- == 0) {
            length = k;
            break;
        }
    }
    if (length < 8) return false;
    // Drawn within the same clips, which do not move: the scroll view's.
    std::vector<std::size_t> wasClips, nowClips;
    clipsAt(was, 0, i0, wasClips);
    clipsAt(now, 0, j0, nowClips);
    if (!sameClips(was, wasClips, now, nowClips)) return false;
    const Rect view = clipOf(now, nowClips, {0, 0, double(canvas->width()) / scale, double(canvas->height()) / scale});
    if (!std::isfinite(view.x) || !std::isfinite(view.y) || !std::isfinite(view.width) || !std::isfinite(view.height) || view.isEmpty())
        return false;
    // A clip with cut corners leaves what is beneath at its corners, which
    // must not move: they are painted anew, and so is where their old
    // pixels moved to.
    for (std::size_t k : nowClips) {
        const DrawCommand& c = now[k];
        const double cut = cornerCut(c.shape, c.rect);
        if (cut < 0) return false;
        if (cut == 0) continue;
        for (double x : {c.rect.x, c.rect.maxX() - cut})
            for (double y : {c.rect.y, c.rect.maxY() - cut})
                for (double moved : {0.0, dy})
                    if (Rect corner = Rect{x, y + moved, cut, cut}.intersection(view); !corner.isEmpty()) ink.push_back(corner);
    }
    // Whole pixels inside the view move; its edges are painted anew.
    const int left = int(std::clamp(std::ceil(view.x * scale), 0.0, double(canvas->width())));
    const int right = int(std::clamp(std::floor(view.maxX() * scale), 0.0, double(canvas->height() ? canvas->width() : 0)));
    const int top = int(std::clamp(std::ceil(view.y * scale), 0.0, double(canvas->height())));
    const int bottom = int(std::clamp(std::floor(view.maxY() * scale), 0.0, double(canvas->height())));
    const int shift = int(rowsMoved);
    if (right - left < 1 || bottom - top <= std::abs(shift)) return false;
    move = Move{{left, top, right - left, bottom - top}, shift, 0, {}};
    // The band that comes into view, and the view's edges.
    if (shift < 0) exact.push_back({left, bottom + shift, right - left, -shift});
    else exact.push_back({left, top, right - left, shift});
    // What the view's edge cut is not drawn there as it is inside the view
    // (a shape's edge, its shadow, glyphs; and all a clip it lies in
    // draws): a command of the run that crossed the moved pixels' bounds
    // before, or crosses them now, is painted anew where it is.
    {
        const Rect movedArea{left / scale, top / scale, (right - left) / scale, (bottom - top) / scale};
        std::vector<std::size_t> stack = nowClips;
        for (std::size_t j = j0; j < j0 + length; ++j) {
            const DrawCommand& c = now[j];
            if (c.kind == DrawCommand::Kind::pushClip) stack.push_back(j);
            else if (c.kind == DrawCommand::Kind::popClip) {
                if (stack.size() > nowClips.size()) stack.pop_back();
            } else {
                // Within the clips that move with it.
                const Rect drawn = renderer.inkBounds(c);
                Rect r = drawn;
                for (std::size_t k = nowClips.size(); k < stack.size(); ++k) r = r.intersection(now[stack[k]].rect);
                if (r.isEmpty()) continue;
                const Rect reach = cutSensitiveReach(now, j, stack, nowClips.size(), drawn, scale).value_or(r);
                Rect before = reach;
                before.y -= dy;
                if (!contains(movedArea, reach) || !contains(movedArea, before))
                    if (Rect shown = r.intersection(view); !shown.isEmpty()) ink.push_back(shown);
            }
        }
    }
    auto between = [](double v) { return std::abs(v - std::round(v)) > 1e-6; };
    if (between(view.y * scale)) ink.push_back({view.x, view.y, view.width, (double(top) + 1) / scale - view.y});
    if (between(view.maxY() * scale))
        ink.push_back({view.x, (double(bottom) - 1) / scale, view.width, view.maxY() - (double(bottom) - 1) / scale});
    if (between(view.x * scale)) ink.push_back({view.x, view.y, (double(left) + 1) / scale - view.x, view.height});
    if (between(view.maxX() * scale))
        ink.push_back({(double(right) - 1) / scale, view.y, view.maxX() - (double(right) - 1) / scale, view.height});
    // Everything else over the view, where it is now and where its old
    // pixels moved to, unless it is the same at every pixel of the view or
    // lies under an opaque fill of all of it before the run (a sheet over
    // the screen it covers, the list's own background).
    auto coveredBelow = [&](const std::vector<DrawCommand>& list, std::size_t runStart) {
        std::vector<std::size_t> stack;
        std::size_t below = 0;
        for (std::size_t i = 0; i < runStart; ++i) {
            const DrawCommand& c = list[i];
            if (c.kind == DrawCommand::Kind::pushClip) stack.push_back(i);
            else if (c.kind == DrawCommand::Kind::popClip) {
                if (!stack.empty()) stack.pop_back();
            } else if (const auto* colour = std::get_if<ui::Color>(&c.style);
                       colour && colour->a >= 1 && c.opacity >= 1 && evenOver(list, i, stack, view)) {
                below = i;
            }
        }
        return below;
    };
    auto others = [&](const std::vector<DrawCommand>& list, std::size_t runStart, std::size_t runEnd, double movedBy) {
        const std::size_t hidden = coveredBelow(list, runStart);
        eachDrawing(list, [&](std::size_t i, const std::vector<std::size_t>& stack) {
            if ((i >= runStart && i < runEnd) || i < hidden) return;
            Rect r = clipOf(list, stack, renderer.inkBounds(list[i]));
            if (r.isEmpty() || !r.intersects(view)) return;
            if (i < runStart && evenOver(list, i, stack, view)) return;
            r.y += movedBy;
            ink.push_back(r.intersection(view));
            if (movedBy != 0) ink.push_back(clipOf(list, stack, renderer.inkBounds(list[i])).intersection(view));
        });
    };
    others(was, i0, i0 + length, dy);
    others(now, j0, j0 + length, 0);
    // Those cover only the view: what changed beside the run is painted
    // whole too, where it was and where it is (a focus ring gone from the
    // list to the bar above it, a badge beside the view).
    // And a group of drawings with one shadow there that no longer stands
    // as it stood is painted whole, as in a frame that does not scroll;
    // the run's own commands are left unpaired, so that no group within
    // the view counts.
    {
        std::vector<std::size_t> partner(now.size(), kUnpaired);
        for (std::size_t k = 0; k < p; ++k) partner[k] = k;
        for (std::size_t k = 0; k < now.size() - nowEnd; ++k) partner[nowEnd + k] = wasEnd + k;
        auto beside = [&](std::size_t wasBegin, std::size_t wasStop, std::size_t nowBegin, std::size_t nowStop) {
            std::vector<std::size_t> wasBefore, nowBefore;
            clipsAt(was, 0, wasBegin, wasBefore);
            clipsAt(now, 0, nowBegin, nowBefore);
            if (changedApart(now, wasBegin, wasStop, nowBegin, nowStop, wasBefore, nowBefore, ink, partner)) return;
            std::fill(partner.begin() + std::ptrdiff_t(nowBegin), partner.begin() + std::ptrdiff_t(nowStop), kUnpaired);
            addInk(renderer, was, wasBegin, wasStop, std::move(wasBefore), ink);
            addInk(renderer, now, nowBegin, nowStop, std::move(nowBefore), ink);
        };
        beside(p, i0, p, j0);
        beside(i0 + length, wasEnd, j0 + length, nowEnd);
        addRegrouped(now, partner, ink, true);
    }
    move->hiddenBefore = coveredBelow(now, j0);
    move->viewClips = nowClips;
    return true;
}

void FramePainter::Impl::addRegrouped(const std::vector<DrawCommand>& now, const std::vector<std::size_t>& partner,
                                      std::vector<Rect>& ink, bool moving) const {
    // What the renderer carries from one drawing of a group to the next
    // (see shadowGroups): the runs of drawings with one shadow between
    // clips, whose shadows are cast beneath all of them, each around the
    // opaque fills of its own run before it; the opaque fills of the
    // group's earlier runs (the last 16 of them) and the shadowed clips
    // filled whole (whose content casts nothing), around which later
    // drawings of the same shadow cast theirs. So a change repaints its
    // runs, and a drawing after it only where what it casts around may
    // differ: where its ink meets a fill that changed, or one that may have
    // left the 16 in one list and not the other.
    const std::vector<DrawCommand>& was = last;
    std::vector<std::size_t> wasPartner(was.size(), kUnpaired);
    for (std::size_t j = 0; j < now.size(); ++j)
        if (partner[j] != kUnpaired) wasPartner[partner[j]] = j;
    using Groups = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Side {
        const std::vector<DrawCommand>& list;
        const std::vector<std::size_t>& partner;
        Groups groups;
        std::vector<std::size_t> groupOf, runOf;
        Groups runs;
        std::vector<char> whole;    // by group: painted whole
        std::vector<char> apart;    // by group: nothing of it paired (painted anew already, or moved)
        std::vector<char> changed;  // by command
        // By command, made when first asked: a drawing whose ink lies wholly
        // outside its clips (a lazy row built past a list's edge).
        std::vector<char> unseen;
    };
    auto isClip = [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::pushClip || c.kind == DrawCommand::Kind::popClip; };
    auto sideOf = [&](const std::vector<DrawCommand>& list, const std::vector<std::size_t>& partnerOf) {
        Side s{list, partnerOf, shadowGroups(list), {}, {}, {}, {}, {}, {}, {}};
        s.groupOf.assign(list.size(), kUnpaired);
        s.runOf.assign(list.size(), kUnpaired);
        s.changed.assign(list.size(), 0);
        for (std::size_t g = 0; g < s.groups.size(); ++g)
            for (std::size_t i = s.groups[g].first; i < s.groups[g].second; ++i) s.groupOf[i] = g;
        s.whole.assign(s.groups.size(), 0);
        s.apart.assign(s.groups.size(), 1);
        for (std::size_t g = 0; g < s.groups.size(); ++g)
            for (std::size_t i = s.groups[g].first; i < s.groups[g].second; ++i)
                if (partnerOf[i] != kUnpaired) s.apart[g] = 0;
        for (std::size_t i = 0; i < list.size();) {
            if (!list[i].shadow || isClip(list[i])) {
                ++i;
                continue;
            }
            std::size_t end = i + 1;
            while (end < list.size() && !isClip(list[end]) && list[end].shadow == list[i].shadow) ++end;
            for (std::size_t k = i; k < end; ++k) s.runOf[k] = s.runs.size();
            s.runs.emplace_back(i, end);
            i = end;
        }
        return s;
    };
    Side nowSide = sideOf(now, partner), wasSide = sideOf(was, wasPartner);
    // A group whose paired commands do not all lie in one group of the
    // other list, or shares that group with another, is painted whole, and
    // so is every group the other list pairs its commands into.
    auto matchGroups = [&](Side& a, Side& b) {
        std::vector<std::size_t> claims(b.groups.size(), 0);
        std::vector<std::size_t> other(a.groups.size(), kUnpaired);
        std::vector<char> apart(a.groups.size(), 0);
        for (std::size_t g = 0; g < a.groups.size(); ++g) {
            for (std::size_t i = a.groups[g].first; i < a.groups[g].second; ++i) {
                if (a.partner[i] == kUnpaired) continue;
                const std::size_t h = b.groupOf[a.partner[i]];
                if (h == kUnpaired || (other[g] != kUnpaired && other[g] != h)) apart[g] = 1;
                if (other[g] == kUnpaired) other[g] = h;
            }
            if (other[g] != kUnpaired) ++claims[other[g]];
        }
        for (std::size_t g = 0; g < a.groups.size(); ++g) {
            if (other[g] == kUnpaired || (!apart[g] && claims[other[g]] == 1)) continue;
            a.whole[g] = 1;
            for (std::size_t i = a.groups[g].first; i < a.groups[g].second; ++i)
                if (a.partner[i] != kUnpaired && b.groupOf[a.partner[i]] != kUnpaired) b.whole[b.groupOf[a.partner[i]]] = 1;
        }
    };
    matchGroups(nowSide, wasSide);
    matchGroups(wasSide, nowSide);
    // In a scroll, what a moved drawing carries to the next moves with it
    // only while its group stands as it stood: the other list's group of
    // the same length, its commands paired at the same places and the
    // unpaired ones in the same roles. Such a group is left to the scroll;
    // another holding unpaired ones is painted whole.
    auto settle = [&](Side& a, Side& b) {
        for (std::size_t g = 0; g < a.groups.size(); ++g) {
            const auto [first, end] = a.groups[g];
            if (a.apart[g] || a.whole[g]) continue;
            std::size_t h = kUnpaired;
            bool unpaired = false;
            for (std::size_t i = first; i < end; ++i)
                if (a.partner[i] == kUnpaired) unpaired = true;
                else if (h == kUnpaired) h = b.groupOf[a.partner[i]];
            if (!unpaired || h == kUnpaired) continue;
            bool stands = !b.whole[h] && b.groups[h].second - b.groups[h].first == end - first;
            for (std::size_t k = 0; stands && k < end - first; ++k) {
                const std::size_t i = first + k, j = b.groups[h].first + k;
                stands = a.partner[i] == kUnpaired ? b.partner[j] == kUnpaired && sameRole(a.list[i], b.list[j]) : a.partner[i] == j;
            }
            if (stands) {
                a.apart[g] = b.apart[h] = 1;
                continue;
            }
            a.whole[g] = 1;
            for (std::size_t i = first; i < end; ++i)
                if (a.partner[i] != kUnpaired && b.groupOf[a.partner[i]] != kUnpaired) b.whole[b.groupOf[a.partner[i]]] = 1;
        }
    };
    if (moving) {
        settle(nowSide, wasSide);
        settle(wasSide, nowSide);
    }
    // Where a shape surely covers whole pixels (what the renderer carries
    // of it lies within it): its rectangle short of its corners and of the
    // pixels at its edges.
    auto surely = [&](const DrawCommand& c) {
        const double cut = cornerCut(c.shape, c.rect);
        if (cut < 0) return Rect{};
        const double in = cut + 2 / scale;
        return Rect{c.rect.x + in, c.rect.y + in, c.rect.width - 2 * in, c.rect.height - 2 * in};
    };
    auto area = [](const Rect& r) { return r.isEmpty() ? 0.0 : r.width * r.height; };
    const Rect canvasArea{0, 0, double(canvas->width()) / scale, double(canvas->height()) / scale};
    // The commands painted otherwise (beside the unpaired ones, whose ink
    // the caller has): every one of a run that does not stand as it stood (the other list's run of the same
    // length, paired at the same places, the unpaired ones in the same
    // roles, as a text typed); all within a shadowed clip filled whole in
    // one list and not the other (its content silenced in one only); and
    // the partners of each.
    auto mark = [](Side& s, std::size_t i, bool& grew) {
        if (!s.changed[i]) s.changed[i] = 1, grew = true;
    };
    auto unseen = [&](Side& s, std::size_t i) {
        if (s.unseen.empty()) {
            s.unseen.assign(s.list.size(), 0);
            eachDrawing(s.list, [&](std::size_t k, const std::vector<std::size_t>& stack) {
                s.unseen[k] = clipOf(s.list, stack, renderer.inkBounds(s.list[k])).isEmpty();
            });
        }
        return s.unseen[i] != 0;
    };
    // Whether the renderer surely draws a run as one, its shadows first:
    // more than one drawing, or an opaque fill that covers whole pixels.
    auto drawnAsRun = [&](const Side& s, std::size_t first, std::size_t end) {
        if (end - first > 1) return true;
        if (!opaqueFill(s.list[first])) return false;
        std::vector<std::size_t> stack;
        clipsAt(s.list, 0, first, stack);
        Rect sure = surely(s.list[first]).intersection(canvasArea);
        for (std::size_t k : stack) sure = sure.intersection(surely(s.list[k]));
        return !sure.isEmpty() && sure.width * scale >= 2 && sure.height * scale >= 2;
    };
    // A run also stands as it stood where it differs from the other list's
    // only by unpaired drawings that put no ink within their clips (lazy
    // rows built past a list's edge): those cast no shadow there and cover
    // nothing, so what the renderer carries to the rest is the same,
    // provided each list draws its run as a run and looks back over all of
    // it (32 commands) for the fills beneath a shadow.
    auto standsButUnseen = [&](Side& a, Side& b, std::size_t first, std::size_t end, std::size_t paired) {
        const std::size_t run = b.runOf[a.partner[paired]];
        if (run == kUnpaired) return false;
        const auto [otherFirst, otherEnd] = b.runs[run];
        if (end - first > 32 || otherEnd - otherFirst > 32 || !drawnAsRun(a, first, end) ||
            !drawnAsRun(b, otherFirst, otherEnd))
            return false;
        std::size_t i = first, j = otherFirst;
        for (;;) {
            while (i < end && a.partner[i] == kUnpaired && unseen(a, i)) ++i;
            while (j < otherEnd && b.partner[j] == kUnpaired && unseen(b, j)) ++j;
            if (i == end || j == otherEnd) return i == end && j == otherEnd;
            if (a.partner[i] != j) return false;
            ++i, ++j;
        }
    };
    auto spread = [&](Side& a, Side& b, bool& grew) {
        for (const auto& [first, end] : a.runs) {
            if (a.groupOf[first] == kUnpaired || a.whole[a.groupOf[first]] || a.apart[a.groupOf[first]]) continue;
            std::size_t at = kUnpaired;  // where the other list's run would begin
            std::size_t paired = kUnpaired; // its first paired drawing
            for (std::size_t i = first; i < end && paired == kUnpaired; ++i)
                if (a.partner[i] != kUnpaired) {
                    paired = i;
                    if (b.runOf[a.partner[i]] != kUnpaired && a.partner[i] >= i - first) at = a.partner[i] - (i - first);
                }
            bool stands = at != kUnpaired && b.runOf[at] != kUnpaired && b.runs[b.runOf[at]] == std::pair{at, at + (end - first)};
            for (std::size_t k = 0; stands && k < end - first; ++k) {
                const std::size_t i = first + k, j = at + k;
                stands = a.partner[i] == kUnpaired ? b.partner[j] == kUnpaired && sameRole(a.list[i], b.list[j]) : a.partner[i] == j;
            }
            // (A run with nothing paired is the caller's: painted anew, or
            // moved by a scroll.)
            if (!stands && paired != kUnpaired && !standsButUnseen(a, b, first, end, paired))
                for (std::size_t i = first; i < end; ++i) mark(a, i, grew);
        }
        for (std::size_t i = 0; i < a.list.size(); ++i) {
            const DrawCommand& c = a.list[i];
            // (Within an unpaired one nothing is paired.)
            if (c.kind != DrawCommand::Kind::pushClip || !c.shadow || a.groupOf[i] == kUnpaired || a.whole[a.groupOf[i]] ||
                a.apart[a.groupOf[i]] || a.partner[i] == kUnpaired)
                continue;
            const bool same = !a.changed[i] && filledWhole(a.list, i) == filledWhole(b.list, a.partner[i]);
            if (same) continue;
            for (std::size_t k = i, depth = 0; k < a.list.size(); ++k) {
                mark(a, k, grew);
                if (a.list[k].kind == DrawCommand::Kind::pushClip) ++depth;
                else if (a.list[k].kind == DrawCommand::Kind::popClip && --depth == 0) break;
            }
        }
        for (std::size_t i = 0; i < a.list.size(); ++i)
            if (a.changed[i] && a.partner[i] != kUnpaired) mark(b, a.partner[i], grew);
    };
    for (bool grew = true; grew;) {
        grew = false;
        spread(nowSide, wasSide, grew);
        spread(wasSide, nowSide, grew);
    }
    struct Carrier {
        Rect area;     // all it may cover
        Rect surely;   // what it covers for certain (empty: maybe nothing)
        ui::Shadow shadow;
        std::size_t run;  // the run it is of (none for a clip)
        std::size_t at;   // its index
        bool changed;
    };
    // The carriers of a group, by walking it as the renderer does: opaque
    // fills of shadowed runs, and clips filled whole (whose content with
    // their shadow is silenced: drawn without it, carrying nothing).
    auto walk = [&](const Side& a, std::size_t g, const auto& each) {
        const auto [first, end] = a.groups[g];
        std::vector<std::size_t> stack;
        std::vector<std::pair<ui::Shadow, std::size_t>> silhouettes;
        auto silenced = [&](const DrawCommand& c) {
            return c.shadow && std::any_of(silhouettes.begin(), silhouettes.end(), [&](const auto& s) { return s.first == *c.shadow; });
        };
        auto push = [&](std::size_t i) {
            if (filledWhole(a.list, i) && !silenced(a.list[i])) silhouettes.emplace_back(*a.list[i].shadow, stack.size() + 1);
            stack.push_back(i);
        };
        auto pop = [&] {
            if (stack.empty()) return;
            stack.pop_back();
            std::erase_if(silhouettes, [&](const auto& s) { return s.second > stack.size(); });
        };
        for (std::size_t i = 0; i < first; ++i)
            if (a.list[i].kind == DrawCommand::Kind::pushClip) push(i);
            else if (a.list[i].kind == DrawCommand::Kind::popClip) pop();
        for (std::size_t i = first; i < end; ++i) {
            const DrawCommand& c = a.list[i];
            const bool quiet = !isClip(c) && silenced(c);
            std::optional<Carrier> carrier;
            // (One wholly outside the clips in force covers no pixel, which
            // the renderer carries nothing of.)
            if (((!quiet && !isClip(c) && c.shadow && opaqueFill(c)) ||
                 (c.kind == DrawCommand::Kind::pushClip && filledWhole(a.list, i) && !silenced(c))) &&
                !clipOf(a.list, stack, c.rect).isEmpty()) {
                Rect sure = surely(c).intersection(canvasArea);
                for (std::size_t k : stack) sure = sure.intersection(surely(a.list[k]));
                carrier = Carrier{c.rect, sure, *c.shadow, isClip(c) ? kUnpaired : a.runOf[i], i,
                                  a.changed[i] || a.partner[i] == kUnpaired};
            }
            each(i, stack, quiet, carrier);
            if (c.kind == DrawCommand::Kind::pushClip) push(i);
            else if (c.kind == DrawCommand::Kind::popClip) pop();
        }
    };
    auto changedCarriers = [&](const Side& s, std::size_t g) {
        std::size_t n = 0;
        walk(s, g, [&](std::size_t, const auto&, bool, const std::optional<Carrier>& c) { n += c && c->changed; });
        return n;
    };
    auto add = [&](const Side& a, const Side& b) {
        for (std::size_t g = 0; g < a.groups.size(); ++g) {
            const auto [first, end] = a.groups[g];
            if (a.apart[g]) continue;
            if (a.whole[g]) {
                std::vector<std::size_t> stack;
                clipsAt(a.list, 0, first, stack);
                addInk(renderer, a.list, first, end, std::move(stack), ink);
                continue;
            }
            // The other list's group may carry changed fills this one has not.
            std::size_t elsewhere = 0;
            for (std::size_t i = first; i < end; ++i)
                if (a.partner[i] != kUnpaired && b.groupOf[a.partner[i]] != kUnpaired) {
                    elsewhere = changedCarriers(b, b.groupOf[a.partner[i]]);
                    break;
                }
            std::vector<Carrier> carriers;
            std::size_t lastChange = kUnpaired;  // the last carrier that changed
            walk(a, g, [&](std::size_t i, const std::vector<std::size_t>& stack, bool quiet, const std::optional<Carrier>& carrier) {
                const DrawCommand& c = a.list[i];
                bool repaint = a.changed[i];
                // An unpaired one is the caller's.
                if (!repaint && a.partner[i] != kUnpaired && !quiet && c.shadow && !isClip(c)) {
                    // What it casts around: the carried fill it overlaps most
                    // (of its shadow, from the runs before its own), and the
                    // fill of its own run before it it overlaps most. Either
                    // may differ where a changed fill, or one that may have
                    // left the last 16 carried in one list and not the other,
                    // could be the one, or where a lone drawing finds anything
                    // of its shadow carried in one list and not the other.
                    // (A text's by its frame, as the renderer finds its lines
                    // only as it draws them.)
                    const Rect drawn =
                        c.kind == DrawCommand::Kind::text ? c.rect : renderer.inkBounds(c).intersection(canvasArea);
                    const std::size_t run = a.runOf[i];
                    const bool alone = a.runs[run].second - a.runs[run].first == 1;
                    double carriedDiffers = 0, carriedSure = 0, ownDiffers = 0, ownSure = 0;
                    bool anyDiffers = false, anySure = false;
                    for (std::size_t n = 0; n < carriers.size(); ++n) {
                        const Carrier& e = carriers[n];
                        if (e.run == run) {
                            if (e.at + 32 < i) continue;
                            if (e.changed) ownDiffers = std::max(ownDiffers, area(drawn.intersection(e.area)));
                            else ownSure = std::max(ownSure, area(drawn.intersection(e.surely)));
                            continue;
                        }
                        if (!(e.shadow == *c.shadow)) continue;
                        const std::size_t after = carriers.size() - n - 1 + elsewhere;
                        const bool laterChange = elsewhere > 0 || (lastChange != kUnpaired && lastChange > n);
                        if (e.changed || (laterChange && after >= 16)) {
                            anyDiffers = true;
                            carriedDiffers = std::max(carriedDiffers, area(drawn.intersection(e.area)));
                        } else if (after < 16 && !e.surely.isEmpty()) {
                            anySure = true;
                            carriedSure = std::max(carriedSure, area(drawn.intersection(e.surely)));
                        }
                    }
                    repaint = (carriedDiffers > 0 && !(carriedSure > carriedDiffers)) || (ownDiffers > 0 && !(ownSure > ownDiffers)) ||
                              (alone && anyDiffers && !anySure);
                }
                if (repaint && (!isClip(c) || filledWhole(a.list, i)))
                    if (Rect r = clipOf(a.list, stack, isClip(c) ? castInk(renderer, c) : renderer.inkBounds(c)); !r.isEmpty())
                        ink.push_back(r);
                if (carrier) {
                    if (carrier->changed) lastChange = carriers.size();
                    carriers.push_back(*carrier);
                }
            });
        }
    };
    add(nowSide, wasSide);
    add(wasSide, nowSide);
}

namespace {

// Grows each of `rects` over the whole of every one of `whole` it cuts,
// until none: whether any grew.
bool keepWhole(const std::vector<std::pair<std::size_t, PixelRect>>& whole, std::vector<PixelRect>& rects) {
    bool any = false;
    for (PixelRect& r : rects)
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [i, g] : whole)
                if (overlaps(r, g) && !within(g, r)) {
                    r = unionOf(r, g);
                    grew = true;
                }
            any |= grew;
        }
    return any;
}

} // namespace

std::vector<std::pair<std::size_t, PixelRect>> FramePainter::Impl::cutThroughNone(const std::vector<DrawCommand>& now,
                                                                                   std::vector<PixelRect>& rects) {
    // Each rectangle takes in the whole of every text and symbol it crosses
    // (within the view's clips, which the moved pixels' bounds take care
    // of): a rectangle's edge through glyphs changes their pixels. Along a
    // row it changes no shape's, whatever clips the shape lies in.
    const int w = canvas->width(), h = canvas->height();
    std::vector<std::pair<std::size_t, PixelRect>> whole;
    std::vector<std::size_t> viewOnly;
    eachDrawing(now, [&](std::size_t i, const std::vector<std::size_t>& stack) {
        if (!drawsGlyphs(now[i])) return;
        const Rect drawn = renderer.inkBounds(now[i]);
        if (clipOf(now, stack, drawn).isEmpty()) return;
        viewOnly.clear();
        for (std::size_t k : stack)
            if (std::find(move->viewClips.begin(), move->viewClips.end(), k) != move->viewClips.end()) viewOnly.push_back(k);
        if (const auto box = pixelsOf(clipOf(now, viewOnly, drawn), scale, w, h)) whole.emplace_back(i, *box);
    });
    auto cut = [&](const PixelRect& g) {
        for (const PixelRect& r : rects)
            if (overlaps(r, g) && !within(g, r)) return true;
        return false;
    };
    // One beneath the view's opaque fill, within the pixels it covers
    // whole, shows nowhere: it is not painted rather than cut.
    std::erase_if(whole, [&](const auto& g) {
        if (g.first >= move->hiddenBefore || !within(g.second, move->area) || !cut(g.second)) return false;
        unpainted.push_back(g.first);
        return true;
    });
    keepWhole(whole, rects);
    return whole;
}

std::vector<FramePainter::Impl::Curve> FramePainter::Impl::curvesOf(const std::vector<DrawCommand>& now) const {
    // A repaint's column edge through a shape's curved outline (a corner's
    // arc, a capsule's end, a circle, a rounded clip) makes Cairo cut the
    // outline's slanted edges there, which moves their end points within a
    // row of pixels: that row is then covered by samples rather than
    // exactly, and pixels of the shape anywhere along it, in the repainted
    // part, may differ by a step from a whole paint. An edge through the
    // straight part of an outline cuts only its level edges (unless a clip
    // off whole pixels cuts the shape, below), and a row edge cuts nothing. So each edge moves out of the columns of every curve it
    // would cross, until none: beside the shape, or past its curve. Glyphs
    // cut by a column at more than a pixel a point change too.
    const int w = canvas->width(), h = canvas->height();
    std::vector<Curve> curves;
    auto add = [&](Rect r, const Rect& shown) {
        r = r.intersection(shown);
        if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return;
        const int left = int(std::clamp(std::floor(r.x * scale), 0.0, double(w))), right = int(std::clamp(std::ceil(r.maxX() * scale), 0.0, double(w)));
        const int top = int(std::clamp(std::floor(r.y * scale), 0.0, double(h))), bottom = int(std::clamp(std::ceil(r.maxY() * scale), 0.0, double(h)));
        if (right - left > 1 && bottom > top) curves.push_back({left, right, top, bottom});
    };
    // The curved parts of `shape` in `rect`, its outline `pad` wider; with
    // `across`, the whole rows of its corners.
    auto addShape = [&](const ui::ShapeValue& shape, const Rect& rect, double pad, const Rect& shown, bool across) {
        const double cut = cornerCut(shape, rect);
        if (cut == 0) return;
        const Rect outer{rect.x - pad, rect.y - pad, rect.width + 2 * pad, rect.height + 2 * pad};
        if (cut < 0) return add(outer, shown);
        const double side = cut + 2 * pad;
        for (double y : {outer.y, outer.maxY() - side})
            if (across) add({outer.x, y, outer.width, side}, shown);
            else for (double x : {outer.x, outer.maxX() - side}) add({x, y, side, side}, shown);
    };
    const Rect all{0, 0, double(w) / scale, double(h) / scale};
    std::vector<char> clipSeen(now.size(), 0);
    eachDrawing(now, [&](std::size_t i, const std::vector<std::size_t>& stack) {
        const DrawCommand& c = now[i];
        const Rect shown = clipOf(now, stack, all);
        if (shown.isEmpty()) return;
        const Rect ink = renderer.inkBounds(c);
        if (ink.intersection(shown).isEmpty()) return;
        // Within a clip off whole pixels that cuts its pixels (a row of
        // chips at a carousel's edge), Cairo intersects its outline with
        // the clip's by a sweep that splits each edge where its neighbours
        // end: a column edge anywhere across its corners' rows, which takes
        // away the vertices of one end's arcs, changes the splits of the
        // other end's.
        const Rect pixels{std::floor(ink.x * scale) / scale, std::floor(ink.y * scale) / scale,
                          (std::ceil(ink.maxX() * scale) - std::floor(ink.x * scale)) / scale,
                          (std::ceil(ink.maxY() * scale) - std::floor(ink.y * scale)) / scale};
        bool softlyCut = false;
        for (std::size_t k : stack)
            softlyCut |= !onWholePixels(now[k], scale) && !covers(now[k].shape, now[k].rect, pixels);
        if (c.kind == DrawCommand::Kind::fill) addShape(c.shape, c.rect, 0, shown, softlyCut);
        else if (c.kind == DrawCommand::Kind::stroke) addShape(c.shape, c.rect, std::max(0.0, c.lineWidth) / 2 + 1, shown, softlyCut);
        else if (scale > 1 && drawsGlyphs(c)) add(ink, shown);
        // The clips it is drawn in, once each.
        for (std::size_t n = 0; n < stack.size(); ++n) {
            const std::size_t k = stack[n];
            if (clipSeen[k]) continue;
            clipSeen[k] = 1;
            std::vector<std::size_t> outer(stack.begin(), stack.begin() + std::ptrdiff_t(n));
            addShape(now[k].shape, now[k].rect, 0, clipOf(now, outer, all), false);
        }
    });
    return curves;
}

namespace {

// Moves the left and right edges of `rects` out of the columns of every
// curve they cross, until none: whether any moved.
bool clearOf(const std::vector<FramePainter::Impl::Curve>& curves, std::vector<PixelRect>& rects) {
    bool any = false;
    for (PixelRect& r : rects)
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& c : curves) {
                if (c.bottom <= r.y || c.top >= r.y + r.height) continue;
                if (r.x > c.left && r.x < c.right) {
                    r.width += r.x - c.left;
                    r.x = c.left;
                    moved = true;
                }
                if (r.x + r.width > c.left && r.x + r.width < c.right) {
                    r.width = c.right - r.x;
                    moved = true;
                }
            }
            any |= moved;
        }
    return any;
}

} // namespace

std::vector<PixelRect> FramePainter::Impl::changes(const std::vector<DrawCommand>& now) {
    const std::vector<DrawCommand>& was = last;
    // What stays the same at either end; the commands between changed.
    std::size_t prefix = 0;
    while (prefix < was.size() && prefix < now.size() && sameCommand(was[prefix], now[prefix])) ++prefix;
    std::size_t suffix = 0;
    while (suffix < was.size() - prefix && suffix < now.size() - prefix &&
           sameCommand(was[was.size() - 1 - suffix], now[now.size() - 1 - suffix]))
        ++suffix;
    std::vector<std::size_t> before;
    clipsAt(was, 0, prefix, before);
    // The commands after the change are drawn as before only within the
    // same clips: else they count as changed too.
    for (;; --suffix) {
        std::vector<std::size_t> wasClips = before, nowClips = before;
        clipsAt(was, prefix, was.size() - suffix, wasClips);
        clipsAt(now, prefix, now.size() - suffix, nowClips);
        if (suffix == 0 || sameClips(was, wasClips, now, nowClips)) break;
    }
    std::vector<Rect> ink;
    std::vector<PixelRect> out;
    move.reset();
    if (!scrolled(now, prefix, was.size() - suffix, now.size() - suffix, ink, out)) {
        ink.clear();
        out.clear();
        move.reset();
        // The commands at either end are paired with themselves.
        std::vector<std::size_t> partner(now.size(), kUnpaired);
        for (std::size_t k = 0; k < prefix; ++k) partner[k] = k;
        for (std::size_t k = 0; k < suffix; ++k) partner[now.size() - 1 - k] = was.size() - 1 - k;
        if (!changedApart(now, prefix, was.size() - suffix, prefix, now.size() - suffix, before, before, ink, partner)) {
            std::fill(partner.begin() + std::ptrdiff_t(prefix), partner.end() - std::ptrdiff_t(suffix), kUnpaired);
            addInk(renderer, was, prefix, was.size() - suffix, before, ink);
            addInk(renderer, now, prefix, now.size() - suffix, before, ink);
        }
        addRegrouped(now, partner, ink);
    }
    const int w = canvas->width(), h = canvas->height();
    for (const Rect& r : ink)
        if (const auto box = pixelsOf(r, scale, w, h)) out.push_back(*box);
    std::vector<std::pair<std::size_t, PixelRect>> glyphs;
    if (move) glyphs = cutThroughNone(now, out);
    // Few rectangles: two become one where that paints little more.
    auto merges = [](const PixelRect& a, const PixelRect& b) {
        const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        const double both = (std::max(a.x + a.width, b.x + b.width) - x) * (std::max(a.y + a.height, b.y + b.height) - y);
        return both <= 1.25 * (double(a.width) * a.height + double(b.width) * b.height) + 1024;
    };
    // The edges clear of curves, again after merging (a merged rectangle's
    // edge runs along more rows); in a scroll, each edge moved so still
    // takes in whole the texts and symbols it comes to cross, and so on
    // until neither moves an edge.
    const std::vector<Curve> curves = curvesOf(now);
    auto settle = [&] {
        bool any = false;
        for (;;) {
            const bool cleared = clearOf(curves, out);
            const bool kept = keepWhole(glyphs, out);
            if (!cleared && !kept) return any;
            any = true;
        }
    };
    settle();
    do {
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < out.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < out.size(); ++j)
                    if (merges(out[i], out[j])) {
                        out[i] = unionOf(out[i], out[j]);
                        out.erase(out.begin() + std::ptrdiff_t(j));
                        merged = true;
                        break;
                    }
        }
        if (out.size() > 16) {
            PixelRect all = out[0];
            for (const PixelRect& r : out) all = unionOf(all, r);
            out.assign(1, all);
        }
    } while (settle());
    return out;
}

FramePainter::FramePainter(const Renderer& renderer) : impl_(std::make_unique<Impl>(renderer)) {}
FramePainter::~FramePainter() = default;

void FramePainter::repaintAll() { impl_->whole = true; }
void FramePainter::setChecksFrames(bool checks) {
    impl_->checks = checks;
    if (!checks) impl_->checked.reset();
}

void FramePainter::Impl::check(const std::vector<DrawCommand>& commands, double scale, ui::Color background) {
    const int w = canvas->width(), h = canvas->height();
    if (!checked || checked->width() != w || checked->height() != h) checked = std::make_unique<Canvas>(w, h, false);
    renderer.paint(commands, *checked, scale, background);
    const std::uint8_t* a = canvas->data();
    const std::uint8_t* b = checked->data();
    long long n = 0;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const auto* ra = reinterpret_cast<const std::uint32_t*>(a + std::size_t(y) * std::size_t(canvas->stride()));
        const auto* rb = reinterpret_cast<const std::uint32_t*>(b + std::size_t(y) * std::size_t(checked->stride()));
        for (int x = 0; x < w; ++x)
            if (ra[x] != rb[x]) {
                ++n;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    stats.differingPixels = n;
    stats.differingBounds = n ? PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1} : PixelRect{};
}
const Canvas* FramePainter::canvas() const { return impl_->canvas.get(); }
const FramePainter::Stats& FramePainter::lastStats() const { return impl_->stats; }
const std::optional<FramePainter::Scroll>& FramePainter::lastScroll() const { return impl_->scroll; }

const std::vector<PixelRect>& FramePainter::paint(std::vector<DrawCommand> commands, int pixelWidth, int pixelHeight, double scale,
                                                  ui::Color background) {
    Impl& im = *impl_;
    if (!im.canvas || im.canvas->width() != pixelWidth || im.canvas->height() != pixelHeight) {
        // Its first paint is whole, and that covers every pixel.
        im.canvas = std::make_unique<Canvas>(pixelWidth, pixelHeight, false);
        im.whole = true;
    }
    if (scale != im.scale || !(background == im.background)) im.whole = true;
    im.move.reset();
    im.unpainted.clear();
    im.damage = im.whole ? std::vector<PixelRect>{{0, 0, im.canvas->width(), im.canvas->height()}} : im.changes(commands);
    double moved = 0;
    if (im.move) {
        const PixelRect& a = im.move->area;
        im.canvas->moveRows(a.x, a.y, a.width, a.height, im.move->dy);
        moved = double(a.width) * double(a.height - std::abs(im.move->dy));
    }
    std::vector<Renderer::PixelBox> region;
    double painted = 0;
    for (const PixelRect& r : im.damage) {
        region.push_back({r.x, r.y, r.width, r.height});
        painted += double(r.width) * double(r.height);
    }
    if (im.unpainted.empty()) {
        im.renderer.paintWithin(commands, *im.canvas, region, scale, background);
    } else {
        std::vector<DrawCommand> shown;
        shown.reserve(commands.size());
        std::sort(im.unpainted.begin(), im.unpainted.end());
        for (std::size_t i = 0, k = 0; i < commands.size(); ++i) {
            if (k < im.unpainted.size() && im.unpainted[k] == i) {
                ++k;
                continue;
            }
            shown.push_back(commands[i]);
        }
        im.renderer.paintWithin(shown, *im.canvas, region, scale, background);
    }
    im.scroll.reset();
    if (im.move) {
        im.scroll = Scroll{im.move->area, im.move->dy, im.damage};
        im.damage = mergedUpload(im.damage, im.move->area);
    }
    im.stats = {int(commands.size()), painted, moved, -1, {}};
    if (im.checks && !im.whole) im.check(commands, scale, background);
    im.last = std::move(commands);
    std::size_t pictures = 0;
    for (const DrawCommand& c : im.last) pictures += c.bitmap ? 1 : 0;
    im.lastBitmaps.clear();
    im.lastBitmaps.reserve(pictures);
    for (DrawCommand& c : im.last)
        if (c.bitmap) {
            im.lastBitmaps.push_back(*c.bitmap);
            c.bitmap = &im.lastBitmaps.back();
        }
    im.scale = scale;
    im.background = background;
    im.whole = false;
    return im.damage;
}

} // namespace tundo::platform::desktop
