/*
 * Checks what NetworkClient hands to its transport and how it turns answers into values, errors or
 * the end of a session, without a network. A typical test queues an answer or installs a handler,
 * drives one call to its end with run or failure, then inspects the last recorded request and the
 * stored cookie. The client, its cookie store and the unauthorized callback work on the same
 * fixture members, so a Set-Cookie or a 401 in one call decides what the next one carries.
 * Requests pile up in the transport for the length of a test, and state set for one case must be
 * undone before the next.
 */
#include "TundoCoreNetwork/NetworkClient.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/WhenAll.h"
#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/SessionCookieStore.h"
#include "tests/TundoCoreNetwork/Support/CountingSecureStore.h"
#include "tests/TundoCoreNetwork/Support/RecordingTransport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace tundo;
using namespace tundo::platform;
using tundo::testing::RecordingTransport;

namespace {

// The answers below spell the identifier both as id and as _id, and both must fill id. A missing
// name is accepted; a missing id is a decoding failure.
struct Item {
    std::string id;
    std::optional<std::string> name;
    TUNDO_RECORD(Item, id, name)
};

// An empty maxCount is left out of the JSON rather than written as null, and a set one is written
// in snake case: {"t", 1} becomes {"title":"t","max_count":1}.
struct CreateBody {
    std::string title;
    std::optional<std::int64_t> maxCount;
    TUNDO_RECORD(CreateBody, title, maxCount)
};

TUNDO_DEFINE_RECORDS(Item, CreateBody)

class NetworkClientTest : public ::testing::Test {
protected:
    VirtualRuntime runtime;
    // Counts the reads made through the cookie store, which lets a test tell a remembered cookie
    // from one fetched again.
    std::shared_ptr<tundo::testing::CountingSecureStore> secrets = std::make_shared<tundo::testing::CountingSecureStore>();
    // Replaced in place by storeBeforeStart, so the clients' pointer stays good.
    std::optional<SessionCookieStore> cookies{std::in_place, KeychainTokenStore("ca.tundo.session", "nh_session", secrets)};
    std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>();
    // The client gets a function that reads this member, so a test can change the list after the
    // client was built.
    std::vector<std::string> systemLanguages = {"en-CA"};
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    int unauthorizedCalls = 0;
    std::string baseURL = "https://api.test/";
    // Must stay below the members above: makeClient copies transport and defaults and takes the
    // address of the store, so they have to exist already.
    std::unique_ptr<NetworkClient> client = makeClient(baseURL);

    // Clients made here share one transport and one cookie store, so a test can build a second
    // client for another base and still read its requests from the same record.
    std::unique_ptr<NetworkClient> makeClient(std::string base) {
        return std::make_unique<NetworkClient>(
            std::move(base),
            [this]() -> Task<void> {
                // The hop comes first, so that the counter and the cookie store are changed on the
                // main loop.
                co_await onMain();
                ++unauthorizedCalls;
                cookies->clearSession();
            },
            NetworkClient::Dependencies{transport, &*cookies, defaults, [this] { return systemLanguages; }});
    }

    template <class T>
    T run(Task<T> task) {
        return runBlocking(std::move(task));
    }

    // Runs `task`, expecting it to fail with E; returns the error.
    template <class E, class T>
    E failure(Task<T> task) {
        // There are three ways out: an E is returned for inspection, another exception is reported
        // and passed on, and a call that succeeds is reported and then ended by a throw, because
        // there is no E to return.
        try {
            runBlocking(std::move(task));
        } catch (const E& e) {
            return e;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "another error: " << e.what();
            throw;
        }
        ADD_FAILURE() << "the call did not fail";
        throw std::logic_error("no failure");
    }

    // As an answer's Set-Cookie stores it (a sign-in).
    void storeSession(const std::string& value) {
        // Goes through capture with a sign-in URL, as a real answer would, so the store's own
        // rules for accepting cookies apply. storeSession("s1") presents nh_session=s1.
        HttpResponse response;
        response.headers.add("Set-Cookie", "nh_session=" + value);
        cookies->capture(response, baseURL + "api/auth/login");
    }
    // What the keyring held when the app started (kept by an older build, say).
    void storeBeforeStart(const std::string& value) {
        // The value is written past the cookie store, which may already remember another one.
        // Building the store anew makes it forget, so the next request has to read the keyring. It
        // also lets a test plant values that capture would refuse.
        secrets->save("ca.tundo.session", "nh_session", value);
        cookies.emplace(KeychainTokenStore("ca.tundo.session", "nh_session", secrets));
    }
    // Looks into the store without adding to reads, so checking the cookie does not disturb the
    // count.
    std::optional<std::string> storedSession() { return secrets->peek("ca.tundo.session", "nh_session"); }
};

} // namespace

