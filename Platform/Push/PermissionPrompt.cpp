/*
 * Holds one process-wide permission question and shows it as an alert over the app's content.
 * DesktopPush's prompt adds a waiting completer and raises the alert; a button's answer then
 * resolves the waiting completers with the same result and lowers it.
 */
#include "Platform/Push/PermissionPrompt.h"

#include "Platform/Push/DesktopPush.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Published.h"
#include "Platform/UI/Localization.h"
#include "Platform/UI/State.h"

#include <vector>

namespace tundo::platform {

namespace {

struct Question {
    Published<bool> shown{false};
    std::vector<Completer<bool>> waiting;
};

Question& question() {
    static Question q;
    return q;
}

void answer(bool granted) {
    auto& q = question();
    // Taken out first, because a resumed asker could add to the list while it is being walked.
    auto waiting = std::move(q.waiting);
    q.waiting.clear();
    for (auto& completer : waiting) completer.resolve(granted);
    q.shown.set(false);
}

struct PromptHost : ui::Component {
    ui::View content;

    ui::View body() override {
        using namespace ui;
        auto& q = question();
        observe(q.shown);
        // Capturing by reference is fine here: the question is a function-local static and
        // outlives the view.
        Binding<bool> shown([&q] { return q.shown.get(); }, [&q](const bool& v) { q.shown.set(v); });
        return content.alert(
            Text(L("notifications.permission_title", "Allow notifications?")), shown,
            {Button(L("notifications.permission_allow", "Allow"), [] { answer(true); }),
             Button(L("notifications.permission_deny", "Don't Allow"), [] { answer(false); }, ButtonRole::cancel)},
            Text(L("notifications.permission_message", "Tundo can tell you about offers, messages and task updates.")));
    }
};

} // namespace

ui::View withNotificationPermissionPrompt(ui::View content) {
    DesktopPush::shared().setPermissionPrompt([]() -> Task<bool> {
        // The asking coroutine stays suspended until answer() resolves its completer.
        co_return co_await awaitCompletion<bool>([](Completer<bool> completer) {
            auto& q = question();
            // Askers at the same time share one question.
            q.waiting.push_back(completer);
            q.shown.set(true);
        });
    });
    // The host is built after the prompt is installed; installing again replaces the earlier
    // prompt.
    PromptHost host;
    host.content = std::move(content);
    return ui::View(host);
}

} // namespace tundo::platform
