// The accessibility snapshot: a walk over what the last render shows that
// asks each kind what it is to a screen reader (KindEntries::accessible),
// and the actions a screen reader takes on an element.

#include "Platform/UI/Accessibility.h"

#include "Platform/UI/HostInput.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/detail/Focus.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/Kinds/TextField.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <tuple>
#include <unordered_set>

namespace tundo::platform::ui {

using namespace detail;

const char* roleName(AccessibleRole role) {
    static const char* const names[] = {"window", "panel", "label", "heading", "image", "push button", "link",
                                        "toggle button", "slider", "spin button", "entry", "password text",
                                        "combo box", "date editor", "list", "list item", "page tab list", "page tab",
                                        "menu", "menu item", "dialog", "alert", "scroll pane", "progress bar"};
    return names[std::size_t(role)];
}

const AccessibleNode* AccessibilitySnapshot::find(std::uint64_t id) const {
    for (const AccessibleNode& n : nodes)
        if (n.id == id) return &n;
    return nullptr;
}

namespace {

// Ids: a record's serial shifted up; the low byte tells what of the record
// it is (0 the record itself, else a part of it drawn without a record of
// its own: a bar's title and back button, a presented layer).
constexpr std::uint64_t kWindowId = 1;
enum Part : std::uint64_t { whole = 0, barTitle = 1, backButton = 2, menuLayer = 3, layerOfMod = 16 };
std::uint64_t idOf(const Record& r, std::uint64_t part = whole) { return (r.serial << 8) | part; }

bool isContainer(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::window:
    case AccessibleRole::panel:
    case AccessibleRole::list:
    case AccessibleRole::listItem:
    case AccessibleRole::pageTabList:
    case AccessibleRole::menu:
    case AccessibleRole::dialog:
    case AccessibleRole::alert:
    case AccessibleRole::scrollPane: return true;
    default: return false;
    }
}

bool transparentKind(NodeKind k) { return kindOf(k).transparent; }

unsigned allTraitsOf(const Record& r) {
    unsigned traits = 0;
    for (const Mod* m : r.mods)
        if (m->kind == ModKind::accessibilityTraits) traits |= unsigned(m->as<AccessibilityTraits>());
    return traits;
}
// What the traits say the view is (modal says where the reader stays, not
// what it reads; a tab bar or menu is the group of what it holds).
constexpr unsigned kGroupTraits = unsigned(AccessibilityTraits::isTabBar) | unsigned(AccessibilityTraits::isMenu);
unsigned traitsOf(const Record& r) { return allTraitsOf(r) & ~(unsigned(AccessibilityTraits::isModal) | kGroupTraits); }
bool hasTrait(unsigned traits, AccessibilityTraits t) { return traits & unsigned(t); }

bool hasTap(const Record& r) {
    for (const Mod* m : r.mods)
        if (m->kind == ModKind::onTap) return true;
    return false;
}

const TextValue* textMod(const Record& r, ModKind kind) { return r.modData<TextValue>(kind); }

// `text` without the separators and pictures around it ("· Portland",
// an emoji before a name), and nothing
// when it has no letter or digit (an emoji, a lone separator).
std::string spokenPart(const std::string& text) {
    auto separator = [](UChar32 c) {
        return u_isUWhiteSpace(c) || c == 0x00B7 || c == 0x2022 || c == 0x2013 || c == 0x2014 || c == '|' || c == '-' ||
               c == '/' || c == ',' || c == ';' || u_charType(c) == U_OTHER_SYMBOL || c == 0xFE0F || c == 0x200D ||
               (c >= 0x1F3FB && c <= 0x1F3FF);
    };
    const std::int32_t length = std::int32_t(text.size());
    std::int32_t from = -1, to = 0;
    bool letters = false;
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t at = i;
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        if (c < 0) continue;
        letters = letters || u_isalnum(c);
        if (separator(c)) continue;
        if (from < 0) from = at;
        to = i;
    }
    if (!letters || from < 0) return {};
    return text.substr(std::size_t(from), std::size_t(to - from));
}