TEST_F(NetworkClientTest, BuildsTheUrlFromTheBasePathAndQuery) {
    struct Case {
        std::string base;
        std::string path;
        Query query;
        std::string expected;
    };
    // Exactly one slash joins base and path: one leading slash of the path is absorbed, so
    // //api/tasks keeps its second. A ? or # in the path is escaped and cannot start a query. What
    // pathSegment escaped is not escaped again: the slash arrives as %2F, not %252F. In a query,
    // an entry without a value is dropped, an empty value stays as q=, and + becomes %2B so that
    // it cannot be read as a space.
    const std::vector<Case> cases = {
        {"https://api.test/", "/api/tasks", {}, "https://api.test/api/tasks"},
        {"https://api.test/", "api/tasks", {}, "https://api.test/api/tasks"},
        {"https://api.test/", "//api/tasks", {}, "https://api.test//api/tasks"},
        {"https://api.test", "/api/tasks", {}, "https://api.test/api/tasks"},
        {"https://api.test/v2", "/api/tasks", {}, "https://api.test/v2/api/tasks"},
        {"https://api.test/", "/api/a b?c#d", {}, "https://api.test/api/a%20b%3Fc%23d"},
        {"https://api.test/", "/api/tasks/" + pathSegment("id/with space"), {},
         "https://api.test/api/tasks/id%2Fwith%20space"},
        {"https://api.test/", "/api/x", {{"a", std::nullopt}, {"b", std::nullopt}}, "https://api.test/api/x"},
        {"https://api.test/", "/api/x", {{"q", ""}}, "https://api.test/api/x?q="},
        {"https://api.test/", "/api/x", {{"q", "1+1 a&b=c"}, {"skip", std::nullopt}},
         "https://api.test/api/x?q=1%2B1%20a%26b%3Dc"},
        {"https://api.test/", "/api/x", {{"limit", "20"}, {"unread_only", "true"}},
         "https://api.test/api/x?limit=20&unread_only=true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base + " + " + c.path);
        // The temporary client lives until the end of this full expression, which is after run has
        // finished the call.
        run(makeClient(c.base)->get<EmptyResponse>(c.path, c.query));
        EXPECT_EQ(transport->last().url, c.expected);
    }
}

TEST_F(NetworkClientTest, ABaseThatIsNoUrlFailsWithTheCallersPathAndSendsNothing) {
    auto broken = makeClient("not a url");
    auto error = failure<NetworkError>(broken->get<Item>("/api/tasks/1"));
    EXPECT_EQ(error.kind(), NetworkError::Kind::invalidURL);
    // The error carries the path as the caller wrote it, since no joined URL exists to report.
    EXPECT_EQ(error.path(), "/api/tasks/1");
    EXPECT_TRUE(transport->requests.empty());
}

TEST_F(NetworkClientTest, EachPlainMethodSendsItsMethodHeadersAndBody) {
    const CreateBody body{"Fix the fence", std::nullopt};
    struct Case {
        const char* name;
        // A function instead of a ready task, so that each request is created when its row's turn
        // comes.
        std::function<Task<EmptyResponse>()> call;
        const char* method;
        // Empty means that no body is sent at all, which is different from a body of zero length.
        std::optional<std::string> body;
        std::string url;
    };
    const std::string json = R"({"title":"Fix the fence"})";
    // The row with a query spells out Query, so that the overload taking a query is chosen and the
    // pairs are not taken for a body to encode.
    const std::vector<Case> cases = {
        {"get", [&] { return client->get<EmptyResponse>("/api/x", {{"a", "1"}}); }, "GET", std::nullopt,
         "https://api.test/api/x?a=1"},
        {"post without body", [&] { return client->post<EmptyResponse>("/api/x"); }, "POST", std::nullopt,
         "https://api.test/api/x"},
        {"post with query", [&] { return client->post<EmptyResponse>("/api/x", Query{{"b", "2"}}); }, "POST",
         std::nullopt, "https://api.test/api/x?b=2"},
        {"post with body", [&] { return client->post<EmptyResponse>("/api/x", body); }, "POST", json,
         "https://api.test/api/x"},
        {"put with body", [&] { return client->put<EmptyResponse>("/api/x", body); }, "PUT", json,
         "https://api.test/api/x"},
        {"put without body", [&] { return client->put<EmptyResponse>("/api/x"); }, "PUT", std::nullopt,
         "https://api.test/api/x"},
        {"patch", [&] { return client->patch<EmptyResponse>("/api/x", body); }, "PATCH", json,
         "https://api.test/api/x"},
        {"delete", [&] { return client->delete_<EmptyResponse>("/api/x"); }, "DELETE", std::nullopt,
         "https://api.test/api/x"},
        {"delete with body", [&] { return client->delete_<EmptyResponse>("/api/x", body); }, "DELETE", json,
         "https://api.test/api/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.call());
        const auto& sent = transport->last();
        EXPECT_EQ(sent.method, c.method);
        EXPECT_EQ(sent.url, c.url);
        EXPECT_EQ(sent.body, c.body);
        EXPECT_EQ(sent.headers.value("Accept"), "application/json");
        // Content-Type goes with a body: a POST or PUT without one must not announce JSON.
        EXPECT_EQ(sent.headers.value("Content-Type"),
                  c.body ? std::optional<std::string>("application/json") : std::nullopt);
        EXPECT_EQ(sent.headers.value("Accept-Language"), "en-CA, en;q=0.8");
        EXPECT_EQ(sent.timeout, std::chrono::seconds(60));
        // No session is stored here, so Cookie has to be missing. The other three are not added by
        // the client on its own.
        for (const char* absent : {"Cookie", "Authorization", "User-Agent", "Idempotency-Key"})
            EXPECT_FALSE(sent.headers.contains(absent)) << absent;
    }
}

TEST_F(NetworkClientTest, AcceptLanguageComesFromTheStoredChoiceElseTheSystem) {
    struct Case {
        std::optional<std::string> stored;
        std::vector<std::string> system;
        std::optional<std::string> expected;
    };
    // The stored choice is trimmed, and if nothing is left it counts as not set. Then the first
    // system language is used and the rest are ignored: de-DE, en gives de-DE, en;q=0.8. The
    // English fallback is appended even when the choice is already en. If neither source yields a
    // language, the header is left out instead of being sent with the fallback alone.
    const std::vector<Case> cases = {
        {"  fr \n", {"de-DE"}, "fr, en;q=0.8"},
        {"en", {}, "en, en;q=0.8"},
        {std::nullopt, {"de-DE", "en"}, "de-DE, en;q=0.8"},
        {" \t", {"pt-BR"}, "pt-BR, en;q=0.8"},
        {std::nullopt, {}, std::nullopt},
        {"", {""}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Defaults outlive a turn of the loop, so a case without a stored choice has to remove
        // what the case before it left.
        if (c.stored) defaults->setString("TundoPreferredLanguage", *c.stored);
        else defaults->remove("TundoPreferredLanguage");
        systemLanguages = c.system;
        run(client->get<EmptyResponse>("/api/x"));
        EXPECT_EQ(transport->last().headers.value("Accept-Language"), c.expected);
    }
}

TEST_F(NetworkClientTest, HeaderValuesWithLineBreaksAreRefusedAndNothingIsSent) {
    // Trimming takes white space off the ends only, so the break in the middle survives and would
    // start a second header line. The call fails instead of sending a cut value.
    defaults->setString("TundoPreferredLanguage", "fr\r\nX-Injected: 1");
    EXPECT_THROW(run(client->get<EmptyResponse>("/api/x")), InvalidHeaderError);
    // Removed so that the next failure can come from the extra header alone.
    defaults->remove("TundoPreferredLanguage");
    // Extra headers are not trimmed: a single line break at the very end is enough for a refusal.
    EXPECT_THROW(run(client->post<EmptyResponse>("/api/tasks", CreateBody{"t", 1}, {{"Idempotency-Key", "k\n"}})),
                 InvalidHeaderError);
    EXPECT_TRUE(transport->requests.empty());
    // A stored session value that would break the header is dropped rather
    // than sent, and the request goes out without it.
    storeBeforeStart("v\r\nX-Injected: 1");
    run(client->get<EmptyResponse>("/api/x"));
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_FALSE(transport->last().headers.contains("Cookie"));
    // The bad value is gone from the keyring as well, so it will not come back at the next start.
    EXPECT_EQ(storedSession(), std::nullopt);
}

TEST_F(NetworkClientTest, ExtraHeadersAreSetOnceAfterTheCommonOnes) {
    run(client->post<EmptyResponse>("/api/tasks", CreateBody{"t", 1}, {{"Idempotency-Key", "key-1"}}));
    EXPECT_EQ(transport->last().headers.values("Idempotency-Key"), std::vector<std::string>{"key-1"});
    EXPECT_EQ(transport->last().body, R"({"title":"t","max_count":1})");
    // An extra header with the name of a common one replaces it. Asking for all values shows that
    // application/json was not left beside text/plain.
    run(client->post<EmptyResponse>("/api/tasks", CreateBody{"t", 1}, {{"Accept", "text/plain"}}));
    EXPECT_EQ(transport->last().headers.values("Accept"), std::vector<std::string>{"text/plain"});
}

TEST_F(NetworkClientTest, TheSessionCookieGoesOutAndEveryAnswersSetCookieIsAppliedWhateverItsStatus) {
    run(client->get<EmptyResponse>("/api/x"));
    EXPECT_FALSE(transport->last().headers.contains("Cookie"));

    storeSession("s1");
    // Max-Age=0 deletes the cookie. It comes with a 500 to show that cookies are applied before
    // the status turns the answer into an error.
    transport->answer(500, "oops", {{"Set-Cookie", "nh_session=; Max-Age=0"}});
    auto error = failure<NetworkError>(client->get<EmptyResponse>("/api/x"));
    EXPECT_EQ(error.statusCode(), 500);
    // The request left before the deletion arrived, so it still carries s1.
    EXPECT_EQ(transport->last().headers.value("Cookie"), "nh_session=s1");
    EXPECT_EQ(storedSession(), std::nullopt);

    transport->answer(200, "{}", {{"Set-Cookie", "nh_session=s2; HttpOnly"}});
    run(client->get<EmptyResponse>("/api/x"));
    EXPECT_EQ(storedSession(), "s2");
}

// The keyring is a round trip over D-Bus: it is read for the first request
// only, and what later requests carry follows the answers and the sign-out.
TEST_F(NetworkClientTest, TheKeyringIsReadOnceForManyRequestsAndTheSentCookieFollowsEveryChange) {
    storeBeforeStart("s1");
    // The first of these requests reads the keyring; the other three use what the store remembers.
    for (int i = 0; i < 4; ++i) run(client->get<EmptyResponse>("/api/x"));
    for (const auto& request : transport->requests) EXPECT_EQ(request.headers.value("Cookie"), "nh_session=s1");
    // The server replaces the cookie: stored, then sent.
    transport->answer(200, "{}", {{"Set-Cookie", "nh_session=s2; HttpOnly"}});
    // Two requests are needed: the answer to the first brings s2, and the second is the first that
    // can carry it.
    run(client->get<EmptyResponse>("/api/x"));
    run(client->get<EmptyResponse>("/api/x"));
    EXPECT_EQ(transport->last().headers.value("Cookie"), "nh_session=s2");
    EXPECT_EQ(storedSession(), "s2");
    // The server refuses the session: signed out, nothing more is sent.
    transport->answer(401, R"({"error":{"code":"session_expired","message":"Expired"}})");
    // The refused request still went out with s2. The callback then clears the store, which is why
    // the request after it has no cookie.
    EXPECT_EQ(failure<NetworkError>(client->get<EmptyResponse>("/api/x")).statusCode(), 401);
    EXPECT_EQ(transport->last().headers.value("Cookie"), "nh_session=s2");
    run(client->get<EmptyResponse>("/api/x"));
    EXPECT_FALSE(transport->last().headers.contains("Cookie"));
    EXPECT_EQ(storedSession(), std::nullopt);
    // One read covers the whole test: replacing the cookie, clearing it and finding it absent are
    // answered from memory.
    EXPECT_EQ(secrets->reads, 1);
}

// A hostile answer's cookie must not become what every later request
// carries: a server refuses a request with a 100 KB Cookie header, and the app
// would be offline until the cookie went.
TEST_F(NetworkClientTest, AnOversizedOrMalformedSetCookieLeavesTheSessionAndLaterRequestsAsTheyWere) {
    storeSession("s1");
    // The three are a value of 102400 characters, a value with a control character, and a pair
    // with neither name nor value.
    for (const std::string& setCookie : {"nh_session=" + std::string(100 * 1024, 'v') + "; Path=/",
                                         std::string("nh_session=bad\x01value"), std::string("=")}) {
        transport->answer(200, "{}", {{"Set-Cookie", setCookie}});
        run(client->get<EmptyResponse>("/api/x"));
        EXPECT_EQ(storedSession(), "s1");
        // The request above was sent before the bad cookie arrived, so it takes another one to
        // show what is carried from now on.
        run(client->get<EmptyResponse>("/api/y"));
        EXPECT_EQ(transport->last().headers.value("Cookie"), "nh_session=s1");
    }
    // One kept by an older build is dropped and the request still goes out.
    storeBeforeStart(std::string(100 * 1024, 'v'));
    run(client->get<EmptyResponse>("/api/z"));
    EXPECT_EQ(transport->last().url, "https://api.test/api/z");
    EXPECT_FALSE(transport->last().headers.contains("Cookie"));
}

TEST_F(NetworkClientTest, StatusAndDecodingDecideTheResult) {
    // The answer says _id, which has to land in id.
    transport->answer(200, R"({"_id":"t1","name":"Fence"})");
    auto item = run(client->get<Item>("/api/x"));
    EXPECT_EQ(item.id, "t1");
    EXPECT_EQ(item.name, "Fence");

    transport->answer(200, "");
    auto decoding = failure<NetworkError>(client->get<Item>("/api/x"));
    EXPECT_EQ(decoding.kind(), NetworkError::Kind::decoding);
    // An empty body is reported as empty text. The absent body further down means something else:
    // bytes that are not text.
    EXPECT_EQ(decoding.body(), "");
    // The decoder's own error is kept inside the NetworkError, so the reason for the failure is
    // not lost.
    EXPECT_THROW(std::rethrow_exception(decoding.underlying()), DecodingError);

    // EmptyResponse asks nothing of the body: none at all, a 204 and even HTML count as success.
    for (auto [status, body] : {std::pair<int, std::string>{200, ""}, {204, ""}, {200, "<html>not json"}}) {
        transport->answer(status, body);
        EXPECT_NO_THROW(run(client->get<EmptyResponse>("/api/x")));
    }

    transport->answer(404, R"({"detail":"Not found"})");
    auto notFound = failure<NetworkError>(client->get<Item>("/api/x"));
    EXPECT_EQ(notFound.kind(), NetworkError::Kind::http);
    EXPECT_EQ(notFound.statusCode(), 404);
    EXPECT_EQ(notFound.body(), R"({"detail":"Not found"})");

    // A redirect is handed to the caller as an error with its status, like other answers outside
    // 200 to 299.
    transport->answer(302, "", {{"Location", "https://elsewhere.test/"}});
    EXPECT_EQ(failure<NetworkError>(client->get<EmptyResponse>("/api/x")).statusCode(), 302);

    // These bytes are not valid UTF-8, so the error keeps the status and leaves the body out.
    transport->answer(502, "\xff\xfe broken");
    auto binary = failure<NetworkError>(client->get<EmptyResponse>("/api/x"));
    EXPECT_EQ(binary.statusCode(), 502);
    EXPECT_EQ(binary.body(), std::nullopt);

    // An answer that is not HTTP has no status to judge and gets a kind of its own.
    HttpResponse notHttp;
    notHttp.isHTTP = false;
    transport->answers.push_back(notHttp);
    EXPECT_EQ(failure<NetworkError>(client->get<EmptyResponse>("/api/x")).kind(),
              NetworkError::Kind::nonHTTPResponse);

    // A failure of the transport reaches the caller under its own type, not wrapped in a
    // NetworkError, so its kind can still be told apart.
    transport->failure = std::make_exception_ptr(TransportError(TransportError::Kind::offline, "refused"));
    EXPECT_EQ(failure<TransportError>(client->get<EmptyResponse>("/api/x")).kind(), TransportError::Kind::offline);
}

TEST_F(NetworkClientTest, An401EndsTheSessionUnlessItsBodyNamesAnotherCode) {
    struct Case {
        int status;
        std::string body;
        bool callsBack;
    };
    // A 401 ends the session by default, also when its body is empty, HTML or without a code. It
    // is spared when the body names a code other than session_expired, invalid_session,
    // unauthorized or account_deleted, as mfa_required does. The code is looked for under error
    // and under detail.error and compared exactly, so a capital letter or a leading space makes it
    // a different code. A 403 does not end the session even with session_expired.
    const std::vector<Case> cases = {
        {401, R"({"error":{"code":"session_expired","message":"Expired"}})", true},
        {401, R"({"detail":{"error":{"code":"invalid_session","message":"Bad"}}})", true},
        {401, R"({"error":{"code":"unauthorized","message":"No"}})", true},
        {401, R"({"error":{"code":"Session_Expired","message":"Expired"}})", false},
        {401, R"({"error":{"code":"mfa_required","message":"Code needed"}})", false},
        {401, "", true},
        {401, "<html><body>401</body></html>", true},
        {401, R"({"detail":"Not authenticated"})", true},
        {401, R"({"detail":{"error":{"code":"mfa_required","message":"Code needed"}}})", false},
        {401, R"({"detail":{"error":{"code":"unauthorized","message":"No"}}})", true},
        // An error object without its message names no code.
        {401, R"({"error":{"code":"mfa_required"}})", true},
        {401, R"({"error":{"code":" session_expired","message":"Expired"}})", false},
        {401, R"({"ok":false,"error":{"code":"account_deleted","message":"Gone"}})", true},
        {403, R"({"error":{"code":"session_expired","message":"Expired"}})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A case that calls back leaves the store empty, so each turn signs in again and resets
        // the counter.
        storeSession("live");
        unauthorizedCalls = 0;
        transport->answer(c.status, c.body);
        try {
            run(client->get<EmptyResponse>("/api/me"));
            ADD_FAILURE() << "no error";
        } catch (const NetworkError& e) {
            EXPECT_EQ(e.statusCode(), c.status);
            EXPECT_EQ(e.body(), c.body);
            // The callback has returned before the caller sees the error.
            EXPECT_EQ(unauthorizedCalls, c.callsBack ? 1 : 0);
        }
        // The cookie survives exactly when the callback was not called.
        EXPECT_EQ(storedSession().has_value(), !c.callsBack);
    }
}

TEST_F(NetworkClientTest, An401WhoseBodyIsNoTextEndsTheSessionAndCarriesNoBody) {
    storeSession("live");
    // Bytes that are no text cannot name a code, so this is treated like a 401 with an empty body.
    transport->answer(401, "\xff\xfe\x00");
    auto error = failure<NetworkError>(client->get<EmptyResponse>("/api/me"));
    EXPECT_EQ(error.statusCode(), 401);
    EXPECT_EQ(error.body(), std::nullopt);
    EXPECT_EQ(unauthorizedCalls, 1);
    EXPECT_EQ(storedSession(), std::nullopt);
}

TEST_F(NetworkClientTest, OnlyStatusesFrom200To299AreDecoded) {
    // The body would decode as an Item, so the status alone makes these fail. 199 and 300 are the
    // nearest values on either side of the accepted range.
    for (int status : {199, 300, 100, 600}) {
        transport->answer(status, R"({"id":"a"})");
        EXPECT_EQ(failure<NetworkError>(client->get<Item>("/api/x")).statusCode(), status);
    }
    for (int status : {200, 299}) {
        transport->answer(status, R"({"id":"a"})");
        EXPECT_EQ(run(client->get<Item>("/api/x")).id, "a");
    }
    // The plain form does not judge an envelope; the wrapper does.
    transport->answer(200, R"({"ok":false,"error":{"code":"closed","message":"Closed"}})");
    const auto envelope = run(client->get<ApiEnvelope<Item>>("/api/x"));
    EXPECT_EQ(envelope.ok, false);
    ASSERT_TRUE(envelope.error);
    EXPECT_EQ(envelope.error->code, "closed");
}

TEST_F(NetworkClientTest, AnEnvelopesDataMayBeAListOrAMapOfFlags) {
    transport->answer(200, R"({"ok":true,"data":[{"id":"a"},{"_id":"b"}]})");
    const auto items = run(client->getEnvelope<std::vector<Item>>("/api/x"));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, "b");

    // Keys of a map are data, not field names: chat_messages must not turn into chatMessages,
    // unlike max_count, which stands for the field maxCount.
    transport->answer(200, R"({"ok":true,"data":{"chat_messages":true,"taskUpdates":false}})");
    const auto flags = run(client->getEnvelope<std::map<std::string, bool>>("/api/x"));
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"chat_messages", true}, {"taskUpdates", false}}));
}

