#include "Platform/Desktop/detail/Coverage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tundo::platform::desktop::detail {

namespace {

struct Point {
    double x, y;
};

// The outline Cairo would fill, flattened as Cairo flattens it, in device
// pixels; empty unless it is one closed subpath.
void flatOutline(cairo_t* cr, std::vector<Point>& points) {
    points.clear();
    cairo_path_t* path = cairo_copy_path_flat(cr);
    if (path->status != CAIRO_STATUS_SUCCESS) {
        cairo_path_destroy(path);
        return;
    }
    bool closed = false, odd = false;
    for (int i = 0; i < path->num_data && !odd; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            // Cairo moves back to the start after closing: no new outline.
            if (closed) break;
            if (points.size() > 1) odd = true;  // a second outline
            points.clear();
            [[fallthrough]];
        case CAIRO_PATH_LINE_TO: {
            double x = path->data[i + 1].point.x, y = path->data[i + 1].point.y;
            cairo_user_to_device(cr, &x, &y);
            if (closed || !std::isfinite(x) || !std::isfinite(y)) odd = true;
            else if (points.empty() || points.back().x != x || points.back().y != y) points.push_back({x, y});
            break;
        }
        case CAIRO_PATH_CLOSE_PATH: closed = true; break;
        case CAIRO_PATH_CURVE_TO: odd = true; break;  // never in a flat path
        }
    }
    if (odd) points.clear();
    cairo_path_destroy(path);
    if (!closed) points.clear();
    if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y) points.pop_back();
}

bool convex(const std::vector<Point>& p) {
    int sign = 0;
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % n];
        const Point& c = p[(i + 2) % n];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Points on one line (a flattened arc's tiny steps) turn neither way.
        if (std::abs(cross) < 1e-9) continue;
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

} // namespace

bool fillConvexCoverage(cairo_t* cr, unsigned char* mask, int stride, int width, int height, double alpha) {
    // Kept from call to call: a shadow's layers come one after another.
    thread_local std::vector<Point> outline;
    flatOutline(cr, outline);
    if (outline.size() < 3 || !convex(outline)) return false;
    alpha = std::clamp(alpha, 0.0, 1.0);
    // The edges that cross a height, by where they start: a row looks only
    // at those that reach into it.
    struct Edge {
        double top, bottom, x, slope;  // x at `top`
    };
    thread_local std::vector<Edge> edges;
    edges.clear();
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % n];
        if (a.y == b.y) continue;
        const Point& upper = a.y < b.y ? a : b;
        const Point& lower = a.y < b.y ? b : a;
        edges.push_back({upper.y, lower.y, upper.x, (lower.x - upper.x) / (lower.y - upper.y)});
    }
    if (edges.empty()) return false;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
    double top = edges.front().top, bottom = top;
    for (const Edge& e : edges) bottom = std::max(bottom, e.bottom);
    // Fifteen samples down each row, each crossing covering exactly the
    // width between the outline's two edges, as Cairo samples a fill.
    constexpr int kRows = 15;
    const int firstRow = std::max(0, int(std::floor(top))), lastRow = std::min(height, int(std::ceil(bottom)));
    thread_local std::vector<double> partial, run;
    partial.assign(std::size_t(width) + 2, 0.0);
    run.assign(std::size_t(width) + 2, 0.0);
    // A pixel wholly covered takes the layer's own alpha over what is there.
    unsigned char whole[256];
    for (int d = 0; d < 256; ++d) whole[d] = (unsigned char)(std::min(1.0, alpha + d / 255.0 * (1 - alpha)) * 255 + 0.5);
    thread_local std::vector<const Edge*> active;
    active.clear();
    std::size_t next = 0;
    // Each sample's leftmost and rightmost crossing: every edge sets those
    // of the samples it reaches (two a sample, the outline being convex).
    double lefts[kRows], rights[kRows], down[kRows];
    for (int s = 0; s < kRows; ++s) down[s] = (s + 0.5) / kRows;
    for (int y = firstRow; y < lastRow; ++y) {
        std::erase_if(active, [&](const Edge* e) { return e->bottom <= y; });
        while (next < edges.size() && edges[next].top < y + 1) {
            if (edges[next].bottom > y) active.push_back(&edges[next]);
            ++next;
        }
        std::fill(std::begin(lefts), std::end(lefts), INFINITY);
        std::fill(std::begin(rights), std::end(rights), -INFINITY);
        for (const Edge* e : active) {
            // The samples sy = y + (s + 0.5) / kRows with top <= sy < bottom,
            // one more at each end where rounding the bounds is off by one.
            const int first = std::max(0, int(std::ceil((e->top - y) * kRows - 0.5)) - 1);
            const int last = std::min(kRows, int(std::ceil((e->bottom - y) * kRows - 0.5)) + 1);
            for (int s = first; s < last; ++s) {
                const double sy = y + down[s];
                if (!(e->top <= sy && sy < e->bottom)) continue;
                const double x = e->x + (sy - e->top) * e->slope;
                lefts[s] = std::min(lefts[s], x);
                rights[s] = std::max(rights[s], x);
            }
        }
        // What the row's samples reach, and what all of them cover.
        int from = width, to = 0, fullFrom = 0, fullTo = width, samples = 0;
        for (int s = 0; s < kRows; ++s) {
            const double left = std::max(lefts[s], 0.0);
            const double right = std::min(rights[s], double(width));
            if (!(right > left)) continue;
            ++samples;
            const double share = 1.0 / kRows;
            const int l = int(left), r = int(right);
            from = std::min(from, l);
            to = std::max(to, std::min(width, r + 1));
            fullFrom = std::max(fullFrom, l + 1);
            fullTo = std::min(fullTo, r);
            if (l == r) {
                partial[std::size_t(l)] += (right - left) * share;
                continue;
            }
            partial[std::size_t(l)] += (l + 1 - left) * share;
            if (r < width) partial[std::size_t(r)] += (right - r) * share;
            run[std::size_t(l) + 1] += share;
            run[std::size_t(r)] -= share;
        }
        if (samples == 0) continue;
        if (samples < kRows) fullFrom = fullTo = from;
        fullFrom = std::clamp(fullFrom, from, to);
        fullTo = std::clamp(fullTo, fullFrom, to);
        unsigned char* row = mask + std::size_t(y) * std::size_t(stride);
        double through = 0;
        auto blend = [&](int x) {
            through += run[std::size_t(x)];
            const double cover = std::clamp(partial[std::size_t(x)] + through, 0.0, 1.0);
            if (cover <= 0) return;
            // Over what the mask holds, as a translucent fill composites.
            const double a = cover * alpha, d = row[x] / 255.0;
            row[x] = (unsigned char)(std::min(1.0, a + d * (1 - a)) * 255 + 0.5);
        };
        for (int x = from; x < fullFrom; ++x) blend(x);
        // Every sample covers these whole: its run starts at the first of
        // them or before and ends after the last, and no crossing is in them.
        if (fullFrom < fullTo) {
            through += run[std::size_t(fullFrom)];
            for (int x = fullFrom; x < fullTo; ++x) row[x] = whole[row[x]];
        }
        for (int x = fullTo; x < to; ++x) blend(x);
        std::fill(partial.begin() + from, partial.begin() + to + 1, 0.0);
        std::fill(run.begin() + from, run.begin() + to + 1, 0.0);
    }
    cairo_new_path(cr);
    return true;
}

} // namespace tundo::platform::desktop::detail
