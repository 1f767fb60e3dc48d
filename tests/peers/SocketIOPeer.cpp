/*
 * Runs a Node script as a child process and talks to it over two pipes: JSON commands go to its
 * stdin, and each JSON line from its stdout becomes a record. The constructor spawns the child,
 * starts a reader thread and waits for a "listening" record that gives the port. The reader
 * appends to records_ under mutex_ and signals changed_; command() and the constructor sleep on
 * that until their record shows up or the stream ends. kill() reaps the child, joins the reader
 * and closes the pipes, and the destructor relies on it.
 */
#include "tests/peers/SocketIOPeer.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <csignal>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tundo::testing {

namespace {

#ifndef TUNDO_NODE_EXECUTABLE
// A bare name works here because posix_spawnp searches PATH.
#define TUNDO_NODE_EXECUTABLE "node"
#endif

const char* const scriptPath = TUNDO_SOURCE_DIR "/tests/peers/socketio-server.js";

// A missing key or a value that is not a string counts as no match, so records of any shape can be
// tested.
bool hasText(const boost::json::object& record, const char* key, std::string_view text) {
    auto it = record.find(key);
    return it != record.end() && it->value().is_string() && it->value().get_string() == text;
}

// write may take only part of the text, so the loop goes on from the first unsent byte.
void writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("writing to the peer failed: ") + std::strerror(errno));
        }
        written += static_cast<std::size_t>(n);
    }
}

} // namespace

SocketIOPeer::SocketIOPeer(Options options) : options_(std::move(options)) {
    // A peer that died must not take the test with it.
    std::signal(SIGPIPE, SIG_IGN);

    boost::json::object settings{{"port", options_.port},
                                 {"pingInterval", options_.pingIntervalMs},
                                 {"pingTimeout", options_.pingTimeoutMs},
                                 {"refuseUnknown", options_.refuseUnknown}};
    if (!options_.session.empty()) settings["session"] = options_.session;
    if (!options_.tlsKey.empty()) settings["tls"] = boost::json::object{{"key", options_.tlsKey}, {"cert", options_.tlsCert}};
    const std::string argument = boost::json::serialize(settings);

    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make pipes for the peer");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so the child keeps just its stdin and stdout from
    // these pipes.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    std::string node = TUNDO_NODE_EXECUTABLE;
    std::string script = scriptPath;
    char* argv[] = {node.data(), script.data(), const_cast<char*>(argument.c_str()), nullptr};
    const int spawned = ::posix_spawnp(&pid_, node.c_str(), &actions, nullptr, argv, environ);
    // The parent must drop its copies of the child's ends: with fromChild[1] open here, readLoop
    // would never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // posix_spawnp returns the error number itself, hence strerror(spawned) and not errno.
    if (spawned != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        pid_ = -1;
        throw std::runtime_error("cannot start " + node + ": " + std::strerror(spawned));
    }
    stdinFd_ = toChild[1];
    stdoutFd_ = fromChild[0];
    reader_ = std::thread([this] { readLoop(); });

    const bool listening = waitFor([this] {
        for (const auto& record : records_)
            if (hasText(record, "type", "listening")) return true;
        // Ends the wait early if the child exits, so true does not prove that it listens; port_
        // staying 0 tells the two apart.
        return ended_;
    }, std::chrono::seconds(20));
    std::unique_lock lock(mutex_);
    for (const auto& record : records_)
        if (hasText(record, "type", "listening")) port_ = static_cast<int>(record.at("port").to_number<int>());
    lock.unlock();
    if (!listening || port_ == 0) {
        // The destructor does not run when a constructor throws, and destroying a joinable reader_
        // would terminate the program.
        kill();
        throw std::runtime_error("the Socket.IO peer did not start (is `npm ci` done?)");
    }
}

SocketIOPeer::~SocketIOPeer() { kill(); }

std::string SocketIOPeer::baseURL() const {
    return std::string(options_.tlsKey.empty() ? "http" : "https") + "://" +
           (options_.tlsKey.empty() ? "127.0.0.1" : "localhost") + ":" + std::to_string(port_) + "/";
}

void SocketIOPeer::readLoop() {
    // Reads ignore line borders: after `{"a":1}\n{"b"` one record is stored and `{"b"` stays here
    // until its newline comes.
    std::string pending;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(stdoutFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t newline;
        while ((newline = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            boost::system::error_code ec;
            auto value = boost::json::parse(line, ec);
            // Lines that are not a JSON object are skipped.
            if (ec || !value.is_object()) continue;
            std::lock_guard lock(mutex_);
            records_.push_back(value.as_object());
            changed_.notify_all();
        }
    }
    std::lock_guard lock(mutex_);
    // Wakes waiters that would otherwise sleep until their timeout.
    ended_ = true;
    changed_.notify_all();
}

// The condition runs with mutex_ held, so it may read records_ directly but must not call
// records(), which locks the same mutex.
bool SocketIOPeer::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, condition);
}

void SocketIOPeer::command(boost::json::object command) {
    // The number ties a reply to its command: the first is sent with seq 1 and waits for a "done"
    // record with seq 1, so older replies still in records_ do not match.
    const int seq = nextSeq_++;
    command["seq"] = seq;
    writeAll(stdinFd_, boost::json::serialize(command) + "\n");
    const bool done = waitFor([&] {
        for (const auto& record : records_)
            if (hasText(record, "type", "done") && record.at("seq").to_number<int>() == seq) return true;
        return ended_;
    }, std::chrono::seconds(10));
    if (!done || ended_) throw std::runtime_error("the peer did not run " + boost::json::serialize(command));
}

std::vector<boost::json::object> SocketIOPeer::records(const std::string& type) const {
    std::lock_guard lock(mutex_);
    std::vector<boost::json::object> result;
    for (const auto& record : records_)
        if (type.empty() || hasText(record, "type", type)) result.push_back(record);
    return result;
}

// Takes no lock itself, since records() locks and hands back a copy.
std::vector<boost::json::object> SocketIOPeer::received(const std::string& event) const {
    std::vector<boost::json::object> result;
    for (auto& record : records("received"))
        if (hasText(record, "event", event)) result.push_back(record);
    return result;
}

void SocketIOPeer::kill() {
    // The guard matters in pause() and resume() too: ::kill with pid -1 would signal every process
    // it may reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (stdinFd_ >= 0) ::close(stdinFd_);
    stdinFd_ = -1;
    // Join comes after the child's death, which ends the blocked read, and before stdoutFd_ is
    // closed, as the reader still uses it. The resets to -1 let kill() run again from the
    // destructor.
    if (reader_.joinable()) reader_.join();
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    stdoutFd_ = -1;
}

// A command() sent while stopped gets no reply and throws after its 10 seconds unless resume()
// comes first; kill() works on a stopped process.
void SocketIOPeer::pause() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void SocketIOPeer::resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

} // namespace tundo::testing
