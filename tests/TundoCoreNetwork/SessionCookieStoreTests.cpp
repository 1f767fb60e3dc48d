#include "TundoCoreNetwork/SessionCookieStore.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;
using namespace std::chrono;

namespace {

const system_clock::time_point kNow = sys_days(2026y / June / 15) + 12h;

class SessionCookieStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemorySecureStore> backend = std::make_shared<InMemorySecureStore>();
    SessionCookieStore store{KeychainTokenStore("ca.tundo.session", "nh_session", backend)};

    std::optional<std::string> stored() { return backend->read("ca.tundo.session", "nh_session"); }
    void storeValue(const std::string& value) { backend->save("ca.tundo.session", "nh_session", value); }

    void captureAll(std::initializer_list<const char*> setCookies) {
        HttpResponse response;
        response.statusCode = 200;
        for (const char* line : setCookies) response.headers.add("Set-Cookie", line);
        store.capture(response, "https://api.tundo.ca/api/auth/login", kNow);
    }
};

} // namespace

TEST_F(SessionCookieStoreTest, ApplyAddsTheSessionPairToTheCookieHeader) {
    struct Case {
        std::optional<std::string> storedValue;
        std::optional<std::string> existingCookie;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"", "theme=dark", "theme=dark"},
        {"abc", std::nullopt, "nh_session=abc"},
        {"abc", "", "nh_session=abc"},
        {"abc", "theme=dark", "theme=dark; nh_session=abc"},
        {"abc", "nh_session=old", "nh_session=old; nh_session=abc"},
    };
    for (const Case& c : cases) {
        backend->remove("ca.tundo.session", "nh_session");
        if (c.storedValue) storeValue(*c.storedValue);
        HttpRequest request;
        if (c.existingCookie) request.headers.set("Cookie", *c.existingCookie);
        auto applied = store.applyCookieHeader(request);
        EXPECT_EQ(request.headers.value("Cookie"), c.expected);
        EXPECT_EQ(applied.has_value(), c.storedValue && !c.storedValue->empty());
    }
}

// Such a value is dropped rather than failing every request from then on.
TEST_F(SessionCookieStoreTest, AStoredValueThatWouldBreakTheHeaderOrIsTooLongIsNeverSentAndIsDropped) {
    for (const std::string& value : {std::string("abc\r\nX-Injected: yes"), std::string(100 * 1024, 'v'),
                                     std::string(4097 - std::string_view(SessionCookieStore::cookieName).size(), 'v')}) {
        SCOPED_TRACE(value.substr(0, 20));
        storeValue(value);
        HttpRequest request;
        EXPECT_EQ(store.applyCookieHeader(request), std::nullopt);
        EXPECT_FALSE(request.headers.contains("Cookie"));
        EXPECT_EQ(stored(), std::nullopt);
    }
}

TEST_F(SessionCookieStoreTest, CaptureAppliesEverySessionCookieInOrder) {
    const std::string oversized = "nh_session=" + std::string(100 * 1024, 'v') + "; Path=/; HttpOnly";
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::vector<const char*> setCookies;
        std::optional<std::string> after;
    };
    const std::vector<Case> cases = {
        {"new value saved", std::nullopt, {"nh_session=s1; Path=/; HttpOnly"}, "s1"},
        {"replaces the old value", "old", {"nh_session=s2"}, "s2"},
        {"empty value deletes", "old", {"nh_session=; Path=/"}, std::nullopt},
        {"expiry at the capture time deletes", "old", {"nh_session=x; Max-Age=0"}, std::nullopt},
        {"past Expires deletes", "old", {"nh_session=x; Expires=Sun, 06 Nov 1994 08:49:37 GMT"}, std::nullopt},
        {"later expiry saves", "old", {"nh_session=x; Max-Age=1"}, "x"},
        {"Max-Age over a past Expires", "old",
         {"nh_session=x; Expires=Sun, 06 Nov 1994 08:49:37 GMT; Max-Age=600"}, "x"},
        {"other letter case ignored", "old", {"NH_SESSION=x", "Nh_Session=y"}, "old"},
        {"other cookies ignored", "old", {"theme=dark", "nh_session_backup=z"}, "old"},
        {"valid then empty leaves none", "old", {"nh_session=x", "nh_session="}, std::nullopt},
        {"empty then valid leaves the value", "old", {"nh_session=", "nh_session=x"}, "x"},
        {"no Set-Cookie keeps the value", "old", {}, "old"},
        {"an unparsable line changes nothing", "old", {"nh_session"}, "old"},
        {"a cookie larger than the rules allow changes nothing", "old", {oversized.c_str()}, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->remove("ca.tundo.session", "nh_session");
        if (c.before) storeValue(*c.before);
        HttpResponse response;
        for (const char* line : c.setCookies) response.headers.add("Set-Cookie", line);
        store.capture(response, "https://api.tundo.ca/api/x", kNow);
        EXPECT_EQ(stored(), c.after);
    }
}

TEST_F(SessionCookieStoreTest, QueriesTreatAnEmptyValueAsNoSessionAndClearRemovesTheItem) {
    EXPECT_FALSE(store.hasSession());
    EXPECT_EQ(store.sessionCookieValue(), std::nullopt);
    storeValue("");
    EXPECT_FALSE(store.hasSession());
    EXPECT_EQ(store.sessionCookieValue(), std::nullopt);
    captureAll({"nh_session=live"});
    EXPECT_TRUE(store.hasSession());
    EXPECT_EQ(store.sessionCookieValue(), "live");
    store.clearSession();
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_FALSE(store.hasSession());
}

TEST(KeychainTokenStore, KeepsOnlyTextAndReadsBackWhatItSaved) {
    auto backend = std::make_shared<InMemorySecureStore>();
    KeychainTokenStore tokens("ca.tundo.session", "nh_session", backend);
    tokens.save("v1");
    tokens.save("bad\xff");
    EXPECT_EQ(tokens.read(), "v1");
    tokens.save(std::string("a\0b", 3));
    EXPECT_EQ(tokens.read(), "v1");
    backend->save("ca.tundo.session", "nh_session", "\xc3(");
    EXPECT_EQ(tokens.read(), std::nullopt);
    tokens.remove();
    EXPECT_EQ(backend->read("ca.tundo.session", "nh_session"), std::nullopt);
}
