#include "Platform/UI/Testing/ScreenDriver.h"

#include "Platform/UI/HostInput.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/Kinds/Buttons.h"
#include "Platform/UI/Kinds/Component.h"
#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/Kinds/Images.h"
#include "Platform/UI/Kinds/PhotosPicker.h"
#include "Platform/UI/Kinds/Picker.h"
#include "Platform/UI/Kinds/Slider.h"
#include "Platform/UI/Kinds/Stepper.h"
#include "Platform/UI/Kinds/Text.h"
#include "Platform/UI/Kinds/TextField.h"
#include "Platform/UI/Kinds/Toggle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tundo::platform::ui::testing {

using namespace detail;

namespace {

// Set while a look-up wants every match (findAll, count).
thread_local bool gLookingForAll = false;
struct LookingForAll {
    LookingForAll() { gLookingForAll = true; }
    ~LookingForAll() { gLookingForAll = false; }
};

void buildEveryRow(ScreenDriver& ui) {
    HostAccess::impl(ui.host()).buildAllRows = true;
    ui.host().invalidate();
    ui.settle();
}

VirtualMainLoop* virtualLoop() { return dynamic_cast<VirtualMainLoop*>(&mainLoop()); }

RealMainLoop* realLoop() {
    auto* loop = dynamic_cast<RealMainLoop*>(&mainLoop());
    if (!loop && !virtualLoop()) throw UITestError("ScreenDriver needs a VirtualRuntime or a RealRuntime in scope");
    return loop;
}

bool hiddenFromAccessibility(const Record& r) {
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
bool isAccessibilityElement(const Record& r) {
    bool leaf = r.kind() == NodeKind::text || r.kind() == NodeKind::image;
    if (!declaresElement(r) && !leaf) return false;
    for (const Record* p = r.parent; p; p = p->parent) {
        if (p->role == Role::sheet || p->role == Role::screen) break;
        if (declaresElement(*p)) {
            auto* b = p->modData<AccessibilityChildBehavior>(ModKind::accessibilityElement);
            if (b && *b == AccessibilityChildBehavior::contain) continue;
            return false;
        }
    }
    return true;
}

bool hasTextKey(const Record& r, const std::string& key) {
    if (r.kind() == NodeKind::text)
        for (auto& run : r.data<TextData>().runs)
            if (run.text.localized && run.text.localized->key == key) return true;
    if (r.kind() == NodeKind::textField && r.data<TextFieldData>().placeholder.key == key) return true;
    if (auto* l = r.modData<TextValue>(ModKind::accessibilityLabel); l && l->localized && l->localized->key == key) return true;
    return false;
}

std::optional<std::string> firstKey(const Record& r) {
    if (r.kind() == NodeKind::text)
        for (auto& run : r.data<TextData>().runs)
            if (run.text.localized) return run.text.localized->key;
    if (r.kind() == NodeKind::textField) return r.data<TextFieldData>().placeholder.key;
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
    return Query("(" + a.describe() + " or " + b.describe() + ")", [a, b](const Record& r) { return a.matches(r) || b.matches(r); });
}

Query Query::inside(const Query& container) const {
    Query q = *this;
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
    for (auto& p : predicates_)
        if (!p(r)) return false;
    for (auto& c : containers_) {
        bool found = false;
        for (const Record* a = r.parent; a && !found; a = a->parent)
            if (a->displayed && c.matches(*a)) found = true;
        if (!found) return false;
    }
    return true;
}

std::string Query::describe() const {
    std::string s;
    for (auto& d : descriptions_) s += (s.empty() ? "" : " and ") + d;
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
        return r.kind() == NodeKind::text && r.resolvedText.find(fragment) != std::string::npos;
    });
}
Query withLabel(const std::string& label) {
    return Query("accessibility label \"" + label + "\"", [label](const Record& r) {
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
        return r.kind() == NodeKind::image && r.data<ImageData>().source == ImageData::Source::system && r.data<ImageData>().name == name;
    });
}
Query ofKind(ViewKind kind) {
    return Query(std::string("kind ") + kindName(kind), [kind](const Record& r) { return r.kind() == kind; });
}
Query anything() { return Query("anything", [](const Record&) { return true; }); }

// ---- elements ----------------------------------------------------------------------------

