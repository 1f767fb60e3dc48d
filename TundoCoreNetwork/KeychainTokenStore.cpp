/*
 * Checks text on its way into and out of the secure store and passes everything else straight to
 * the backend. No copy of the value is kept, so each read asks the store again.
 */
#include "TundoCoreNetwork/KeychainTokenStore.h"

#include "Platform/Text/Utf8.h"

namespace tundo {

KeychainTokenStore::KeychainTokenStore(std::string service, std::string account,
                                       std::shared_ptr<platform::SecureStore> backend)
    : service_(std::move(service)), account_(std::move(account)), backend_(std::move(backend)) {}

bool KeychainTokenStore::save(std::string_view value) const {
    // Checked before the backend is touched, which is what leaves the old item in place.
    if (!platform::isValidUtf8(value) || value.find('\0') != std::string_view::npos) return false;
    backend_->save(service_, account_, value);
    return true;
}

std::optional<std::string> KeychainTokenStore::read() const {
    auto value = backend_->read(service_, account_);
    // contains may still say true for such an item, as it does not look at the value.
    if (value && !platform::isValidUtf8(*value)) return std::nullopt;
    return value;
}

void KeychainTokenStore::remove() const { backend_->remove(service_, account_); }

bool KeychainTokenStore::contains() const { return backend_->contains(service_, account_); }

} // namespace tundo
