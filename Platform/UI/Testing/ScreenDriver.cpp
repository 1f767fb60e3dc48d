/*
 * Drives a view tree without a window, so a test can look things up, act on them and read the
 * result. Look-ups go through matches(), which walks the record tree; resolve() narrows that to
 * exactly one record, and the actions turn it into a point or a control. Nearly every action then
 * ends in settle(), which alternates running the main loop and rendering until nothing is left to
 * draw. The same calls work on a virtual or a real loop, chosen once at construction. Records may
 * not outlive a render, so code that settles midway keeps a serial and looks the record up again.
 */
#include "Platform/UI/Testing/DriverSupport.h"

#include "Platform/UI/HostInput.h"
#include "Platform/UI/Kinds/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tundo::platform::ui::testing {

using namespace detail;

namespace {

// Set while a look-up wants every match (findAll, count).
thread_local bool gLookingForAll = false;
// Raises the flag for one scope and lowers it even when the look-up throws. It resets to false,
// not to the earlier value, so scopes must not be nested.
struct LookingForAll {
    LookingForAll() { gLookingForAll = true; }
    ~LookingForAll() { gLookingForAll = false; }
};

VirtualMainLoop* virtualLoop() { return dynamic_cast<VirtualMainLoop*>(&mainLoop()); }

// Null is a normal answer here: it means a virtual loop is in scope. With neither kind it throws,
// so a constructed driver has a loop to run.
RealMainLoop* realLoop() {
    auto* loop = dynamic_cast<RealMainLoop*>(&mainLoop());
    if (!loop && !virtualLoop()) throw UITestError("ScreenDriver needs a VirtualRuntime or a RealRuntime in scope");
    return loop;
}

} // namespace

// The flag is not lowered again, so later renders build all rows too. Settling may change the
// tree: records collected before this call must be collected afresh.
void buildEveryRow(ScreenDriver& ui) {
    HostAccess::impl(ui.host()).buildAllRows = true;
    ui.host().invalidate();
    ui.settle();
}

// ---- the driver ----------------------------------------------------------------------------

ScreenDriver::ScreenDriver(View root, Size viewport)
    : virtual_(virtualLoop()), real_(realLoop()), host_(std::move(root), viewport) {
    // Changes show at once unless a test turns animations on.
    impl().animator.setEnabled(false);
    // The handler captures its own shared pointer to the log, not the driver, so it does not
    // depend on the driver's address or lifetime.
    auto log = announcements_;
    announcementSubscription_ = accessibilityAnnouncements().connect([log](const std::string& m) { log->push_back(m); });
}

ScreenDriver::~ScreenDriver() {
    // Let the tasks cancelled with the screen wind down, so none is left
    // suspended when the test's runtime goes.
    try {
        // Order matters: the tree is torn down and replaced by an empty view first, and only then
        // does the loop run what that cancelled. Anything thrown is swallowed, as an exception
        // leaving a destructor would end the process.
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
    // Set before the viewport, so that the one settle in setViewport() draws with both the new
    // width and the new size class.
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

// The first render waits until something needs it, which leaves room to add environment objects
// after construction. The flag is raised before settle() is called, because settle() calls back
// here while it is down and the two would recurse.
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
    // Running the loop can dirty the screen and rendering can post new work, so both repeat until
    // a loop run leaves nothing to draw. The bound turns a screen that dirties itself on each
    // render into an error instead of a hang.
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
    // Rendering first lets timers that the screen starts on appearing count from before the clock
    // moves.
    ensureShown();
    loop().advance(delay);
    settle();
}

// On virtual time no real waiting happens: the clock jumps from timer to timer, and the screen
// settles after each jump before `done` is asked again. It gives up when no timer remains or the
// step bound is reached.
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
    // Read once and kept for the process, so later changes to the variable have no effect. Text
    // that is not a number reads as 0 and is clamped to 1; "4" turns 5000 ms into 20000 ms, and
    // "50" counts as 20.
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
            // With a 100 ms timeout and timers at 60 and 150 ms, the first jump settles and tests
            // again; the second passes the deadline and leaves the loop. The condition still gets
            // a last test below.
            if (!virtual_->advanceToNextTimer() || virtual_->now() > deadline) break;
            settle();
        }
        if (!condition()) fail("waited " + std::to_string(timeout.count()) + " ms of virtual time for " + what);
        return;
    }
    // Only real time is scaled, and the failure message reports the scaled limit. The condition is
    // tested before the deadline, so one that came true in the last settle still passes.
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

// The query is run afresh on each test. A first miss on a screen with unbuilt lazy rows also makes
// matches() build them all from then on.
void ScreenDriver::waitUntilShown(const Query& query, std::chrono::milliseconds timeout) {
    waitUntil([&] { return !matches(query).empty(); }, timeout, query.describe() + " to show");
}

void ScreenDriver::waitUntilIdle(std::chrono::milliseconds timeout) {
    // On virtual time settling is enough; neither the busy check nor the timeout is used. Timers
    // still in the future do not count as work.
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
            // Any busy turn starts the count again: idle, busy, idle, idle gives 1, 0, 1, 2 and
            // ends the wait.
            quiet = idle ? quiet + 1 : 0;
            return quiet >= 2;
        },
        timeout, "the app to be idle");
}

