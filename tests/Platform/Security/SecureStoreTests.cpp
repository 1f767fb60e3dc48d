#include "Platform/Security/SecureStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include <unistd.h>

using namespace tundo::platform;

namespace {

void expectItemLifecycle(SecureStore& store, const std::string& service) {
    store.remove(service, "nh_session");
    EXPECT_EQ(store.read(service, "nh_session"), std::nullopt);
    store.save(service, "nh_session", "first");
    EXPECT_EQ(store.read(service, "nh_session"), "first");
    store.save(service, "nh_session", "second");
    EXPECT_EQ(store.read(service, "nh_session"), "second");
    EXPECT_EQ(store.read(service, "other_account"), std::nullopt);
    EXPECT_EQ(store.read(service + ".other", "nh_session"), std::nullopt);
    store.save(service, "nh_session", "");
    EXPECT_EQ(store.read(service, "nh_session"), "");
    store.remove(service, "nh_session");
    EXPECT_EQ(store.read(service, "nh_session"), std::nullopt);
}

// Replacing a value never leaves a moment without one.
void expectAtomicReplace(SecureStore& store, const std::string& service, int rounds) {
    store.save(service, "nh_session", "v0");
    std::atomic<bool> done{false};
    std::atomic<int> missing{0};
    std::thread reader([&] {
        while (!done)
            if (!store.read(service, "nh_session")) ++missing;
    });
    for (int i = 1; i <= rounds; ++i) store.save(service, "nh_session", "v" + std::to_string(i));
    done = true;
    reader.join();
    EXPECT_EQ(missing.load(), 0);
    EXPECT_EQ(store.read(service, "nh_session"), "v" + std::to_string(rounds));
    store.remove(service, "nh_session");
}

std::shared_ptr<SecureStore> secretServiceOrSkip() {
    auto store = makeSecretServiceStore();
    // Inside the test session (scripts/ctest-session) a keyring must answer.
    if (!store && std::getenv("TUNDO_IN_TEST_SESSION"))
        ADD_FAILURE() << "no Secret Service inside the test session";
    return store;
}

} // namespace

TEST(InMemorySecureStore, SavesReplacesAndRemovesItems) {
    InMemorySecureStore store;
    expectItemLifecycle(store, "ca.tundo.test");
    expectAtomicReplace(store, "ca.tundo.test", 2000);
}

TEST(SecretServiceStore, SavesReplacesAndRemovesItemsInTheKeyring) {
    auto store = secretServiceOrSkip();
    if (!store) GTEST_SKIP() << "no Secret Service is reachable (run the tests through scripts/ctest-session)";
    const std::string service = "ca.tundo.test." + std::to_string(::getpid());
    expectItemLifecycle(*store, service);
    store->save(service, "nh_session", "caf\xc3\xa9 \xe2\x9c\x93");
    EXPECT_EQ(store->read(service, "nh_session"), "caf\xc3\xa9 \xe2\x9c\x93");
    store->remove(service, "nh_session");
}

TEST(SecretServiceStore, ReplacingAValueIsAtomic) {
    auto store = secretServiceOrSkip();
    if (!store) GTEST_SKIP() << "no Secret Service is reachable (run the tests through scripts/ctest-session)";
    expectAtomicReplace(*store, "ca.tundo.test.atomic." + std::to_string(::getpid()), 30);
}
