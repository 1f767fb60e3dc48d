/*
 * Gives layout and hit testing a shared set of small value types: rectangles with their overlap
 * tests, optional size offers, edge and axis bit sets, and named alignments. The types hold plain
 * numbers and enums, own nothing and compare member by member, so doubles must match exactly.
 * Coordinates grow to the right and downwards, which is why the top constants sit at y 0 and
 * maxY() is the lower edge of a rectangle.
 */
#pragma once

// Points, sizes, rectangles, insets and alignments of the UI layer. All
// lengths are in points; infinity() stands for "as much as offered".

#include <algorithm>
#include <cmath>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>

namespace tundo::platform::ui {

// Adding a finite length leaves it infinite, but infinity minus infinity is NaN, for which every
// ordered comparison is false.
inline constexpr double infinity = std::numeric_limits<double>::infinity();

// Equality is exact, with no tolerance; DragSession::end relies on it to skip a move to the point
// already handled.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The origin is the corner with the smallest coordinates as long as width and height are not
// negative; nothing here normalises them.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    Point center() const { return {midX(), midY()}; }
    // One dimension without extent is enough: a rectangle 100 wide and 0 high is empty.
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // The near edges belong to the rectangle and the far ones do not, so of two rectangles side by
    // side only one holds a point on their shared edge: {0, 0, 10, 10} holds (0, 5) but not (10,
    // 5).
    bool contains(Point p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
    // Strict comparisons: rectangles that merely touch do not intersect.
    bool intersects(const Rect& o) const {
        return x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
    }
    Rect intersection(const Rect& o) const {
        double nx = std::max(x, o.x), ny = std::max(y, o.y);
        double mx = std::min(maxX(), o.maxX()), my = std::min(maxY(), o.maxY());
        // Without this, rectangles apart would give a negative size. {0, 0, 10, 10} and {20, 5,
        // 10, 10} give {20, 5, 0, 0}, so test the result with isEmpty(), not by its position.
        if (mx <= nx || my <= ny) return {nx, ny, 0, 0};
        return {nx, ny, mx - nx, my - ny};
    }
    Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

std::string describe(const Rect& rect);
std::ostream& operator<<(std::ostream& out, const Rect& rect);
std::ostream& operator<<(std::ostream& out, const Size& size);

// What a parent offers a child: each dimension may be absent (the child's
// ideal size), a finite length, or infinity.
struct ProposedSize {
    std::optional<double> width;
    std::optional<double> height;

    // Both dimensions are absent, which is not the same offer as zero(), where both are present
    // and 0.
    static ProposedSize unspecified() { return {}; }
    static ProposedSize zero() { return {0.0, 0.0}; }
    static ProposedSize infinite() { return {infinity, infinity}; }
    friend bool operator==(const ProposedSize&, const ProposedSize&) = default;
};

struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// A set of edges, combinable with |.
enum class Edges : unsigned {
    none = 0,
    top = 1,
    leading = 2,
    bottom = 4,
    trailing = 8,
    horizontal = leading | trailing,
    vertical = top | bottom,
    all = top | leading | bottom | trailing,
};
constexpr Edges operator|(Edges a, Edges b) { return Edges(unsigned(a) | unsigned(b)); }
// True when every edge of e is in the set: horizontal (10) contains leading (2), but leading does
// not contain horizontal. Any set contains none.
constexpr bool contains(Edges set, Edges e) { return (unsigned(set) & unsigned(e)) == unsigned(e); }

// One edge, numbered from 0 and not a bit: Edge::bottom is 2, the value of Edges::leading, so the
// two must not be cast into each other.
enum class Edge { top, leading, bottom, trailing };

// The values are bits, so test an axis with &; comparing with vertical would miss both (3).
enum class Axis : unsigned { horizontal = 1, vertical = 2, both = 3 };

enum class HorizontalAlignment { leading, center, trailing };
enum class VerticalAlignment { top, center, bottom, firstTextBaseline, lastTextBaseline };

struct Alignment {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;

    // Only declared here, since the type is still incomplete inside its own body; the inline
    // definitions below let many sources include them.
    static const Alignment center;
    static const Alignment leading;
    static const Alignment trailing;
    static const Alignment top;
    static const Alignment bottom;
    static const Alignment topLeading;
    static const Alignment topTrailing;
    static const Alignment bottomLeading;
    static const Alignment bottomTrailing;
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

// A name with a single edge centres the other axis: leading is also vertically centred.
inline constexpr Alignment Alignment::center{HorizontalAlignment::center, VerticalAlignment::center};
inline constexpr Alignment Alignment::leading{HorizontalAlignment::leading, VerticalAlignment::center};
inline constexpr Alignment Alignment::trailing{HorizontalAlignment::trailing, VerticalAlignment::center};
inline constexpr Alignment Alignment::top{HorizontalAlignment::center, VerticalAlignment::top};
inline constexpr Alignment Alignment::bottom{HorizontalAlignment::center, VerticalAlignment::bottom};
inline constexpr Alignment Alignment::topLeading{HorizontalAlignment::leading, VerticalAlignment::top};
inline constexpr Alignment Alignment::topTrailing{HorizontalAlignment::trailing, VerticalAlignment::top};
inline constexpr Alignment Alignment::bottomLeading{HorizontalAlignment::leading, VerticalAlignment::bottom};
inline constexpr Alignment Alignment::bottomTrailing{HorizontalAlignment::trailing, VerticalAlignment::bottom};

// A point in unit coordinates of a rectangle (gradients, scroll anchors).
struct UnitPoint {
    double x = 0.5;
    double y = 0.5;

    // The same value as topLeading, so the two compare equal.
    static const UnitPoint zero;
    static const UnitPoint center;
    static const UnitPoint leading;
    static const UnitPoint trailing;
    static const UnitPoint top;
    static const UnitPoint bottom;
    static const UnitPoint topLeading;
    static const UnitPoint topTrailing;
    static const UnitPoint bottomLeading;
    static const UnitPoint bottomTrailing;
    friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};

inline constexpr UnitPoint UnitPoint::zero{0, 0};
inline constexpr UnitPoint UnitPoint::center{0.5, 0.5};
inline constexpr UnitPoint UnitPoint::leading{0, 0.5};
inline constexpr UnitPoint UnitPoint::trailing{1, 0.5};
inline constexpr UnitPoint UnitPoint::top{0.5, 0};
inline constexpr UnitPoint UnitPoint::bottom{0.5, 1};
inline constexpr UnitPoint UnitPoint::topLeading{0, 0};
inline constexpr UnitPoint UnitPoint::topTrailing{1, 0};
inline constexpr UnitPoint UnitPoint::bottomLeading{0, 1};
inline constexpr UnitPoint UnitPoint::bottomTrailing{1, 1};

} // namespace tundo::platform::ui
