#pragma once

// A row 100 points tall that logs when its body runs and when it appears and
// disappears, for the tests of what lazy containers build.

#include "Platform/UI/UI.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tundo::platform::ui::testing {

struct RowLog {
    std::vector<std::string> events;  // "+3" appeared, "-3" disappeared
    std::set<int> built;              // rows whose body ran
    int made = 0;                     // calls of a row builder, where a test counts them
};

struct LoggedRow : Component {
    int index;
    std::shared_ptr<RowLog> log;
    std::string noun;  // the shown text is "<noun> <index>"
    LoggedRow(int i, std::shared_ptr<RowLog> l, std::string noun = "row") : index(i), log(std::move(l)), noun(std::move(noun)) {}
    View body() override {
        log->built.insert(index);
        auto l = log;
        int i = index;
        return Text(noun + " " + std::to_string(i))
            .frame({.height = 100})
            .onAppear([l, i] { l->events.push_back("+" + std::to_string(i)); })
            .onDisappear([l, i] { l->events.push_back("-" + std::to_string(i)); });
    }
};

} // namespace tundo::platform::ui::testing