Record& Element::record() const {
    Record* r = driver_->impl().record(serial_);
    if (!r) throw UITestError("the element is no longer on screen");
    return *r;
}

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
    return !vis.isEmpty() || (r.frame.isEmpty() && r.visibleClip.contains(r.frame.origin()));
}
bool Element::isFocused() const { return driver_->impl().focusedField == serial_; }
bool Element::isSelected() const {
    Record& r = record();
    if (auto* t = r.modData<AccessibilityTraits>(ModKind::accessibilityTraits); t && (unsigned(*t) & unsigned(AccessibilityTraits::isSelected)))
        return true;
    if (r.parent && r.parent->kind() == NodeKind::picker && r.slot != "l")
        if (const std::any* tag = pickerTag(r)) return r.parent->data<PickerData>().access.isSelected(*tag);
    return false;
}
AccessibilityTraits Element::accessibilityTraits() const {
    unsigned traits = 0;
    for (const Mod* m : record().mods)
        if (m->kind == ModKind::accessibilityTraits) traits |= unsigned(std::any_cast<AccessibilityTraits>(m->data));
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
    switch (r.kind()) {
    case NodeKind::textField: return r.data<TextFieldData>().text.get();
    case NodeKind::picker: return pickerSelectionText(r);
    case NodeKind::toggle: return r.data<ToggleData>().isOn.get() ? "1" : "0";
    case NodeKind::stepper:
    case NodeKind::slider: {
        std::ostringstream s;
        s << numericValue();
        return s.str();
    }
    default: return shownText(r);
    }
}
double Element::numericValue() const {
    Record& r = record();
    if (r.kind() == NodeKind::slider) return r.data<SliderData>().value.get();
    if (r.kind() == NodeKind::stepper && r.data<StepperData>().value) return r.data<StepperData>().value();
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
        Env env = *r.env;
        // Outermost first, so that the run's innermost settings win.
        for (const Mod* m : chain)
            if (m->kind == ModKind::environment) std::any_cast<const EnvEdit&>(m->data)(env);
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
    Record* r = driver_->impl().record(serial_);
    if (!r) return "(gone)";
    std::string s = r->kind() == NodeKind::component ? std::string("Component ") + r->data<ComponentData>().name : kindName(r->kind());
    std::string t = shownText(*r);
    if (!t.empty()) s += " \"" + t + "\"";
    return s + " " + ui::describe(r->frame);
}

// ---- the driver ----------------------------------------------------------------------------

ScreenDriver::ScreenDriver(View root, Size viewport)
    : virtual_(virtualLoop()), real_(realLoop()), host_(std::move(root), viewport) {
    // Changes show at once unless a test turns animations on.
    impl().animator.setEnabled(false);
    auto log = announcements_;
    announcementSubscription_ = accessibilityAnnouncements().connect([log](const std::string& m) { log->push_back(m); });
}

ScreenDriver::~ScreenDriver() {
    // Let the tasks cancelled with the screen wind down, so none is left
    // suspended when the test's runtime goes.
    try {
        impl().teardown();
        host_.setRoot(View());
        runLoop();
    } catch (...) {
    }
}

ViewHost::Impl& ScreenDriver::impl() { return HostAccess::impl(host_); }

VirtualMainLoop& ScreenDriver::loop() {
    if (!virtual_) throw UITestError("this driver runs on real time: it has no virtual loop");
    return *virtual_;
}

void ScreenDriver::runLoop() {
    if (virtual_) virtual_->runUntilIdle();
    else real_->runDue();
}

void ScreenDriver::setViewport(Size size) {
    host_.setViewport(size);
    settle();
}
void ScreenDriver::resizeWindow(Size size) {
    host_.environment<HorizontalSizeClassKey>(horizontalSizeClassForWidth(size.width));
    setViewport(size);
}
void ScreenDriver::setScenePhase(ScenePhase phase) {
    host_.environment<ScenePhaseKey>(phase);
    settle();
}
void ScreenDriver::setHorizontalSizeClass(std::optional<UserInterfaceSizeClass> sizeClass) {
    host_.environment<HorizontalSizeClassKey>(sizeClass);
    settle();
}

void ScreenDriver::ensureShown() {
    if (shown_) return;
    shown_ = true;
    host_.render();
    settle();
}

void ScreenDriver::settle() {
    if (!shown_) {
        ensureShown();
        return;
    }
    for (int i = 0; i < 1000; ++i) {
        runLoop();
        if (!host_.needsRender()) return;
        host_.render();
    }
    throw UITestError("the screen keeps changing while rendering (state written in body()?)");
}

void ScreenDriver::setAnimationsEnabled(bool enabled) {
    host_.setAnimationsEnabled(enabled);
    settle();
}

void ScreenDriver::finishAnimations() {
    host_.finishAnimations();
    settle();
}

void ScreenDriver::advance(std::chrono::nanoseconds delay) {
    ensureShown();
    loop().advance(delay);
    settle();
}

