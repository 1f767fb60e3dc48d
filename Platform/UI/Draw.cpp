// The flat draw list of the laid-out tree, its text dump, and the derived
// accessibility labels.

#include "Platform/UI/detail/HostImpl.h"

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>

namespace tundo::platform::ui {

using namespace detail;

namespace {

// The corners of a grouped list's sections.
constexpr double kSectionCornerRadius = 10;

bool accessibilityHidden(const Record& r) {
    if (auto* h = r.modData<bool>(ModKind::accessibilityHidden)) return *h;
    return false;
}

std::string combinedLabel(const Record& r) {
    std::string out;
    for (auto& c : r.children) {
        if (c->role != Role::content || accessibilityHidden(*c)) continue;
        std::string label = accessibilityLabelOf(*c);
        if (label.empty()) label = combinedLabel(*c);
        if (label.empty()) continue;
        if (!out.empty()) out += ", ";
        out += label;
    }
    return out;
}

// Kinds whose drawing reads what no mark reports: a binding's current value,
// the edit state and focus, which of a menu's items are in its layer, the
// top screen's bar. Their values are compared at each list
// (`drawnValues`; the bar's in layout, which reads them too).
bool drawsLive(const Record& r) {
    switch (r.kind()) {
    case NodeKind::textField:
    case NodeKind::toggle:
    case NodeKind::slider:
    case NodeKind::picker:
    case NodeKind::datePicker:
    case NodeKind::stepper:
    case NodeKind::menu:
    case NodeKind::navigationStack:
        return true;
    default:
        return false;
    }
}

// Appends the bytes of `v` to a key of drawn values.
template <class T>
void keyOf(std::string& key, const T& v) {
    key.append(reinterpret_cast<const char*>(&v), sizeof v);
}
void keyOf(std::string& key, const std::string& v) {
    keyOf(key, v.size());
    key += v;
}
void keyOf(std::string& key, const std::optional<double>& v) {
    keyOf(key, v.has_value());
    if (v) keyOf(key, *v);
}
void keyOf(std::string& key, const Rect& v) {
    keyOf(key, v.x);
    keyOf(key, v.y);
    keyOf(key, v.width);
    keyOf(key, v.height);
}

void translate(DrawCommand& c, Point by) {
    if (c.kind != DrawCommand::Kind::popClip) c.rect = c.rect.offsetBy(by.x, by.y);
}

class Emitter {
public:
    Emitter(const ViewHost::Impl& im, std::vector<DrawCommand>& out) : im_(im), out_(out) {}
    // Keeps each record's piece of `out`, copying those that still hold
    // from `last` (null: draws everything anew); `lastPiece` is the piece
    // of the whole of `last`.
    Emitter(ViewHost::Impl& im, std::vector<DrawCommand>& out, const std::vector<DrawCommand>* last, std::uint64_t lastPiece)
        : im_(im), out_(out), keeping_(&im), last_(last) {
        piece_.id = ++im.nextDrawPiece;
        piece_.lastId = lastPiece;
        piece_.inLast = last != nullptr;
    }
    std::uint64_t pieceId() const { return piece_.id; }

    void layer(const Layer& l) {
        switch (l.kind) {
        case LayerKind::root:
            if (l.content) record(*l.content);
            break;
        case LayerKind::sheet:
        case LayerKind::fullScreenCover:
            fill(l.frame, Color::white, l.kind == LayerKind::sheet ? RoundedRectangle(10) : Rectangle());
            if (l.content) record(*l.content);
            break;
        case LayerKind::alert:
        case LayerKind::confirmationDialog:
            fill({0, 0, im_.host->viewport().width, im_.host->viewport().height}, Color::black.opacity(0.2), Rectangle());
            // Painted without a blur, a thinner material would let the texts
            // beneath read through the alert's own.
            fill(l.frame, Material::ultraThick, RoundedRectangle(14));
            for (auto& c : l.presenter->children)
                if (c->layer == &l && c->modIndex == l.modIndex) record(*c);
            break;
        case LayerKind::menu:
            fill(l.frame, Material::ultraThick, RoundedRectangle(12));
            // A menu taller than its room scrolls: items moved past its edge are cut there.
            clip(l.frame, RoundedRectangle(12));
            for (auto& c : l.presenter->children)
                if (c->layer == &l && c->slot != "l") {
                    record(*c);
                    // In the room the layout leaves after the choice, not over its text.
                    if (l.presenter->kind() == NodeKind::picker) selectionMark(*l.presenter, *c, c->frame.maxX() + 8);
                }
            unclip();
            break;
        case LayerKind::fileImporter:
        case LayerKind::photosPicker:
            fill(l.frame, Color::white, Rectangle());
            break;
        }
    }

public:
    void record(const Record& r) {
        if (!r.displayed || r.hiddenByModifier) return;
        if (!r.laidOut) {
            // A group, a ForEach, a list's section or a component whose body is
            // one: its parent laid its children out directly, so they are drawn
            // all the same.
            if (r.kind() == NodeKind::group || r.kind() == NodeKind::forEach || r.kind() == NodeKind::section ||
                r.kind() == NodeKind::component)
                for (auto& c : r.children)
                    if (c->role == Role::content) record(*c);
            return;
        }
        if (keeping_) {
            kept(r);
            return;
        }
        double saved = opacity_;
        opacity_ *= im_.animator.shownAppear(r.serial);
        level(r, int(r.mods.size()));
        opacity_ = saved;
    }

    // Copies `r`'s piece of the last list when it holds, else draws it anew
    // (its children copying theirs) and keeps where its piece now stands.
    void kept(const Record& r) {
        const bool inLast = piece_.inLast && r.pieceId != 0 && r.pieceIn == piece_.lastId &&
                            piece_.lastStart + r.pieceAt + r.pieceLen <= last_->size();
        const std::size_t at = out_.size();
        if (inLast && r.drawMarkedIn <= r.pieceRound && r.pieceOpacity == opacity_ &&
            r.pieceShadow == shadow_ && r.pieceInk == ink_) {
            auto from = last_->begin() + std::ptrdiff_t(piece_.lastStart + r.pieceAt);
            out_.insert(out_.end(), from, from + std::ptrdiff_t(r.pieceLen));
            Point by{piece_.shift.x + r.pieceShift.x, piece_.shift.y + r.pieceShift.y};
            if (by.x != 0 || by.y != 0)
                for (std::size_t i = at; i < out_.size(); ++i) translate(out_[i], by);
            r.pieceShift = {};
            r.pieceIn = piece_.id;
            r.pieceAt = at - piece_.start;
            ++keeping_->keptPieces;
            return;
        }
        ++keeping_->drawnPieces;
        Piece outer = piece_;
        piece_.id = ++keeping_->nextDrawPiece;
        piece_.start = at;
        piece_.lastId = r.pieceId;
        piece_.inLast = inLast;
        piece_.lastStart = inLast ? outer.lastStart + r.pieceAt : 0;
        piece_.shift = {outer.shift.x + r.pieceShift.x, outer.shift.y + r.pieceShift.y};
        double saved = opacity_;
        opacity_ *= im_.animator.shownAppear(r.serial);
        level(r, int(r.mods.size()));
        opacity_ = saved;
        r.pieceId = piece_.id;
        piece_ = outer;
        r.pieceRound = keeping_->drawRound;
        r.pieceIn = piece_.id;
        r.pieceAt = at - piece_.start;
        r.pieceLen = out_.size() - at;
        r.pieceOpacity = opacity_;
        r.pieceShadow = shadow_;
        r.pieceInk = ink_;
        r.pieceShift = {};
    }

