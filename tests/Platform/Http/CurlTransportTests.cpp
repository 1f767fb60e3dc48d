/*
 * Drives a CurlTransport against a LoopbackServer on this machine, over TLS with a test
 * certificate chain. Requests normally go through send(), which blocks on perform(), or through
 * failure(), which turns the thrown TransportError into its kind. Tests about queueing, cancelling
 * or counting spawn tasks instead and pump the fixture's event loop until those tasks finish. The
 * server's handler chooses the answer, and what the server recorded is then compared with what the
 * transport was asked to send. Delays in the handlers are longer than the waits in the tests, so a
 * passing result cannot come from the slow answer arriving.
 */
#include "Platform/Http/CurlTransport.h"
#include "Platform/Http/detail/CurlLibrary.h"

#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/InFlight.h"
#include "Platform/Runtime/Spawn.h"
#include "tests/Support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tundo::platform;
using namespace tundo::testing;
using namespace std::chrono_literals;

namespace {

const std::string kUnknownPin = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

class CurlTransportTest : public ::testing::Test {
protected:
    // Being a fixture member, the runtime outlives the transports, servers and task handles that
    // the test bodies hold as locals.
    RealRuntime runtime;
    const TestChain& chain = sharedChain();

    std::unique_ptr<LoopbackServer> serve(LoopbackServer::Handler handler) {
        // The server presents the intermediate along with the leaf because trusting() gives the
        // client the root alone; without it the client could not build the path from leaf to root.
        return std::make_unique<LoopbackServer>(std::move(handler), TlsIdentity{chain.leaf, {chain.intermediate}});
    }

    // Without an argument no pinning policy is set, so the chain to the test root is what decides
    // whether the server is accepted.
    CurlTransport::Options trusting(std::optional<PinningPolicy> pinning = std::nullopt) {
        CurlTransport::Options options;
        options.trustedCertificatesPEM = chain.root.pem();
        options.pinning = std::move(pinning);
        return options;
    }

    static HttpRequest request(std::string url, std::string method = "GET", std::optional<std::string> body = {}) {
        HttpRequest r;
        r.url = std::move(url);
        r.method = std::move(method);
        r.body = std::move(body);
        return r;
    }

    HttpResponse send(CurlTransport& transport, HttpRequest r) { return runBlocking(transport.perform(std::move(r))); }

    // Catches TransportError alone; an exception of another type passes through and fails the test
    // under its own message.
    TransportError::Kind failure(CurlTransport& transport, HttpRequest r) {
        try {
            send(transport, std::move(r));
        } catch (const TransportError& e) {
            return e.kind();
        }
        // Reached when the request succeeded. The recorded failure matters because a caller
        // expecting "other" would otherwise accept the value returned below.
        ADD_FAILURE() << "the request did not fail";
        return TransportError::Kind::other;
    }
};

CannedResponse okWithCookies(const RecordedRequest&) {
    CannedResponse response;
    // Two fields share one name, and even one cookie name, so a header store that merged or
    // overwrote duplicates would lose "one".
    response.headers = {{"Content-Type", "application/json"},
                        {"Set-Cookie", "nh_session=one; Path=/"},
                        {"Set-Cookie", "nh_session=two; Path=/"}};
    response.body = R"({"ok":true})";
    return response;
}

} // namespace

// A transport that sends nothing (the payment sheet's until a card is
// confirmed) costs no thread: its I/O thread starts with the first request.
TEST_F(CurlTransportTest, StartsItsThreadWithItsFirstRequest) {
    // Linux lists one directory entry per thread of the process under this path, so counting the
    // entries counts the threads.
    auto threads = [] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
        return n;
    };
    auto server = serve(okWithCookies);
    // Taken after the server has started, so that threads the server starts up front are part of
    // the baseline and not blamed on the transport.
    const std::size_t before = threads();
    {
        // The inner scope also destroys a transport that never sent anything, so tearing down
        // without an I/O thread is covered. The check allows fewer threads than before, since an
        // unrelated one may end meanwhile.
        CurlTransport idle(trusting());
        EXPECT_LE(threads(), before);
    }
    CurlTransport transport(trusting());
    EXPECT_LE(threads(), before);
    EXPECT_EQ(send(transport, request(server->url("localhost") + "/")).statusCode, 200);
    // Read while the transport is still alive, so its I/O thread is still there to be counted.
    EXPECT_GT(threads(), before);
}

