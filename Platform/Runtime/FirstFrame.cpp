/*
 * Holds start-up work behind one flag and one list under a mutex: while the flag is set, work is
 * queued; clearing it hands the list to the caller and lets later work run at once.
 */
#include "Platform/Runtime/FirstFrame.h"

#include "Platform/Runtime/Completion.h"

#include <mutex>

namespace tundo::platform {

namespace {

struct Waiting {
    std::mutex mutex;
    bool held = false;
    std::vector<std::function<void()>> work;
};

Waiting& waiting() {
    static Waiting w;
    return w;
}

} // namespace

void afterFirstFrame(std::function<void()> work) {
    auto& w = waiting();
    {
        std::lock_guard lock(w.mutex);
        if (w.held) {
            w.work.push_back(std::move(work));
            return;
        }
    }
    // Runs outside the lock, so the work may itself call afterFirstFrame.
    work();
}

Task<void> firstFrameShown() {
    {
        auto& w = waiting();
        std::lock_guard lock(w.mutex);
        if (!w.held) co_return;
    }
    // The lock is released by now, as afterFirstFrame takes it again; if the hold ended in
    // between, the completer resolves at once.
    co_await awaitCompletion<void>([](Completer<void> done) { afterFirstFrame([done] { done.resolve(); }); });
}

void holdWorkUntilFirstFrame() {
    auto& w = waiting();
    std::lock_guard lock(w.mutex);
    w.held = true;
}

std::vector<std::function<void()>> takeWorkAfterFirstFrame() {
    auto& w = waiting();
    std::lock_guard lock(w.mutex);
    w.held = false;
    return std::exchange(w.work, {});
}

} // namespace tundo::platform