    // Views removed in an animated change, fading out where they were.
    void ghostsAt(std::uint64_t parent, const std::string* slot) {
        for (const Animator::Ghost& g : im_.animator.ghosts()) {
            if (g.parent != parent || (slot && g.slot != *slot) || drawnGhosts_.count(&g)) continue;
            drawnGhosts_.insert(&g);
            ghost(g);
        }
    }
    void remainingGhosts() {
        for (const Animator::Ghost& g : im_.animator.ghosts())
            if (!drawnGhosts_.count(&g)) ghost(g);
    }
    void ghost(const Animator::Ghost& g) {
        double fade = im_.animator.ghostOpacity(g);
        if (fade <= 0) return;
        for (DrawCommand c : g.commands) {
            c.opacity *= fade;
            if (c.kind == DrawCommand::Kind::pushClip || c.kind == DrawCommand::Kind::popClip) out_.push_back(std::move(c));
            else push(std::move(c));
        }
    }

private:
    void push(DrawCommand c) {
        if (ink_.primary && c.style == ShapeStyle(Color::primary)) c.style = *ink_.primary;
        c.opacity *= opacity_;
        if (shadow_ && !c.shadow) c.shadow = shadow_;
        out_.push_back(std::move(c));
    }
    void fill(Rect rect, const ShapeStyle& style, ShapeValue shape) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::fill;
        c.rect = rect;
        c.style = style;
        c.shape = shape;
        push(std::move(c));
    }
    void stroke(Rect rect, const ShapeStyle& style, ShapeValue shape, double width) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::stroke;
        c.rect = rect;
        c.style = style;
        c.shape = shape;
        c.lineWidth = width;
        push(std::move(c));
    }
    void text(Rect rect, const std::string& s, const Env& env, std::optional<ShapeStyle> style = {}) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::text;
        c.rect = rect;
        c.text = s;
        c.font = env.resolvedFont();
        c.style = style ? *style : foregroundOf(env);
        c.alignment = env.multilineAlignment;
        c.lineLimit = env.lineLimit;
        c.truncation = env.truncation;
        c.strikethrough = env.strikethrough;
        c.strikethroughColor = env.strikethroughColor;
        push(std::move(c));
    }
    void image(Rect rect, const std::string& name, const ShapeStyle& style, DrawCommand::ImageKind kind,
               const Bitmap* bitmap = nullptr, ImageInterpolation interpolation = ImageInterpolation::medium) {
        DrawCommand c;
        c.interpolation = interpolation;
        c.imageKind = kind;
        c.kind = DrawCommand::Kind::image;
        c.rect = rect;
        c.imageName = name;
        c.style = style;
        c.bitmap = bitmap;
        push(std::move(c));
    }
    void clip(Rect rect, ShapeValue shape) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::pushClip;
        c.rect = rect;
        c.shape = shape;
        out_.push_back(std::move(c));
    }
    void unclip() {
        DrawCommand c;
        c.kind = DrawCommand::Kind::popClip;
        out_.push_back(std::move(c));
    }

    void level(const Record& r, int lv) {
        if (lv == 0) {
            base(r);
            return;
        }
        const Mod& m = *r.mods[lv - 1];
        Rect rect = r.levelRects[lv];
        switch (m.kind) {
        case ModKind::background:
            if (Record* c = r.child(Role::background, lv - 1)) record(*c);
            level(r, lv - 1);
            return;
        case ModKind::listRowBackground:
            // Placed only for a list's row, over the whole row; drawn at its
            // own level so a row of any kind, a text or a field too, shows it.
            // In a grouped list it takes its section's rounded corners.
            if (Record* c = r.child(Role::rowBackground, lv - 1)) {
                if (r.listSection) clip(*r.listSection, RoundedRectangle(kSectionCornerRadius, RoundedCornerStyle::continuous));
                record(*c);
                if (r.listSection) unclip();
            }
            level(r, lv - 1);
            return;
        case ModKind::safeAreaInset:
            // Over the content, which scrolls under it.
            level(r, lv - 1);
            if (Record* c = r.child(Role::overlay, lv - 1)) record(*c);
            return;
        case ModKind::backgroundStyle: {
            auto& d = std::any_cast<const BackgroundStyleData&>(m.data);
            fill(rect, d.style, d.shape.value_or(Rectangle()));
            level(r, lv - 1);
            return;
        }
        case ModKind::overlay:
            level(r, lv - 1);
            if (Record* c = r.child(Role::overlay, lv - 1)) record(*c);
            return;
        case ModKind::border: {
            auto& d = std::any_cast<const BorderData&>(m.data);
            level(r, lv - 1);
            stroke(rect, d.color, Rectangle(), d.width);
            return;
        }
        case ModKind::clipShape:
            clip(rect, std::any_cast<ShapeValue>(m.data));
            level(r, lv - 1);
            unclip();
            return;
        case ModKind::shadow: {
            auto saved = shadow_;
            shadow_ = im_.animator.shownShadow(r.serial, lv - 1, std::any_cast<Shadow>(m.data));
            level(r, lv - 1);
            shadow_ = saved;
            return;
        }
        case ModKind::opacity: {
            double saved = opacity_;
            opacity_ *= im_.animator.shownOpacity(r.serial, lv - 1, std::any_cast<double>(m.data));
            level(r, lv - 1);
            opacity_ = saved;
            return;
        }
        case ModKind::swipeActions:
            // Shown actions lie over the row, whatever kind of view it is.
            level(r, lv - 1);
            for (auto& c : r.children)
                if (c->role == Role::swipeAction && c->modIndex == lv - 1) {
                    // In a grouped list, clipped to the corners of the row's section.
                    if (c->listSection) clip(*c->listSection, RoundedRectangle(kSectionCornerRadius, RoundedCornerStyle::continuous));
                    swipeAction(*c);
                    if (c->listSection) unclip();
                }
            return;
        default:
            level(r, lv - 1);
            return;
        }
    }

    // A text field: its text (or placeholder) and, while it is edited, the
    // selection behind the text, the composition's underline and the caret,
    // all scrolled with the text and clipped to the field.
    void field(const Record& r, const Env& env) {
        FieldText ft = fieldText(im_, r);
        const TextMeasurer& measurer = im_.host->textMeasurer();
        Env fieldEnv = env;
        fieldEnv.multilineAlignment = TextAlignment::leading;
        std::optional<ShapeStyle> placeholderStyle;
        if (ft.placeholder) placeholderStyle = ShapeStyle(Color::gray);
        Rect textRect{ft.origin.x, ft.origin.y, ft.inner.width, ft.inner.height};
        if (ft.multiline) {
            // Lines start at the top of the field, however tall it is.
            double h = measurer.measure(ft.shown, ft.font, ft.wrap, ft.editing ? std::nullopt : env.lineLimit).size.height;
            textRect.height = ft.editing ? h : std::min(ft.inner.height, h);
            if (ft.editing) fieldEnv.lineLimit = std::nullopt;
        } else {
            fieldEnv.lineLimit = 1;
            textRect.height = std::min(ft.inner.height, ft.lineHeight);
            if (ft.editing) {
                // The whole line, scrolled so the caret shows.
                textRect.height = ft.lineHeight;
                textRect.width = std::max(ft.inner.width, measurer.measure(ft.shown, ft.font, std::nullopt, 1).size.width + ft.font.size);
            }
        }
        if (!ft.editing) {
            text(textRect, ft.shown, fieldEnv, placeholderStyle);
            return;
        }
        const EditState& e = r.edit;
        Color tint = env.tint.value_or(Color::accentColor);
        clip(ft.inner, Rectangle());
        auto span = [&](std::size_t from, std::size_t to, bool underline) {
            Rect a = measurer.caretRect(ft.shown, ft.font, ft.wrap, from);
            Rect b = measurer.caretRect(ft.shown, ft.font, ft.wrap, to);
            auto bar = [&](double x0, double x1, double y, double h) {
                if (x1 <= x0) return;
                if (underline) fill({ft.origin.x + x0, ft.origin.y + y + h - 1.5, x1 - x0, 1.5}, tint, Rectangle());
                else fill({ft.origin.x + x0, ft.origin.y + y, x1 - x0, h}, tint.opacity(0.3), Rectangle());
            };
            if (std::abs(a.y - b.y) < 0.5) {
                bar(a.x, b.x, a.y, a.height);
                return;
            }
            double right = std::max(ft.inner.width, a.x + 4);
            bar(a.x, right, a.y, a.height);
            for (double y = a.y + a.height; y + 0.5 < b.y; y += a.height) bar(0, ft.inner.width, y, a.height);
            bar(0, b.x, b.y, b.height);
        };
        if (!ft.placeholder && e.composition.empty() && e.caret != e.anchor)
            span(shownIndex(r, std::min(e.caret, e.anchor)), shownIndex(r, std::max(e.caret, e.anchor)), false);
        text(textRect, ft.shown, fieldEnv, placeholderStyle);
        if (!ft.placeholder && !e.composition.empty()) {
            std::size_t from = shownIndex(r, e.caret);
            span(from, std::min(from + e.composition.size(), ft.shown.size()), true);
        }
        std::size_t caretAt = ft.placeholder ? 0 : shownIndex(r, e.caret);
        if (!ft.placeholder) caretAt = std::min(ft.shown.size(), caretAt + e.composition.size());
        Rect c = measurer.caretRect(ft.placeholder ? std::string() : ft.shown, ft.font, ft.wrap, caretAt);
        fill({ft.origin.x + c.x, ft.origin.y + c.y, 2, c.height > 0 ? c.height : ft.lineHeight}, tint, Rectangle());
        unclip();
    }

    // A shown swipe action: its label in white on a red (destructive) or
    // grey button over the row's edge.
    void swipeAction(const Record& b) {
        if (!b.displayed || b.hiddenByModifier) return;
        bool destructive = b.kind() == NodeKind::button && b.data<ButtonData>().role == ButtonRole::destructive;
        // Red for a destructive action; another is filled with its tint, else grey.
        fill(b.frame, destructive ? Color::red : b.env->tint.value_or(Color::gray), Rectangle());
        const Ink saved = ink_;
        ink_.primary = ink_.label = Color::white;
        ink_.labelFixed = true;
        record(b);
        ink_ = saved;
    }

    // The check mark beside a picker's chosen option, in a list of them.
    void selectionMark(const Record& picker, const Record& option, double x) {
        const std::any* tag = pickerTag(option);
        if (!tag || !picker.data<PickerData>().access.isSelected(*tag)) return;
        image({x, option.frame.midY() - 9, 18, 18}, "checkmark", picker.env->tint.value_or(Color::accentColor),
              DrawCommand::ImageKind::systemSymbol);
    }

    // A segmented control: a grey track, the chosen segment raised on a
    // white thumb, thin separators between the others.
    void segmented(const Record& r, Rect rect) {
        fill(rect, Color::rgb(0.46, 0.46, 0.5, 0.12), RoundedRectangle(8));
        std::vector<const Record*> options;
        for (auto& c : r.children)
            if (c->role == Role::content && c->slot != "l" && c->laidOut) options.push_back(c.get());
        auto& access = r.data<PickerData>().access;
        std::optional<std::size_t> chosen;
        for (std::size_t i = 0; i < options.size(); ++i)
            if (const std::any* tag = pickerTag(*options[i]); tag && access.isSelected(*tag)) chosen = i;
        double w = options.empty() ? 0 : rect.width / double(options.size());
        for (std::size_t i = 1; i < options.size(); ++i) {
            if (chosen && (*chosen == i || *chosen + 1 == i)) continue;
            fill({rect.x + w * double(i) - 0.5, rect.midY() - 8, 1, 16}, Color::gray.opacity(0.3), Rectangle());
        }
        if (chosen) {
            DrawCommand thumb;
            thumb.kind = DrawCommand::Kind::fill;
            thumb.rect = {rect.x + w * double(*chosen) + 2, rect.y + 2, std::max(0.0, w - 4), std::max(0.0, rect.height - 4)};
            thumb.style = Color::white;
            thumb.shape = RoundedRectangle(7);
            thumb.shadow = Shadow{Color::black.opacity(0.12), 2, 0, 1};
            push(std::move(thumb));
        }
        // The label is not drawn: the segments say what they choose.
        for (const Record* o : options) record(*o);
    }

    void children(const Record& r) {
        std::vector<const Record*> kids;
        // Toolbar items are drawn by their navigation stack, over its bar.
        for (auto& c : r.children)
            if (c->role == Role::content || c->role == Role::screen) kids.push_back(c.get());
        std::stable_sort(kids.begin(), kids.end(), [](const Record* a, const Record* b) {
            auto* za = a->modData<double>(ModKind::zIndex);
            auto* zb = b->modData<double>(ModKind::zIndex);
            return (za ? *za : 0) < (zb ? *zb : 0);
        });
        bool ghosts = !im_.animator.ghosts().empty();
        for (const Record* c : kids) {
            // Menu items, and a picker's choices while open, draw in their layer.
            if (c->layer != r.layer && (r.kind() == NodeKind::menu || r.kind() == NodeKind::picker || r.kind() == NodeKind::datePicker))
                continue;
            if (ghosts) ghostsAt(r.serial, &c->slot);
            record(*c);
        }
        if (ghosts) ghostsAt(r.serial, nullptr);
    }

    void base(const Record& r) {
        const Env& env = *r.env;
        Rect rect = r.contentFrame;
        switch (r.kind()) {
        case NodeKind::text:
            text(rect, r.resolvedText, env);
            // Shrunk to its own width as layout shrank it to the width offered.
            if (env.minimumScaleFactor < 1) {
                out_.back().font = fitText(im_.host->textMeasurer(), r.resolvedText, env, rect.width).font;
                // Or smaller, at the size the texts beside it share.
                if (auto shared = im_.sharedTextSizes.find(r.serial); shared != im_.sharedTextSizes.end())
                    out_.back().font.size = std::min(out_.back().font.size, shared->second);
            }
            return;
        case NodeKind::image: {
            auto& d = r.data<ImageData>();
            DrawCommand::ImageKind kind = d.source == ImageData::Source::bitmap ? DrawCommand::ImageKind::bitmap
                                          : d.source == ImageData::Source::asset ? DrawCommand::ImageKind::asset
                                                                                 : DrawCommand::ImageKind::systemSymbol;
            image(rect, d.name, foregroundOf(env), kind, kind == DrawCommand::ImageKind::bitmap ? &d.bitmap : nullptr, env.interpolation);
            // A symbol takes its weight from the font.
            if (kind == DrawCommand::ImageKind::systemSymbol) {
                out_.back().font = env.resolvedFont();
                out_.back().secondaryStyle = env.secondaryForeground;
            }
            return;
        }
        case NodeKind::shape: {
            auto& d = r.data<ShapeData>();
            switch (d.paint) {
            case ShapeData::Paint::foreground: fill(rect, foregroundOf(env), d.shape); break;
            case ShapeData::Paint::fill: fill(rect, d.style, d.shape); break;
            case ShapeData::Paint::stroke: stroke(rect, d.style, d.shape, d.lineWidth); break;
            case ShapeData::Paint::strokeBorder: {
                double inset = d.lineWidth / 2;
                stroke({rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset}, d.style, d.shape, d.lineWidth);
                break;
            }
            }
            return;
        }
        case NodeKind::color:
            fill(rect, r.data<ColorData>().style, Rectangle());
            return;
        case NodeKind::divider:
            fill(rect, Color::gray.opacity(0.4), Rectangle());
            return;
        case NodeKind::textField: {
            if (env.textFieldStyle == TextFieldStyle::roundedBorder) stroke(rect, Color::gray.opacity(0.5), RoundedRectangle(5), 1);
            field(r, env);
            return;
        }
        case NodeKind::toggle: {
            children(r);
            if (env.labelsHidden || env.toggleStyle != ToggleStyle::button) {
                Rect sw{rect.maxX() - 51, rect.midY() - 15.5, 51, 31};
                bool on = r.data<ToggleData>().isOn.get();
                fill(sw, on ? ShapeStyle(env.tint.value_or(Color::green)) : ShapeStyle(Color::gray.opacity(0.3)), Capsule());
                fill({on ? sw.maxX() - 29 : sw.x + 2, sw.y + 2, 27, 27}, Color::white, Circle());
            }
            return;
        }
        case NodeKind::progress: {
            auto& d = r.data<ProgressData>();
            if (d.value) {
                Rect track{rect.x, rect.y, rect.width, 4};
                fill(track, Color::gray.opacity(0.3), Capsule());
                double f = d.total > 0 ? std::clamp(*d.value / d.total, 0.0, 1.0) : 0;
                fill({track.x, track.y, track.width * f, 4}, env.tint.value_or(Color::accentColor), Capsule());
            } else {
                stroke({rect.midX() - 10, rect.y, 20, 20}, env.tint.value_or(Color::gray), Circle(), 2);
            }
            children(r);
            return;
        }
        case NodeKind::slider: {
            auto& d = r.data<SliderData>();
            double f = d.maximum > d.minimum ? (d.value.get() - d.minimum) / (d.maximum - d.minimum) : 0;
            fill({rect.x, rect.midY() - 2, rect.width, 4}, Color::gray.opacity(0.3), Capsule());
            // The track up to the thumb in the tint; the white thumb outlined,
            // so it shows on a white row.
            constexpr double size = kSliderThumbSize;
            const double thumbX = rect.x + f * (rect.width - size);
            fill({rect.x, rect.midY() - 2, thumbX + size / 2 - rect.x, 4}, env.tint.value_or(Color::accentColor), Capsule());
            const Rect thumb{thumbX, rect.midY() - size / 2, size, size};
            fill(thumb, Color::white, Circle());
            stroke({thumb.x + 0.25, thumb.y + 0.25, size - 0.5, size - 0.5}, Color::gray.opacity(0.4), Circle(), 0.5);
            return;
        }
        case NodeKind::stepper: {
            children(r);
            Rect box{rect.maxX() - 94, rect.midY() - 16, 94, 32};
            fill(box, Color::gray.opacity(0.15), RoundedRectangle(8));
            fill({box.midX() - 0.5, box.midY() - 9, 1, 18}, Color::gray.opacity(0.3), Rectangle());
            // The halves match where HostInput takes the taps: − on the left, + on the right.
            auto& d = r.data<StepperData>();
            const double minusX = box.x + box.width / 4, plusX = box.x + box.width * 3 / 4;
            auto mark = [&](bool possible) {
                if (!possible || !env.enabled) out_.back().opacity *= kUnavailableOpacity;
            };
            const bool canDecrement = !d.canDecrement || d.canDecrement();
            const bool canIncrement = !d.canIncrement || d.canIncrement();
            fill({minusX - 7, box.midY() - 1, 14, 2}, Color::primary, Rectangle());
            mark(canDecrement);
            fill({plusX - 7, box.midY() - 1, 14, 2}, Color::primary, Rectangle());
            mark(canIncrement);
            fill({plusX - 1, box.midY() - 7, 2, 14}, Color::primary, Rectangle());
            mark(canIncrement);
            return;
        }
        case NodeKind::datePicker: {
            children(r);
            double control = std::min(rect.width, datePickerControlWidth(r, im_.host->textMeasurer()));
            Rect box{rect.maxX() - control, rect.midY() - 17, control, 34};
            fill(box, Color::gray.opacity(0.15), RoundedRectangle(8));
            Env valueEnv = env;
            valueEnv.lineLimit = 1;
            valueEnv.multilineAlignment = TextAlignment::center;
            text({box.x + 4, box.y, std::max(0.0, box.width - 8), box.height}, datePickerText(r), valueEnv);
            return;
        }
        case NodeKind::picker:
            if (env.pickerStyle == PickerStyle::automatic || env.pickerStyle == PickerStyle::menu) {
                children(r);
                // The choice sits at the trailing edge, on one line, after the label.
                double after = rect.x;
                for (auto& c : r.children)
                    if (c->role == Role::content && c->slot == "l" && !env.labelsHidden && c->frame.width > 0)
                        after = c->frame.maxX() + 8;
                Env valueEnv = env;
                valueEnv.multilineAlignment = TextAlignment::trailing;
                valueEnv.lineLimit = 1;
                text({after, rect.y, std::max(0.0, rect.maxX() - after), rect.height}, pickerSelectionText(r), valueEnv,
                     ShapeStyle(env.tint.value_or(Color::accentColor)));
                return;
            }
            if (env.pickerStyle == PickerStyle::segmented || env.pickerStyle == PickerStyle::palette) {
                segmented(r, rect);
                return;
            }
            children(r);
            if (env.pickerStyle == PickerStyle::inlined)
                for (auto& c : r.children)
                    if (c->role == Role::content && c->slot != "l" && c->laidOut) selectionMark(r, *c, rect.maxX() - 22);
            return;
        case NodeKind::button: {
            // A disabled button, its fill, label and icon, is drawn faded.
            double saved = opacity_;
            if (!env.enabled) opacity_ *= kUnavailableOpacity;
            buttonLike(r, rect, r.data<ButtonData>().role == ButtonRole::destructive);
            opacity_ = saved;
            return;
        }
        case NodeKind::scrollView:
            clip(rect, Rectangle());
            children(r);
            unclip();
            return;
        case NodeKind::list:
        case NodeKind::form: {
            bool hiddenBackground = false;
            if (auto* v = r.modData<Visibility>(ModKind::scrollContentBackground)) hiddenBackground = *v == Visibility::hidden;
            if (!hiddenBackground && env.listStyle != ListStyle::plain)
                fill(rect, Color::whiteLevel(0.95), Rectangle());
            clip(rect, Rectangle());
            // Each section of a grouped list is a rounded rectangle, filled
            // where its rows have no background of their own.
            for (const auto& section : r.listSections) {
                if (section.filled.empty()) continue;
                if (section.filled.size() == 1 && section.filled.front() == section.rect) {
                    fill(section.rect, Color::white, RoundedRectangle(kSectionCornerRadius, RoundedCornerStyle::continuous));
                    continue;
                }
                clip(section.rect, RoundedRectangle(kSectionCornerRadius, RoundedCornerStyle::continuous));
                for (const Rect& run : section.filled) fill(run, Color::white, Rectangle());
                unclip();
            }
            for (auto& c : r.children) {
                std::function<void(const Record&)> drawRows = [&](const Record& x) { record(x); };
                if (c->role == Role::content) drawRows(*c);
            }
            for (const Rect& sep : r.decorations) fill(sep, Color::gray.opacity(0.3), Rectangle());
            unclip();
            return;
        }
        case NodeKind::navigationStack: {
            children(r);
            if (!r.navigation || r.navigation->screens.empty()) return;
            ScreenChrome chrome = chromeOf(r.navigation->screens.back());
            if (!r.decorations.empty()) {
                Rect bar = r.decorations.front();
                bool dark = chrome.barScheme == ColorScheme::dark;
                if (!chrome.barBackgroundHidden) {
                    if (dark) fill(bar, Color::rgb(0.11, 0.11, 0.12, 0.94), Rectangle());
                    else fill(bar, Material::bar, Rectangle());
                }
                bool principal = std::any_of(chrome.items.begin(), chrome.items.end(),
                                             [](const Record* item) { return placementOf(*item) == ToolbarPlacement::principal; });
                if (chrome.title && !principal) {
                    Env titleEnv = env;
                    titleEnv.font = Font::headline;
                    titleEnv.multilineAlignment = TextAlignment::center;
                    if (dark) titleEnv.foreground = Color::white;
                    titleEnv.lineLimit = 1;
                    // Centred on the bar while it fits between the items on
                    // either side, else centred in the room between them.
                    double leadingEnd = bar.x + 60, trailingStart = bar.maxX() - 60;
                    for (const Record* item : chrome.items) {
                        // Only the bar's own items: not the keyboard's or the bottom bar's.
                        if (item->frame.width <= 0 || item->frame.maxY() <= bar.y || item->frame.y >= bar.maxY()) continue;
                        if (item->frame.midX() < bar.midX()) leadingEnd = std::max(leadingEnd, item->frame.maxX() + 8);
                        else trailingStart = std::min(trailingStart, item->frame.x - 8);
                    }
                    const std::string title = chrome.title->resolve();
                    const double width = im_.host->textMeasurer().measure(title, titleEnv.resolvedFont(), std::nullopt, 1).size.width;
                    const double half = std::max(0.0, std::min(bar.midX() - leadingEnd, trailingStart - bar.midX()));
                    Rect room = width <= 2 * half ? Rect{bar.midX() - half, bar.y + 11, 2 * half, 22}
                                                  : Rect{leadingEnd, bar.y + 11, std::max(0.0, trailingStart - leadingEnd), 22};
                    text(room, title, titleEnv);
                }
                if (r.navigation->screens.size() > 1 && !chrome.backButtonHidden)
                    image({bar.x + 8, bar.y + 11, 22, 22}, "chevron.backward",
                          env.tint.value_or(dark ? Color::white : Color::accentColor), DrawCommand::ImageKind::systemSymbol);
            }
            // The items, over the bar (and the bottom and keyboard bars):
            // not inside the screen's own clips, which end below the bar.
            // On a dark bar the primary colour is white, as it is in a dark
            // scheme, and so are its buttons where no tint is set, as its
            // back button is.
            const Ink saved = ink_;
            if (chrome.barScheme == ColorScheme::dark && !chrome.barBackgroundHidden) ink_.primary = Color::white;
            if (chrome.barScheme == ColorScheme::dark) ink_.accent = Color::white;
            for (const Record* item : chrome.items)
                if (placementOf(*item) != ToolbarPlacement::keyboard) record(*item);
            ink_ = saved;
            // The keyboard's bar has a background of its own, in the scheme
            // of the screen rather than of the top bar.
            if (r.serial == im_.keyboardBarStack && r.layer) {
                Record* screen = r.navigation->screens.back();
                bool dark = false;
                if (screen->env)
                    if (const std::any* scheme = screen->env->find(typeKey<ColorSchemeKey>()))
                        dark = std::any_cast<ColorScheme>(*scheme) == ColorScheme::dark;
                Rect bar = keyboardBarRect(*r.layer);
                if (dark) fill(bar, Color::rgb(0.11, 0.11, 0.12, 0.94), Rectangle());
                else fill(bar, Material::bar, Rectangle());
                fill({bar.x, bar.y, bar.width, 0.5}, Color::gray.opacity(0.3), Rectangle());
                if (dark) ink_.primary = ink_.accent = Color::white;
                for (const Record* item : chrome.items)
                    if (placementOf(*item) == ToolbarPlacement::keyboard) record(*item);
                ink_ = saved;
            }
            return;
        }
        case NodeKind::navigationLink:
        case NodeKind::link:
        case NodeKind::shareLink:
            // A link is drawn as the button it stands for.
            buttonLike(r, rect, false);
            if (showsDisclosure(r))
                image({rect.maxX() - 15, rect.midY() - 9, 18, 18}, "chevron.right", Color::gray.opacity(0.7),
                      DrawCommand::ImageKind::systemSymbol);
            return;
        case NodeKind::menu:
        case NodeKind::photosPicker:
            tintedLabel(r);
            return;
        default:
            children(r);
            return;
        }
    }

    // A button, or a link: the style's fill, then the label. A label that
    // keeps the foreground it was given (the screen coloured neither it nor
    // the control) is drawn in the control's tint, else the accent colour:
    // white on a prominent fill, red for a destructive role. A plain button,
    // a navigation link's row in a list and a menu's items keep the primary
    // colour (a destructive one is red there too); a swipe action's white
    // stays.
    void buttonLike(const Record& r, Rect rect, bool destructive) {
        const Env& env = *r.env;
        const Color tint = env.tint.value_or(Color::accentColor);
        const Ink saved = ink_;
        std::optional<Color> label;
        if (env.buttonStyle == ButtonStyle::borderedProminent) {
            fill(rect, tint, Capsule());
            label = kOnProminentFill;
        } else {
            if (env.buttonStyle == ButtonStyle::bordered) fill(rect, tint.opacity(0.15), Capsule());
            const bool row = env.inMenu || (env.inList && r.kind() == NodeKind::navigationLink &&
                                            env.buttonStyle == ButtonStyle::automatic);
            if (destructive) label = Color::red;
            else if (env.buttonStyle == ButtonStyle::bordered || (env.buttonStyle != ButtonStyle::plain && !row))
                label = env.tint.value_or(ink_.accent.value_or(Color::accentColor));
        }
        if (!ink_.labelFixed) ink_.label = label;
        children(r);
        ink_ = saved;
    }

    // A menu's or a photo picker's label is drawn as its button's: tinted,
    // unless in the plain style or inside a menu. (A menu's items draw in
    // their own layer.)
    void tintedLabel(const Record& r) {
        const Env& env = *r.env;
        const Ink saved = ink_;
        if (!ink_.labelFixed && env.buttonStyle != ButtonStyle::plain && !env.inMenu)
            ink_.label = env.tint.value_or(ink_.accent.value_or(Color::accentColor));
        children(r);
        ink_ = saved;
    }

    // What a view draws in where its style is the foreground: a control's
    // label colour, unless the screen chose a foreground for it.
    ShapeStyle foregroundOf(const Env& env) const {
        return ink_.label && !env.foregroundChosen ? ShapeStyle(*ink_.label) : env.foreground;
    }

    // What a control that can't act is drawn at (a disabled button, a step past a stepper's range).
    static constexpr double kUnavailableOpacity = 0.35;
    // The label colour on a prominent button's fill, for a label left in the
    // primary colour; one the app coloured itself keeps its colour.
    static constexpr Color kOnProminentFill = Color::white;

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
    std::optional<Shadow> shadow_;
    Ink ink_;
};