void ScreenDriver::driveUntil(const std::function<bool()>& done) {
    if (real_) {
        waitUntil(done, std::chrono::seconds(10), "the refresh to end");
        return;
    }
    settle();
    for (int i = 0; i < 100000 && !done(); ++i) {
        if (!virtual_->advanceToNextTimer()) break;
        settle();
    }
    if (!done()) fail("waited for the refresh to end, but nothing is left to run");
}

std::chrono::milliseconds realTimeLimit(std::chrono::milliseconds limit) {
    static const double scale = [] {
        const char* text = std::getenv("TUNDO_TEST_WAIT_SCALE");
        const double value = text ? std::atof(text) : 1;
        return std::clamp(value, 1.0, 20.0);
    }();
    return std::chrono::milliseconds(std::llround(double(limit.count()) * scale));
}

void ScreenDriver::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                             const std::string& what) {
    settle();
    if (virtual_) {
        const auto deadline = virtual_->now() + timeout;
        while (!condition()) {
            if (!virtual_->advanceToNextTimer() || virtual_->now() > deadline) break;
            settle();
        }
        if (!condition()) fail("waited " + std::to_string(timeout.count()) + " ms of virtual time for " + what);
        return;
    }
    timeout = realTimeLimit(timeout);
    const auto deadline = real_->now() + timeout;
    while (!condition()) {
        if (real_->now() >= deadline) fail("waited " + std::to_string(timeout.count()) + " ms for " + what);
        // Wakes for new work and at least every 10 ms.
        real_->runUntil([this] { return host_.needsRender(); },
                        std::min<MainLoop::Duration>(deadline - real_->now(), std::chrono::milliseconds(10)));
        settle();
    }
}

void ScreenDriver::waitUntilShown(const Query& query, std::chrono::milliseconds timeout) {
    waitUntil([&] { return !matches(query).empty(); }, timeout, query.describe() + " to show");
}

void ScreenDriver::waitUntilIdle(std::chrono::milliseconds timeout) {
    if (virtual_) {
        settle();
        return;
    }
    // Idle twice in a row, a loop turn apart: an answer that just arrived may
    // still be posting its continuation.
    int quiet = 0;
    waitUntil(
        [&] {
            const auto next = real_->runDue();
            const bool idle = !(busy_ && busy_()) && !host_.needsRender() && (!next || *next > real_->now());
            quiet = idle ? quiet + 1 : 0;
            return quiet >= 2;
        },
        timeout, "the app to be idle");
}

void ScreenDriver::fail(const std::string& message) { throw UITestError(message + "\n" + host_.dump()); }

std::vector<Record*> ScreenDriver::matches(const Query& query) {
    ensureShown();
    auto& im = impl();
    std::vector<Record*> out;
    auto collect = [&] {
        out.clear();
        Layer* top = im.topLayer();
        std::function<void(Record&)> walk = [&](Record& r) {
            if (!r.displayed) return;
            bool inScope = !query.topLayerOnly() || r.layer == top;
            if (inScope && !r.hiddenByModifier && query.matches(r)) out.push_back(&r);
            for (auto& c : r.children) walk(*c);
        };
        if (im.root) walk(*im.root);
    };
    collect();
    // Lazy stacks build only the rows near what is in view; a look-up that
    // may concern the others (nothing found, all of them, the n-th) builds
    // every row from then on, as a user scrolling through would see them.
    if (im.hasUnbuiltRows && !im.buildAllRows && (out.empty() || query.index() || gLookingForAll)) {
        buildEveryRow(*this);
        collect();
    }
    // Draw order: root content first, then each presented layer.
    std::stable_sort(out.begin(), out.end(), [&](Record* a, Record* b) {
        auto index = [&](Record* r) {
            for (std::size_t i = 0; i < im.layers.size(); ++i)
                if (im.layers[i].get() == r->layer) return i;
            return std::size_t(0);
        };
        return index(a) < index(b);
    });
    if (query.index()) {
        if (*query.index() < 0 || std::size_t(*query.index()) >= out.size()) return {};
        return {out[std::size_t(*query.index())]};
    }
    return out;
}

Record* ScreenDriver::resolve(const Query& query) {
    auto found = matches(query);
    if (found.empty()) fail("nothing matches " + query.describe());
    if (found.size() > 1) {
        std::string list;
        for (Record* r : found) list += "\n  " + Element(this, r->serial).describe();
        fail(std::to_string(found.size()) + " views match " + query.describe() + ":" + list);
    }
    return found.front();
}

Element ScreenDriver::find(const Query& query) { return Element(this, resolve(query)->serial); }

std::vector<Element> ScreenDriver::findAll(const Query& query) {
    std::vector<Element> out;
    LookingForAll all;
    for (Record* r : matches(query)) out.emplace_back(this, r->serial);
    return out;
}

