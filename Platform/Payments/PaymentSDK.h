#pragma once

// Our stand-in for the payment service's client library: the process-wide
// default publishable key that its payment sheets are created with.

#include <mutex>
#include <string>

namespace tundo::platform {

class PaymentSDK {
public:
    static PaymentSDK& shared();

    void setDefaultPublishableKey(std::string key);
    std::string defaultPublishableKey() const;

private:
    mutable std::mutex mutex_;
    std::string publishableKey_;
};

} // namespace tundo::platform
