/*
 * Checks how the session cookie travels: a response's Set-Cookie lines go through capture into the
 * keyring, and applyCookieHeader puts the value on later requests. The store reads the keyring
 * once and then works from the value it keeps, so the tests compare both places and build a new
 * store whenever they have changed the keyring directly. In-memory keyrings stand behind the
 * stores; a counting one shows how often it is asked and can hold a read back to test two threads
 * at once. The token store underneath is tested last, for the text it accepts.
 */
#include "TundoCoreNetwork/SessionCookieStore.h"

#include "tests/TundoCoreNetwork/Support/CountingSecureStore.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace tundo;
using namespace tundo::platform;
using namespace std::chrono;

namespace {

// A fixed noon, so that expiry does not depend on the day the tests run: Max-Age=0 falls exactly
// on it and Max-Age=1 one second later.
const system_clock::time_point kNow = sys_days(2026y / June / 15) + 12h;

class SessionCookieStoreTest : public ::testing::Test {
protected:
    // Must stay above the store: members are initialized in the order of declaration, and the
    // store's initializer uses this pointer.
    std::shared_ptr<InMemorySecureStore> backend = std::make_shared<InMemorySecureStore>();
    SessionCookieStore store{KeychainTokenStore("ca.tundo.session", "nh_session", backend)};

    // Asks the keyring itself, past the value a store keeps, so a test can tell whether a change
    // was really written.
    std::optional<std::string> stored() { return backend->read("ca.tundo.session", "nh_session"); }
    // Writes behind the store's back. A store that has already looked goes on with its kept value,
    // so follow this with restarted().
    void storeValue(const std::string& value) { backend->save("ca.tundo.session", "nh_session", value); }
    // A store of a new start: it reads what the keyring holds now.
    SessionCookieStore restarted() const { return SessionCookieStore(KeychainTokenStore("ca.tundo.session", "nh_session", backend)); }

    // Puts the lines into one response, in the order given, and captures them with the fixture's
    // own store.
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
    // An empty stored value counts as none and leaves the request's header as it was. Otherwise
    // the pair goes after what is already there, joined by "; ", with no separator when the
    // existing header is empty. A session pair already present is not replaced: "nh_session=old"
    // becomes "nh_session=old; nh_session=abc".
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
        // The rows share one keyring, so the value of the row before has to go first.
        backend->remove("ca.tundo.session", "nh_session");
        if (c.storedValue) storeValue(*c.storedValue);
        auto started = restarted();
        HttpRequest request;
        if (c.existingCookie) request.headers.set("Cookie", *c.existingCookie);
        auto applied = started.applyCookieHeader(request);
        EXPECT_EQ(request.headers.value("Cookie"), c.expected);
        // The result is set exactly when a pair was added, not whenever the request has a Cookie
        // header.
        EXPECT_EQ(applied.has_value(), c.storedValue && !c.storedValue->empty());
    }
}

// Such a value is dropped rather than failing every request from then on.
TEST_F(SessionCookieStoreTest, AStoredValueThatWouldBreakTheHeaderOrIsTooLongIsNeverSentAndIsDropped) {
    // One value with a line break, which would start a header of its own, one far too long, and
    // one at the edge: the last is sized so that the cookie's name and value together make 4097
    // bytes.
    for (const std::string& value : {std::string("abc\r\nX-Injected: yes"), std::string(100 * 1024, 'v'),
                                     std::string(4097 - std::string_view(SessionCookieStore::cookieName).size(), 'v')}) {
        // Cut short because two of the values run to thousands of characters.
        SCOPED_TRACE(value.substr(0, 20));
        storeValue(value);
        auto started = restarted();
        HttpRequest request;
        EXPECT_EQ(started.applyCookieHeader(request), std::nullopt);
        EXPECT_FALSE(request.headers.contains("Cookie"));
        // Applying the header is enough to delete the item; no separate cleaning call is needed.
        EXPECT_EQ(stored(), std::nullopt);
        EXPECT_EQ(started.sessionCookieValue(), std::nullopt);
    }
}

TEST_F(SessionCookieStoreTest, CaptureAppliesEverySessionCookieInOrder) {
    // Kept in a named string because the table holds bare pointers, which must stay valid until
    // the loop ends.
    const std::string oversized = "nh_session=" + std::string(100 * 1024, 'v') + "; Path=/; HttpOnly";
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::vector<const char*> setCookies;
        std::optional<std::string> after;
    };
    // The lines act one after another, so the last usable one decides: "nh_session=x" then
    // "nh_session=" leaves nothing, the reverse leaves "x". An empty value or an expiry not later
    // than the capture time deletes, and Max-Age beats Expires. Names must match in letter case
    // too. A line that cannot be used leaves the old value alone instead of deleting it.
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
        {"a value the keyring cannot keep changes nothing", "old", {"nh_session=caf\xff"}, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->remove("ca.tundo.session", "nh_session");
        if (c.before) storeValue(*c.before);
        auto started = restarted();
        HttpResponse response;
        for (const char* line : c.setCookies) response.headers.add("Set-Cookie", line);
        started.capture(response, "https://api.tundo.ca/api/x", kNow);
        EXPECT_EQ(stored(), c.after);
        // The kept value must agree with the keyring, also when a line was refused.
        EXPECT_EQ(started.sessionCookieValue(), c.after);
    }
}