const char* layerName(LayerKind k) {
    switch (k) {
    case LayerKind::root: return "root";
    case LayerKind::sheet: return "sheet";
    case LayerKind::fullScreenCover: return "fullScreenCover";
    case LayerKind::alert: return "alert";
    case LayerKind::confirmationDialog: return "confirmationDialog";
    case LayerKind::menu: return "menu";
    case LayerKind::fileImporter: return "fileImporter";
    case LayerKind::photosPicker: return "photosPicker";
    }
    return "?";
}

void dumpRecord(const ViewHost::Impl& im, const Record& r, int depth, std::ostringstream& out) {
    if (!r.displayed) return;
    bool transparent = (r.kind() == NodeKind::forEach || r.kind() == NodeKind::group || r.kind() == NodeKind::component) && r.mods.empty();
    bool skip = r.kind() == NodeKind::empty && r.mods.empty();
    int next = depth;
    if (!skip && !(transparent && r.kind() != NodeKind::component)) {
        out << std::string(std::size_t(depth) * 2, ' ');
        if (r.kind() == NodeKind::component) out << "Component " << r.data<ComponentData>().name;
        else out << kindName(r.kind());
        if (r.kind() == NodeKind::text) {
            out << " \"" << r.resolvedText << "\"";
            for (auto& run : r.data<TextData>().runs)
                if (run.text.localized) out << " [" << run.text.localized->key << "]";
        }
        if (r.kind() == NodeKind::image) out << " " << r.data<ImageData>().name;
        if (r.kind() == NodeKind::textField) {
            auto& d = r.data<TextFieldData>();
            out << " \"" << (d.secure ? std::string(d.text.get().size(), '*') : d.text.get()) << "\" placeholder ["
                << d.placeholder.key << "]";
            if (im.focusedField == r.serial) out << " focused";
        }
        if (r.kind() == NodeKind::toggle) out << (r.data<ToggleData>().isOn.get() ? " on" : " off");
        if (r.role != Role::content) {
            static const char* roles[] = {"content", "background", "overlay", "rowBackground", "toolbarItem", "swipeAction",
                                          "sheet", "alertTitle", "alertMessage", "alertAction", "screen"};
            out << " <" << roles[int(r.role)] << ">";
        }
        if (auto* l = r.modData<TextValue>(ModKind::accessibilityLabel)) out << " label=\"" << l->resolve() << "\"";
        if (auto* id = r.modData<std::string>(ModKind::accessibilityIdentifier)) out << " id=" << *id;
        if (r.laidOut) out << " " << describe(r.frame);
        else out << " (not laid out)";
        if (!im.isEnabled(&r) && im.isInteractive(&r)) out << " disabled";
        if (r.hiddenByModifier) out << " hidden";
        if (r.laidOut && !r.frame.isEmpty() && !r.frame.intersects(r.visibleClip)) out << " offscreen";
        out << "\n";
        next = depth + 1;
    }
    for (auto& c : r.children) {
        if (c->role == Role::sheet || c->role == Role::alertTitle || c->role == Role::alertMessage || c->role == Role::alertAction)
            continue;
        if (c->layer != r.layer && (r.kind() == NodeKind::menu || r.kind() == NodeKind::picker || r.kind() == NodeKind::datePicker))
            continue;
        dumpRecord(im, *c, next, out);
    }
}

} // namespace