TEST_F(NetworkClientTest, ABodyThatCannotBeWrittenFailsTheCallAndSendsNothing) {
    // JSON has no way to write a number that is not a number, so encoding must fail.
    const std::map<std::string, double> notANumber = {{"lat", std::nan("")}};
    // Made outside EXPECT_THROW on purpose: creating the call does not throw, the error comes when
    // the task runs.
    auto call = client->post<EmptyResponse>("/api/geo", notANumber);
    EXPECT_THROW(run(std::move(call)), EncodingError);
    EXPECT_TRUE(transport->requests.empty());
    try {
        // The byte is not valid UTF-8 and cannot be written as a JSON string. The envelope forms
        // turn such a failure into an ApiException with the code unknown instead of letting the
        // EncodingError through.
        run(client->postEnvelope<Item>("/api/geo", std::map<std::string, std::string>{{"name", "\xff"}}));
        ADD_FAILURE() << "no failure";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.code, "unknown");
    }
    EXPECT_TRUE(transport->requests.empty());
}

TEST_F(NetworkClientTest, ALateUnauthorisedAnswerDoesNotEndANewerSession) {
    storeSession("old");
    // The handler runs while the request is under way. The request left with old, and by the time
    // its 401 is handled the store holds new.
    transport->handler = [this](const HttpRequest&) {
        // Meanwhile the user signed in again.
        storeSession("new");
        HttpResponse response;
        // A 401 without a body would normally end the session, so the changed cookie is the one
        // thing that prevents it here.
        response.statusCode = 401;
        return response;
    };
    EXPECT_EQ(failure<NetworkError>(client->get<EmptyResponse>("/api/me")).statusCode(), 401);
    EXPECT_EQ(unauthorizedCalls, 0);
    EXPECT_EQ(storedSession(), "new");
}

