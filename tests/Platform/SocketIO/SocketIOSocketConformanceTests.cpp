// The Socket.IO socket against the real Socket.IO server (Node, npm
// "socket.io" 4), over real WebSockets on 127.0.0.1.

#include "Platform/Runtime/EventLoops.h"
#include "Platform/SocketIO/SocketIOSocket.h"
#include "Platform/Security/CertificatePinning.h"
#include "tests/Support/TestCertificates.h"
#include "tests/peers/SocketIOPeer.h"

#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <thread>

using namespace tundo::platform;
using namespace tundo::testing;
using namespace std::chrono_literals;

namespace {

// The value has to be a string, as as_string throws for any other kind. The result is a copy, so
// it can be kept after the records it came from are gone.
std::string text(const boost::json::value& value) { return std::string(value.as_string()); }

// A test starts a server, connects a socket to it and then compares two views: the socket's own
// status and callbacks, and the records kept by the server. Waiting is done by turning the
// runtime's loop and not by sleeping, so the socket's work goes on meanwhile.
class SocketIOConformance : public ::testing::Test {
protected:
    // Has to come before connect() or any use of peer->baseURL(), as there is no server until
    // then.
    void start(SocketIOPeer::Options options = {}) { peer = std::make_unique<SocketIOPeer>(std::move(options)); }

    void TearDown() override {
        // What the server saw, to tell why a test failed.
        if (HasFailure() && peer)
            for (const auto& record : peer->records()) std::cerr << boost::json::serialize(record) << "\n";
    }

    std::unique_ptr<SocketIOSocket> makeSocket(const std::string& url, SocketIOOptions options = {}) {
        // The session is read each time the socket asks for its headers, not when it is made. A
        // test can therefore change session between two attempts. Headers set by the caller are
        // left alone.
        if (!options.extraHeaders)
            options.extraHeaders = [this] { return HeaderList{{"Cookie", "nh_session=" + session}}; };
        auto made = makeSocketIOSocket(url, std::move(options));
        // Collects the reasons for disconnections the socket reports. The callback writes into the
        // fixture, so the socket must not outlive it.
        made->onDisconnect([this](const std::string& reason) { disconnects.push_back(reason); });
        return made;
    }

    // Connected, and the server has reported the connection (its report may
    // come after the client saw the namespace accepted).
    void connect(SocketIOOptions options = {}) {
        // The server may already have seen connections in this test, so the wait below is for one
        // more than before and not for the first.
        const auto before = peer->count("connection");
        socket = makeSocket(peer->baseURL(), std::move(options));
        socket->connect();
        // A failed ASSERT in here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::connected; }));
        ASSERT_TRUE(waitUntil([&] { return peer->count("connection") > before; }));
    }

