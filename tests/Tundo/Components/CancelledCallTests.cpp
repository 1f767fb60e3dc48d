// A call cut short by its task's cancellation, in the areas' models: no
// message follows it, and what ends the call (a spinner, a re-entry guard, a
// busy button) still runs, so the model's next call goes out; a call whose
// empty answer means success throws its cancellation on instead.

#include "Platform/Runtime/Spawn.h"
#include "Tundo/Auth/LoginModel.h"
#include "Tundo/Community/CommunityTagFeedViewModel.h"
#include "Tundo/Email/EmailViewModel.h"
#include "Tundo/People/BlockedUsersViewModel.h"
#include "Tundo/People/NeighborhoodViewModel.h"
#include "TundoCoreNetwork/LoginSessionMarking.h"
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "tests/Tundo/Community/CommunityTestJson.h"
#include "tests/Tundo/Support/ScriptedLocationDevice.h"
#include "tests/Tundo/TaskDetail/TaskDetailModelHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace tundo;
using namespace tundo::testing;
using platform::Task;

namespace {

struct NoSession final : LoginSessionMarking {
    void markLoggedIn() override {}
};

struct Fixture {
    TaskDetailModelHarness detail;  // the signed-in app, with task "t1" loaded
    AppHarness& app = detail.app;
    ScriptedLocationDevice device;
};

// One model's call, its answer held back by the case until released.
struct Probe {
    std::function<Task<void>()> call;
    std::function<bool()> busy;  // its spinner, guard or busy button, when it shows one
    std::function<std::optional<std::string>()> shown;
    std::function<int()> sent;  // the requests the call has made so far
};

struct Case {
    const char* name;
    std::function<Probe(Fixture&)> make;
};

Probe tagFeedNextPage(Fixture& f) {
    const char* path = "/api/community/tags/garden/posts";
    f.app.server->onData("GET", path, pageJson({postJson("p1", "One")}, "c2"));
    auto model = std::make_shared<CommunityTagFeedViewModel>("garden");
    model->services = f.app.services;
    platform::runBlocking(model->load());
    f.app.server->hold("GET", path);
    auto& server = *f.app.server;
    // Its re-entry guard is private: the next page going out shows it let go.
    return {[model] { return model->loadMore(); }, nullptr, [model] { return *model->error; },
            [&server, path] { return server.count("GET", path); }};
}

Probe blockedUsersList(Fixture& f) {
    const char* path = "/api/users/me/blocked";
    f.app.server->onData("GET", path, R"({"blocked": []})");
    f.app.server->hold("GET", path);
    auto model = std::make_shared<BlockedUsersViewModel>(f.app.services);
    auto& server = *f.app.server;
    return {[model] { return model->load(); }, [model] { return *model->isLoading; },
            [model] { return *model->errorMessage; }, [&server, path] { return server.count("GET", path); }};
}

Probe taskDetailAction(Fixture& f) {
    const char* path = "/api/agreements/a1/no_show";
    f.app.server->onData("POST", path, R"({"status": "no_show"})");
    f.app.server->hold("POST", path);
    auto model = f.detail.model;
    auto& server = *f.app.server;
    // Neither the error nor the action's success text.
    auto notice = [&f]() -> std::optional<std::string> {
        const std::string shown = f.detail.notice();
        return shown == "none" ? std::nullopt : std::optional<std::string>(shown);
    };
    return {[model] { return model->reportNoShow("a1", "helper"); }, [model] { return *model->isActing; }, notice,
            [&server, path] { return server.count("POST", path); }};
}

Probe signIn(Fixture& f) {
    const char* path = "/api/auth/login";
    f.app.server->onData("POST", path, R"({"user_id": "u1"})");
    f.app.server->hold("POST", path);
    auto model = std::make_shared<LoginModel>(f.app.services->authApi, std::make_shared<NoSession>());
    model->username = "mia";
    model->password = "pw";
    auto& server = *f.app.server;
    return {[model] { return model->submit(); }, [model] { return model->state->isLoading(); },
            [model]() -> std::optional<std::string> {
                if (model->state->isError()) return model->state->message;
                return std::nullopt;
            },
            [&server, path] { return server.count("POST", path); }};
}

// The position request is no server call: its cancellation reaches the model as itself.
Probe locateMe(Fixture& f) {
    f.app.server->onData("GET", "/api/neighborhoods/nearby", R"({"neighborhoods": []})");
    f.device.hold = true;
    auto model = std::make_shared<NeighborhoodViewModel>();
    model->services = f.app.services;
    auto& device = f.device;
    return {[model] { return model->locateMe(); }, [model] { return *model->isLocating; }, [model] { return *model->message; },
            [&device] { return device.requests; }};
}

} // namespace

TEST(CancelledCallTest, LeavesNoMessageAndNothingBusy) {
    const Case cases[] = {
        {"the tag feed's next page", tagFeedNextPage},
        {"a list's load", blockedUsersList},
        {"a task's action", taskDetailAction},
        {"signing in", signIn},
        {"locating the user", locateMe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Probe probe = c.make(f);
        auto task = platform::spawn(probe.call());
        f.app.runtime.runUntilIdle();
        if (probe.busy) ASSERT_TRUE(probe.busy());
        const int sent = probe.sent();

        task.cancel();
        f.app.runtime.runUntilIdle();
        if (probe.busy) EXPECT_FALSE(probe.busy());
        EXPECT_EQ(probe.shown(), std::nullopt);

        // The held answer arriving late changes nothing; the next call goes out.
        f.app.server->releaseAll();
        f.device.hold = false;
        f.app.runtime.runUntilIdle();
        EXPECT_EQ(probe.shown(), std::nullopt);
        auto again = platform::spawn(probe.call());
        f.app.runtime.runUntilIdle();
        EXPECT_EQ(probe.sent(), sent + 1);
        if (probe.busy) EXPECT_FALSE(probe.busy());
    }
}

TEST(CancelledCallTest, AnEmptyAnswerMeansSentSoACancelledSendThrows) {
    AppHarness app;
    app.signIn();
    app.server->onData("POST", "/api/email/send", R"({"success": true})");
    app.server->hold("POST", "/api/email/send");
    auto model = std::make_shared<EmailViewModel>();
    model->isComposing = true;
    bool answered = false, cancelled = false;
    auto task = platform::spawn([&]() -> Task<void> {
        try {
            (void)co_await model->sendEmail(app.services, "ada@example.com", "Hi", "Hello");
            answered = true;
        } catch (const platform::CancellationError&) {
            cancelled = true;
        }
    });
    app.runtime.runUntilIdle();
    task.cancel();
    app.runtime.runUntilIdle();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(*model->isComposing);  // the compose sheet stays
    app.server->releaseAll();
    app.runtime.runUntilIdle();
}
