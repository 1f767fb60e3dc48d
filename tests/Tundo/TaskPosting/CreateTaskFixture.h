/*
 * Starts each test from a root screen with a single link and reaches the form by tapping it, so
 * that leaving the form can be observed too. SetUp scripts the replies before any screen exists,
 * and a test overrides one by scripting the same path again, usually before show(). show() is
 * prepare() followed by open(), which a test can also call separately to act between them. `ui` is
 * null until prepare() has run, and the typing, tapping and lookup helpers depend on it.
 */
#pragma once

// The posting screen pushed on a stack over a scripted server that accepts
// everything until a test says otherwise.

#include "Tundo/TaskPosting/CreateTaskView.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Text/Formatting.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

namespace tundo::testing {

class CreateTaskFixture : public ::testing::Test {
public:
    AppHarness app{"session"};
    std::unique_ptr<platform::ui::testing::ScreenDriver> ui;

    void SetUp() override {
        user(R"({"id": "u1"})");
        app.server->onData("GET", "/api/task-templates/system", R"({"templates": []})");
        app.server->onData("POST", "/api/tasks", R"({"task_id": "t1"})");
        app.server->onData("POST", "/api/recurring-tasks", R"({"recurring_task": {"id": "r1"}})");
        app.server->onData("POST", "/api/categories/suggest", R"({"suggestions": []})");
        app.server->onData("POST", "/api/tasks/upload-photo", R"({"photo_url": "https://cdn.test/p1.jpg"})");
    }

    void user(const std::string& json) { app.server->onData("GET", "/api/users/me", R"({"user": )" + json + "}"); }

    // Builds the driver; the screen is pushed by open().
    void prepare(std::string description = "") {
        using namespace platform::ui;
        // The destination closure runs only when the link is tapped, after prepare() has returned,
        // so it captures the description by value.
        ui = app.show(NavigationStack(VStack({NavigationLink(1, Text("Open the form"))})
                                          .navigationDestination<int>([description](const int&) {
                                              return View(CreateTaskView(description));
                                          })));
    }
    void open() { ui->tap(platform::ui::testing::withText("Open the form")); }
    void show(std::string description = "") {
        prepare(std::move(description));
        open();
    }
    // Depth 1 is the form pushed on the root; going back makes it 0.
    bool onScreen() { return ui->navigation().depth == 1; }

    void type(const char* key, const std::string& text) { ui->replaceText(platform::ui::testing::withKey(key), text); }
    void toggle(const char* key) { ui->toggle(platform::ui::testing::withKey(key)); }
    // The chosen option of the picker labelled by `key`.
    std::string pickerValue(const std::string& key) {
        using namespace platform::ui::testing;
        for (auto& picker : ui->findAll(ofKind(ViewKind::picker)))
            if (picker.key() == key) return picker.value();
        // Records a failure without stopping the test; the empty result then usually fails the
        // caller's comparison as well.
        ADD_FAILURE() << "no picker " << key;
        return {};
    }
    // Taps what may lie below the fold.
    void tapKey(const char* key) {
        using namespace platform::ui::testing;
        ui->scrollTo(withKey(key));
        ui->tap(withKey(key));
    }
    void post() { ui->tap(platform::ui::testing::withKey("task.create.submit.post")); }
    // A form that passes every check: paid by the hour.
    void fillValidForm() {
        type("task.create.field.title", "Fix the fence");
        type("task.create.field.area", "Downtown");
        type("task_edit.hourly_rate", "30");
        type("task_edit.max_spend", "90");
    }
    // Needs a post to have been sent, since the body of the last request is dereferenced
    // unchecked.
    std::string taskBody() { return *app.server->last("POST", "/api/tasks").body; }
    int posts() { return app.server->count("POST", "/api/tasks"); }
    bool shows(const std::string& text) { return ui->exists(platform::ui::testing::withText(text)); }
};

} // namespace tundo::testing
