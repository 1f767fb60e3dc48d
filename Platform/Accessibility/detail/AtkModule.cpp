// tundo-accessibility.so (AtkBridge.h): the UI layer's snapshots as ATK
// objects, which atk-bridge puts on the AT-SPI bus. ATK, atk-bridge and their
// GLib main context live on a thread of their own (the bridge thread): a
// screen reader's questions are answered there from the last snapshot,
// without waiting on the window's thread, and what it asks to be done goes
// back to the program as requests. Each snapshot handed over is compared
// with the one before, and the differences are sent as ATK's signals
// (atk-bridge turns them into AT-SPI events).

#include "Platform/Accessibility/detail/AtkBridge.h"

#include <atk-bridge.h>
#include <atk/atk.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tundo::platform::accessibility {

using ui::AccessibleAction;
using ui::AccessibleNode;
using ui::AccessibleRole;
using ui::AccessibleState;

namespace {

// ---- the objects ------------------------------------------------------------------

constexpr std::uint64_t kAppId = 0;
// The three reserved ids. The window is registered under 1 before the first snapshot arrives, and
// 2 is made by announce, not by a snapshot. The app itself gets no entry from start, so looking up
// a parent of 0 finds nothing, which is how the code recognises the top of the tree.
constexpr std::uint64_t kWindowId = 1;
constexpr std::uint64_t kAnnouncementId = 2;

// Bit flags, added up to the number that typeFor keys its types by. An editable text without
// actions or a range is 2 + 4 = 6; with a press action it is 7.
enum Interfaces : unsigned { withAction = 1, withText = 2, withEditing = 4, withValue = 8, withWindow = 16 };

// The parent struct has to stay the first member, because GObject casts between the two. The
// object carries only its id and no pointer to its Entry, so an object that a client still holds
// after its element went simply finds nothing.
struct TundoAccessible {
    AtkObject parent;
    std::uint64_t id;
};
struct TundoAccessibleClass {
    AtkObjectClass parent;
};

// What the bridge thread knows of one element.
struct Entry {
    // One reference, the one make returned. Whoever takes the entry out of the map has to carry
    // this pointer off and unref it, as apply, announce and the shutdown in start do.
    AtkObject* object = nullptr;
    // The node as readable left it. Its own children member holds indexes into the snapshot it
    // came from, which mean nothing once that snapshot is replaced; the list of ids below is the
    // one to use.
    AccessibleNode node;
    std::uint64_t parent = kAppId;
    std::vector<std::uint64_t> children;
    // The set the object's type was made with. A GObject cannot change its type, so apply compares
    // this with what the new node needs and makes another object when they differ.
    unsigned interfaces = 0;
};

} // namespace

namespace detail {

struct Bridge {
    BridgeHost host;
    std::string appName;
    // Atomic because the bridge thread sets it while the program reads it from a thread of its
    // own.
    std::atomic<bool> registered{false};
    std::thread thread;
    GMainContext* context = nullptr;
    GMainLoop* glibLoop = nullptr;

    // The key listeners atk-bridge added (the bridge thread's), and how many
    // there are (read on the window's thread).
    std::map<guint, std::pair<AtkKeySnoopFunc, gpointer>> keyListeners;
    // Starts at 1, since addKeyListener answers 0 when it adds nothing.
    guint nextKeyListener = 1;
    // A copy of the map's size, so the window's thread can ask whether anyone listens without
    // touching the map, which belongs to the bridge thread.
    std::atomic<int> keyListenerCount{0};

    // The bridge thread's own.
    std::unordered_map<std::uint64_t, Entry> entries;
    // The id last told as focused. At 0 there is no entry for it, so no loss of focus is told for
    // the first element that gains it.
    std::uint64_t focused = 0;
    WindowPlace place;
    bool active = false;

    // The pointer stays good while other ids are added or erased, since an unordered_map does not
    // move its elements, but not once this id is erased. Callers that erase copy what they need
    // first.
    Entry* entry(std::uint64_t id) {
        auto it = entries.find(id);
        return it == entries.end() ? nullptr : &it->second;
    }
    void apply(std::shared_ptr<const ui::AccessibilitySnapshot> snapshot, WindowPlace where);
    void announce(const std::string& message);
    void activate(bool on);
    AtkObject* make(std::uint64_t id, unsigned interfaces);

    // Done on the window's thread, with the host, while it is there.
    void ask(Request request) { host.request(host.context, std::move(request)); }
};

} // namespace detail

using detail::Bridge;
using detail::BridgeHost;
using detail::Request;

namespace {

// The one bridge of the process: ATK's root and types are global.
Bridge* gBridge = nullptr;

// Valid for objects that make created, as their instance struct begins with the AtkObject.
TundoAccessible* self(gpointer p) { return reinterpret_cast<TundoAccessible*>(p); }
// Null for the app object, for an element that has gone and when no bridge runs. A non-null answer
// therefore also proves gBridge is set, which the callers below rely on when they use it
// unchecked.
Entry* entryOf(gpointer p) { return gBridge ? gBridge->entry(self(p)->id) : nullptr; }

AtkRole atkRole(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::window: return ATK_ROLE_FRAME;
    case AccessibleRole::panel: return ATK_ROLE_PANEL;
    case AccessibleRole::label: return ATK_ROLE_LABEL;
    case AccessibleRole::heading: return ATK_ROLE_HEADING;
    case AccessibleRole::image: return ATK_ROLE_IMAGE;
    case AccessibleRole::pushButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::link: return ATK_ROLE_LINK;
    case AccessibleRole::toggleButton: return ATK_ROLE_TOGGLE_BUTTON;
    case AccessibleRole::slider: return ATK_ROLE_SLIDER;
    case AccessibleRole::spinButton: return ATK_ROLE_SPIN_BUTTON;
    case AccessibleRole::entry: return ATK_ROLE_ENTRY;
    case AccessibleRole::passwordText: return ATK_ROLE_PASSWORD_TEXT;
    case AccessibleRole::comboBox: return ATK_ROLE_COMBO_BOX;
    case AccessibleRole::dateEditor: return ATK_ROLE_DATE_EDITOR;
    case AccessibleRole::list: return ATK_ROLE_LIST;
    case AccessibleRole::listItem: return ATK_ROLE_LIST_ITEM;
    case AccessibleRole::pageTabList: return ATK_ROLE_PAGE_TAB_LIST;
    case AccessibleRole::pageTab: return ATK_ROLE_PAGE_TAB;
    case AccessibleRole::menu: return ATK_ROLE_MENU;
    case AccessibleRole::menuItem: return ATK_ROLE_MENU_ITEM;
    case AccessibleRole::dialog: return ATK_ROLE_DIALOG;
    case AccessibleRole::alert: return ATK_ROLE_ALERT;
    case AccessibleRole::scrollPane: return ATK_ROLE_SCROLL_PANE;
    case AccessibleRole::progressBar: return ATK_ROLE_PROGRESS_BAR;
    }
    return ATK_ROLE_UNKNOWN;
}

