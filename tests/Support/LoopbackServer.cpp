/*
 * Listens on a loopback port and serves each accepted connection on its own thread. The
 * constructor prepares optional TLS, binds and starts acceptLoop(), which hands every connection
 * it keeps to serve(). That method parses requests, records them, asks the handler for a
 * CannedResponse and plays it out, including its delays, stalls and early closes. mutex_ guards
 * requests_, openFds_ and workers_ while threads run, and stopping_ with stopSignal_ cuts waits
 * short on shutdown.
 */
#include "tests/Support/LoopbackServer.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <strings.h>

namespace tundo::testing {

namespace {

// The views need not end in a null byte, so the sizes are compared first and then bound the
// comparison.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string(s);
}

// One connection's byte stream, plain or TLS.
struct Connection {
    int fd;
    SSL* ssl = nullptr;

    long read(char* buffer, int size) {
        if (ssl) return SSL_read(ssl, buffer, size);
        return ::recv(fd, buffer, static_cast<std::size_t>(size), 0);
    }
    // Either call may take a part of the data, so the loop sends the rest until nothing is left.
    // Empty data succeeds without a call, and false means the connection can't be used further.
    bool write(std::string_view data) {
        while (!data.empty()) {
            long n = ssl ? SSL_write(ssl, data.data(), static_cast<int>(data.size()))
                         : ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            data.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
};

} // namespace

// With repeated headers the first one wins; headerCount() tells a test whether a name was sent
// more than once.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (equalsIgnoringCase(n, name)) return v;
    return std::nullopt;
}

int RecordedRequest::headerCount(std::string_view name) const {
    return static_cast<int>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return equalsIgnoringCase(h.first, name); }));
}

