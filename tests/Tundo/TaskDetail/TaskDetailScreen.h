#pragma once

// The task detail screen of task "t1" over the scripted server, signed in,
// in the en_US locale and the UTC zone, inside the shell's navigation stack.
// Bundle suggestions answer empty unless a test says otherwise.

#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskDetailView.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tundo::testing {

struct TaskDetailScreen {
    static constexpr const char* detailPath = "/api/tasks/t1/detail";
    static constexpr const char* bundlePath = "/api/search/bundle-suggestions/t1";

    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
    std::unique_ptr<platform::ui::testing::ScreenDriver> ui;

    TaskDetailScreen() {
        app.signIn();
        app.server->onData("GET", bundlePath, R"({"suggestions": []})");
    }
    ~TaskDetailScreen() { ui.reset(); }

    // The detail every later load answers with.
    void answer(const std::string& detailJson) { app.server->onData("GET", detailPath, detailJson); }
    void open(std::optional<std::string> agreementId = std::nullopt) {
        ui = app.showInStack(platform::ui::View(TaskDetailView("t1", std::move(agreementId))), {390, 6000});
        ui->settle();
    }
    // Answers with `detailJson` and opens the screen.
    void show(const std::string& detailJson) {
        answer(detailJson);
        open();
    }
    int loads() const { return app.server->count("GET", detailPath); }
    // The JSON body of the last request to a path.
    std::string body(const std::string& method, const std::string& path) const {
        return app.server->last(method, path).body.value_or("<none>");
    }
    // The alert's title and message, or "none".
    std::string alertText() {
        auto alert = ui->alert();
        return alert ? alert->title + ": " + alert->message : std::string("none");
    }
    void dismissAlert() { ui->chooseAlertAction("OK"); }
};

} // namespace tundo::testing
