#pragma once

// Threads that paint the bands of one frame at once: the caller paints one
// band itself and waits for the rest, so a frame is still painted, start to
// end, within its call.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tundo::platform::desktop {

class PaintPool {
public:
    // `helpers` threads besides the caller's.
    explicit PaintPool(int helpers);
    ~PaintPool();
    PaintPool(const PaintPool&) = delete;
    PaintPool& operator=(const PaintPool&) = delete;

    // How many bands a frame is painted in at once: one a core this
    // process may run on, at most four (each band walks the whole draw
    // list, and a frame in more repeats more than it saves).
    static int bandsAtOnce();
    // The process's pool, made when first asked for: bandsAtOnce() - 1
    // helpers.
    static PaintPool& shared();
    // Cores this process may run on (its affinity, as `taskset` sets it).
    static int coresAvailable();

    int helpers() const { return int(threads_.size()); }

    // Runs job(0) ... job(jobs - 1), on the caller and the helpers, and
    // returns when all have ended; the first exception a job threw is
    // thrown again here. While another caller's jobs run, the caller runs
    // its own alone.
    void run(int jobs, const std::function<void(int)>& job);

private:
    void work();
    // Takes and runs jobs until none is left; false when there was none.
    bool runJobs(std::unique_lock<std::mutex>& lock);

    std::mutex caller_, mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* job_ = nullptr;
    int next_ = 0, jobs_ = 0, running_ = 0;
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace tundo::platform::desktop
