/*
 * Checks how Set-Cookie lines become cookies and how header fields are stored. Parsing takes the
 * current time as an argument, so the tests pass one fixed moment and can state expiry dates
 * exactly. Most tests run a table of lines through HttpCookie::parse, and the last two go through
 * HttpHeaderFields, whose names match without regard to case.
 */
#include "Platform/Http/HttpCookie.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace std::chrono;

namespace {
const HttpCookie::TimePoint kNow = sys_days(2026y / June / 15) + 12h;

// Builds the expected dates from calendar parts, apart from the parser's own date reading.
HttpCookie::TimePoint utc(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss);
}
} // namespace

TEST(HttpCookie, ParsesNameValueAndExpiry) {
    struct Case {
        const char* line;
        // Empty means the line must be refused altogether; the value and expiry of such a case are
        // not looked at.
        std::optional<std::string> name;
        std::string value;
        // Empty means the cookie carries no expiry. At the clock's ends the expected time is
        // rounded inwards to whole seconds, down from the maximum and up from the minimum, since
        // rounding outwards would leave the range.
        std::optional<HttpCookie::TimePoint> expires;
    };
    // The first "=" splits name from value, so "a=b=c" survives whole, and quotes stay part of the
    // value. A zero or negative Max-Age gives the current time, not an earlier one. An unreadable
    // Max-Age or date drops just the expiry and keeps the cookie; 31 February counts as unreadable
    // and does not roll over into March. A control character in the value or a missing "=" refuses
    // the whole line.
    const std::vector<Case> cases = {
        {"nh_session=abc123", "nh_session", "abc123", std::nullopt},
        {"nh_session=abc; Path=/; HttpOnly; Secure", "nh_session", "abc", std::nullopt},
        {"  nh_session = spaced ; Path=/", "nh_session", "spaced", std::nullopt},
        {"nh_session=a=b=c", "nh_session", "a=b=c", std::nullopt},
        {"nh_session=\"quoted\"", "nh_session", "\"quoted\"", std::nullopt},
        {"nh_session=; Max-Age=0", "nh_session", "", kNow},
        {"nh_session=x; Max-Age=3600", "nh_session", "x", kNow + 1h},
        {"nh_session=x; max-age=-5", "nh_session", "x", kNow},
        {"nh_session=x; Max-Age=soon", "nh_session", "x", std::nullopt},
        {"nh_session=x; Expires=Sun, 06 Nov 1994 08:49:37 GMT", "nh_session", "x", utc(1994, 11, 6, 8, 49, 37)},
        {"nh_session=x; expires=Sunday, 06-Nov-94 08:49:37 GMT", "nh_session", "x", utc(1994, 11, 6, 8, 49, 37)},
        {"nh_session=x; Expires=Sun Nov  6 08:49:37 1994", "nh_session", "x", utc(1994, 11, 6, 8, 49, 37)},
        {"nh_session=x; Expires=Wed, 21-Oct-2037 07:28:00 GMT", "nh_session", "x", utc(2037, 10, 21, 7, 28, 0)},
        {"nh_session=x; Expires=tomorrow", "nh_session", "x", std::nullopt},
        {"nh_session=x; Expires=Thu, 31 Feb 2030 00:00:00 GMT", "nh_session", "x", std::nullopt},
        // Beyond the clock's years: held at its ends, never wrapped into another date.
        {"nh_session=x; Expires=Fri, 31 Dec 9999 23:59:59 GMT", "nh_session", "x",
         floor<seconds>(HttpCookie::TimePoint::max())},
        {"nh_session=x; Expires=Wed, 01 Jan 1000 00:00:00 GMT", "nh_session", "x",
         ceil<seconds>(HttpCookie::TimePoint::min())},
        // Max-Age wins over Expires, whichever comes first.
        {"nh_session=x; Max-Age=60; Expires=Sun, 06 Nov 1994 08:49:37 GMT", "nh_session", "x", kNow + 60s},
        {"nh_session=x; Expires=Wed, 21 Oct 2037 07:28:00 GMT; Max-Age=0", "nh_session", "x", kNow},
        {"no_equals_sign", std::nullopt, "", std::nullopt},
        {"nh_session=bad\x01value", std::nullopt, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto cookie = HttpCookie::parse(c.line, kNow);
        // Asserted so that the two sides agree before either is dereferenced; a mismatch ends the
        // whole test at that case.
        ASSERT_EQ(cookie.has_value(), c.name.has_value());
        if (!cookie) continue;
        EXPECT_EQ(cookie->name, *c.name);
        EXPECT_EQ(cookie->value, c.value);
        EXPECT_EQ(cookie->expiresDate, c.expires);
    }
}

// The cookie rules' sizes: a name and value over 4096 bytes together are no
// cookie at all, an attribute value over 1024 bytes is skipped.
TEST(HttpCookie, ACookieLargerThanTheRulesAllowIsIgnored) {
    const std::string name = "nh_session";
    struct Case {
        std::string line;
        bool kept;
        std::optional<HttpCookie::TimePoint> expires;
    };
    // The name has 10 bytes, so 4086 bytes of value make exactly 4096 and are kept, and one more
    // is refused; the "=" does not count. The Path value is 1025 bytes and is skipped without
    // harming Max-Age. 1020 zeros and "60" make 1022 bytes and still read as 60 seconds, while
    // 1030 zeros make 1032, so that Max-Age is skipped and no expiry remains.
    const std::vector<Case> cases = {
        {name + "=" + std::string(4096 - name.size(), 'v'), true, std::nullopt},
        {name + "=" + std::string(4097 - name.size(), 'v'), false, std::nullopt},
        {name + "=" + std::string(100 * 1024, 'v') + "; Path=/; HttpOnly", false, std::nullopt},
        {"=", false, std::nullopt},
        {" = ; Path=/", false, std::nullopt},
        {name + "=x; Max-Age=60; Path=/" + std::string(1024, 'p'), true, kNow + 60s},
        {name + "=x; Max-Age=" + std::string(1020, '0') + "60", true, kNow + 60s},
        {name + "=x; Max-Age=" + std::string(1030, '0') + "60", true, std::nullopt},
    };
    for (const Case& c : cases) {
        // The line is cut to 40 bytes because one case is over 100 KiB long and would flood the
        // test's output.
        SCOPED_TRACE(c.line.substr(0, 40) + "… (" + std::to_string(c.line.size()) + " bytes)");
        auto cookie = HttpCookie::parse(c.line, kNow);
        ASSERT_EQ(cookie.has_value(), c.kept);
        if (cookie) EXPECT_EQ(cookie->expiresDate, c.expires);
    }
}

TEST(HttpCookie, ReadsEverySetCookieFieldInOrder) {
    HttpHeaderFields headers;
    headers.add("Set-Cookie", "a=1");
    headers.add("Content-Type", "text/plain");
    // A line that does not parse is left out without ending the walk, so four fields yield two
    // cookies and "b" directly follows "a".
    headers.add("set-cookie", "broken");
    headers.add("SET-COOKIE", "b=2; Max-Age=10");
    auto cookies = HttpCookie::cookies(headers, kNow);
    ASSERT_EQ(cookies.size(), 2u);
    EXPECT_EQ(cookies[0].name, "a");
    EXPECT_EQ(cookies[1].name, "b");
    EXPECT_EQ(cookies[1].expiresDate, kNow + 10s);
}

TEST(HttpHeaderFields, SetReplacesWithoutRegardToCaseAndUnsafeValuesAreRefused) {
    HttpHeaderFields headers;
    headers.set("Accept", "application/json");
    headers.add("X-Multi", "1");
    headers.add("x-multi", "2");
    // The field keeps its place and its first spelling, "Accept", and takes the new value.
    headers.set("ACCEPT", "text/html");
    // Both earlier X-Multi values give way to this one, which leaves two fields in total.
    headers.set("X-MULTI", "3");
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers.fields()[0], (HttpHeaderFields::Field{"Accept", "text/html"}));
    EXPECT_EQ(headers.values("x-multi"), std::vector<std::string>{"3"});
    // The explicit length keeps the NUL inside the string; built from the literal alone, it would
    // end after "a" and be a valid value.
    for (std::string bad : {std::string("a\r\nX-Injected: 1"), std::string("a\nb"), std::string("a\0b", 3)})
        EXPECT_THROW(headers.set("Idempotency-Key", bad), InvalidHeaderError);
    EXPECT_THROW(headers.set("Bad Name", "x"), InvalidHeaderError);
    EXPECT_THROW(headers.set("Bad:Name", "x"), InvalidHeaderError);
    // A refused set() must throw before it stores anything, so the name is still unknown
    // afterwards.
    EXPECT_FALSE(headers.contains("Idempotency-Key"));
}
