// The driver's queries (withKey, withText, ...) and what an element found by
// one tells of its view.

#include "Platform/UI/Testing/DriverSupport.h"

#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/Kinds/Images.h"
#include "Platform/UI/Kinds/Picker.h"
#include "Platform/UI/Kinds/Text.h"
#include "Platform/UI/Kinds/TextField.h"
#include "Platform/UI/Kinds/Toggle.h"

#include <sstream>

namespace tundo::platform::ui::testing {

using namespace detail;

namespace {

bool hiddenFromAccessibility(const Record& r) {
    // Hiding is inherited: a true on the record or any ancestor is enough, and a false further in
    // does not undo it.
    for (const Record* x = &r; x; x = x->parent)
        if (auto* h = x->modData<bool>(ModKind::accessibilityHidden); h && *h) return true;
    return false;
}


// Accessibility elements: controls, views that declare themselves one, and
// texts and images that are not inside an element.
bool declaresElement(const Record& r) {
    if (isControlKind(r.kind())) return true;
    if (r.hasMod(ModKind::accessibilityElement) || r.hasMod(ModKind::accessibilityLabel)) return true;
    return false;
}
// A view that declares itself an element swallows the texts and images inside it: a text in a
// button is no element, but the button is. Views that are neither controls, nor declared, nor
// texts or images are never one.
bool isAccessibilityElement(const Record& r) {
    bool leaf = r.kind() == NodeKind::text || r.kind() == NodeKind::image;
    if (!declaresElement(r) && !leaf) return false;
    for (const Record* p = r.parent; p; p = p->parent) {
        // The search stops at a sheet or screen, so an element that presents one does not swallow
        // what is shown there.
        if (p->role == Role::sheet || p->role == Role::screen) break;
        if (declaresElement(*p)) {
            // Only the contain behaviour lets inner elements stand on their own, and then the
            // ancestors further out are still checked. An ancestor with just a label has no
            // behaviour here and swallows them.
            auto* b = p->modData<AccessibilityChildBehavior>(ModKind::accessibilityElement);
            if (b && *b == AccessibilityChildBehavior::contain) continue;
            return false;
        }
    }
    return true;
}

std::vector<std::string> ownTextKeys(const Record& r) {
    std::vector<std::string> keys;
    if (auto textKeys = kindOf(r.kind()).textKeys) textKeys(r, keys);
    return keys;
}

} // namespace

bool hasTextKey(const Record& r, const std::string& key) {
    for (const std::string& own : ownTextKeys(r))
        if (own == key) return true;
    // A localised accessibility label counts as well, so an icon without text can be found by key.
    // Children are not searched.
    if (auto* l = r.modData<TextValue>(ModKind::accessibilityLabel); l && l->localized && l->localized->key == key) return true;
    return false;
}

namespace {

// Depth first, with the record's own keys before those of its content children, so a button yields
// the key of the first text in it. Accessibility labels are not consulted, unlike in hasTextKey.
std::optional<std::string> firstKey(const Record& r) {
    if (auto keys = ownTextKeys(r); !keys.empty()) return keys.front();
    for (auto& c : r.children)
        if (c->role == Role::content)
            if (auto k = firstKey(*c)) return k;
    return std::nullopt;
}

} // namespace

// ---- queries ---------------------------------------------------------------------------

Query::Query(std::string description, Predicate predicate) {
    descriptions_.push_back(std::move(description));
    predicates_.push_back(std::move(predicate));
}

Query Query::operator&&(const Query& other) const {
    // The result demands everything both sides demand, containers included, and is limited to the
    // top layer if either side is. There is room for one index only, and the right side's wins:
    // nth(0) && nth(2) keeps 2.
    Query q = *this;
    q.descriptions_.insert(q.descriptions_.end(), other.descriptions_.begin(), other.descriptions_.end());
    q.predicates_.insert(q.predicates_.end(), other.predicates_.begin(), other.predicates_.end());
    q.containers_.insert(q.containers_.end(), other.containers_.begin(), other.containers_.end());
    q.topLayer_ = q.topLayer_ || other.topLayer_;
    if (other.index_) q.index_ = other.index_;
    return q;
}

Query Query::operator||(const Query& other) const {
    Query a = *this, b = other;
    // Both sides become one predicate run through matches(), which reads neither index nor top
    // layer. Those belong on the combined query, as chooseMenuItem does with inTopLayer().
    return Query("(" + a.describe() + " or " + b.describe() + ")", [a, b](const Record& r) { return a.matches(r) || b.matches(r); });
}

Query Query::inside(const Query& container) const {
    Query q = *this;
    // Containers add up: each must match some ancestor, but they need not be nested in a given
    // order.
    q.containers_.push_back(container);
    return q;
}

Query Query::inTopLayer() const {
    Query q = *this;
    q.topLayer_ = true;
    return q;
}

Query Query::nth(int index) const {
    Query q = *this;
    q.index_ = index;
    return q;
}

bool Query::matches(const Record& r) const {
    // Tests one record alone: all predicates must hold. The index and the top layer are not looked
    // at, since an index has a meaning only among several matches.
    for (auto& p : predicates_)
        if (!p(r)) return false;
    for (auto& c : containers_) {
        bool found = false;
        // The search starts at the parent, so a record is not inside itself, and ancestors that
        // are not displayed do not count.
        for (const Record* a = r.parent; a && !found; a = a->parent)
            if (a->displayed && c.matches(*a)) found = true;
        if (!found) return false;
    }
    return true;
}

std::string Query::describe() const {
    std::string s;
    for (auto& d : descriptions_) s += (s.empty() ? "" : " and ") + d;
    // pullToRefresh, isRefreshing and scrollToEnd compare with this very word to tell whether a
    // particular view was asked for, so it must stay the same there, here and in anything().
    if (s.empty()) s = "anything";
    for (auto& c : containers_) s += " inside (" + c.describe() + ")";
    if (topLayer_) s += " in the top layer";
    if (index_) s += " #" + std::to_string(*index_);
    return s;
}

Query withKey(const std::string& key) {
    return Query("key \"" + key + "\"", [key](const Record& r) { return hasTextKey(r, key); });
}
Query withText(const std::string& text) {
    return Query("text \"" + text + "\"", [text](const Record& r) { return r.kind() == NodeKind::text && r.resolvedText == text; });
}
Query containingText(const std::string& fragment) {
    return Query("text containing \"" + fragment + "\"", [fragment](const Record& r) {
        // An empty fragment matches every text, because find returns 0 for it.
        return r.kind() == NodeKind::text && r.resolvedText.find(fragment) != std::string::npos;
    });
}
Query withLabel(const std::string& label) {
    return Query("accessibility label \"" + label + "\"", [label](const Record& r) {
        // Requiring an element keeps the text inside a labelled button from matching beside the
        // button itself.
        return isAccessibilityElement(r) && !hiddenFromAccessibility(r) && accessibilityLabelOf(r) == label;
    });
}
Query withIdentifier(const std::string& identifier) {
    return Query("identifier \"" + identifier + "\"", [identifier](const Record& r) {
        auto* id = r.modData<std::string>(ModKind::accessibilityIdentifier);
        return id && *id == identifier;
    });
}
Query withSystemImage(const std::string& name) {
    return Query("system image \"" + name + "\"", [name](const Record& r) {
        // The kind is tested first because ImageData belongs to image records only.
        return r.kind() == NodeKind::image && r.data<ImageData>().source == ImageData::Source::system && r.data<ImageData>().name == name;
    });
}
Query ofKind(ViewKind kind) {
    return Query(std::string("kind ") + kindName(kind), [kind](const Record& r) { return r.kind() == kind; });
}
Query anything() { return Query("anything", [](const Record&) { return true; }); }

// ---- elements ----------------------------------------------------------------------------

Record& Element::record() const {
    // An element keeps a serial, not a pointer, and looks its record up at each read. It may
    // therefore outlive its view, and reading it then throws.
    Record* r = driver_->impl().record(serial_);
    if (!r) throw UITestError("the element is no longer on screen");
    return *r;
}

// The lookup comes first so that a view that is gone gives false instead of the error record()
// throws.
bool Element::exists() const { return driver_->impl().record(serial_) != nullptr && record().displayed; }
ViewKind Element::kind() const { return record().kind(); }
std::string Element::text() const { return shownText(record()); }
std::optional<std::string> Element::key() const { return firstKey(record()); }
std::string Element::label() const {
    std::string l = accessibilityLabelOf(record());
    return l;
}
std::optional<std::string> Element::identifier() const {
    auto* id = record().modData<std::string>(ModKind::accessibilityIdentifier);
    return id ? std::optional(*id) : std::nullopt;
}
std::optional<std::string> Element::systemImageName() const {
    Record& r = record();
    if (r.kind() == NodeKind::image) return r.data<ImageData>().name;
    // For other views the first image among the content is taken, skipping hidden ones. An image
    // asked directly gives its name even while hidden.
    std::function<std::optional<std::string>(const Record&)> find = [&](const Record& x) -> std::optional<std::string> {
        if (x.kind() == NodeKind::image && x.displayed && !x.hiddenByModifier) return x.data<ImageData>().name;
        for (auto& c : x.children)
            if (c->role == Role::content)
                if (auto n = find(*c)) return n;
        return std::nullopt;
    };
    return find(r);
}
bool Element::isEnabled() const { return driver_->impl().isEnabled(&record()); }
bool Element::isHidden() const { return record().hiddenByModifier || record().opacity <= 0; }
bool Element::isVisible() const {
    Record& r = record();
    if (!r.displayed || !r.laidOut || isHidden()) return false;
    Rect vis = r.frame.intersection(r.visibleClip);
    // The second half is for views without area: a frame of width 100 and height 0 has an empty
    // intersection everywhere, so it counts as visible when its origin lies inside the clip.
    return !vis.isEmpty() || (r.frame.isEmpty() && r.visibleClip.contains(r.frame.origin()));
}
bool Element::isFocused() const { return driver_->impl().focusedField == serial_; }
bool Element::isSelected() const {
    Record& r = record();
    if (auto* t = r.modData<AccessibilityTraits>(ModKind::accessibilityTraits); t && (unsigned(*t) & unsigned(AccessibilityTraits::isSelected)))
        return true;
    // An option carries no selected state of its own; the picker that is its direct parent
    // compares the option's tag with its selection.
    if (r.parent && r.parent->kind() == NodeKind::picker && r.slot != "l")
        if (const std::any* tag = pickerTag(r)) return r.parent->data<PickerData>().access.isSelected(*tag);
    return false;
}
AccessibilityTraits Element::accessibilityTraits() const {
    // Traits from several modifiers add up, each contributing its bits.
    unsigned traits = 0;
    for (const Mod* m : record().mods)
        if (m->kind == ModKind::accessibilityTraits) traits |= unsigned(m->as<AccessibilityTraits>());
    return AccessibilityTraits(traits);
}
Rect Element::frame() const { return record().frame; }
Rect Element::contentFrame() const { return record().contentFrame; }
bool Element::isOn() const {
    Record* r = driver_->controlOf(&record(), NodeKind::toggle, "a toggle");
    return r->data<ToggleData>().isOn.get();
}
std::string Element::value() const {
    Record& r = record();
    // The kind's own test value comes first, then its number, then the shown text. The stream
    // writes numbers with six significant digits: 0.5 stays "0.5", but 1234567 becomes
    // "1.23457e+06".
    const KindEntries& kind = kindOf(r.kind());
    if (kind.testValue) return kind.testValue(r);
    if (kind.numericValue) {
        std::ostringstream s;
        s << numericValue();
        return s.str();
    }
    return shownText(r);
}
double Element::numericValue() const {
    Record& r = record();
    // A kind without numbers and a record that has none at the moment end in the same error.
    if (auto number = kindOf(r.kind()).numericValue)
        if (auto value = number(r)) return *value;
    throw UITestError("the element has no numeric value: " + describe());
}
std::optional<std::chrono::system_clock::time_point> Element::date() const {
    Record* r = driver_->controlOf(&record(), NodeKind::datePicker, "a date picker");
    return r->data<DatePickerData>().selection.get();
}
Font Element::font() const { return record().env->resolvedFont(); }
ShapeStyle Element::foregroundStyle() const { return record().env->foreground; }
bool Element::isStruckThrough() const { return record().env->strikethrough; }
std::optional<Color> Element::strikethroughColor() const { return record().env->strikethroughColor; }
std::vector<TextRunInfo> Element::textRuns() const {
    auto& r = record();
    if (r.kind() != NodeKind::text) driver_->fail("textRuns: not a text: " + describe());
    std::vector<TextRunInfo> out;
    for (const TextRun& run : r.data<TextData>().runs) {
        std::vector<const Mod*> chain;
        for (const ModLink* l = run.mods.get(); l; l = l->inner.get()) chain.push_back(&l->mod);
        // Each run starts from a fresh copy of the text's environment, so its settings reach
        // neither the next run nor the text itself.
        Env env = *r.env;
        // Outermost first, so that the run's innermost settings win.
        for (const Mod* m : chain)
            if (m->kind == ModKind::environment) m->as<EnvEdit>()(env);
        out.push_back({run.text.resolve(), run.text.key(), env.resolvedFont(), env.foreground});
    }
    return out;
}
bool Element::isSecure() const { return driver_->controlOf(&record(), NodeKind::textField, "a text field")->data<TextFieldData>().secure; }
KeyboardType Element::keyboardType() const { return record().env->keyboardType; }
TextContentType Element::textContentType() const { return record().env->contentType; }
SubmitLabel Element::submitLabel() const { return record().env->submitLabel; }
TextInputAutocapitalization Element::autocapitalization() const { return record().env->autocapitalization; }
bool Element::autocorrectionDisabled() const { return record().env->autocorrectionDisabled; }

std::string Element::describe() const {
    // Looks the record up directly, because record() would throw and this text is used in error
    // messages.
    Record* r = driver_->impl().record(serial_);
    if (!r) return "(gone)";
    auto testName = kindOf(r->kind()).testName;
    std::string s = testName ? testName(*r) : kindName(r->kind());
    std::string t = shownText(*r);
    if (!t.empty()) s += " \"" + t + "\"";
    return s + " " + ui::describe(r->frame);
}

} // namespace tundo::platform::ui::testing