    bool waitUntil(const std::function<bool()>& done, MainLoop::Duration timeout = 10s) {
        return runtime.loop().runUntil(done, timeout);
    }
    // Lets the real clock run with the loop turning.
    void stayFor(MainLoop::Duration duration) {
        // The condition is never met, so the loop turns for the whole duration. It suits checks
        // that something does not happen.
        runtime.loop().runUntil([] { return false; }, duration);
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // socket goes before the session and the disconnects its callbacks use, the server it talks to
    // and the runtime it runs on.
    RealRuntime runtime;
    std::unique_ptr<SocketIOPeer> peer;
    std::string session = "abc";
    std::vector<std::string> disconnects;
    std::unique_ptr<SocketIOSocket> socket;
};

TEST_F(SocketIOConformance, HandshakeIsAWebSocketUpgradeWithTheExtraHeadersAndCompressionOffered) {
    start();
    connect();
    auto connections = peer->records("connection");
    ASSERT_EQ(connections.size(), 1u);
    // rfind with position 0 tests for a prefix only, so further query fields after these do not
    // matter.
    EXPECT_EQ(text(connections[0].at("url")).rfind("/socket.io/?EIO=4&transport=websocket", 0), 0u);
    EXPECT_EQ(text(connections[0].at("cookie")), "nh_session=abc");
    // The server listens on a port that is not the scheme's default, so the header has to name it.
    EXPECT_EQ(text(connections[0].at("host")), "127.0.0.1:" + std::to_string(peer->port()));
    EXPECT_NE(text(connections[0].at("extensions")).find("permessage-deflate"), std::string::npos);
}

TEST_F(SocketIOConformance, AHeaderThatWouldSplitTheUpgradeRequestIsNeverSent) {
    start();
    // The line break would end the Cookie header and make the rest a header of its own.
    session = "abc\r\nX-Injected: 1";
    socket = makeSocket(peer->baseURL());
    socket->connect();
    stayFor(1500ms);
    // Still connecting, not disconnected: an attempt given up for its headers counts as one to
    // retry, so a corrected session can get through later without another connect().
    EXPECT_EQ(socket->status(), SocketIOStatus::connecting);
    EXPECT_EQ(peer->count("connection"), 0u);

    session = "abc";  // asked for again on the next attempt
    ASSERT_TRUE(waitUntil([&] { return peer->count("connection") == 1; }));
    EXPECT_EQ(text(peer->records("connection")[0].at("cookie")), "nh_session=abc");
}

TEST_F(SocketIOConformance, ReceivesEventItemsAndSkipsBinaryEventsAndAcknowledgementRequests) {
    start();
    connect();
    std::vector<std::pair<std::string, std::vector<std::string>>> received;
    // Every name gets a handler, "file" included, so its absence from the list below means it was
    // skipped and not merely unheard.
    for (const char* name : {"multi", "bare", "file", "ask", "last"})
        socket->on(name, [&received, name](const std::vector<std::string>& items) { received.emplace_back(name, items); });

    peer->command({{"cmd", "emit"}, {"event", "multi"}, {"args", boost::json::array{boost::json::object{{"a", 1}}, "two", 3.5, nullptr}}});
    peer->command({{"cmd", "emit"}, {"event", "bare"}});
    peer->command({{"cmd", "emitBinary"}, {"event", "file"}});
    peer->command({{"cmd", "emitWithAck"}, {"event", "ask"}, {"args", boost::json::array{boost::json::object{{"q", true}}}}});
    peer->command({{"cmd", "emit"}, {"event", "last"}, {"args", boost::json::array{"end"}}});
    // "last" serves as an end marker: one connection delivers in order, so once it is here,
    // anything sent before it has either arrived or been passed over.
    ASSERT_TRUE(waitUntil([&] { return !received.empty() && received.back().first == "last"; }));

    using Items = std::vector<std::string>;
    // Items arrive as JSON text, so the string "two" still has its quotes. The event that asked
    // for an acknowledgement is delivered like an ordinary one, and "file" is missing because its
    // payload is binary.
    EXPECT_EQ(received, (std::vector<std::pair<std::string, Items>>{{"multi", Items{R"({"a":1})", R"("two")", "3.5", "null"}},
                                                                    {"bare", Items{}},
                                                                    {"ask", Items{R"({"q":true})"}},
                                                                    {"last", Items{R"("end")"}}}));
    // The server reports on the acknowledgement only after its own wait is over, so this comes
    // later than the events.
    ASSERT_TRUE(waitUntil([&] { return peer->count("ack") == 1; }));
    EXPECT_TRUE(peer->records("ack")[0].at("timedOut").as_bool()) << "acknowledgements are never given";
    EXPECT_EQ(socket->status(), SocketIOStatus::connected);
}

TEST_F(SocketIOConformance, EmitsReachTheServerWithTheirItems) {
    start();
    connect();
    // Each item is JSON text and becomes one argument: the third emit below passes "[1,2]" and a
    // quoted x, and the server receives two arguments, an array and a string.
    socket->emit("join_conversation", {R"({"conversation_id":"c-1"})"});
    socket->emit("switch_neighborhood", {});
    socket->emit("two", {"[1,2]", R"("x")"});
    ASSERT_TRUE(waitUntil([&] { return peer->count("received") == 3; }));
    auto records = peer->records("received");
    // serialize writes compact JSON, so the literals must have no spaces between their tokens.
    EXPECT_EQ(boost::json::serialize(records[0].at("args")), R"([{"conversation_id":"c-1"}])");
    EXPECT_EQ(text(records[1].at("event")), "switch_neighborhood");
    EXPECT_EQ(boost::json::serialize(records[1].at("args")), "[]");
    EXPECT_EQ(boost::json::serialize(records[2].at("args")), R"([[1,2],"x"])");
}

TEST_F(SocketIOConformance, AnsweringPingsKeepsTheConnectionAcrossManyIntervals) {
    // A ping that went unanswered would end the connection after 200 + 1000 ms, about 1.2 s, so
    // staying for 2.5 s is long enough to notice it.
    start({.pingIntervalMs = 200, .pingTimeoutMs = 1000});
    connect();
    stayFor(2500ms);  // a dozen pings
    EXPECT_EQ(socket->status(), SocketIOStatus::connected);
    // Still one connection: the status alone would also read connected after a quick loss and
    // reconnection.
    EXPECT_EQ(peer->count("connection"), 1u);
    EXPECT_EQ(peer->count("disconnect"), 0u) << "the server saw every pong";
    socket->emit("still_here", {});
    EXPECT_TRUE(waitUntil([&] { return peer->received("still_here").size() == 1; }));
}

TEST_F(SocketIOConformance, AServerThatStopsPingingCountsAsLostAndIsReconnectedTo) {
    // The client may wait 200 + 600 = 800 ms for the next ping before it takes the server for
    // lost; the 5 s below leave ample room.
    start({.pingIntervalMs = 200, .pingTimeoutMs = 600});
    connect();
    peer->pause();
    EXPECT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::connecting; }, 5s))
        << "no ping within interval + timeout";
    // A loss the socket recovers from by itself is not reported to onDisconnect; the status is the
    // only sign of it.
    EXPECT_TRUE(disconnects.empty());
    peer->resume();
    EXPECT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::connected && peer->count("connection") == 2; }));
}

