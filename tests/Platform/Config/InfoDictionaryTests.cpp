#include "Platform/Config/InfoDictionary.h"
#include "Platform/Config/AppResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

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

// An installed or unpacked program reads its own prefix's resources and
// loads its own prefix's modules, wherever the prefix is; only a program of
// the build tree reads the source tree's resources and the build tree's
// modules.
TEST(AppResources, AreFoundFromWhereTheProgramIs) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("tundo-resources-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "usr" / "share" / "tundo");
    fs::create_directories(root / "usr" / TUNDO_INSTALL_MODULES_DIR);
    const fs::path source = fs::path(TUNDO_SOURCE_DIR) / "resources";
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    ASSERT_FALSE(error);
    struct Case {
        fs::path program;
        fs::path expected;
    };
    const Case cases[] = {
        {root / "usr" / "bin" / "tundo", root / "usr" / "share" / "tundo"},
        {root / "opt" / "bin" / "tundo", root / "opt" / "share" / "tundo"},  // missing, but never the source tree's
        {self, source},
    };
    for (const Case& c : cases) EXPECT_EQ(AppResources::directoryFor(c.program), c.expected) << c.program;
    const Case modules[] = {
        {root / "usr" / "bin" / "tundo", root / "usr" / TUNDO_INSTALL_MODULES_DIR},
        {root / "opt" / "bin" / "tundo", root / "opt" / TUNDO_INSTALL_MODULES_DIR},  // missing, but never the build tree's
        {self, TUNDO_BUILD_MODULES_DIR},
    };
    for (const Case& c : modules) EXPECT_EQ(AppResources::modulesDirectoryFor(c.program), c.expected) << c.program;
    fs::remove_all(root);
}
