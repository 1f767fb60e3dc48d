// The desktop's keys for the phone's back button and pull to refresh: the
// table the window reads, and what the keys it names do to a screen.

#include "Platform/UI/KeyTable.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Testing/ScreenDriver.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

using K = HostInput::Key;
using N = KeyChord::Name;

// Each row gives a chord, whether a field is being edited, and the host key expected; an empty
// optional means the chord has none. Editing matters for keys a field wants to itself: Backspace
// goes back outside a field and yields nothing in one, while Ctrl-R refreshes in both.
TEST(KeyTable, NamesTheHostsKeyForEachChord) {
    struct Row {
        // Filled in the order name, shift, ctrl, alt: `{N::r, false, true}` is Ctrl-R and
        // `{N::left, false, false, true}` is Alt-Left.
        KeyChord chord;
        bool editing;
        std::optional<K> key;
    };
    const Row rows[] = {
        {{N::left, false, false, true}, false, K::back},
        {{N::left, false, false, true}, true, K::back},
        {{N::left}, false, std::nullopt},             // the arrow moves the focus
        {{N::left, true, false, true}, false, std::nullopt},
        {{N::back}, true, K::back},                   // the keyboard's (and mouse's) back button
        {{N::backspace}, false, K::back},
        {{N::backspace}, true, std::nullopt},         // deletes in a field
        {{N::backspace, false, true}, false, std::nullopt},
        {{N::f5}, false, K::refresh},
        {{N::f5}, true, K::refresh},
        {{N::r, false, true}, false, K::refresh},
        {{N::r, false, true}, true, K::refresh},
        {{N::r}, false, std::nullopt},                // a letter is typed
        {{N::r, true, true}, false, std::nullopt},
        {{N::refresh}, false, K::refresh},
        {{N::returnKey}, true, K::returnKey},
        {{N::returnKey, true}, true, K::shiftReturn},
        {{N::returnKey, false, true}, true, std::nullopt},
        {{N::tab, true}, false, K::shiftTab},
        {{N::space}, false, K::space},
        {{N::space}, true, std::nullopt},             // typed
        {{N::escape}, true, K::escape},
    };
    // EXPECT rather than ASSERT, so one wrong row does not hide those after it. The message spells
    // out the chord because the rows have no names.
    for (const Row& r : rows)
        EXPECT_EQ(keyFor(r.chord, r.editing), r.key)
            << "key " << int(r.chord.name) << " shift " << r.chord.shift << " ctrl " << r.chord.ctrl << " alt " << r.chord.alt
            << " editing " << r.editing;
}

// A list that counts its pulls, pushed over a root screen, with an alert.
struct Refreshing : Component {
    std::shared_ptr<int> pulls;
    // Empty until the first pull runs, then the completer of the latest one. A new pull overwrites
    // it, and resolving it does not empty it.
    std::shared_ptr<std::optional<Completer<void>>> pending;
    State<bool> alertShown{false};
    Refreshing(std::shared_ptr<int> p, std::shared_ptr<std::optional<Completer<void>>> c) : pulls(std::move(p)), pending(std::move(c)) {}
    View body() override {
        auto p = pulls;
        auto c = pending;
        return List({Text("Row").accessibilityIdentifier("row"), Button("Ask", [this] { alertShown = true; }).accessibilityIdentifier("ask")})
            .refreshable([p, c]() -> Task<void> {
                // Both captures are read before the coroutine suspends. They live in the lambda,
                // not in the coroutine's frame, so code added after the co_await could use them
                // only while the lambda still exists.
                ++*p;
                // The pull stays running until the test calls resolve() on the completer stored
                // here, which lets a test press keys in the middle of it.
                co_await awaitCompletion<void>([c](Completer<void> done) { *c = done; });
            })
            .alert(Text("Sure?"), alertShown.binding(), {Button("OK", [] {}, ButtonRole::cancel)})
            .navigationTitle(std::string("Pulled"));
    }
};

struct BackAndRefresh : ::testing::Test {
    // The order of these members counts: the runtime is made before the driver and destroyed after
    // it, and `ui` copies `pulls` and `pending` in its initialiser, so both must come first.
    VirtualRuntime rt;
    std::shared_ptr<int> pulls = std::make_shared<int>(0);
    std::shared_ptr<std::optional<Completer<void>>> pending = std::make_shared<std::optional<Completer<void>>>();
    ScreenDriver ui{NavigationStack(NavigationLink(std::string("list"), Text("Open"))
                                        .accessibilityIdentifier("open")
                                        .navigationDestination<std::string>([p = pulls, c = pending](const std::string&) {
                                            return View(Refreshing(p, c)).accessibilityIdentifier("screen.list");
                                        }))};
    // A failed ASSERT_TRUE returns from open() alone; the test that called it goes on.
    void open() {
        ui.settle();
        ui.tap(withIdentifier("open"));
        ui.settle();
        ASSERT_TRUE(ui.exists(withIdentifier("screen.list")));
    }
};

TEST_F(BackAndRefresh, BackGoesBackButNotFromUnderAnAlertNorPastTheRoot) {
    open();
    ui.tap(withIdentifier("ask"));
    ui.settle();
    EXPECT_FALSE(ui.pressKey(K::back)) << "an alert keeps the keys";
    // Escape answers the alert, so the next back reaches the list's screen and pops it.
    ui.pressKey(K::escape);
    ui.settle();
    EXPECT_TRUE(ui.pressKey(K::back));
    ui.settle();
    EXPECT_FALSE(ui.exists(withIdentifier("screen.list")));
    EXPECT_FALSE(ui.pressKey(K::back)) << "at the root";
}

TEST_F(BackAndRefresh, RefreshRunsThePullsActionOnceUntilItEnds) {
    EXPECT_FALSE(ui.pressKey(K::refresh)) << "nothing to pull on the root screen";
    open();
    EXPECT_TRUE(ui.pressKey(K::refresh));
    ui.settle();
    // The key is still taken, hence true, but the count below stays at 1.
    EXPECT_TRUE(ui.pressKey(K::refresh));
    ui.settle();
    EXPECT_EQ(*pulls, 1) << "a second press while it runs starts none";
    EXPECT_TRUE(ui.isRefreshing());
    // Dereferencing an empty optional is undefined, so the test stops here if no pull has stored
    // its completer.
    ASSERT_TRUE(pending->has_value());
    (*pending)->resolve();
    ui.settle();
    EXPECT_FALSE(ui.isRefreshing());
    ui.pressKey(K::refresh);
    ui.settle();
    EXPECT_EQ(*pulls, 2);
    // The pull ends before the test does: it holds the pending completion.
    ASSERT_TRUE(pending->has_value());
    (*pending)->resolve();
    ui.settle();
}

} // namespace
