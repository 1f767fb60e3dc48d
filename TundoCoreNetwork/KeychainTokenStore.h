#pragma once

#include "Platform/Security/SecureStore.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

// One secret item, named by service and account, in the secure store.
class KeychainTokenStore {
public:
    KeychainTokenStore(std::string service, std::string account,
                       std::shared_ptr<platform::SecureStore> backend = platform::systemSecureStore());

    // Replaces the item's value in one step. A value that is not UTF-8 text
    // (or holds NUL) is not saved, and the old item stays: false then.
    bool save(std::string_view value) const;
    // The item's text; none when there is no item or it can't be read.
    std::optional<std::string> read() const;
    void remove() const;
    // Whether the item is kept, without reading it (see SecureStore::contains).
    bool contains() const;

    const std::string& service() const { return service_; }
    const std::string& account() const { return account_; }

private:
    std::string service_;
    std::string account_;
    std::shared_ptr<platform::SecureStore> backend_;
};

} // namespace tundo
