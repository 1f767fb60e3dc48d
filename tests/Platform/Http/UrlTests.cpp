/*
 * Pins down which strings parse as absolute URLs and how three percent-encoders differ in
 * strictness. Component encoding escapes even the slash, path encoding keeps slashes and existing
 * escapes, and the unsafe variant changes just what a URL may not hold. Each test compares literal
 * input with literal output and shares no state.
 */
#include "Platform/Http/Url.h"

#include <gtest/gtest.h>

using namespace tundo::platform;

TEST(Url, ParsesAbsoluteUrlsOnly) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        const char* path;
    };
    // The host keeps its capitals but loses user and port, and the path stops before the query:
    // the second case gives "Host" and "/a/b". Without a slash after the host, the path stays
    // empty.
    for (const Case& c : {Case{"https://api.tundo.ca/", true, "api.tundo.ca", "/"},
                          Case{"HTTP://user@Host:8080/a/b?x=1#f", true, "Host", "/a/b"},
                          Case{"http://[::1]:15079", true, "[::1]", ""},
                          Case{"https://", false, "", ""}, Case{"api.tundo.ca/path", false, "", ""},
                          Case{"mailto:someone@tundo.ca", false, "", ""}, Case{"https://a b/", false, "", ""},
                          Case{"https://host:port/", false, "", ""}, Case{"", false, "", ""}}) {
        SCOPED_TRACE(c.text);
        auto url = parseAbsoluteUrl(c.text);
        ASSERT_EQ(url.has_value(), c.valid);
        if (!url) continue;
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->path, c.path);
        // Compares text after a second parse, so toString must give something the parser accepts
        // and reproduces exactly.
        EXPECT_EQ(parseAbsoluteUrl(url->toString())->toString(), url->toString());
    }
}

TEST(Url, PathEncodingKeepsSeparatorsAndExistingEscapes) {
    EXPECT_EQ(percentEncodePath("/api/tasks/abc"), "/api/tasks/abc");
    EXPECT_EQ(percentEncodePath("/api/a b?c#d"), "/api/a%20b%3Fc%23d");
    EXPECT_EQ(percentEncodePath("/api/caf\xc3\xa9"), "/api/caf%C3%A9");
    EXPECT_EQ(percentEncodePath("/api/100%"), "/api/100%25");
    // The component's slash is already %2F when the path encoder sees it, so it cannot become a
    // separator.
    const std::string once = percentEncodePath("/api/x/" + percentEncodeComponent("a/b c%"));
    EXPECT_EQ(once, "/api/x/a%2Fb%20c%25");
    EXPECT_EQ(percentEncodePath(once), once);
}

TEST(Url, ComponentEncodingEscapesEverythingButUnreservedCharacters) {
    EXPECT_EQ(percentEncodeComponent("a-b_c.d~e"), "a-b_c.d~e");
    EXPECT_EQ(percentEncodeComponent("1+1 = 2&x/y"), "1%2B1%20%3D%202%26x%2Fy");
    EXPECT_EQ(percentEncodeComponent(""), "");
}

TEST(Url, UnsafeEncodingKeepsWhatAUrlMayHold) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://a.test/p?q=1&r=[2]#f", "https://a.test/p?q=1&r=[2]#f"},
        {"/uploads/my photo.jpg", "/uploads/my%20photo.jpg"},
        {"/x/caf\xc3\xa9 \"q\" <b>", "/x/caf%C3%A9%20%22q%22%20%3Cb%3E"},
        // Escapes stay as they are, even a broken one.
        {"/a%20b/100%", "/a%20b/100%"},
        {"{}|\\^`\t", "%7B%7D%7C%5C%5E%60%09"},
    };
    for (const auto& [text, encoded] : cases) EXPECT_EQ(percentEncodeUnsafe(text), encoded) << text;
}
