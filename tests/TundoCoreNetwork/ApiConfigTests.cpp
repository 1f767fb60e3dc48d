/*
 * Runs ApiConfig::resolved over a table of configured values while its other two arguments stay
 * fixed, then checks that both built-in base addresses start with http.
 */
#include "TundoCoreNetwork/ApiConfig.h"

#include <gtest/gtest.h>

using tundo::ApiConfig;

TEST(ApiConfig, TakesATrimmedAbsoluteHttpUrlElseTheReleaseFallback) {
    const std::string fallback = "https://api.tundo.ca/";
    struct Case {
        std::optional<std::string> configured;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, fallback},
        {"", fallback},
        {" \t\n ", fallback},
        {"  https://staging.tundo.ca/\n", "https://staging.tundo.ca/"},
        {"http://localhost:15079", "http://localhost:15079"},
        {"https://staging.tundo.ca/v2", "https://staging.tundo.ca/v2"},
        {"not a url", fallback},
        {"staging.tundo.ca", fallback},
        {"ftp://files.tundo.ca/", fallback},
        {"file:///etc/passwd", fallback},
        {"https:///no-host", fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured.value_or("(none)"));
        EXPECT_EQ(ApiConfig::resolved(c.configured, "http://localhost:15079/", fallback), c.expected);
    }
}

TEST(ApiConfig, BaseAddressesAreUsableUrls) {
    EXPECT_TRUE(ApiConfig::baseURL().starts_with("http"));
    EXPECT_TRUE(ApiConfig::webBaseURL().starts_with("http"));
}