// The caller (the window's thread) neither loads curl nor sets up a
// transfer: the I/O thread does, and sends the requests queued meanwhile.
TEST_F(CurlTransportTest, LoadsCurlOnItsOwnThreadAndSendsWhatWasQueuedMeanwhile) {
    auto server = serve(okWithCookies);
    CurlTransport transport(trusting());
    std::vector<int> statuses;
    std::vector<TaskHandle> handles;
    // The full URL is built into the capture on each round because path changes with the loop,
    // while the task may run later.
    for (const char* path : {"/one", "/two", "/three"})
        handles.push_back(spawn([&, url = server->url("localhost") + path]() -> Task<void> {
            statuses.push_back((co_await transport.perform(request(url))).statusCode);
        }));
    // A status is added only after a successful perform(), so a task that throws leaves the count
    // below three and the wait runs out after 10 s.
    ASSERT_TRUE(runtime.loop().runUntil([&] { return statuses.size() == handles.size(); }, 10s));
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 200}));
    EXPECT_EQ(server->requests().size(), 3u);
    // A default id stands for no thread. Without this check, the next one would also pass if no
    // loader had ever been recorded.
    EXPECT_NE(detail::curlLibraryLoader(), std::thread::id{});
    EXPECT_NE(detail::curlLibraryLoader(), std::this_thread::get_id());
}

TEST_F(CurlTransportTest, SendsOnlyTheRequestsOwnHeadersAndReturnsTheWholeAnswer) {
    auto server = serve(okWithCookies);
    CurlTransport transport(trusting());
    auto r = request(server->url("localhost") + "/api/tasks?limit=20");
    r.headers.set("Accept-Language", "fr-CA, en;q=0.8");
    auto response = send(transport, r);

    EXPECT_EQ(response.statusCode, 200);
    EXPECT_TRUE(response.isHTTP);
    EXPECT_EQ(response.body, R"({"ok":true})");
    EXPECT_EQ(response.headers.values("Set-Cookie"),
              (std::vector<std::string>{"nh_session=one; Path=/", "nh_session=two; Path=/"}));
    // Asserted rather than expected, because the next line indexes the first request.
    ASSERT_EQ(server->requests().size(), 1u);
    const auto recorded = server->requests()[0];
    EXPECT_EQ(recorded.method, "GET");
    EXPECT_EQ(recorded.target, "/api/tasks?limit=20");
    EXPECT_EQ(recorded.header("Accept-Language"), "fr-CA, en;q=0.8");
    for (const char* absent : {"Accept", "Cookie", "User-Agent", "Expect", "Content-Type", "Authorization"})
        EXPECT_FALSE(recorded.header(absent).has_value()) << absent;
}

// The decoder parses a body in place only when 64 bytes past its end are
// readable; otherwise it copies the whole answer first.
TEST_F(CurlTransportTest, ABodyKeepsReadableRoomPastItsEnd) {
    // The sizes cover a body short enough for a string's built-in buffer, a middling one, and one
    // that arrives in many pieces. For 11 bytes the built-in buffer would leave only a few spare,
    // far from 64, so the room has to be reserved on purpose.
    for (std::size_t size : {std::size_t{11}, std::size_t{16 * 1024}, std::size_t{3'000'001}}) {
        auto server = serve([size](const RecordedRequest&) {
            CannedResponse response;
            response.body = std::string(size, 'x');
            return response;
        });
        CurlTransport transport(trusting());
        auto response = send(transport, request(server->url("localhost") + "/big"));
        ASSERT_EQ(response.body.size(), size);
        EXPECT_GE(response.body.capacity() - response.body.size(), 64u) << size;
    }
}

