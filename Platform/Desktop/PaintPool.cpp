#include "Platform/Desktop/PaintPool.h"

#include "Platform/Runtime/ThreadMemory.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include <sched.h>

namespace tundo::platform::desktop {

PaintPool::PaintPool(int helpers) {
    for (int i = 0; i < std::max(0, helpers); ++i) threads_.emplace_back([this] { work(); });
}

PaintPool::~PaintPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

int PaintPool::coresAvailable() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

int PaintPool::bandsAtOnce() {
    static const int bands = std::min(coresAvailable(), 4);
    return bands;
}

PaintPool& PaintPool::shared() {
    // Never destroyed: a frame may still be painted while the program ends.
    static PaintPool* pool = new PaintPool(bandsAtOnce() - 1);
    return *pool;
}

bool PaintPool::runJobs(std::unique_lock<std::mutex>& lock) {
    bool ran = false;
    while (job_ && next_ < jobs_) {
        const int index = next_++;
        const auto* job = job_;
        ++running_;
        lock.unlock();
        std::exception_ptr failed;
        try {
            (*job)(index);
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        if (failed && !failure_) failure_ = failed;
        --running_;
        ran = true;
    }
    return ran;
}

void PaintPool::work() {
    std::unique_lock lock(mutex_);
    auto due = [&] { return stopping_ || (job_ && next_ < jobs_); };
    // What a helper freed of its bands (glyph images, Cairo's and pixman's
    // working state) is given back once no frame has come for a while: a
    // window at rest does not keep a helper's pages, and one being used
    // reuses them from frame to frame.
    bool toGiveBack = false;
    for (;;) {
        if (toGiveBack && !wake_.wait_for(lock, std::chrono::milliseconds(500), due)) {
            toGiveBack = false;
            lock.unlock();
            giveBackFreedMemory();
            lock.lock();
            continue;
        }
        wake_.wait(lock, due);
        if (stopping_) return;
        toGiveBack = runJobs(lock) || toGiveBack;
        if (running_ == 0) done_.notify_all();
    }
}

void PaintPool::run(int jobs, const std::function<void(int)>& job) {
    if (jobs <= 0) return;
    // A second caller meanwhile (another thread painting) runs its jobs
    // itself.
    std::unique_lock caller(caller_, std::try_to_lock);
    if (threads_.empty() || jobs == 1 || !caller.owns_lock()) {
        for (int i = 0; i < jobs; ++i) job(i);
        return;
    }
    std::unique_lock lock(mutex_);
    job_ = &job;
    next_ = 0;
    jobs_ = jobs;
    failure_ = nullptr;
    lock.unlock();
    wake_.notify_all();
    lock.lock();
    runJobs(lock);
    done_.wait(lock, [&] { return next_ >= jobs_ && running_ == 0; });
    job_ = nullptr;
    jobs_ = 0;
    if (std::exception_ptr failed = std::exchange(failure_, nullptr)) std::rethrow_exception(failed);
}

} // namespace tundo::platform::desktop
