// Community picture addresses: full URLs kept, paths resolved on the API host.

#include "Tundo/Community/CommunityMediaURL.h"

#include "TundoCoreNetwork/ApiConfig.h"

#include <gtest/gtest.h>

using namespace tundo;

// Runs resolveMediaURL over a table with a fixed base, then checks that tundoMediaURL does the
// same with the configured API base.
TEST(CommunityMediaURL, ResolvesReferencesAgainstTheBase) {
    const std::string base = "https://api.tundo.test/v1/media/";
    // The base ends in a slash, so "thumbs/b.png" lands under /v1/media/, "../c.png" climbs to
    // /v1/, and a leading slash replaces the whole path. A space becomes %20, but an existing %20
    // is not escaped again. Blank text and the javascript and file schemes give no address.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"", std::nullopt},
        {" \n\t ", std::nullopt},
        {"  /uploads/a.png \n", "https://api.tundo.test/uploads/a.png"},
        {"https://cdn.example.com/x.png?s=1", "https://cdn.example.com/x.png?s=1"},
        {"thumbs/b.png", "https://api.tundo.test/v1/media/thumbs/b.png"},
        {"../c.png", "https://api.tundo.test/v1/c.png"},
        {"/a/./b/../d.png", "https://api.tundo.test/a/d.png"},
        {"//cdn.example.com/e.png", "https://cdn.example.com/e.png"},
        {"/uploads/my photo.png", "https://api.tundo.test/uploads/my%20photo.png"},
        {"/uploads/caf\xC3\xA9.png", "https://api.tundo.test/uploads/caf%C3%A9.png"},
        {"/uploads/a%20b.png", "https://api.tundo.test/uploads/a%20b.png"},
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(resolveMediaURL(text, base), expected) << text;
}

TEST(CommunityMediaURL, UsesTheApiBaseAndNothingForAnAbsentText) {
    EXPECT_EQ(tundoMediaURL(std::nullopt), std::nullopt);
    EXPECT_EQ(tundoMediaURL(std::string("   ")), std::nullopt);
    EXPECT_EQ(tundoMediaURL(std::string("https://cdn.example.com/x.png")), "https://cdn.example.com/x.png");
    auto resolved = tundoMediaURL(std::string(" /uploads/a.png "));
    ASSERT_TRUE(resolved);
    const std::string base = ApiConfig::baseURL();
    // Skips the two slashes after the scheme and cuts at the next one, which leaves scheme and
    // host. With no further slash, find returns npos and the whole base is kept.
    const std::string origin = base.substr(0, base.find('/', base.find("//") + 2));
    EXPECT_EQ(*resolved, origin + "/uploads/a.png");
}
