#include "Platform/Security/SecureStore.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>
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
    EXPECT_TRUE(store.contains(service, "nh_session"));
    store.remove(service, "nh_session");
    EXPECT_EQ(store.read(service, "nh_session"), std::nullopt);
    EXPECT_FALSE(store.contains(service, "nh_session"));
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

// The process's keyring session: none before a secret is read or saved, and
// then an encrypted one (the key exchange is what a start that reads no
// secret is spared).
static std::string sessionAlgorithms() {
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    if (!service) return "no service";
    const gchar* algorithms = secret_service_get_session_algorithms(service);
    std::string named = algorithms ? algorithms : "";
    g_object_unref(service);
    return named;
}

TEST(SecretServiceStore, TellsWhetherAnItemIsKeptWithoutASessionAndReadsItThroughAnEncryptedOne) {
    auto store = secretServiceOrSkip();
    if (!store) GTEST_SKIP() << "no Secret Service is reachable (run the tests through scripts/ctest-session)";
    const std::string service = "ca.tundo.test.kept." + std::to_string(::getpid());
    store->save(service, "nh_session", "kept");
    // A fresh connection, as at a start.
    store.reset();
    secret_service_disconnect();
    store = makeSecretServiceStore();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->contains(service, "nh_session"));
    EXPECT_FALSE(store->contains(service, "other_account"));
    EXPECT_FALSE(store->contains(service + ".other", "nh_session"));
    EXPECT_EQ(sessionAlgorithms(), "");
    EXPECT_EQ(store->read(service, "nh_session"), "kept");
    const std::string algorithms = sessionAlgorithms();
    EXPECT_NE(algorithms, "");
    EXPECT_NE(algorithms, "plain");
    store->remove(service, "nh_session");
    EXPECT_FALSE(store->contains(service, "nh_session"));
}

TEST(SecretServiceStore, ReplacingAValueIsAtomic) {
    auto store = secretServiceOrSkip();
    if (!store) GTEST_SKIP() << "no Secret Service is reachable (run the tests through scripts/ctest-session)";
    expectAtomicReplace(*store, "ca.tundo.test.atomic." + std::to_string(::getpid()), 30);
}

// A keyring with no unlocked default collection would ask for a password that
// nobody can answer, and the first save would never return: it must not be
// chosen. The check runs in a session bus of its own with a fresh keyring
// that was never unlocked, so the shared test keyring stays as it is.
TEST(SecretServiceStore, AKeyringWithoutAnUnlockedDefaultCollectionIsNotUsed) {
    if (std::getenv("TUNDO_KEYRING_NEVER_UNLOCKED")) {
        EXPECT_EQ(makeSecretServiceStore(), nullptr);
        return;
    }
    if (std::system("command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null") != 0)
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing";
    char home[] = "/tmp/tundo-keyring-XXXXXX";
    ASSERT_NE(::mkdtemp(home), nullptr);
    char self[4096];
    const auto length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    // The runtime folder too: through it, a keyring daemon finds one already running.
    const std::string command = std::string("env -u GNOME_KEYRING_CONTROL HOME=") + home + " XDG_DATA_HOME=" + home +
                                " XDG_RUNTIME_DIR=" + home + " TUNDO_KEYRING_NEVER_UNLOCKED=1 timeout 30 dbus-run-session -- sh -c '"
                                "gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1; "
                                "exec \"$0\" --gtest_filter=SecretServiceStore.AKeyringWithoutAnUnlockedDefaultCollectionIsNotUsed' " +
                                self + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The session's keyring daemon may still be removing its own files as it exits.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    EXPECT_EQ(status, 0) << "the check in a fresh keyring failed or hung";
}
