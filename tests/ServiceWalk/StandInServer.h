#pragma once

// The stand-in server (service/server.js) run as a child process on a free
// port of 127.0.0.1, from its sample data. The object owns the process: it is
// stopped when the object goes, and dies with the test process.

#include <string>
#include <thread>

#include <sys/types.h>

namespace tundo::testing {

class StandInServer {
public:
    // Starts the server and waits for its "listening on" line; throws when
    // it does not come within 30 seconds.
    StandInServer();
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // "http://127.0.0.1:PORT/"
    const std::string& baseURL() const { return baseURL_; }
    // Everything the server wrote to its standard error so far.
    std::string errors() const;

    void stop();

private:
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    int stderrFd_ = -1;
    std::string baseURL_;
    std::thread drain_;
    std::string errorPath_;
};

} // namespace tundo::testing
