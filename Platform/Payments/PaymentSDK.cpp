#include "Platform/Payments/PaymentSDK.h"

namespace tundo::platform {

PaymentSDK& PaymentSDK::shared() {
    static PaymentSDK sdk;
    return sdk;
}

void PaymentSDK::setDefaultPublishableKey(std::string key) {
    std::lock_guard lock(mutex_);
    publishableKey_ = std::move(key);
}

std::string PaymentSDK::defaultPublishableKey() const {
    std::lock_guard lock(mutex_);
    return publishableKey_;
}

} // namespace tundo::platform