TEST_F(NetworkClientTest, An401ThatSetsACookieStoresItAndStillEndsTheSession) {
    struct Case {
        std::optional<std::string> carried;
        std::optional<std::string> storedMeanwhile; // by another answer during the request
        bool callsBack;
    };
    // What counts is whether the stored cookie changed between sending and answering, leaving
    // aside the cookie this answer brings. Carried old and still old: the session ends, although
    // the answer sets fresh. Carried old but newer stored meanwhile: it goes on. Having carried no
    // cookie follows the same rule: still none ends it, newer keeps it.
    const std::vector<Case> cases = {
        {"old", std::nullopt, true},
        {std::nullopt, std::nullopt, true},
        // Another sign-in stored a different cookie while this one was in flight.
        {"old", "newer", false},
        {std::nullopt, "newer", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried.value_or("-") + " / " + c.storedMeanwhile.value_or("-"));
        // Needed between cases, because one that does not call back leaves fresh in the store.
        cookies->clearSession();
        if (c.carried) storeSession(*c.carried);
        unauthorizedCalls = 0;
        std::optional<std::string> storedWhenEnded;
        // Built here because its callback also notes what the keyring holds at the moment the
        // session ends. The fixture's callback only counts and clears.
        auto ending = std::make_unique<NetworkClient>(
            baseURL,
            [this, &storedWhenEnded]() -> Task<void> {
                co_await onMain();
                ++unauthorizedCalls;
                storedWhenEnded = storedSession();
                cookies->clearSession();
            },
            NetworkClient::Dependencies{transport, &*cookies, defaults, [this] { return systemLanguages; }});
        transport->handler = [this, &c](const HttpRequest&) {
            // Stored before the 401 is returned, as if another sign-in had finished first.
            if (c.storedMeanwhile) storeSession(*c.storedMeanwhile);
            HttpResponse response;
            response.statusCode = 401;
            response.body = R"({"error":{"code":"session_expired","message":"Expired"}})";
            response.headers.add("Set-Cookie", "nh_session=fresh; HttpOnly");
            return response;
        };
        EXPECT_EQ(failure<NetworkError>(ending->get<EmptyResponse>("/api/me")).statusCode(), 401);
        EXPECT_EQ(unauthorizedCalls, c.callsBack ? 1 : 0);
        if (c.callsBack) {
            // Stored first, then the session ended.
            EXPECT_EQ(storedWhenEnded, "fresh");
            EXPECT_EQ(storedSession(), std::nullopt);
        } else {
            // The session goes on, but with the cookie of the latest answer: fresh has replaced
            // newer.
            EXPECT_EQ(storedSession(), "fresh");
        }
    }
    // The handler refers to the loop's current case, which no longer exists here.
    transport->handler = nullptr;
}

