/*
 * Writes the variable parts of a request as text: path segments, numbers, flags and optional
 * values. QueryValue picks the queryText for its type, and addQuery stores the result in the
 * request, from which NetworkClient::buildURL later encodes it.
 */
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tundo {

// For "/api/notifications/{}/read" and "a1" the placeholder is found at 19; the text before it and
// "a1" are added, from becomes 21, and "/read" follows after the loop. Only the template is
// searched, so an argument that itself holds "{}" is never taken for a placeholder.
std::string detail::fillApiPath(std::string_view pathTemplate, std::initializer_list<std::string_view> arguments) {
    std::string path;
    path.reserve(pathTemplate.size() + 16 * arguments.size());
    const std::string_view* argument = arguments.begin();
    std::size_t from = 0;
    for (std::size_t at = pathTemplate.find("{}"); at != std::string_view::npos;
         at = pathTemplate.find("{}", from)) {
        path += pathTemplate.substr(from, at - from);
        // The template's own check guarantees one argument per placeholder.
        path += pathSegment(*argument++);
        from = at + 2;
    }
    path += pathTemplate.substr(from);
    return path;
}

std::string queryText(std::int64_t value) { return std::to_string(value); }

std::string queryText(bool value) { return value ? "true" : "false"; }

std::string queryText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // Zero is kept out of the exponent form, so it reads "0.0".
    const double magnitude = std::fabs(value);
    // Plain decimals for the magnitudes of coordinates, radii and amounts;
    // std::to_chars on its own would pick "1e+05" for 100000.
    const bool exponent = magnitude != 0 && (magnitude < 1e-4 || magnitude > 0x1p54);
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value,
                      exponent ? std::chars_format::scientific : std::chars_format::fixed);
    if (error != std::errc{}) return std::to_string(value);
    std::string text(buffer, end);
    // The fixed form of 50.0 is "50"; the suffix keeps it recognisable as a floating-point value.
    if (!exponent && text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::optional<std::string> trueOrAbsent(bool flag) {
    if (flag) return "true";
    return std::nullopt;
}

std::optional<std::string> absentIfEmpty(std::optional<std::string> text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

// A key added twice keeps its last value. An absent value is stored as well, and buildURL skips
// it.
void addQuery(NetworkClient::Request& request, std::string_view key, QueryValue value) {
    request.query.insert_or_assign(std::string(key), std::move(value).text());
}

}  // namespace tundo