TEST_F(SocketIOConformance, AServerDisconnectIsFinalUntilConnectIsCalledAgain) {
    start();
    connect();
    peer->command({{"cmd", "disconnect"}});
    ASSERT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::disconnected; }));
    EXPECT_EQ(disconnects, (std::vector<std::string>{"io server disconnect"}));
    // Long enough for a reconnection to show up, if the socket were to try one.
    stayFor(1500ms);
    EXPECT_EQ(peer->count("connection"), 1u);

    socket->connect();
    EXPECT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::connected && peer->count("connection") == 2; }));
}

TEST_F(SocketIOConformance, ARefusedConnectionIsNotRetried) {
    // The server accepts only the session "good" and turns others away.
    start({.session = "good", .refuseUnknown = true});
    session = "stale";
    socket = makeSocket(peer->baseURL());
    socket->connect();
    ASSERT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::disconnected; }));
    // A refusal by the server is final and reported, unlike a lost connection, which leaves the
    // status at connecting and the list empty.
    EXPECT_EQ(disconnects, (std::vector<std::string>{"connect error"}));
    EXPECT_EQ(peer->count("connection"), 0u);

    session = "good";
    // The same socket is used again; it asks for its headers anew and so sends the corrected
    // session.
    socket->connect();
    EXPECT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::connected; }));
}

TEST_F(SocketIOConformance, DisconnectLeavesTheNamespaceBeforeClosing) {
    start();
    connect();
    socket->emit("before", {});
    // Called right after the emit, with no turn of the loop between them: the status changes at
    // once, but the frames already queued still have to go out.
    socket->disconnect();
    EXPECT_EQ(socket->status(), SocketIOStatus::disconnected);
    ASSERT_TRUE(waitUntil([&] { return peer->count("disconnect") == 1; }));
    EXPECT_EQ(peer->received("before").size(), 1u) << "what was sent first still arrives";
    // This reason shows that the server was sent a disconnect packet and did not merely find the
    // connection closed.
    EXPECT_EQ(text(peer->records("disconnect")[0].at("reason")), "client namespace disconnect");
}

TEST_F(SocketIOConformance, ARestartedServerIsReconnectedToWithoutHelp) {
    start();
    connect();
    // Kept before the server is killed, because the socket goes on trying the URL it was made
    // with; the new server must listen on the same port.
    const int port = peer->port();
    peer->kill();
    ASSERT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::connecting; }));
    peer = std::make_unique<SocketIOPeer>(SocketIOPeer::Options{.port = port});
    EXPECT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::connected; }, 15s));
    // The new peer has records of its own, so the reconnection is its first connection and not a
    // second.
    EXPECT_TRUE(waitUntil([&] { return peer->count("connection") == 1; }));
    EXPECT_TRUE(disconnects.empty());
}

