#pragma once

// Hosts one tree of views: renders it (rebuilds, keeps per-identity state,
// runs the life-cycle events), lays it out for a window size, and gives the
// flat draw list that a renderer paints. Renders are coalesced: any change of
// state or of an observed model schedules one render on the main loop.

#include "Platform/UI/Layout.h"
#include "Platform/UI/State.h"
#include "Platform/UI/View.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo::platform::ui {

namespace detail {
struct Record;
struct Layer;
struct Env;
struct HostAccess;
} // namespace detail

struct DrawCommand {
    enum class Kind { fill, stroke, text, image, pushClip, popClip };
    Kind kind = Kind::fill;
    Rect rect;
    ShapeValue shape;
    ShapeStyle style = Color::clear;
    // A symbol's second layer (its palette's secondary colour), if given.
    std::optional<ShapeStyle> secondaryStyle;
    double lineWidth = 0;
    std::string text;
    Font font;
    TextAlignment alignment = TextAlignment::leading;
    std::optional<int> lineLimit;
    // Where a text that does not fit is cut.
    TruncationMode truncation = TruncationMode::tail;
    // A line through the text, in its own colour unless given.
    bool strikethrough = false;
    std::optional<Color> strikethroughColor;
    std::string imageName;  // system symbol or asset name
    // What an image command shows: a symbol by name, a bundled picture by
    // name, or `bitmap`.
    enum class ImageKind { systemSymbol, asset, bitmap };
    ImageKind imageKind = ImageKind::systemSymbol;
    const Bitmap* bitmap = nullptr;
    ImageInterpolation interpolation = ImageInterpolation::medium;
    double opacity = 1;
    std::optional<Shadow> shadow;
};

// One hand-over to the share sheet.
struct SharedContent {
    std::vector<std::string> items;
    std::optional<std::string> subject;
    friend bool operator==(const SharedContent&, const SharedContent&) = default;
};

class ViewHost {
public:
    explicit ViewHost(View root, Size viewport = {390, 844});
    ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // What the root sees in its environment; set before the first render.
    template <class T>
    void environmentObject(std::shared_ptr<T> object) {
        setEnvironmentEntry(detail::typeKey<T>(), std::any(std::move(object)));
    }
    template <class Key>
    void environment(typename Key::Value value) {
        setEnvironmentEntry(detail::typeKey<Key>(), std::any(std::move(value)));
    }

    // Replaces the root view; the next render rebuilds from it.
    void setRoot(View root);
    void setViewport(Size size);
    Size viewport() const { return viewport_; }
    void setTextMeasurer(std::shared_ptr<const TextMeasurer> measurer);
    const TextMeasurer& textMeasurer() const { return *measurer_; }

    // Renders now: rebuild, life cycle, layout.
    void render();
    bool needsRender() const { return dirty_; }
    // How many renders have run: a front-end repaints when this moves.
    std::uint64_t renderCount() const;
    // Schedules a render on the main loop's next turn (coalesced).
    void invalidate();
    // For a turn with nothing else to do: tidies what layout keeps between
    // passes, so that no frame has to. True when there was work.
    bool useIdleTurn();
    // Whether a new lazy stack's first render builds only the rows in view,
    // leaving the half viewport either side to an idle turn (a window's
    // opening frames; off by default).
    void setDefersLazyMargins(bool defers);
    // Whether a component changed under the top screen of its stack, or
    // under a sheet or cover, waits to be rebuilt until it shows again or
    // an idle turn (the window's; off by default).
    void setDefersCoveredChanges(bool defers);

    std::vector<DrawCommand> drawList() const;
    // What the window shows where the draw list leaves it bare: the system
    // background of the root view's colour scheme.
    Color backgroundColor() const;

    // What renders and animation frames spent since the last call, apart:
    // rebuilding (with the life-cycle events) and laying out. Measured only
    // while timing is on (the desktop window's frame log); zero otherwise.
    struct PassTimes {
        std::chrono::nanoseconds rebuild{0};
        std::chrono::nanoseconds layout{0};
    };
    void setTimesPasses(bool on) { timesPasses_ = on; }
    PassTimes takePassTimes() { return std::exchange(passTimes_, PassTimes{}); }
    // The laid-out tree as indented text, for debugging and failure messages.
    std::string dump() const;

    // URLs opened through the default OpenURLAction; items shared by ShareLink
    // or the default ShareAction.
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    const std::vector<std::string>& sharedItems() const { return sharedItems_; }
    // Each share, with its subject.
    const std::vector<SharedContent>& shares() const { return shares_; }
    void endEditing();

    // Animations (withAnimation, .animation): on unless turned off; off, or
    // finished, every change shows at once. While one runs the host lays
    // out again every frame on the main loop (renderCount() moves).
    void setAnimationsEnabled(bool enabled);
    bool animationsEnabled() const;
    bool isAnimating() const;
    void finishAnimations();

    // The layer's own internals (detail/HostImpl.h).
    struct Impl;

private:
    friend struct detail::HostAccess;
    void setEnvironmentEntry(const void* key, std::any value);
    void scheduleAnimationFrame();
    void animationFrame();

    std::unique_ptr<Impl> impl_;
    View rootView_;
    Size viewport_;
    std::shared_ptr<const TextMeasurer> measurer_;
    bool dirty_ = true;
    bool scheduled_ = false;
    bool frameScheduled_ = false;
    bool timesPasses_ = false;
    PassTimes passTimes_;
    std::optional<Animation> pendingTransaction_;
    std::shared_ptr<ViewHost*> alive_;
    std::vector<std::string> openedURLs_;
    std::vector<std::string> sharedItems_;
    std::vector<SharedContent> shares_;
};

} // namespace tundo::platform::ui
