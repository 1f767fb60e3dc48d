#pragma once

// What every fuzz target shares: an oracle check that names the broken
// property and shows the input, and splitting one input into text fields.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace tundo::fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Prints the broken property and ends the run, so that libFuzzer keeps the
// input as a crash.
[[noreturn]] inline void fail(const char* property, const char* file, int line, std::string_view detail = {}) {
    std::fprintf(stderr, "\n==fuzz oracle== %s:%d: %s\n", file, line, property);
    if (!detail.empty()) std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The input split at NUL bytes into exactly `count` fields (missing ones
// empty, the last one taking the rest), so that seeds stay readable text.
inline std::vector<std::string_view> fields(std::string_view input, std::size_t count) {
    std::vector<std::string_view> out;
    while (out.size() + 1 < count) {
        const auto nul = input.find('\0');
        if (nul == std::string_view::npos) break;
        out.push_back(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    out.push_back(input);
    out.resize(count);
    return out;
}

} // namespace tundo::fuzz

#define FUZZ_REQUIRE(condition) \
    ((condition) ? (void)0 : ::tundo::fuzz::fail(#condition, __FILE__, __LINE__))
#define FUZZ_REQUIRE_MSG(condition, detail) \
    ((condition) ? (void)0 : ::tundo::fuzz::fail(#condition, __FILE__, __LINE__, (detail)))