// Our states and the ATK states they stand for.
struct StateMap {
    AccessibleState ours;
    AtkStateType atk;
};
// The enabled state appears twice because ATK splits it into enabled and sensitive. Reading the
// states sets both; apply tells a change only for the first, and leaves focus to its last step.
constexpr StateMap kStates[] = {
    {AccessibleState::focused, ATK_STATE_FOCUSED},       {AccessibleState::focusable, ATK_STATE_FOCUSABLE},
    {AccessibleState::enabled, ATK_STATE_ENABLED},       {AccessibleState::enabled, ATK_STATE_SENSITIVE},
    {AccessibleState::checked, ATK_STATE_CHECKED},       {AccessibleState::selected, ATK_STATE_SELECTED},
    {AccessibleState::expandable, ATK_STATE_EXPANDABLE}, {AccessibleState::expanded, ATK_STATE_EXPANDED},
    {AccessibleState::editable, ATK_STATE_EDITABLE},     {AccessibleState::showing, ATK_STATE_SHOWING},
    {AccessibleState::visible, ATK_STATE_VISIBLE},       {AccessibleState::multiLine, ATK_STATE_MULTI_LINE},
    {AccessibleState::singleLine, ATK_STATE_SINGLE_LINE}, {AccessibleState::modal, ATK_STATE_MODAL},
    {AccessibleState::busy, ATK_STATE_BUSY},             {AccessibleState::selectable, ATK_STATE_SELECTABLE},
};

// The actions in the order an AT-SPI client numbers them, with their names.
struct ActionName {
    AccessibleAction action;
    const char* name;
};
constexpr ActionName kActions[] = {{AccessibleAction::press, "press"},
                                   {AccessibleAction::toggle, "toggle"},
                                   {AccessibleAction::increment, "increment"},
                                   {AccessibleAction::decrement, "decrement"}};
// The position in this list is the action number a client uses. A node with press and decrement
// numbers them 0 and 1, although decrement is fourth in the table. Counting, naming and doing all
// build the list here, so their numbers agree as long as the node stays the same.
std::vector<ActionName> actionsOf(const AccessibleNode& n) {
    std::vector<ActionName> out;
    for (const ActionName& a : kActions)
        if (has(n.actions, a.action)) out.push_back(a);
    return out;
}

// A label's or heading's text is read through the text interface too, as a
// toolkit's labels are: a screen reader's review and say all read by it.
AccessibleNode readable(const AccessibleNode& node) {
    // Has to run before interfacesOf, which grants the text interface by the presence of this
    // text. The made-up text has its caret and selection at 0 and no lines, so line questions
    // about it fall back to the breaks in the name.
    AccessibleNode n = node;
    if (!n.text && (n.role == AccessibleRole::label || n.role == AccessibleRole::heading))
        n.text = AccessibleNode::Text{n.name, 0, 0, 0, {}};
    return n;
}

// Editing is granted only together with text, since the editing functions start from the text
// shown. A window without actions, text or a range gives 16.
unsigned interfacesOf(const AccessibleNode& n) {
    unsigned i = 0;
    if (n.role == AccessibleRole::window) i |= withWindow;
    if (n.actions != AccessibleAction::none) i |= withAction;
    if (n.text) i |= withText;
    if (n.text && has(n.states, AccessibleState::editable)) i |= withEditing;
    if (n.range) i |= withValue;
    return i;
}

// Text offsets: ATK counts characters, the snapshot bytes.
glong charOffset(const std::string& text, std::size_t byte) {
    // A byte past the end counts as the end. In "né!", whose é takes two bytes, byte 3 is
    // character 2, and byte 99 is held to 4 and gives character 3.
    return g_utf8_pointer_to_offset(text.c_str(), text.c_str() + std::min(byte, text.size()));
}
// The other way round. A negative offset means the end, as ATK's -1 does, and so does one past the
// last character: in "né!", character 2 is byte 3, and both -1 and 50 give byte 4.
std::size_t byteOffset(const std::string& text, glong chars) {
    const glong count = g_utf8_strlen(text.c_str(), glong(text.size()));
    // g_utf8_offset_to_pointer checks no bounds and would walk past the end of the string, so the
    // count is limited first.
    if (chars < 0 || chars > count) chars = count;
    return std::size_t(g_utf8_offset_to_pointer(text.c_str(), chars) - text.c_str());
}
// The caller frees the copy with g_free. A range whose end does not lie after its start gives an
// empty string, not null.
gchar* substring(const std::string& text, glong start, glong end) {
    const std::size_t a = byteOffset(text, start), b = byteOffset(text, end < 0 ? G_MAXLONG : end);
    return g_strndup(text.c_str() + a, b > a ? b - a : 0);
}

// ---- AtkObject ------------------------------------------------------------------------

G_DEFINE_TYPE(TundoAccessible, tundo_accessible, ATK_TYPE_OBJECT)

gint childCount(AtkObject* object) {
    // The announcement is not in the window's children list; it is counted as one more child after
    // them. refChild and indexInParent place it the same way, and the three must stay in step or a
    // client would find a child whose index does not lead back to it.
    const std::uint64_t id = self(object)->id;
    if (id == kAppId) return gBridge && gBridge->entry(kWindowId) ? 1 : 0;
    Entry* e = entryOf(object);
    if (!e) return 0;
    gint n = gint(e->children.size());
    if (id == kWindowId && gBridge->entry(kAnnouncementId)) ++n;
    return n;
}

// The answer carries a new reference for the caller, as ATK asks of ref_child. An index out of
// range gives null.
AtkObject* refChild(AtkObject* object, gint i) {
    if (!gBridge || i < 0) return nullptr;
    const std::uint64_t id = self(object)->id;
    Entry* child = nullptr;
    if (id == kAppId) {
        child = i == 0 ? gBridge->entry(kWindowId) : nullptr;
    } else if (Entry* e = entryOf(object)) {
        // With three children in the window, 0 to 2 come from the list and 3 is the announcement,
        // if there is one.
        if (std::size_t(i) < e->children.size()) child = gBridge->entry(e->children[std::size_t(i)]);
        else if (id == kWindowId && std::size_t(i) == e->children.size()) child = gBridge->entry(kAnnouncementId);
    }
    return child ? ATK_OBJECT(g_object_ref(child->object)) : nullptr;
}

// The position under the parent, or -1 when the element or its parent is not known. The window is
// the app's only child, and the app has no entry to look in, so its 0 is answered before the
// look-up.
gint indexInParent(AtkObject* object) {
    const std::uint64_t id = self(object)->id;
    if (id == kWindowId) return 0;
    Entry* e = entryOf(object);
    if (!e) return -1;
    Entry* p = gBridge->entry(e->parent);
    if (!p) return -1;
    if (id == kAnnouncementId) return gint(p->children.size());
    auto at = std::find(p->children.begin(), p->children.end(), id);
    return at == p->children.end() ? -1 : gint(at - p->children.begin());
}

