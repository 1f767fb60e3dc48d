/*
 * Checks the pinning policy's form: a host, two pins of 44 characters ending in "=", and a host
 * match that ignores letter case and one trailing dot but refuses a subdomain.
 */
#include "TundoCoreNetwork/CertificatePinning.h"

#include <gtest/gtest.h>

#include <cctype>

using tundo::CertificatePinning;

TEST(CertificatePinningPolicy, PinsTheApiHostWithTwoWellFormedPins) {
    const auto& policy = CertificatePinning::policy();
    ASSERT_FALSE(policy.host.empty());
    ASSERT_EQ(policy.pins.size(), 2u);
    for (const auto& pin : policy.pins) {
        EXPECT_EQ(pin.size(), 44u) << pin;
        EXPECT_EQ(pin.back(), '=') << pin;
    }
    std::string upper = policy.host;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(policy.appliesTo(upper + "."));
    EXPECT_FALSE(policy.appliesTo("other." + policy.host));
}
