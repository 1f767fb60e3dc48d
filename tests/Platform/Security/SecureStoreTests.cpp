#include "Platform/Security/SecureStore.h"

#include <gtest/gtest.h>
// For the search by item paths (`secret-paths.h`).
#define SECRET_API_SUBJECT_TO_CHANGE 1
#include <libsecret/secret.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <thread>

#include <unistd.h>

using namespace tundo::platform;

namespace {

// A child run of this program picks one case by its filter; under a sharded
// run, the shard it inherits would deal that one case to shard 0 alone.
constexpr const char* kOneCaseRun = "-u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE";

// A keyring daemon takes its name on the bus a moment after it returns.
constexpr const char* waitForTheKeyringsName =
    "for i in $(seq 100); do dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
    "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q true && break; sleep 0.1; done; ";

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
    const std::string command = std::string("env -u GNOME_KEYRING_CONTROL ") + kOneCaseRun + " HOME=" + home + " XDG_DATA_HOME=" + home +
                                " XDG_RUNTIME_DIR=" + home + " TUNDO_KEYRING_NEVER_UNLOCKED=1 timeout 30 dbus-run-session -- sh -c '"
                                "gnome-keyring-daemon --start --components=secrets >/dev/null 2>&1; " +
                                waitForTheKeyringsName +
                                "exec \"$0\" --gtest_filter=SecretServiceStore.AKeyringWithoutAnUnlockedDefaultCollectionIsNotUsed' " +
                                self + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The session's keyring daemon may still be removing its own files as it exits.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    EXPECT_EQ(status, 0) << "the check in a fresh keyring failed or hung";
}

// Which keyring the store takes, and what it says is kept, against what
// libsecret's own calls answer on the same keyring: each case in a session
// bus of its own, with a fresh keyring daemon (or none), so the shared test
// keyring stays as it is.
namespace {

struct KeyringCase {
    const char* name;
    bool daemon;  // a keyring daemon, unlocked, on the bus
    bool lock;    // its default collection locked again
    const char* itemSchema;  // an item saved under this schema's name first
    const char* expected;    // chosen and kept, as the child writes them
};

const SecretSchema* schemaNamed(const char* name) {
    static SecretSchema schema;
    schema = {name, SECRET_SCHEMA_NONE,
              {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
              0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

bool keyringModuleMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("tundo-keyring.so") != std::string::npos) return true;
    return false;
}

// libsecret's reading of the same rules: a reachable service whose default
// collection is there and unlocked, and which answers a search.
std::string libsecretAnswer(const char* service, const char* account) {
    SecretService* keyring = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    if (!keyring) return "memory";
    SecretCollection* collection =
        secret_collection_for_alias_sync(keyring, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
    std::string answer = "memory";
    if (collection && !secret_collection_get_locked(collection)) {
        GHashTable* attributes = secret_attributes_build(schemaNamed("ca.tundo.SecureItem"), "service", service, "account", account, nullptr);
        gchar** unlocked = nullptr;
        gchar** locked = nullptr;
        GError* error = nullptr;
        secret_service_search_for_dbus_paths_sync(keyring, schemaNamed("ca.tundo.SecureItem"), attributes, nullptr, &unlocked, &locked, &error);
        if (!error) answer = std::string("keyring ") + (((unlocked && unlocked[0]) || (locked && locked[0])) ? "kept" : "absent");
        if (error) g_error_free(error);
        g_strfreev(unlocked);
        g_strfreev(locked);
        g_hash_table_unref(attributes);
    }
    if (collection) g_object_unref(collection);
    g_object_unref(keyring);
    return answer;
}

// In the case's own session: sets the keyring up as the case says, then
// writes libsecret's answer and the store's (and whether the keyring module
// was loaded before a secret was read) to `out`.
void answerKeyringCase(const KeyringCase& c, const char* out) {
    const char* service = "ca.tundo.session";
    const char* account = "nh_session";
    if (c.itemSchema)
        secret_password_store_sync(schemaNamed(c.itemSchema), SECRET_COLLECTION_DEFAULT, "Tundo test", "kept-value", nullptr, nullptr,
                                   "service", service, "account", account, nullptr);
    if (c.lock) {
        SecretService* keyring = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
        SecretCollection* collection =
            secret_collection_for_alias_sync(keyring, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
        GList* objects = g_list_append(nullptr, collection);
        secret_service_lock_sync(keyring, objects, nullptr, nullptr, nullptr);
        g_list_free(objects);
        g_object_unref(collection);
        g_object_unref(keyring);
    }
    std::ofstream answers(out);
    answers << "libsecret: " << libsecretAnswer(service, account) << "\n";
    auto store = makeSecretServiceStore();
    if (!store) {
        answers << "store: memory\n";
        return;
    }
    answers << "store: keyring " << (store->contains(service, account) ? "kept" : "absent") << "\n";
    answers << "module before a read: " << (keyringModuleMapped() ? "loaded" : "not loaded") << "\n";
    const auto value = store->read(service, account);
    answers << "read: " << value.value_or("none") << "\n";
}

} // namespace

TEST(SecretServiceStore, ChoosesTheKeyringAndFindsItemsAsLibsecretDoes) {
    const KeyringCase cases[] = {
        {"locked", true, true, nullptr, "libsecret: memory\nstore: memory\n"},
        {"absent item", true, false, nullptr,
         "libsecret: keyring absent\nstore: keyring absent\nmodule before a read: not loaded\nread: none\n"},
        {"present item", true, false, "ca.tundo.SecureItem",
         "libsecret: keyring kept\nstore: keyring kept\nmodule before a read: not loaded\nread: kept-value\n"},
        {"an item of another schema", true, false, "ca.tundo.OtherItem",
         "libsecret: keyring absent\nstore: keyring absent\nmodule before a read: not loaded\nread: none\n"},
        {"no service", false, false, nullptr, "libsecret: memory\nstore: memory\n"},
    };
    if (const char* name = std::getenv("TUNDO_KEYRING_CASE")) {
        for (const auto& c : cases)
            if (std::string_view(c.name) == name) answerKeyringCase(c, std::getenv("TUNDO_KEYRING_ANSWERS"));
        return;
    }
    if (std::system("command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null") != 0)
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing";
    char self[4096];
    const auto length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    for (const auto& c : cases) {
        char home[] = "/tmp/tundo-keyring-XXXXXX";
        ASSERT_NE(::mkdtemp(home), nullptr);
        const std::string answers = std::string(home) + "/answers";
        // A bus that starts no service of its own, so that "no service" is none.
        const std::string config = std::string(home) + "/bus.conf";
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
                                 "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>";
        const std::string start =
            c.daemon ? std::string("printf tundo-case-keyring | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; ") +
                           waitForTheKeyringsName
                     : "";
        const std::string command =
            std::string("env -u GNOME_KEYRING_CONTROL ") + kOneCaseRun + " HOME=" + home + " XDG_DATA_HOME=" + home + " XDG_RUNTIME_DIR=" + home +
            " TUNDO_KEYRING_CASE='" + c.name + "' TUNDO_KEYRING_ANSWERS=" + answers + " timeout 30 dbus-run-session --config-file=" +
            config + " -- sh -c '" + start +
            "exec \"$0\" --gtest_filter=SecretServiceStore.ChoosesTheKeyringAndFindsItemsAsLibsecretDoes' " + self + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(answers);
        const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(status, 0) << c.name << ": the case's session failed or hung";
        EXPECT_EQ(written, c.expected) << c.name;
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
}