TEST_F(NetworkClientTest, DownloadReturnsTheRawBytesAndSendsNoAccept) {
    storeSession("s");
    // The length is given because the data starts with a zero byte; taken as a C string it would
    // be empty. The five bytes are 0, 1, z, i and p.
    const std::string bytes("\x00\x01zip", 5);
    transport->answer(200, bytes);
    EXPECT_EQ(run(client->download("/api/users/me/export")), bytes);
    EXPECT_FALSE(transport->last().headers.contains("Accept"));
    EXPECT_EQ(transport->last().headers.value("Cookie"), "nh_session=s");
    EXPECT_EQ(transport->last().headers.value("Accept-Language"), "en-CA, en;q=0.8");

    transport->answer(200, "");
    EXPECT_EQ(run(client->download("/api/users/me/export")), "");

    transport->answer(404, "missing");
    EXPECT_EQ(failure<NetworkError>(client->download("/api/users/me/export")).statusCode(), 404);

    // Downloads share the session rule of the decoded calls: a 401 without a code calls back once.
    transport->answer(401, "");
    EXPECT_EQ(failure<NetworkError>(client->download("/api/users/me/export")).statusCode(), 401);
    EXPECT_EQ(unauthorizedCalls, 1);
}

namespace {
std::string boundaryOf(const HttpRequest& request) {
    // Boundary- is left out of this prefix because it belongs to the boundary and has to be in the
    // returned text.
    const std::string prefix = "multipart/form-data; boundary=";
    const auto contentType = request.headers.value("Content-Type").value_or("");
    EXPECT_TRUE(contentType.starts_with(prefix + "Boundary-")) << contentType;
    // The start is capped at the header's length: substr throws when it starts past the end, and a
    // missing header should show as a failed expectation with an empty boundary.
    return contentType.substr(std::min(prefix.size(), contentType.size()));
}
} // namespace

