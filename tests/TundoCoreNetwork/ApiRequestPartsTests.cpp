/*
 * Checks how the parts of a request become text: path templates filled with escaped arguments,
 * numbers and flags written for the query, and optional values added to a request. The path and
 * number cases are tables compared by exact text. The last test fills one request through addQuery
 * and compares its whole query at once.
 */
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tundo;

// Letters, digits and "-", "_", ".", "~" pass through; the other characters tried here become
// percent escapes of their UTF-8 bytes, so "ë" gives %C3%AB. A slash must become %2F or one
// argument would make two segments. Only an argument that is exactly "." or ".." has its dots
// escaped.
TEST(ApiPath, EachArgumentFillsExactlyOneSegment) {
    struct Case {
        std::string built;
        std::string expected;
    };
    const Case cases[] = {
        {apiPath("/api/users/me"), "/api/users/me"},
        {apiPath("/api/users/{}", "u-1_a.b~9"), "/api/users/u-1_a.b~9"},
        {apiPath("/api/users/{}", "a/b c"), "/api/users/a%2Fb%20c"},
        {apiPath("/api/users/{}", "q?x=1#f"), "/api/users/q%3Fx%3D1%23f"},
        {apiPath("/api/users/{}", "100%"), "/api/users/100%25"},
        {apiPath("/api/users/{}", "a+b&c;d"), "/api/users/a%2Bb%26c%3Bd"},
        {apiPath("/api/users/{}", "Zoë"), "/api/users/Zo%C3%AB"},
        {apiPath("/api/users/{}", ""), "/api/users/"},
        {apiPath("/api/notifications/{}/read", ""), "/api/notifications//read"},
        // Dot segments would climb out of the route.
        {apiPath("/api/users/{}/note", ".."), "/api/users/%2E%2E/note"},
        {apiPath("/api/users/{}", "."), "/api/users/%2E"},
        {apiPath("/api/users/{}", "..."), "/api/users/..."},
        {apiPath("/api/users/{}", "..a"), "/api/users/..a"},
        {apiPath("/api/a/{}/b/{}", std::string("x/y"), "z"), "/api/a/x%2Fy/b/z"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(QueryText, NumbersAndFlagsAsTheServerReadsThem) {
    struct Case {
        double value;
        std::string text;
    };
    // Whole numbers keep a ".0", and the digits are the shortest that read back to the same value.
    // Exponents begin below 0.0001 (0.00001 gives 1e-05) and at 1e17, while 1e16 is still written
    // in full.
    const Case doubles[] = {
        {50, "50.0"},
        {45.5017, "45.5017"},
        {-73, "-73.0"},
        {-79.3832, "-79.3832"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {12.5, "12.5"},
        {1.0 / 3, "0.3333333333333333"},
        {100000, "100000.0"},
        {123456789.125, "123456789.125"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {-0.000015, "-1.5e-05"},
        {1e16, "10000000000000000.0"},
        {0x1p54, "18014398509481984.0"},
        {1e17, "1e+17"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
    };
    for (const Case& c : doubles) {
        EXPECT_EQ(queryText(c.value), c.text) << c.text;
        // The infinities and nan are checked by text alone; nan would not even compare equal to
        // itself.
        if (std::isfinite(c.value)) EXPECT_EQ(std::stod(queryText(c.value)), c.value) << c.text;
    }

    EXPECT_EQ(queryText(std::int64_t{0}), "0");
    EXPECT_EQ(queryText(std::int64_t{-5}), "-5");
    // The magnitude of this value does not fit in int64_t, so code that negated it before writing
    // the digits would overflow.
    EXPECT_EQ(queryText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(queryText(true), "true");
    EXPECT_EQ(queryText(false), "false");
    EXPECT_EQ(trueOrAbsent(true), "true");
    EXPECT_EQ(trueOrAbsent(false), std::nullopt);
}

// An absent optional keeps its key with nullopt as the value, which differs from an empty text:
// "no_text" ends as nullopt and "empty" as "".
TEST(AddQuery, KeepsAbsentValuesAsAbsentAndFormatsTheRest) {
    const std::optional<std::string> noText;
    const std::optional<std::int64_t> noCount;
    const std::optional<double> noRadius;
    const std::optional<bool> noFlag;
    NetworkClient::Request request("GET", "/api/x");
    addQuery(request, "q", "a b");
    addQuery(request, "empty", "");
    addQuery(request, "text", std::string("t"));
    addQuery(request, "no_text", noText);
    addQuery(request, "limit", 20);
    addQuery(request, "offset", std::int64_t{-5});
    addQuery(request, "no_count", noCount);
    addQuery(request, "lat", 45.0);
    addQuery(request, "no_radius", noRadius);
    addQuery(request, "unread_only", false);
    addQuery(request, "flag", std::optional<bool>(true));
    addQuery(request, "no_flag", noFlag);
    // A plain false is sent as "false", as for "unread_only"; passing it through trueOrAbsent
    // makes it absent instead.
    addQuery(request, "only_set", trueOrAbsent(false));
    addQuery(request, "not_empty", absentIfEmpty("ag-1"));
    addQuery(request, "empty_text", absentIfEmpty(""));
    const Query expected = {
        {"q", "a b"},           {"empty", ""},          {"text", "t"},           {"no_text", std::nullopt},
        {"limit", "20"},        {"offset", "-5"},       {"no_count", std::nullopt}, {"lat", "45.0"},
        {"no_radius", std::nullopt}, {"unread_only", "false"}, {"flag", "true"},  {"no_flag", std::nullopt},
        {"only_set", std::nullopt},  {"not_empty", "ag-1"}, {"empty_text", std::nullopt},
    };
    EXPECT_EQ(request.query, expected);
}