std::string detail::accessibilityLabelOf(const Record& r) {
    if (auto* l = r.modData<TextValue>(ModKind::accessibilityLabel)) return l->resolve();
    switch (r.kind()) {
    case NodeKind::text: return r.resolvedText;
    case NodeKind::textField: return r.data<TextFieldData>().placeholder.resolve();
    case NodeKind::button:
    case NodeKind::navigationLink:
    case NodeKind::link:
    case NodeKind::shareLink:
    case NodeKind::toggle:
    case NodeKind::picker:
    case NodeKind::menu:
    case NodeKind::stepper:
    case NodeKind::datePicker:
    case NodeKind::photosPicker:
        return combinedLabel(r);
    default:
        break;
    }
    if (auto* b = r.modData<AccessibilityChildBehavior>(ModKind::accessibilityElement); b && *b == AccessibilityChildBehavior::combine)
        return combinedLabel(r);
    return "";
}

namespace {

bool sameDrawingEnv(const Env& a, const Env& b) {
    return a.resolvedFont() == b.resolvedFont() && a.foreground == b.foreground &&
           a.secondaryForeground == b.secondaryForeground && a.tint == b.tint && a.lineLimit == b.lineLimit &&
           a.truncation == b.truncation && a.minimumScaleFactor == b.minimumScaleFactor && a.multilineAlignment == b.multilineAlignment &&
           a.strikethrough == b.strikethrough && a.strikethroughColor == b.strikethroughColor &&
           a.interpolation == b.interpolation && a.textFieldStyle == b.textFieldStyle && a.toggleStyle == b.toggleStyle &&
           a.labelsHidden == b.labelsHidden && a.pickerStyle == b.pickerStyle && a.buttonStyle == b.buttonStyle &&
           a.listStyle == b.listStyle && a.enabled == b.enabled && a.foregroundChosen == b.foregroundChosen &&
           a.inList == b.inList && a.inMenu == b.inMenu;
}

// What drawing reads of a modifier (the views of backgrounds and overlays
// are records of their own; places come from layout).
bool sameModDrawing(const Mod& a, const Mod& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case ModKind::backgroundStyle:
        return sameBy<BackgroundStyleData>(a.data, b.data, [](auto& x, auto& y) { return x.style == y.style && x.shape == y.shape; });
    case ModKind::border:
        return sameBy<BorderData>(a.data, b.data, [](auto& x, auto& y) { return x.color == y.color && x.width == y.width; });
    case ModKind::clipShape: return sameAs<ShapeValue>(a.data, b.data);
    case ModKind::shadow: return sameAs<Shadow>(a.data, b.data);
    case ModKind::opacity:
    case ModKind::zIndex:
        return sameAs<double>(a.data, b.data);
    case ModKind::hidden: return sameAs<bool>(a.data, b.data);
    case ModKind::scrollContentBackground: return sameAs<Visibility>(a.data, b.data);
    default: return true;
    }
}