// Never returns, which is why callers such as controlOf() can end with it and have no return
// value.
void ScreenDriver::fail(const std::string& message) { throw UITestError(message + "\n" + host_.dump()); }

// The pointers returned are for use before the next render. An empty result is not an error here;
// resolve() makes it one.
std::vector<Record*> ScreenDriver::matches(const Query& query) {
    ensureShown();
    auto& im = impl();
    std::vector<Record*> out;
    auto collect = [&] {
        out.clear();
        Layer* top = im.topLayer();
        std::function<void(Record&)> walk = [&](Record& r) {
            // A record that is not displayed hides its whole subtree from the search. The tests
            // below skip only the record itself, so its children are still visited.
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
        // A record whose layer is not in the list sorts as 0, along with the first layer. The sort
        // is stable, so tree order is kept within a layer.
        auto index = [&](Record* r) {
            for (std::size_t i = 0; i < im.layers.size(); ++i)
                if (im.layers[i].get() == r->layer) return i;
            return std::size_t(0);
        };
        return index(a) < index(b);
    });
    // Applied after sorting, so the index counts in draw order. With three matches, index 2 gives
    // the last one, while 3 or -1 gives an empty result, not an exception.
    if (query.index()) {
        if (*query.index() < 0 || std::size_t(*query.index()) >= out.size()) return {};
        return {out[std::size_t(*query.index())]};
    }
    return out;
}

// Demands exactly one match, so an action cannot land on an arbitrary one of several. A query with
// first() or nth() picks one and passes.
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

// Looks at the record and its ancestors first, then depth-first through children with the content
// role. A wrapper around two matching controls therefore yields the first of them.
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

// Aims at the middle of the part in view, not of the whole frame: a view from y = 800 to 880
// clipped at 844 gives 822, not 840.
Point ScreenDriver::visibleCenter(Record* r) {
    Rect vis = r->frame.intersection(r->visibleClip);
    if (vis.isEmpty()) fail(Element(this, r->serial).describe() + " is not in view; scroll to it first");
    return vis.center();
}

// ---- gestures ------------------------------------------------------------------------------

bool ScreenDriver::tap(const Query& query) {
    Record* r = resolve(query);
    auto& im = impl();
    // tapAt() knows only a point, and a presented layer may lie over it, so the layer is checked
    // while the record is still known.
    if (r->layer != im.topLayer()) fail(Element(this, r->serial).describe() + " is covered by a presented layer");
    return tapAt(visibleCenter(r));
}

bool ScreenDriver::tapAt(Point point) {
    ensureShown();
    bool acted = false;
    try {
        acted = HostInput(host_).tapAt(point);
    } catch (const InputError& e) {
        // Input errors are rethrown as UITestError, which adds the screen's dump to the message.
        fail(e.what());
    }
    settle();
    return acted;
}

// Does not settle, so the effects on screen show only once the caller does.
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
    // The gesture is a single move followed by its end at the same point. From (195, 422), a
    // translation of {-100, 0} ends at (95, 422).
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
    // The query may name a label inside the field or a wrapper around it; controlOf() finds the
    // field itself.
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
    // A field that already has the focus is not focused again. The serial is taken beforehand
    // because settling may replace the record.
    if (impl().focusedField != serial) {
        impl().focus(r);
        settle();
    }
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of a UTF-8 character, so a binding never receives half of
        // one from well-formed text. For "é" (C3 A9), C3 >> 5 is 6, so two bytes go together; a
        // stray byte counts as one.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // Looked up for each character, since the settle after the previous one may have rebuilt
        // the tree or removed the field.
        Record* now = impl().record(serial);
        if (!now) fail("the text field went away while typing");
        auto& binding = now->data<TextFieldData>().text;
        // Appends to the binding's current value, not to a local copy, so whatever the app made of
        // the earlier characters is kept.
        binding.set(binding.get() + text.substr(i, len));
        i += len;
        settle();
    }
    return true;
}

// Sets the whole text in one change, where typeText() makes one change per character.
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
        // Asking for more deletions than there are characters is allowed and simply stops here.
        if (s.empty()) break;
        // Steps back over UTF-8 continuation bytes to the lead byte. In "aé" (61 C3 A9) the cut
        // moves from 2 to 1, leaving "a". One code point goes per step, so a letter with a
        // separate combining mark takes two.
        std::size_t cut = s.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        binding.set(s.substr(0, cut));
        settle();
    }
    return true;
}

bool ScreenDriver::submit() {
    ensureShown();
    // The field is the one holding the focus, so focus() or typeText() has to come first.
    Record* field = impl().record(impl().focusedField);
    if (!field) fail("submit: no text field has the keyboard");
    impl().submit(field);
    settle();
    return true;
}

void ScreenDriver::endEditing() {
    ensureShown();
    impl().endEditing();
    // Makes sure the settle below renders, whether or not ending the edit marked the screen as
    // changed.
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

// Having no focused control is an ordinary answer here, whereas focusedField() treats a missing
// field as a failed step.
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

} // namespace tundo::platform::ui::testing
