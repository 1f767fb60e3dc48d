// Two parts' first reads of one thing as the app starts: one request between
// them, and afresh whenever the answer might be older than what made a part ask.

#include "Tundo/Shell/FirstLooks.h"

#include "Platform/Runtime/Spawn.h"
#include "Tundo/App/AppServices.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace std::chrono_literals;
using platform::Task;

namespace {

// Plays scripts of asks from two sides through one FirstLookPair over a fake server, then compares
// the names shown and the number of requests sent. The harness, the pair and the coroutine that
// does an ask live together here, and a script runs on a new instance, so no answer carries over
// between cases. Outcomes are read after the script ends, when an ask that is still waiting shows
// as empty.
struct Looks {
    Looks() {
        app.signIn();
        app.server->onData("GET", "/api/users/me", R"({"user": {"display_name": "Paula"}})");
    }

    // What one ask gave: the name, or "failed"; none while it waits.
    struct Outcome {
        std::optional<std::string> shown;
    };
    // The outcome is shared by the caller and the coroutine, because with a held request the
    // coroutine is still suspended when this returns.
    std::shared_ptr<Outcome> ask(int side, std::string key = "") {
        auto outcome = std::make_shared<Outcome>();
        auto users = app.services->usersApi;
        platform::spawn([this, outcome, side, key, users]() -> Task<void> {
            try {
                auto me = co_await looks.ask(side, key, [users] { return users->getMe(); });
                outcome->shown = me.user.displayName.value_or("");
            } catch (const std::exception&) {
                // Turning the exception into a value lets a row expect a failure like any other
                // answer.
                outcome->shown = "failed";
            }
        });
        // Runs the ask as far as it can go, so back-to-back asks are one after the other's answer
        // unless the server holds it.
        settle();
        return outcome;
    }
    void settle() { app.runtime.runUntilIdle(); }
    int requests() { return app.server->count("GET", "/api/users/me"); }

    // Declared before the pair, so the pair is destroyed first, while the harness still exists.
    AppHarness app;
    FirstLookPair<UserEnvelope> looks;
};

} // namespace

TEST(FirstLookPair, TheOtherSidesFirstAskTakesTheFirstAnswerAndEveryOtherAskGoesOut) {
    using Outcomes = std::vector<std::shared_ptr<Looks::Outcome>>;
    using Script = std::function<Outcomes(Looks&)>;
    struct Case {
        const char* name;
        Script script;
        int requests;
        std::vector<std::string> shown;
    };
    // Braced lists evaluate left to right, so Outcomes{t.ask(0), t.ask(1)} really asks side 0
    // first; plain function arguments would not promise that.
    const std::vector<Case> cases = {
        {"after the answer", [](Looks& t) { return Outcomes{t.ask(0), t.ask(1)}; }, 1, {"Paula", "Paula"}},
        {"either side first", [](Looks& t) { return Outcomes{t.ask(1), t.ask(0)}; }, 1, {"Paula", "Paula"}},
        {"while it is on its way",
         [](Looks& t) {
             // Must come before the asks, since an ask settles the runtime and would otherwise
             // have its answer already.
             t.app.server->hold("GET", "/api/users/me");
             auto first = t.ask(0), second = t.ask(1);
             EXPECT_FALSE(second->shown);
             t.app.server->release("GET", "/api/users/me");
             t.settle();
             return Outcomes{first, second};
         },
         1, {"Paula", "Paula"}},
        {"each side's later asks",
         [](Looks& t) { return Outcomes{t.ask(0), t.ask(1), t.ask(0), t.ask(1)}; }, 3, {"Paula", "Paula", "Paula", "Paula"}},
        // The first side asked again (a refresh): the other is not to take the older answer.
        {"after the first side asked again",
         [](Looks& t) {
             auto first = t.ask(0);
             t.app.server->onData("GET", "/api/users/me", R"({"user": {"display_name": "Paula B."}})");
             // All three asks go out: side 0, its refresh, then side 1, which shows the new name.
             return Outcomes{first, t.ask(0), t.ask(1)};
         },
         3, {"Paula", "Paula B.", "Paula B."}},
        {"another key", [](Looks& t) { return Outcomes{t.ask(0, "n1"), t.ask(1, "n2")}; }, 2, {"Paula", "Paula"}},
        {"an answer older than it is kept for",
         [](Looks& t) {
             auto first = t.ask(0);
             // One millisecond past the limit is enough to make side 1 send a second request.
             t.app.runtime.advance(FirstLookPair<UserEnvelope>::keptFor + 1ms);
             return Outcomes{first, t.ask(1)};
         },
         2, {"Paula", "Paula"}},
        {"a failure is not handed on",
         [](Looks& t) {
             // The failure covers one request: side 0 shows "failed", then side 1's own request
             // gets the name.
             t.app.server->onFailure("GET", "/api/users/me", platform::TransportError::Kind::offline, 1);
             return Outcomes{t.ask(0), t.ask(1)};
         },
         2, {"failed", "Paula"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Looks t;
        std::vector<std::string> shown;
        for (const auto& outcome : c.script(t)) shown.push_back(outcome->shown.value_or("(waiting)"));
        EXPECT_EQ(t.requests(), c.requests);
        EXPECT_EQ(shown, c.shown);
    }
}