bool sameNodeDrawing(const Record& r, const Node& a, const Node& b, const std::string& textBefore) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case NodeKind::text: return r.resolvedText == textBefore;
    case NodeKind::image:
        // A picture's command points at the bitmap of the view it was drawn from.
        return sameBy<ImageData>(a.data, b.data, [](auto& x, auto& y) {
            return x.source == y.source && x.name == y.name && x.source != ImageData::Source::bitmap;
        });
    case NodeKind::shape:
        return sameBy<ShapeData>(a.data, b.data, [](auto& x, auto& y) {
            return x.shape == y.shape && x.paint == y.paint && x.style == y.style && x.lineWidth == y.lineWidth;
        });
    case NodeKind::color: return std::any_cast<const ColorData&>(a.data).style == std::any_cast<const ColorData&>(b.data).style;
    case NodeKind::slider:
        return sameBy<SliderData>(a.data, b.data, [](auto& x, auto& y) { return x.minimum == y.minimum && x.maximum == y.maximum; });
    case NodeKind::progress:
        return sameBy<ProgressData>(a.data, b.data, [](auto& x, auto& y) { return x.value == y.value && x.total == y.total; });
    // What they draw of their data is read through bindings and closures,
    // compared by value at each list (drawsLive).
    case NodeKind::textField:
    case NodeKind::toggle:
    case NodeKind::picker:
    case NodeKind::datePicker:
    case NodeKind::stepper:
    case NodeKind::menu:
    // Its bar is compared where layout places it.
    case NodeKind::navigationStack:
        return true;
    // Draw nothing of their own data (their children are compared on their
    // own), or are compared by the values they draw (drawsLive).
    case NodeKind::empty:
    case NodeKind::spacer:
    case NodeKind::divider:
    case NodeKind::vstack:
    case NodeKind::hstack:
    case NodeKind::zstack:
    case NodeKind::lazyVStack:
    case NodeKind::lazyHStack:
    case NodeKind::lazyVGrid:
    case NodeKind::scrollView:
    case NodeKind::scrollViewReader:
    case NodeKind::geometryReader:
    case NodeKind::customLayout:
    case NodeKind::list:
    case NodeKind::form:
    case NodeKind::section:
    case NodeKind::group:
    case NodeKind::forEach:
    case NodeKind::component:
    case NodeKind::button:
    case NodeKind::navigationLink:
    case NodeKind::link:
    case NodeKind::shareLink:
    case NodeKind::photosPicker:
    case NodeKind::asyncImage:
        return true;
    default:
        return false;
    }
}

} // namespace

