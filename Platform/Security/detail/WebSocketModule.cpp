// tundo-tls.so's WebSocket client, the only translation unit with Asio, Beast
// and OpenSSL's stream, on the process's I/O thread; and the module's table.

#include "Platform/Security/detail/TlsLibrary.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace tundo::platform {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using asio::ip::tcp;

// Applied to the TCP connect and again, from zero, to the TLS handshake; looking up the name is
// outside it.
constexpr auto connectTimeLimit = std::chrono::seconds(30);
// Beast has a single limit for both WebSocket handshakes, so this one bounds the upgrade request
// as well as the close. After the name lookup, a secure connection takes at most 30 + 30 + 10 = 70
// seconds to open or fail.
constexpr auto closeTimeLimit = std::chrono::seconds(10);

// The one I/O thread of the process. It is never torn down: connections may
// still be closing when the process ends. At exit it is stopped between two
// handlers, before OpenSSL frees its global state under a session.
class IoThread {
public:
    static asio::io_context& context() { return instance().context_; }

private:
    static IoThread& instance() {
        // Allocated and never deleted, so no static destructor can take the context away from
        // sessions that still refer to it.
        static IoThread* instance = new IoThread();
        return *instance;
    }

    // The work guard keeps run() from returning while no connection has anything pending.
    IoThread() : work_(asio::make_work_guard(context_)) {
        // OpenSSL's exit handler is registered on its first use; ours, made
        // after it, runs before it.
        OPENSSL_init_ssl(0, nullptr);
        thread_ = std::thread([this] { run(); });
        std::atexit(stopAtExit);
    }

    static void stopAtExit() {
        auto& self = instance();
        self.context_.stop();
        // exit() may be called from a handler on the I/O thread itself, and a thread cannot join
        // itself.
        if (self.thread_.joinable() && self.thread_.get_id() != std::this_thread::get_id()) self.thread_.join();
    }

    void run() {
        for (;;) {
            try {
                // Returns once stopAtExit has stopped the context. After an exception the context
                // is not stopped, so run() can simply be called again.
                context_.run();
                return;
            } catch (...) {
                // A failing handler must not end every other connection.
            }
        }
    }

    asio::io_context context_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    std::thread thread_;
};

// Carries what happens on the I/O thread to the handlers on the main loop.
class Channel : public std::enable_shared_from_this<Channel> {
public:
    Channel(MainLoop& loop, WebSocketHandlers handlers) : loop_(&loop), handlers_(std::move(handlers)) {}

    // Any thread.
    void deliver(std::function<void(WebSocketHandlers&)> event) {
        // Held across the post so that detach() cannot return while the loop is still being used
        // here; after detach() this object no longer touches the loop.
        std::lock_guard lock(mutex_);
        if (!loop_) return;
        // The flag is tested when the event runs, not when it is posted: events already queued at
        // the time of detach() are dropped as well. The captured self keeps the handlers alive
        // until then.
        loop_->post([self = shared_from_this(), event = std::move(event)] {
            if (!self->detached_) event(self->handlers_);
        });
    }

    // Setting the flag on the main loop, ahead of the callback, makes onClosed the last event:
    // messages posted earlier still arrive first, and whatever comes after is dropped.
    void deliverClosed(std::string reason) {
        deliver([reason = std::move(reason), self = shared_from_this()](WebSocketHandlers& handlers) {
            self->detached_ = true;
            if (handlers.onClosed) handlers.onClosed(reason);
        });
    }

    // Nothing more reaches the handlers (the connection may be given up on
    // the thread that made it, before the main loop ever had it).
    void detach() {
        detached_ = true;
        std::lock_guard lock(mutex_);
        loop_ = nullptr;
    }

private:
    std::mutex mutex_;
    MainLoop* loop_;
    // Main loop only.
    WebSocketHandlers handlers_;
    std::atomic<bool> detached_{false};
};

// Hides whether a session is secure, so NetworkConnection can hold either kind. The
// shared_from_this base sits here, which is why Session casts the pointer back to its own type.
class SessionBase : public std::enable_shared_from_this<SessionBase> {
public:
    virtual ~SessionBase() = default;
    // All three on the I/O thread.
    virtual void start() = 0;
    virtual void send(std::string text) = 0;
    virtual void close() = 0;
};

