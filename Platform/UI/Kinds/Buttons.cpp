// Buttons, and the links that are laid out and drawn as buttons: navigation
// links (a value pushed on the stack's path, or a destination of their
// own), links (opened by the environment's OpenURLAction) and share links.

#include "Platform/UI/Kinds/Buttons.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/Kinds/NavigationStack.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

namespace tundo::platform::ui {

using namespace detail;

View Button(const LocalizedString& title, std::function<void()> action, ButtonRole role) {
    return Button(Text(title), std::move(action), role);
}
View Button(const std::string& title, std::function<void()> action, ButtonRole role) {
    return Button(Text(title), std::move(action), role);
}
View Button(const LocalizedString& title, const std::string& systemImage, std::function<void()> action, ButtonRole role) {
    return Button(Label(title, systemImage), std::move(action), role);
}
View Button(View label, std::function<void()> action, ButtonRole role) {
    return makeNode(NodeKind::button, ButtonData{std::move(action), role}, {std::move(label)});
}
View Link(const LocalizedString& title, const std::string& url) { return Link(Text(title), url); }
View Link(View label, const std::string& url) {
    return makeNode(NodeKind::link, LinkData{url, false, std::nullopt}, {std::move(label)});
}
View ShareLink(const std::string& item, View label) {
    return makeNode(NodeKind::shareLink, LinkData{item, true, std::nullopt}, {std::move(label)});
}
View ShareLink(const std::string& item, const LocalizedString& subject, View label) {
    return makeNode(NodeKind::shareLink, LinkData{item, true, TextValue{subject, {}}}, {std::move(label)});
}
View NavigationLink(View destination, View label) {
    return makeNode(NodeKind::navigationLink, NavigationLinkData{{}, typeid(void), std::move(destination)}, {std::move(label)});
}
View NavigationLink(const LocalizedString& title, View destination) { return NavigationLink(std::move(destination), Text(title)); }

namespace detail {

View navigationLinkNode(std::any value, std::type_index type, View label) {
    return makeNode(NodeKind::navigationLink, NavigationLinkData{std::move(value), type, std::nullopt}, {std::move(label)});
}

namespace {

// The room around the label, by style and size.
EdgeInsets buttonPadding(const Env& env) {
    if (env.buttonStyle != ButtonStyle::bordered && env.buttonStyle != ButtonStyle::borderedProminent) return {};
    switch (env.controlSize) {
    case ControlSize::mini: return {3, 8, 3, 8};
    case ControlSize::small: return {5, 10, 5, 10};
    case ControlSize::regular: return {7, 12, 7, 12};
    case ControlSize::large: return {14, 20, 14, 20};
    case ControlSize::extraLarge: return {16, 22, 16, 22};
    }
    return {};
}

// A bordered button of a small size has a smaller label, unless a font was
// chosen for it.
void rebuildButton(Rebuild& b, Record& r) {
    const Env& be = *r.env;
    EnvPtr label;
    if ((be.buttonStyle == ButtonStyle::bordered || be.buttonStyle == ButtonStyle::borderedProminent) && !be.fontChosen &&
        (be.controlSize == ControlSize::small || be.controlSize == ControlSize::mini)) {
        auto e = std::make_shared<Env>(be);
        e->font = be.controlSize == ControlSize::small ? Font::subheadline : Font::footnote;
        label = e;
    }
    b.content("l", r.node().children[0], label);
}
// A link whose destination is pushed: the stack's screens are set up anew.

// A link takes a button style as a button does.
Size measureButton(LayoutEngine& engine, Record& r, ProposedSize p) {
    const Env& env = *r.env;
    Record* c = engine.firstContent(&r);
    if (showsDisclosure(r)) {
        Size inner = c ? engine.measure(c, {shrink(p.width, kDisclosureWidth), p.height}) : Size{};
        double natural = inner.width + kDisclosureWidth;
        return {isListRow(r) ? std::max(finiteOr(p.width, 0), natural) : natural, inner.height};
    }
    if (env.buttonStyle != ButtonStyle::bordered && env.buttonStyle != ButtonStyle::borderedProminent)
        return c ? engine.measure(c, p) : Size{};
    EdgeInsets e = buttonPadding(env);
    Size inner = c ? engine.measure(c, {shrink(p.width, e.leading + e.trailing), shrink(p.height, e.top + e.bottom)}) : Size{};
    return {inner.width + e.leading + e.trailing, inner.height + e.top + e.bottom};
}

void placeButton(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    const Env& env = *r.env;
    Record* c = engine.firstContent(&r);
    if (!c) return;
    if (showsDisclosure(r)) {
        const Rect label{rect.x, rect.y, std::max(0.0, rect.width - kDisclosureWidth), rect.height};
        engine.place(c, aligned(label, engine.measure(c, {label.width, label.height}), Alignment::leading), ctx);
        return;
    }
    EdgeInsets e = buttonPadding(env);
    const Rect inner{rect.x + e.leading, rect.y + e.top, std::max(0.0, rect.width - e.leading - e.trailing),
                     std::max(0.0, rect.height - e.top - e.bottom)};
    // A menu's items read down its leading edge, as a picker's choices do.
    if (env.inMenu && r.kind() == NodeKind::button) {
        Size s = engine.measure(c, {inner.width, inner.height});
        engine.place(c, aligned(inner, s, Alignment::leading), ctx);
        return;
    }
    engine.placeContentIn(c, inner, ctx);
}

// The label colour on a prominent button's fill, for a label left in the
// primary colour (one the app coloured itself keeps its colour): white, or
// the app's colour for content on its accent where that reads better on
// the fill.
Color onProminentFill(const Painter& p, const Color& fill) {
    const RoleColors* roles = p.roles();
    if (!roles || !roles->onAccent) return Color::white;
    const Color shown = fill.resolved(p.scheme(), roles);
    return contrastRatio(*roles->onAccent, shown) >= contrastRatio(Color::white, shown) ? *roles->onAccent : Color::white;
}

// A button, or a link: the style's fill, then the label. A label that
// keeps the foreground it was given (the screen coloured neither it nor
// the control) is drawn in the control's tint, else the accent colour:
// white on a prominent fill, red for a destructive role. A plain button,
// a navigation link's row in a list and a menu's items keep the primary
// colour (a destructive one is red there too); a swipe action's white
// stays.
void drawButtonLike(Painter& p, const Record& r, Rect rect, bool destructive) {
    const Env& env = *r.env;
    const Color tint = env.tint.value_or(Color::accentColor);
    Ink& ink = p.ink();
    const Ink saved = ink;
    std::optional<Color> label;
    if (env.buttonStyle == ButtonStyle::borderedProminent) {
        p.fill(rect, tint, Capsule());
        label = onProminentFill(p, tint);
    } else {
        // A bordered button's fill is a faint one of what its label is drawn
        // in: red for a destructive role, the colour the screen gave the
        // label (where it set no tint), else the tint; the label reads on it
        // as it reads on the row.
        if (env.buttonStyle == ButtonStyle::bordered) {
            Color faint = tint;
            if (destructive) faint = Color::red;
            else if (!env.tint && env.foregroundChosen)
                if (const auto* chosen = std::get_if<Color>(&env.foreground)) faint = *chosen;
            p.fill(rect, faint.opacity(0.15), Capsule());
        }
        const bool row = env.inMenu || (env.inList && r.kind() == NodeKind::navigationLink && env.buttonStyle == ButtonStyle::automatic);
        if (destructive) label = Color::red;
        else if (env.buttonStyle == ButtonStyle::bordered || (env.buttonStyle != ButtonStyle::plain && !row))
            label = env.tint.value_or(ink.accent.value_or(Color::accentColor));
    }
    if (!ink.labelFixed) ink.label = label;
    p.children(r);
    p.ink() = saved;
}

void drawButton(Painter& p, const Record& r) {
    // A disabled button, its fill, label and icon, is drawn faded.
    const double saved = p.opacity();
    if (!r.env->enabled) p.opacity() *= Painter::kUnavailableOpacity;
    drawButtonLike(p, r, r.contentFrame, r.data<ButtonData>().role == ButtonRole::destructive);
    p.opacity() = saved;
}

// A link is drawn as the button it stands for; a navigation link that is a
// list's row ends in a disclosure chevron.
void drawLink(Painter& p, const Record& r) {
    const Rect rect = r.contentFrame;
    drawButtonLike(p, r, rect, false);
    if (showsDisclosure(r))
        p.image({rect.maxX() - 15, rect.midY() - 9, 18, 18}, "chevron.right", Color::gray.opacity(0.7),
                DrawCommand::ImageKind::systemSymbol);
}

void tapButton(Tap& tap, Record& r) {
    auto action = r.data<ButtonData>().action;
    if (action) action();
    tap.acted();
}

// A value goes on the stack's path (its own, without a bound one); an
// in-place destination is pushed while the link is active.
void tapNavigationLink(Tap& tap, Record& r) {
    auto& d = r.data<NavigationLinkData>();
    NavigationContext* nav = r.env->navigation;
    if (!nav) throw InputError("a navigation link outside a navigation stack was tapped");
    if (d.destination) {
        r.state<NavigationLinkState>().active = true;
        tap.host.host->invalidate();
        tap.acted();
        return;
    }
    Record* stack = nav->stack;
    auto& sd = stack->data<NavigationStackData>();
    if (sd.path) {
        if (!sd.path->append(d.value)) throw InputError("the navigation link's value is not of the stack's route type");
    } else {
        stack->state<NavigationStackState>().ownPath.push_back(d.value);
        tap.host.host->invalidate();
    }
    tap.acted();
}

void tapLink(Tap& tap, Record& r) {
    const std::any* open = r.env->find(typeKey<OpenURLKey>());
    if (open) std::any_cast<const OpenURLAction&>(*open)(r.data<LinkData>().url);
    tap.acted();
}

void tapShareLink(Tap& tap, Record& r) {
    auto& d = r.data<LinkData>();
    std::optional<std::string> subject;
    if (d.subject) subject = d.subject->resolve();
    if (const std::any* share = r.env->find(typeKey<ShareKey>())) std::any_cast<const ShareAction&>(*share)({d.url}, subject);
    tap.acted();
}

void buttonAccessible(const ViewHost::Impl&, const Record&, AccessibleNode& n) { n.role = AccessibleRole::pushButton; }
void linkAccessible(const ViewHost::Impl&, const Record&, AccessibleNode& n) { n.role = AccessibleRole::link; }

} // namespace

bool isDestructiveButton(const Record& r) {
    return r.kind() == NodeKind::button && r.data<ButtonData>().role == ButtonRole::destructive;
}

constinit const KindEntries buttonKind{.control = true,
                                       .rebuild = rebuildButton,
                                       .measure = measureButton,
                                       .place = placeButton,
                                       .draw = drawButton,
                                       .tap = tapButton,
                                       .accessible = buttonAccessible,
                                       .label = combinedLabel};
constinit const KindEntries navigationLinkKind{.control = true,
                                               .rebuild = rebuildButton,
                                               .needsRenderFromRoot = linkPushed,
                                               .measure = measureButton,
                                               .place = placeButton,
                                               .draw = drawLink,
                                               .tap = tapNavigationLink,
                                               .accessible = buttonAccessible,
                                               .label = combinedLabel};
constinit const KindEntries linkKind{.control = true,
                                     .rebuild = rebuildButton,
                                     .measure = measureButton,
                                     .place = placeButton,
                                     .draw = drawLink,
                                     .tap = tapLink,
                                     .accessible = linkAccessible,
                                     .label = combinedLabel};
constinit const KindEntries shareLinkKind{.control = true,
                                          .rebuild = rebuildButton,
                                          .measure = measureButton,
                                          .place = placeButton,
                                          .draw = drawLink,
                                          .tap = tapShareLink,
                                          .accessible = buttonAccessible,
                                          .label = combinedLabel};

} // namespace detail

} // namespace tundo::platform::ui