// One transport and one server serve all the cases, so a method, body or header left over from one
// request would show up in the next.
TEST_F(CurlTransportTest, SendsEachMethodWithItsBodyAndNoFormContentType) {
    auto server = serve([](const RecordedRequest&) { return CannedResponse{}; });
    CurlTransport transport(trusting());
    struct Case {
        const char* method;
        std::optional<std::string> body;
        // Empty means the field must be missing, which differs from "0": a POST or PUT without a
        // body still announces a length of zero, while a DELETE without one announces nothing.
        std::optional<std::string> contentLength;
    };
    const std::string big(300'000, 'x');
    for (const Case& c : {Case{"POST", std::nullopt, "0"}, Case{"POST", R"({"a":1})", "7"},
                          Case{"PUT", std::nullopt, "0"}, Case{"PATCH", R"({})", "2"},
                          Case{"DELETE", std::nullopt, std::nullopt}, Case{"DELETE", R"({"id":"x"})", "10"},
                          Case{"POST", big, std::to_string(big.size())}}) {
        auto r = request(server->url("localhost") + "/api/x", c.method, c.body);
        if (c.body) r.headers.set("Content-Type", "application/json");
        EXPECT_EQ(send(transport, r).statusCode, 200);
        // The server keeps its earlier requests, so the last entry belongs to this case.
        const auto recorded = server->requests().back();
        SCOPED_TRACE(c.method);
        EXPECT_EQ(recorded.method, c.method);
        EXPECT_EQ(recorded.body, c.body.value_or(""));
        EXPECT_EQ(recorded.header("Content-Length"), c.contentLength);
        // For POST data libcurl by default declares a form content type; a request must carry the
        // caller's type, or none when it has no body.
        EXPECT_EQ(recorded.header("Content-Type"),
                  c.body ? std::optional<std::string>("application/json") : std::nullopt);
        // libcurl may add "Expect: 100-continue" to larger uploads and then wait for the server's
        // go-ahead; the 300,000-byte body is there to provoke that.
        EXPECT_FALSE(recorded.header("Expect").has_value());
    }
    // One pool: every request went over the same connection.
    EXPECT_EQ(server->connectionsAccepted(), 1);
}

TEST_F(CurlTransportTest, ARedirectIsReturnedNotFollowed) {
    auto server = serve([](const RecordedRequest&) {
        CannedResponse response;
        response.status = 302;
        response.reason = "Found";
        response.headers = {{"Location", "https://elsewhere.test/steal"}};
        return response;
    });
    CurlTransport transport(trusting());
    auto r = request(server->url("localhost") + "/api/x");
    r.headers.set("Cookie", "nh_session=secret");
    // The Location names another host, so this status is what shows that the redirect came back to
    // the caller. The count below adds that this server was not asked twice.
    EXPECT_EQ(send(transport, r).statusCode, 302);
    EXPECT_EQ(server->requests().size(), 1u);
}

TEST_F(CurlTransportTest, TransportFailuresMapToTheirKinds) {
    CurlTransport transport(trusting());
    // Nothing listens on this port, so the connection is refused before TLS begins, and that
    // counts as offline.
    EXPECT_EQ(failure(transport, request("https://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/")),
              TransportError::Kind::offline);

    // These options lack the test root, so the server's certificate cannot be verified. The server
    // was reached, hence "other" and not "offline".
    CurlTransport untrusting(CurlTransport::Options{});
    auto server = serve([](const RecordedRequest&) { return CannedResponse{}; });
    EXPECT_EQ(failure(untrusting, request(server->url("localhost") + "/")), TransportError::Kind::other);
}

// The app shows an "other" failure's text as it is, so it must be words, not
// libcurl's ("Received HTTP/0.9 when not allowed"); a server that goes away in
// the middle of its answer is a lost connection.
TEST_F(CurlTransportTest, AServerThatBreaksOffOrAnswersGarbageFailsInWords) {
    struct Case {
        const char* name;
        CannedResponse answer;
        TransportError::Kind kind;
        std::string text; // empty: not checked
    };
    CannedResponse hangUp;
    hangUp.closeWithoutResponse = true;
    CannedResponse brokenOff;
    brokenOff.body = R"({"ok":true,"data":{"items":[1,2,3,4,5,6,7,8]}})";
    brokenOff.closeInBody = true;
    CannedResponse garbage;
    garbage.rawReply = "garbage garbage\r\n\r\n";
    CannedResponse badStatusLine;
    badStatusLine.rawReply = "HTTP/1.1 abc\r\n\r\n";
    // Compared word for word, so a change to the transport's message has to be made here as well.
    const std::string unreadable = "The server sent an answer the app could not read. Please try again.";
    const std::vector<Case> cases = {
        {"closed without an answer", hangUp, TransportError::Kind::offline, ""},
        {"closed in the middle of the body", brokenOff, TransportError::Kind::offline, ""},
        {"not HTTP at all", garbage, TransportError::Kind::other, unreadable},
        {"a status line without a status", badStatusLine, TransportError::Kind::other, unreadable},
    };
    CurlTransport transport(trusting());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh server while the transport is shared, so a broken exchange must
        // not spoil the requests after it. The answer is copied into the handler, which owns it
        // from then on.
        auto server = serve([answer = c.answer](const RecordedRequest&) { return answer; });
        // Written out instead of calling failure(), because the message is checked as well as the
        // kind.
        try {
            send(transport, request(server->url("localhost") + "/"));
            ADD_FAILURE() << "the request did not fail";
        } catch (const TransportError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            if (!c.text.empty()) EXPECT_EQ(std::string(e.what()), c.text);
        }
    }
}