// A TLS server whose chain comes from the test certificates (root,
// intermediate, leaf for localhost and 127.0.0.1).
class SecureSocketIOConformance : public SocketIOConformance {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/tundo-tls-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
    }
    void TearDown() override {
        // The base prints the server's records first, while the peer is still there; the files go
        // after that.
        SocketIOConformance::TearDown();
        std::filesystem::remove_all(directory);
    }

    // Serves `leaf` with the intermediate after it.
    void serve(const Certificate& leaf) {
        const auto key = (directory / "key.pem").string();
        const auto certs = (directory / "chain.pem").string();
        {
            BIO* bio = BIO_new_file(key.c_str(), "w");
            ASSERT_NE(bio, nullptr);
            // The null cipher and password arguments write the key unencrypted, so the server can
            // load it without a passphrase.
            PEM_write_bio_PrivateKey(bio, leaf.key.key.get(), nullptr, nullptr, 0, nullptr, nullptr);
            // Freed before start(), which flushes and closes the file the server is about to read.
            BIO_free(bio);
        }
        // The leaf comes first, then its issuer. The client trusts only the root, so without the
        // intermediate it could not build the chain.
        std::ofstream(certs) << leaf.pem() << chain().intermediate.pem();
        start({.tlsKey = key, .tlsCert = certs});
    }

    static const TestChain& chain() { return sharedChain(); }

    // Trusts the test root; with a policy, also installs its pin check.
    SocketIOOptions trusting(std::optional<PinningPolicy> pinning = std::nullopt) {
        SocketIOOptions options;
        // The hook can run on a thread other than the test's, so the tests read hookHosts once the
        // connection is up. It holds the fixture's address, which again means that the fixture has
        // to outlive the socket.
        options.configureTls = [this, pinning](ssl_ctx_st* context, const std::string& host) {
            hookHosts.push_back(host);
            // The store takes its own reference, so the shared chain keeps its certificate when
            // the context is freed.
            X509_STORE_add_cert(SSL_CTX_get_cert_store(context), chain().root.cert.get());
            if (pinning) installPinCheck(context, *pinning);
        };
        return options;
    }

    // The socket keeps retrying and the server never sees it.
    void expectRefused(const std::string& url, SocketIOOptions options) {
        // The count checked below is absolute, so this helper fits only a server that has not been
        // connected to yet.
        socket = makeSocket(url, std::move(options));
        socket->connect();
        stayFor(1500ms);
        // A failed TLS handshake is retried like a lost connection, so the status stays at
        // connecting.
        EXPECT_EQ(socket->status(), SocketIOStatus::connecting) << url;
        EXPECT_EQ(peer->count("connection"), 0u) << url;
        // Ends the retries before the caller replaces or stops the server.
        socket.reset();
    }

    std::filesystem::path directory;
    std::vector<std::string> hookHosts;
};

TEST_F(SecureSocketIOConformance, ConnectsOverTlsWhenTheChainIsTrusted) {
    serve(chain().leaf);
    connect(trusting());
    // Called once for the one connection, with the host name alone and no port.
    EXPECT_EQ(hookHosts, (std::vector<std::string>{"localhost"}));
    EXPECT_EQ(text(peer->records("connection")[0].at("cookie")), "nh_session=abc");
}

// The TLS context (and the TLS module, on a first connection) is made on
// a thread of its own: the caller's connect returns while the context's
// hook is still held, and the connection opens once the hook lets go.
TEST_F(SecureSocketIOConformance, TheTlsContextIsMadeWithoutHoldingTheCallersThread) {
    serve(chain().leaf);
    auto options = trusting();
    std::promise<void> release;
    // Shared, because a hook kept in a std::function has to be copyable and a plain future is not.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> hookDone{false};
    std::thread::id hookThread;
    // The earlier hook is copied into the capture before the assignment replaces it, so the new
    // hook can still call it.
    options.configureTls = [trust = options.configureTls, released, &hookDone, &hookThread](ssl_ctx_st* context,
                                                                                            const std::string& host) {
        hookThread = std::this_thread::get_id();
        trust(context, host);
        // Bounded, so that a connect holding its caller here fails the test
        // instead of hanging it.
        released.wait_for(10s);
        // Set last, so a false value right after connect() shows that connect() did not wait for
        // the hook, whether or not the hook had started by then.
        hookDone = true;
    };
    socket = makeSocket(peer->baseURL(), std::move(options));
    socket->connect();
    EXPECT_FALSE(hookDone) << "connect() waited for the TLS context";
    release.set_value();
    ASSERT_TRUE(waitUntil([&] { return socket->status() == SocketIOStatus::connected; }));
    EXPECT_TRUE(hookDone);
    // hookThread is a plain variable, read only now that the connection is up and the hook has
    // therefore finished.
    EXPECT_NE(hookThread, std::this_thread::get_id());
    EXPECT_EQ(hookHosts, (std::vector<std::string>{"localhost"}));
}

