// The coding errors: their kinds, the path of the value they concern, and
// their messages.

#include "TundoCoreModel/Coding/TundoCoders.h"

#include <string>
#include <vector>

namespace tundo {

namespace {

// Components are stored innermost first, as each enclosing level appends its own, so they are
// walked backwards: "name", "[2]", "items" gives "items[2].name".
std::string joinPath(const std::vector<std::string>& reversed) {
    std::string path;
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        // An empty key is fine here: index 0 then reads the terminating null, not a bracket.
        if (!path.empty() && (*it)[0] != '[') path += '.';
        path += *it;
    }
    return path;
}

std::string indexComponent(std::size_t index) { return "[" + std::to_string(index) + "]"; }

}  // namespace

std::string_view toString(DecodingError::Kind kind) noexcept {
    switch (kind) {
        case DecodingError::Kind::dataCorrupted: return "data corrupted";
        case DecodingError::Kind::keyNotFound: return "key not found";
        case DecodingError::Kind::valueNotFound: return "value not found";
        case DecodingError::Kind::typeMismatch: return "type mismatch";
    }
    return "decoding error";
}

CodingPathError::CodingPathError(const char* action, std::string summary, std::string detail)
    : action_(action), summary_(std::move(summary)), detail_(std::move(detail)) {
    // An error that never gains a path still needs its message.
    rebuild();
}

std::string CodingPathError::path() const { return joinPath(reversedPath_); }

void CodingPathError::prependKey(std::string_view key) {
    reversedPath_.emplace_back(key);
    rebuild();
}

void CodingPathError::prependIndex(std::size_t index) {
    reversedPath_.push_back(indexComponent(index));
    rebuild();
}

// Recomposed whole because the path grows at its front, as in "decoding failed at items[2]: type
// mismatch: expected a string, found a number".
void CodingPathError::rebuild() {
    what_ = action_;
    if (!reversedPath_.empty()) what_ += " at " + path();
    what_ += ": " + summary_;
}

namespace {
std::string decodingSummary(DecodingError::Kind kind, const std::string& detail) {
    std::string summary(toString(kind));
    if (!detail.empty()) summary += ": " + detail;
    return summary;
}
}  // namespace

// `detail` is used twice in one call, whose argument order is unspecified, so neither use may move
// from it.
DecodingError::DecodingError(Kind kind, std::string detail)
    : CodingPathError("decoding failed", decodingSummary(kind, detail), detail), kind_(kind) {}

// The message carries only the detail; unlike in decoding, the kind is not spelled out.
EncodingError::EncodingError(Kind kind, std::string detail)
    : CodingPathError("encoding failed", detail, detail), kind_(kind) {}

}  // namespace tundo
