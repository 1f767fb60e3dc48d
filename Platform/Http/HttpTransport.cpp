/*
 * Keeps header fields as a flat list in insertion order and searches it from the front, ignoring
 * letter case. set() and add() check name and value before they touch the list, so a refused field
 * leaves it as it was.
 */
#include "Platform/Http/HttpTransport.h"

#include <algorithm>

#include "Platform/Http/detail/CaseInsensitive.h"

namespace tundo::platform {

namespace {
void requireSafeName(std::string_view name) {
    const bool bad = name.empty() || std::any_of(name.begin(), name.end(), [](unsigned char c) {
                         return c <= 0x20 || c >= 0x7F || c == ':';
                     });
    if (bad) throw InvalidHeaderError("invalid header name \"" + std::string(name) + "\"");
}
} // namespace

void requireSafeHeaderValue(std::string_view what, std::string_view value) {
    // The length 3 is spelled out because a plain literal would end at its NUL, leaving that
    // character unchecked.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw InvalidHeaderError(std::string(what) + " contains a line break or NUL character");
}

void HttpHeaderFields::set(std::string_view name, std::string_view value) {
    requireSafeName(name);
    requireSafeHeaderValue("header " + std::string(name), value);
    auto first = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return detail::sameIgnoringCase(f.first, name); });
    if (first == fields_.end()) {
        fields_.emplace_back(name, value);
        return;
    }
    first->second = value;
    // The search starts after the first match, so the field just updated survives: "A", "B", "a"
    // becomes "A", "B". That field also keeps the spelling it was first stored with.
    fields_.erase(std::remove_if(first + 1, fields_.end(), [&](const Field& f) { return detail::sameIgnoringCase(f.first, name); }),
                  fields_.end());
}

void HttpHeaderFields::add(std::string_view name, std::string_view value) {
    requireSafeName(name);
    requireSafeHeaderValue("header " + std::string(name), value);
    fields_.emplace_back(name, value);
}

void HttpHeaderFields::remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& f) { return detail::sameIgnoringCase(f.first, name); });
}

std::optional<std::string> HttpHeaderFields::value(std::string_view name) const {
    // The first match wins; repeated fields need values().
    for (const auto& [n, v] : fields_)
        if (detail::sameIgnoringCase(n, name)) return v;
    return std::nullopt;
}

std::vector<std::string> HttpHeaderFields::values(std::string_view name) const {
    std::vector<std::string> out;
    for (const auto& [n, v] : fields_)
        if (detail::sameIgnoringCase(n, name)) out.push_back(v);
    return out;
}

} // namespace tundo::platform
