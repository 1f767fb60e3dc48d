#pragma once

// Secret items kept outside the app's files: the Secret Service where one is
// reachable, else process memory. Never a plain file.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tundo::platform {

// Items named by a service and an account. Safe to use from any thread;
// replacing an item's value is atomic (a reader sees the old or the new one).
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual void save(std::string_view service, std::string_view account, std::string_view value) = 0;
    // None when there is no item or it cannot be read.
    virtual std::optional<std::string> read(std::string_view service, std::string_view account) = 0;
    virtual void remove(std::string_view service, std::string_view account) = 0;
    // Whether an item is kept, its value unread: the keyring answers this
    // without the key exchange that reading a secret begins with.
    virtual bool contains(std::string_view service, std::string_view account) { return read(service, account).has_value(); }
};

// Lives as long as the process (or the test) that holds it.
class InMemorySecureStore final : public SecureStore {
public:
    void save(std::string_view service, std::string_view account, std::string_view value) override;
    std::optional<std::string> read(std::string_view service, std::string_view account) override;
    void remove(std::string_view service, std::string_view account) override;

private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> items_;
};

// The desktop's Secret Service over D-Bus (libsecret); null when none is
// reachable. Made without a session: the first read or save opens one (a
// key exchange, so that no secret crosses the bus in the clear).
std::shared_ptr<SecureStore> makeSecretServiceStore();

// The store the app uses: the Secret Service, else process memory. Chosen once.
std::shared_ptr<SecureStore> systemSecureStore();

} // namespace tundo::platform
