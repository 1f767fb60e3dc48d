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
