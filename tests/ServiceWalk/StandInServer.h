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
    struct Options {
        // Keeps the state in files there (made and removed by the object),
        // so that it outlives a restart.
        bool keepsState = false;
    };

    // Starts the server and waits for its "listening on" line; throws when
    // it does not come within 30 seconds.
    StandInServer();
    explicit StandInServer(Options options);
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // "http://127.0.0.1:PORT/"
    const std::string& baseURL() const { return baseURL_; }
    // Everything the server wrote to its standard error so far.
    std::string errors() const;

    void stop();
    // Starts it again on the same port, from the state it kept (with
    // keepsState; else from the sample data).
    void start();
    // Freezes the process (SIGSTOP): connections stay open, nothing answers.
    void pause();
    void resume();
    bool isRunning() const { return pid_ > 0; }

private:
    void launch(int port);

    Options options_;
    std::string dataDirectory_;
    int port_ = 0;
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    std::string baseURL_;
    std::thread drain_;
    std::string errorPath_;
};

} // namespace tundo::testing