// Starts from the set the base class makes and adds the states of the last snapshot. The caller
// owns the set.
AtkStateSet* refStateSet(AtkObject* object) {
    AtkStateSet* set = ATK_OBJECT_CLASS(tundo_accessible_parent_class)->ref_state_set(object);
    Entry* e = entryOf(object);
    if (!e) {
        // An object without an entry, other than the app, stands for an element that has gone.
        // Saying defunct tells a client that still holds it to let go.
        if (self(object)->id != kAppId) atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    for (const StateMap& s : kStates)
        if (has(e->node.states, s.ours)) atk_state_set_add_state(set, s.atk);
    // A checked toggle button is given as pressed as well as checked, the state clients look for
    // on that role.
    if (e->node.role == AccessibleRole::toggleButton && has(e->node.states, AccessibleState::checked))
        atk_state_set_add_state(set, ATK_STATE_PRESSED);
    // Being active is a matter of the window on the desktop, which the snapshot does not hold; it
    // comes from activate.
    if (self(object)->id == kWindowId && gBridge->active) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
    return set;
}

// The caller frees the set with its names and values, so each attribute and both of its strings
// are allocated with GLib's own functions. They are put at the front, so the list reads in the
// reverse of the order added.
AtkAttributeSet* attributes(AtkObject* object) {
    AtkAttributeSet* set = nullptr;
    auto add = [&](const char* name, const std::string& value) {
        auto* a = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
        a->name = g_strdup(name);
        a->value = g_strdup(value.c_str());
        set = g_slist_prepend(set, a);
    };
    if (self(object)->id == kAnnouncementId) {
        add("live", "polite");
        add("container-live", "polite");
    }
    if (Entry* e = entryOf(object); e && !e->node.identifier.empty()) add("id", e->node.identifier);
    // As a toolkit's entries give it: a reader says it while the field is empty.
    if (Entry* e = entryOf(object); e && !e->node.placeholder.empty()) add("placeholder-text", e->node.placeholder);
    add("toolkit", "Tundo");
    return set;
}

// GObject runs this before make can set the id, so until then a new object passes for the app.
void tundo_accessible_init(TundoAccessible* object) { object->id = kAppId; }

// The types typeFor registers have no class function of their own and inherit these entries, so
// one set of functions serves objects with and without the other interfaces.
void tundo_accessible_class_init(TundoAccessibleClass* klass) {
    AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
    atk->get_n_children = childCount;
    atk->ref_child = refChild;
    atk->get_index_in_parent = indexInParent;
    atk->ref_state_set = refStateSet;
    atk->get_attributes = attributes;
}

// ---- AtkComponent -------------------------------------------------------------------------

// A rectangle of the element (window points) in the coordinates asked for.
void place(const Entry* e, ui::Rect r, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    // Extents are kept in window points and turned into units here. With the window at x 50 and a
    // scale of 2, an element at point 100 is at 200 in the window and at 250 on the screen. The
    // window's corner is already in screen units, so it is added after the scaling.
    const WindowPlace& at = gBridge ? gBridge->place : WindowPlace{};
    double ox = 0, oy = 0;
    if (coords == ATK_XY_SCREEN) ox = at.x, oy = at.y;
    // The parent's corner is taken off while both are still in points. Under the window itself
    // nothing is taken off, so its direct children keep their window coordinates.
    if (coords == ATK_XY_PARENT && e)
        if (Entry* p = gBridge->entry(e->parent); p && p->node.role != AccessibleRole::window) r = r.offsetBy(-p->node.extents.x, -p->node.extents.y);
    // A caller may want only some of the four numbers, so each pointer is checked.
    if (x) *x = gint(std::lround(ox + r.x * at.scale));
    if (y) *y = gint(std::lround(oy + r.y * at.scale));
    if (width) *width = gint(std::lround(r.width * at.scale));
    if (height) *height = gint(std::lround(r.height * at.scale));
}
void extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    Entry* e = entryOf(component);
    place(e, e ? e->node.extents : ui::Rect{}, x, y, width, height, coords);
}

// The deepest element at a point, front (last drawn) first.
AtkObject* accessibleAt(AtkComponent* component, gint x, gint y, AtkCoordType coords) {
    Entry* e = entryOf(component);
    if (!e) return nullptr;
    const WindowPlace& at = gBridge->place;
    // The reverse of place: take the corner off, then divide by the scale. Screen x 250, with the
    // window at 50 and a scale of 2, comes back to point 100.
    const double px = (x - (coords == ATK_XY_SCREEN ? at.x : 0)) / at.scale;
    const double py = (y - (coords == ATK_XY_SCREEN ? at.y : 0)) / at.scale;
    Entry* found = nullptr;
    // Goes down one level at a time and remembers the last hit. It enters only children that
    // contain the point, so what a child draws outside its parent's extents is not found that way.
    // Null when no child of the starting element is hit.
    for (Entry* within = e; within;) {
        Entry* next = nullptr;
        for (auto it = within->children.rbegin(); it != within->children.rend() && !next; ++it)
            if (Entry* c = gBridge->entry(*it); c && c->node.extents.contains({px, py})) next = c;
        if (next) found = next;
        within = next;
    }
    return found ? ATK_OBJECT(g_object_ref(found->object)) : nullptr;
}

// TRUE says that the focus was asked for, not that it moved: the request is posted to the window's
// thread, and the change shows here only with a later snapshot.
gboolean grabFocus(AtkComponent* component) {
    Entry* e = entryOf(component);
    if (!e || !has(e->node.states, AccessibleState::focusable)) return FALSE;
    const std::uint64_t id = e->node.id;
    gBridge->ask({.kind = Request::Kind::focus, .id = id});
    return TRUE;
}

AtkLayer layer(AtkComponent* component) { return self(component)->id == kWindowId ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET; }

void componentInit(AtkComponentIface* iface) {
    iface->get_extents = extents;
    iface->ref_accessible_at_point = accessibleAt;
    iface->grab_focus = grabFocus;
    iface->get_layer = layer;
}

// ---- AtkAction ------------------------------------------------------------------------------

gint actionCount(AtkAction* action) {
    Entry* e = entryOf(action);
    return e ? gint(actionsOf(e->node).size()) : 0;
}
// Clients do not free this name. It is one of the table's literals, so it outlives the list built
// here to find it.
const gchar* actionName(AtkAction* action, gint i) {
    Entry* e = entryOf(action);
    if (!e) return nullptr;
    auto list = actionsOf(e->node);
    return i >= 0 && std::size_t(i) < list.size() ? list[std::size_t(i)].name : nullptr;
}
// The number is looked up in the list as it is now, and a disabled or unknown element, or a number
// out of range, is refused. As with focus, TRUE means asked.
gboolean doAction(AtkAction* action, gint i) {
    Entry* e = entryOf(action);
    if (!e || !has(e->node.states, AccessibleState::enabled)) return FALSE;
    auto list = actionsOf(e->node);
    if (i < 0 || std::size_t(i) >= list.size()) return FALSE;
    const std::uint64_t id = e->node.id;
    const AccessibleAction a = list[std::size_t(i)].action;
    gBridge->ask({.kind = Request::Kind::action, .id = id, .action = a});
    return TRUE;
}
void actionInit(AtkActionIface* iface) {
    iface->get_n_actions = actionCount;
    iface->get_name = actionName;
    iface->get_localized_name = actionName;
    iface->do_action = doAction;
}

// ---- AtkText and AtkEditableText ------------------------------------------------------------

