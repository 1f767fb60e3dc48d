// The client end to end: libcurl, the pin check, the cookie store and the
// session manager against a loopback HTTPS server.

#include "TundoCoreNetwork/NetworkClient.h"

#include "Platform/Http/CurlTransport.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "tests/Support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tundo;
using namespace tundo::platform;
using namespace tundo::testing;

namespace {

struct Me {
    std::string id;
    TUNDO_RECORD(Me, id)
};
struct Credentials {
    std::string email;
    TUNDO_RECORD(Credentials, email)
};
TUNDO_DEFINE_RECORDS(Me, Credentials)

CannedResponse serveApi(const RecordedRequest& request) {
    // The two accepted paths leave the status at the default of CannedResponse; only the refusal
    // sets its own.
    CannedResponse response;
    response.headers = {{"Content-Type", "application/json"}};
    if (request.target == "/api/auth/login") {
        // The next branch compares the whole Cookie header with nh_session=abc123, so Path,
        // HttpOnly and Secure must stay behind in the store. Secure also limits the cookie to
        // https, which the client's base URL uses.
        response.headers.emplace_back("Set-Cookie", "nh_session=abc123; Path=/; HttpOnly; Secure");
        response.body = R"({"ok":true,"data":{"id":"u1"}})";
    } else if (request.target == "/api/users/me" && request.header("Cookie") == "nh_session=abc123") {
        response.body = R"({"ok":true,"data":{"id":"u1"}})";
    } else {
        // Two kinds of request end here: a path not listed above, even with a good cookie, and
        // /api/users/me without the exact cookie.
        response.status = 401;
        response.reason = "Unauthorized";
        response.body = R"({"error":{"code":"session_expired","message":"Please sign in again."}})";
    }
    return response;
}

class NetworkClientHttpsTest : public ::testing::Test {
protected:
    RealRuntime runtime;
    const TestChain& chain = sharedChain();
    // The server presents the leaf and the intermediate. The root reaches the client separately,
    // through trustedCertificatesPEM.
    LoopbackServer server{serveApi, TlsIdentity{chain.leaf, {chain.intermediate}}};
    std::shared_ptr<InMemorySecureStore> secrets = std::make_shared<InMemorySecureStore>();
    // Members are built in declaration order: the store needs secrets, and session below needs the
    // store.
    SessionCookieStore cookies{KeychainTokenStore("ca.tundo.session", "nh_session", secrets)};
    SessionManager session{cookies};

    // The URL names api.pinned.test while the resolve entry sends the connection to this machine.
    // With port 40123 the entry reads api.pinned.test:40123:127.0.0.1. The client keeps a pointer
    // to cookies and a callback into the fixture, so it must not outlive the test.
    std::unique_ptr<NetworkClient> client(std::vector<std::string> pins) {
        CurlTransport::Options options;
        options.trustedCertificatesPEM = chain.root.pem();
        options.pinning = PinningPolicy{"api.pinned.test", std::move(pins)};
        options.resolve = {"api.pinned.test:" + std::to_string(server.port()) + ":127.0.0.1"};
        return std::make_unique<NetworkClient>(
            "https://api.pinned.test:" + std::to_string(server.port()) + "/",
            [this] { return session.clearSessionOnMainLoop(); },
            NetworkClient::Dependencies{std::make_shared<CurlTransport>(std::move(options)), &cookies,
                                        std::make_shared<UserDefaults>(),
                                        [] { return std::vector<std::string>{"fr-CA"}; }});
    }

    void runOnMain(std::function<Task<void>()> body) {
        auto handle = spawn([body]() -> Task<void> { co_await body(); });
        ASSERT_TRUE(runtime.loop().runUntil([&] { return handle.isDone(); }, std::chrono::seconds(20)));
        // An exception the body did not catch is carried out of the coroutine and fails the test.
        if (handle.error()) std::rethrow_exception(handle.error());
    }
};

} // namespace

TEST_F(NetworkClientHttpsTest, SignsInCarriesTheCookieAndASessionEndingAnswerLogsOut) {
    auto api = client({chain.leaf.spkiPin()});
    const auto mainThread = std::this_thread::get_id();
    std::optional<std::string> code;
    std::optional<bool> loggedInWhenCaught;
    runOnMain([&]() -> Task<void> {
        // A named body: g++ 12 destroys a braced temporary inside a co_await
        // expression twice.
        const Credentials credentials{"a@b.test"};
        Me signedIn = co_await api->postEnvelope<Me>("/api/auth/login", credentials);
        EXPECT_EQ(signedIn.id, "u1");
        // Set by hand, so that the later fall to false can be seen.
        session.markLoggedIn();
        EXPECT_TRUE(session.isLoggedIn.get());
        Me me = co_await api->getEnvelope<Me>("/api/users/me");
        EXPECT_EQ(me.id, "u1");
        try {
            // The server has no such path and answers 401 session_expired. The flag is read inside
            // the catch block because the session must already have ended when the caller gets the
            // error, not some time after.
            co_await api->getEnvelope<Me>("/api/tasks/mine");
        } catch (const ApiException& e) {
            code = e.code;
            loggedInWhenCaught = session.isLoggedIn.get();
        }
        // Checked after three awaits, one of which ended in an exception: the coroutine must still
        // be on the thread that pumps the loop.
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
    });
    // Both optionals stay empty if nothing was thrown, and an empty optional equals neither value.
    EXPECT_EQ(code, "session_expired");
    EXPECT_EQ(loggedInWhenCaught, false);
    EXPECT_FALSE(cookies.hasSession());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, R"({"email":"a@b.test"})");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_FALSE(requests[0].header("Cookie").has_value());
    EXPECT_EQ(requests[1].header("Cookie"), "nh_session=abc123");
    EXPECT_EQ(requests[1].header("Accept"), "application/json");
    EXPECT_EQ(requests[1].header("Accept-Language"), "fr-CA, en;q=0.8");
    // The server is told the host name from the URL, although the connection went to a loopback
    // address.
    EXPECT_EQ(requests[1].serverName, "api.pinned.test");
}

TEST_F(NetworkClientHttpsTest, ARefusedPinReachesTheCallerAsCancelled) {
    // The trusted root, host name and server are those of the sign-in test, so the pin list is the
    // one thing that differs.
    auto api = client({"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="});
    std::optional<std::string> code;
    runOnMain([&]() -> Task<void> {
        try {
            co_await api->getEnvelope<Me>("/api/users/me");
        } catch (const ApiException& e) {
            code = e.code;
        }
    });
    EXPECT_EQ(code, "cancelled");
    // The connection is given up before an HTTP request is written, so the path and headers do not
    // leave the client.
    EXPECT_TRUE(server.requests().empty());
}