bool ScreenDriver::exists(const Query& query) { return !matches(query).empty(); }
std::size_t ScreenDriver::count(const Query& query) {
    LookingForAll all;
    return matches(query).size();
}

Record* ScreenDriver::controlOf(Record* r, ViewKind kind, const char* what) {
    for (Record* x = r; x; x = x->parent)
        if (x->kind() == kind) return x;
    // A label inside the control, or a wrapper around it.
    std::function<Record*(Record*)> down = [&](Record* x) -> Record* {
        if (x->kind() == kind) return x;
        for (auto& c : x->children)
            if (c->role == Role::content)
                if (Record* f = down(c.get())) return f;
        return nullptr;
    };
    if (Record* f = down(r)) return f;
    fail(std::string("expected ") + what + ", found " + Element(this, r->serial).describe());
}

Point ScreenDriver::visibleCenter(Record* r) {
    Rect vis = r->frame.intersection(r->visibleClip);
    if (vis.isEmpty()) fail(Element(this, r->serial).describe() + " is not in view; scroll to it first");
    return vis.center();
}

// ---- gestures ------------------------------------------------------------------------------

bool ScreenDriver::tap(const Query& query) {
    Record* r = resolve(query);
    auto& im = impl();
    if (r->layer != im.topLayer()) fail(Element(this, r->serial).describe() + " is covered by a presented layer");
    return tapAt(visibleCenter(r));
}

bool ScreenDriver::tapAt(Point point) {
    ensureShown();
    bool acted = false;
    try {
        acted = HostInput(host_).tapAt(point);
    } catch (const InputError& e) {
        fail(e.what());
    }
    settle();
    return acted;
}

void ScreenDriver::activate(Record* target, Point point) {
    try {
        HostInput(host_).activate(*target, point);
    } catch (const InputError& e) {
        fail(e.what());
    }
}

bool ScreenDriver::longPress(const Query& query, double seconds) {
    Record* r = resolve(query);
    Point p = visibleCenter(r);
    if (!HostInput(host_).longPressAt(p, seconds)) return false;
    settle();
    return true;
}

bool ScreenDriver::drag(const Query& query, Size translation) {
    Record* r = resolve(query);
    Point start = visibleCenter(r);
    DragSession session(host_, start);
    if (!session.hasTarget()) return false;
    Point end{start.x + translation.width, start.y + translation.height};
    session.moveTo(end);
    bool acted = session.end(end);
    settle();
    return acted;
}

// ---- text ----------------------------------------------------------------------------------

bool ScreenDriver::focus(const Query& field) {
    Record* r = controlOf(resolve(field), NodeKind::textField, "a text field");
    if (!impl().isEnabled(r)) return false;
    impl().focus(r);
    settle();
    return true;
}

bool ScreenDriver::typeText(const Query& field, const std::string& text) {
    Record* r = controlOf(resolve(field), NodeKind::textField, "a text field");
    if (!impl().isEnabled(r)) return false;
    std::uint64_t serial = r->serial;
    if (impl().focusedField != serial) {
        impl().focus(r);
        settle();
    }
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        Record* now = impl().record(serial);
        if (!now) fail("the text field went away while typing");
        auto& binding = now->data<TextFieldData>().text;
        binding.set(binding.get() + text.substr(i, len));
        i += len;
        settle();
    }
    return true;
}

bool ScreenDriver::replaceText(const Query& field, const std::string& text) {
    Record* r = controlOf(resolve(field), NodeKind::textField, "a text field");
    if (!impl().isEnabled(r)) return false;
    std::uint64_t serial = r->serial;
    if (impl().focusedField != serial) {
        impl().focus(r);
        settle();
    }
    if (Record* now = impl().record(serial)) now->data<TextFieldData>().text.set(text);
    settle();
    return true;
}

bool ScreenDriver::deleteBackward(const Query& field, int count) {
    Record* r = controlOf(resolve(field), NodeKind::textField, "a text field");
    if (!impl().isEnabled(r)) return false;
    std::uint64_t serial = r->serial;
    if (impl().focusedField != serial) {
        impl().focus(r);
        settle();
    }
    for (int i = 0; i < count; ++i) {
        Record* now = impl().record(serial);
        if (!now) fail("the text field went away while deleting");
        auto& binding = now->data<TextFieldData>().text;
        std::string s = binding.get();
        if (s.empty()) break;
        std::size_t cut = s.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        binding.set(s.substr(0, cut));
        settle();
    }
    return true;
}