void ViewHost::Impl::compareDrawing(Record& r, bool fresh, const View& before, const Env* envBefore, const std::string& textBefore) {
    if (!r.drawsLive && drawsLive(r)) {
        r.drawsLive = true;
        liveDrawings.push_back(r.alive);
    }
    if (fresh || !envBefore) {
        drawChanged(r);
        return;
    }
    bool same = &before.node() == &r.view.node() ? r.kind() != NodeKind::text || r.resolvedText == textBefore
                                                  : sameNodeDrawing(r, before.node(), r.view.node(), textBefore);
    if (same && before.modifiers() != r.view.modifiers()) {
        std::size_t i = r.mods.size();
        for (const ModLink* l = before.modifiers().get(); same && l; l = l->inner.get())
            same = i > 0 && sameModDrawing(l->mod, *r.mods[--i]);
        same = same && i == 0;
    }
    if (same && envBefore != r.env.get()) same = sameDrawingEnv(*envBefore, *r.env);
    if (!same) drawChanged(r);
}

bool detail::drawsPlacesOfItsOwn(const Record& r) {
    switch (r.kind()) {
    case NodeKind::textField:
    case NodeKind::toggle:
    case NodeKind::slider:
    case NodeKind::picker:
    case NodeKind::datePicker:
    case NodeKind::stepper:
    case NodeKind::progress:
    case NodeKind::navigationStack:
        return true;
    case NodeKind::shape:
        return r.data<ShapeData>().paint == ShapeData::Paint::strokeBorder;
    default:
        return false;
    }
}

