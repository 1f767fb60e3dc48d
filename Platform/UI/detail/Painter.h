#pragma once

// The drawing pass (Draw.cpp): the painter walks the layers and their
// records, draws each record's modifiers around its node, and asks the
// node's kind to draw it (KindEntries::draw). It keeps each record's piece
// of the draw list, copying from the last list the pieces that still hold.

#include "Platform/UI/detail/HostImpl.h"

#include <set>
#include <string>
#include <vector>

namespace tundo::platform::ui::detail {

// The corners of a grouped list's sections (their rows' backgrounds and
// swipe actions are clipped to them).
constexpr double kSectionCornerRadius = 10;

class Painter {
public:
    Painter(const ViewHost::Impl& im, std::vector<DrawCommand>& out) : im_(im), out_(out) {}
    // Keeps each record's piece of `out`, copying those that still hold
    // from `last` (null: draws everything anew); `lastPiece` is the piece
    // of the whole of `last`.
    Painter(ViewHost::Impl& im, std::vector<DrawCommand>& out, const std::vector<DrawCommand>* last, std::uint64_t lastPiece);
    std::uint64_t pieceId() const { return piece_.id; }

    void layer(const Layer& l);
    // A record: its modifiers around what its kind draws.
    void record(const Record& r);
    // Views removed in an animated change that no parent drew, fading out.
    void remainingGhosts();

    // ---- for the kinds ------------------------------------------------------------
    const ViewHost::Impl& host() const { return im_; }
    const TextMeasurer& measurer() const { return im_.host->textMeasurer(); }
    // Its content and screen children, by zIndex (toolbar items are drawn by
    // their navigation stack; children in another layer, a menu's items, in
    // that layer).
    void children(const Record& r);
    void push(DrawCommand c);
    void fill(Rect rect, const ShapeStyle& style, ShapeValue shape);
    void stroke(Rect rect, const ShapeStyle& style, ShapeValue shape, double width);
    void text(Rect rect, const std::string& s, const Env& env, std::optional<ShapeStyle> style = {});
    void image(Rect rect, const std::string& name, const ShapeStyle& style, DrawCommand::ImageKind kind,
               const Bitmap* bitmap = nullptr, ImageInterpolation interpolation = ImageInterpolation::medium);
    void clip(Rect rect, ShapeValue shape);
    void unclip();
    // The command drawn last.
    DrawCommand& last() { return out_.back(); }
    // What a view draws in where its style is the foreground: a control's
    // label colour, unless the screen chose a foreground for it.
    ShapeStyle foregroundOf(const Env& env) const {
        return ink_.label && !env.foregroundChosen ? ShapeStyle(*ink_.label) : env.foreground;
    }
    // The inks and the opacity what is drawn now takes; a kind that changes
    // them puts them back when its part is drawn.
    Ink& ink() { return ink_; }
    // The colour scheme what is drawn now is resolved in: a bar's own, else
    // that of the record being drawn.
    ColorScheme scheme() const { return ink_.scheme.value_or(scheme_); }
    // The app's colours for the platform's roles, where what is drawn now
    // is in the scheme they are for.
    const RoleColors* roles() const { return roles_ && roles_->scheme == scheme() ? roles_ : nullptr; }
    double& opacity() { return opacity_; }
    // A label drawn as its control's: tinted, unless in the plain style or
    // inside a menu.
    void tintedChildren(const Record& r);

    // What a control that can't act is drawn at (a disabled button, a step
    // past a stepper's range).
    static constexpr double kUnavailableOpacity = 0.35;

private:
    void kept(const Record& r);
    // Draws `r` with its appearance and its colour scheme.
    void drawn(const Record& r);
    // Appends `c` as drawn now, its colours resolved already.
    void emit(DrawCommand c);
    void ghostsAt(std::uint64_t parent, const std::string* slot);
    void ghost(const Animator::Ghost& g);
    void level(const Record& r, int lv);
    void swipeAction(const Record& b);

    const ViewHost::Impl& im_;
    std::vector<DrawCommand>& out_;
    // The piece being drawn: its start in out_, where it stood in the last
    // list (when it was there), and how far it moved since.
    struct Piece {
        std::uint64_t id = 0;
        std::size_t start = 0;
        std::uint64_t lastId = 0;
        std::size_t lastStart = 0;
        bool inLast = false;
        Point shift;
    };
    ViewHost::Impl* keeping_ = nullptr;
    const std::vector<DrawCommand>* last_ = nullptr;
    Piece piece_;
    std::set<const Animator::Ghost*> drawnGhosts_;
    double opacity_ = 1;
    ColorScheme scheme_ = ColorScheme::light;
    const RoleColors* roles_ = nullptr;
    std::optional<Shadow> shadow_;
    Ink ink_;
};

// Appends the bytes of `v` to a key of drawn values (KindEntries::drawnValues).
template <class T>
void keyOf(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}
inline void keyOf(std::string& key, const std::string& v) {
    keyOf(key, v.size());
    key += v;
}
inline void keyOf(std::string& key, const std::optional<double>& v) {
    keyOf(key, v.has_value());
    if (v) keyOf(key, *v);
}
inline void keyOf(std::string& key, const Rect& v) {
    keyOf(key, v.x);
    keyOf(key, v.y);
    keyOf(key, v.width);
    keyOf(key, v.height);
}

} // namespace tundo::platform::ui::detail