TEST_F(SecureSocketIOConformance, RefusesAnUntrustedChainOrACertificateForAnotherHost) {
    serve(chain().leaf);
    // Without a configureTls hook the test root is not trusted, so the chain is refused although
    // the host name fits.
    expectRefused(peer->baseURL(), SocketIOOptions{});
    // The next serve() writes the key and the chain under the same file names, so the first server
    // is stopped before that.
    peer.reset();

    CertificateOptions names;
    names.commonName = "elsewhere.test";
    names.dnsNames = {"elsewhere.test"};
    // Signed by the same intermediate, and the root is trusted this time, so the name is the only
    // thing left to refuse.
    const Certificate elsewhere = makeCertificate(names, makeKey(KeyKind::ecP256), &chain().intermediate);
    serve(elsewhere);
    expectRefused(peer->baseURL(), trusting());
}

TEST_F(SecureSocketIOConformance, ThePinCheckSeesTheHostAndDecidesByThePins) {
    serve(chain().leaf);
    // A pin of the intermediate accepts the leaf it signed.
    connect(trusting(PinningPolicy{"localhost", {chain().intermediate.spkiPin()}}));
    socket.reset();

    const std::string unknownPin = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    // The server has already counted the accepted connection above, so the check is that the
    // number does not grow.
    const auto before = peer->count("connection");
    // The chain, the trust and the host are those of the accepted connection; only the pin
    // differs, so the refusal comes from the pin check.
    socket = makeSocket(peer->baseURL(), trusting(PinningPolicy{"localhost", {unknownPin}}));
    socket->connect();
    stayFor(1500ms);
    EXPECT_EQ(socket->status(), SocketIOStatus::connecting) << "no certificate matches the pin";
    EXPECT_EQ(peer->count("connection"), before);
    socket.reset();

    // Another host's policy leaves the connection to ordinary verification.
    connect(trusting(PinningPolicy{"api.elsewhere.test", {unknownPin}}));
}

// The I/O thread held inside OpenSSL (in the handshake's verify callback)
// while the process exits.
std::atomic<bool> verifyEntered{false};
// Global and atomic, because slowVerify is a plain function that can capture nothing, and the
// flags are written on the I/O thread and read by the exiting one.
std::atomic<bool> verifyReturned{false};

int slowVerify(int preverified, X509_STORE_CTX*) {
    // The callback can run several times for one chain; exchange lets only the first call sleep,
    // so the delay stays at half a second.
    if (!verifyEntered.exchange(true)) {
        std::this_thread::sleep_for(500ms);
        // Set after the sleep, so for those 500 ms the flags read entered but not returned, which
        // is the state the exit check looks for.
        verifyReturned = true;
    }
    // OpenSSL's own verdict is passed on unchanged: the callback delays the handshake without
    // altering what is accepted.
    return preverified;
}

TEST_F(SecureSocketIOConformance, ExitWaitsForTheIoThreadToLeaveOpenSsl) {
    // A fresh process, whose I/O thread starts after the check below is
    // registered: the check runs after the I/O thread's exit handler and
    // before OpenSSL's.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In this style the child process runs the test binary anew instead of going on from a fork,
    // so no thread or handler of the parent is carried over. The earlier style is put back at the
    // end.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] {
                // _Exit ends the process at once, so its code takes the place of the 0 given to
                // exit: 2 means that the handshake never reached the callback, 3 that exit went on
                // while the callback was still running.
                if (!verifyEntered) std::_Exit(2);
                if (!verifyReturned) std::_Exit(3);
            });
            serve(chain().leaf);
            auto options = trusting();
            options.configureTls = [trust = options.configureTls](ssl_ctx_st* context, const std::string& host) {
                trust(context, host);
                // Set after trust, so that slowVerify is the callback in force; SSL_VERIFY_PEER
                // keeps the server's certificate being checked.
                SSL_CTX_set_verify(context, SSL_VERIFY_PEER, slowVerify);
            };
            socket = makeSocket(peer->baseURL(), std::move(options));
            socket->connect();
            waitUntil([] { return verifyEntered.load(); });
            std::filesystem::remove_all(directory);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << "exit code 3: OpenSSL would be cleaned up under the I/O thread";
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