bool ScreenDriver::submit() {
    ensureShown();
    Record* field = impl().record(impl().focusedField);
    if (!field) fail("submit: no text field has the keyboard");
    impl().submit(field);
    settle();
    return true;
}

void ScreenDriver::endEditing() {
    ensureShown();
    impl().endEditing();
    host_.invalidate();
    settle();
}

bool ScreenDriver::pressKey(HostInput::Key key) {
    ensureShown();
    bool took = false;
    try {
        took = HostInput(host_).pressKey(key);
    } catch (const InputError& e) {
        fail(e.what());
    }
    settle();
    return took;
}

std::optional<Element> ScreenDriver::focusedControl() {
    ensureShown();
    if (Record* r = HostInput(host_).focusedControl()) return Element(this, r->serial);
    return std::nullopt;
}

Element ScreenDriver::focusedField() {
    ensureShown();
    if (!impl().focusedField) fail("no text field has the keyboard");
    return Element(this, impl().focusedField);
}

// ---- controls ------------------------------------------------------------------------------

bool ScreenDriver::toggle(const Query& query) {
    Record* r = controlOf(resolve(query), NodeKind::toggle, "a toggle");
    if (!impl().isEnabled(r)) return false;
    auto& b = r->data<ToggleData>().isOn;
    b.set(!b.get());
    settle();
    return true;
}

bool ScreenDriver::pick(const Query& query, const std::string& optionText) {
    Record* r = controlOf(resolve(query), NodeKind::picker, "a picker");
    if (!impl().isEnabled(r)) return false;
    for (auto& c : r->children) {
        if (c->role != Role::content || c->slot == "l") continue;
        if (shownText(*c) == optionText || accessibilityLabelOf(*c) == optionText || hasTextKey(*c, optionText)) {
            const std::any* tag = pickerTag(*c);
            if (!tag) fail("the picker option \"" + optionText + "\" has no tag");
            if (!r->data<PickerData>().access.select(*tag)) fail("the tag of \"" + optionText + "\" is not of the picker's type");
            settle();
            return true;
        }
    }
    fail("the picker has no option \"" + optionText + "\"");
}

bool ScreenDriver::setDate(const Query& query, std::chrono::system_clock::time_point date) {
    Record* r = controlOf(resolve(query), NodeKind::datePicker, "a date picker");
    if (!impl().isEnabled(r)) return false;
    auto& d = r->data<DatePickerData>();
    if (d.options.minimum && date < *d.options.minimum) date = *d.options.minimum;
    if (d.options.maximum && date > *d.options.maximum) date = *d.options.maximum;
    d.selection.set(date);
    settle();
    return true;
}

bool ScreenDriver::increment(const Query& query) {
    Record* r = controlOf(resolve(query), NodeKind::stepper, "a stepper");
    auto& d = r->data<StepperData>();
    if (!impl().isEnabled(r) || !d.canIncrement()) return false;
    d.increment();
    settle();
    return true;
}

bool ScreenDriver::decrement(const Query& query) {
    Record* r = controlOf(resolve(query), NodeKind::stepper, "a stepper");
    auto& d = r->data<StepperData>();
    if (!impl().isEnabled(r) || !d.canDecrement()) return false;
    d.decrement();
    settle();
    return true;
}

bool ScreenDriver::slide(const Query& query, double value) {
    Record* r = controlOf(resolve(query), NodeKind::slider, "a slider");
    if (!impl().isEnabled(r)) return false;
    auto& d = r->data<SliderData>();
    value = std::clamp(value, d.minimum, d.maximum);
    if (d.step && *d.step > 0) value = d.minimum + std::round((value - d.minimum) / *d.step) * *d.step;
    d.value.set(std::clamp(value, d.minimum, d.maximum));
    settle();
    return true;
}

// ---- swipe actions ------------------------------------------------------------------------

namespace {
Record* swipeOwner(Record* r, HorizontalEdge edge) {
    for (Record* x = r; x; x = x->parent)
        for (const Mod* m : x->mods)
            if (m->kind == ModKind::swipeActions && std::any_cast<const SwipeData&>(m->data).edge == edge) return x;
    // The row may be a wrapper whose content carries the actions.
    std::function<Record*(Record*)> down = [&](Record* x) -> Record* {
        for (const Mod* m : x->mods)
            if (m->kind == ModKind::swipeActions && std::any_cast<const SwipeData&>(m->data).edge == edge) return x;
        for (auto& c : x->children)
            if (c->role == Role::content)
                if (Record* f = down(c.get())) return f;
        return nullptr;
    };
    return down(r);
}
std::vector<Record*> swipeButtons(Record* owner, HorizontalEdge edge) {
    std::vector<Record*> out;
    for (auto& c : owner->children)
        if (c->role == Role::swipeAction && std::any_cast<const SwipeData&>(owner->mods[c->modIndex]->data).edge == edge)
            out.push_back(c.get());
    return out;
}
} // namespace

