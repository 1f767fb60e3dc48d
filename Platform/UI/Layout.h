#pragma once

// Hooks into the layout pass: custom container layouts, the size a geometry
// reader was given, scroll geometry and scrolling by id, and text measuring.

#include "Platform/UI/Geometry.h"
#include "Platform/UI/Style.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo::platform::ui {

// One child of a custom layout.
class LayoutSubview {
public:
    virtual ~LayoutSubview() = default;
    virtual Size sizeThatFits(const ProposedSize& proposal) const = 0;
    // Places the child with its `anchor` at `position`, offering `proposal`.
    virtual void place(Point position, UnitPoint anchor, const ProposedSize& proposal) const = 0;
    virtual double layoutPriority() const = 0;
};
using LayoutSubviews = std::vector<const LayoutSubview*>;

// A container layout: how big for a proposal, and where each child goes.
class Layout {
public:
    virtual ~Layout() = default;
    virtual Size sizeThatFits(const ProposedSize& proposal, const LayoutSubviews& subviews) const = 0;
    virtual void placeSubviews(const Rect& bounds, const ProposedSize& proposal, const LayoutSubviews& subviews) const = 0;
};

struct GeometryProxy {
    Size size;
    // The reader's frame in the window's coordinates.
    Rect frame;
};

struct ScrollGeometry {
    Point contentOffset;
    Size contentSize;
    Size containerSize;
    friend bool operator==(const ScrollGeometry&, const ScrollGeometry&) = default;
};

// Scrolls the scroll views inside its reader so that the view with the given
// id (ForEach element id or .id()) sits at `anchor`; done at the next layout.
struct ScrollViewProxy {
    std::function<void(const std::string& id, std::optional<UnitPoint> anchor)> scrollToId;
    template <class T>
    void scrollTo(const T& id, std::optional<UnitPoint> anchor = std::nullopt) const;
};

// Measures text for layout. The host uses a FixedTextMeasurer unless given
// another; the desktop front-end gives one backed by font metrics.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    struct Result {
        Size size;
        int lines = 1;
        bool truncated = false;
    };
    // `width` absent: no wrapping (lines break only at newlines).
    virtual Result measure(const std::string& text, const Font& font, std::optional<double> width,
                           std::optional<int> lineLimit) const = 0;

    // Caret geometry of an edited text laid out as measure() lays it out
    // with no line limit, relative to the text's top-left corner: the caret
    // before byte `index` (its x, its line's top and height), and the
    // character boundary nearest to `point`.
    virtual Rect caretRect(const std::string& text, const Font& font, std::optional<double> width, std::size_t index) const;
    virtual std::size_t indexAt(const std::string& text, const Font& font, std::optional<double> width, Point point) const;
    // Where each of its lines starts (byte offsets, the first 0), wrapped as
    // caretRect wraps them: what a screen reader reads line by line.
    virtual std::vector<std::size_t> lineStarts(const std::string& text, const Font& font, std::optional<double> width) const;

protected:
    // The advance of a run of text on one line, trailing spaces included.
    virtual double runWidth(const std::string& text, const Font& font) const;
};

// Deterministic metrics: every character (code point) is `charWidth` × the
// font size wide, every line `lineHeight` × the size tall; lines wrap at
// spaces, and a word longer than the line breaks between characters.
class FixedTextMeasurer final : public TextMeasurer {
public:
    explicit FixedTextMeasurer(double charWidth = 0.5, double lineHeight = 1.2) : charWidth_(charWidth), lineHeight_(lineHeight) {}
    Result measure(const std::string& text, const Font& font, std::optional<double> width,
                   std::optional<int> lineLimit) const override;

protected:
    double runWidth(const std::string& text, const Font& font) const override;

private:
    double charWidth_;
    double lineHeight_;
};

} // namespace tundo::platform::ui

#include "Platform/UI/View.h"

namespace tundo::platform::ui {
template <class T>
void ScrollViewProxy::scrollTo(const T& id, std::optional<UnitPoint> anchor) const {
    if (scrollToId) scrollToId(detail::idString(id), anchor);
}
} // namespace tundo::platform::ui