bool isIpAddress(const std::string& host) {
    boost::system::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

std::string describe(const boost::system::error_code& ec) {
    // Reads end with this error once a close handshake is done. The program's own close detaches
    // the channel first, so handlers see this text only when the server began it.
    if (ec == websocket::error::closed) return "closed by the server";
    return ec.message();
}

template <bool Secure>
class Session final : public SessionBase {
    using Stream =
        std::conditional_t<Secure, websocket::stream<beast::ssl_stream<beast::tcp_stream>>, websocket::stream<beast::tcp_stream>>;

public:
    // Runs on the caller's thread and may throw; moduleConnect turns the exception into onClosed.
    // Nothing asynchronous begins before start(), as shared_from_this() does not work during
    // construction.
    Session(asio::io_context& context, WebSocketRequest request, std::shared_ptr<Channel> channel,
            void (*checkHeader)(std::string_view, std::string_view))
        : request_(std::move(request)), channel_(std::move(channel)), resolver_(context) {
        // A header that would split the upgrade request is never sent.
        for (const auto& [name, value] : request_.headers) {
            checkHeader("header name", name);
            checkHeader(name, value);
        }
        if constexpr (Secure) {
            auto& tls = tls_.emplace(ssl::context::tls_client);
            tls.set_default_verify_paths();
            tls.set_verify_mode(ssl::verify_peer);
            SSL_CTX_set_min_proto_version(tls.native_handle(), TLS1_2_VERSION);
            // Comes after the defaults, so it can change them, and before the stream is made: an
            // SSL object copies the verify mode and callback from its context on creation, and
            // later changes to the context would not reach it.
            if (request_.configureTls) request_.configureTls(tls.native_handle(), request_.endpoint.host);
            stream_.emplace(context, tls);
        } else {
            stream_.emplace(context);
        }
    }

    void start() override {
        auto self = std::static_pointer_cast<Session>(shared_from_this());
        asio::co_spawn(resolver_.get_executor(), run(self), asio::detached);
    }

    // Text sent before the connection is open waits in the outbox, and open() starts the writing.
    // Once a close has been requested, new text is dropped.
    void send(std::string text) override {
        if (ended_ || closeRequested_) return;
        outbox_.push_back(std::move(text));
        if (open_ && !writing_) writeNext();
    }

    // What happens depends on the stage. Before the connection is open, the pending step is
    // cancelled and queued text is not sent. Once open, the outbox is written out first: with A
    // being written and B waiting, both go out, and writeNext then starts the close.
    void close() override {
        if (closeRequested_) return;
        closeRequested_ = true;
        if (ended_) return;
        if (!open_) {
            // Still connecting: abandon it.
            resolver_.cancel();
            beast::get_lowest_layer(*stream_).cancel();
            return;
        }
        if (!writing_) startClose();
    }

private:
    // `self` keeps the session alive for as long as the coroutine runs.
    asio::awaitable<void> run([[maybe_unused]] std::shared_ptr<Session> self) {
        std::string reason;
        try {
            co_await open();
            // If the close came after the upgrade, the server is owed a close handshake and the
            // read below must run to take part in it. If it came earlier there is nothing to
            // report, as the channel is already detached.
            if (closeRequested_) {
                if (open_) startClose();
                else co_return;
            }
            beast::flat_buffer buffer;
            for (;;) {
                co_await stream_->async_read(buffer, asio::use_awaitable);
                std::string data = beast::buffers_to_string(buffer.data());
                const bool binary = stream_->got_binary();
                // async_read appends to the buffer, so without this the next message would begin
                // with the text of this one.
                buffer.consume(buffer.size());
                channel_->deliver([data = std::move(data), binary](WebSocketHandlers& handlers) mutable {
                    if (handlers.onMessage) handlers.onMessage(std::move(data), binary);
                });
            }
        } catch (const boost::system::system_error& error) {
            reason = describe(error.code());
        } catch (const std::exception& error) {
            reason = error.what();
        }
        // From here send() drops its text and close() only records the request.
        ended_ = true;
        outbox_.clear();
        channel_->deliverClosed(reason);
    }

    // Cancelling does not affect a step that has already completed and is only waiting to resume.
    // So closeRequested_ is looked at after each wait; otherwise the next step would start for a
    // connection already given up.
    asio::awaitable<void> open() {
        const auto& endpoint = request_.endpoint;
        auto results = co_await resolver_.async_resolve(endpoint.host, std::to_string(endpoint.port), asio::use_awaitable);
        if (closeRequested_) co_return;
        auto& tcpStream = beast::get_lowest_layer(*stream_);
        tcpStream.expires_after(connectTimeLimit);
        co_await tcpStream.async_connect(results, asio::use_awaitable);
        if (closeRequested_) co_return;
        if constexpr (Secure) {
            SSL* handle = stream_->next_layer().native_handle();
            X509_VERIFY_PARAM* param = SSL_get0_param(handle);
            // Refuses certificate names with a wildcard inside a label, such as "f*.example.com";
            // "*.example.com" still matches.
            X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            if (isIpAddress(endpoint.host)) {
                X509_VERIFY_PARAM_set1_ip_asc(param, endpoint.host.c_str());
            } else {
                // Server Name Indication is for host names only.
                SSL_set_tlsext_host_name(handle, endpoint.host.c_str());
                // Ties the certificate to this host. The chain check alone would accept a valid
                // certificate issued for another name.
                X509_VERIFY_PARAM_set1_host(param, endpoint.host.c_str(), endpoint.host.size());
            }
            tcpStream.expires_after(connectTimeLimit);
            co_await stream_->next_layer().async_handshake(ssl::stream_base::client, asio::use_awaitable);
            if (closeRequested_) co_return;
        }
        // The websocket stream has timers of its own. A deadline left on the TCP stream would cut
        // off an open connection that was merely quiet.
        tcpStream.expires_never();
        // No idle limit and no keep-alive pings: a silent connection stays open.
        stream_->set_option(websocket::stream_base::timeout{closeTimeLimit, websocket::stream_base::none(), false});
        stream_->set_option(websocket::stream_base::decorator([headers = request_.headers](websocket::request_type& req) {
            req.set(beast::http::field::user_agent, "Tundo");
            // set() replaces a field, so a User-Agent among the request's headers wins over the
            // one above, and of two headers with the same name the last one is sent.
            for (const auto& [name, value] : headers) req.set(name, value);
        }));
        if (request_.perMessageDeflate) {
            websocket::permessage_deflate deflate;
            // Only offers compression; it is used if the server agrees during the handshake.
            deflate.client_enable = true;
            stream_->set_option(deflate);
        }
        stream_->text(true);
        co_await stream_->async_handshake(endpoint.hostHeader, endpoint.target, asio::use_awaitable);
        if (closeRequested_) {
            // Marks the upgrade as done so that run() closes properly, without onOpen and without
            // writing the outbox.
            open_ = true;
            co_return;
        }
        open_ = true;
        channel_->deliver([](WebSocketHandlers& handlers) {
            if (handlers.onOpen) handlers.onOpen();
        });
        if (!outbox_.empty()) writeNext();
    }

    // Writes one text at a time, each completion starting the next, because Beast allows only one
    // write in progress on a stream. An empty outbox is also the moment when a requested close may
    // begin.
    void writeNext() {
        if (outbox_.empty() || ended_) {
            writing_ = false;
            if (closeRequested_ && !ended_) startClose();
            return;
        }
        writing_ = true;
        auto self = std::static_pointer_cast<Session>(shared_from_this());
        // The buffer only refers to the front string, so that string is popped in the completion
        // handler and not here. Appending to a deque leaves it in place.
        stream_->async_write(asio::buffer(outbox_.front()), [self](boost::system::error_code ec, std::size_t) {
            if (!self->outbox_.empty()) self->outbox_.pop_front();
            if (ec) {
                // The read side reports the failure.
                self->writing_ = false;
                return;
            }
            self->writeNext();
        });
    }

    void startClose() {
        if (closing_) return;
        closing_ = true;
        // Captured by the handler to keep the session alive until the close completes.
        auto self = std::static_pointer_cast<Session>(shared_from_this());
        // The pending read ends when the close handshake is done.
        stream_->async_close(websocket::close_code::normal, [self](boost::system::error_code) {});
    }

    WebSocketRequest request_;
    std::shared_ptr<Channel> channel_;
    tcp::resolver resolver_;
    // Made for a secure connection alone: a TLS context costs some 7 M
    // instructions (OpenSSL fetching every cipher), on the caller's thread.
    std::optional<ssl::context> tls_;
    // Optional because it can only be made in the constructor's body, once the TLS context is set
    // up. Declared after that context, so it is destroyed first.
    std::optional<Stream> stream_;
    std::deque<std::string> outbox_;
    // These flags have no lock: after construction they are touched on the I/O thread alone.
    bool open_ = false;
    bool writing_ = false;
    bool closeRequested_ = false;
    bool closing_ = false;
    bool ended_ = false;
};

// The caller's end of a connection: it passes calls on to the I/O thread and never touches the
// session directly. Its session is null when construction failed, and send() then does nothing.
// closed_ is a plain bool, so calls must not overlap.
class NetworkConnection final : public WebSocketConnection {
public:
    NetworkConnection(std::shared_ptr<SessionBase> session, std::shared_ptr<Channel> channel)
        : session_(std::move(session)), channel_(std::move(channel)) {}

    ~NetworkConnection() override { close(); }

    void send(std::string text) override {
        if (closed_ || !session_) return;
        asio::post(IoThread::context(), [session = session_, text = std::move(text)]() mutable {
            session->send(std::move(text));
        });
    }

    void close() override {
        if (closed_) return;
        closed_ = true;
        // Detaching first means that the program's own close brings no onClosed. The session may
        // finish its close handshake after this object is gone, kept alive by the posted handler.
        channel_->detach();
        if (session_) asio::post(IoThread::context(), [session = session_] { session->close(); });
    }

private:
    std::shared_ptr<SessionBase> session_;
    std::shared_ptr<Channel> channel_;
    bool closed_ = false;
};

} // namespace