std::vector<std::string> ScreenDriver::swipeActions(const Query& row, HorizontalEdge edge) {
    Record* owner = swipeOwner(resolve(row), edge);
    std::vector<std::string> out;
    if (!owner) return out;
    for (Record* b : swipeButtons(owner, edge)) out.push_back(accessibilityLabelOf(*b));
    return out;
}

bool ScreenDriver::chooseSwipeAction(const Query& row, const std::string& text, HorizontalEdge edge) {
    Record* owner = swipeOwner(resolve(row), edge);
    if (!owner) fail("the row has no swipe actions: " + row.describe());
    for (Record* b : swipeButtons(owner, edge)) {
        if (accessibilityLabelOf(*b) != text && shownText(*b) != text) continue;
        Record* button = controlOf(b, NodeKind::button, "a button");
        if (!impl().isEnabled(button)) return false;
        auto action = button->data<ButtonData>().action;
        if (action) action();
        settle();
        return true;
    }
    fail("the row has no swipe action \"" + text + "\"");
}

bool ScreenDriver::fullSwipe(const Query& row, HorizontalEdge edge) {
    Record* owner = swipeOwner(resolve(row), edge);
    if (!owner) return false;
    auto buttons = swipeButtons(owner, edge);
    if (buttons.empty()) return false;
    auto& d = std::any_cast<const SwipeData&>(owner->mods[buttons.front()->modIndex]->data);
    if (!d.allowsFullSwipe) return false;
    Record* button = controlOf(buttons.front(), NodeKind::button, "a button");
    if (!impl().isEnabled(button)) return false;
    auto action = button->data<ButtonData>().action;
    if (action) action();
    settle();
    return true;
}

// ---- alerts, menus, sheets ---------------------------------------------------------------

std::optional<AlertInfo> ScreenDriver::alert() {
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || (layer->kind != LayerKind::alert && layer->kind != LayerKind::confirmationDialog)) return std::nullopt;
    AlertInfo info;
    info.isDialog = layer->kind == LayerKind::confirmationDialog;
    for (auto& c : layer->presenter->children) {
        if (c->layer != layer) continue;
        if (c->role == Role::alertTitle) info.title = shownText(*c);
        if (c->role == Role::alertMessage) info.message = shownText(*c);
        if (c->role == Role::alertAction) {
            Record* b = c.get();
            std::function<Record*(Record*)> down = [&](Record* x) -> Record* {
                if (x->kind() == NodeKind::button) return x;
                for (auto& k : x->children)
                    if (k->role == Role::content)
                        if (Record* f = down(k.get())) return f;
                return nullptr;
            };
            if (Record* button = down(b))
                info.actions.push_back({shownText(*button), button->data<ButtonData>().role, impl().isEnabled(button)});
        }
    }
    return info;
}

bool ScreenDriver::chooseAlertAction(const std::string& text) {
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || (layer->kind != LayerKind::alert && layer->kind != LayerKind::confirmationDialog)) fail("no alert or dialog is shown");
    for (auto& c : layer->presenter->children) {
        if (c->layer != layer || c->role != Role::alertAction) continue;
        Record* b = c.get();
        if (b->kind() != NodeKind::button) {
            std::function<Record*(Record*)> down = [&](Record* x) -> Record* {
                if (x->kind() == NodeKind::button) return x;
                for (auto& k : x->children)
                    if (k->role == Role::content)
                        if (Record* f = down(k.get())) return f;
                return nullptr;
            };
            b = down(b);
        }
        if (!b || (shownText(*b) != text && accessibilityLabelOf(*b) != text)) continue;
        if (!impl().isEnabled(b)) return false;
        activate(b, b->frame.center());
        settle();
        return true;
    }
    fail("the alert has no action \"" + text + "\"");
}

bool ScreenDriver::dismissDialog() {
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || layer->kind != LayerKind::confirmationDialog) return false;
    layer->dismiss();
    settle();
    return true;
}

bool ScreenDriver::chooseMenuItem(const Query& menu, const std::string& itemText) {
    Record* m = controlOf(resolve(menu), NodeKind::menu, "a menu");
    if (!impl().isEnabled(m)) return false;
    m->menuOpen = true;
    m->scrollOffset = {};
    host_.invalidate();
    settle();
    const Query item = (withText(itemText) || withLabel(itemText)).inTopLayer();
    // A menu taller than its room is scrolled to the item first, as a user would.
    if (Layer* layer = impl().topLayer(); layer && layer->kind == LayerKind::menu) {
        Rect at = resolve(item)->frame;
        double by = at.maxY() > layer->frame.maxY() ? at.maxY() - layer->frame.maxY() : std::min(0.0, at.y - layer->frame.y);
        if (by != 0) {
            m->scrollOffset.y += by;
            host_.invalidate();
            settle();
        }
    }
    return tap(item);
}

