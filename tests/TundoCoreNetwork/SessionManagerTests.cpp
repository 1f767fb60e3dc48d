/*
 * Checks the signed-in state that the app observes. The manager takes it from the cookie store
 * when it is built and looks again only when told to, so a captured answer alone does not change
 * it. The tests drive the store and the manager separately to show that gap, and they watch what
 * observers are told and when.
 */
#include "TundoCoreNetwork/SessionManager.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

class SessionManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<InMemorySecureStore> backend = std::make_shared<InMemorySecureStore>();
    SessionCookieStore store{KeychainTokenStore("ca.tundo.session", "nh_session", backend)};

    // Changes the keyring directly, so call it before the store's first look; nullopt removes the
    // item.
    void setStored(std::optional<std::string> value) {
        if (value) backend->save("ca.tundo.session", "nh_session", *value);
        else backend->remove("ca.tundo.session", "nh_session");
    }
};

} // namespace

TEST_F(SessionManagerTest, StartsFromTheStoreWithoutTellingObservers) {
    for (auto [value, expected] : {std::pair<std::optional<std::string>, bool>{"abc", true}, {"", false},
                                   {std::nullopt, false}}) {
        setStored(value);
        // A start of its own: the store reads the keyring once.
        SessionCookieStore started{KeychainTokenStore("ca.tundo.session", "nh_session", backend)};
        SessionManager manager(started);
        EXPECT_EQ(manager.isLoggedIn.get(), expected);
    }
}

TEST_F(SessionManagerTest, MarkLoggedInReadsTheStoreAndAnnouncesEveryAssignment) {
    SessionManager manager(store);
    // Stays empty until the first markLoggedIn, since subscribing does not deliver the current
    // value.
    std::vector<bool> announced;
    int willChange = 0;
    auto sub = manager.isLoggedIn.subscribe([&](const bool& v) { announced.push_back(v); });
    auto sub2 = manager.objectWillChange.connect([&] { ++willChange; });

    manager.markLoggedIn(); // the sign-in answer set no cookie
    EXPECT_FALSE(manager.isLoggedIn.get());
    HttpResponse signedIn;
    signedIn.headers.add("Set-Cookie", "nh_session=abc");
    store.capture(signedIn, "https://api.tundo.ca/api/auth/login");
    manager.markLoggedIn();
    manager.markLoggedIn(); // unchanged, still announced
    EXPECT_TRUE(manager.isLoggedIn.get());
    // Three calls give three entries, although the first and the last changed nothing.
    EXPECT_EQ(announced, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(willChange, 3);
}

TEST_F(SessionManagerTest, AnAnswerDeletingTheCookieKeepsTheStateUntilTheNextLook) {
    // Has to come before the manager is built, which reads the store at once.
    setStored("abc");
    SessionManager manager(store);
    HttpResponse response;
    response.headers.add("Set-Cookie", "nh_session=; Max-Age=0");
    store.capture(response, "https://api.tundo.ca/api/x");
    EXPECT_TRUE(manager.isLoggedIn.get());
    manager.refreshLoginState();
    EXPECT_FALSE(manager.isLoggedIn.get());
}

TEST_F(SessionManagerTest, ClearSessionDeletesTheStoredValueThenPublishesFalse) {
    setStored("abc");
    SessionManager manager(store);
    // Starts unset, so the check below also fails if no observer was called.
    std::optional<bool> storedWhenAnnounced;
    // Asks the store from within the announcement: false proves that the value was gone before
    // observers heard of it.
    auto sub = manager.isLoggedIn.subscribe([&](const bool&) { storedWhenAnnounced = store.hasSession(); });
    manager.clearSession();
    EXPECT_FALSE(manager.isLoggedIn.get());
    EXPECT_EQ(storedWhenAnnounced, false);
    EXPECT_EQ(backend->read("ca.tundo.session", "nh_session"), std::nullopt);
    // Clearing with nothing stored must do no harm.
    manager.clearSession();
    EXPECT_FALSE(manager.isLoggedIn.get());
}