const AccessibleNode::Text* textOf(gpointer p) {
    // Points into the entry, so it is good only until the next snapshot is applied. The functions
    // below use it within one call on the bridge thread, where apply runs too.
    Entry* e = entryOf(p);
    return e && e->node.text ? &*e->node.text : nullptr;
}
gchar* getText(AtkText* text, gint start, gint end) {
    const auto* t = textOf(text);
    // ATK's caller frees the answer, so even the empty text is a fresh copy.
    return t ? substring(t->text, start, end) : g_strdup("");
}
gint characterCount(AtkText* text) {
    const auto* t = textOf(text);
    return t ? gint(g_utf8_strlen(t->text.c_str(), glong(t->text.size()))) : 0;
}
gint caretOffset(AtkText* text) {
    const auto* t = textOf(text);
    return t ? gint(charOffset(t->text, t->caret)) : 0;
}
gunichar characterAt(AtkText* text, gint offset) {
    const auto* t = textOf(text);
    // The range is checked here because byteOffset turns an offset out of range into the end,
    // which would hide the mistake from the caller.
    if (!t || offset < 0 || offset >= characterCount(text)) return 0;
    return g_utf8_get_char(t->text.c_str() + byteOffset(t->text, offset));
}
// The character, word, sentence or line around `offset`: a field's text is
// one line, an editor's lines are as it shows them (wrapped at its width), a
// label's and a paragraph's end at its breaks.
gchar* stringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    const auto* t = textOf(text);
    const std::string s = t ? t->text : std::string();
    const glong count = g_utf8_strlen(s.c_str(), glong(s.size()));
    // Both ends begin at the offset, held within the text, and each case moves them outward. On an
    // empty text they stay 0, and the answer is an empty string.
    glong a = std::clamp<glong>(offset, 0, count), b = a;
    auto at = [&](glong i) { return g_utf8_get_char(s.c_str() + byteOffset(s, i)); };
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR: b = std::min(count, a + 1); break;
    // Back to the start of the word, then on over the word and the spaces after it, so that
    // successive words cover the text without gaps. In "one two", offset 1 gives 0 to 4, "one "
    // with its space, and so does offset 3, the space itself.
    case ATK_TEXT_GRANULARITY_WORD:
        while (a > 0 && !g_unichar_isspace(at(a - 1))) --a;
        while (b < count && !g_unichar_isspace(at(b))) ++b;
        while (b < count && g_unichar_isspace(at(b))) ++b;
        break;
    case ATK_TEXT_GRANULARITY_SENTENCE: {
        // By the language's rules, as a toolkit's texts give them (a
        // reader's say all reads by sentences).
        const auto [from, to] = gBridge->host.sentenceAround(s, byteOffset(s, a));
        a = charOffset(s, from);
        b = charOffset(s, to);
        break;
    }
    case ATK_TEXT_GRANULARITY_LINE:
        if (t && !t->lines.empty()) {
            // From the start of the line shown around it to the next one's.
            const glong at = a;
            a = 0;
            b = count;
            // Needs the lines in the order of their starts. With lines starting at characters 0,
            // 10 and 20, offset 12 passes 0 and 10, leaving the start at 10, and stops at 20,
            // which becomes the end. On the last line nothing stops the loop, and the end stays at
            // the text's own.
            for (const auto& line : t->lines) {
                const glong from = charOffset(s, line.start);
                if (from > at) {
                    b = from;
                    break;
                }
                a = from;
            }
            break;
        }
        [[fallthrough]];
    // Also taken for a line when the node brings no lines. Looks for the breaks on either side: in
    // "ab\ncd", offset 1 gives 0 to 3.
    case ATK_TEXT_GRANULARITY_PARAGRAPH:
        while (a > 0 && at(a - 1) != '\n') --a;
        while (b < count && at(b) != '\n') ++b;
        // The break belongs to the line it ends, so the next line starts right at this end.
        if (b < count) ++b;
        break;
    }
    if (start) *start = gint(a);
    if (end) *end = gint(b);
    return substring(s, a, b);
}
// The older boundaries, put in terms of the newer granularities. The start and end kinds of a word
// or sentence are treated alike, and both line kinds fall to the default.
AtkTextGranularity granularityOf(AtkTextBoundary boundary) {
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: return ATK_TEXT_GRANULARITY_WORD;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_END: return ATK_TEXT_GRANULARITY_SENTENCE;
    default: return ATK_TEXT_GRANULARITY_LINE;
    }
}
gchar* textAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return stringAt(text, offset, granularityOf(boundary), start, end);
}
gint selectionCount(AtkText* text) {
    const auto* t = textOf(text);
    return t && t->selectionStart != t->selectionEnd ? 1 : 0;
}
gchar* selection(AtkText* text, gint n, gint* start, gint* end) {
    const auto* t = textOf(text);
    // An empty selection is the caret alone and counts as none, in agreement with selectionCount.
    if (!t || n != 0 || t->selectionStart == t->selectionEnd) {
        if (start) *start = 0;
        if (end) *end = 0;
        return nullptr;
    }
    const glong a = charOffset(t->text, t->selectionStart), b = charOffset(t->text, t->selectionEnd);
    if (start) *start = gint(a);
    if (end) *end = gint(b);
    return substring(t->text, a, b);
}
// Selecting and moving the caret both come here; a caret is a selection whose ends are equal.
// Offsets are turned into bytes against the text of the last snapshot: characters 1 to 2 of "né!"
// are asked for as bytes 1 to 3.
gboolean select(AtkText* text, gint start, gint end) {
    Entry* e = entryOf(text);
    if (!e || !e->node.text) return FALSE;
    const std::uint64_t id = e->node.id;
    const std::string shown = e->node.text->text;
    const std::size_t a = byteOffset(shown, start), b = byteOffset(shown, end);
    gBridge->ask({.kind = Request::Kind::selection, .id = id, .start = a, .end = b});
    return TRUE;
}
gboolean setSelection(AtkText* text, gint n, gint start, gint end) { return n == 0 && select(text, start, end); }
gboolean addSelection(AtkText* text, gint start, gint end) { return select(text, start, end); }
// ATK has no request for selecting nothing, so the selection is collapsed onto the caret, where it
// already stands.
gboolean removeSelection(AtkText* text, gint n) { return n == 0 && select(text, caretOffset(text), caretOffset(text)); }
gboolean setCaret(AtkText* text, gint offset) { return select(text, offset, offset); }
// A character's line where its lines are known (a reader's review finds
// them by where they sit), else the whole element.
void characterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    Entry* e = entryOf(text);
    ui::Rect r = e ? e->node.extents : ui::Rect{};
    if (e && e->node.text)
        for (const auto& line : e->node.text->lines) {
            // Needs the lines in order, like stringAt. The last line starting at or before the
            // offset wins: with starts at 0 and 10, offset 10 belongs to the second. The frame is
            // that of the whole line, not of the character.
            if (charOffset(e->node.text->text, line.start) > offset) break;
            r = line.frame;
        }
    place(e, r, x, y, width, height, coords);
}
void textInit(AtkTextIface* iface) {
    iface->get_text = getText;
    iface->get_character_count = characterCount;
    iface->get_caret_offset = caretOffset;
    iface->set_caret_offset = setCaret;
    iface->get_character_at_offset = characterAt;
    iface->get_string_at_offset = stringAt;
    iface->get_text_at_offset = textAt;
    iface->get_n_selections = selectionCount;
    iface->get_selection = selection;
    iface->set_selection = setSelection;
    iface->add_selection = addSelection;
    iface->remove_selection = removeSelection;
    iface->get_character_extents = characterExtents;
}

