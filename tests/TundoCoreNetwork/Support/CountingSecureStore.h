#pragma once

// A secure store in memory that counts what is asked of it: secrets read
// (`reads`) and items looked for without their secret (`looks`), each a
// round trip to the keyring in the app. `beforeRead`, when set, runs inside
// each read, before the value is taken, from the reading thread.

#include "Platform/Security/SecureStore.h"

#include <atomic>
#include <functional>

namespace tundo::testing {

class CountingSecureStore final : public platform::SecureStore {
public:
    std::atomic<int> reads{0};
    std::atomic<int> looks{0};
    std::function<void()> beforeRead;

    void save(std::string_view service, std::string_view account, std::string_view value) override {
        items_.save(service, account, value);
    }
    std::optional<std::string> read(std::string_view service, std::string_view account) override {
        ++reads;
        if (beforeRead) beforeRead();
        return items_.read(service, account);
    }
    void remove(std::string_view service, std::string_view account) override { items_.remove(service, account); }
    bool contains(std::string_view service, std::string_view account) override {
        ++looks;
        return items_.read(service, account).has_value();
    }
    // What the keyring holds, uncounted.
    std::optional<std::string> peek(std::string_view service, std::string_view account) { return items_.read(service, account); }

private:
    platform::InMemorySecureStore items_;
};

} // namespace tundo::testing
