#pragma once

// The task detail model of task "t1" over the scripted server, without a
// screen: a test sets the loaded detail, runs one action to its end and
// reads the model's state and the requests sent. Every reload answers with
// `reloadJson` unless a test scripts another answer.

#include "Platform/Runtime/Spawn.h"
#include "Tundo/TaskDetail/TaskDetailViewModel.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <memory>
#include <string>

namespace tundo::testing {

struct TaskDetailModelHarness {
    static constexpr const char* detailPath = "/api/tasks/t1/detail";

    LocaleScope locale{"en_US"};
    AppHarness app;
    std::shared_ptr<TaskDetailViewModel> model = std::make_shared<TaskDetailViewModel>("t1", std::nullopt);

    explicit TaskDetailModelHarness(const std::string& detailJson = R"({"task": {"id": "t1"}})") {
        app.signIn();
        model->attach(app.services);
        app.server->onData("GET", detailPath, detailJson);
        setDetail(detailJson);
    }

    void setDetail(const std::string& json) { model->detail = TundoCoders::decode<TaskDetailDocument>(json); }
    void run(platform::Task<void> action) {
        platform::runBlocking(std::move(action));
        app.runtime.runUntilIdle();
    }
    int loads() const { return app.server->count("GET", detailPath); }
    int calls(const std::string& method, const std::string& path) const { return app.server->count(method, path); }
    std::string body(const std::string& method, const std::string& path) const {
        return app.server->last(method, path).body.value_or("<none>");
    }
    // "error: text", "success: text" or "none".
    std::string notice() const {
        if (!model->notice->has_value()) return "none";
        return std::string(*model->noticeIsError ? "error: " : "success: ") + **model->notice;
    }
};

} // namespace tundo::testing
