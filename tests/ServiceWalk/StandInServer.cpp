/*
 * Runs the Node server script as a child process and learns its address from what it prints.
 * launch() forks with the child's stdout on a pipe and its stderr in a temporary file, then reads
 * stdout until the listening line gives baseURL_ and port_. From then on a thread owns the reading
 * of that pipe and discards what arrives. stop() undoes this in a fixed order, child first, then
 * thread, then descriptor and error file, and leaves port_ alone so that start() can ask for the
 * same port again.
 */
#include "tests/ServiceWalk/StandInServer.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TUNDO_NODE_EXECUTABLE
#define TUNDO_NODE_EXECUTABLE "node"
#endif

namespace tundo::testing {

namespace {

constexpr const char* kListening = "listening on ";

// Reads one byte per call, so nothing after the newline is taken from the pipe; the next call, and
// later the drain thread, go on from there. The newline itself is dropped.
std::string readLine(int fd, std::chrono::steady_clock::time_point deadline) {
    std::string line;
    char c;
    while (true) {
        // Worked out again on each pass, because the caller shares one deadline over all lines: a
        // server that prints many other lines gets no extra time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) throw std::runtime_error("the stand-in server did not say where it listens");
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // Zero bytes means the write end is closed, which happens when the child exits, so a crash
        // at startup is reported at once and not after the full wait.
        if (n <= 0) throw std::runtime_error("the stand-in server ended before it listened");
        if (c == '\n') return line;
        line += c;
    }
}

} // namespace

StandInServer::StandInServer() : StandInServer(Options{}) {}

StandInServer::StandInServer(Options options) : options_(options) {
    std::signal(SIGPIPE, SIG_IGN);
    if (options_.keepsState) {
        char directory[] = "/tmp/tundo-standin-data-XXXXXX";
        if (!::mkdtemp(directory)) throw std::runtime_error("cannot make a folder for the server's state");
        dataDirectory_ = directory;
    }
    launch(0);
}

void StandInServer::start() {
    // Does nothing while a process is held. Otherwise port_ carries the number found by the
    // previous launch, so the address clients already have stays valid.
    if (pid_ <= 0) launch(port_);
}

void StandInServer::pause() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void StandInServer::resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

void StandInServer::launch(int port) {
    char pattern[] = "/tmp/tundo-standin-XXXXXX";
    const int errFd = ::mkstemp(pattern);
    if (errFd < 0) throw std::runtime_error("cannot make a file for the server's errors");
    errorPath_ = pattern;
    int out[2];
    // Close-on-exec drops the pipe's own descriptors in the server, while the dup2 copy on its
    // stdout stays open. The child's exit then closes the write end, which is the end of input
    // that the readers wait for.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for the server");
    const pid_t parent = ::getpid();
    const std::string dataDirectory = dataDirectory_;
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot start the stand-in server");
    if (pid_ == 0) {
        // The server must not outlive the test, whatever ends it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before prctl took effect, and then no signal would come. A
        // changed parent id shows that case.
        if (::getppid() != parent) ::_exit(127);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        const std::string script = std::string(TUNDO_SOURCE_DIR) + "/service/server.js";
        const char* node = TUNDO_NODE_EXECUTABLE;
        const std::string portText = std::to_string(port);
        if (dataDirectory.empty())
            ::execl(node, node, script.c_str(), "--port", portText.c_str(), "--host", "127.0.0.1", static_cast<char*>(nullptr));
        else
            ::execl(node, node, script.c_str(), "--port", portText.c_str(), "--host", "127.0.0.1", "--data",
                    dataDirectory.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(errFd);
    stdoutFd_ = out[0];
    try {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            const std::string line = readLine(stdoutFd_, deadline);
            const auto at = line.find(kListening);
            if (at == std::string::npos) continue;
            baseURL_ = line.substr(at + std::strlen(kListening));
            if (baseURL_.empty() || baseURL_.back() != '/') baseURL_ += '/';
            const auto colon = baseURL_.rfind(':');
            port_ = colon == std::string::npos ? 0 : std::atoi(baseURL_.c_str() + colon + 1);
            break;
        }
    } catch (...) {
        // Read before stop(), which deletes the error file and clears its path.
        const std::string log = errors();
        stop();
        throw std::runtime_error(std::string("the stand-in server did not start: ") + log);
    }
    // Whatever it writes later is read and dropped, so it never blocks on a full pipe.
    drain_ = std::thread([fd = stdoutFd_] {
        char buffer[4096];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
        }
    });
}

StandInServer::~StandInServer() {
    stop();
    if (!dataDirectory_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(dataDirectory_, ec);
    }
}

std::string StandInServer::errors() const {
    std::ifstream in(errorPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void StandInServer::stop() {
    // A process frozen by pause() would not act on SIGTERM, so it is continued first.
    if (pid_ > 0) {
        ::kill(pid_, SIGCONT);
        ::kill(pid_, SIGTERM);
        int status = 0;
        bool ended = false;
        // 50 polls of 20 ms give the server about one second to end by itself before SIGKILL.
        for (int i = 0; i < 50 && !ended; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) ended = true;
            else ::usleep(20000);
        }
        if (!ended) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    // The drain thread leaves its loop at end of input, so the join comes after the child has
    // ended. The descriptor is closed after the join, so the thread cannot read from a number that
    // has been reused.
    if (drain_.joinable()) drain_.join();
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    stdoutFd_ = -1;
    if (!errorPath_.empty()) ::unlink(errorPath_.c_str());
    errorPath_.clear();
}

} // namespace tundo::testing
