#pragma once

// The Node Socket.IO server of tests/peers/socketio-server.js, run as a child
// process on 127.0.0.1. What it reports is kept as parsed JSON records.

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace tundo::testing {

class SocketIOPeer {
public:
    struct Options {
        int port = 0;
        int pingIntervalMs = 25000;
        int pingTimeoutMs = 20000;
        // The only accepted session; empty: any non-empty one.
        std::string session{};
        bool refuseUnknown = false;
        // PEM files: serve over TLS.
        std::string tlsKey{};
        std::string tlsCert{};
    };

    // Starts the server and waits until it listens; throws when it cannot.
    explicit SocketIOPeer(Options options);
    SocketIOPeer() : SocketIOPeer(Options{}) {}
    ~SocketIOPeer();
    SocketIOPeer(const SocketIOPeer&) = delete;
    SocketIOPeer& operator=(const SocketIOPeer&) = delete;

    int port() const { return port_; }
    std::string baseURL() const;

    // Sends a command ({"cmd": ...}) and waits until the server has run it.
    void command(boost::json::object command);

    // Every record so far, or those of one type.
    std::vector<boost::json::object> records(const std::string& type = "") const;
    // The "received" records of one event name.
    std::vector<boost::json::object> received(const std::string& event) const;
    std::size_t count(const std::string& type) const { return records(type).size(); }

    // Stops the server at once, as a crash would.
    void kill();
    // Freezes and thaws the process (the connection stays open meanwhile).
    void pause();
    void resume();

private:
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
    void readLoop();

    Options options_;
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    int port_ = 0;
    int nextSeq_ = 1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<boost::json::object> records_;
    bool ended_ = false;
};

} // namespace tundo::testing