// Edits replace the whole text, as typing it would.
void edit(AtkEditableText* text, const std::function<std::string(const std::string&)>& change) {
    // The change is worked out from the last snapshot's text and sent as a whole new text. The
    // entry is left as it is: the new text shows here, and its signals are sent, only when a later
    // snapshot brings it.
    Entry* e = entryOf(text);
    if (!e || !e->node.text || e->node.role == AccessibleRole::passwordText) {
        // A secure field's shown text is bullets: only a whole new text is taken.
        if (!e || !e->node.text) return;
        // The change is given an empty string in place of the bullets, so what it returns becomes
        // the field's entire text.
        const std::string replaced = change(std::string());
        const std::uint64_t id = e->node.id;
        gBridge->ask({.kind = Request::Kind::text, .id = id, .text = replaced});
        return;
    }
    const std::string now = change(e->node.text->text);
    const std::uint64_t id = e->node.id;
    gBridge->ask({.kind = Request::Kind::text, .id = id, .text = now});
}
void setContents(AtkEditableText* text, const gchar* contents) {
    const std::string s = contents ? contents : "";
    edit(text, [&](const std::string&) { return s; });
}
void insertText(AtkEditableText* text, const gchar* string, gint length, gint* position) {
    if (!string || !position) return;
    // The length counts bytes, and a negative one means up to the terminating null. The position
    // counts characters.
    const std::string inserted = length < 0 ? std::string(string) : std::string(string, std::size_t(length));
    // Afterwards the position moves past what was inserted, in characters: putting "é" in at 3
    // leaves it at 4, though two bytes went in.
    const gint at = *position;
    edit(text, [&](const std::string& s) {
        std::string out = s;
        out.insert(byteOffset(s, at), inserted);
        return out;
    });
    *position = at + gint(g_utf8_strlen(inserted.c_str(), glong(inserted.size())));
}
void deleteText(AtkEditableText* text, gint start, gint end) {
    edit(text, [&](const std::string& s) {
        // A negative end means the end of the text; the large number stands in for it and
        // byteOffset brings it back to the length. With the ends reversed nothing is erased.
        const std::size_t a = byteOffset(s, start), b = byteOffset(s, end < 0 ? G_MAXINT : end);
        std::string out = s;
        if (b > a) out.erase(a, b - a);
        return out;
    });
}
void editableInit(AtkEditableTextIface* iface) {
    iface->set_text_contents = setContents;
    iface->insert_text = insertText;
    iface->delete_text = deleteText;
}

// ---- AtkValue ---------------------------------------------------------------------------------

AccessibleNode::Range rangeOf(gpointer p) {
    // An element without a range answers with a default one, so the functions below need no check
    // of their own.
    Entry* e = entryOf(p);
    return e && e->node.range ? *e->node.range : AccessibleNode::Range{};
}
void setDouble(GValue* v, double d) {
    // g_value_init accepts only a zeroed value, and what the caller hands in need not be one.
    memset(v, 0, sizeof(GValue));
    g_value_init(v, G_TYPE_DOUBLE);
    g_value_set_double(v, d);
}
void currentValue(AtkValue* v, GValue* out) { setDouble(out, rangeOf(v).current); }
void maximumValue(AtkValue* v, GValue* out) { setDouble(out, rangeOf(v).maximum); }
void minimumValue(AtkValue* v, GValue* out) { setDouble(out, rangeOf(v).minimum); }
void minimumIncrement(AtkValue* v, GValue* out) { setDouble(out, rangeOf(v).step); }
void valueAndText(AtkValue* v, gdouble* value, gchar** text) {
    if (value) *value = rangeOf(v).current;
    if (text) {
        Entry* e = entryOf(v);
        *text = e && !e->node.value.empty() ? g_strdup(e->node.value.c_str()) : nullptr;
    }
}
AtkRange* range(AtkValue* v) {
    const auto r = rangeOf(v);
    // The caller owns the range and frees it.
    return atk_range_new(r.minimum, r.maximum, nullptr);
}
gdouble increment(AtkValue* v) { return rangeOf(v).step; }
void setValue(AtkValue* v, gdouble value) {
    Entry* e = entryOf(v);
    if (!e) return;
    const std::uint64_t id = e->node.id;
    gBridge->ask({.kind = Request::Kind::value, .id = id, .value = value});
}
gboolean setCurrentValue(AtkValue* v, const GValue* value) {
    // Only doubles are taken, the type the getters above give out. A value holding an integer is
    // refused, not converted.
    if (!G_VALUE_HOLDS_DOUBLE(value)) return FALSE;
    setValue(v, g_value_get_double(value));
    return TRUE;
}
void valueInit(AtkValueIface* iface) {
    iface->get_current_value = currentValue;
    iface->get_maximum_value = maximumValue;
    iface->get_minimum_value = minimumValue;
    iface->get_minimum_increment = minimumIncrement;
    iface->set_current_value = setCurrentValue;
    iface->get_value_and_text = valueAndText;
    iface->get_range = range;
    iface->get_increment = increment;
    iface->set_value = setValue;
}

// Nothing to fill in, but the interface has to be on the window's type: its activate and
// deactivate signals belong to it, and activate below sends them.
void windowInit(AtkWindowIface*) {}

// One type per set of interfaces, so an element claims only those it has.
GType typeFor(unsigned interfaces) {
    // A type name can be registered only once in a process and the types are never taken back, so
    // they are kept here even when a bridge stops and another starts. No lock is needed because
    // make, on the bridge thread, is the only caller.
    static std::map<unsigned, GType> types;
    if (auto it = types.find(interfaces); it != types.end()) return it->second;
    GTypeQuery base;
    // The new types add no fields, so they take the sizes of the base type. GLib refuses a type
    // smaller than its parent.
    g_type_query(tundo_accessible_get_type(), &base);
    GTypeInfo info{};
    info.class_size = guint16(base.class_size);
    info.instance_size = guint16(base.instance_size);
    const std::string name = "TundoAccessible" + std::to_string(interfaces);
    GType type = g_type_register_static(tundo_accessible_get_type(), name.c_str(), &info, GTypeFlags(0));
    // The interfaces are added before the type is returned, and so before the first object of it
    // is made.
    auto add = [&](GType iface, GInterfaceInitFunc init) {
        const GInterfaceInfo i{init, nullptr, nullptr};
        g_type_add_interface_static(type, iface, &i);
    };
    add(ATK_TYPE_COMPONENT, GInterfaceInitFunc(componentInit));
    if (interfaces & withAction) add(ATK_TYPE_ACTION, GInterfaceInitFunc(actionInit));
    if (interfaces & withText) add(ATK_TYPE_TEXT, GInterfaceInitFunc(textInit));
    if (interfaces & withEditing) add(ATK_TYPE_EDITABLE_TEXT, GInterfaceInitFunc(editableInit));
    if (interfaces & withValue) add(ATK_TYPE_VALUE, GInterfaceInitFunc(valueInit));
    if (interfaces & withWindow) add(ATK_TYPE_WINDOW, GInterfaceInitFunc(windowInit));
    types[interfaces] = type;
    return type;
}

// ---- the toolkit's side of ATK: the root, and its signals heard by the bridge ----

AtkObject* gApp = nullptr;

AtkObject* root() { return gApp; }
const gchar* toolkitName() { return "Tundo"; }
const gchar* toolkitVersion() { return "1"; }

// GLib needs both the signal and the hook's id to remove a hook, while atk-bridge keeps only the
// one number addListener gave it.
struct Hook {
    guint signal;
    gulong hook;
};
std::map<guint, Hook>& hooks() {
    static std::map<guint, Hook> h;
    return h;
}
guint nextListener = 1;