TEST_F(NetworkClientTest, MultipartUploadsWriteFieldsInNameOrderThenFiles) {
    storeSession("s");
    const std::string png("\x89PNG", 4);
    std::vector<MultipartFormFile> files;
    // A file name must not break its quoted header value. The run of CR, LF and quote becomes one
    // underscore and the later quote another, giving a_b_.png.
    files.emplace_back("attachments", "a\r\n\"b\".png", "image/png", png);
    // A file without name or content still gets a full part, with filename="" and nothing between
    // its blank line and the closing line break.
    files.emplace_back("attachments", "", "text/plain", "");
    // Passed as subject, message, but written message first. Files keep the order in which they
    // were given.
    run(client->uploadForm<EmptyResponse>("/api/feedback", {{"subject", "Hi"}, {"message", "Body"}}, files));
    const auto sent = transport->last();
    const std::string b = boundaryOf(sent);
    // Boundary- has 9 characters, so the whole boundary has 45.
    EXPECT_EQ(b.size(), std::string("Boundary-").size() + 36);
    // Each part opens with two dashes and the boundary, has a blank line before its content and a
    // line break after it. The last line adds two more dashes to close the body.
    const std::string expected = "--" + b + "\r\n" +
                                 "Content-Disposition: form-data; name=\"message\"\r\n\r\nBody\r\n" +
                                 "--" + b + "\r\n" +
                                 "Content-Disposition: form-data; name=\"subject\"\r\n\r\nHi\r\n" +
                                 "--" + b + "\r\n" +
                                 "Content-Disposition: form-data; name=\"attachments\"; filename=\"a_b_.png\"\r\n" +
                                 "Content-Type: image/png\r\n\r\n" + png + "\r\n" +
                                 "--" + b + "\r\n" +
                                 "Content-Disposition: form-data; name=\"attachments\"; filename=\"\"\r\n" +
                                 "Content-Type: text/plain\r\n\r\n\r\n" +
                                 "--" + b + "--\r\n";
    EXPECT_EQ(sent.body, expected);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.headers.value("Accept"), "application/json");
    EXPECT_EQ(sent.headers.value("Accept-Language"), "en-CA, en;q=0.8");
    EXPECT_EQ(sent.headers.value("Cookie"), "nh_session=s");
    // The client leaves the length out of the headers it hands to the transport.
    EXPECT_FALSE(sent.headers.contains("Content-Length"));

    run(client->uploadFile<EmptyResponse>("/api/users/me/avatar", "file", "me.jpg", "image/jpeg", "JPG"));
    const std::string single = boundaryOf(transport->last());
    // A boundary is made for each request and not reused by the client.
    EXPECT_NE(single, b);
    EXPECT_EQ(transport->last().body, "--" + single +
                                          "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"me.jpg\"\r\n" +
                                          "Content-Type: image/jpeg\r\n\r\nJPG\r\n--" + single + "--\r\n");

    // Without fields or files the body is just the closing line, not an empty string.
    run(client->uploadForm<EmptyResponse>("/api/feedback", {}, {}));
    const std::string none = boundaryOf(transport->last());
    EXPECT_EQ(transport->last().body, "--" + none + "--\r\n");
}

