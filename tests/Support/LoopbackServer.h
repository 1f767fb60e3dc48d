#pragma once

// A small HTTP/1.1 server on 127.0.0.1 (plain or TLS), for tests of real I/O:
// records every request and answers with what the test's handler returns.

#include "tests/Support/TestCertificates.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tundo::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string target;
    HeaderList headers;
    std::string body;
    // The SNI name the client sent, if any.
    std::string serverName;

    std::optional<std::string> header(std::string_view name) const;
    int headerCount(std::string_view name) const;
};

struct CannedResponse {
    int status = 200;
    std::string reason = "OK";
    HeaderList headers;
    std::string body;
    std::chrono::milliseconds delayBeforeResponse{0};
    // Sends the headers and the first half of the body, then waits this long.
    std::chrono::milliseconds stallInBody{0};
    // Closes the connection without answering.
    bool closeWithoutResponse = false;
    // Sends the headers and the first half of the body, then closes.
    bool closeInBody = false;
    // Sends these bytes in place of an HTTP answer, then closes.
    std::optional<std::string> rawReply;
};

struct TlsIdentity {
    Certificate leaf;
    std::vector<Certificate> extraChain; // sent after the leaf, e.g. the intermediate
};

class LoopbackServer {
public:
    using Handler = std::function<CannedResponse(const RecordedRequest&)>;

    explicit LoopbackServer(Handler handler, std::optional<TlsIdentity> tls = std::nullopt);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(std::string_view host = "127.0.0.1") const;
    std::vector<RecordedRequest> requests() const;
    int handshakeFailures() const { return handshakeFailures_.load(); }
    int connectionsAccepted() const { return connections_.load(); }

    // A port on which nothing listens (bound and closed again).
    static int unusedPort();

private:
    void acceptLoop();
    void serve(int fd);
    bool waitOrStop(std::chrono::milliseconds delay);

    Handler handler_;
    void* sslContext_ = nullptr;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> handshakeFailures_{0};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
    std::vector<RecordedRequest> requests_;
    std::vector<int> openFds_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

} // namespace tundo::testing