namespace detail {

std::unique_ptr<WebSocketConnection> moduleConnect(MainLoop& loop, WebSocketRequest request, WebSocketHandlers handlers,
                                                   void (*checkHeader)(std::string_view, std::string_view)) {
    auto& context = IoThread::context();
    auto channel = std::make_shared<Channel>(loop, std::move(handlers));
    std::shared_ptr<SessionBase> session;
    try {
        if (request.endpoint.secure) session = std::make_shared<Session<true>>(context, std::move(request), channel, checkHeader);
        else session = std::make_shared<Session<false>>(context, std::move(request), channel, checkHeader);
    } catch (const std::exception& error) {
        // Posted to the loop like any other event, so a failed connect reports through onClosed
        // and the caller gets an object either way.
        channel->deliverClosed(std::string("cannot connect: ") + error.what());
        return std::make_unique<NetworkConnection>(nullptr, channel);
    }
    // Posted before the caller has the connection, so on the single I/O thread start() runs ahead
    // of any send() or close().
    asio::post(context, [session] { session->start(); });
    return std::make_unique<NetworkConnection>(session, channel);
}

} // namespace detail

} // namespace tundo::platform

namespace {

const tundo::platform::detail::TlsLibrary table{
    .layout = tundo::platform::detail::TlsLibrary::currentLayout,
    .connect = &tundo::platform::detail::moduleConnect,
    .installPinCheck = &tundo::platform::detail::moduleInstallPinCheck,
    .publicKeyPin = &tundo::platform::detail::modulePublicKeyPin,
};

} // namespace

// C linkage keeps the symbol name exactly as tlsLibraryEntry spells it, and default visibility
// keeps it findable in a module built with hidden symbols.
extern "C" __attribute__((visibility("default"))) const tundo::platform::detail::TlsLibrary* tundo_tls_library() { return &table; }
