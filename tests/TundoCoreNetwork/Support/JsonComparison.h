#pragma once

// Compares JSON texts as values: object members in any order, numbers by value.

#include <string_view>

namespace tundo::testing {

// False also when either text is not JSON.
bool sameJson(std::string_view expected, std::string_view actual);

} // namespace tundo::testing