TEST_F(NetworkClientTest, MultipartNamesAndTypesThatWouldBreakAPartAreRefused) {
    // A field name and a content type with line breaks are refused outright, while a file name is
    // rewritten and sent. In both cases nothing reaches the transport.
    EXPECT_THROW(run(client->uploadForm<EmptyResponse>("/api/feedback", {{"a\r\nX: y", "v"}}, {})),
                 InvalidHeaderError);
    EXPECT_THROW(run(client->uploadFile<EmptyResponse>("/api/x", "file", "f", "image/png\r\nX: y", "d")),
                 InvalidHeaderError);
    EXPECT_TRUE(transport->requests.empty());
}

TEST_F(NetworkClientTest, EnvelopeFormsReturnTheDataOrThrowApiException) {
    struct Case {
        std::string body;
        std::optional<std::string> id;
        std::string code;
        std::string message;
    };
    // Data is returned only when ok is true and data is there; an error beside it is then ignored.
    // Otherwise the error's code and message are thrown, or unknown with Unknown error if there is
    // none. A missing ok does not count as true, and null data counts as missing. JSON that does
    // not fit the types, such as an error without a message or an item without an id, gives the
    // code decoding.
    const std::vector<Case> cases = {
        {R"({"ok":true,"data":{"id":"a"}})", "a", "", ""},
        {R"({"ok":true,"data":{"id":"a"},"error":{"code":"x","message":"y"}})", "a", "", ""},
        {R"({"data":{"id":"a"},"error":{"code":"x","message":"y"}})", std::nullopt, "x", "y"},
        {R"({"ok":false,"data":{"id":"a"}})", std::nullopt, "unknown", "Unknown error"},
        {R"({"ok":true})", std::nullopt, "unknown", "Unknown error"},
        {R"({"ok":true,"data":null})", std::nullopt, "unknown", "Unknown error"},
        {R"({"ok":false,"error":{"code":"task_closed","message":"Closed"}})", std::nullopt, "task_closed", "Closed"},
        {R"({"ok":false,"error":{"code":"x"}})", std::nullopt, "decoding", ""},
        {R"({"ok":true,"data":{"name":"no id"}})", std::nullopt, "decoding", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        transport->answer(200, c.body);
        try {
            auto item = run(client->getEnvelope<Item>("/api/x"));
            // For a case that should throw, the placeholder differs from the ids in the answers,
            // so a value returned by mistake fails here and says why.
            EXPECT_EQ(item.id, c.id.value_or("(should have failed)"));
        } catch (const ApiException& e) {
            EXPECT_FALSE(c.id.has_value());
            EXPECT_EQ(e.code, c.code);
            // The text of a decoding failure is not fixed; it just must not be empty.
            if (c.code != "decoding") EXPECT_EQ(e.message, c.message);
            else EXPECT_FALSE(e.message.empty());
        }
    }
}

TEST_F(NetworkClientTest, EveryEnvelopeFormSendsItsPlainRequest) {
    const std::string ok = R"({"ok":true,"data":{"id":"a"}})";
    const CreateBody body{"t", std::nullopt};
    struct Case {
        const char* name;
        std::function<Task<Item>()> call;
        const char* method;
        std::string url;
        // True for the two multipart uploads as well, whose body is not JSON.
        bool hasBody;
    };
    const std::vector<Case> cases = {
        {"getEnvelope", [&] { return client->getEnvelope<Item>("/api/x", {{"a", std::nullopt}}); }, "GET",
         "https://api.test/api/x", false},
        {"postEnvelope body", [&] { return client->postEnvelope<Item>("/api/x", body, {{"Idempotency-Key", "k"}}); },
         "POST", "https://api.test/api/x", true},
        {"postEnvelope", [&] { return client->postEnvelope<Item>("/api/x"); }, "POST", "https://api.test/api/x",
         false},
        {"postEnvelope query", [&] { return client->postEnvelope<Item>("/api/x", Query{{"q", "1"}}); }, "POST",
         "https://api.test/api/x?q=1", false},
        {"putEnvelope", [&] { return client->putEnvelope<Item>("/api/x", body); }, "PUT", "https://api.test/api/x",
         true},
        {"putEnvelopeNoBody", [&] { return client->putEnvelopeNoBody<Item>("/api/x"); }, "PUT",
         "https://api.test/api/x", false},
        {"patchEnvelope", [&] { return client->patchEnvelope<Item>("/api/x", body); }, "PATCH",
         "https://api.test/api/x", true},
        {"deleteEnvelope", [&] { return client->deleteEnvelope<Item>("/api/x"); }, "DELETE",
         "https://api.test/api/x", false},
        {"deleteEnvelope body", [&] { return client->deleteEnvelope<Item>("/api/x", body); }, "DELETE",
         "https://api.test/api/x", true},
        {"uploadFileEnvelope", [&] { return client->uploadFileEnvelope<Item>("/api/x", "f", "n", "t/p", "d"); },
         "POST", "https://api.test/api/x", true},
        {"uploadFormEnvelope", [&] { return client->uploadFormEnvelope<Item>("/api/x", {{"a", "b"}}, {}); }, "POST",
         "https://api.test/api/x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One answer is queued per call, in the envelope shape that all these forms unwrap.
        transport->answer(200, ok);
        EXPECT_EQ(run(c.call()).id, "a");
        EXPECT_EQ(transport->last().method, c.method);
        EXPECT_EQ(transport->last().url, c.url);
        EXPECT_EQ(transport->last().body.has_value(), c.hasBody);
    }
    // The indexes follow the order of the rows above: 1 is the postEnvelope with a body, 0 the
    // getEnvelope. A row inserted before them would shift both.
    EXPECT_EQ(transport->requests[1].headers.value("Idempotency-Key"), "k");
    EXPECT_FALSE(transport->requests[0].headers.contains("Idempotency-Key"));
}

TEST_F(NetworkClientTest, AnEnvelopeCallFromTheMainLoopResumesThereAfterTheBackgroundWork) {
    // Thread identities matter in this test, so it brings a runtime with real threads and pumps
    // that runtime's loop below.
    RealRuntime real;
    transport->answer(200, R"({"ok":true,"data":{"id":"a"}})");
    std::thread::id callerThread, resumedThread;
    auto handle = spawn([&]() -> Task<void> {
        // Taken inside the coroutine before its first suspension, so it names the thread the call
        // was made from.
        callerThread = std::this_thread::get_id();
        co_await client->getEnvelope<Item>("/api/x");
        resumedThread = std::this_thread::get_id();
    });
    ASSERT_TRUE(real.loop().runUntil([&] { return handle.isDone(); }, std::chrono::seconds(5)));
    EXPECT_EQ(handle.error(), nullptr);
    // Two ids that were not set would be equal too. The checks that the coroutine finished without
    // an error give this comparison its meaning.
    EXPECT_EQ(callerThread, resumedThread);
}

namespace {
// Background work taken last first, as two pool threads can take it.
struct LastFirstExecutor final : Executor {
    std::vector<std::function<void()>> work;
    void post(std::function<void()> job) override { work.push_back(std::move(job)); }
    // Runs until nothing is left, including work that a job or the loop adds on the way. The loop
    // is drained after each job, so that what follows from one call happens before the next job is
    // taken.
    void runAll(VirtualMainLoop& loop) {
        while (!work.empty()) {
            // Moved out and removed before it runs, because a job may post more work and make the
            // vector reallocate.
            auto job = std::move(work.back());
            work.pop_back();
            job();
            loop.runUntilIdle();
        }
    }
};
} // namespace

TEST_F(NetworkClientTest, CallsMadeInTurnAreStampedInThatOrderHoweverTheirBuildingIsReordered) {
    LastFirstExecutor background;
    // Keeps the fixture's main loop and replaces the background executor. Declared after
    // background, so the scope ends before the executor is destroyed.
    RuntimeScope scope(runtime.loop(), background);
    std::vector<Task<void>> calls;
    // These lambdas capture nothing and take the client as a parameter. Each lambda object is gone
    // after its statement, while a parameter is kept in the coroutine's own frame until it
    // finishes.
    calls.push_back([](NetworkClient& c) -> Task<void> { co_await c.get<Item>("/api/first"); }(*client));
    calls.push_back([](NetworkClient& c) -> Task<void> { co_await c.getEnvelope<Item>("/api/second"); }(*client));
    calls.push_back([](NetworkClient& c) -> Task<void> { co_await c.download("/api/third"); }(*client));
    transport->handler = [](const HttpRequest&) {
        HttpResponse response;
        response.statusCode = 200;
        // One body fits all three calls: the top-level id serves the plain get, data serves the
        // envelope, and the download takes it raw.
        response.body = R"({"ok":true,"id":"a","data":{"id":"a"}})";
        return response;
    };
    auto handle = spawn(whenAll(std::move(calls)));
    // Lets the three calls start in order and park their background work in the executor. It runs
    // only in runAll, last entry first.
    runtime.runUntilIdle();
    background.runAll(runtime.loop());
    ASSERT_TRUE(handle.isDone());
    EXPECT_EQ(handle.error(), nullptr);
    ASSERT_EQ(transport->requests.size(), 3u);
    // Built last first, each still carries the moment it was asked for.
    EXPECT_TRUE(transport->requests[0].url.ends_with("/api/third"));
    EXPECT_TRUE(transport->requests[2].url.ends_with("/api/first"));
    // Index 2 is /api/first and index 0 is /api/third, so the stamps rise against the order of
    // sending. The comparison is strict: two calls with the same stamp would fail as well.
    EXPECT_LT(transport->requests[2].askedAt, transport->requests[1].askedAt);
    EXPECT_LT(transport->requests[1].askedAt, transport->requests[0].askedAt);
}