bool ScreenDriver::dismissSheet() {
    ensureShown();
    if (!HostInput(host_).dismissTopSheet()) return false;
    settle();
    return true;
}

Record* ScreenDriver::topStack() {
    ensureShown();
    Layer* layer = impl().topLayer();
    Record* found = nullptr;
    std::function<void(Record&)> walk = [&](Record& r) {
        if (!r.displayed) return;
        if (r.kind() == NodeKind::navigationStack && r.layer == layer) found = &r;
        for (auto& c : r.children) walk(*c);
    };
    if (impl().root) walk(*impl().root);
    return found;
}

bool ScreenDriver::back() {
    ensureShown();
    if (!HostInput(host_).goBack()) return false;
    settle();
    return true;
}

bool ScreenDriver::swipeBack() {
    Record* stack = topStack();
    if (!stack || !stack->navigation || stack->navigation->screens.size() < 2) return false;
    ScreenChrome chrome = chromeOf(stack->navigation->screens.back());
    if (chrome.swipeBackDisabled || chrome.backButtonHidden) return false;
    return back();
}

// ---- scrolling and refreshing ------------------------------------------------------------

namespace {
bool isScrollable(const Record& r) { return scrollAxesOf(r) != 0; }
} // namespace

void ScreenDriver::pullToRefresh(const Query& scrollable) {
    ensureShown();
    Record* target = nullptr;
    if (!scrollable.describe().empty() && scrollable.describe() != "anything") {
        Record* r = resolve(scrollable);
        for (Record* x = r; x && !target; x = x->parent)
            if (isScrollable(*x)) target = x;
    } else {
        auto found = matches(Query("refreshable scroll view", [](const Record& r) { return isScrollable(r) && r.env && r.env->refresh; }).inTopLayer());
        if (!found.empty()) target = found.front();
    }
    if (!target || !target->env->refresh) fail("nothing here can be pulled to refresh");
    auto action = target->env->refresh;
    std::uint64_t serial = target->serial;
    target->refreshing = true;
    auto handle = spawn([action]() -> Task<void> { co_await action(); });
    driveUntil([&] { return handle.isDone(); });
    if (Record* r = impl().record(serial)) r->refreshing = false;
    host_.invalidate();
    settle();
    if (auto error = handle.error()) std::rethrow_exception(error);
}

bool ScreenDriver::isRefreshing(const Query& scrollable) {
    auto found = matches(scrollable.describe() == "anything" ? Query("refreshing", [](const Record& r) { return r.refreshing; })
                                                              : scrollable);
    for (Record* r : found)
        for (Record* x = r; x; x = x->parent)
            if (x->refreshing) return true;
    return false;
}

void ScreenDriver::scrollTo(const Query& query) {
    Record* r = resolve(query);
    std::uint64_t serial = r->serial;
    for (int round = 0; round < 4; ++round) {
        r = impl().record(serial);
        if (!r) fail("the view went away while scrolling to it");
        bool moved = false;
        for (Record* s = r->parent; s; s = s->parent) {
            if (!isScrollable(*s)) continue;
            Rect view = unobscuredFrame(*s);
            Rect f = r->frame;
            double dy = 0, dx = 0;
            if (f.y < view.y) dy = f.y - view.y;
            else if (f.maxY() > view.maxY()) dy = std::min(f.maxY() - view.maxY(), f.y - view.y);
            if (f.x < view.x) dx = f.x - view.x;
            else if (f.maxX() > view.maxX()) dx = std::min(f.maxX() - view.maxX(), f.x - view.x);
            if (dx || dy) {
                s->scrollOffset.x += dx;
                s->scrollOffset.y += dy;
                moved = true;
            }
            break;
        }
        if (!moved) break;
        host_.invalidate();
        settle();
    }
}

void ScreenDriver::scroll(const Query& scrollable, double dy, double dx) {
    Record* r = resolve(scrollable);
    Record* s = nullptr;
    for (Record* x = r; x && !s; x = x->parent)
        if (isScrollable(*x)) s = x;
    if (!s) fail("not inside a scroll view: " + scrollable.describe());
    s->scrollOffset.y += dy;
    s->scrollOffset.x += dx;
    if (scrollDismissesKeyboard(*s, -dy)) impl().endEditing();
    host_.invalidate();
    settle();
}