std::string detail::drawnValues(const ViewHost::Impl& im, const Record& r) {
    std::string key;
    switch (r.kind()) {
    case NodeKind::textField: {
        FieldText ft = fieldText(im, r);
        keyOf(key, ft.shown);
        keyOf(key, ft.inner);
        keyOf(key, ft.origin);
        keyOf(key, ft.lineHeight);
        keyOf(key, ft.wrap);
        keyOf(key, ft.multiline);
        keyOf(key, ft.editing);
        keyOf(key, ft.placeholder);
        if (ft.editing) {
            keyOf(key, r.edit.caret);
            keyOf(key, r.edit.anchor);
            keyOf(key, r.edit.composition);
        }
        break;
    }
    case NodeKind::toggle: keyOf(key, r.data<ToggleData>().isOn.get()); break;
    case NodeKind::slider: keyOf(key, r.data<SliderData>().value.get()); break;
    case NodeKind::stepper: {
        auto& d = r.data<StepperData>();
        keyOf(key, !d.canDecrement || d.canDecrement());
        keyOf(key, !d.canIncrement || d.canIncrement());
        break;
    }
    case NodeKind::datePicker:
        keyOf(key, datePickerText(r));
        keyOf(key, r.menuOpen);
        break;
    case NodeKind::picker: {
        auto& access = r.data<PickerData>().access;
        for (auto& c : r.children) {
            if (c->role != Role::content || c->slot == "l") continue;
            const std::any* tag = pickerTag(*c);
            keyOf(key, tag && access.isSelected(*tag));
            keyOf(key, c->layer == r.layer);
        }
        break;
    }
    case NodeKind::menu:
        for (auto& c : r.children) keyOf(key, c->layer == r.layer);
        break;
    default:
        break;
    }
    return key;
}

