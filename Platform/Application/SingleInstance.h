#pragma once

// One instance of the app per user session, as desktop apps are: the first
// launch owns the app's name on the session bus and serves the freedesktop
// application interface (org.freedesktop.Application: Activate, Open) there;
// a later launch hands its links (or, with none, only the wish to be seen) to
// that one and ends. Without a session bus every launch runs alone.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tundo::platform {

class SingleInstance {
public:
    enum class Role {
        first,       // owns the name: later launches come to `setHandler`'s handler
        handedOver,  // another instance took the links: this process is done
        alone,       // no session bus (or no answer): runs by itself
    };

    struct Options {
        std::string name;  // the bus name (AppIdentity::id)
        std::string objectPath;
        std::vector<std::string> links;
        // Empty: the session bus's address, as the desktop gives it.
        std::string busAddress;
        // How long the first instance may take to answer a later launch.
        std::chrono::milliseconds timeout = std::chrono::seconds(10);
    };

    // Decides at once; for `first`, requests arrive once the main loop runs.
    explicit SingleInstance(Options options);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    Role role() const;
    // Why it runs alone, for the log (empty otherwise).
    const std::string& reason() const;

    // On the main loop, once per later launch: its links, none when it only
    // asks to be brought forward. Launches that came before the handler was
    // set are delivered to it then, in order.
    void setHandler(std::function<void(std::vector<std::string> links)> handler);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace tundo::platform
