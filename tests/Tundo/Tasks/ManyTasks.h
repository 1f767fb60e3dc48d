#pragma once

#include <string>

namespace tundo::testing {

// `n` tasks "Task 0" ... of one status in one JSON array, for the long-list tests.
inline std::string manyTasks(int n, const char* status) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
        out += (i ? "," : "") + std::string(R"({"id": "t)") + std::to_string(i) + R"(", "title": "Task )" + std::to_string(i) +
               R"(", "status": ")" + status + R"(", "created_at": "2024-01-01T00:00:00Z"})";
    return out + "]";
}

} // namespace tundo::testing