bool hasCurrencySign(const std::string& text) {
    for (std::int32_t i = 0; i < std::int32_t(text.size());) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, std::int32_t(text.size()), c);
        if (c >= 0 && u_charType(c) == U_CURRENCY_SYMBOL) return true;
    }
    return false;
}

std::size_t characters(const std::string& text) {
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool sameWords(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

class Walk {
public:
    Walk(const ViewHost::Impl& im, AccessibilitySnapshot& out)
        : im_(im), out_(out), focused_(focusedControl(im)), tapBounds_(tapBounds(im)) {}

    std::size_t add(AccessibleNode node, std::size_t parent) {
        out_.nodes.push_back(std::move(node));
        const std::size_t at = out_.nodes.size() - 1;
        if (parent != npos) out_.nodes[parent].children.push_back(at);
        return at;
    }

    // The elements of `r` and what it holds in `layer`, under `parent`.
    void record(const Record& r, const Layer* layer, std::size_t parent) {
        if (!r.displayed || r.hiddenByModifier || r.opacity <= 0 || r.layer != layer) return;
        if (const bool* hidden = r.modData<bool>(ModKind::accessibilityHidden); hidden && *hidden) return;
        // A modal view shown in the layer is all that is read of it.
        if (modal_ && !insideModal_) {
            if (&r == modal_) {
                insideModal_ = true;
                record(r, layer, parent);
                insideModal_ = false;
            } else if (modalAncestors_.count(&r)) {
                for (auto& c : r.children) record(*c, layer, parent);
            }
            return;
        }
        if (r.kind() == NodeKind::navigationStack) bar(r, parent);
        const KindEntries& kind = kindOf(r.kind());
        const auto* behaviour = r.modData<AccessibilityChildBehavior>(ModKind::accessibilityElement);
        const unsigned traits = traitsOf(r);
        const bool row = isListRow(r) && !transparentKind(r.kind());
        // A kind that reads its items itself (a picker): its label is its
        // name, not an element of its own.
        if (auto item = r.parent ? kindOf(r.parent->kind()).accessibleItem : nullptr) {
            if (r.slot == "l") return;
            AccessibleNode n = element(r, traits);
            if (item(im_, *r.parent, r, n)) {
                if (n.name.empty()) n.name = combinedName(r);
                add(std::move(n), parent);
                return;
            }
        }
        // A tab bar or a menu: its buttons are its tabs or items.
        if (const unsigned group = allTraitsOf(r) & kGroupTraits) {
            AccessibleNode n = element(r, traits);
            const bool tabs = hasTrait(group, AccessibilityTraits::isTabBar);
            n.role = tabs ? AccessibleRole::pageTabList : AccessibleRole::menu;
            if (const TextValue* label = textMod(r, ModKind::accessibilityLabel)) n.name = label->resolve();
            const std::size_t at = add(std::move(n), parent);
            const auto outer = std::exchange(itemRole_, tabs ? AccessibleRole::pageTab : AccessibleRole::menuItem);
            children(r, layer, at);
            itemRole_ = outer;
            return;
        }
        if (behaviour && *behaviour == AccessibilityChildBehavior::contain) {
            // A group of its own, named by its label where it has one.
            AccessibleNode n = element(r, traits);
            n.role = AccessibleRole::panel;
            if (const TextValue* label = textMod(r, ModKind::accessibilityLabel)) n.name = label->resolve();
            const std::size_t at = add(std::move(n), parent);
            children(r, layer, at);
            return;
        }
        if (kind.accessible && !(behaviour && !isControlKind(r.kind()))) {
            AccessibleNode n = element(r, traits);
            kind.accessible(im_, r, n);
            finish(r, n, traits);
            const bool container = isContainer(n.role);
            // A control holding controls of its own (a card that opens, with
            // its buttons): named by the rest of what it shows, they are
            // elements of their own under it.
            const bool holds = !container && n.actions != AccessibleAction::none && !n.text && holdsControls(r);
            if (holds && n.name.empty() && !r.hasMod(ModKind::accessibilityLabel)) n.name = combinedName(r, true);
            if (!container && n.name.empty()) n.name = accessibilityLabelOf(r);
            // A field is named by the label shown before it, its placeholder kept as such.
            if (r.kind() == NodeKind::textField && !r.hasMod(ModKind::accessibilityLabel) && &r != labelFor_)
                if (std::string label = fieldLabel(r); !label.empty() && !sameWords(label, n.name)) {
                    n.placeholder = std::move(n.name);
                    n.name = std::move(label);
                }
            const std::size_t at = add(std::move(n), parent);
            if (container) children(r, layer, at);
            if (holds) controlsIn(r, layer, at);
            return;
        }
        const bool labelled = r.hasMod(ModKind::accessibilityLabel);
        // A component or group that only wraps a control names that control
        // (a photo picker's button): the label is not an element of its own.
        if (labelled && !behaviour && !traits && !hasTap(r) && transparentKind(r.kind())) {
            if (const Record* control = soleControl(r)) {
                const auto outer = std::pair{labelFor_, labelFrom_};
                labelFor_ = control;
                labelFrom_ = &r;
                children(r, layer, parent);
                std::tie(labelFor_, labelFrom_) = outer;
                return;
            }
        }
        if (behaviour || labelled || (r.kind() == NodeKind::text) || traits) {
            AccessibleNode n = element(r, traits);
            n.name = accessibilityLabelOf(r);
            n.role = r.kind() == NodeKind::image || r.kind() == NodeKind::asyncImage ? AccessibleRole::image : AccessibleRole::label;
            if (hasTap(r)) n.role = AccessibleRole::pushButton;
            finish(r, n, traits);
            if (row && n.role == AccessibleRole::label && (behaviour || labelled)) n.role = AccessibleRole::listItem;
            if (n.role == AccessibleRole::image && n.name.empty()) return;  // decorative
            // So is a text with no letter or digit (a lone bullet or separator,
            // an emoji); a currency sign before an amount is read.
            if (n.role == AccessibleRole::label && !labelled && n.actions == AccessibleAction::none && spokenPart(n.name).empty() &&
                !hasCurrencySign(n.name))
                return;
            // A view made a button by its traits alone is read, like a tapped one, by what it shows.
            const bool shows = !behaviour && !labelled && r.kind() != NodeKind::text && n.actions != AccessibleAction::none;
            if (shows && n.name.empty()) n.name = combinedName(r, true);
            const std::size_t at = add(std::move(n), parent);
            if (shows) controlsIn(r, layer, at);
            return;
        }
        if (r.kind() == NodeKind::image) return;  // an image no label names is decorative
        if (row) {
            AccessibleNode n = element(r, traits);
            n.role = AccessibleRole::listItem;
            finish(r, n, traits);
            // A row the user taps is read by what it shows.
            if (n.actions != AccessibleAction::none && n.name.empty()) n.name = combinedName(r);
            const std::size_t at = add(std::move(n), parent);
            children(r, layer, at);
            // One that shows nothing (a conditional line not there) is no item.
            const AccessibleNode& item = out_.nodes[at];
            if (item.children.empty() && item.name.empty() && item.actions == AccessibleAction::none && parent != npos) {
                out_.nodes.pop_back();
                out_.nodes[parent].children.pop_back();
            }
            return;
        }
        if (hasTap(r)) {
            // A view the user taps that says nothing of itself: a button named by what it shows.
            AccessibleNode n = element(r, traits);
            n.role = AccessibleRole::pushButton;
            n.name = combinedName(r, true);
            finish(r, n, traits);
            const std::size_t at = add(std::move(n), parent);
            controlsIn(r, layer, at);
            return;
        }
        children(r, layer, parent);
    }

    // The controls inside a view that is read as one button (its own
    // buttons and links) stay elements of their own, under it.
    void controlsIn(const Record& r, const Layer* layer, std::size_t parent) {
        for (auto& c : r.children) {
            if (c->role == Role::background || c->role == Role::rowBackground || !c->displayed || c->hiddenByModifier) continue;
            if (const bool* h = c->modData<bool>(ModKind::accessibilityHidden); h && *h) continue;
            if (actsOnItsOwn(*c)) record(*c, layer, parent);
            else controlsIn(*c, layer, parent);
        }
    }

    void children(const Record& r, const Layer* layer, std::size_t parent) {
        // (A section's footer is read after its rows, where it shows.)
        const bool section = r.kind() == NodeKind::section;
        for (auto& c : r.children)
            if (c->role != Role::background && c->role != Role::rowBackground && !(section && c->slot == "f")) record(*c, layer, parent);
        if (section)
            for (auto& c : r.children)
                if (c->slot == "f") record(*c, layer, parent);
    }

    // The presented layers over the root content, each a node of its own.
    void layerNode(const Layer& l, std::size_t parent) {
        modal_ = modalViewIn(im_, &l);
        modalAncestors_.clear();
        for (const Record* x = modal_ ? modal_->parent : nullptr; x; x = x->parent) modalAncestors_.insert(x);
        AccessibleNode n;
        n.extents = l.frame;
        n.states = AccessibleState::enabled | AccessibleState::visible | AccessibleState::showing;
        switch (l.kind) {
        case LayerKind::root: {
            if (l.content) record(*l.content, &l, parent);
            return;
        }
        case LayerKind::sheet:
        case LayerKind::fullScreenCover:
        case LayerKind::fileImporter:
        case LayerKind::photosPicker: {
            n.id = idOf(*l.presenter, layerOfMod + std::uint64_t(std::max(0, l.modIndex)));
            n.role = AccessibleRole::dialog;
            n.states |= AccessibleState::modal;
            const std::size_t at = add(std::move(n), parent);
            if (l.content) record(*l.content, &l, at);
            // Named by the title of the screen it shows first.
            for (std::size_t i = at + 1; i < out_.nodes.size(); ++i)
                if (out_.nodes[i].role == AccessibleRole::heading) {
                    out_.nodes[at].name = out_.nodes[i].name;
                    break;
                }
            return;
        }
        case LayerKind::alert:
        case LayerKind::confirmationDialog: {
            n.id = idOf(*l.presenter, layerOfMod + std::uint64_t(std::max(0, l.modIndex)));
            n.role = l.kind == LayerKind::alert ? AccessibleRole::alert : AccessibleRole::dialog;
            n.states |= AccessibleState::modal;
            for (auto& c : l.presenter->children) {
                if (c->layer != &l || c->modIndex != l.modIndex) continue;
                if (c->role == Role::alertTitle && c->displayed && !c->hiddenByModifier) n.name = combinedName(*c);
                if (c->role == Role::alertMessage && c->displayed) n.description = combinedName(*c);
            }
            const std::size_t at = add(std::move(n), parent);
            for (auto& c : l.presenter->children)
                if (c->layer == &l && c->modIndex == l.modIndex) record(*c, &l, at);
            return;
        }
        case LayerKind::menu: {
            n.id = idOf(*l.presenter, menuLayer);
            n.role = AccessibleRole::menu;
            n.name = accessibilityLabelOf(*l.presenter);
            const std::size_t at = add(std::move(n), parent);
            for (auto& c : l.presenter->children)
                if (c->layer == &l && c->slot != "l") record(*c, &l, at);
            return;
        }
        }
    }

private:
    static constexpr std::size_t npos = std::size_t(-1);
    // The modal view of the layer being walked, what holds it, and whether
    // the walk is inside it.
    const Record* modal_ = nullptr;
    std::unordered_set<const Record*> modalAncestors_;
    bool insideModal_ = false;
    // A labelled wrapper's control, and the wrapper naming it.
    const Record* labelFor_ = nullptr;
    const Record* labelFrom_ = nullptr;
    // What a button is inside a tab bar or a menu.
    std::optional<AccessibleRole> itemRole_;

    AccessibleNode element(const Record& r, unsigned traits) {
        AccessibleNode n;
        n.id = idOf(r);
        n.extents = hitArea(r);
        if (r.laidOut) n.states |= AccessibleState::visible;
        const Rect seen = r.frame.intersection(r.visibleClip);
        if (r.laidOut && !seen.isEmpty()) n.states |= AccessibleState::showing;
        if (im_.isEnabled(&r)) n.states |= AccessibleState::enabled;
        if (hasTrait(traits, AccessibilityTraits::isSelected)) n.states |= AccessibleState::selected;
        if (focused_ == &r) n.states |= AccessibleState::focused;
        if (r.layer == im_.topLayer() && takesKeyboardFocus(im_, r, &tapBounds_)) n.states |= AccessibleState::focusable;
        if (const auto* id = r.modData<std::string>(ModKind::accessibilityIdentifier)) n.identifier = *id;
        if (const TextValue* hint = textMod(r, ModKind::accessibilityHint)) n.description = hint->resolve();
        return n;
    }

    // The one control a labelled wrapper holds, through transparent kinds.
    static const Record* soleControl(const Record& r) {
        const Record* only = nullptr;
        for (auto& c : r.children) {
            if (c->role != Role::content || !c->displayed || c->hiddenByModifier) continue;
            if (only) return nullptr;
            only = c.get();
        }
        if (!only) return nullptr;
        if (isControlKind(only->kind())) return only;
        return transparentKind(only->kind()) && !only->hasMod(ModKind::accessibilityLabel) && !actsOnItsOwn(*only) ? soleControl(*only)
                                                                                                                : nullptr;
    }

    // What the modifiers say over what the kind said.
    void finish(const Record& r, AccessibleNode& n, unsigned traits) {
        if (&r == labelFor_ && !r.hasMod(ModKind::accessibilityLabel)) {
            n.name = textMod(*labelFrom_, ModKind::accessibilityLabel)->resolve();
            if (const auto* id = labelFrom_->modData<std::string>(ModKind::accessibilityIdentifier); id && n.identifier.empty())
                n.identifier = *id;
        }
        if (const TextValue* label = textMod(r, ModKind::accessibilityLabel)) n.name = label->resolve();
        if (const TextValue* value = textMod(r, ModKind::accessibilityValue)) n.value = value->resolve();
        if (hasTrait(traits, AccessibilityTraits::isHeader)) n.role = AccessibleRole::heading;
        else if (hasTrait(traits, AccessibilityTraits::isLink)) n.role = AccessibleRole::link;
        else if (hasTrait(traits, AccessibilityTraits::isButton) && !isControlKind(r.kind())) n.role = AccessibleRole::pushButton;
        else if (hasTrait(traits, AccessibilityTraits::isImage) && n.role == AccessibleRole::label) n.role = AccessibleRole::image;
        if (r.layer && r.layer->kind == LayerKind::menu && n.role == AccessibleRole::pushButton) n.role = AccessibleRole::menuItem;
        if (itemRole_ && n.role == AccessibleRole::pushButton) n.role = *itemRole_;
        // A toggle button: selected, it is pressed (checked), not chosen among others.
        if (hasTrait(traits, AccessibilityTraits::isToggle) &&
            (n.role == AccessibleRole::pushButton || n.role == AccessibleRole::menuItem)) {
            n.role = AccessibleRole::toggleButton;
            if (has(n.states, AccessibleState::selected)) n.states = AccessibleState(unsigned(n.states) & ~unsigned(AccessibleState::selected)) | AccessibleState::checked;
        }
        if (hasTap(r) || n.role == AccessibleRole::pushButton || n.role == AccessibleRole::link || n.role == AccessibleRole::menuItem ||
            n.role == AccessibleRole::toggleButton || n.role == AccessibleRole::pageTab)
            n.actions |= AccessibleAction::press;
    }

    // The label of a field: the text shown just before it in a group that
    // holds no other control (a caption over it, a section's header), going
    // out while nothing shows before it ("$" before an amount is no label).
    static std::string fieldLabel(const Record& field) {
        const Record* inner = &field;
        for (const Record* x = field.parent; x && x->layer == field.layer; inner = x, x = x->parent) {
            if (holdsOtherControl(*x, field)) return {};
            // The nearest thing read before it there, if it is a text.
            std::optional<std::string> before;
            for (auto& c : x->children) {
                if (c.get() == inner) break;
                if (c->role != Role::content || c->slot == "f" || !c->displayed || c->hiddenByModifier || showsNothing(*c)) continue;
                if (const bool* h = c->modData<bool>(ModKind::accessibilityHidden); h && *h) continue;
                const Record* text = soleText(*c);
                std::string said = text ? spokenPart(accessibilityLabelOf(*text)) : std::string();
                if (!text) before = std::string();
                else if (!said.empty()) before = std::move(said);
            }
            // (A long text before it is what it is about, not its name.)
            if (before) return characters(*before) <= 80 ? *before : std::string();
        }
        return {};
    }
    static bool showsNothing(const Record& r) {
        switch (r.kind()) {
        case NodeKind::empty:
        case NodeKind::spacer:
        case NodeKind::divider:
        case NodeKind::shape:
        case NodeKind::color: return true;
        case NodeKind::image: return !r.hasMod(ModKind::accessibilityLabel);
        default: return false;
        }
    }
    // The text a view is, through wrappers that show nothing else.
    static const Record* soleText(const Record& r) {
        if (r.kind() == NodeKind::text) return &r;
        if (!transparentKind(r.kind()) && r.kind() != NodeKind::hstack && r.kind() != NodeKind::vstack) return nullptr;
        const Record* only = nullptr;
        for (auto& c : r.children) {
            if (c->role != Role::content || !c->displayed || c->hiddenByModifier || c->kind() == NodeKind::empty) continue;
            if (only) return nullptr;
            only = c.get();
        }
        return only ? soleText(*only) : nullptr;
    }
    static bool holdsOtherControl(const Record& r, const Record& field) {
        for (auto& c : r.children) {
            if (c.get() == &field || c->role != Role::content || !c->displayed || c->hiddenByModifier) continue;
            if (const bool* h = c->modData<bool>(ModKind::accessibilityHidden); h && *h) continue;
            if (actsOnItsOwn(*c) || holdsOtherControl(*c, field)) return true;
        }
        return false;
    }

    static bool holdsControls(const Record& r) {
        for (auto& c : r.children) {
            if (c->role != Role::content || !c->displayed || c->hiddenByModifier) continue;
            if (const bool* h = c->modData<bool>(ModKind::accessibilityHidden); h && *h) continue;
            if (actsOnItsOwn(*c) || holdsControls(*c)) return true;
        }
        return false;
    }

    static bool actsOnItsOwn(const Record& r) {
        const unsigned traits = traitsOf(r);
        return isControlKind(r.kind()) || hasTap(r) || hasTrait(traits, AccessibilityTraits::isButton) ||
               hasTrait(traits, AccessibilityTraits::isLink);
    }

    // The labels of what a view shows, joined (a row, an alert's title);
    // `withoutControls` leaves out the controls in it, read on their own.
    // Each part is said once, without the separators and pictures (emoji)
    // that only a sighted reader needs.
    static std::string combinedName(const Record& r, bool withoutControls = false) {
        // (A control's own label is all it shows, its controls too.)
        std::string own = withoutControls && !r.hasMod(ModKind::accessibilityLabel) && isControlKind(r.kind()) ? std::string()
                                                                                                              : accessibilityLabelOf(r);
        if (!own.empty()) return own;
        std::vector<std::string> parts;
        collectParts(r, withoutControls, parts);
        std::string out;
        for (const std::string& part : parts) {
            if (!out.empty()) out += ", ";
            out += part;
        }
        return out;
    }

    static void collectParts(const Record& r, bool withoutControls, std::vector<std::string>& parts) {
        for (auto& c : r.children) {
            if (c->role != Role::content || !c->displayed || c->hiddenByModifier) continue;
            if (const bool* h = c->modData<bool>(ModKind::accessibilityHidden); h && *h) continue;
            if (withoutControls && actsOnItsOwn(*c)) continue;
            if (std::string own = accessibilityLabelOf(*c); !own.empty()) {
                addPart(parts, own);
                continue;
            }
            collectParts(*c, withoutControls, parts);
        }
    }

    static void addPart(std::vector<std::string>& parts, const std::string& text) {
        const std::string part = spokenPart(text);
        if (part.empty()) return;
        for (const std::string& said : parts)
            if (sameWords(said, part)) return;
        parts.push_back(part);
    }
    // A navigation stack's bar: its title and back button are drawn, not views.
    void bar(const Record& stack, std::size_t parent) {
        if (!stack.navigation || stack.navigation->screens.empty() || stack.decorations.empty()) return;
        const ScreenChrome chrome = chromeOf(stack.navigation->screens.back());
        if (chrome.barHidden) return;
        const Rect rect = stack.decorations.front();
        const AccessibleState shown = AccessibleState::visible | AccessibleState::showing | AccessibleState::enabled;
        if (chrome.title) {
            AccessibleNode title;
            title.id = idOf(stack, barTitle);
            title.role = AccessibleRole::heading;
            title.name = chrome.title->resolve();
            title.extents = rect;
            title.states = shown;
            if (!title.name.empty()) add(std::move(title), parent);
        }
        if (stack.navigation->screens.size() > 1 && !chrome.backButtonHidden) {
            AccessibleNode back;
            back.id = idOf(stack, backButton);
            back.role = AccessibleRole::pushButton;
            back.name = L("common.back", "Back").resolve();
            back.extents = backButtonArea(stack).value_or(Rect{rect.x, rect.y, 8 + 44, rect.height});
            back.states = shown | AccessibleState::focusable;
            if (focusedBackButton(im_) == &stack) back.states |= AccessibleState::focused;
            back.actions = AccessibleAction::press;
            add(std::move(back), parent);
        }
    }

    const ViewHost::Impl& im_;
    AccessibilitySnapshot& out_;
    const Record* focused_;
    const TapBounds tapBounds_;
};

// The id's record and which part of it the id names.
Record* recordOf(const ViewHost::Impl& im, std::uint64_t id, std::uint64_t& part) {
    part = id & 0xff;
    return im.record(id >> 8);
}

Record* fieldOf(ViewHost& host, std::uint64_t id) {
    auto& im = HostAccess::impl(host);
    std::uint64_t part = 0;
    Record* r = recordOf(im, id, part);
    if (!r || part != whole || r->kind() != NodeKind::textField || !r->displayed || !im.isEnabled(r)) return nullptr;
    return r;
}

} // namespace

AccessibilitySnapshot accessibilitySnapshot(const ViewHost& host, const std::string& title) {
    const auto& im = HostAccess::impl(host);
    AccessibilitySnapshot out;
    AccessibleNode window;
    window.id = kWindowId;
    window.role = AccessibleRole::window;
    window.name = title;
    window.extents = {0, 0, host.viewport().width, host.viewport().height};
    window.states = AccessibleState::enabled | AccessibleState::visible | AccessibleState::showing;
    out.nodes.push_back(std::move(window));
    Walk walk(im, out);
    // What a modal layer covers is out of reach while it is open.
    std::size_t from = 0;
    for (std::size_t i = 0; i < im.layers.size(); ++i) {
        const LayerKind k = im.layers[i]->kind;
        if (k != LayerKind::root && k != LayerKind::menu) from = i;
    }
    for (std::size_t i = from; i < im.layers.size(); ++i) walk.layerNode(*im.layers[i], 0);
    // A choice among buttons (chips, a row of filters): where one says it is
    // selected, each of its peers can be, and says so.
    for (AccessibleNode& n : out.nodes) {
        bool selection = false;
        for (std::size_t c : n.children) selection = selection || has(out.nodes[c].states, AccessibleState::selected);
        if (selection)
            for (std::size_t c : n.children)
                if (out.nodes[c].actions != AccessibleAction::none) out.nodes[c].states |= AccessibleState::selectable;
    }
    // The focused control, else the element that reads it (one combined
    // of it and its neighbours).
    if (const Record* focused = focusedControl(im)) {
        for (const Record* x = focused; x && x->layer == focused->layer && !out.focused; x = x->parent)
            if (const AccessibleNode* n = out.find(idOf(*x)); n && n->role != AccessibleRole::panel) out.focused = n->id;
    } else if (const Record* stack = focusedBackButton(im)) {
        out.focused = idOf(*stack, backButton);
    }
    if (!out.find(out.focused)) out.focused = 0;
    // A tab list with the focus has it on its selected tab, as a toolkit's tabs do.
    if (const AccessibleNode* list = out.focused ? out.find(out.focused) : nullptr; list && list->role == AccessibleRole::pageTabList)
        for (std::size_t c : list->children)
            if (has(out.nodes[c].states, AccessibleState::selected)) out.focused = out.nodes[c].id;
    if (AccessibleNode* n = out.focused ? const_cast<AccessibleNode*>(out.find(out.focused)) : nullptr) n->states |= AccessibleState::focused;
    return out;
}

AccessibilitySnapshot ViewHost::Impl::screenSnapshot() const {
    AccessibilitySnapshot out;
    out.nodes.push_back(AccessibleNode{.id = kWindowId, .role = AccessibleRole::window});
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (const LayerKind k = (*it)->kind; k != LayerKind::alert && k != LayerKind::confirmationDialog && k != LayerKind::menu) {
            Walk(*this, out).layerNode(**it, 0);
            break;
        }
    return out;
}

bool performAccessibleAction(ViewHost& host, std::uint64_t id, AccessibleAction action) {
    auto& im = HostAccess::impl(host);
    std::uint64_t part = 0;
    Record* r = recordOf(im, id, part);
    if (!r || !r->displayed) return false;
    HostInput input(host);
    if (part == backButton) return action == AccessibleAction::press && r->kind() == NodeKind::navigationStack && input.goBack();
    if (part != whole || !im.isEnabled(r)) return false;
    im.userActed();
    // An item of a kind that reads its items itself (a picker's option).
    if (auto act = r->parent && r->slot != "l" ? kindOf(r->parent->kind()).accessibleItemAction : nullptr)
        return act(im, *r->parent, *r, action);
    if (auto act = kindOf(r->kind()).accessibleAction) return act(im, *r, action);
    if (action != AccessibleAction::press) return false;
    if (!isControlKind(r->kind()) && !hasTap(*r)) return false;
    input.activate(*r, hitArea(*r).center());
    return true;
}

bool focusAccessible(ViewHost& host, std::uint64_t id) {
    std::uint64_t part = 0;
    Record* r = recordOf(HostAccess::impl(host), id, part);
    return r && part == whole && HostInput(host).setFocus(*r);
}

bool setAccessibleText(ViewHost& host, std::uint64_t id, const std::string& text) {
    Record* field = fieldOf(host, id);
    if (!field) return false;
    auto& im = HostAccess::impl(host);
    if (im.focusedField != field->serial) im.focus(field);
    std::string value = text;
    const auto& d = field->data<TextFieldData>();
    if (!d.editor && !d.vertical) std::replace(value.begin(), value.end(), '\n', ' ');
    d.text.set(value);
    editState(*field).caret = editState(*field).anchor = value.size();
    im.fieldTextSet();
    host.invalidate();
    return true;
}

bool setAccessibleSelection(ViewHost& host, std::uint64_t id, std::size_t start, std::size_t end) {
    Record* field = fieldOf(host, id);
    if (!field) return false;
    auto& im = HostAccess::impl(host);
    if (im.focusedField != field->serial) {
        im.focus(field);
        host.render();  // the field's edit state starts with the keyboard
    }
    const std::string& text = field->data<TextFieldData>().text.get();
    start = std::min(start, text.size());
    end = std::min(end, text.size());
    editState(*field).anchor = start;
    editState(*field).caret = end;
    editState(*field).reveal = true;
    host.invalidate();
    return true;
}

bool setAccessibleValue(ViewHost& host, std::uint64_t id, double value) {
    auto& im = HostAccess::impl(host);
    std::uint64_t part = 0;
    Record* r = recordOf(im, id, part);
    if (!r || part != whole || !r->displayed || !im.isEnabled(r)) return false;
    auto set = kindOf(r->kind()).setAccessibleValue;
    if (set) im.userActed();
    return set && set(im, *r, value);
}

} // namespace tundo::platform::ui
