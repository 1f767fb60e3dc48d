#include "Platform/Desktop/WorkHold.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/UI/UI.h"
#include "Platform/UI/ViewHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::desktop;

namespace {

// A list that grows by a row with each answer.
struct Answers : Component {
    std::shared_ptr<std::function<void()>> add;
    State<int> count{0};
    explicit Answers(std::shared_ptr<std::function<void()>> a) : add(std::move(a)) {}
    View body() override {
        *add = [this] { count = *count + 1; };
        std::vector<View> rows;
        for (int i = 0; i < *count; ++i) rows.push_back(Text("Answer " + std::to_string(i + 1)));
        return VStack({}, std::move(rows));
    }
};

} // namespace

// Answers that come while a frame is held for the work under way are
// rendered once they have all come, half the hold's limit after the last
// render, or at the limit, not once each; with a person's input since the
// last frame each renders at once. The host ends as a render per answer
// leaves it.
TEST(WorkHold, AnswersWithinAHeldFrameRenderOnceForAll) {
    struct Case {
        const char* name;
        std::vector<int> at;       // each answer's time, in ms
        std::vector<bool> coming;  // more work on its way after it
        bool mayWait;
        int renders;
    };
    const Case cases[] = {
        {"all come within the limit", {0, 5, 10, 15, 20}, {true, true, true, true, false}, true, 2},
        // At 0 (beginning the hold), 20 (half the limit on) and 40 (past it).
        {"the limit passes while they come", {0, 10, 20, 30, 40}, {true, true, true, true, true}, true, 3},
        {"nothing more comes after each", {0, 5, 10}, {false, false, false}, true, 3},
        {"a person's input came since the frame", {0, 5, 10, 15, 20}, {true, true, true, true, false}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualRuntime rt;
        auto add = std::make_shared<std::function<void()>>();
        auto everyAdd = std::make_shared<std::function<void()>>();
        ViewHost host(Answers(add), {320, 568});
        ViewHost everyAnswer(Answers(everyAdd), {320, 568});
        host.render();
        everyAnswer.render();
        WorkHold hold;
        hold.setLimit(33ms);
        bool coming = false;
        const auto start = rt.loop().now();
        const auto turn = [&] { return WorkHold::Turn{rt.loop().now(), c.mayWait, coming}; };
        leaveScheduledRenders(host, [&] { return !hold.rendersNow(turn()); });
        const std::uint64_t before = host.renderCount();
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            rt.advance(start + std::chrono::milliseconds(c.at[i]) - rt.loop().now());
            coming = c.coming[i];
            rt.loop().post([&] {
                (*add)();
                (*everyAdd)();
            });
            rt.runUntilIdle();
            // As the window ends its turn: the frame waits, or is shown.
            if (!hold.holds(turn())) hold.end();
        }
        EXPECT_EQ(host.renderCount() - before, std::uint64_t(c.renders));
        EXPECT_FALSE(host.needsRender());
        EXPECT_EQ(host.dump(), everyAnswer.dump());
        leaveScheduledRenders(host, nullptr);
    }
}