// "Toolkit:Type:signal" (or "window:signal"): an emission hook on the signal.
guint addListener(GSignalEmissionHook listener, const gchar* eventType) {
    // At most three parts, so a further colon stays in the signal's name.
    gchar** parts = g_strsplit(eventType, ":", 3);
    const guint count = g_strv_length(parts);
    // "Gtk:AtkObject:children-changed" gives the type AtkObject and the signal children-changed;
    // "window:activate" gives AtkWindow and activate. Other two-part names have no type here, and
    // the answer is 0.
    const char* typeName = count == 3 ? parts[1] : count == 2 && g_str_equal(parts[0], "window") ? "AtkWindow" : nullptr;
    const char* signalName = count == 3 ? parts[2] : count == 2 ? parts[1] : nullptr;
    guint id = 0;
    if (typeName && signalName) {
        GType type = g_type_from_name(typeName);
        if (type) {
            // The type's class must exist for its signals to be found.
            gpointer klass = G_TYPE_IS_INTERFACE(type) ? g_type_default_interface_ref(type) : g_type_class_ref(type);
            const guint signal = g_signal_lookup(signalName, type);
            if (signal) {
                // The hook runs for every object of the type, whatever the signal's detail. The
                // listener gets its own copy of the event's name as data, which GLib frees with
                // the hook.
                const gulong hook = g_signal_add_emission_hook(signal, 0, listener, g_strdup(eventType), g_free);
                id = nextListener++;
                hooks()[id] = {signal, hook};
            }
            if (G_TYPE_IS_INTERFACE(type)) g_type_default_interface_unref(klass);
            else g_type_class_unref(klass);
        }
    }
    g_strfreev(parts);
    return id;
}
void removeListener(guint id) {
    auto it = hooks().find(id);
    if (it == hooks().end()) return;
    g_signal_remove_emission_hook(it->second.signal, it->second.hook);
    hooks().erase(it);
}
guint addKeyListener(AtkKeySnoopFunc listener, gpointer data) {
    if (!gBridge || !listener) return 0;
    const guint id = gBridge->nextKeyListener++;
    gBridge->keyListeners[id] = {listener, data};
    // Brought up to date after every change of the map, here and on removal, since the window's
    // thread goes by this number alone.
    gBridge->keyListenerCount = int(gBridge->keyListeners.size());
    return id;
}
void removeKeyListener(guint id) {
    if (!gBridge) return;
    gBridge->keyListeners.erase(id);
    gBridge->keyListenerCount = int(gBridge->keyListeners.size());
}

void installToolkit() {
    // ATK asks the toolkit through the functions of this one class. They have to be in place
    // before atk-bridge starts, as it looks for the root and adds its listeners while starting.
    // The reference is kept, so the class stays loaded with them.
    auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
    util->get_root = root;
    util->get_toolkit_name = toolkitName;
    util->get_toolkit_version = toolkitVersion;
    util->add_global_event_listener = addListener;
    util->remove_global_event_listener = removeListener;
    util->add_key_event_listener = addKeyListener;
    util->remove_key_event_listener = removeKeyListener;
}

bool stateOf(const AccessibleNode& n, AccessibleState s) { return has(n.states, s); }

} // namespace

// ---- the bridge thread: snapshots in, signals out -----------------------------------------

AtkObject* Bridge::make(std::uint64_t id, unsigned interfaces) {
    // The new reference is the caller's: it goes into an Entry, or into gApp for the app object.
    auto* object = static_cast<AtkObject*>(g_object_new(typeFor(interfaces), nullptr));
    self(object)->id = id;
    return object;
}