void ScreenDriver::scrollToEnd(const Query& scrollable) {
    ensureShown();
    Record* s = nullptr;
    if (scrollable.describe() == "anything") {
        auto found = matches(Query("scroll view", [](const Record& r) { return isScrollable(r); }).inTopLayer());
        if (found.empty()) fail("nothing here scrolls");
        s = found.front();
    } else {
        for (Record* x = resolve(scrollable); x && !s; x = x->parent)
            if (isScrollable(*x)) s = x;
    }
    if (!s) fail("not inside a scroll view: " + scrollable.describe());
    s->scrollOffset.y = s->scrollContentSize.height;
    s->scrollOffset.x = 0;
    host_.invalidate();
    settle();
}

// ---- system pickers ----------------------------------------------------------------------

void ScreenDriver::importFiles(std::vector<std::string> paths) {
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || layer->kind != LayerKind::fileImporter) fail("the file importer is not shown");
    auto data = *layer->importer;
    data.isPresented.set(false);
    if (data.onCompletion) data.onCompletion(FileImportResult{std::move(paths), std::nullopt});
    settle();
}

void ScreenDriver::cancelFileImporter() {
    ensureShown();
    Layer* layer = impl().topLayer();
    if (!layer || layer->kind != LayerKind::fileImporter) fail("the file importer is not shown");
    layer->dismiss();
    settle();
}

void ScreenDriver::pickPhotos(std::vector<PhotoPickerItem> items) {
    ensureShown();
    Layer* layer = impl().topLayer();
    auto offered = [&items](PhotosPickerFilter filter) {
        std::erase_if(items, [filter](const PhotoPickerItem& item) { return !photosPickerOffers(filter, item); });
    };
    if (layer && layer->kind == LayerKind::photosPicker) {
        auto data = *layer->photos;
        offered(data.filter);
        if (int(items.size()) > data.maxSelectionCount && data.maxSelectionCount > 0) items.resize(std::size_t(data.maxSelectionCount));
        data.isPresented.set(false);
        data.selection.set(items);
        settle();
        return;
    }
    auto pickers = matches(ofKind(ViewKind::photosPicker).inTopLayer());
    if (pickers.size() != 1) fail("expected one photo picker button, found " + std::to_string(pickers.size()));
    auto& d = pickers.front()->data<PhotosPickerData>();
    offered(d.filter);
    if (int(items.size()) > d.maxSelectionCount && d.maxSelectionCount > 0) items.resize(std::size_t(d.maxSelectionCount));
    d.selection.set(items);
    settle();
}

// ---- inspecting ---------------------------------------------------------------------------

NavigationInfo ScreenDriver::navigation() {
    NavigationInfo info;
    Record* stack = topStack();
    if (!stack || !stack->navigation || stack->navigation->screens.empty()) return info;
    info.depth = stack->navigation->screens.size() - 1;
    ScreenChrome chrome = chromeOf(stack->navigation->screens.back());
    if (chrome.title) {
        info.title = chrome.title->resolve();
        info.titleKey = chrome.title->key();
    }
    info.displayMode = chrome.displayMode;
    info.backButtonVisible = info.depth > 0 && !chrome.backButtonHidden && !chrome.barHidden;
    info.swipeBackEnabled = info.backButtonVisible && !chrome.swipeBackDisabled;
    info.barBackgroundVisible = !chrome.barBackgroundHidden;
    info.barColorScheme = chrome.barScheme;
    return info;
}

std::vector<PresentationInfo> ScreenDriver::presentations() {
    ensureShown();
    std::vector<PresentationInfo> out;
    for (auto& l : impl().layers)
        if (l->kind != LayerKind::root) out.push_back({l->kind, l->frame, l->interactiveDismissDisabled, l->detents});
    return out;
}

std::vector<ToolbarItemInfo> ScreenDriver::toolbarItems() {
    std::vector<ToolbarItemInfo> out;
    Record* stack = topStack();
    if (!stack || !stack->navigation || stack->navigation->screens.empty()) return out;
    for (Record* item : chromeOf(stack->navigation->screens.back()).items)
        if (item->displayed) out.push_back({placementOf(*item), Element(this, item->serial)});
    return out;
}

std::string ScreenDriver::dump() {
    ensureShown();
    return host_.dump();
}

std::vector<DrawCommand> ScreenDriver::drawList() {
    ensureShown();
    if (impl().hasUnbuiltRows && !impl().buildAllRows) buildEveryRow(*this);
    return host_.drawList();
}

} // namespace tundo::platform::ui::testing
