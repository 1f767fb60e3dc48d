#pragma once

// The factory a front-end (or a test) installs in place of a manager's
// desktop default. Any thread may install one or make a manager.

#include <memory>
#include <mutex>
#include <utility>

namespace tundo::platform::detail {

template <class Manager>
class InstalledFactory {
public:
    using Factory = typename Manager::Factory;

    // The installed factory's manager, else a new `Default`.
    template <class Default>
    std::unique_ptr<Manager> make() {
        Factory factory;
        {
            std::lock_guard lock(mutex_);
            factory = factory_;
        }
        if (factory) return factory();
        return std::make_unique<Default>();
    }

    void install(Factory factory) {
        std::lock_guard lock(mutex_);
        factory_ = std::move(factory);
    }

private:
    std::mutex mutex_;
    Factory factory_;
};

} // namespace tundo::platform::detail