// Works in two halves: first the entries are brought to the new state, then the differences are
// told. Signals reach their listeners during the emission, and a listener may ask the object
// questions at once, so telling a change before the entries hold it would give old answers.
void Bridge::apply(std::shared_ptr<const ui::AccessibilitySnapshot> snapshot, WindowPlace where) {
    place = where;
    struct Change {
        std::uint64_t id;
        AccessibleNode before;
        bool fresh;
    };
    std::vector<Change> changes;
    // Former children lists, only of parents whose list changed or who had a child replaced. A new
    // parent gets none, so a new subtree is told by the arrival of its topmost element and not
    // child by child.
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> oldChildren;
    std::unordered_map<std::uint64_t, bool> seen;
    // Objects for every node, kept by id while their interfaces stay.
    std::vector<std::uint64_t> parents(snapshot->nodes.size(), kAppId);
    // The snapshot links parents to children by index. Turned round here into the parent's id for
    // each node; a node that is no one's child keeps the app's.
    for (std::size_t i = 0; i < snapshot->nodes.size(); ++i)
        for (std::size_t c : snapshot->nodes[i].children) parents[c] = snapshot->nodes[i].id;
    std::vector<AtkObject*> replaced;
    for (std::size_t i = 0; i < snapshot->nodes.size(); ++i) {
        const AccessibleNode n = readable(snapshot->nodes[i]);
        seen[n.id] = true;
        const unsigned interfaces = interfacesOf(n);
        Entry* e = entry(n.id);
        if (e && e->interfaces != interfaces) {
            // Another set of interfaces is another object, put in place of the old one.
            if (Entry* p = entry(parents[i]); p && !oldChildren.count(parents[i])) oldChildren.emplace(parents[i], p->children);
            // A replaced child keeps its id, so its parent's list looks unchanged; the list was
            // noted above so that the new object is told all the same. The old object is only set
            // aside here and is released once the signals are out.
            replaced.push_back(e->object);
            entries.erase(n.id);
            e = nullptr;
        }
        std::vector<std::uint64_t> kids;
        for (std::size_t c : n.children) kids.push_back(snapshot->nodes[c].id);
        if (!e) {
            Entry fresh;
            fresh.object = make(n.id, interfaces);
            fresh.interfaces = interfaces;
            fresh.node = n;
            fresh.parent = parents[i];
            fresh.children = std::move(kids);
            e = &entries.emplace(n.id, std::move(fresh)).first->second;
            changes.push_back({n.id, {}, true});
            continue;
        }
        // emplace keeps a list already noted, so one noted for a replaced child is not
        // overwritten.
        if (e->children != kids) oldChildren.emplace(n.id, e->children);
        changes.push_back({n.id, e->node, false});
        e->node = n;
        e->parent = parents[i];
        e->children = std::move(kids);
    }
    // What is gone is kept until its removal is told.
    std::unordered_map<std::uint64_t, AtkObject*> gone;
    for (auto it = entries.begin(); it != entries.end();) {
        // The announcement is never part of a snapshot, so without this exception each update
        // would take it away.
        if (it->first != kAnnouncementId && !seen.count(it->first)) {
            gone.emplace(it->first, it->second.object);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    // Properties first, so children arrive with their names.
    for (const Change& c : changes) {
        // Always found: every id in changes was entered above, and only ids missing from the
        // snapshot were erased.
        Entry* e = entry(c.id);
        AtkObject* o = e->object;
        const AccessibleNode& n = e->node;
        // A new object gets its properties without comparisons. Every entry exists by now, so the
        // parent is found even if it came later in the snapshot.
        if (c.fresh) {
            atk_object_set_role(o, atkRole(n.role));
            atk_object_set_name(o, n.name.c_str());
            atk_object_set_description(o, n.description.c_str());
            if (Entry* p = entry(e->parent)) atk_object_set_parent(o, p->object);
            else if (c.id == kWindowId) atk_object_set_parent(o, gApp);
            continue;
        }
        const AccessibleNode& b = c.before;
        if (b.role != n.role) atk_object_set_role(o, atkRole(n.role));
        if (b.name != n.name) atk_object_set_name(o, n.name.c_str());
        if (b.description != n.description) atk_object_set_description(o, n.description.c_str());
        // Compares objects and not ids: a parent that was replaced keeps its id but is another
        // object, and its children have to be moved over to it.
        if (Entry* p = entry(e->parent); p && o->accessible_parent != p->object) atk_object_set_parent(o, p->object);
        for (const StateMap& s : kStates)
            if (stateOf(b, s.ours) != stateOf(n, s.ours) && s.atk != ATK_STATE_SENSITIVE && s.atk != ATK_STATE_FOCUSED)
                atk_object_notify_state_change(o, s.atk, stateOf(n, s.ours));
        if (b.text && n.text) {
            const std::string& was = b.text->text;
            const std::string& now = n.text->text;
            // "the cat" to "the car" has 6 bytes in common at the front and none at the back: one
            // removal of "t" and one insertion of "r", both at 6.
            if (was != now) {
                // One removal and one insertion between the common ends.
                std::size_t head = 0;
                while (head < was.size() && head < now.size() && was[head] == now[head]) ++head;
                while (head > 0 && (static_cast<unsigned char>(now[head]) & 0xC0) == 0x80) --head;
                // The end is compared only over what the front left, or the two would overlap:
                // from "aa" to "aaa" the front takes 2 and nothing is left of the old text, so one
                // "a" goes in at 2. Both counts then step back off UTF-8 continuation bytes,
                // because é and è share their first byte and must be told as whole characters.
                std::size_t tail = 0;
                while (tail < was.size() - head && tail < now.size() - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
                while (tail > 0 && (static_cast<unsigned char>(now[now.size() - tail]) & 0xC0) == 0x80) --tail;
                // The front is the same in both texts, so this offset holds for the removal and,
                // after it, for the insertion.
                const gint at = gint(charOffset(was, head));
                const std::string removed = was.substr(head, was.size() - head - tail);
                const std::string inserted = now.substr(head, now.size() - head - tail);
                if (!removed.empty())
                    g_signal_emit_by_name(o, "text-remove", at, gint(g_utf8_strlen(removed.c_str(), -1)), removed.c_str());
                if (!inserted.empty())
                    g_signal_emit_by_name(o, "text-insert", at, gint(g_utf8_strlen(inserted.c_str(), -1)), inserted.c_str());
            }
            // Labels and headings have text only through readable, with a caret that is always 0;
            // a changed label would otherwise be told as a moved caret.
            const bool label = n.role == AccessibleRole::label || n.role == AccessibleRole::heading;
            if (!label && (was != now || b.text->caret != n.text->caret))
                g_signal_emit_by_name(o, "text-caret-moved", gint(charOffset(now, n.text->caret)));
            if (b.text->selectionStart != n.text->selectionStart || b.text->selectionEnd != n.text->selectionEnd)
                g_signal_emit_by_name(o, "text-selection-changed");
        }
        if (b.value != n.value || b.range != n.range) {
            if (n.range) g_signal_emit_by_name(o, "value-changed", n.range->current, n.value.c_str());
            g_object_notify(G_OBJECT(o), "accessible-value");
        }
        if (b.extents != n.extents) {
            AtkRectangle r{gint(n.extents.x), gint(n.extents.y), gint(n.extents.width), gint(n.extents.height)};
            g_signal_emit_by_name(o, "bounds-changed", &r);
        }
    }
    // Children that came and went.
    for (auto& [id, before] : oldChildren) {
        Entry* p = entry(id);
        if (!p) continue;
        // A removal gives the place in the old list and an arrival the place in the new one. From
        // 5, 6, 7 to 5, 7, 8, child 6 goes from index 1 and child 8 comes at index 2.
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (std::find(p->children.begin(), p->children.end(), before[i]) != p->children.end()) continue;
            AtkObject* child = nullptr;
            // The removed child is either gone altogether or now under another parent. Both cases
            // need its object for the signal, which is why the gone ones are still held.
            if (auto g = gone.find(before[i]); g != gone.end()) child = g->second;
            else if (Entry* moved = entry(before[i])) child = moved->object;
            if (child) g_signal_emit_by_name(p->object, "children-changed::remove", guint(i), child);
        }
        for (std::size_t i = 0; i < p->children.size(); ++i) {
            const std::uint64_t c = p->children[i];
            const bool wasThere = std::find(before.begin(), before.end(), c) != before.end();
            Entry* child = entry(c);
            // An id that was there before still counts as arrived when its object is new, which is
            // the case of a replaced child.
            if (child && (!wasThere || std::any_of(changes.begin(), changes.end(), [&](const Change& ch) { return ch.id == c && ch.fresh; })))
                g_signal_emit_by_name(p->object, "children-changed::add", guint(i), child->object);
        }
    }
    // Defunct comes after the removal has been told, and only then is the bridge's reference
    // dropped. A client with a reference of its own keeps the object, which from now on finds no
    // entry.
    for (auto& [id, object] : gone) {
        atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(object);
    }
    for (AtkObject* object : replaced) {
        atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(object);
    }
    // The keyboard's focus moved.
    if (snapshot->focused != focused) {
        // Comes last, so a newly focused element has already been told as a child before it is
        // told as focused. The loss is skipped when the element that had the focus is gone.
        if (Entry* was = entry(focused)) atk_object_notify_state_change(was->object, ATK_STATE_FOCUSED, FALSE);
        focused = snapshot->focused;
        if (Entry* now = entry(focused)) atk_object_notify_state_change(now->object, ATK_STATE_FOCUSED, TRUE);
    }
}

void Bridge::announce(const std::string& message) {
    Entry* window = entry(kWindowId);
    // An announcement has nowhere to hang without a window and is dropped.
    if (!window) return;
    // A live region of its own for each announcement, the last one kept.
    if (Entry* old = entry(kAnnouncementId)) {
        const guint index = guint(window->children.size());
        // Taken out before the erase, which ends the entry. The entry goes before the signal so
        // that a listener counting the window's children no longer finds it.
        AtkObject* object = old->object;
        entries.erase(kAnnouncementId);
        g_signal_emit_by_name(window->object, "children-changed::remove", index, object);
        atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
        g_object_unref(object);
    }
    Entry e;
    e.object = make(kAnnouncementId, 0);
    e.parent = kWindowId;
    e.node.id = kAnnouncementId;
    e.node.role = AccessibleRole::label;
    e.node.name = message;
    e.node.states = AccessibleState::visible | AccessibleState::showing | AccessibleState::enabled;
    AtkObject* object = e.object;
    // In the map before the signal goes out, so the object can answer for its states and parent as
    // soon as it is heard of. With no interfaces beyond the component, it is read by its name
    // alone.
    entries.emplace(kAnnouncementId, std::move(e));
    atk_object_set_role(object, ATK_ROLE_NOTIFICATION);
    atk_object_set_name(object, message.c_str());
    atk_object_set_parent(object, window->object);
    g_signal_emit_by_name(window->object, "children-changed::add", guint(window->children.size()), object);
    // A notification that shows is what a reader speaks (Orca does, of any toolkit's).
    atk_object_notify_state_change(object, ATK_STATE_SHOWING, TRUE);
}

void Bridge::activate(bool on) {
    // A repeat of the same state sends nothing. The new state is kept even when there is no
    // window, and refStateSet gives it later.
    if (active == on) return;
    active = on;
    Entry* window = entry(kWindowId);
    if (!window) return;
    atk_object_notify_state_change(window->object, ATK_STATE_ACTIVE, on);
    g_signal_emit_by_name(window->object, on ? "activate" : "deactivate");
}

// ---- the program's side ------------------------------------------------------------------

namespace {

// Runs `work` on the bridge thread.
void onBridge(Bridge& im, std::function<void()> work) {
    // The work is copied to the heap because it outlives this call when made from another thread;
    // GLib deletes it through the last function once it has run. Jobs from one thread run in the
    // order they were posted.
    auto* job = new std::function<void()>(std::move(work));
    g_main_context_invoke_full(
        im.context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        job, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

Bridge* start(const BridgeHost* host, const std::string& appName) {
    if (gBridge) return nullptr;
    auto* bridge = new Bridge;
    Bridge& im = *bridge;
    // The table of callbacks is copied, but the context pointer in it is not followed, so what it
    // points to has to live until stop returns.
    im.host = *host;
    im.appName = appName;
    gBridge = bridge;
    // ATK and atk-bridge take the process's default main context: theirs alone.
    im.context = g_main_context_ref(g_main_context_default());
    im.glibLoop = g_main_loop_new(im.context, FALSE);
    // Lives on this stack and is used by the new thread through a reference, which holds because
    // start does not return before it is set.
    std::promise<void> ready;
    auto started = ready.get_future();
    im.thread = std::thread([&im, &ready] {
        // Taken before anyone else can post. g_main_context_invoke_full runs the work in the
        // calling thread when that thread can acquire its own default context, so an unowned
        // context would let onBridge run jobs on the window's thread.
        g_main_context_acquire(im.context);
        installToolkit();
        // The root has to exist before atk-bridge starts, which asks for it to register the app.
        gApp = im.make(kAppId, 0);
        atk_object_set_role(gApp, ATK_ROLE_APPLICATION);
        atk_object_set_name(gApp, im.appName.c_str());
        // The window is there before the bridge registers the app.
        Entry window;
        window.object = im.make(kWindowId, withWindow);
        window.interfaces = withWindow;
        window.node.id = kWindowId;
        window.node.role = AccessibleRole::window;
        window.node.name = im.appName;
        window.parent = kAppId;
        atk_object_set_role(window.object, ATK_ROLE_FRAME);
        atk_object_set_name(window.object, im.appName.c_str());
        atk_object_set_parent(window.object, gApp);
        im.entries.emplace(kWindowId, std::move(window));
        // atk-bridge answers 0 when it succeeds. On failure the thread and its loop run on all the
        // same, and only this flag tells.
        im.registered = atk_bridge_adaptor_init(nullptr, nullptr) == 0;
        ready.set_value();
        g_main_loop_run(im.glibLoop);
        // Everything ATK is undone on the thread that made it, and atk-bridge first, while the
        // objects it knows still exist.
        atk_bridge_adaptor_cleanup();
        for (auto& [id, e] : im.entries) g_object_unref(e.object);
        im.entries.clear();
        g_object_unref(gApp);
        gApp = nullptr;
        g_main_context_release(im.context);
    });
    started.wait();
    return bridge;
}

void stop(Bridge* bridge) {
    g_main_loop_quit(bridge->glibLoop);
    // Waits for the thread's own clean-up, which still uses the bridge and gBridge, so both are
    // let go only afterwards.
    bridge->thread.join();
    g_main_loop_unref(bridge->glibLoop);
    g_main_context_unref(bridge->context);
    gBridge = nullptr;
    delete bridge;
}

bool registered(const Bridge* bridge) { return bridge->registered; }

// Returns at once. The job shares ownership of the snapshot, which therefore lives until the
// bridge thread is done with it, whatever the program hands over next.
void apply(Bridge* bridge, std::shared_ptr<const ui::AccessibilitySnapshot> snapshot, WindowPlace place) {
    onBridge(*bridge, [bridge, snapshot = std::move(snapshot), place] { bridge->apply(snapshot, place); });
}

void announce(Bridge* bridge, std::string message) {
    onBridge(*bridge, [bridge, message = std::move(message)] { bridge->announce(message); });
}

void activate(Bridge* bridge, bool active) {
    onBridge(*bridge, [bridge, active] { bridge->activate(active); });
}

bool listensToKeys(const Bridge* bridge) { return bridge->keyListenerCount.load() > 0; }

bool snoopKey(Bridge* bridge, const AccessibilityBridge::KeyEvent& key, std::chrono::milliseconds wait) {
    // The listeners run on the bridge thread, where atk-bridge's connection
    // is: its listener asks the bus's clients (and answers their questions
    // meanwhile), so the window waits, but not for ever.
    auto taken = std::make_shared<std::promise<bool>>();
    // The promise is shared with the job because the wait may end first: the job then still sets
    // its answer, which nobody reads, on a promise that exists.
    auto answer = taken->get_future();
    // The key is copied into the job for the same reason, and the event's string points into that
    // copy. It is good only while the listeners run.
    onBridge(*bridge, [bridge, taken, key] {
        AtkKeyEventStruct event{};
        event.type = key.pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
        event.state = key.modifiers;
        event.keyval = key.keysym;
        event.string = const_cast<gchar*>(key.text.c_str());
        event.length = gint(key.text.size());
        event.keycode = guint16(key.keycode);
        event.timestamp = key.time;
        // All listeners hear the key, even after one has taken it.
        bool consumed = false;
        // A copy: a listener may remove itself.
        const auto listeners = bridge->keyListeners;
        for (const auto& [id, listener] : listeners)
            if (listener.first(&event, listener.second)) consumed = true;
        taken->set_value(consumed);
    });
    // No answer in time counts as not taken, so the window handles the key itself.
    if (answer.wait_for(wait) != std::future_status::ready) return false;
    return answer.get();
}

bool settle(Bridge* bridge, std::chrono::milliseconds timeout) {
    // Work posted from one thread runs in turn: this after every snapshot
    // before it, and then after what atk-bridge left for an idle turn (its
    // cache takes new children there).
    auto done = new std::promise<void>();
    // The promise belongs to the idle source, which deletes it after running, so a wait that times
    // out leaves nothing dangling. The future stays usable because it shares the state with the
    // promise.
    auto told = done->get_future();
    GMainContext* context = bridge->context;
    onBridge(*bridge, [done, context] {
        GSource* idle = g_idle_source_new();
        // Below GLib's usual idle priority, so idle work already waiting at that priority runs
        // before this one.
        g_source_set_priority(idle, G_PRIORITY_LOW);
        g_source_set_callback(
            idle,
            [](gpointer data) -> gboolean {
                static_cast<std::promise<void>*>(data)->set_value();
                return G_SOURCE_REMOVE;
            },
            done, [](gpointer data) { delete static_cast<std::promise<void>*>(data); });
        g_source_attach(idle, context);
        // Attaching gave the context its own reference; this drops ours.
        g_source_unref(idle);
    });
    return told.wait_for(timeout) == std::future_status::ready;
}

const detail::AtkBridge table{
    .layout = detail::AtkBridge::currentLayout,
    .start = &start,
    .stop = &stop,
    .registered = &registered,
    .apply = &apply,
    .announce = &announce,
    .activate = &activate,
    .listensToKeys = &listensToKeys,
    .snoopKey = &snoopKey,
    .settle = &settle,
};

} // namespace

} // namespace tundo::platform::accessibility

// C linkage keeps the name unmangled and the visibility exports it, so that it can be looked up as
// atkBridgeEntry spells it; the two have to match. The table is static, so the pointer is good
// while the module stays loaded.
extern "C" __attribute__((visibility("default"))) const tundo::platform::accessibility::detail::AtkBridge* tundo_atk_bridge() {
    return &tundo::platform::accessibility::table;
}
