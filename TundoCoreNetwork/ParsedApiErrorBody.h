#pragma once

#include <optional>
#include <string>

namespace tundo {

// What a failed request's body says: {"error": {"code", "message"}}, else
// {"detail": text} or {"detail": {"error": {...}}}.
struct ParsedApiErrorBody {
    std::optional<std::string> code;
    std::optional<std::string> message;

    // None when the body is absent or says nothing usable; never throws.
    static std::optional<ParsedApiErrorBody> parse(const std::optional<std::string>& body);
};

} // namespace tundo
