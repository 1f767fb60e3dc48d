#include "Platform/Config/ModuleTable.h"

#include <gtest/gtest.h>

#include <string>

namespace tundo::platform {
namespace {

struct CallingTable {
    static constexpr unsigned currentLayout = 1;
    unsigned layout;
    int (*call)(int);
};

// A module calling a function that its libraries lack (an older one than it
// was built against) is refused as it loads, with why, instead of ending the
// program at the call.
TEST(ModuleTable, AModuleIsRefusedAtLoadWhenAFunctionItCallsIsMissing) {
    struct Case {
        const char* module;
        bool loads;
    };
    for (const Case c : {Case{"tundo-test-calling.so", true}, Case{"tundo-test-calling-unbound.so", false}}) {
        SCOPED_TRACE(c.module);
        testing::internal::CaptureStderr();
        const auto* table = loadModuleTable<CallingTable>(c.module, "tundo_test_module", "the test module");
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.loads) {
            ASSERT_NE(table, nullptr) << said;
            EXPECT_EQ(table->call(41), 42);
        } else {
            EXPECT_EQ(table, nullptr);
            EXPECT_NE(said.find("tundo: the test module: "), std::string::npos) << said;
            EXPECT_NE(said.find("tundo_test_called"), std::string::npos) << said;
        }
    }
}

} // namespace
} // namespace tundo::platform