TEST_F(CurlTransportTest, TimesOutOnTheWholeExchangeAndOnAStall) {
    auto slow = serve([](const RecordedRequest& r) {
        CannedResponse response;
        response.body = std::string(64, 'x');
        // "/late" holds back the whole answer, while the other path stalls once the body has
        // begun, so the two limits are tried separately.
        if (r.target == "/late") response.delayBeforeResponse = 5s;
        else response.stallInBody = 5s;
        return response;
    });
    CurlTransport transport(trusting());
    auto late = request(slow->url("localhost") + "/late");
    // Well under the 5 s delay, so the limit on the whole exchange runs out first.
    late.timeout = 300ms;
    EXPECT_EQ(failure(transport, late), TransportError::Kind::timeout);

    auto options = trusting();
    // Shorter than the 5 s stall, so the transfer is given up while the body stands still.
    options.dataTimeout = 1s;
    CurlTransport impatient(options);
    EXPECT_EQ(failure(impatient, request(slow->url("localhost") + "/stall")), TransportError::Kind::timeout);
}

TEST_F(CurlTransportTest, CancellingTheTaskAbortsTheTransferAsCancelled) {
    CurlTransport transport(trusting());
    std::optional<TransportError::Kind> kind;
    TaskHandle handle;
    // Guards handle, which the test assigns and the handler cancels. Both are declared before the
    // server, so they are destroyed after it and the handler's references stay valid.
    std::mutex handleMutex;
    auto server = serve([&](const RecordedRequest&) {
        std::lock_guard lock(handleMutex);
        handle.cancel();
        CannedResponse response;
        // Twice the 5 s the test waits, so the task can finish in time only through the
        // cancellation.
        response.delayBeforeResponse = 10s;
        return response;
    });
    const std::string url = server->url("localhost") + "/slow";
    {
        // Held until the handle is assigned: the request may reach the handler before spawn()
        // returns, and the handler would then cancel an empty handle.
        std::lock_guard lock(handleMutex);
        handle = spawn([&]() -> Task<void> {
            try {
                co_await transport.perform(request(url));
            } catch (const TransportError& e) {
                kind = e.kind();
            }
        });
    }
    ASSERT_TRUE(runtime.loop().runUntil([&] { return handle.isDone(); }, 5s));
    // kind stays empty if the task ended without a TransportError, and the comparison then fails
    // too.
    EXPECT_EQ(kind, TransportError::Kind::cancelled);
}

