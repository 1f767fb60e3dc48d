#include "Platform/Config/InfoDictionary.h"

#include <gtest/gtest.h>

using namespace tundo::platform;

TEST(InfoDictionary, AnEnvironmentVariableWinsOverTheConfigFileAndOnlyTextCounts) {
    InfoDictionary info(
        [](const std::string& key) -> std::optional<std::string> {
            if (key == "FromEnvironment") return std::string("env");
            return std::nullopt;
        },
        R"({"FromEnvironment": "file", "FromFile": "file", "NotText": 42, "Null": null})");
    EXPECT_EQ(info.text("FromEnvironment"), "env");
    EXPECT_EQ(info.text("FromFile"), "file");
    EXPECT_EQ(info.text("NotText"), std::nullopt);
    EXPECT_EQ(info.text("Null"), std::nullopt);
    EXPECT_EQ(info.text("Missing"), std::nullopt);
    InfoDictionary broken(nullptr, "[1, 2");
    EXPECT_EQ(broken.text("FromFile"), std::nullopt);
}

// A desktop build has no information list of its own: the build gives the
// bundle its version and build number, and a deployment setting of the same
// key still wins.
TEST(InfoDictionary, TheBundleVersionsComeFromTheBuildUnderTheSettings) {
    InfoDictionary plain(nullptr, "");
    EXPECT_EQ(plain.text("CFBundleShortVersionString"), TUNDO_PROJECT_VERSION);
    EXPECT_EQ(plain.text("CFBundleVersion"), TUNDO_EXPECTED_BUNDLE_VERSION);
    EXPECT_EQ(plain.json("CFBundleVersion"), "\"" TUNDO_EXPECTED_BUNDLE_VERSION "\"");
    EXPECT_EQ(InfoDictionary::load().text("CFBundleShortVersionString"), TUNDO_PROJECT_VERSION);

    InfoDictionary configured([](const std::string& key) -> std::optional<std::string> {
        if (key == "CFBundleVersion") return std::string("from-env");
        return std::nullopt;
    }, R"({"CFBundleShortVersionString": "from-file"})", {{"CFBundleVersion", "7"}, {"CFBundleShortVersionString", "1.2"}});
    EXPECT_EQ(configured.text("CFBundleVersion"), "from-env");
    EXPECT_EQ(configured.text("CFBundleShortVersionString"), "from-file");
    EXPECT_EQ(InfoDictionary(nullptr, "", {{"CFBundleVersion", "7"}}).text("CFBundleVersion"), "7");
    EXPECT_EQ(InfoDictionary(nullptr, "", {}).text("CFBundleVersion"), std::nullopt);
}
