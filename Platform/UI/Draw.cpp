// The drawing pass: the flat draw list of the laid-out tree (each record's
// modifiers drawn around what its kind draws), its text dump, and the
// derived accessibility labels.

#include "Platform/UI/detail/Painter.h"
#include "Platform/UI/detail/Focus.h"
#include "Platform/UI/Kinds/Component.h"
#include "Platform/UI/Kinds/Images.h"
#include "Platform/UI/Kinds/Text.h"
#include "Platform/UI/Kinds/TextField.h"
#include "Platform/UI/Kinds/Toggle.h"
#include "Platform/UI/Kinds/Buttons.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace tundo::platform::ui {

using namespace detail;

namespace {

bool accessibilityHidden(const Record& r) {
    if (auto* h = r.modData<bool>(ModKind::accessibilityHidden)) return *h;
    return false;
}

} // namespace

std::string detail::combinedLabel(const Record& r) {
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

namespace {

void translate(DrawCommand& c, Point by) {
    if (c.kind != DrawCommand::Kind::popClip) c.rect = c.rect.offsetBy(by.x, by.y);
}

} // namespace

// ---- the painter ------------------------------------------------------------------

Painter::Painter(ViewHost::Impl& im, std::vector<DrawCommand>& out, const std::vector<DrawCommand>* last, std::uint64_t lastPiece)
    : im_(im), out_(out), keeping_(&im), last_(last) {
    piece_.id = ++im.nextDrawPiece;
    piece_.lastId = lastPiece;
    piece_.inLast = last != nullptr;
}

namespace {

// Alerts, dialogs and menus: painted without a blur, any see-through
// material would let the texts beneath read through their own. An app's
// own colours give them its card surface.
Color opaqueMaterial(ColorScheme scheme, const RoleColors* roles) {
    if (roles && roles->scheme == scheme)
        if (const auto& surface = (*roles)[ColorRole::secondarySystemGroupedBackground]) return surface->opacity(1);
    return scheme == ColorScheme::dark ? Color::rgb(0.17, 0.17, 0.18) : Color::whiteLevel(0.97);
}

} // namespace

void Painter::layer(const Layer& l) {
    // What the layer itself draws is in the scheme of what it shows.
    const Record* shown = l.content ? l.content : l.presenter;
    scheme_ = shown && shown->env ? shown->env->colorScheme : im_.rootEnv.colorScheme;
    roles_ = shown && shown->env ? shown->env->roleColors.get() : nullptr;
    switch (l.kind) {
    case LayerKind::root:
        if (l.content) record(*l.content);
        break;
    case LayerKind::sheet:
    case LayerKind::fullScreenCover:
        // A form sheet dims the window around it.
        if (l.formSheet) fill({0, 0, im_.host->viewport().width, im_.host->viewport().height}, Color::black.opacity(0.2), Rectangle());
        fill(l.frame, Color::systemBackground, l.kind == LayerKind::sheet ? RoundedRectangle(10) : Rectangle());
        // A card's content (its bar too) keeps to its rounded corners.
        if (l.formSheet) clip(l.frame, RoundedRectangle(10));
        if (l.content) record(*l.content);
        if (l.formSheet) unclip();
        break;
    case LayerKind::alert:
    case LayerKind::confirmationDialog:
        fill({0, 0, im_.host->viewport().width, im_.host->viewport().height}, Color::black.opacity(0.2), Rectangle());
        fill(l.frame, opaqueMaterial(scheme_, roles_), RoundedRectangle(14));
        for (auto& c : l.presenter->children)
            if (c->layer == &l && c->modIndex == l.modIndex) record(*c);
        break;
    case LayerKind::menu:
        fill(l.frame, opaqueMaterial(scheme_, roles_), RoundedRectangle(12));
        // A menu taller than its room scrolls: items moved past its edge are cut there.
        clip(l.frame, RoundedRectangle(12));
        for (auto& c : l.presenter->children)
            if (c->layer == &l && c->slot != "l") {
                record(*c);
                // In the room the layout leaves after the choice, not over its text.
                if (auto mark = kindOf(l.presenter->kind()).drawMenuItem) mark(*this, *l.presenter, *c);
            }
        unclip();
        break;
    case LayerKind::fileImporter:
    case LayerKind::photosPicker:
        fill(l.frame, Color::systemBackground, Rectangle());
        break;
    }
}

void Painter::record(const Record& r) {
    if (!r.displayed || r.hiddenByModifier) return;
    if (!r.laidOut) {
        // A group, a ForEach, a list's section or a component whose body is
        // one: its parent laid its children out directly, so they are drawn
        // all the same.
        if (kindOf(r.kind()).transparent)
            for (auto& c : r.children)
                if (c->role == Role::content) record(*c);
        return;
    }
    if (keeping_) {
        kept(r);
        return;
    }
    drawn(r);
}

void Painter::drawn(const Record& r) {
    const double savedOpacity = opacity_;
    const ColorScheme savedScheme = scheme_;
    const RoleColors* savedRoles = roles_;
    opacity_ *= im_.animator.shownAppear(r.serial);
    scheme_ = r.env ? r.env->colorScheme : scheme_;
    roles_ = r.env ? r.env->roleColors.get() : roles_;
    level(r, int(r.mods.size()));
    opacity_ = savedOpacity;
    scheme_ = savedScheme;
    roles_ = savedRoles;
}

// Copies `r`'s piece of the last list when it holds, else draws it anew
// (its children copying theirs) and keeps where its piece now stands.
void Painter::kept(const Record& r) {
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
    drawn(r);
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
void Painter::ghostsAt(std::uint64_t parent, const std::string* slot) {
    for (const Animator::Ghost& g : im_.animator.ghosts()) {
        if (g.parent != parent || (slot && g.slot != *slot) || drawnGhosts_.count(&g)) continue;
        drawnGhosts_.insert(&g);
        ghost(g);
    }
}
void Painter::remainingGhosts() {
    for (const Animator::Ghost& g : im_.animator.ghosts())
        if (!drawnGhosts_.count(&g)) ghost(g);
}
void Painter::ghost(const Animator::Ghost& g) {
    double fade = im_.animator.ghostOpacity(g);
    if (fade <= 0) return;
    for (DrawCommand c : g.commands) {
        c.opacity *= fade;
        if (c.kind == DrawCommand::Kind::pushClip || c.kind == DrawCommand::Kind::popClip) out_.push_back(std::move(c));
        else emit(std::move(c));
    }
}

void Painter::push(DrawCommand c) {
    // The primary colour, at any opacity, is the ink's where one is set.
    if (auto* color = std::get_if<Color>(&c.style); ink_.primary && color && color->role == ColorRole::label)
        c.style = ink_.primary->opacity(color->a / Color::primary.a);
    const ColorScheme s = scheme();
    const RoleColors* own = roles();
    c.style = resolved(c.style, s, own);
    if (c.secondaryStyle) c.secondaryStyle = resolved(*c.secondaryStyle, s, own);
    if (c.strikethroughColor) c.strikethroughColor = c.strikethroughColor->resolved(s, own);
    if (c.shadow) c.shadow->color = c.shadow->color.resolved(s, own);
    emit(std::move(c));
}

void Painter::emit(DrawCommand c) {
    c.opacity *= opacity_;
    if (shadow_ && !c.shadow) {
        c.shadow = shadow_;
        c.shadow->color = c.shadow->color.resolved(scheme(), roles());
    }
    out_.push_back(std::move(c));
}
void Painter::fill(Rect rect, const ShapeStyle& style, ShapeValue shape) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::fill;
    c.rect = rect;
    c.style = style;
    c.shape = shape;
    push(std::move(c));
}
void Painter::stroke(Rect rect, const ShapeStyle& style, ShapeValue shape, double width) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::stroke;
    c.rect = rect;
    c.style = style;
    c.shape = shape;
    c.lineWidth = width;
    push(std::move(c));
}
void Painter::text(Rect rect, const std::string& s, const Env& env, std::optional<ShapeStyle> style) {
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
void Painter::image(Rect rect, const std::string& name, const ShapeStyle& style, DrawCommand::ImageKind kind,
                    const Bitmap* bitmap, ImageInterpolation interpolation) {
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
void Painter::clip(Rect rect, ShapeValue shape) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::pushClip;
    c.rect = rect;
    c.shape = shape;
    // A clip inside a shadow's view carries it: what it clips casts the
    // shadow of its outline (a card cut to its rounded corners).
    if (shadow_) {
        c.shadow = shadow_;
        c.shadow->color = c.shadow->color.resolved(scheme(), roles());
    }
    out_.push_back(std::move(c));
}
void Painter::unclip() {
    DrawCommand c;
    c.kind = DrawCommand::Kind::popClip;
    out_.push_back(std::move(c));
}

void Painter::level(const Record& r, int lv) {
    if (lv == 0) {
        if (auto draw = kindOf(r.kind()).draw) draw(*this, r);
        else children(r);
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
        auto& d = m.as<BackgroundStyleData>();
        fill(rect, d.style, d.shape.value_or(Rectangle()));
        level(r, lv - 1);
        return;
    }
    case ModKind::overlay:
        level(r, lv - 1);
        if (Record* c = r.child(Role::overlay, lv - 1)) record(*c);
        return;
    case ModKind::border: {
        auto& d = m.as<BorderData>();
        level(r, lv - 1);
        stroke(rect, d.color, Rectangle(), d.width);
        return;
    }
    case ModKind::clipShape:
        clip(rect, m.as<ShapeValue>());
        level(r, lv - 1);
        unclip();
        return;
    case ModKind::shadow: {
        auto saved = shadow_;
        shadow_ = im_.animator.shownShadow(r.serial, lv - 1, m.as<Shadow>());
        level(r, lv - 1);
        shadow_ = saved;
        return;
    }
    case ModKind::opacity: {
        double saved = opacity_;
        opacity_ *= im_.animator.shownOpacity(r.serial, lv - 1, m.as<double>());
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

// A shown swipe action: its label in white on a red (destructive) or
// grey button over the row's edge.
void Painter::swipeAction(const Record& b) {
    if (!b.displayed || b.hiddenByModifier) return;
    bool destructive = isDestructiveButton(b);
    // Red for a destructive action; another is filled with its tint, else grey.
    fill(b.frame, destructive ? Color::red : b.env->tint.value_or(Color::gray), Rectangle());
    const Ink saved = ink_;
    ink_.primary = ink_.label = Color::white;
    ink_.labelFixed = true;
    record(b);
    ink_ = saved;
}

void Painter::children(const Record& r) {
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
        // A menu's items, and a picker's choices while open, draw in their layer.
        if (c->layer != r.layer) continue;
        if (ghosts) ghostsAt(r.serial, &c->slot);
        record(*c);
    }
    if (ghosts) ghostsAt(r.serial, nullptr);
}

// A menu's or a photo picker's label is drawn as its button's: tinted,
// unless in the plain style or inside a menu. (A menu's items draw in
// their own layer.)
void Painter::tintedChildren(const Record& r) {
    const Env& env = *r.env;
    const Ink saved = ink_;
    if (!ink_.labelFixed && env.buttonStyle != ButtonStyle::plain && !env.inMenu)
        ink_.label = env.tint.value_or(ink_.accent.value_or(Color::accentColor));
    children(r);
    ink_ = saved;
}


namespace {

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
    if (auto label = kindOf(r.kind()).label) return label(r);
    if (auto* b = r.modData<AccessibilityChildBehavior>(ModKind::accessibilityElement); b && *b == AccessibilityChildBehavior::combine)
        return combinedLabel(r);
    return "";
}

namespace {

template <class T, class Same>
bool sameData(const Node& a, const Node& b, Same same) {
    return same(nodeData<T>(a), nodeData<T>(b));
}

bool sameDrawingEnv(const Env& a, const Env& b) {
    return a.resolvedFont() == b.resolvedFont() && a.foreground == b.foreground &&
           a.secondaryForeground == b.secondaryForeground && a.tint == b.tint && a.lineLimit == b.lineLimit &&
           a.truncation == b.truncation && a.minimumScaleFactor == b.minimumScaleFactor && a.multilineAlignment == b.multilineAlignment &&
           a.strikethrough == b.strikethrough && a.strikethroughColor == b.strikethroughColor &&
           a.interpolation == b.interpolation && a.textFieldStyle == b.textFieldStyle && a.toggleStyle == b.toggleStyle &&
           a.labelsHidden == b.labelsHidden && a.pickerStyle == b.pickerStyle && a.buttonStyle == b.buttonStyle &&
           a.listStyle == b.listStyle && a.enabled == b.enabled && a.foregroundChosen == b.foregroundChosen &&
           a.inList == b.inList && a.inMenu == b.inMenu && a.colorScheme == b.colorScheme &&
           (a.roleColors == b.roleColors || (a.roleColors && b.roleColors && *a.roleColors == *b.roleColors));
}

// What drawing reads of a modifier (the views of backgrounds and overlays
// are records of their own; places come from layout).
bool sameModDrawing(const Mod& a, const Mod& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case ModKind::backgroundStyle:
        return sameBy<BackgroundStyleData>(a, b, [](auto& x, auto& y) { return x.style == y.style && x.shape == y.shape; });
    case ModKind::border:
        return sameBy<BorderData>(a, b, [](auto& x, auto& y) { return x.color == y.color && x.width == y.width; });
    case ModKind::clipShape: return sameAs<ShapeValue>(a, b);
    case ModKind::shadow: return sameAs<Shadow>(a, b);
    case ModKind::opacity:
    case ModKind::zIndex:
        return sameAs<double>(a, b);
    case ModKind::hidden: return sameAs<bool>(a, b);
    case ModKind::scrollContentBackground: return sameAs<Visibility>(a, b);
    default: return true;
    }
}

} // namespace

void ViewHost::Impl::compareDrawing(Record& r, bool fresh, const View& before, const Env* envBefore, const std::string& textBefore) {
    const KindEntries& kind = kindOf(r.kind());
    if (!r.drawsLive && kind.drawsLive) {
        r.drawsLive = true;
        liveDrawings.push_back(r.alive);
    }
    if (fresh || !envBefore) {
        drawChanged(r);
        return;
    }
    // A text's shown string (the others show none of their own).
    bool same = r.resolvedText == textBefore;
    if (same && &before.node() != &r.view.node())
        same = before.node().kind == r.kind() && (!kind.sameDrawing || kind.sameDrawing(before.node(), r.view.node()));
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
    auto own = kindOf(r.kind()).drawsPlacesOfItsOwn;
    return own && own(r);
}

std::string detail::drawnValues(const ViewHost::Impl& im, const Record& r) {
    std::string key;
    if (auto values = kindOf(r.kind()).drawnValues) values(im, r, key);
    return key;
}

Color ViewHost::backgroundColor() const {
    const Impl& im = *impl_;
    const bool own = im.rootEnv.find(typeKey<ColorSchemeKey>()) != nullptr;
    return Color::systemBackground.resolved(own ? im.rootEnv.colorScheme : im.windowScheme.value_or(im.rootEnv.colorScheme),
                                            own ? nullptr : im.windowRoles.get());
}

std::vector<DrawCommand> ViewHost::drawList() const {
    Impl& im = *impl_;
    std::vector<DrawCommand> out;
    if (!im.keepsDrawingOfUnchangedRecords) {
        Painter emitter(im, out);
        for (auto& layer : im.layers) emitter.layer(*layer);
        emitter.remainingGhosts();
        im.lastDrawList.clear();
        im.lastDrawKept = false;
        ++im.drawRound;
        appendFocusRing(im, out);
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
        } else if (!kindOf(r.kind()).drawnValues) {
            // Compared where layout places it (a navigation stack's bar).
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
    Painter emitter(im, out, im.lastDrawKept && !moving ? &im.lastDrawList : nullptr, im.lastDrawPiece);
    for (auto& layer : im.layers) emitter.layer(*layer);
    emitter.remainingGhosts();
    im.lastDrawList = out;
    im.lastDrawPiece = emitter.pieceId();
    im.lastDrawKept = !moving;
    ++im.drawRound;
    // Over everything, outside the kept pieces: the focus is in the top layer.
    appendFocusRing(im, out);
    return out;
}

std::vector<DrawCommand> detail::drawRecordTree(const ViewHost::Impl& im, const Record& r) {
    std::vector<DrawCommand> out;
    Painter emitter(im, out);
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