std::vector<DrawCommand> ViewHost::drawList() const {
    Impl& im = *impl_;
    std::vector<DrawCommand> out;
    if (!im.keepsDrawingOfUnchangedRecords) {
        Emitter emitter(im, out);
        for (auto& layer : im.layers) emitter.layer(*layer);
        emitter.remainingGhosts();
        im.lastDrawList.clear();
        im.lastDrawKept = false;
        ++im.drawRound;
        return out;
    }
    // While anything moves (or fades out) after the last layout, and in the
    // list after, what was drawn was on its way: nothing of it is copied.
    const bool moving = im.animatedLastLayout;
    // What controls drew from their bindings (and the like): one whose
    // values differ from those it was drawn with is drawn anew.
    std::erase_if(im.liveDrawings, [&](const std::weak_ptr<Record*>& w) {
        auto live = w.lock();
        if (!live || !*live) return true;
        Record& r = **live;
        if (!im.comparesDrawnValues) {
            r.drawnValues.reset();
            im.drawChanged(r);
        } else if (r.kind() == NodeKind::navigationStack) {
            // Its bar is compared where layout places it.
        } else if (!r.laidOut || !r.displayed) {
            // Not drawn: drawn anew when it is again.
            r.drawnValues.reset();
        } else if (std::string now = drawnValues(im, r); r.drawnValues != now) {
            r.drawnValues = std::move(now);
            im.drawChanged(r);
        }
        return false;
    });
    out.reserve(im.lastDrawList.size());
    Emitter emitter(im, out, im.lastDrawKept && !moving ? &im.lastDrawList : nullptr, im.lastDrawPiece);
    for (auto& layer : im.layers) emitter.layer(*layer);
    emitter.remainingGhosts();
    im.lastDrawList = out;
    im.lastDrawPiece = emitter.pieceId();
    im.lastDrawKept = !moving;
    ++im.drawRound;
    return out;
}

std::vector<DrawCommand> detail::drawRecordTree(const ViewHost::Impl& im, const Record& r) {
    std::vector<DrawCommand> out;
    Emitter emitter(im, out);
    emitter.record(r);
    return out;
}

std::string ViewHost::dump() const {
    std::ostringstream out;
    for (auto& layer : impl_->layers) {
        out << "Layer " << layerName(layer->kind) << " " << describe(layer->frame) << "\n";
        if (layer->kind == LayerKind::alert || layer->kind == LayerKind::confirmationDialog || layer->kind == LayerKind::menu) {
            for (auto& c : layer->presenter->children)
                if (c->layer == layer.get()) dumpRecord(*impl_, *c, 1, out);
        } else if (layer->content) {
            dumpRecord(*impl_, *layer->content, 1, out);
        }
    }
    return out.str();
}

} // namespace tundo::platform::ui