LoopbackServer::LoopbackServer(Handler handler, std::optional<TlsIdentity> tls) : handler_(std::move(handler)) {
    // A client that hangs up must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    if (tls) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate(ctx, tls->leaf.cert.get()) != 1 ||
            SSL_CTX_use_PrivateKey(ctx, tls->leaf.key.key.get()) != 1)
            throw std::runtime_error("test server: bad identity");
        // The add1 form takes its own reference, so the context stays valid after tls is destroyed
        // at the end of the constructor.
        for (const auto& extra : tls->extraChain) SSL_CTX_add1_chain_cert(ctx, extra.cert.get());
        sslContext_ = ctx;
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("test server: cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters. Shutting down the listening socket wakes accept, and once the acceptor is
// joined no new worker can appear. Then the open connections are shut down, so that workers
// blocked in a read return and can be joined. The TLS context goes last, because workers use it.
LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    stopSignal_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    acceptor_.join();
    ::close(listenFd_);
    {
        std::lock_guard lock(mutex_);
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without holding mutex_, since serve() locks it on its way out and would otherwise
    // wait forever.
    for (auto& worker : workers_) worker.join();
    if (sslContext_) SSL_CTX_free(static_cast<SSL_CTX*>(sslContext_));
}

std::string LoopbackServer::url(std::string_view host) const {
    return std::string(sslContext_ ? "https://" : "http://") + std::string(host) + ":" + std::to_string(port_);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The zeroed port makes bind choose a free one. Nothing reserves it after the close, so it is best
// used right away.
int LoopbackServer::unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

void LoopbackServer::acceptLoop() {
    while (!stopping_) {
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) {
            if (stopping_) return;
            continue;
        }
        ++connections_;
        std::lock_guard lock(mutex_);
        // Shutdown may have begun between accept and the lock; the connection is then dropped
        // without starting a worker.
        if (stopping_) {
            ::close(fd);
            return;
        }
        // Listed before its worker starts, so that the erase at the end of serve() finds it.
        openFds_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

// True when the whole delay has passed, false when the server is stopping. The predicate also
// covers early wakeups.
bool LoopbackServer::waitOrStop(std::chrono::milliseconds delay) {
    std::unique_lock lock(mutex_);
    return !stopSignal_.wait_for(lock, delay, [this] { return stopping_.load(); });
}

void LoopbackServer::serve(int fd) {
    Connection connection{fd};
    std::string serverName;
    if (sslContext_) {
        connection.ssl = SSL_new(static_cast<SSL_CTX*>(sslContext_));
        SSL_set_fd(connection.ssl, fd);
        if (SSL_accept(connection.ssl) != 1) {
            ++handshakeFailures_;
            ERR_clear_error();
            SSL_free(connection.ssl);
            ::close(fd);
            return;
        }
        if (const char* name = SSL_get_servername(connection.ssl, TLSEXT_NAMETYPE_host_name)) serverName = name;
    }
    std::string buffer;
    char chunk[16384];
    bool open = true;
    while (open && !stopping_) {
        std::size_t headerEnd;
        // Searches before reading, because the buffer may already hold the next request, sent
        // together with the previous one.
        while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            long n = connection.read(chunk, sizeof chunk);
            if (n <= 0) {
                open = false;
                break;
            }
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        if (!open) break;
        RecordedRequest request;
        request.serverName = serverName;
        std::string_view head(buffer.data(), headerEnd);
        std::size_t lineEnd = head.find("\r\n");
        std::string_view requestLine = head.substr(0, lineEnd);
        // Example: in "GET /a HTTP/1.1" the spaces are at 3 and 6, so the method is the first 3
        // characters and the target is the 6 - 3 - 1 = 2 characters from position 4, "/a".
        std::size_t firstSpace = requestLine.find(' ');
        std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
        request.method = std::string(requestLine.substr(0, firstSpace));
        request.target = std::string(requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1));
        while (lineEnd != std::string_view::npos && lineEnd < head.size()) {
            std::size_t next = head.find("\r\n", lineEnd + 2);
            // The last header has no line break after it within head, so next is npos: substr then
            // takes the rest and the loop ends.
            std::string_view line = head.substr(lineEnd + 2, next == std::string_view::npos ? next : next - lineEnd - 2);
            std::size_t colon = line.find(':');
            if (colon != std::string_view::npos)
                request.headers.emplace_back(std::string(line.substr(0, colon)), trim(line.substr(colon + 1)));
            lineEnd = next;
        }
        std::size_t contentLength = 0;
        // Without this header the body counts as empty, and whatever follows the blank line is
        // read as the next request.
        if (auto value = request.header("Content-Length")) contentLength = std::stoul(*value);
        buffer.erase(0, headerEnd + 4);
        while (buffer.size() < contentLength) {
            long n = connection.read(chunk, sizeof chunk);
            if (n <= 0) {
                open = false;
                break;
            }
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        if (!open) break;
        request.body = buffer.substr(0, contentLength);
        buffer.erase(0, contentLength);
        {
            std::lock_guard lock(mutex_);
            // Stored before the handler runs and before any reply, so a test that has its answer
            // finds the request in requests().
            requests_.push_back(request);
        }
        // Called without the lock, so a handler may use requests(). Several connections can call
        // it at the same time, so state it shares needs its own protection.
        CannedResponse response = handler_(request);
        if (response.delayBeforeResponse.count() > 0 && !waitOrStop(response.delayBeforeResponse)) break;
        if (response.closeWithoutResponse) break;
        if (response.rawReply) {
            connection.write(*response.rawReply);
            break;
        }
        std::string out = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
        for (const auto& [name, value] : response.headers) out += name + ": " + value + "\r\n";
        // Gives the full body size even when half is sent, which lets the client notice the cut.
        // With closeInBody, a body of 5 bytes is announced as 5 and sent as 2.
        out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n\r\n";
        if (response.closeInBody) {
            connection.write(out + response.body.substr(0, response.body.size() / 2));
            break;
        }
        if (response.stallInBody.count() > 0) {
            out += response.body.substr(0, response.body.size() / 2);
            // The first half goes out with the headers and the rest after the wait; a stop during
            // the wait ends the connection with the body incomplete.
            if (!connection.write(out) || !waitOrStop(response.stallInBody)) break;
            out = response.body.substr(response.body.size() / 2);
        } else {
            out += response.body;
        }
        if (!connection.write(out)) break;
        if (auto connectionHeader = request.header("Connection"); connectionHeader && equalsIgnoringCase(*connectionHeader, "close"))
            break;
    }
    if (connection.ssl) {
        SSL_shutdown(connection.ssl);
        SSL_free(connection.ssl);
    }
    {
        std::lock_guard lock(mutex_);
        // Removed before the close, while the number still belongs to this connection; otherwise
        // the destructor could shut down an unrelated descriptor that got the same number.
        std::erase(openFds_, fd);
    }
    ::close(fd);
}

} // namespace tundo::testing
