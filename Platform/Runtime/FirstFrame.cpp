#include "Platform/Runtime/FirstFrame.h"

#include "Platform/Runtime/Completion.h"

#include <mutex>

namespace tundo::platform {

namespace {

struct Waiting {
    std::mutex mutex;
    bool held = false, renderHeld = false;
    std::vector<std::function<void()>> work, afterRender;
};

Waiting& waiting() {
    static Waiting w;
    return w;
}

// Runs `work` now, or keeps it in `queue` while `held` is set.
void doneOrKept(bool Waiting::*held, std::vector<std::function<void()>> Waiting::*queue, std::function<void()> work) {
    auto& w = waiting();
    {
        std::lock_guard lock(w.mutex);
        if (w.*held) {
            (w.*queue).push_back(std::move(work));
            return;
        }
    }
    work();
}

} // namespace

void afterFirstFrame(std::function<void()> work) { doneOrKept(&Waiting::held, &Waiting::work, std::move(work)); }

void afterFirstRender(std::function<void()> work) {
    doneOrKept(&Waiting::renderHeld, &Waiting::afterRender, std::move(work));
}

Task<void> firstFrameShown() {
    {
        auto& w = waiting();
        std::lock_guard lock(w.mutex);
        if (!w.held) co_return;
    }
    co_await awaitCompletion<void>([](Completer<void> done) { afterFirstFrame([done] { done.resolve(); }); });
}

void holdWorkUntilFirstFrame() {
    auto& w = waiting();
    std::lock_guard lock(w.mutex);
    w.held = w.renderHeld = true;
}

std::vector<std::function<void()>> takeWorkAfterFirstRender() {
    auto& w = waiting();
    std::lock_guard lock(w.mutex);
    w.renderHeld = false;
    return std::exchange(w.afterRender, {});
}

std::vector<std::function<void()>> takeWorkAfterFirstFrame() {
    auto& w = waiting();
    std::lock_guard lock(w.mutex);
    w.held = false;
    // A first frame shown without a render of its own still lets the
    // render's work go.
    w.renderHeld = false;
    auto work = std::exchange(w.afterRender, {});
    for (auto& later : w.work) work.push_back(std::move(later));
    w.work.clear();
    return work;
}

} // namespace tundo::platform