TEST_F(SessionCookieStoreTest, QueriesTreatAnEmptyValueAsNoSessionAndClearRemovesTheItem) {
    // This first look makes the fixture's store read the still empty keyring, which is why the
    // empty value saved next is checked through new stores.
    EXPECT_FALSE(store.hasSession());
    EXPECT_EQ(store.sessionCookieValue(), std::nullopt);
    storeValue("");
    EXPECT_FALSE(restarted().hasSession());
    EXPECT_EQ(restarted().sessionCookieValue(), std::nullopt);
    captureAll({"nh_session=live"});
    EXPECT_TRUE(store.hasSession());
    EXPECT_EQ(store.sessionCookieValue(), "live");
    store.clearSession();
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_FALSE(store.hasSession());
}

// Every request asks for the value: the keyring (a round trip over D-Bus) is
// read once, then the value kept follows each save and removal.
TEST(SessionCookieStoreKeeping, TheKeyringIsReadOnceAndTheKeptValueFollowsEveryChange) {
    auto keyring = std::make_shared<tundo::testing::CountingSecureStore>();
    keyring->save("ca.tundo.session", "nh_session", "s1");
    SessionCookieStore store{KeychainTokenStore("ca.tundo.session", "nh_session", keyring)};
    // Gives the Cookie header the next request would carry, or nullopt when there is none.
    auto sent = [&store] {
        HttpRequest request;
        store.applyCookieHeader(request);
        return request.headers.value("Cookie");
    };
    auto answer = [&store](const char* setCookie) {
        HttpResponse response;
        response.headers.add("Set-Cookie", setCookie);
        store.capture(response, "https://api.tundo.ca/api/x", kNow);
    };
    EXPECT_TRUE(store.hasSession());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sent(), "nh_session=s1");
    answer("nh_session=s2");
    EXPECT_EQ(sent(), "nh_session=s2");
    EXPECT_EQ(keyring->peek("ca.tundo.session", "nh_session"), "s2");
    answer("nh_session=; Max-Age=0");
    EXPECT_EQ(sent(), std::nullopt);
    // Signs in again so that clearSession has a value to remove.
    answer("nh_session=s3");
    store.clearSession();
    EXPECT_EQ(sent(), std::nullopt);
    EXPECT_FALSE(store.hasSession());
    EXPECT_EQ(keyring->peek("ca.tundo.session", "nh_session"), std::nullopt);
    // One read covers the first look, eight requests, three answers and a sign-out. The peeks do
    // not count, or this would be higher.
    EXPECT_EQ(keyring->reads, 1);
    EXPECT_EQ(keyring->looks, 1);

    // Signed out, a start looks for the item once and reads no secret.
    SessionCookieStore signedOut{KeychainTokenStore("ca.tundo.session", "nh_session", keyring)};
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(signedOut.hasSession());
    EXPECT_EQ(keyring->reads, 1);
    // One look more than before, made by the new store; its two further questions were answered
    // from what it kept.
    EXPECT_EQ(keyring->looks, 2);
}

// The keyring is slow; a read made before a save must not land over it.
TEST(SessionCookieStoreKeeping, ASaveMadeWhileTheFirstReadIsOnItsWayIsWhatStaysKept) {
    auto keyring = std::make_shared<tundo::testing::CountingSecureStore>();
    keyring->save("ca.tundo.session", "nh_session", "old");
    SessionCookieStore store{KeychainTokenStore("ca.tundo.session", "nh_session", keyring)};
    // Guards the two flags below, which the hook and the test thread use to take turns.
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false, released = false;
    // Runs inside the keyring's read: it reports that the read has begun, then holds it until
    // released. The flag stays true afterwards, so a later read would pass straight through.
    keyring->beforeRead = [&] {
        std::unique_lock lock(mutex);
        reading = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    };
    std::thread request([&store] {
        HttpRequest r;
        store.applyCookieHeader(r);
    });
    {
        std::unique_lock lock(mutex);
        // Without this wait the sign-in could save before the read began, and the case under test
        // would not arise.
        changed.wait(lock, [&] { return reading; });
    }
    std::thread signIn([&store] {
        HttpResponse response;
        response.headers.add("Set-Cookie", "nh_session=new");
        store.capture(response, "https://api.tundo.ca/api/auth/login", kNow);
    });
    // Time for a save that does not wait for the read to go first.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard lock(mutex);
        // Set under the lock, so the hook cannot check the flag and then fall asleep past the
        // notification.
        released = true;
    }
    changed.notify_all();
    // Both threads must be done before the checks, and before the locals they use by reference go
    // away.
    request.join();
    signIn.join();
    // "old" here would mean that the late read had overwritten the newer value.
    EXPECT_EQ(store.sessionCookieValue(), "new");
    EXPECT_EQ(keyring->peek("ca.tundo.session", "nh_session"), "new");
}

TEST(KeychainTokenStore, KeepsOnlyTextAndReadsBackWhatItSaved) {
    auto backend = std::make_shared<InMemorySecureStore>();
    KeychainTokenStore tokens("ca.tundo.session", "nh_session", backend);
    EXPECT_TRUE(tokens.save("v1"));
    // 0xff cannot occur in UTF-8, so the save is refused and, as the next line shows, "v1" stays.
    EXPECT_FALSE(tokens.save("bad\xff"));
    EXPECT_EQ(tokens.read(), "v1");
    // The length is given because a string built from the literal alone would end at the zero byte
    // and be just "a".
    EXPECT_FALSE(tokens.save(std::string("a\0b", 3)));
    EXPECT_EQ(tokens.read(), "v1");
    // Written past the check in save: 0xc3 begins a two-byte character that "(" cannot complete.
    // Reading must then report no value rather than broken text.
    backend->save("ca.tundo.session", "nh_session", "\xc3(");
    EXPECT_EQ(tokens.read(), std::nullopt);
    tokens.remove();
    EXPECT_EQ(backend->read("ca.tundo.session", "nh_session"), std::nullopt);
}
