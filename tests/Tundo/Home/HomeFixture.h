#pragma once

// A signed-in home screen over a scripted server whose every read answers
// with an empty list until a test says otherwise.

#include "Tundo/Home/HomeView.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace tundo::testing {

// A task as the server sends it: the id and any further keys ("\"title\": \"x\"").
inline std::string taskJson(const std::string& id, const std::string& more = "") {
    return R"({"id": ")" + id + "\"" + (more.empty() ? "" : ", " + more) + "}";
}

inline std::string tasksJson(const std::vector<std::string>& tasks) {
    std::string out = R"({"tasks": [)";
    for (std::size_t i = 0; i < tasks.size(); ++i) out += (i ? "," : "") + tasks[i];
    return out + "]}";
}

// A community post with every required key; `more` adds or overrides nothing else.
inline std::string postJson(const std::string& id, const std::string& more = "") {
    return R"({"id": ")" + id + R"(", "category": "general", "images": [], "tags": [], "mentions": [], )"
           R"("pinned_by_author": false, "reaction_counts": {}, "comment_count": 0, "rsvp_going_count": 0, )"
           R"("rsvp_interested_count": 0, "view_count": 0, "status": "published", "my_poll_vote": [], "is_saved": false)" +
           (more.empty() ? "" : ", " + more) + "}";
}

class HomeFixture : public ::testing::Test {
protected:
    HomeFixture() {
        app.signIn();
        answerProfile(R"({"display_name": "Mia", "city": "Toronto"})");
        app.server->onData("GET", "/api/tasks", R"({"tasks": []})");
        app.server->onData("GET", "/api/tasks/mine", R"({"tasks": []})");
        app.server->onData("GET", "/api/helpers/available", R"({"helpers": []})");
        app.server->onData("GET", "/api/community/posts", R"({"posts": []})");
        app.server->on("GET", "/api/email/unread-count", 200, R"({"count": 0})");
        app.server->on("GET", "/api/email/inbox", 200, R"({"emails": []})");
    }

    AppHarness app;

    void answerProfile(const std::string& user) { app.server->onData("GET", "/api/users/me", R"({"user": )" + user + "}"); }

    // The home screen at the root of a stack whose pushed screens show their route.
    std::unique_ptr<platform::ui::testing::ScreenDriver> show() {
        using namespace platform::ui;
        auto ui = app.show(
            NavigationStack(View(HomeView()).navigationDestination<Route>([](const Route& r) { return Text(describe(r)); })),
            {390, 5000});
        ui->settle();
        return ui;
    }

    int count(const char* path) const { return app.server->count("GET", path); }
    const RecordedRequest& last(const char* path) const { return app.server->last("GET", path); }
};

} // namespace tundo::testing