// A request counts as on its way (what the window's frames may wait for)
// from perform() until its caller has the outcome, whichever it is, or has
// stopped waiting while the server still takes its time.
TEST_F(CurlTransportTest, ARequestIsInFlightUntilItsCallerHasTheOutcome) {
    // Atomic because the handler writes it while the test's loop reads it.
    std::atomic<std::size_t> seenByServer{0};
    auto server = serve([&](const RecordedRequest& r) {
        seenByServer = requestsInFlight();
        CannedResponse response;
        if (r.target == "/slow") response.delayBeforeResponse = 10s;
        return response;
    });
    CurlTransport transport(trusting());
    enum class Outcome { answered, failed, cancelled };
    const std::pair<Outcome, std::string> cases[] = {
        {Outcome::answered, server->url("localhost") + "/quick"},
        {Outcome::failed, "https://localhost:1/refused"},
        {Outcome::cancelled, server->url("localhost") + "/slow"},
    };
    for (const auto& [outcome, target] : cases) {
        const std::string url = target;
        SCOPED_TRACE(url);
        // Without the reset, the 1 left by the answered case would end the cancelled case's wait
        // at once, and the cancel would come before the server had the request.
        seenByServer = 0;
        TaskHandle handle = spawn([&transport, url]() -> Task<void> {
            try {
                co_await transport.perform(request(url));
            } catch (const TransportError&) {
            }
        });
        if (outcome == Outcome::cancelled) {
            // Waits for the request to reach the server, so that the cancel hits a transfer under
            // way and not one still queued.
            ASSERT_TRUE(runtime.loop().runUntil([&] { return seenByServer > 0; }, 5s));
            EXPECT_EQ(seenByServer, 1u);
            handle.cancel();
        }
        ASSERT_TRUE(runtime.loop().runUntil([&] { return handle.isDone(); }, 5s));
        if (outcome == Outcome::answered) EXPECT_EQ(seenByServer, 1u);
        EXPECT_EQ(requestsInFlight(), 0u);
    }
}

TEST_F(CurlTransportTest, ThePinnedHostNeedsAPinMatchOtherHostsDoNot) {
    auto server = serve([](const RecordedRequest&) { return CannedResponse{}; });
    const std::string port = std::to_string(server->port());
    struct Case {
        const char* name;
        std::string host;
        std::vector<std::string> pins;
        // Empty means the request must succeed with 200.
        std::optional<TransportError::Kind> failure;
    };
    // One matching pin is enough, wherever it stands in the list and whether it belongs to the
    // leaf or the intermediate. A mismatch is reported as cancelled, unlike the "other" of an
    // unverifiable certificate. The upper-case host must still count as the pinned one, or its
    // mismatch would go unnoticed.
    const std::vector<Case> cases = {
        {"leaf pin", "api.pinned.test", {kUnknownPin, chain.leaf.spkiPin()}, std::nullopt},
        {"intermediate pin only", "api.pinned.test", {chain.intermediate.spkiPin()}, std::nullopt},
        {"mismatch", "api.pinned.test", {kUnknownPin}, TransportError::Kind::cancelled},
        {"host in other case", "API.PINNED.test", {kUnknownPin}, TransportError::Kind::cancelled},
        {"host not pinned", "other.test", {kUnknownPin}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = trusting(PinningPolicy{"api.pinned.test", c.pins});
        // libcurl's host:port:address form maps both names to the loopback address, so no DNS
        // lookup is needed and the URL keeps the name that pinning compares.
        options.resolve = {"api.pinned.test:" + port + ":127.0.0.1", "other.test:" + port + ":127.0.0.1"};
        CurlTransport transport(options);
        auto r = request("https://" + c.host + ":" + port + "/api/me");
        if (c.failure) EXPECT_EQ(failure(transport, r), *c.failure);
        else EXPECT_EQ(send(transport, r).statusCode, 200);
    }
}
